// Cells at and beyond the map's edge, the quality map of the current map,
// the cell tests, the map start string and the return-map stack.
#include <cstring>

#include "framework/field_readers.h"
#include "framework/number_utils.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/tile_map.h"
#include "rules/direction_input.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_buffer.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// Answers what lies at a cell, on the map or past its edge, and keeps the stack of maps to return
// to. Positions outside the map go through the border links: a wrapping link moves the coordinates
// to the opposite side, other links leave them outside for the caller to judge. The blocking tests
// read the object map that CreateQMap builds, and treat a missing one as an empty cell. The return
// stack has three levels, where map 0 marks a free level; push, pop and lookup each find the top
// by that rule.
constexpr int kMaxStartWords = 64;
constexpr int kReturnLevels = 3;

// Entry directions of the start string's condition letters.
int ConditionDirection(char letter) {
  // Letters map to 0 to 5 and 255, so -1 can stand for no such letter and callers test for >= 0.
  switch (letter) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    case 'U': return 4;
    case 'D': return 5;
    case 'O': return 255;
    default: return -1;
  }
}

}  // namespace

// Works on its own copies of x and y, so the caller's position stays as it was. The result of the
// resolving call is dropped; tile starts at 0 for the case where nothing is filled in.
int CGame::GetTileResolved(int x, int y) {
  int tile = 0;
  ResolveOffMapPos(&x, &y, &tile);
  return tile;
}

// Cells are stored row by row: with a width of 10, cell (3, 2) is entry 23. Nothing is checked
// here, so x and y must already lie on the map.
int CGame::GetMapTile(int x, int y) { return mapTiles[x + y * mapWidth]; }

// Returns 1 with a null link for a cell on the map, 1 with the link and region for a cell past a
// linked edge, and 0 when that edge has no link.
int CGame::GetBorderRegion(CBorderLink** outLink, int* outRegion, int* x, int* y) {
  *outLink = nullptr;
  *outRegion = 0;
  int region = BorderRegion(*x, *y, mapWidth, mapHeight);
  if (region == 0) return 1;
  // Regions count from 1 because 0 means on the map, while border slots count from 0.
  CBorderLink* link = tileMap ? tileMap->GetBorder(region - 1) : nullptr;
  if (!link) return 0;
  *outLink = link;
  *outRegion = region;
  // One map size is added or taken off: with a width of 32, x = -1 becomes 31 and x = 32 becomes
  // 0. A position more than one map size out is still outside afterwards.
  if (link->linkKind == kBorderLinkWrap) {
    if (*x < 0) *x += mapWidth;
    if (*x >= mapWidth) *x -= mapWidth;
    if (*y < 0) *y += mapHeight;
    if (*y >= mapHeight) *y -= mapHeight;
  }
  return 1;
}

CBorderLink* CGame::GetBorderRecord(int side) {
  static const int kSlots[] = {kSlotNorth, kSlotEast, kSlotSouth, kSlotWest};
  if (!tileMap || side < 0 || side > 3) return nullptr;
  return tileMap->GetBorder(kSlots[side]);
}

// The out values are written just on success; a cancelled prompt or a refused cell returns 0 and
// leaves them alone.
int CGame::AskAdjacentCell(int* outX, int* outY) {
  int dx = 0, dy = 0;
  if (displayMode == 2) {
    FacingToDelta(&dx, &dy, 1);
  } else {
    PrintF("-");
    int cancel = 0;
    GetDirectionInput(&dx, &dy, &cancel, 0);
    if (cancel) return 0;
  }
  int x = pcX + dx, y = pcY + dy;
  CBorderLink* link = nullptr;
  int region = 0;
  // The result is not needed: a wrapping edge has brought x and y back onto the map, and in the
  // other cases the range test below refuses the cell.
  GetBorderRegion(&link, &region, &x, &y);
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) {
    PrintLine("NOT HERE!");
    return 0;
  }
  *outX = x;
  *outY = y;
  return 1;
}

CQMapEntry* CGame::GetCellTopObject(int x, int y, int kind, int resolve) {
  if (!qmap) return nullptr;
  if (resolve && (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight)) {
    int tile = 0;
    // A nonzero result means the position leads to no cell of this map, so there is no object to
    // look up.
    if (ResolveOffMapPos(&x, &y, &tile) != 0) return nullptr;
  }
  return qmap->GetTop(x, y, kind);
}

int CGame::CreateQMap() {
  // The old map goes first, so a failed Init leaves qmap null and not a map of the wrong size.
  qmap.reset();
  auto map = std::make_unique<CQMap>();
  if (!map->Init(mapWidth, mapHeight, qmapDepth)) return 0;
  qmap = std::move(map);
  return 1;
}

// outTerrain is written just when the test gets as far as a visible tile, so callers must set it
// beforehand.
bool CGame::CheckQMapBlocked(int* outEmpty, int x, int y, int moveClass, int creaturesBlock, int* outTerrain) {
  CQMapEntry* top = qmap ? qmap->GetTop(x, y, 0) : nullptr;
  if (!top) {
    if (outEmpty) *outEmpty = 1;
    return false;
  }
  if (outEmpty) *outEmpty = 0;
  // Move class 4 is stopped by any object, whatever its terrain.
  if (moveClass == 4) return true;
  if (creaturesBlock && top->kind == kObjCreature) return true;
  int tile = 0, vectorTile = 0;
  GetObjectTiles(&tile, &vectorTile, top->kind, top->id);
  int shown = GetDisplayTile(tile, vectorTile);
  // No tile, or one of the clear view class, does not block.
  if (shown == 0) return false;
  int terrain = GetTileTerrainClass(shown);
  if (outTerrain) *outTerrain = terrain;
  return CheckTerrainBlocked(terrain, moveClass) != 0;
}

bool CGame::CheckTriggerBlocked(int x, int y, int moveClass) {
  if (!triggers || !qmap) return false;
  int id = qmap->GetTrigger(x, y);
  if (id == 0) return false;
  int terrain = GetTriggerNPCTerrain(CheckedCast<std::uint16_t>(id));
  return terrain != 0 && CheckTerrainBlocked(terrain, moveClass) != 0;
}

int CGame::ProcessMapStartString(const char* text, int entryDir) {
  if (!text) return 1;
  char word[kLineBufferSize];
  const char* cursor = text;
  bool condition = false;
  // Caps the words handled; a TD parameter is read inside its round and does not count. Text past
  // the cap is ignored and the result is still 1.
  for (int count = 0; count < kMaxStartWords; ++count) {
    if (!ParseStringArg(&cursor, word, sizeof word) || !word[0]) return 1;
    if (std::strcmp(word, "CRA") == 0) {
      // A matching direction letter turns the condition on for the rest of the string. With "N CRA
      // TD 5" and entry direction 0, the creatures are dropped and trigger 5 is done; with
      // direction 2 both commands are skipped.
      if (!condition || !creatures) continue;
      for (int id = 1; id <= creatures->GetCount(); ++id) {
        auto* c = static_cast<CCreature*>(creatures->Get(id));
        if (!c) continue;
        // Its own entry: an item lying on it stays where it is.
        const DroppedCreature dropped = DropCreature(c);
        if (!dropped.cell) {
          PrintLineF("ERROR (ProcessMapStartString CRA): Could not remove creature %d from map", id);
          return 0;
        }
        if (!dropped.list) {
          PrintLineF("ERROR (ProcessMapStartString CRA): Could not remove creature %d from list", id);
          return 0;
        }
      }
    } else if (std::strcmp(word, "TD") == 0) {
      // The parameter is read even when the condition is off, or it would be taken for the next
      // command.
      if (!ParseStringArg(&cursor, word, sizeof word) || !word[0]) {
        PrintLine("ERROR (ProcessMapStartString TD): Missing param");
        return 0;
      }
      int id = DecimalValue(word);
      // A trigger id is the word the file stores.
      if (condition && triggers && !SetTriggerDone(WrapCast<std::uint16_t>(id))) {
        PrintLineF("ERROR (ProcessMapStartString TD): Invalid trigger %d", id);
        return 0;
      }
    } else if (word[1] == '\0' && ConditionDirection(word[0]) >= 0) {
      if (ConditionDirection(word[0]) == entryDir) condition = true;
    } else {
      PrintLineF("ERROR (ProcessMapStartString): Invalid option: %s", word);
      return 0;
    }
  }
  return 1;
}

int CGame::GetExitMap(int* map, int* x, int* y) {
  int top = 0;
  for (int level = 1; level < kReturnLevels; ++level) {
    if (returnPoints[level].map) top = level;
  }
  *map = returnPoints[top].map;
  *x = returnPoints[top].x;
  *y = returnPoints[top].y;
  return 1;
}

// Fills the first free level; once all are in use the top one is overwritten. Pushing maps 5, 8, 9
// and 12 leaves 5, 8 and 12.
int CGame::PushExitMap(int map, int x, int y) {
  int level = 0;
  if (returnPoints[1].map) {
    level = 2;
  } else if (returnPoints[0].map) {
    level = 1;
  }
  returnPoints[level].map = SaturateCast<std::uint16_t>(map);
  returnPoints[level].x = SaturateCast<std::int16_t>(x);
  returnPoints[level].y = SaturateCast<std::int16_t>(y);
  return 1;
}

int CGame::PopExitMap() {
  // On an empty stack this clears level 0 again, which changes nothing that counts.
  int level = returnPoints[2].map ? 2 : returnPoints[1].map ? 1 : 0;
  returnPoints[level] = ReturnPoint{};
  return 1;
}

CMapBuffer* CGame::GetExitMapBuffer() {
  int map = 0, x = 0, y = 0;
  GetExitMap(&map, &x, &y);
  if (!mapBuffers || map == 0) return nullptr;
  auto* buffer = static_cast<CMapBuffer*>(mapBuffers->GetByID(SaturateCast<std::uint16_t>(map)));
  return buffer && MapBufferHasGameData(buffer) ? buffer : nullptr;
}

}  // namespace orvel
