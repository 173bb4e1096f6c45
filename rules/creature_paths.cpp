// A creature's steps: wandering near home, the three path styles that step
// around obstacles, and the one step with its rules (wind, map edges,
// blocking, terrain cost and the move effect on the player's cell).
#include <cstdint>
#include <cstdlib>

#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile_map.h"
#include "rules/terrain_group_table.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// Moves creatures cell by cell: NPCWander drifts near home, the three NPCMoveAI styles look for a
// way round obstacles, and all of them go through NPCMove, which applies the rules and changes the
// map. NPCMove answers 0 for a refused step, so callers simply try the next candidate. The styles
// remember a detour in aiDir between turns, but style 4 stores a direction there while styles 5
// and 6 store which axis to try first. After a successful step the creature may no longer exist,
// which decides when aiDir may be written.
constexpr std::uint8_t kMoveEffect = 1;  // CCreatureDef::defFlags
// Side-step directions.
constexpr std::uint8_t kDirNorth = 1, kDirEast = 2, kDirSouth = 3, kDirWest = 4;
// Indexed by the direction constants above; entry 0 is no step, and north is towards smaller y.
constexpr int kDirDx[5] = {0, 0, 1, 0, -1};
constexpr int kDirDy[5] = {0, -1, 0, 1, 0};

// Holds an absolute map cell, not an offset.
struct Step {
  int x, y;
};

// NPCMove's result when the step's move-effect script took the creature off
// the map or left the map: its caller must not touch the creature again.
constexpr int kMovedAndGone = 2;

}  // namespace

int CGame::CheckCreaturePosBlocked(int moveClass, int x, int y) {
  if (CheckPosBlocked(moveClass, x, y)) return 1;
  // The player's cell counts as blocked even where the map itself is free.
  return x == pcX && y == pcY ? 1 : 0;
}

int CGame::NPCWander(CCreature* creature) {
  int radius = creature->aiDist;
  if (radius == 0 && creature->npcDef) radius = creature->npcDef->anchor;
  // Rolls above 4 mean standing still. With aiNoWanderFreq at 4 the roll is 1 to 8, so half the
  // turns pass without a try.
  int d = RandomInt(1, aiNoWanderFreq + 4);
  if (d > 4) return 2;
  // Turns through all four directions from the one rolled: 3 gives 3, 4, 1, 2.
  for (int i = 0; i < 4; ++i, d = d % 4 + 1) {
    int x = creature->x + kDirDx[d], y = creature->y + kDirDy[d];
    // Steps that would end outside the square around home are passed over; radius 0 sets no limit.
    if (radius != 0 && (std::abs(x - creature->homeX) > radius || std::abs(y - creature->homeY) > radius)) continue;
    if (NPCMove(creature, x, y)) break;
  }
  return 2;
}

int CGame::NPCMoveAI4(CCreature* creature, int sx, int sy, int adx, int ady) {
  const int x = creature->x, y = creature->y;
  // Copied first, since aiDir is rewritten below while the old value still steers the choice.
  const std::uint8_t remembered = creature->aiDir;
  if (diagonalNow) {
    if (const int moved = NPCMove(creature, x + sx, y + sy)) {
      // Progress towards the goal ends the detour, but a creature that is gone must not be written
      // to.
      if (moved != kMovedAndGone) creature->aiDir = 0;
      return 2;
    }
  }
  // Skips the step that would undo the detour: after sidestepping east, a goal to the west would
  // lead straight back to the blocked spot.
  const bool skipHorizontal = (remembered == kDirEast && sx < 0) || (remembered == kDirWest && sx > 0);
  const bool skipVertical = (remembered == kDirNorth && sy > 0) || (remembered == kDirSouth && sy < 0);
  const bool horizontalFirst = RandomInt(0, 1) == 0;
  for (int i = 0; i < 2; ++i) {
    const bool horizontal = (i == 0) == horizontalFirst;
    if (horizontal ? skipHorizontal : skipVertical) continue;
    if (const int moved = NPCMove(creature, horizontal ? x + sx : x, horizontal ? y : y + sy)) {
      if (moved != kMovedAndGone) creature->aiDir = 0;
      return 2;
    }
  }
  int sideSteps = 2;
  if (remembered != 0) {
    // Also keeps the direction tables from being read past their end.
    if (remembered > kDirWest) {
      PrintLineF("ERROR (NPCMoveAI4): Invalid alt dir %d", remembered);
      return 0;
    }
    // Keeps following the obstacle the same way; aiDir stays set for the next turn.
    if (NPCMove(creature, x + kDirDx[remembered], y + kDirDy[remembered])) return 2;
    creature->aiDir = 0;
    // The remembered side is exhausted, so a single random side is tried instead of both.
    sideSteps = 1;
  }
  const std::uint8_t low = adx > ady ? kDirNorth : kDirWest;
  const std::uint8_t high = adx > ady ? kDirSouth : kDirEast;
  const bool lowFirst = RandomInt(0, 1) == 0;
  for (int i = 0; i < sideSteps; ++i) {
    const std::uint8_t dir = (i == 0) == lowFirst ? low : high;
    // Stored before the step, because afterwards the creature may be gone.
    creature->aiDir = dir;
    if (NPCMove(creature, x + kDirDx[dir], y + kDirDy[dir])) return 2;
  }
  // Last resort: one step back along the longer axis.
  if (NPCMove(creature, adx > ady ? x - sx : x, adx > ady ? y : y - sy)) return 2;
  return 1;
}

int CGame::NPCMoveAI5(CCreature* creature, int sx, int sy, int adx, int ady) {
  return NPCMoveAround(creature, sx, sy, adx, ady, true);
}

int CGame::NPCMoveAI6(CCreature* creature, int sx, int sy, int adx, int ady) {
  return NPCMoveAround(creature, sx, sy, adx, ady, false);
}

int CGame::NPCMoveAround(CCreature* creature, int sx, int sy, int adx, int ady, bool terrainStops) {
  const int x = creature->x, y = creature->y;
  const int moveClass = creature->def ? creature->def->moveClass : 0;
  // Only style 5 passes terrainStops, and creatures with the kAttPlayerEnemies attitude are exempt
  // from it.
  const bool testTerrain = terrainStops && !(creature->attitude & CCreature::kAttPlayerEnemies);
  bool terrainBlocked = false;
  Step main[3];
  int n = 0;
  if (diagonalNow) main[n++] = {x + sx, y + sy};
  bool horizontalFirst;
  if (creature->aiDir != 0) {
    // Here 2 means horizontal first and any other non-zero value vertical first. It is used once
    // and cleared.
    horizontalFirst = creature->aiDir == 2;
    creature->aiDir = 0;
  } else {
    horizontalFirst = RandomInt(0, 1) == 0;
  }
  const Step horizontal{x + sx, y}, vertical{x, y + sy};
  main[n++] = horizontalFirst ? horizontal : vertical;
  main[n++] = horizontalFirst ? vertical : horizontal;
  for (int i = 0; i < n; ++i) {
    if (NPCMove(creature, main[i].x, main[i].y)) return 2;
    if (testTerrain && CheckTileBlocked(main[i].x, main[i].y, moveClass, nullptr)) terrainBlocked = true;
  }
  // Impassable ground on a direct way stops the search, so a style 5 creature does not walk round
  // it; other obstacles still lead to the sidesteps below.
  if (terrainBlocked) return 1;
  const bool lowFirst = RandomInt(0, 1) == 0;
  const std::uint8_t low = adx > ady ? kDirNorth : kDirWest;
  const std::uint8_t high = adx > ady ? kDirSouth : kDirEast;
  for (int i = 0; i < 2; ++i) {
    const std::uint8_t dir = (i == 0) == lowFirst ? low : high;
    if (const int moved = NPCMove(creature, x + kDirDx[dir], y + kDirDy[dir])) {
      // After a sidestep, the longer axis goes first next turn. With the goal 5 across and 1 down,
      // the creature steps up or down and stores 2, so it tries horizontally next.
      if (moved != kMovedAndGone) creature->aiDir = adx > ady ? 2 : 1;
      return 2;
    }
  }
  return 1;
}

// Answers 0 for refused, 1 for done and kMovedAndGone when the creature must not be touched again.
// Leaving the map in retreat also answers 1, though the position stays unchanged.
int CGame::NPCMove(CCreature* creature, int x, int y) {
  if (!creature || !creature->def || !qmap || mapWidth <= 0 || mapHeight <= 0) return 0;
  const int fromX = creature->x, fromY = creature->y;
  if (x == fromX && y == fromY) return 0;
  CCreatureDef* def = creature->def;
  int headwind = 0;
  // Worked out before wrapping, while the difference is still the real step; across an edge it
  // would span the map.
  if (windNow && def->wind) {
    std::uint8_t dir = GetStepDir(x - fromX, y - fromY);
    if (CheckWindBlocked(def->wind, dir)) return 0;
    headwind = CheckWindSlowed(def->wind, dir);
  }
  // Off the map: the border of the crossed side decides, x first; a corner
  // may need both sides.
  for (int pass = 0; pass < 2 && (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight); ++pass) {
    const int side = x < 0 ? 3 : x >= mapWidth ? 1 : y < 0 ? 0 : 2;
    CBorderLink* border = GetBorderRecord(side);
    if (!border) return 0;
    if (border->linkKind == kBorderLinkWrap) {
      // The remainder of a negative number is negative in C++, hence the added width: on a map 40
      // wide, -1 becomes 39.
      if (side == 1 || side == 3)
        x = ((x % mapWidth) + mapWidth) % mapWidth;
      else
        y = ((y % mapHeight) + mapHeight) % mapHeight;
      continue;
    }
    if (creature->aiMode != kAIRetreat) return 0;
    if (aiRetreatType == 1) creature->aiMode = kAIOffMap;
    return 1;
  }
  // On a map one cell wide or high, wrapping can lead back to the starting cell.
  if (x == fromX && y == fromY) return 0;
  const int moveClass = def->moveClass;
  const bool moveEffect = (def->defFlags & kMoveEffect) != 0;
  int empty = 0, objectTerrain = 0;
  // Move-effect creatures skip the object, trigger and player tests below, which is how they can
  // enter the player's cell and set off their script.
  if (moveEffect) {
    if (CheckTileBlocked(x, y, moveClass, nullptr)) return 0;
    if (QMapCollisionMoveEffect(x, y)) return 0;
  } else {
    // A creature in the way: most refused steps of a crowd end here.
    const CQMapEntry* top = qmap->GetTop(x, y, 0);
    if (top && top->kind == kObjCreature) return 0;
    if (top && CheckQMapBlocked(&empty, x, y, moveClass, 1, &objectTerrain)) return 0;
    if (!top) empty = 1;
    if (triggers && CheckTriggerBlocked(x, y, moveClass)) return 0;
    // The ground is tested only if empty is set, so an object on the cell can decide passage in
    // its place.
    if (empty && CheckTileBlocked(x, y, moveClass, nullptr)) return 0;
    if (x == pcX && y == pcY) return 0;
  }
  // Moves the top entry of the old cell, so the creature has to be on top there. Its coordinates
  // change only once this has succeeded.
  if (!qmap->MoveTop(fromX, fromY, x, y)) return 0;
  if (!(creature->stateFlags & CCreature::kStateNoTile)) {
    MoveOverlayTile(fromX, fromY, x, y);
    // The move cleared the old cell; what lay below the creature shows again.
    if (!qmap->IsCellEmpty(fromX, fromY)) UpdateCellOverlay(fromX, fromY);
  }
  creature->x = SaturateCast<std::int16_t>(x);
  creature->y = SaturateCast<std::int16_t>(y);
  needRedraw = 1;
  int cost = 0;
  if (terrainInfo && mapTiles) {
    cost = terrainInfo->GetValue(moveClass, GetTileTerrainClass(mapTiles[x + y * mapWidth]));
    if (objectTerrain) {
      int objectCost = terrainInfo->GetValue(moveClass, objectTerrain);
      // The dearer of ground and object counts, not their sum: ground 2 and object 3 cost 3, and a
      // headwind of 1 makes it 4.
      if (objectCost > cost) cost = objectCost;
    }
  }
  // Added in a wide type and then clamped to the byte's limit of 255, so a large cost cannot wrap
  // round to a short delay.
  creature->delay = SaturateCast<std::uint8_t>(std::int64_t{creature->delay} + cost + headwind);
  if (moveEffect && x == pcX && y == pcY) {
    RedrawAll();
    // The script may delete the definition: its id is read before it runs.
    const auto script = def->refId;
    if (!script) {
      PrintLine("ERROR (NPCMove): Move effect undefined script");
    } else {
      // Held before the script runs, so the check below can tell whether creature and map are
      // still there.
      const HeldObject kept = Hold(creature);
      if (!RunScript(script, kScriptNone))
        PrintLineF("ERROR (NPCMove): Failed to run move effect script %d", script);
      // It may also have removed the creature or left the map.
      if (MapLeftSince(kept) || !CreatureStillThere(kept)) return kMovedAndGone;
    }
  }
  return 1;
}

}  // namespace orvel
