// The player's step, crossing map edges through their border records, the
// passability tests and the collision shift after arriving on a cell.
#include <cstdio>
#include <memory>
#include <string>

#include "framework/number_utils.h"
#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/m_display.h"
#include "graphics/map_set_loader.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "rules/terrain_group_table.h"
#include "rules/turn_rules.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/flag_guard.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The direction of a step with no movement. Real directions run 0 north, 1 east, 2 south and 3
// west. When a step stores dir + 1 as an eight-bit value, 255 becomes 0, so such a step has an
// action of its own.
constexpr std::uint8_t kNoDirection = 255;

// Terrain and movement classes.
constexpr std::uint16_t kClassNone = 0, kClassBlocked = 1, kClassUnblocked = 2, kClassAll = 3;
// Movement classes from here up are ids of terrain groups; a lower one has to equal the terrain's
// class.
constexpr std::uint16_t kClassGroupBase = 1000;

// The neighbour orders of the collision shift, as (dx, dy) pairs.
struct Delta {
  int dx, dy;
};
// Rows are numbered downward, so north is negative y.
constexpr Delta kN{0, -1}, kS{0, 1}, kE{1, 0}, kW{-1, 0};
constexpr Delta kNE{1, -1}, kNW{-1, -1}, kSE{1, 1}, kSW{-1, 1};
// The row is the shift type less 1. Within types 1 to 4, and again within 5 to 8, each row is the
// one above turned a quarter clockwise: south first, then west, north, east. The second block
// swaps the two sideways choices of the first. BorderCollisionShift rotates a type by arithmetic
// and relies on this layout.
constexpr Delta kShiftOrders[8][8] = {
    {kS, kW, kE, kSW, kSE, kN, kNW, kNE}, {kW, kN, kS, kNW, kSW, kE, kNE, kSE},
    {kN, kE, kW, kNE, kNW, kS, kSE, kSW}, {kE, kS, kN, kSE, kNE, kW, kSW, kNW},
    {kS, kE, kW, kSE, kSW, kN, kNE, kNW}, {kW, kS, kN, kSW, kNW, kE, kSE, kNE},
    {kN, kW, kE, kNW, kNE, kS, kSW, kSE}, {kE, kN, kS, kNE, kSE, kW, kNW, kSW},
};

// Wraps a coordinate that lies any distance off a map of the given size.
int WrapCoord(int v, int size) {
  // A size of 0 would divide by zero in the next step.
  if (size <= 0) return v;
  // A C++ remainder takes the sign of the dividend: with size 20, both -1 and -41 leave -1, which
  // becomes 19.
  int r = v % size;
  return r < 0 ? r + size : r;
}

// A mover of a terrain group passes only the group's terrain classes.
int GroupTerrainBlocked(CVPIList& groups, int terrain, int moveClass) {
  auto* group = static_cast<CSizedArray*>(groups.GetByID(static_cast<std::uint16_t>(moveClass)));
  // A group that is not found or has no classes admits nothing, so its movers are blocked.
  if (!group || group->GetCount() < 1) return 1;
  const std::uint16_t* classes = group->Data<std::uint16_t>();
  for (int i = 0; i < group->GetCount(); ++i)
    if (classes[i] == terrain) return 0;
  return 1;
}

// CheckTerrainBlocked, given the terrain groups: short, so that the tile test
// of every creature step makes it inline.
int TerrainBlocked(CVPIList* groups, int terrain, int moveClass) {
  // The order of these tests matters, as the mover's class is asked before the terrain's. Class 3
  // passes even terrain 1, and class 0 is held even on terrain 2.
  if (moveClass == kClassNone || moveClass == kClassBlocked) return 1;
  if (moveClass == kClassAll) return 0;
  if (terrain == kClassNone || terrain == kClassUnblocked) return 0;
  if (terrain == kClassBlocked) return 1;
  // Terrain 0, 1 and 2 have been settled above, so this lets an unblocked mover onto any other
  // class.
  if (moveClass == kClassUnblocked) return 0;
  // Without a group list such a class falls through to the plain comparison, where class 7 passes
  // terrain 7 and is held by 8.
  if (moveClass >= kClassGroupBase && groups) return GroupTerrainBlocked(*groups, terrain, moveClass);
  return terrain == moveClass ? 0 : 1;
}

}  // namespace

// Falls back to class 0, which TerrainBlocked stops on any terrain.
int CGame::GetPCMoveClass() const {
  return pc && pc->creature && pc->creature->def ? pc->creature->def->moveClass : kClassNone;
}

// The vertical part is tested first, so a diagonal counts as north or south: (1, -1) gives 0.
std::uint8_t CGame::GetStepDir(int dx, int dy) const {
  if (dy < 0) return 0;
  if (dx > 0) return 1;
  if (dy > 0) return 2;
  if (dx < 0) return 3;
  return kNoDirection;
}

// A sailClass outside 1 to 3 ignores the wind. A windNow of 5 stops all three; apart from that
// only class 2 is stopped, when windNow is direction + 1, so a windNow of 1 holds a step north.
int CGame::CheckWindBlocked(std::uint8_t sailClass, std::uint8_t direction) const {
  if (sailClass < 1 || sailClass > 3) return 0;
  if (windNow == 5) return 1;
  return sailClass == 2 && windNow == direction + 1 ? 1 : 0;
}

// Classes 1 and 3 are slowed by the same wind that would stop class 2. PCMove adds the 1 to the
// step's extra cost.
int CGame::CheckWindSlowed(std::uint8_t sailClass, std::uint8_t direction) const {
  return (sailClass == 1 || sailClass == 3) && windNow == direction + 1 ? 1 : 0;
}

int CGame::CheckTerrainBlocked(int terrain, int moveClass) {
  return TerrainBlocked(terrainGroups.get(), terrain, moveClass);
}

// Returns 1 for blocked. terrainOut is written only once a terrain is found, so callers must set
// their variable beforehand.
int CGame::CheckTileBlocked(int x, int y, int moveClass, int* terrainOut) {
  if (!mapTiles || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 1;
  std::uint16_t tile = mapTiles[x + y * mapWidth];
  // Tile 0 has no terrain to look up: in first person it is open to all, elsewhere only to class
  // 3.
  if (tile == 0) return displayMode == kMapModeFirstPerson ? 0 : (moveClass == kClassAll ? 0 : 1);
  int terrain = 0;
  if (!FindTileTerrain(tile, &terrain)) return 1;
  if (terrainOut) *terrainOut = terrain;
  return TerrainBlocked(terrainGroups.get(), terrain, moveClass);
}

// Objects on the cell are asked first, and the tile counts only when they report the cell as
// empty. A passable object can therefore carry a mover over a tile that would stop them.
int CGame::CheckPosBlocked(int moveClass, int x, int y) {
  int empty = 0;
  int terrain = 0;
  if (CheckQMapBlocked(&empty, x, y, moveClass, 1, &terrain)) return 1;
  return empty ? CheckTileBlocked(x, y, moveClass, nullptr) : 0;
}

// Returns 2 for a completed step, 3 when wind or terrain stops it, 1 when the move ended some
// other way, such as a view shift or a settled border, and 0 on failure. On the ordinary path pcX
// and pcY change only after the passability test and any display move have succeeded.
int CGame::PCMove(int dx, int dy) {
  int tx = pcX + dx, ty = pcY + dy;
  std::uint8_t dir = GetStepDir(dx, dy);
  int extra = 0;
  CVehicle* vehicle = pc ? pc->vehicle.get() : nullptr;
  if (vehicle && vehicle->def && windNow && vehicle->def->wind) {
    if (CheckWindBlocked(vehicle->def->wind, dir)) return 3;
    extra = CheckWindSlowed(vehicle->def->wind, dir);
  }
  // Set before the border is handled, because BorderMove may turn this direction round on an exit.
  if (dir != kNoDirection) lastStepDir = dir;
  if (tx < 0 || tx >= mapWidth || ty < 0 || ty >= mapHeight) {
    // Past a corner the west and east sides win: a step to (-1, -1) uses the west border.
    int side = tx < 0 ? 3 : tx >= mapWidth ? 1 : ty < 0 ? 0 : 2;
    static const int kSlotOfSide[4] = {kSlotNorth, kSlotEast, kSlotSouth, kSlotWest};
    CBorderLink* border = tileMap ? tileMap->GetBorder(kSlotOfSide[side]) : nullptr;
    // A result of 2 means the border wrapped: tx and ty are back on the map and the step goes on
    // with the usual tests. Any other result ends the move.
    int result = BorderMove(tx, ty, border, side, 1);
    if (result != 2) return result;
  }
  int moveClass = GetPCMoveClass();
  int empty = 0;
  int objectTerrain = 0, tileTerrain = 0;
  bool haveTileTerrain = false;
  bool blocked = CheckQMapBlocked(&empty, tx, ty, moveClass, 1, &objectTerrain) != 0;
  if (!blocked && empty) {
    blocked = CheckTileBlocked(tx, ty, moveClass, &tileTerrain) != 0;
    haveTileTerrain = true;
  }
  // In a locked view the player's cell within the view moves and the display stays put.
  // lastLockCol and lastLockRow are inclusive.
  if (screenLock) {
    int col = lockCol + dx, row = lockRow + dy;
    if (col >= 0 && col <= lastLockCol && row >= 0 && row <= lastLockRow) {
      if (blocked) return 3;
      lockCol = col;
      lockRow = row;
    } else {
      // Stepping out of the locked view only shifts the view; no time passes.
      int centerX = 0, centerY = 0, centerCol = 0, centerRow = 0;
      // Only the axis that was left is recentred, on the target cell. pcX and pcY do not change,
      // so the player's cell in the view becomes the centre less the step: with centre column 5
      // and dx 1, lockCol is 4. A blocked target does not prevent this.
      ohDisplay->GetCenterPos(&centerX, &centerY);
      ohDisplay->GetCenterCell(&centerCol, &centerRow);
      if (col < 0 || col > lastLockCol) {
        centerX = tx;
        lockCol = centerCol - dx;
      } else {
        centerY = ty;
        lockRow = centerRow - dy;
      }
      if (!SetDisplayPos(centerX, centerY)) {
        PrintLine("ERROR: Display move failed");
        return 0;
      }
      PrintF(" VIEW SHIFT");
      if (!RedrawAll()) return 0;
      CmdPrompt();
      return 1;
    }
  } else {
    if (blocked) return 3;
    if (!SetDisplayPos(tx, ty)) {
      PrintLine("ERROR: Display move failed");
      return 0;
    }
  }
  pcX = tx;
  pcY = ty;
  lastMoveAction = static_cast<std::uint8_t>(dir + 1);
  needRedraw = 1;
  if (terrainInfo) {
    // The tile test was skipped if an object carried the player, but the cost below still needs
    // the tile's class.
    if (!haveTileTerrain && mapTiles) tileTerrain = GetTileTerrainClass(mapTiles[tx + ty * mapWidth]);
    int cost = terrainInfo->GetValue(moveClass, tileTerrain);
    // The object's terrain replaces the tile's cost if it is at least as high, or at any cost if
    // the top location has flag 2. With tile cost 3 and object cost 1 the step costs 3, or 1 with
    // the flag.
    if (!empty && objectTerrain) {
      int cost2 = terrainInfo->GetValue(moveClass, objectTerrain);
      if (cost2 >= cost || TopLocationHasFlag(tx, ty, 2)) cost = cost2;
    }
    extra += cost;
  }
  if (extra > 0) {
    // The counters hold eight bits: 250 plus 10 stays at 255 instead of wrapping to 4.
    extraTurns = SaturateCast<std::uint8_t>(std::int64_t{extraTurns} + extra);
    slowTurns = SaturateCast<std::uint8_t>(std::int64_t{slowTurns} + extra);
    PrintF("--SLOW MOVEMENT!");
  }
  FlushTerrainDelay();
  return 2;
}

// Moves with no test of wind, terrain or objects and adds no slow turns. It passes 0 for walking,
// so a border asks no question and makes no collision shift on arrival. Returns 1 after the
// redraw, 0 on failure, or what BorderMove returned if that was not a wrap.
int CGame::FlightStep(int dx, int dy) {
  int tx = pcX + dx, ty = pcY + dy;
  if (tx < 0 || tx >= mapWidth || ty < 0 || ty >= mapHeight) {
    int side = tx < 0 ? 3 : tx >= mapWidth ? 1 : ty < 0 ? 0 : 2;
    static const int kSlotOfSide[4] = {kSlotNorth, kSlotEast, kSlotSouth, kSlotWest};
    int result = BorderMove(tx, ty, tileMap ? tileMap->GetBorder(kSlotOfSide[side]) : nullptr, side, 0);
    if (result != 2) return result;
  }
  if (!SetDisplayPos(tx, ty)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  pcX = tx;
  pcY = ty;
  return RedrawAll() ? 1 : 0;
}

// Apart from a retreat, returns 2 only for a wrap, with x and y corrected in place for the caller
// to finish the step. It returns 1 when the move is settled here, whether refused, declined or
// completed on the new map, and 0 on error.
int CGame::BorderMove(int& x, int& y, CBorderLink* border, int direction, int walking) {
  if (zoomEnemyCount) return ZoomRetreat(0);
  // The record goes with the old map: copy what is needed first.
  std::uint8_t kind = border ? border->linkKind : kBorderLinkBlocked;
  std::uint16_t mapId = border ? border->targetMap : 0;
  int bx = border ? border->targetX : 0, by = border ? border->targetY : 0;
  std::uint8_t arrivalFacing = border ? border->arrivalFacing : kNoFacing;
  std::uint8_t flags = border ? border->flags : 0;
  std::string message = border && border->GetMessage() ? border->GetMessage() : "";
  // Also read before the map changes: the border's own shift type wins, and the old map's stands
  // in when that is 0.
  std::uint8_t shift = border && border->borderShift ? border->borderShift : (tileMap ? tileMap->borderShift : 0);
  switch (kind) {
    case kBorderLinkBlocked:
      if (!message.empty()) {
        PrintNewLine();
        PrintLine(message.c_str());
      } else {
        PrintLine(displayMode == kMapModeFirstPerson ? "--BLOCKED!" : "--INVALID MOVE!");
      }
      PlaySoundFX(3, 0);
      CmdPrompt();
      return 1;
    case kBorderLinkWrap:
      x = WrapCoord(x, mapWidth);
      y = WrapCoord(y, mapHeight);
      if (!message.empty()) PrintLine(message.c_str());
      return 2;
    case kBorderLinkExit: {
      int exitMap = 0, ex = 0, ey = 0;
      GetExitMap(&exitMap, &ex, &ey);
      mapId = static_cast<std::uint16_t>(exitMap);
      if (arrivalFacing == kNoFacing) arrivalFacing = facing;
      // With no offset the player comes out on the exit cell itself, so the last step is turned
      // round: 1, east, becomes 3, west.
      if (bx == 0 && by == 0 && lastStepDir != kNoDirection)
        lastStepDir = static_cast<std::uint8_t>((lastStepDir + 2) % 4);
      x = ex + bx;
      y = ey + by;
      break;
    }
    case kBorderLinkLink:
      x = bx;
      y = by;
      break;
    case kBorderLinkLinkWrap:
      if (arrivalFacing == kNoFacing) arrivalFacing = facing;
      // The position carries over: leaving a map 20 wide at x = 20 arrives at 0 + bx. This must
      // use the old map's size, so it is done before the new map is loaded.
      x = WrapCoord(x, mapWidth) + bx;
      y = WrapCoord(y, mapHeight) + by;
      break;
    default:
      PrintNewLine();
      PrintLineF("ERROR (BorderMove): Invalid border type %d", kind);
      return 0;
  }
  if (mapId == 0) {
    PrintNewLine();
    PrintLine("ERROR (BorderMove): Link map undefined");
    return 0;
  }
  if (walking) {
    PrintNewLine();
    PrintF("Are you sure you wish to exit? ");
    if (!GetYesNo()) {
      CmdPrompt();
      return 1;
    }
  }
  // The target map is read before the current one is left, so a map that
  // cannot be loaded leaves the player where they stand.
  if (MapChangeRefused("BorderMove")) return 0;
  std::unique_ptr<CTileMap> record;
  // For a map already in mapBuffers nothing is read, and LoadMapRecord is given a null record.
  if (!(mapBuffers && mapBuffers->GetByID(mapId)) && !LoadCreateMap(record, dataSet, mapId)) {
    PrintLineF("ERROR (BorderMove): Could not load map %d", mapId);
    return 0;
  }
  {
    FlagGuard guard(mapChanging);
    RunMapExitScript();
    if (!LeaveMap(MapExitBy(false))) return 0;
    // Popped only after LeaveMap has succeeded, so a refusal there keeps the exit that GetExitMap
    // reported.
    if (kind == kBorderLinkExit) PopExitMap();
    ArmItemSecurityCheck();
    if (!LoadMapRecord(mapId, std::move(record))) return 0;
  }
  auto linkOf = [&](int slot) {
    CBorderLink* b = tileMap ? tileMap->GetBorder(slot) : nullptr;
    return b ? b->linkKind : kBorderLinkBlocked;
  };
  // The sizes and borders are now the new map's. An arrival beyond an edge is put on that edge, or
  // on the opposite one if that border wraps: x = 25 on a width of 20 gives 19, or 0 with a
  // wrapping east border.
  if (x < 0) x = linkOf(kSlotWest) == kBorderLinkWrap ? mapWidth - 1 : 0;
  if (x >= mapWidth) x = linkOf(kSlotEast) == kBorderLinkWrap ? 0 : mapWidth - 1;
  if (y < 0) y = linkOf(kSlotNorth) == kBorderLinkWrap ? mapHeight - 1 : 0;
  if (y >= mapHeight) y = linkOf(kSlotSouth) == kBorderLinkWrap ? 0 : mapHeight - 1;
  // direction is still the side by which the old map was left, and the shift type is rotated by
  // it.
  if (walking && shift && CheckPosBlocked(GetPCMoveClass(), x, y)) {
    if (!BorderCollisionShift(x, y, shift, direction)) return 0;
  }
  pcX = x;
  pcY = y;
  if (displayMode == kMapModeFirstPerson && arrivalFacing != kNoFacing) facing = arrivalFacing;
  lastMoveAction = static_cast<std::uint8_t>(direction + 1);
  if (!SetDisplayPos(pcX, pcY)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  if (!message.empty()) PrintLine(message.c_str());
  PlaySoundFX(stepSound, 0);
  needRedraw = 1;
  const std::uint32_t arrival = mapSerial;
  RunMapStartScript();
  // A start script that sent the player on took them past this arrival.
  if (mapSerial == arrival) {
    if (flags & kBorderCrFirstTurn) mapBits = static_cast<std::uint8_t>(mapBits | kMapBitCreaturesFirstTurn);
    mapLoadType = (flags & kBorderDoTriggers) ? 4 : 3;
  }
  DoTurn();
  return 1;
}

// Returns 0 when x and y name a cell of the map, including a wrapped one whose coordinates are
// rewritten here. Returns 1 when the tile is only something to show beyond the edge, or 0 for
// nothing.
int CGame::ResolveOffMapPos(int* px, int* py, int* tileOut) {
  if (!px || !py) return 1;
  int& x = *px;
  int& y = *py;
  int tile = 0;
  int result = 1;
  if (x >= 0 && y >= 0 && x < mapWidth && y < mapHeight) {
    tile = mapTiles ? mapTiles[x + y * mapWidth] : 0;
    result = 0;
  } else if (CBorderLink* border =
                 tileMap ? tileMap->GetBorder(BorderRegion(x, y, mapWidth, mapHeight) - 1) : nullptr) {
    switch (border->displayKind) {
      case kBorderShowFill:
        tile = border->fillTile;
        break;
      case kBorderShowWrap:
        // By modulo, so a cell more than one map size away stays on the map.
        x = WrapCoord(x, mapWidth);
        y = WrapCoord(y, mapHeight);
        tile = mapTiles ? mapTiles[x + y * mapWidth] : 0;
        result = 0;
        break;
      case kBorderShowEcho: {
        // Only a cell beyond a single side echoes the nearest edge: (-3, 7) shows the tile at (0,
        // 7). Past a corner both coordinates are off and the tile stays 0.
        bool xIn = x >= 0 && x < mapWidth, yIn = y >= 0 && y < mapHeight;
        if (xIn != yIn && mapTiles) {
          int ex = xIn ? x : (x < 0 ? 0 : mapWidth - 1);
          int ey = yIn ? y : (y < 0 ? 0 : mapHeight - 1);
          tile = mapTiles[ex + ey * mapWidth];
        }
        break;
      }
      default:
        break;
    }
  }
  if (tileOut) *tileOut = tile;
  return result;
}

int CGame::CollisionShift(int* x, int* y, int type) {
  if (type == 0) return 1;
  if (type < 0 || type > 8) {
    PrintLineF("ERROR (CollisionShift): Invalid type %d", type);
    return 0;
  }
  if (!x || !y) {
    PrintLine("ERROR (CollisionShift): Position parameters are required");
    return 0;
  }
  int moveClass = GetPCMoveClass();
  for (const Delta& d : kShiftOrders[type - 1]) {
    int nx = *x + d.dx, ny = *y + d.dy;
    if (nx < 0 || ny < 0 || nx >= mapWidth || ny >= mapHeight) continue;
    if (CheckPosBlocked(moveClass, nx, ny)) continue;
    *x = nx;
    *y = ny;
    return 1;
  }
  // Finding no open neighbour is not an error: the position stays as it was, even if it is
  // blocked.
  return 1;
}

int CGame::BorderCollisionShift(int& x, int& y, int type, int border) {
  if (border < 0 || border > 5) {
    PrintLineF("ERROR (BorderCollisionShift): Invalid border %d", border);
    return 0;
  }
  if (type < 0 || type > 8) {
    PrintLineF("ERROR (BorderCollisionShift): Invalid type %d", type);
    return 0;
  }
  if (border >= 4 || type == 0) return 1;
  // Types are written as for border 0 and turned a quarter clockwise per border within their own
  // block of four. Type 1, south first, becomes 2, west first, at border 1; type 8 becomes 5.
  int rotated = type <= 4 ? ((type + border - 1) % 4) + 1 : ((type + border - 5) % 4) + 5;
  return CollisionShift(&x, &y, rotated);
}

// Looks at tiles only, not at objects on them, and writes the outputs only when it returns 1.
int CGame::FindOpenNeighbourPos(int x, int y, int moveClass, int* tileOut, int* terrainOut) {
  static const Delta kOrder[4] = {kN, kE, kS, kW};
  for (const Delta& d : kOrder) {
    int tile = GetTileResolved(x + d.dx, y + d.dy);
    if (!tile) continue;
    int terrain = GetTileTerrainClass(tile);
    if (CheckTerrainBlocked(terrain, moveClass)) continue;
    if (tileOut) *tileOut = tile;
    if (terrainOut) *terrainOut = terrain;
    return 1;
  }
  return 0;
}

int CGame::QMapCollisionMoveEffect(int x, int y) {
  CQMapEntry* top = qmap ? qmap->GetTop(x, y, 0) : nullptr;
  if (!top) return 0;
  switch (top->kind) {
    case kObjVehicle: {
      // A creature crushes a vehicle in its way.
      auto* vehicle = vehicles ? static_cast<CVehicle*>(vehicles->Get(top->id)) : nullptr;
      if (!vehicle) {
        PrintLineF("ERROR (QMapCollisionMoveEffect): Could not get vehicle object at %d %d", x, y);
        return 0;
      }
      // The id is read before the cell entry is removed, and both references go before the vehicle
      // is deleted, so neither list nor cell still points at it.
      vehicles->Set(top->id, nullptr);
      RemoveTopCellObject(x, y);
      delete vehicle;
      return 0;
    }
    case kObjCreature:
    case kObjLocation:
    case kObjItem:
      return 1;
    default:
      PrintLineF("ERROR (QMapCollisionMoveEffect): Invalid object type %d", top->kind);
      return 0;
  }
}

// Only the topmost object counts: a location covered by something else gives false.
bool CGame::TopLocationHasFlag(int x, int y, std::uint8_t flag) {
  CQMapEntry* top = qmap ? qmap->GetTop(x, y, 0) : nullptr;
  if (!top || top->kind != kObjLocation || !locations) return false;
  auto* location = static_cast<CLocation*>(locations->Get(top->id));
  return location && location->def && (location->def->locFlags & flag);
}

}  // namespace orvel
