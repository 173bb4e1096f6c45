// Teleport, positions and tiles: moving the player within or between maps,
// saving the map as when it is left, tests of the player's place and last
// move, and changes and tests of the map's tiles.
#include <algorithm>
#include <cstring>

#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// These numbers are positions in MoveActionWord's word list (UP 5, DOWN 6, ENTER 7). CmdTeleport
// stores them in lastMoveAction and CmdCheckMoveAction compares them with a word's position there,
// so list and constants must change together.
constexpr std::uint8_t kMoveUp = 5;
constexpr std::uint8_t kMoveDown = 6;
constexpr std::uint8_t kMoveEnter = 7;

// The upper bounds are exclusive: on a map 20 wide, x may be 0 to 19. CmdCheckTile relies on this
// before it asks qmap about a cell.
bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// A word in a coordinate's place that is really an option.
bool IsOptionWord(const char* arg) { return arg && arg[0] == '-' && ScriptNumber(arg) == 0; }

// "Width out of range" or "Height out of range" for the first coordinate of
// a cell that lies off a map of that size; 1 when it lies on it.
int CheckCell(CScriptEngine& engine, const char* command, int x, int y, int width, int height) {
  // The width is tested first, so a cell off the map both ways gets only the width message.
  // Callers stop when the result is 0, so they count on ScriptFail giving 0.
  if (x < 0 || x >= width)
    return ScriptFail(engine, "SCRIPT ERROR (%s): Width out of range (%d, width %d)", command, x, width);
  if (y < 0 || y >= height)
    return ScriptFail(engine, "SCRIPT ERROR (%s): Height out of range (%d, height %d)", command, y, height);
  return 1;
}

// Only the first letter counts and it must be a capital: "N" and "NORTH" both give 0, "north"
// gives -1, as does a null word. The numbers run clockwise, which is what lets -ROTATE turn by
// plain addition.
int FacingLetter(const char* word) {
  switch (word ? word[0] : 0) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return -1;
  }
}

// "a-b", "a" (a..a); b below a is raised to a. Each number is 16-bit signed
// like the cells it is compared with; text that is no number gives a = -1,
// which never holds.
void ReadRange(const char* text, int* a, int* b) {
  // Reads one number with an optional sign and moves p past its digits. When no digit follows, p
  // goes back to where it was and *out is left alone, so the caller's default stays.
  auto number = [](const char*& p, int* out) {
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') {
      p = start;
      return false;
    }
    *out = static_cast<std::int16_t>(ScriptWord(start));
    while (*p >= '0' && *p <= '9') ++p;
    return true;
  };
  const char* p = text ? text : "";
  *a = -1;
  if (!number(p, a)) {
    *b = *a;
    return;
  }
  *b = *a;
  // A leading '-' has already been taken as a sign, so one found here separates the two numbers.
  // "3-7" gives 3..7 and "3-" stays 3..3 because the second read fails and b keeps a's value.
  // "7-3" ends as 7..7 through the last line.
  if (*p == '-') {
    ++p;
    number(p, b);
  }
  if (*b < *a) *b = *a;
}

// Move actions by the words CheckMoveAction takes, in lastMoveAction order.
int MoveActionWord(const char* word) {
  // The match is exact and in capitals, and word must not be null. The loop's bound of 8 is the
  // length of this table; adding a word means changing both.
  static const char* const kWords[] = {"NONE", "N", "E", "S", "W", "UP", "DOWN", "ENTER"};
  for (int i = 0; i < 8; ++i)
    if (std::strcmp(word, kWords[i]) == 0) return i;
  return -1;
}

// Sets every cell of the rectangle that lies on the map.
void FillTiles(CGame& game, std::uint16_t tile, int x1, int y1, int x2, int y2) {
  // Starting at 0 or above and stopping at the map's edge keeps y * mapWidth + x inside the map.
  // Both ends are inclusive. A second corner left of or above the first makes a loop run zero
  // times, so no tile changes, though a redraw is still asked for.
  for (int y = std::max(y1, 0); y <= y2 && y < game.mapHeight; ++y)
    for (int x = std::max(x1, 0); x <= x2 && x < game.mapWidth; ++x) game.mapTiles[y * game.mapWidth + x] = tile;
  game.needRedraw = 1;
}

}  // namespace

// Options work from left to right on one pending map, x and y, so their order matters: "-PC
// -OFFSET 1 0" aims one cell to the right of the player, while a -PC after the offset discards it.
// Facing, the exit stack and the last move are changed as their options are read; the player moves
// only at the end, after the target cell has been checked.
int CmdTeleport(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "Teleport");
  std::uint16_t map = ScriptWord(line.GetArg(0));
  // -1 stands for a coordinate that was not given. It counts as the player's own in the test for
  // no move, and goes on to the map change as it is.
  int x = n > 1 ? ScriptShortWrapped(line.GetArg(1)) : -1;
  int y = n > 2 ? ScriptShortWrapped(line.GetArg(2)) : -1;
  // `offset` records that the position came out of -OFFSET, so that a negative result can be told
  // from a coordinate that was not given. Each option that sets a fresh position clears it.
  bool offset = false, fromExit = false, buffering = false;
  for (ScriptOptions opt(line, 3); opt.Next();) {
    if (opt.Is("-TARGET") || opt.Is("-PC")) {
      x = opt.Is("-PC") ? game.pcX : game.scriptObjX;
      y = opt.Is("-PC") ? game.pcY : game.scriptObjY;
      offset = false;
    } else if (opt.Is("-OFFSET")) {
      if (!opt.Take(2)) return ArgUnderrun(engine, "Teleport", "-OFFSET");
      // Both coordinates must be known, since adding to the -1 of a missing one would give a false
      // cell. A second -OFFSET is refused here too if the first took a coordinate below 0.
      if (x < 0 || y < 0)
        return ScriptFail(engine, "SCRIPT ERROR (Teleport -OFFSET): Cannot apply offset to undefined position");
      x += ScriptShortWrapped(opt.Value(0));
      y += ScriptShortWrapped(opt.Value(1));
      offset = true;
    } else if (opt.Is("-ENTER")) {
      // The place pushed is where the player stands now, so this has to happen before the map
      // change below.
      game.PushExitMap(game.CurrentMapId(), game.pcX, game.pcY);
      game.lastMoveAction = kMoveEnter;
    } else if (opt.Is("-EXIT")) {
      // The stored place replaces the map and both coordinates given so far. `fromExit` is kept
      // because the move then goes through ChangeMapPosFromExit instead of ChangeMapPos.
      int m = 0;
      game.GetExitMap(&m, &x, &y);
      map = static_cast<std::uint16_t>(m);
      // With no place on the stack there is nowhere to go: stay.
      if (map == 0) x = y = -1;
      offset = false;
      fromExit = true;
    } else if (opt.Is("-UPMAP") || opt.Is("-DOWNMAP")) {
      const bool up = opt.Is("-UPMAP");
      // Without map data, or with no map set in that direction, this gives 0, which means the
      // current map. The coordinates stay as earlier arguments left them.
      map = game.mapGameData ? (up ? game.mapGameData->upMap : game.mapGameData->downMap) : 0;
      game.lastMoveAction = up ? kMoveUp : kMoveDown;
      game.lastStepDir = up ? 4 : 5;
    } else if (opt.Is("-DIR")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Teleport", "-DIR");
      const int facing = FacingLetter(opt.Value(0));
      if (facing < 0) return ScriptFail(engine, "SCRIPT ERROR (Teleport -DIR): Invalid direction");
      game.facing = static_cast<std::uint8_t>(facing);
    } else if (opt.Is("-ROTATE")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "Teleport", "-ROTATE");
      const std::int32_t turn = ScriptNumber(opt.Value(0));
      if (turn < 0 || turn > 3) return ScriptFail(engine, "SCRIPT ERROR (Teleport -ROTATE): Value out of range (%d)", turn);
      // The remainder keeps the facing in 0 to 3: west (3) turned by 2 gives 5, and 5 % 4 is 1,
      // east.
      game.facing = static_cast<std::uint8_t>((game.facing + turn) % 4);
    } else if (opt.Is("-RANDOM")) {
      // The free cell is looked for with the move class of the player's definition, or 0 when
      // there is none. If none is found the command fails before any move.
      const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
      if (!game.GetRandomFreePos(&x, &y, def ? def->moveClass : 0)) return engine.CommandFailed();
      offset = false;
    } else if (opt.Is("-CBUFFERING")) {
      // A property of this command's change of map, if it makes one.
      buffering = true;
    } else {
      return InvalidOption(engine, "Teleport", opt.Word());
    }
  }
  // 0 and the current map's own id both mean this map, but only 0 can lead to no move at all. With
  // the player on map 12, "Teleport 12" still calls the map change, even though the position is
  // the player's own.
  const bool here = map == 0 || map == game.CurrentMapId();
  const bool own = (x < 0 || x == game.pcX) && (y < 0 || y == game.pcY);
  if (!(map == 0 && own)) {
    // A cell off the target map is refused before anything moves; a
    // coordinate an offset took below 0 lies off it too. A map that cannot
    // be read has had its loader's line.
    int width = 0, height = 0;
    if (!game.GetMapSize(here ? 0 : map, &width, &height)) return engine.CommandFailed();
    // A coordinate that was not given is checked as 0, so it cannot fail on a map that has cells.
    // After an offset the real value is checked: the player at x 2 with "-PC -OFFSET -5 0" gives
    // -3, which is refused as off the map and not read as missing.
    const int cx = x < 0 && !offset ? 0 : x, cy = y < 0 && !offset ? 0 : y;
    if (!CheckCell(engine, "Teleport", cx, cy, width, height)) return 0;
    // A map change may free the line and the script it belongs to: nothing
    // of either is read after it.
    if (fromExit ? game.ChangeMapPosFromExit(map, x, y, 0, buffering) : game.ChangeMapPos(map, x, y, 0, buffering))
      return 1;
    return engine.CommandFailed();
  }
  // Reached only when no move was made, as after an -EXIT that gave map 0; both move calls return
  // before this line.
  if (fromExit) game.PopExitMap();
  return 1;
}

// The work is done by LeaveMap with the exit that MapExitBy returns; the player's map and position
// are not touched here. A zero result becomes a script error.
int CmdAutoSave(CGame& game, CScriptEngine& engine, const CScriptLine&) {
  if (!game.LeaveMap(game.MapExitBy(false, false, true))) return ScriptFail(engine, "SCRIPT ERROR (AutoSave)");
  return 1;
}

// Map 0 and negative coordinates match anything, so "CheckPos 0 5 -1 20" jumps to tag 20 from any
// cell of column 5 on the current map. A mismatch is no error: the command returns 1 without a
// jump.
int CmdCheckPos(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CheckPos");
  const std::uint16_t map = ScriptWord(line.GetArg(0));
  const int x = ScriptShortWrapped(line.GetArg(1));
  const int y = ScriptShortWrapped(line.GetArg(2));
  if (map != 0 && map != game.CurrentMapId()) return 1;
  if ((x >= 0 && x != game.pcX) || (y >= 0 && y != game.pcY)) return 1;
  return JumpTag(engine, "CheckPos", ScriptWord(line.GetArg(3)));
}

// Tests gather until a -TAG judges them. Several -MAP options are alternatives, as are several
// -POS, and the two kinds must both hold. "-MAP 3 -MAP 4 -POS 1-5 2 -TAG 9" jumps when the map is
// 3 or 4, x is 1 to 5 and y is 2.
int CmdCCheckPos(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CCheckPos");
  // -1 untested, 0 false, 1 true.
  int mapResult = -1, posResult = -1;
  bool negate = false;
  for (ScriptOptions opt(line, 0); opt.Next();) {
    if (opt.Is("-MAP")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "CCheckPos", "-MAP");
      if (ScriptWord(opt.Value(0)) == game.CurrentMapId()) {
        // A hit sets 1 for good, while a miss only turns untested into false. That is what makes
        // repeated -MAP options alternatives; -POS below works the same way.
        mapResult = 1;
      } else if (mapResult < 0) {
        mapResult = 0;
      }
    } else if (opt.Is("-POS")) {
      if (!opt.Take(2)) return ArgUnderrun(engine, "CCheckPos", "-POS");
      int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      ReadRange(opt.Value(0), &x1, &x2);
      ReadRange(opt.Value(1), &y1, &y2);
      // The tests for 0 or above reject the -1 that ReadRange gives for text that is no number, as
      // well as ranges that start below 0.
      const bool holds = x1 >= 0 && x1 <= game.pcX && game.pcX <= x2 && y1 >= 0 && y1 <= game.pcY && game.pcY <= y2;
      if (holds) {
        posResult = 1;
      } else if (posResult < 0) {
        posResult = 0;
      }
    } else if (opt.Is("-NOT")) {
      // This holds from here to the end of the line, because -TAG resets only the two results.
      negate = true;
    } else if (opt.Is("-TAG")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "CCheckPos", "-TAG");
      // Only a result of 0 spoils the outcome; an untested kind counts as true. A -TAG with no
      // test before it therefore jumps, unless -NOT was given.
      const bool outcome = (mapResult != 0 && posResult != 0) != negate;
      if (outcome) return JumpTag(engine, "CCheckPos -TAG", ScriptWord(opt.Value(0)));
      // The next tests start a fresh group, so one line can hold several conditions, each with its
      // own tag.
      mapResult = posResult = -1;
    } else {
      return InvalidOption(engine, "CCheckPos", opt.Word());
    }
  }
  return 1;
}

// The last argument is the tag and all before it are move words, tried in order; one that holds is
// enough. Since the first success jumps at once, a wrong word after it is not reported.
int CmdCheckMoveAction(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 2) return ArgUnderrun(engine, "CheckMoveAction");
  for (int i = 0; i < n - 1; ++i) {
    const char* word = line.GetArg(static_cast<std::int16_t>(i));
    // A null argument becomes an empty word, which matches nothing in the table and so ends in the
    // error below.
    const char* name = word ? word : "";
    const bool negated = name[0] == '!';
    const int action = MoveActionWord(negated ? name + 1 : name);
    if (action < 0) return ScriptFail(engine, "SCRIPT ERROR (CheckMoveAction): Invalid action: %s", name);
    // The comparison turns round for a word with '!'. With a last move of N (1), "!UP" compares 5
    // with 1, gets false, and false differs from negated, so it jumps.
    if ((action == game.lastMoveAction) != negated)
      return JumpTag(engine, "CheckMoveAction", ScriptWord(line.GetArg(static_cast<std::int16_t>(n - 1))));
  }
  return 1;
}

int CmdAlterTiles(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "AlterTiles");
  const std::uint16_t tile = ScriptWord(line.GetArg(0));
  const int x1 = ScriptShortWrapped(line.GetArg(1));
  const int y1 = ScriptShortWrapped(line.GetArg(2));
  // A missing end coordinate repeats the start: three arguments change one cell, and four change a
  // strip along one row. Both corners must lie on the map, or no tile is changed.
  const int x2 = n > 3 ? ScriptShortWrapped(line.GetArg(3)) : x1;
  const int y2 = n > 4 ? ScriptShortWrapped(line.GetArg(4)) : y1;
  if (!CheckCell(engine, "AlterTiles", x1, y1, game.mapWidth, game.mapHeight)) return 0;
  if (!CheckCell(engine, "AlterTiles", x2, y2, game.mapWidth, game.mapHeight)) return 0;
  FillTiles(game, tile, x1, y1, x2, y2);
  return 1;
}

int CmdCAlterTiles(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 2) return ArgUnderrun(engine, "CAlterTiles");
  const std::uint16_t tile = ScriptWord(line.GetArg(0));
  const char* where = line.GetArg(1);
  // `first` is the index where the options begin: 2 after PC or TARGET, 3 after one cell, 5 after
  // two corners.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, first = 2;
  if (IsWord(where, "PC") || IsWord(where, "TARGET")) {
    x1 = x2 = IsWord(where, "PC") ? game.pcX : game.scriptObjX;
    y1 = y2 = IsWord(where, "PC") ? game.pcY : game.scriptObjY;
  } else {
    if (n < 3) return ArgUnderrun(engine, "CAlterTiles");
    // Without this, an option such as "-OFFSET" in a coordinate's place would be read as the
    // number 0. A true negative like "-3" passes here and is refused by CheckCell.
    if (IsOptionWord(where))
      return ScriptFail(engine, "SCRIPT ERROR (CAlterTiles): Arg must be X coordinate, invalid: %s", where);
    if (IsOptionWord(line.GetArg(2)))
      return ScriptFail(engine, "SCRIPT ERROR (CAlterTiles): Arg must be Y coordinate, invalid: %s", line.GetArg(2));
    x1 = x2 = ScriptShortWrapped(where);
    y1 = y2 = ScriptShortWrapped(line.GetArg(2));
    first = 3;
    if (!CheckCell(engine, "CAlterTiles", x1, y1, game.mapWidth, game.mapHeight)) return 0;
    // The fourth argument is either the first option or the X of a second corner. A corner needs
    // its Y as well, hence the count of five.
    if (n > 3 && !IsOptionWord(line.GetArg(3))) {
      if (n < 5) return ArgUnderrun(engine, "CAlterTiles");
      if (IsOptionWord(line.GetArg(4)))
        return ScriptFail(engine, "SCRIPT ERROR (CAlterTiles): Arg must be Y coordinate, invalid: %s", line.GetArg(4));
      x2 = ScriptShortWrapped(line.GetArg(3));
      y2 = ScriptShortWrapped(line.GetArg(4));
      first = 5;
      if (!CheckCell(engine, "CAlterTiles", x2, y2, game.mapWidth, game.mapHeight)) return 0;
    }
  }
  for (ScriptOptions opt(line, first); opt.Next();) {
    if (!opt.Is("-OFFSET")) return InvalidOption(engine, "CAlterTiles", opt.Word());
    if (!opt.Take(2)) return ArgUnderrun(engine, "CAlterTiles", "-OFFSET");
    const int dx = ScriptShortWrapped(opt.Value(0)), dy = ScriptShortWrapped(opt.Value(1));
    int dx2 = dx, dy2 = dy;
    // Two values shift the whole rectangle; four shift its corners separately. Peek looks ahead
    // without taking anything, so a following -OFFSET stays for the loop. With the player at 5,5,
    // "PC -OFFSET -1 -1 1 1" covers 4 to 6 both ways, a block of nine cells.
    if (opt.Peek(0) && !IsOptionWord(opt.Peek(0)) && opt.Peek(1) && !IsOptionWord(opt.Peek(1))) {
      opt.Take(2);
      // Values are numbered on from the first Take, so the second pair is 2 and 3.
      dx2 = ScriptShortWrapped(opt.Value(2));
      dy2 = ScriptShortWrapped(opt.Value(3));
    }
    // Repeated offsets add up. The corners may leave the map here, since they are clamped only
    // after the last option.
    x1 += dx;
    y1 += dy;
    x2 += dx2;
    y2 += dy2;
  }
  // On a map 20 wide, columns 18 to 23 are cut to 18 to 19, while 22 to 25 shrink to the border
  // column 19 instead of vanishing. The inner max keeps the upper bound from falling below 0,
  // which std::clamp does not allow.
  auto clamp = [](int v, int size) { return std::clamp(v, 0, std::max(size - 1, 0)); };
  FillTiles(game, tile, clamp(x1, game.mapWidth), clamp(y1, game.mapHeight), clamp(x2, game.mapWidth),
            clamp(y2, game.mapHeight));
  return 1;
}

int CmdReplaceTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 2) return ArgUnderrun(engine, "ReplaceTile");
  const std::uint16_t from = ScriptWord(line.GetArg(0));
  const std::uint16_t to = ScriptWord(line.GetArg(1));
  // Each missing trailing argument takes its fallback, so with none the whole map is covered.
  // "ReplaceTile 5 9 0 3" works from row 3 down to the last row.
  auto arg = [&](int i, int fallback) { return n > i ? ScriptShortWrapped(line.GetArg(static_cast<std::int16_t>(i))) : fallback; };
  const int w = game.mapWidth, h = game.mapHeight;
  const int x1 = arg(2, 0), y1 = arg(3, 0), x2 = arg(4, w - 1), y2 = arg(5, h - 1);
  // These checks come before any write and are all the loop below has to keep its index on the
  // map. A map of width 0 is refused here too, as even the default start of 0 is out of range.
  if (x1 < 0 || x1 >= w) return ScriptFail(engine, "SCRIPT ERROR (ReplaceTile): Start X %d out of range (width %d)", x1, w);
  if (y1 < 0 || y1 >= h) return ScriptFail(engine, "SCRIPT ERROR (ReplaceTile): Start Y %d out of range (height %d)", y1, h);
  if (x2 < 0 || x2 >= w) return ScriptFail(engine, "SCRIPT ERROR (ReplaceTile): End X %d out of range (width %d)", x2, w);
  if (x2 < x1) return ScriptFail(engine, "SCRIPT ERROR (ReplaceTile): End X %d less than start X %d", x2, x1);
  if (y2 < 0 || y2 >= h) return ScriptFail(engine, "SCRIPT ERROR (ReplaceTile): End Y %d out of range (height %d)", y2, h);
  if (y2 < y1) return ScriptFail(engine, "SCRIPT ERROR (ReplaceTile): End Y %d less than start Y %d", y2, y1);
  // The stored tile value is compared, unlike CmdCheckTile, which asks GetTileResolved.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (game.mapTiles[y * w + x] == from) game.mapTiles[y * w + x] = to;
  game.needRedraw = 1;
  return 1;
}

// The tag comes straight after the place, at index 2 after PC or TARGET and 3 after coordinates,
// and the options follow it. A jump needs the extra conditions to hold first and then the tile
// test, which -NOT can turn round.
int CmdCheckTile(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CheckTile");
  const std::uint16_t tile = ScriptWord(line.GetArg(0));
  const char* where = line.GetArg(1);
  int x = 0, y = 0, tagIndex = 2;
  if (IsWord(where, "TARGET") || IsWord(where, "PC")) {
    x = IsWord(where, "PC") ? game.pcX : game.scriptObjX;
    y = IsWord(where, "PC") ? game.pcY : game.scriptObjY;
  } else {
    if (n < 4) return ArgUnderrun(engine, "CheckTile");
    x = ScriptShortWrapped(where);
    y = ScriptShortWrapped(line.GetArg(2));
    tagIndex = 3;
  }
  const std::uint16_t tag = ScriptWord(line.GetArg(static_cast<std::int16_t>(tagIndex)));
  bool negate = false, onMap = false, empty = false;
  int dx = 0, dy = 0;
  for (ScriptOptions opt(line, tagIndex + 1); opt.Next();) {
    if (opt.Is("-NOT")) {
      negate = true;
    } else if (opt.Is("-XOS") || opt.Is("-YOS")) {
      // The value is assigned, not added: a second -XOS replaces the first, unlike the offsets of
      // CmdCAlterTiles.
      if (!opt.Take(1)) return ArgUnderrun(engine, "CheckTile", opt.Word());
      (opt.Is("-XOS") ? dx : dy) = ScriptShortWrapped(opt.Value(0));
    } else if (opt.Is("-NB")) {
      onMap = true;
    } else if (opt.Is("-EMPTY")) {
      empty = true;
    } else {
      return InvalidOption(engine, "CheckTile", opt.Word());
    }
  }
  const int cx = x + dx, cy = y + dy;
  const bool inside = OnMap(game, cx, cy);
  // The cell is known to be on the map before IsCellEmpty is asked. -EMPTY alone does not refuse a
  // cell off the map; that takes -NB. Either refusal returns before the tile is looked at, so -NOT
  // does not reverse it.
  if ((onMap && !inside) || (empty && inside && game.qmap && !game.qmap->IsCellEmpty(cx, cy))) {
    engine.state = kStateInc;
    return 1;
  }
  // Returns without a jump when the match equals `negate`: a different tile without -NOT, or the
  // same tile with it.
  if ((game.GetTileResolved(cx, cy) == tile) == negate) return 1;
  return JumpTag(engine, "CheckTile", tag);
}

}  // namespace orvel
