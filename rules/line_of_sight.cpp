// Line of sight on the map (the short way across wrapping edges) and on the
// overhead display's screen cells, the target cursor of ranged attacks and
// the flight of a missile.
#include <cmath>
#include <cstdlib>

#include "framework/app_window.h"
#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_marker.h"
#include "graphics/tile_set.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Sight travels through the result pointer; the int that the two sight checks return is always 1.
constexpr int kSightClear = 1, kSightBlocked = 2;
// Border sides of GetBorderRecord.
constexpr int kNorth = 0, kEast = 1, kSouth = 2, kWest = 3;
constexpr int kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr std::uint32_t kMissileStepMs = 100;
constexpr int kBlockedSound = 3;
constexpr std::uint16_t kRangedMissSound = 10, kRangedHitSound = 11;

bool Wraps(CGame& game, int side) {
  const CBorderLink* border = game.GetBorderRecord(side);
  return border && border->displayKind == kBorderShowWrap;
}

// A straight line of cells walked one step at a time, as floats.
struct LineWalk {
  // The fraction stays in the position between steps; CellX and CellY round it, so 2.4 names cell
  // 2 and 2.5 names cell 3.
  float x = 0, y = 0;
  float stepX = 0, stepY = 0;
  int steps = 0;
  bool leftX = false;

  // The cell nearest the position.
  int CellX() const { return static_cast<int>(x + 0.5f); }
  int CellY() const { return static_cast<int>(y + 0.5f); }
};

// The steps along both axes: the longer one moves by one cell, the other by
// its share. Deltas and directions are given.
void SetSteps(LineWalk& w, int dx, int dy, int dirX, int dirY) {
  const int ax = std::abs(dx), ay = std::abs(dy);
  // The longer axis moves a whole cell each time, so the walk skips no column or row along it.
  // Deltas of 4 and 2 give 4 steps of 1 and 0.5. With no distance the steps stay 0 and the
  // divisions are never reached.
  w.steps = ax > ay ? ax : ay;
  if (w.steps == 0) return;
  if (ax >= ay) {
    w.stepX = static_cast<float>(dirX);
    w.stepY = ay ? static_cast<float>(ay) / static_cast<float>(ax) * static_cast<float>(dirY) : 0.0f;
  } else {
    w.stepY = static_cast<float>(dirY);
    w.stepX = ax ? static_cast<float>(ax) / static_cast<float>(ay) * static_cast<float>(dirX) : 0.0f;
  }
}

// One axis's delta and direction, turned the short way round when the
// border it would cross wraps.
void ShortWay(CGame& game, int* delta, int* dir, int size, int sideAhead, int sideBehind) {
  *dir = 0;
  if (*delta >= 1) {
    *dir = 1;
    // On a map 64 wide with wrapping edges, a delta of 40 becomes -24 with direction -1, so the
    // walk takes 24 steps instead of 40. A delta of exactly half, 32, turns round as well.
    if (*delta >= size / 2 && Wraps(game, sideAhead)) {
      *delta -= size;
      *dir = -1;
    }
  } else if (*delta <= -1) {
    *dir = -1;
    if (*delta <= -(size / 2) && Wraps(game, sideBehind)) {
      *delta += size;
      *dir = 1;
    }
  }
}

LineWalk MapLine(CGame& game, int x1, int y1, int x2, int y2) {
  LineWalk w;
  w.x = static_cast<float>(x1);
  w.y = static_cast<float>(y1);
  int dx = x2 - x1, dy = y2 - y1, dirX = 0, dirY = 0;
  ShortWay(game, &dx, &dirX, game.mapWidth, kEast, kWest);
  ShortWay(game, &dy, &dirY, game.mapHeight, kSouth, kNorth);
  SetSteps(w, dx, dy, dirX, dirY);
  return w;
}

// Brings one coordinate back onto the map across wrapping borders. Both
// tests run, so a position just wrapped west never names the cell one
// column past the row. False when it left the map.
bool WrapAxis(CGame& game, float* v, int size, int sideLow, int sideHigh) {
  // With a size of 64, -0.25 becomes 63.75, which would round to 64, so the second test takes it
  // back to -0.25, and that rounds to cell 0. wrappedLow lets this return pass without asking the
  // high side's border.
  bool wrappedLow = false;
  if (*v < 0) {
    if (!Wraps(game, sideLow)) return false;
    *v += static_cast<float>(size);
    wrappedLow = true;
  }
  if (*v + 0.5f >= static_cast<float>(size)) {
    if (!wrappedLow && !Wraps(game, sideHigh)) return false;
    *v -= static_cast<float>(size);
  }
  return true;
}

// One step of a map line: false when the walk ends here (y left the map,
// or x did).
bool AdvanceOnMap(CGame& game, LineWalk& w) {
  w.x += w.stepX;
  w.leftX = !WrapAxis(game, &w.x, game.mapWidth, kWest, kEast);
  w.y += w.stepY;
  if (!WrapAxis(game, &w.y, game.mapHeight, kNorth, kSouth)) return false;
  return !w.leftX;
}

bool MapCellBlocksSight(CGame& game, int x, int y) {
  // Missing map data and cells outside the map do not block; in a map walk it is AdvanceOnMap that
  // ends the line at an edge.
  if (!game.mapTiles || !game.ohTileSet || x < 0 || y < 0 || x >= game.mapWidth || y >= game.mapHeight)
    return false;
  const std::uint16_t id = game.mapTiles[x + y * game.mapWidth];
  if (id == 0) return false;
  const CTile* tile = game.ohTileSet->GetByID(id);
  return tile && tile->viewClass == kViewBlocked;
}

// The player's cell on the overhead display.
void PCScreenCell(CGame& game, int* column, int* row) {
  if (game.screenLock) {
    *column = game.lockCol;
    *row = game.lockRow;
  } else {
    game.ohDisplay->GetCenterCell(column, row);
  }
}

// Every way out of the cursor takes its marker off the display.
struct MarkerOnScreen {
  CTileMarker marker;
  bool shown = false;
  ~MarkerOnScreen() {
    if (shown) marker.Remove();
  }
  int Show(int column, int row, int type) {
    // Set before the call, so the destructor removes the marker even if Show fails.
    shown = true;
    return marker.Show(column, row, type, nullptr);
  }
};

}  // namespace

// Tests only the cells between the two ends. From (2,5) to (6,5) there are 4 steps, and columns 3,
// 4 and 5 are looked at; direct neighbours have none between them and are clear. Leaving the loop
// early, at a blocking tile or an edge that does not wrap, keeps i below steps, which is what
// marks the line blocked.
int CGame::CheckLineOfSight(int* result, int x1, int y1, int x2, int y2) {
  int sight = kSightClear;
  if (x1 != x2 || y1 != y2) {
    LineWalk w = MapLine(*this, x1, y1, x2, y2);
    int i = 1;
    for (; i < w.steps; ++i) {
      if (!AdvanceOnMap(*this, w) || MapCellBlocksSight(*this, w.CellX(), w.CellY())) break;
    }
    if (i < w.steps) sight = kSightBlocked;
  }
  if (result) *result = sight;
  return 1;
}

// The same test on display cells, using plain differences with no wrapping. A missing display
// gives a clear line, and a cell without a tile does not block.
int CGame::CheckScreenLineOfSight(int* result, int col1, int row1, int col2, int row2) {
  int sight = kSightClear;
  if (ohDisplay && (col1 != col2 || row1 != row2)) {
    const int dc = col2 - col1, dr = row2 - row1;
    LineWalk w;
    w.x = static_cast<float>(col1);
    w.y = static_cast<float>(row1);
    SetSteps(w, dc, dr, dc > 0 ? 1 : dc < 0 ? -1 : 0, dr > 0 ? 1 : dr < 0 ? -1 : 0);
    for (int i = 1; i < w.steps; ++i) {
      w.x += w.stepX;
      w.y += w.stepY;
      const CTile* tile = ohDisplay->GetCellTile(w.CellX(), w.CellY());
      if (tile && tile->viewClass == kViewBlocked) {
        sight = kSightBlocked;
        break;
      }
    }
  }
  if (result) *result = sight;
  return 1;
}

// dx and dy are offsets from the player's cell, read as the starting proposal and written only on
// Enter. Cancelling returns 1 with the cancelled flag set; 0 is kept for failures.
int CGame::SelectRangedTarget(int* dx, int* dy, int* cancelled, int range) {
  if (!displayOn || !ohDisplay) {
    if (cancelled) *cancelled = 1;
    return 1;
  }
  if (!dx || !dy) {
    PrintLine("ERROR (SelectRangedTarget): Position required");
    return 0;
  }
  MarkerOnScreen cursor;
  if (!cursor.marker.Init(ohDisplay)) return 0;
  int pCol = 0, pRow = 0, columns = 0, rows = 0;
  PCScreenCell(*this, &pCol, &pRow);
  ohDisplay->GetScreenSize(&columns, &rows);
  auto onScreen = [&](int c, int r) { return c >= 0 && r >= 0 && c < columns && r < rows; };
  auto sightBlocked = [&](int c, int r) {
    int sight = kSightClear;
    CheckScreenLineOfSight(&sight, pCol, pRow, c, r);
    return sight == kSightBlocked;
  };

  int col = pCol + *dx, row = pRow + *dy, distance = 0;
  if (!onScreen(col, row)) {
    col = pCol;
    row = pRow;
  } else {
    distance = ApproxDistance(std::abs(*dx), std::abs(*dy));
    if (distance > range || sightBlocked(col, row)) {
      col = pCol;
      row = pRow;
    }
  }
  // The starting cell either passed both tests or fell back to the player's own, so Enter is
  // accepted at once.
  bool acceptable = true;
  if (!cursor.Show(col, row, kMarkBox)) return 0;
  PrintLineF("DIST: %d", distance);
  PrintF("CMD: ");
  for (;;) {
    const int key = InputKey();
    // Quitting is checked before the key is used, so closing the program ends the loop as a
    // cancel.
    if (IsQuitting()) {
      if (cancelled) *cancelled = 1;
      return 1;
    }
    int moveC = 0, moveR = 0;
    switch (key) {
      case kKeyEnter:
        // The continue goes round the input loop: Enter on a refused cell waits for another key
        // without a new prompt.
        if (!acceptable) continue;
        *dx = col - pCol;
        *dy = row - pRow;
        if (cancelled) *cancelled = 0;
        return 1;
      case kKeyEscape:
        if (cancelled) *cancelled = 1;
        return 1;
      case kKeySpace:
        PrintLine("CENTER");
        break;
      case kKeyLeft:
        PrintLine("WEST");
        moveC = -1;
        break;
      case kKeyUp:
        PrintLine("NORTH");
        moveR = -1;
        break;
      case kKeyRight:
        PrintLine("EAST");
        moveC = 1;
        break;
      case kKeyDown:
        PrintLine("SOUTH");
        moveR = 1;
        break;
      default:
        continue;
    }
    bool moved = false;
    if (key == kKeySpace) {
      moved = col != pCol || row != pRow;
      col = pCol;
      row = pRow;
    } else if (!onScreen(col + moveC, row + moveR)) {
      PrintLine("BLOCKED!");
      PlaySoundFX(kBlockedSound, 0);
    } else {
      col += moveC;
      row += moveR;
      moved = true;
    }
    distance = ApproxDistance(std::abs(col - pCol), std::abs(row - pRow));
    const bool blocked = sightBlocked(col, row);
    // The cursor may go to any cell on screen; range and sight decide only whether Enter works
    // there and which marker is drawn.
    acceptable = distance <= range && !blocked;
    if (blocked)
      PrintLineF("DIST: %d (BLOCKED)", distance);
    else
      PrintLineF("DIST: %d", distance);
    if (moved && !cursor.Show(col, row, acceptable ? kMarkBox : kMarkBoxCross)) return 0;
    PrintF("CMD: ");
  }
}

int CGame::SelectTargetPos(int* x, int* y, int* cancelled, int range) {
  if (!x || !y || !cancelled) return 0;
  int dx = 0, dy = 0;
  // Both at -1 means no earlier target, and the cursor starts on the player. Otherwise the map
  // position turns into an offset: target (12,7) with the player at (10,10) gives 2 and -3.
  if (lastTargetX != -1 || lastTargetY != -1) {
    dx = lastTargetX - pcX;
    dy = lastTargetY - pcY;
  }
  *cancelled = 0;
  if (!SelectRangedTarget(&dx, &dy, cancelled, range)) return 0;
  // A cancel leaves the remembered target and the caller's x and y as they were.
  if (*cancelled) return 1;
  lastTargetX = SaturateCast<std::int16_t>(pcX + dx);
  lastTargetY = SaturateCast<std::int16_t>(pcY + dy);
  *x = lastTargetX;
  *y = lastTargetY;
  return 1;
}

int CGame::AttackTarget(const char* label) {
  PrintNewLine();
  const int range = pc && pc->creatureDef ? pc->creatureDef->range : 0;
  int x = 0, y = 0, cancelled = 0;
  if (!SelectTargetPos(&x, &y, &cancelled, range)) return 0;
  if (!label) label = "ATTACK";
  if (cancelled) {
    PrintLineF(verbosity == 4 ? "%s -- NONE!" : "%s--NONE!", label);
    CmdPrompt();
    return 1;
  }
  PrintF("%s", label);
  // Set once a target is chosen and before PCAttackAt, so a cancelled attack leaves the sounds
  // alone.
  missSound = kRangedMissSound;
  hitSound = kRangedHitSound;
  return PCAttackAt(x, y, 1);
}

int CGame::MissileFX(int x1, int y1, int x2, int y2, int type) {
  if (!displayOn || !ohDisplay) return 1;
  if (needRedraw && !RedrawAll()) return 0;
  if (type == 0) type = kMarkCross;
  if (x1 == x2 && y1 == y2) return 1;
  LineWalk w = MapLine(*this, x1, y1, x2, y2);
  MarkerOnScreen missile;
  bool made = false;
  // Counting from 0 through steps shows both end cells: 4 steps give 5 positions. Cells off the
  // display are passed without a pause.
  for (int i = 0; i <= w.steps; ++i) {
    int column = 0, row = 0;
    // The display may have gone while the pause dispatched messages.
    if (ohDisplay && ohDisplay->MapToScreen(&column, &row, w.CellX(), w.CellY())) {
      if (!made) {
        if (!missile.marker.Init(ohDisplay)) return 0;
        made = true;
      }
      if (!missile.Show(column, row, type)) return 0;
      ASleep(kMissileStepMs);
    }
    // An edge that does not wrap ends the flight early, and that still counts as success.
    if (!AdvanceOnMap(*this, w)) break;
  }
  return 1;
}

}  // namespace orvel
