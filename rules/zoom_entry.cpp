// Zoom-map battles, entry: the fight's zoom map chosen (static) or built
// (dynamic), the world map left and remembered, the enemies placed from the
// stored survivors, the creature's enemy group or the scenario's dice, and
// the battle's counters set. Everything that can fail is checked before the
// world map is left; what still fails after it brings the player back.
#include <memory>
#include <new>
#include <optional>

#include "framework/dice.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "graphics/tile_map.h"
#include "rules/dyn_map_builder.h"
#include "rules/enemy_groups.h"
#include "rules/zoom_map_defs.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/flag_guard.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"
#include "script/script_line.h"

namespace orvel {
namespace {

// Tested in SetZoomMapCombat, where a definition with this bit gets a morale threshold of 0 in
// place of a calculated one.
constexpr std::uint8_t kFearless = 2;  // CCreatureDef::combatFlags

// Ids count from 1 and the list's indexes from 0, so id 5 is read at index 4. Id 0 means no
// definition and gives null, like an id past the end of the list.
CCreatureDef* CreatureDefOf(const CGame& g, std::uint16_t id) {
  if (!g.creatureDefs || id == 0 || id > g.creatureDefs->GetCount()) return nullptr;
  return static_cast<CCreatureDef*>(g.creatureDefs->GetByIndex(id - 1));
}

// The stored survivors of the battle's group, still in the list.
ZMEncInfo* PeekSurvivors(const CGame& g) {
  // Peeking leaves the record in zmEncList, so a plan that fails loses nothing. TakeZMEncInfo
  // removes it later, once the entry really starts.
  if (!g.zmEncList || g.encGroup == 0) return nullptr;
  for (CVPILinkedListNode* n = g.zmEncList->GetHead(); n; n = n->next)
    if (n->id == g.encGroup) return static_cast<ZMEncInfo*>(n->pointer);
  return nullptr;
}

}  // namespace

// Decides who will fight without touching the map or the creature list, so it can run while the
// world map is still in place. Sources are tried in order: the survivors' list, the definition's
// enemy group, then the dice. A defId of 0 is a success with nothing to place; 0 comes back for an
// unknown definition or a group that cannot be loaded or processed.
int CGame::PlanZoomEnemies(std::uint16_t defId, std::uint8_t table, ZMEncInfo* survivors, ZoomEnemyPlan* plan) {
  plan->Reset();
  plan->defId = defId;
  if (defId == 0) return 1;
  plan->def = CreatureDefOf(*this, defId);
  if (!plan->def) return 0;
  if (survivors && survivors->specs) {
    plan->specs = survivors->specs;  // borrowed: the survivors keep it
    plan->count = survivors->total;
    // Survivors are fewer than the group that first met the player.
    const int left = SumSpecs(survivors->specs);
    // The stored total stands in when the amounts add up to nothing. With a total of 8 and amounts
    // of 2 and 3 left, the count becomes 5.
    if (left > 0) plan->count = left;
    return 1;
  }
  // The group yields both the kinds and their number. Setting ownedSpecs as well as specs marks
  // the list as the plan's own, unlike the survivors' list above, which is set in specs alone.
  if (plan->def->eGroup) {
    std::unique_ptr<CEGroup> group = LoadEGroup(dataSet, table, plan->def->eGroup, 0);
    CVPList* specs = nullptr;
    std::int16_t total = 0;
    if (!group || !ProcessEGroup(&specs, &total, group.get(), defId)) return 0;
    plan->ownedSpecs = specs;
    plan->specs = specs;
    plan->count = total;
    return 1;
  }
  // With neither survivors nor a group, specs stays unset and the creatures are all of defId. A
  // roll below 1 is raised to 1, so a fight with a definition has at least one enemy.
  const int n = DiceRoll(zoomEnemies.count, zoomEnemies.sides, zoomEnemies.base);
  plan->count = n < 1 ? 1 : n;
  return 1;
}

// Puts the planned creatures on the map now installed, links them to their definitions and then
// sets the battle counters. It reads mapWidth, mapHeight and mapGameData, so it must run after the
// zoom map has replaced the world map. A plan without a definition returns at once and leaves the
// counters as they were.
int CGame::PlacePlannedEnemies(const ZoomEnemyPlan& plan, int edge, ZMEncInfo* survivors,
                               const std::uint16_t* offsets, int offsetPairs) {
  if (plan.defId == 0) return 1;
  if (!plan.def || !creatures) return 0;
  int count = plan.count;
  int ok = 0;
  if (offsets && offsetPairs > 0) {
    // Each creature needs its own pair. Five planned enemies with three pairs become three, and
    // the lowered count also goes to SetZoomMapCombat below.
    if (count > offsetPairs) count = offsetPairs;
    ok = PlaceZoomCreatureOffsets(*this, creatures.get(), mapWidth, mapHeight, offsets, offsetPairs, count,
                                  plan.defId, plan.specs, edge);
  } else {
    // These options come from the zoom map's own data, since the world map has been left by now. A
    // map without data gets neither the shift nor a margin.
    ZoomPlaceOptions options;
    options.back = mapGameData && (mapGameData->flags & kMapZMCBack);
    options.margin = mapGameData ? mapGameData->zmCWOS : 0;
    ok = PlaceZoomCreatureRows(*this, creatures.get(), mapWidth, mapHeight, count, plan.defId, plan.specs, edge,
                               &options);
  }
  if (!ok) return 0;
  // Only the creatures just made: those of the map's own list stand already.
  for (int i = 1; i <= creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i - 1));
    // CreateZoomCreature fills in defId but no definition pointer, which is how new creatures are
    // told from those already set up.
    if (!c || c->def || (c->stateFlags & CCreature::kStateTempDef)) continue;
    CCreatureDef* def = CreatureDefOf(*this, c->defId);
    // A missing definition is logged and passed over; it does not make the entry fail.
    if (!def) {
      PrintLineF("ERROR (ApplyCreatureList): Could not get definition %d", c->defId);
      continue;
    }
    ApplyCreatureList(c, def, static_cast<std::uint16_t>(i));
  }
  return SetZoomMapCombat(count, plan.specs, survivors, plan.def);
}

// Plans and places in one call, for a map that is already in place. The survivors stay the
// caller's and must outlive the call, because the plan may borrow their list.
int CGame::PlaceZoomMapEnemies(std::uint16_t defId, std::uint8_t table, int edge, ZMEncInfo* survivors,
                               const std::uint16_t* offsets, int offsetPairs) {
  ZoomEnemyPlan plan;
  if (!PlanZoomEnemies(defId, table, survivors, &plan)) return 0;
  return PlacePlannedEnemies(plan, edge, survivors, offsets, offsetPairs);
}

// Sets the state the battle runs on. A zoomEnemyCount above 0 also marks a battle as under way,
// which is what StartZoomMap tests before it begins another.
int CGame::SetZoomMapCombat(int n, CVPList* specs, ZMEncInfo* survivors, const CCreatureDef* def) {
  zoomEnemyCount = static_cast<std::uint16_t>(n);
  attackClosestNow = 1;
  // The battle is fought here: an attack on this map starts no other.
  zoomBattleNow = 0;
  // The largest distance between two cells along one axis: a map of 20 x 12 gives 19.
  findEnemyDistNow = static_cast<std::uint16_t>((mapWidth > mapHeight ? mapWidth : mapHeight) - 1);
  zoomCounterA = static_cast<std::uint16_t>(specs ? CountSpecs(specs) : 1);
  // For survivors this is their stored total, not the number placed, and the morale threshold
  // follows from it. Five creatures left of a total of 8 give a zoomEnemyCount of 5 but a
  // threshold worked out from 8.
  zoomCounterB = static_cast<std::uint16_t>(survivors ? survivors->total : n);
  const bool fearless = def && (def->combatFlags & kFearless);
  moraleThreshold = fearless ? 0 : static_cast<std::uint16_t>(CalcMoraleThreshold(zoomCounterB));
  return 1;
}

// Moves the group's record out of zmEncList and hands it to the caller, who must store it again or
// delete it. The total is the sum of the amounts still in the record, and 0 when there is none.
ZMEncInfo* CGame::TakeZMEncInfo(int* total) {
  if (total) *total = 0;
  if (!zmEncList || encGroup == 0) return nullptr;
  auto* info = static_cast<ZMEncInfo*>(zmEncList->Remove(encGroup));
  if (info && total) *total = SumSpecs(info->specs);
  return info;
}

int CGame::StartZoomMap(int x, int y, CCreature* creature, int attacker) {
  // One battle at a time: the return point of a second would bury the first's.
  if (!creature || zoomEnemyCount) return 0;
  // Must be set before the map functions below, as PeekSurvivors and TakeZMEncInfo find the stored
  // record by this number.
  encGroup = creature->listId;
  const CCreatureDef* def = creature->def;
  // A creature without a definition gives id 0, and the plan for id 0 places no enemies.
  const std::uint16_t defId = def ? creature->defId : 0;
  if (displayMode == kMapModeFirstPerson) return StartDynamicZoomMap(x, y, defId, attacker);
  return DoStaticZoomMap(x, y, defId, def ? def->type1 : 0, attacker, 0, nullptr);
}

// Installs the prepared record as the current map and initialises it. The caller must already have
// left the old map and must bring the player back when this returns 0.
int CGame::EnterZoomRecord(std::unique_ptr<CTileMap> record) {
  // A buffering move: the set-up keeps the group of the map left.
  groupSwitchPending = 1;
  FlagClearGuard endTransition(groupSwitchPending);
  // As any map change: the map left goes to the memory buffer first.
  FlushPendingMemoryBuffer();
  // A refused record ends the entry here, before MapReplaced and the visit's own flags.
  if (!InstallMapRecord(std::move(record))) return 0;
  MapReplaced();
  // This visit is the battle's own: leaving it keeps nothing.
  zoomBattleMapVisit = true;
  // No step took the player here, whatever the turn that began the battle
  // was: a move-only trigger waits for one.
  lastMoveAction = 0;
  itemSecurityPending = 0;
  // The bit has to stand before InitMap runs, while the from-buffer bit is cleared after it.
  mapBits |= kMapBitKeepRevList;
  const int ok = InitMap();
  mapBits &= static_cast<std::uint8_t>(~kMapBitFromBuffer);
  return ok;
}

// The step from the world map into the battle, with two ways back. Until LeaveMap succeeds,
// undoing means dropping the return point and storing the survivors again; after that the world
// map must be loaded anew through AbandonZoomEntry. The plan may point into the survivors' list,
// which stays valid because the same record is held here until the end.
int CGame::EnterZoomBattle(std::unique_ptr<CTileMap> record, ZoomEnemyPlan& plan, int edge) {
  int total = 0;
  std::unique_ptr<ZMEncInfo> survivors(TakeZMEncInfo(&total));
  // The return point takes the current map and cell, so it must be pushed before LeaveMap.
  PushExitMap(CurrentMapId(), pcX, pcY);
  if (!LeaveMap(MapExitBy(true))) {
    // Still on the world map: nothing to undo but the return point.
    PopExitMap();
    if (survivors) StoreZMEncInfo(survivors.release());
    return 0;
  }
  // The order matters: the map must be installed before its lock is applied and before creatures
  // are placed by its size. The first step that fails skips the rest.
  const bool entered = EnterZoomRecord(std::move(record)) &&
                       (!(optionBits & kOptZMScreenLock) || SetScreenLockingByMap()) &&
                       PlacePlannedEnemies(plan, edge, survivors.get(), nullptr, 0);
  // The plan belongs to the caller and outlives the survivors held here, so its borrowed list is
  // dropped before they are destroyed.
  plan.Reset();
  if (!entered) {
    AbandonZoomEntry(survivors.release());
    return 0;
  }
  return 1;
}

// Takes over the survivors' record, which may be null, and stores it again whether or not the
// return map loads. The player's creature is placed only when there is a map to stand on.
int CGame::AbandonZoomEntry(ZMEncInfo* survivors) {
  // The player goes back where the fight began, and a pursuing group keeps
  // its survivors.
  zoomEnemyCount = 0;
  mapBits |= kMapBitKeepRevList;
  const int back = LoadZoomReturnPoint();  // still within the entry's change
  if (survivors) StoreZMEncInfo(survivors);
  if (back) PlacePCCreature();
  return back;
}

// Finds the zoom map that fits the two sides' tiles and terrains, prepares it and its enemies, and
// then enters. The refusals before EnterZoomBattle leave the player on the world map, though the
// exit script may already have run.
int CGame::DoStaticZoomMap(int x, int y, std::uint16_t enemyDefId, std::uint8_t enemyType, int attacker,
                           int fileNumber, const CZMEnterOptions* options) {
  auto fail = [] {
    PrintLine("ERROR (DoStaticZoomMap): Failed to create map");
    return 0;
  };
  if (mapChanging) return fail();
  // Both values belong to the world map, whose data is no longer current once the zoom map is
  // installed, so they are copied now.
  const std::uint8_t egTable = mapGameData ? mapGameData->egTable : 0;
  const std::uint16_t zmStartScript = mapGameData ? mapGameData->zmStartScript : 0;
  // From the exit script to the zoom map's load no other change may start.
  std::optional<FlagGuard> changing(std::in_place, mapChanging);
  // Runs before any tile is read, so the keys below describe the map as the script leaves it.
  RunMapExitScript();
  if (!ForceBoard()) return fail();
  ZoomMapKeys keys;
  keys.pTile = static_cast<std::uint16_t>(GetMapTile(pcX, pcY));
  keys.pTerrain = static_cast<std::uint16_t>(keys.pTile ? GetTileTerrainClass(keys.pTile) : 0);
  const CVehicle* vehicle = pc ? pc->vehicle.get() : nullptr;
  keys.vType = vehicle && vehicle->def ? vehicle->def->vehicleType : 0;
  // Without an enemy its tile and terrain stay 0 and allowEBMCol stays false, so entries that
  // demand any of these cannot match.
  if (enemyDefId) {
    keys.eTile = static_cast<std::uint16_t>(GetMapTile(x, y));
    keys.eTerrain = static_cast<std::uint16_t>(keys.eTile ? GetTileTerrainClass(keys.eTile) : 0);
    const CCreatureDef* def = CreatureDefOf(*this, enemyDefId);
    if (!def) return fail();
    keys.allowEBMCol = CheckTerrainBlocked(keys.eTerrain, def->moveClass) != 0;
  }
  // The option replaces the terrain after allowEBMCol was worked out, so that flag still reflects
  // the cell the enemy stands on.
  if (options && options->enemyTerrain) keys.eTerrain = options->enemyTerrain;
  ZoomMapDefList defs = LoadZoomMapDefs(dataSet, fileNumber);
  if (!defs) return fail();
  const int m = GetPCMoveClass();
  // Changes the player's keys to a neighbouring cell open to the player's move class. If none is
  // found the keys keep their values.
  auto openNeighbour = [&] {
    int tile = 0, terrain = 0;
    if (FindOpenNeighbourPos(pcX, pcY, m, &tile, &terrain)) {
      keys.pTile = keys.tTile = static_cast<std::uint16_t>(tile);
      keys.pTerrain = static_cast<std::uint16_t>(terrain);
    }
  };
  // Attacker 1 puts the fight on the creature's tile, any other value on the player's. If the
  // player's move class cannot enter the chosen terrain, the other side's tile is used, and if
  // that is blocked too, an open neighbour of the player's cell.
  if (attacker == 1) {
    if (CheckTerrainBlocked(keys.eTerrain, m)) {
      keys.tTile = keys.pTile;
      if (CheckTerrainBlocked(keys.pTerrain, m)) openNeighbour();
    } else {
      keys.tTile = keys.eTile;
      if (CheckTerrainBlocked(keys.pTerrain, m)) keys.pTile = keys.eTile, keys.pTerrain = keys.eTerrain;
    }
  } else {
    keys.tTile = keys.pTile;
    if (keys.eTerrain && CheckTerrainBlocked(keys.pTerrain, m)) {
      if (CheckTerrainBlocked(keys.eTerrain, m))
        openNeighbour();
      else
        keys.pTile = keys.tTile = keys.eTile, keys.pTerrain = keys.eTerrain;
    }
  }
  keys.eDef = enemyDefId;
  keys.eType = enemyType;
  const CZoomMapDef* entry = FindZoomMapDef(defs.get(), keys);
  if (!entry || entry->map == 0) return fail();

  // Everything the battle needs is made before the world map is left.
  std::unique_ptr<CTileMap> record;
  // Edge 2 starts the player at the bottom when the map sets no start of its own, facing the
  // enemies placed from edge 0 below.
  if (!LoadCreateMap(record, dataSet, entry->map) || !PrepareZoomMapEntry(record.get(), 2) ||
      !record->Contains(record->startX, record->startY))
    return fail();
  // The map entry may name its own enemy: with a deDef of 12 and an enemyDefId of 5, definition 12
  // is planned. A deDef also brings enemies to a fight begun without a definition.
  const std::uint16_t placeId = entry->deDef ? entry->deDef : enemyDefId;
  ZoomEnemyPlan plan;
  if (!PlanZoomEnemies(placeId, egTable, PeekSurvivors(*this), &plan)) return fail();
  // PlaceZoomCreatureRows refuses maps under 4 x 4. Testing it here avoids leaving the world map
  // only to be brought back.
  if (placeId && (record->Width() < 4 || record->Height() < 4)) {
    PrintLineF("ERROR (DoStaticZoomMap): Zoom map %d is too small for its enemies", entry->map);
    return fail();
  }
  // The entry points into this list and is gone from here on; what is still needed of it was
  // copied to placeId and the record.
  defs.reset();
  ZMScriptSubject subject;
  subject.pTerrain = keys.pTerrain;
  subject.eTerrain = keys.eTerrain;
  subject.tTile = keys.tTile;

  if (!EnterZoomBattle(std::move(record), plan, 0)) return fail();
  // The change ends before the start scripts run, so mapChanging no longer holds back a map change
  // they start.
  changing.reset();
  // The player fights on foot. The vehicle is kept in zoomLeftVehicle, even when the exit reports
  // a failure.
  if (pc && pc->vehicle) {
    std::unique_ptr<CVehicle> left;
    const int exited = ExitVehicle(&left);
    zoomLeftVehicle = std::move(left);
    if (!exited) return 0;
    if (zoomLeftVehicle && zoomLeftVehicle->def && zoomLeftVehicle->def->hp > 0 && pc->creature)
      UpdateSBField(kSBFieldHP, pc->creature->hp);
  }
  // A start made by a script asks for no redraw here, and the function then returns without
  // drawing unless needRedraw has been set again by the start scripts.
  needRedraw = options && options->fromScript ? 0 : 1;
  RunZoomStartScripts(&subject, zmStartScript);
  if (!needRedraw) return 1;
  return RedrawAll() ? 1 : fail();
}

// Runs the zoom map's own start script, then the one named by the world map. The subject is the
// caller's local, so the script object is cleared before returning.
void CGame::RunZoomStartScripts(ZMScriptSubject* subject, std::uint16_t zmStartScript) {
  scriptObject.SetZoomMapSubject(subject);
  const std::uint32_t serial = mapSerial;
  if (mapGameData && mapGameData->startScript) RunScript(mapGameData->startScript, kScriptStart);
  // A changed serial means the first script moved the player to another map, where the second
  // script has no place.
  if (zmStartScript && mapSerial == serial) RunScript(zmStartScript, kScriptStart);
  scriptObject.Clear();
}

// Turns the creature's position into edges as the player sees them. A difference in y decides
// before one in x, and a creature on the player's own cell counts as direction 0.
int CGame::StartDynamicZoomMap(int x, int y, std::uint16_t defId, int attacker) {
  int direction = 0;
  if (y < pcY)
    direction = 0;
  else if (y > pcY)
    direction = 2;
  else if (x < pcX)
    direction = 3;
  else if (x > pcX)
    direction = 1;
  // Edge 0 is straight ahead. For a creature to the east (1) and a player facing south (2), (1 - 2
  // + 4) % 4 gives 3, the left edge. The player starts at edge 2 unless the enemy holds it.
  const int enemyEdge = (direction - facing + 4) % 4;
  const int pcEdge = enemyEdge == 2 ? 0 : 2;
  const int cx = attacker == 1 ? x : pcX, cy = attacker == 1 ? y : pcY;
  return DoDynamicZoomMap(cx, cy, defId, pcEdge, enemyEdge);
}

// Moves a side off a blocked edge. When the other edges tried are blocked too, the edge stays as
// it was and the result is still 1, so callers cannot read success as an open edge.
int CGame::DynamicZMAdjustPos(int& edge, const CDynMapBuilder* builder, int other, bool enemy) {
  if (!builder || edge < 0 || edge > 3) {
    PrintLine("ERROR (DynamicZMAdjustPos): Missing parameter(s)");
    return 0;
  }
  if (!builder->CheckBlocked(edge)) return 1;
  // With an enemy, the edge opposite the other side comes first, then its two neighbours: for
  // other 2 the order is 0, 3, 1. The other side's edge is not among them, so both cannot be moved
  // onto one edge.
  const int tries[3] = {enemy ? other - 2 : edge + 1, enemy ? other + 1 : edge - 1, enemy ? other - 1 : edge - 2};
  for (int t : tries) {
    // Brings negative values back into 0 to 3: -2 % 4 is -2 in C++, and adding 4 gives 2.
    const int candidate = ((t % 4) + 4) % 4;
    if (candidate != edge && !builder->CheckBlocked(candidate)) {
      edge = candidate;
      break;
    }
  }
  return 1;
}

// Builds the map from the world cell (cx, cy) and enters it. Up to EnterZoomBattle the work
// happens in the builder and the plan, so a failure leaves the current map in place.
int CGame::DoDynamicZoomMap(int cx, int cy, std::uint16_t defId, int pcEdge, int enemyEdge) {
  auto fail = [] {
    PrintLine("ERROR (DoDynamicZoomMap): Failed to create map");
    return 0;
  };
  if (mapChanging) return fail();
  const std::uint8_t egTable = mapGameData ? mapGameData->egTable : 0;
  const std::uint16_t zmStartScript = mapGameData ? mapGameData->zmStartScript : 0;
  std::unique_ptr<CDynMapDefs> defs = LoadDynamicMapDefs(dataSet, 0);
  if (!defs) return fail();
  // Floor and wall from the map's data replace the defaults when they are not 0, and must do so
  // before the builder is given the definitions.
  if (mapGameData && mapGameData->zmFloor) defs->floor = mapGameData->zmFloor;
  if (mapGameData && mapGameData->zmWall) defs->wall = mapGameData->zmWall;
  CDynMapBuilder builder;
  if (!builder.Init(defs.get(), dataSet, tileMap.get()) || !builder.Build(cx, cy, facing)) return fail();
  // The player's edge is settled first because the enemy's is then chosen relative to it, and
  // SetStartPos needs the final one.
  if (!DynamicZMAdjustPos(pcEdge, &builder, enemyEdge, defId != 0)) return fail();
  if (defId && !DynamicZMAdjustPos(enemyEdge, &builder, pcEdge, true)) return fail();
  if (!builder.SetStartPos(pcEdge)) return fail();
  std::unique_ptr<CTileMap> record = builder.Detach();
  if (!record) return fail();
  // Everything the battle needs is made before the world map is left.
  ZoomEnemyPlan plan;
  if (!PlanZoomEnemies(defId, egTable, PeekSurvivors(*this), &plan)) return fail();
  if (defId && (record->Width() < 4 || record->Height() < 4)) {
    PrintLineF("ERROR (DoDynamicZoomMap): A map of %d x %d is too small for its enemies", record->Width(),
               record->Height());
    return fail();
  }
  ZMScriptSubject subject;
  // Read from the world map's tiles, which the entry below replaces.
  subject.tTile = GetWorldTile(tileMap.get(), cx, cy);
  defs.reset();
  // The facing is saved for the return before the entry starts, and the old value is put back if
  // the entry fails.
  const std::uint8_t savedFacing = zoomSavedFacing;
  if (displayMode == kMapModeFirstPerson) zoomSavedFacing = facing;

  {
    // The guard's block ends before the start scripts, so that they run with the map change over.
    FlagGuard guard(mapChanging);
    if (!EnterZoomBattle(std::move(record), plan, enemyEdge)) {
      zoomSavedFacing = savedFacing;
      return fail();
    }
  }
  RunZoomStartScripts(&subject, zmStartScript);
  RedrawAll();
  return 1;
}

}  // namespace orvel
