// Zoom-map battles, the way out: victory (the group's creature gone from the
// world map, its treasure given, the zoom map's items carried over), the
// retreat (an escape roll while enemies can reach the player; the group then
// withdraws or chases, its survivors stored), the return to the world
// position remembered at entry, and the survivors list of the current map.
#include <memory>
#include <new>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "rules/enemy_groups.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr std::uint8_t kTargetFightsForPC = 8;   // CCreature::attitude
constexpr std::uint8_t kMarkProvokedPeaceful = 2;  // CCreature::stateFlags
constexpr int kRetreatFailSound = 3;

// List ids are one-based, so id 1 reads index 0. The result is null for id 0, an id past the
// count, a missing list or an empty slot, so callers must check it.
CCreature* WorldCreature(const CGame& g, std::uint16_t listId) {
  if (!g.creatures || listId == 0 || listId > g.creatures->GetCount()) return nullptr;
  return static_cast<CCreature*>(g.creatures->GetByIndex(listId - 1));
}

}  // namespace

int CGame::ReturnFromZoomMap() {
  // Not from an exit script of a change under way: that one would go on to
  // leave the world map.
  if (MapChangeRefused("ReturnFromZoomMap")) return 0;
  return LoadZoomReturnPoint();
}

// The exit point is copied into locals and popped before the load, so a load that fails has
// already used it up and a second call would not find it again.
int CGame::LoadZoomReturnPoint() {
  // Both callers in a battle's end set the facing before coming here, so it is carried across the
  // load in a local.
  const std::uint8_t keptFacing = facing;
  int map = 0, x = 0, y = 0;
  GetExitMap(&map, &x, &y);
  if (map == 0) return 0;
  PopExitMap();
  itemSecurityPending = 0;
  if (!LoadMap(SaturateCast<std::uint16_t>(map))) return 0;
  // Each coordinate is checked by itself against the size of the map just loaded; one out of range
  // leaves that coordinate as LoadMap set it.
  if (x >= 0 && x < mapWidth) pcX = x;
  if (y >= 0 && y < mapHeight) pcY = y;
  facing = keptFacing;
  if (!SetDisplayPos(pcX, pcY)) return 0;
  needRedraw = 1;
  // Ownership is given up only after boarding succeeds; on failure zoomLeftVehicle still owns the
  // vehicle.
  if (zoomLeftVehicle) {
    if (!BoardVehicle(zoomLeftVehicle.get())) return 0;
    zoomLeftVehicle.release();  // the player record holds it now
  }
  mapBits |= kMapBitCreaturesFirstTurn;
  // Nor is the way back a step: the cell's move-only triggers wait for one.
  lastMoveAction = 0;
  if (mapGameData && (mapGameData->flags & kMapDoTriggers)) mapLoadType = 4;
  extraTurns = 0;
  slowTurns = 0;
  return 1;
}

// Takes ownership of the list on every path: whatever is still in it at a return is freed with it.
// The result is 1 even when items were lost, so it tells the caller nothing.
int CGame::TransferItemList(CVPList* list) {
  if (!list) return 1;
  std::unique_ptr<CVPList, void (*)(CVPList*)> old(list, FreeItemList);
  if (!items || !itemDefs) {
    DbgLog("WARNING (TransferItemList): Target item list undefined");
    return 1;
  }
  // Where nothing may lie, what was left behind is lost.
  if (CheckItemPosBlocked(pcX, pcY)) return 1;
  for (int i = 0; i < old->GetCount(); ++i) {
    auto* item = static_cast<CItem*>(old->GetByIndex(i));
    if (!item) continue;
    const std::uint16_t id = item->listId;
    // The slot is emptied before the item goes elsewhere, or freeing the old list would also reach
    // an item the map now holds. Set counts from 1 and GetByIndex from 0, hence i + 1.
    if (!old->Set(i + 1, nullptr)) PrintLineF("ERROR (TransferItemList): Could not remove item %d from old list", id);
    int position = 0;
    // An item's listId has 16 bits, so a position past 65535 is given back and the item deleted,
    // as neither list holds it any more.
    if (!items->AddGrow(&position, item, 10) || position > UINT16_MAX) {
      if (position > 0) items->Set(position, nullptr);
      PrintLineF("ERROR (TransferItemList): Could not add item %d to current list", id);
      delete item;
      continue;
    }
    // The item's old id and place belong to the zoom map. It gets the id of its new slot, and all
    // items land in the player's cell, wherever they lay before.
    item->listId = CheckedCast<std::uint16_t>(position);
    item->x = SaturateCast<std::int16_t>(pcX);
    item->y = SaturateCast<std::int16_t>(pcY);
    item->hidden = 0;
    if (!PushItemToMap(item)) PrintLineF("ERROR (TransferItemList): Could not push item %d to map", id);
  }
  return 1;
}

// Returns 2 while the battle goes on, 0 when the way back fails and 1 once it is done. With
// zoomEnemyCount at 5 the fifth kill wins; a count of 0 never does.
int CGame::ZoomAttackResult(int pcKill) {
  if (zoomEnemyCount == 0 || killCount < zoomEnemyCount) return 2;
  PrintLine("Victory!");
  // 255 means that no facing is saved, so the value is used once and then reset.
  if (zoomSavedFacing != 255) {
    facing = zoomSavedFacing;
    zoomSavedFacing = 255;
  }
  // Taken out before the load, because afterwards items is the world map's list. If the return
  // fails, the unique_ptr frees them.
  std::unique_ptr<CVPList, void (*)(CVPList*)> left(items.release(), FreeItemList);
  mapBits |= kMapBitKeepRevList;
  if (!ReturnFromZoomMap()) return 0;  // the battle is over with the zoom map
  // encGroup is a list id on the world map, so it can be looked up only after that map is loaded.
  if (encGroup) {
    CCreature* c = WorldCreature(*this, encGroup);
    if (!c) return 0;
    // Flags and treasure are read before the removal, since c must not be used after it.
    const bool noRewards = (c->stateFlags & CCreature::kStateNoGroupRewards) != 0;
    const std::uint16_t treasure = c->def ? c->def->eGroupTreasure : 0;
    CVehicle* vehicle = nullptr;
    if (!RemoveCreatureToVehicle(c, &vehicle)) return 0;
    if (!noRewards) {
      CVehicle* cargo = nullptr;
      if (vehicle && vehicle->def && vehicle->def->cargoCap >= 1 && GetVehicleContainer(vehicle)) {
        PrintLine("Cargo:");
        cargo = vehicle;
      }
      // Set only around DoTreasure and cleared before the result is looked at, so a failure cannot
      // leave later treasure pointed at this vehicle.
      treasureCargo = cargo;
      const int given = DoTreasure(treasure, nullptr, 0);
      treasureCargo = nullptr;
      if (!given) {
        if (verbosity == 1) PrintNewLine();
        PrintLine("WARNING (ZoomAttackResult): Could not apply group treasure");
      }
    }
  }
  CGProcessTCRevList();
  TransferItemList(left.release());
  if (CheckWin()) return 1;
  PlacePCCreature();
  DisplaySBStatus();
  RunMapStartScript();
  RedrawAll();
  if (dark) PrintLine("IT'S DARK!");
  if (pcKill) {
    CheckRunTurnScript();
    FinishTurn();
  }
  mapJustEntered = 0;
  return 1;
}

// A forced retreat skips the question, the roll and the closing turn. A failed roll still returns
// 1, because the turn was spent.
int CGame::ZoomRetreat(int forced) {
  if (!forced) {
    PrintNewLine();
    PrintF("Are you sure you wish to retreat? ");
    if (!GetYesNo()) return CmdPrompt();
    if (!EscapeRoll()) {
      PlaySoundFX(kRetreatFailSound, 0);
      // A delay of 1 to 127 is used as it is, 128 and above gives 3, and 0 leaves extraTurns
      // alone.
      if (retreatCheckDelay >= 1 && retreatCheckDelay <= 127)
        extraTurns = retreatCheckDelay;
      else if (retreatCheckDelay >= 128)
        extraTurns = 3;
      DoTurn();
      return 1;
    }
  }
  if (zoomSavedFacing != 255) {
    // The last step's direction turns the saved facing in quarter circles: saved 3 and step 2 give
    // (3 + 2) % 4 = 1. A direction above 3 is no direction and keeps the saved facing.
    facing = lastStepDir > 3 ? zoomSavedFacing : CheckedCast<std::uint8_t>((zoomSavedFacing + lastStepDir) % 4);
    zoomSavedFacing = 255;
  }
  bool withdraws = false;
  std::unique_ptr<ZMEncInfo> survivors;
  // Both outcomes are settled before the load, while creatures still lists the zoom map's
  // fighters. A moraleThreshold of 0 rules out withdrawal; with 4, the fourth kill brings it.
  if (encGroup) {
    withdraws = (aiBits & kAIDoGroupDisband) && moraleThreshold != 0 && killCount >= moraleThreshold;
    if (!withdraws) survivors.reset(GetZMEncInfo());
  }
  mapBits |= kMapBitKeepRevList;
  if (!ReturnFromZoomMap()) return 0;  // the battle is over with the zoom map
  if (encGroup) {
    CCreature* c = WorldCreature(*this, encGroup);
    if (!c) return 0;
    const char* name = ToLowerShared(c->GetName());
    if (withdraws) {
      PrintLineF("The %s group also withdraws", name ? name : "");
      if (!RemoveCreature(c)) return 0;
    } else {
      PrintLineF("The %s group chases you!", name ? name : "");
      // survivors may be null, and StoreZMEncInfo then leaves any older record of the group in
      // place.
      StoreZMEncInfo(survivors.release());
    }
  }
  CGProcessTCRevList();
  PlacePCCreature();
  if (!forced) {
    PlaySoundFX(stepSound, 0);
    DisplaySBStatus();
  }
  RunMapStartScript();
  RedrawAll();
  if (dark) PrintLine("IT'S DARK!");
  if (!forced) {
    CheckRunTurnScript();
    FinishTurn();
    mapJustEntered = 0;
  }
  return 1;
}

// Sums a weight for each able foe into target and for each able ally into help, then compares a
// roll of 1 to 100 plus the player's bonuses with the difference. Returns 1 for an escape.
int CGame::EscapeRoll() {
  const int d = (mapWidth < mapHeight ? mapWidth : mapHeight) - 2;
  const int k = retreatCheckDistInc < 0 ? 150 : retreatCheckDistInc;
  // Weights of foes with an int's worth of experience are summed wide and
  // held at the int's top: they never wrap round to an easy escape.
  std::int64_t target = 10, help = 0;
  bool threat = false;
  for (int i = 0; creatures && i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (!c || !c->def || IsNPCPeaceful(c)) continue;
    const bool ally = (c->attitude & kTargetFightsForPC) != 0;
    if (!ally) {
      // A foe that could not stand on the player's cell is left out altogether. One that could
      // counts as a threat even when asleep or paralysed, but then adds no weight.
      if (CheckTileBlocked(pcX, pcY, c->def->moveClass, nullptr)) continue;
      threat = true;
    }
    if (c->sleep || c->armsParalysis || c->legsParalysis || c->delay) continue;
    // The weight starts at 5 and grows with experience: with a base of 100 and a step of 50, a foe
    // worth 300 weighs 200 / 50 + 5 = 9.
    std::int64_t w = 5;
    if (retreatCheckXP >= 1 && c->def->xp >= retreatCheckBaseXP)
      w = (std::int64_t{c->def->xp} - retreatCheckBaseXP) / retreatCheckXP + 5;
    // Distance is held between 1 and d, so the nearest foe gets the full increase and the farthest
    // none. With d 9, k 150 and weight 5, distance 1 adds 60 / 8 = 7 and distance 9 adds 0.
    int dist = ApproxDistance(std::abs(c->x - pcX), std::abs(c->y - pcY));
    if (dist > d) dist = d;
    if (dist < 1) dist = 1;
    // On a map whose smaller side is 3 the distance term has no range to
    // spread over, and nearness adds nothing.
    if (d > 1) w += (std::int64_t{d - dist} * k * w / 100) / (d - 1);
    std::int64_t& sum = ally ? help : target;
    sum = SaturateCast<int>(sum + w);
  }
  if (!threat) return 1;
  // 100 and 1 decide before the target is looked at, so neither outcome is ever certain while a
  // threat exists.
  const int roll = RandomInt(1, 100);
  if (roll == 100) {
    PrintLine("You easily find an escape route (critical success)");
    return 1;
  }
  if (roll == 1) {
    PrintLine("You have a very difficult time finding an escape route (critical failure)");
    return 0;
  }
  target = SaturateCast<int>(target - help);
  // Strong allies can push the target below zero; the floor of 3 still lets a roll of 2 without
  // bonuses fail.
  if (target < 3) target = 3;
  const CPC* p = pc.get();
  std::int64_t wide = roll;
  if (p) {
    // Each quotient is cut down by itself: STR 14, DEX 15, CON 14, INT 10, WIS 12 at level 3 give
    // 2 + 3 + 2 + 2 + 4 + 6 = 19.
    wide += p->attributes[kSTR] / 7 + p->attributes[kDEX] / 5 + p->attributes[kCON] / 7 + p->attributes[kINT] / 5 +
            p->attributes[kWIS] / 3 + 2 * std::int64_t{p->level};
  }
  const int modified = SaturateCast<int>(wide);
  if (verbosity >= 3) DbgLog("Retreat roll: %d  Modified: %d  Target: %d", roll, modified, static_cast<int>(target));
  if (modified < target) {
    PrintLine("You fail to find an escape route");
    return 0;
  }
  PrintLine("You find an escape route");
  return 1;
}

// Counts the remaining foes by definition id. Null means either no foes or a failure already
// printed; otherwise the caller owns the result.
ZMEncInfo* CGame::GetZMEncInfo() {
  CVPList* specs = nullptr;
  ZMEncSpec* previous = nullptr;
  auto fail = [&](const char* line) -> ZMEncInfo* {
    PrintLine(line);
    FreeSpecList(specs);
    return nullptr;
  };
  for (int i = 0; creatures && i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (!c || (c->attitude & kTargetFightsForPC) || IsNPCPeaceful(c) || (c->stateFlags & kMarkProvokedPeaceful))
      continue;
    if (!specs) {
      specs = new (std::nothrow) CVPList;
      if (!specs) return fail("ERROR (GetZMEncInfo): Could not create spec list");
      if (!specs->Init(zoomCounterA)) return fail("ERROR (GetZMEncInfo): Could not init spec list");
    }
    // Foes of one kind often follow each other in a list, so the last entry is tried before the
    // search.
    ZMEncSpec* kindEntry = previous && previous->creatureId == c->defId ? previous : FindSpec(specs, c->defId);
    if (kindEntry) {
      if (kindEntry->amount < INT16_MAX) ++kindEntry->amount;
    } else {
      kindEntry = new (std::nothrow) ZMEncSpec;
      if (!kindEntry) return fail("ERROR (GetZMEncInfo): Could not create spec object");
      kindEntry->creatureId = c->defId;
      kindEntry->amount = 1;
      int position = 0;
      // The list owns the entry only after a successful add, so on failure it is deleted
      // separately from the list.
      if (!specs->AddGrow(&position, kindEntry, 1)) {
        delete kindEntry;
        return fail("ERROR (GetZMEncInfo): Could not add spec object to list");
      }
    }
    previous = kindEntry;
  }
  if (!specs) return nullptr;
  auto* info = new (std::nothrow) ZMEncInfo;
  if (!info) return fail("ERROR (GetZMEncInfo): Could not create ZMEncInfo object");
  info->specs = specs;
  info->total = SaturateCast<std::int16_t>(zoomCounterB);
  return info;
}

// Takes ownership whatever happens: the record is freed on failure and released only once the list
// has accepted it.
int CGame::StoreZMEncInfo(ZMEncInfo* info) {
  if (!info) return 1;
  std::unique_ptr<ZMEncInfo> owned(info);
  if (!zmEncList) {
    zmEncList.reset(new (std::nothrow) CVPILinkedList);
    if (!zmEncList) {
      PrintLine("ERROR (StoreZMEncInfo): Could not create ZMEncInfo list");
      return 0;
    }
  }
  // One record per group: an older one would be found first next time.
  orvel::RemoveZMEncInfo(zmEncList.get(), encGroup);
  if (!zmEncList->Add(encGroup, owned.get())) {
    PrintLine("ERROR (StoreZMEncInfo): Could not add to ZMEncInfo list");
    return 0;
  }
  owned.release();
  return 1;
}

// The old list is freed first, so pointers into it end here. If loading gives null, StoreZMEncInfo
// creates a list when it next needs one.
int CGame::ReloadZMEncList() {
  FreeZMEncList(zmEncList.release());
  zmEncList.reset(LoadZMEncList(dataSet, CurrentMapId()));
  return 1;
}

// The orvel:: prefix picks the free function; without it the method would be looked up instead.
int CGame::RemoveZMEncInfo(std::uint16_t groupId) { return orvel::RemoveZMEncInfo(zmEncList.get(), groupId); }

}  // namespace orvel
