// Items on the map: the map's item list bound and shown, items made, found
// and placed, what the player cannot carry put in cargo or on the ground,
// the security check that takes away items left behind, item charges, and
// the script, lock and trap of an item before it is taken or opened.
#include <memory>

#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "rules/turn_rules.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Map and item definition security values share one scale: 101 keeps an item outright, 102 loses
// it outright, and other values feed the roll in CheckItemSecurity.
constexpr int kSecuritySafe = 101;
constexpr int kSecurityUnsafe = 102;
constexpr int kKept = 1;
// Result states of the built-in script engine.
constexpr int kStateError = 1, kStateAbort = 2, kStateInc = 3;
constexpr int kLost = 2;

// Ids are 1-based while the list index is 0-based, so id 1 reads index 0, and id 0 means no object
// and gives null. The cast is unchecked, so the caller must name the type the list really holds.
template <class T>
T* Slot(const std::unique_ptr<CVPList>& list, int id) {
  return list && id >= 1 ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
}

// Gives an empty string instead of null, because the result goes straight to %s in the messages.
const char* DefName(const CItemDef* def) { return def && def->name ? def->name.get() : ""; }

}  // namespace

// --- The item list ----------------------------------------------------------------

int CGame::ApplyItemList() {
  // One pass binds each item to its definition, then its vehicle or container contents, and last
  // shows it on the map. A bad item is reported and skipped, so the result is 1 even when some
  // items failed.
  if (!items) return 1;
  for (int i = 1; i <= items->GetCount(); ++i) {
    auto* item = Slot<CItem>(items, i);
    if (!item) continue;
    auto* def = Slot<CItemDef>(itemDefs, item->defId);
    if (!def) {
      PrintLineF("ERROR (ApplyItemList): Could not get definition %d", item->defId);
      continue;
    }
    // The slot number becomes the item's list id, the same number the qmap entry carries below, so
    // GetQMapItem can get back from entry to item.
    item->InitFromDef(CheckedCast<std::uint16_t>(i), def);
    if (CVehicle* vehicle = def->kind == kItemVehicle ? item->GetVehicle() : nullptr) {
      if (!vehicleDefs) {
        PrintLine("ERROR (ApplyItemList): Could not apply vehicle - no definitions");
        continue;
      }
      auto* vehicleDef = Slot<CVehicleDef>(vehicleDefs, vehicle->defId);
      if (!vehicleDef) {
        PrintLineF("ERROR (ApplyItemList, item %d): Could not apply vehicle item - no definition for %d", i,
                   vehicle->defId);
        continue;
      }
      vehicle->InitFromDef(vehicle->listId, vehicleDef);
    }
    if (CIContainer* contents = def->kind == kItemIContainer ? item->GetContainer() : nullptr) {
      if (!contents->items) {
        PrintLineF("ERROR (ApplyItemList, item %d): Container object missing item list", i);
        continue;
      }
      if (!InitLLInv(contents->items.get(), itemDefs.get(), vehicleDefs.get())) {
        PrintLineF("ERROR (ApplyItemList, item %d): Could not init container item", i);
        continue;
      }
    }
    // A hidden item is bound to its definition like the others but gets no overlay tile and no
    // qmap entry, so a lookup by cell does not find it through this pass.
    if (item->hidden) continue;
    if (!SetOverlayTile(item->x, item->y, def->tile, def->vtile)) {
      PrintLineF("ERROR (ApplyItemList): Could not add game object %d to overlay map at %d,%d", i, item->x, item->y);
      continue;
    }
    if (!qmap || !qmap->Add(item->x, item->y, kObjItem, i))
      PrintLineF("ERROR (ApplyItemList): Could not add game object %d to qmap at %d,%d", i, item->x, item->y);
  }
  return 1;
}

// Binds an item to its definition with list id 0, since it is in no list yet. CreateApplyItem
// fills in the real id once a slot is found.
int CGame::SetUpItem(CItem* item, std::uint16_t defId) {
  if (!itemDefs) {
    PrintLine("ERROR (SetUpItem): Undefined item definition list");
    return 0;
  }
  auto* def = Slot<CItemDef>(itemDefs, defId);
  if (!def) {
    PrintLineF("ERROR (SetUpItem): Could not get definition %d", defId);
    return 0;
  }
  if (!item || !item->InitFromDef(0, def)) {
    PrintLine("ERROR (SetUpItem): Init failed");
    return 0;
  }
  return 1;
}

// The item belongs to the caller and is neither in the item list nor on the map.
CItem* CGame::CreateItem(std::uint16_t defId) {
  auto item = std::make_unique<CItem>();
  if (!SetUpItem(item.get(), defId)) {
    PrintLine("ERROR (CreateItem): Could not create item object");
    return nullptr;
  }
  return item.release();
}

// Makes an item, gives it a free slot in the item list and shows it on the cell. Until the final
// release the local pointer owns it, so each early return destroys it. The pointer returned is the
// one the list holds, and the caller must not delete it while it is still listed.
CItem* CGame::CreateApplyItem(std::uint16_t defId, int x, int y) {
  auto item = std::make_unique<CItem>();
  item->x = SaturateCast<std::int16_t>(x);
  item->y = SaturateCast<std::int16_t>(y);
  if (!SetUpItem(item.get(), defId)) {
    PrintLine("ERROR (CreateApplyItem): Could not create item object");
    return nullptr;
  }
  if (!items) {
    PrintLine("ERROR (CreateApplyItem): Undefined item list");
    return nullptr;
  }
  int position = 0;
  if (!items->AddFree(&position, item.get())) {
    PrintLine("ERROR (CreateApplyItem): Could not add item to list");
    return nullptr;
  }
  // Must come before PushItemToMap, which writes this id into the cell's entry.
  item->listId = CheckedCast<std::uint16_t>(position);
  if (!PushItemToMap(item.get())) {
    // The slot is emptied first because the item is destroyed on return, and the list would
    // otherwise keep a dangling pointer.
    items->Set(position, nullptr);
    PrintLine("ERROR (CreateApplyItem): Could not push item to map");
    return nullptr;
  }
  return item.release();
}

// Relies on the item's position, list id and definition being set already.
int CGame::PushItemToMap(CItem* item) {
  if (!item || !item->def) return 0;
  return PlaceOnCell(item->x, item->y, item->def->tile, item->def->vtile, kObjItem, item->listId) ? 1 : 0;
}

CItem* CGame::GetQMapItem(const CQMapEntry* entry) {
  return entry && entry->kind == kObjItem ? Slot<CItem>(items, entry->id) : nullptr;
}

CItem* CGame::GetItemAt(int x, int y, int resolve) { return GetQMapItem(GetCellTopObject(x, y, kObjItem, resolve)); }

// Makes the item at the player's position. The count is set only after the item is on the map, and
// n is stored as given.
int CGame::CreateGroundItem(std::uint16_t defId, std::int32_t n) {
  CItem* item = CreateApplyItem(defId, pcX, pcY);
  if (!item) return 0;
  item->count = n;
  return 1;
}

// When the cell holds an object, the top one alone decides: a creature, vehicle or location
// blocks, an item does not, and the terrain is not consulted. Only an empty cell is judged by its
// tile.
int CGame::CheckItemPosBlocked(int x, int y) {
  if (CQMapEntry* top = qmap ? qmap->GetTop(x, y, 0) : nullptr)
    return top->kind == kObjCreature || top->kind == kObjVehicle || top->kind == kObjLocation;
  // A nonzero itemTerrainCap takes the place of the player's own move class.
  int moveClass = itemTerrainCap ? itemTerrainCap : (pc ? pc->baseMoveClass : 0);
  return CheckTileBlocked(x, y, moveClass, nullptr);
}

// Tries cargo first, then the player's cell, and otherwise the units are lost. The vehicle is the
// player's own or, failing that, one standing on the player's cell. Lost units still return 1, so
// 0 means an error and not a lack of room.
int CGame::PlaceOverflowItem(CItemDef* def, std::int32_t n) {
  if (!def) {
    PrintLine("ERROR (PlaceOverflowItem): Missing param(s)");
    return 0;
  }
  CVehicle* vehicle = pc && pc->vehicle ? pc->vehicle.get() : GetVehicleAt(pcX, pcY, 1);
  if (vehicle && vehicle->def && vehicle->def->cargoCap > 0) {
    const std::int32_t capacity = vehicle->def->cargoCap;
    CIContainer* cargo = GetVehicleContainer(vehicle);
    if (!cargo) {
      PrintLine("ERROR (PlaceOverflowItem): Could not create container object");
      return 0;
    }
    // GetExcess tells how many units do not fit. With n 10 and an excess of 4, 6 go into cargo and
    // n becomes 4 for the ground step below.
    const std::int32_t excess = cargo->GetExcess(def, n, capacity);
    const std::int32_t fit = n - excess;
    if (fit > 0) {
      if (!CreateContainerItem(cargo, capacity, def->id, fit)) {
        PrintLine("ERROR (PlaceOverflowItem): Could not create container item");
        return 0;
      }
      PrintLineF("%d %s placed in cargo", fit, DefName(def));
    }
    if (excess == 0) return 1;
    n = excess;
  }
  if (CheckPosBlocked(pc ? pc->baseMoveClass : 0, pcX, pcY)) {
    PrintLineF("%d %s have been lost", n, DefName(def));
    return 1;
  }
  if (!CreateGroundItem(def->id, n)) {
    PrintLineF("ERROR (PlaceOverflowItem): Could not create ground item %s", DefName(def));
    return 0;
  }
  PrintLineF("%d %s placed on the ground", n, DefName(def));
  return 1;
}

// --- Item security ---------------------------------------------------------------------

void CGame::ArmItemSecurityCheck() {
  // The check is left unarmed only when the map has data with the kMapNoExitMapISC flag; a map
  // without data arms it.
  itemSecurityPending = mapGameData && (mapGameData->flags & kMapNoExitMapISC) ? 0 : 1;
}

// Runs once per arming. Only items flagged kSecCheck are tested, and any result other than kLost,
// including the 0 for a container without a contents list, leaves the item in place.
int CGame::ItemListCheckSecurity() {
  if (!itemSecurityPending) return 1;
  for (int i = 1; items && i <= items->GetCount(); ++i) {
    auto* item = Slot<CItem>(items, i);
    if (!item || !(item->itemFlags & CItem::kSecCheck)) continue;
    if (CheckLeftItemSecurity(item) != kLost) continue;
    DbgLog("Security check indicated removing item %d (%s)", i, DefName(item->def));
    if (!RemoveMapObject(kObjItem, i, 1)) PrintLineF("ERROR (ItemListCheckSecurity): Could not remove item %d", i);
  }
  itemSecurityPending = 0;
  return 1;
}

// A container is never lost itself: its branch returns kKept or 0, and only its contents are put
// to the test.
int CGame::CheckLeftItemSecurity(CItem* item) {
  if (!item) return kKept;
  if (item->def && item->def->kind == kItemIContainer) return CheckContainerSecurity(item);
  return CheckItemSecurity(item, nullptr);
}

// Decides in order: a safe map or safe container keeps the item, then an unsafe one of either
// loses it, and only then is a roll made. A kept item drops its kSecCheck flag, so later checks
// pass over it until the flag is set again. The container may be null for an item lying on the
// map.
int CGame::CheckItemSecurity(CItem* item, CItem* container) {
  int value = mapGameData ? mapGameData->security : 0;
  const int containerValue = container && container->def ? container->def->security : 0;
  bool lost = false;
  // A safe container keeps its contents even on an unsafe map.
  if (value == kSecuritySafe || (container && containerValue == kSecuritySafe)) {
    lost = false;
  } else if ((container && containerValue == kSecurityUnsafe) || value == kSecurityUnsafe) {
    lost = true;
  } else {
    const int roll = RandomInt(1, 100);
    // The extremes ignore the values: 1 keeps the item and 100 loses it, however high the sum
    // below is.
    if (roll == 1 || roll == 100) {
      lost = roll == 100;
    } else {
      if (value == 0) {
        value = 25;
      } else if (value > 100) {
        PrintLineF("WARNING (CheckItemSecurity): Invalid map target value %d, using 100", value);
        value = 100;
      }
      int modifier = 0;
      if (container) {
        modifier = containerValue;
        if (modifier == 0) {
          modifier = 20;
        } else if (modifier > 100) {
          PrintLineF("WARNING (CheckItemSecurity): Invalid container modifier %d, using 100", modifier);
          modifier = 100;
        }
      }
      // A higher sum protects better. With both values 0 the sum is 25 + 20 = 45, so a roll of 44
      // keeps the item and 45 loses it. Without a container the limit is 25.
      lost = roll >= value + modifier;
    }
  }
  if (lost) return kLost;
  if (item) item->itemFlags = CheckedCast<std::uint8_t>(item->itemFlags & ~CItem::kSecCheck);
  return kKept;
}

int CGame::CheckContainerSecurity(CItem* container) {
  CIContainer* contents = container ? container->GetContainer() : nullptr;
  if (!contents || !contents->items) return 0;
  // Position is the index of the node being looked at. It moves on only when an item stays: if the
  // item at 1 is removed, the one from 2 is now at 1.
  int position = 0;
  CVPLinkedListNode* node = contents->items->GetHead();
  while (node) {
    auto* item = static_cast<CItem*>(node->pointer);
    // The next node is read before Remove can take the current one out of the list.
    node = node->next;
    if (!item || !(item->itemFlags & CItem::kSecCheck) || CheckItemSecurity(item, container) != kLost) {
      ++position;
      continue;
    }
    DbgLog("Security check indicated removing container item %d (%s)", position, DefName(item->def));
    // The weight is kept only for a container with a capacity.
    if (contents->Remove(position, container->def && container->def->capacity != 0) != item) {
      PrintLineF("ERROR (CheckContainerSecurity): Could not remove item %d", position);
      ++position;
      continue;
    }
    // Remove only unlinks the item and hands it back, so it is destroyed here.
    delete item;
  }
  container->itemFlags = CheckedCast<std::uint8_t>(container->itemFlags & ~CItem::kSecCheck);
  return kKept;
}

// --- Giving by type and charges -------------------------------------------------------------

int CGame::GiveItemByGID(std::uint16_t type, std::int32_t n) {
  // Adds to an item of this type already held; with none held the call fails instead of making
  // one.
  CItem* item = pc && pc->inventory ? pc->inventory->FindType(type) : nullptr;
  if (n < 0 || !item) {
    PrintLine("ERROR (GiveItemByGID): Failed");
    return 0;
  }
  // Units above the carrying limit go on the ground and the rest to the inventory: with n 5 and 2
  // over, 2 are dropped and 3 added. If the drop fails, nothing is added.
  const std::int32_t over = n > 0 ? OverMaxInvItem(item, n) : 0;
  if (over > 0) {
    if (!CreateGroundItem(item->defId, over)) {
      PrintLineF("ERROR (GiveItemByGID): Could not create ground item %s", DefName(item->def));
      PrintLine("ERROR (GiveItemByGID): Failed");
      return 0;
    }
    n -= over;
  }
  if (n > 0) ApplyIncInvItem(item, n, 0, nullptr);
  UpdateSBItem(item);
  return 1;
}

// Moves the charge count and the attached object from source to target, then sets the source back
// to its definition's full charge count.
void CGame::TransferItemCharges(CItem* source, CItem* target) {
  if (!source || !target) return;
  target->charges = source->charges;
  target->TakeObjectFrom(*source);
  source->charges = source->def ? source->def->charges : 0;
}

// The charge count belongs to the unit in use, not the whole stack. With 3 charges per unit, the
// third use brings it to 0, takes one unit and sets the count back to 3. A definition with 0
// charges spends a whole unit per use.
void CGame::UseItemCharge(CItem* item) {
  if (!item || !item->def || !item->def->useCharges) return;
  const std::uint16_t perUnit = item->def->charges;
  if (perUnit == 0) {
    if (item->count > 0) UseOneInvItem(item);
    return;
  }
  if (item->charges > 0) --item->charges;
  if (item->charges == 0) {
    UseOneInvItem(item);
    item->charges = perUnit;
  }
}

// All or nothing: too few charges return 0 and change nothing. Only the current unit's charges
// count, so with 2 left a request for 3 fails however many units are in the stack.
int CGame::UseItemCharges(CItem* item, int n) {
  if (!item || !item->def || !item->def->useCharges) return 0;
  const std::uint16_t perUnit = item->def->charges;
  if (perUnit == 0) {
    if (item->count < n) return 0;
    RemoveInvItemUnits(item, n);
    return 1;
  }
  if (item->charges < n) return 0;
  const int left = item->charges - n;
  if (left <= 0) {
    UseOneInvItem(item);
    item->charges = perUnit;
  } else {
    item->charges = SaturateCast<std::uint16_t>(left);
  }
  return 1;
}

// Asks without spending anything. The definition's charge count alone decides whether charges or
// units are compared with n.
int CGame::HasItemCharges(CItem* item, int n) {
  if (!item || !item->def) return 0;
  if (item->def->charges) return item->charges >= n ? 1 : 0;
  return item->count >= n ? 1 : 0;
}

// --- Script, lock and trap before taking ----------------------------------------------------

int CGame::PreprocessGetContainer(CItem* item) {
  // Returns 0 after an error, 1 when the container must stay closed and 2 when it may be opened.
  // The order is script, lock, trap. refType says how refId2 is read, so an item has its own trap,
  // key or script but not two of them.
  if (!item) return 0;
  constexpr std::uint8_t kRefTrap = 1, kRefKey = 2, kRefScript = 3;
  // Its script and its trap (a script, or the world turns of a sleep) may
  // take the container away or leave its map: then nothing opens.
  const HeldObject kept = Hold(item);
  // Noted before anything runs, because it picks the later test: a carried container must still be
  // in the inventory, one on the map must still be there with the map not left.
  const bool carried = InvItemStillThere(kept) != nullptr;
  const auto gone = [&] { return carried ? !InvItemStillThere(kept) : MapLeftSince(kept) || !MapItemStillThere(kept); };
  if (item->refType == kRefScript) {
    sFlag = item->bParam;
    // Copied because the script may destroy the item, and the error message still needs the
    // number.
    const std::uint16_t script = item->refId2;
    const int ran = RunScript(script, kScriptNone);
    sFlag = 0;
    if (!ran) {
      PrintLineF("ERROR (PreprocessGetContainer): Item script failed (%d)", script);
      return 0;
    }
    // Has to come before the next read of item, which may no longer exist.
    if (gone()) return 1;
    switch (lastScriptResult) {
      case kStateError:
      case kStateAbort: return 1;
      // Opens at once, skipping even the trap that the definition may carry. Other results go on
      // to that trap.
      case kStateInc: return 2;
      default: break;
    }
  }
  int result = 2;
  bool lockHeld = false;
  if (item->refType == kRefKey && item->refId2) {
    PrintF("Locked!  ");
    // One unit of the key must be held, and it is not used up by unlocking.
    CItem* key = pc && pc->inventory ? pc->inventory->GetItem(item->refId2) : nullptr;
    if (key && key->count >= 1) {
      PrintLineF("Unlocked with %s", DefName(key->def ? key->def : Slot<CItemDef>(itemDefs, item->refId2)));
      PressAnyKey();
    } else {
      PrintLine("No key will fit.");
      result = 1;
      lockHeld = true;
    }
  }
  // The item's own trap goes before the definition's effect, which applies to a locked or scripted
  // item too.
  const std::uint16_t trap =
      item->refType == kRefTrap && item->refId2 ? item->refId2 : (item->def ? item->def->effect : 0);
  if (trap == 0) return result;
  // A lock without its key stops the opening, unless there is a trap and the player chooses to go
  // on. The trap's result then replaces the lock's.
  if (lockHeld) {
    PrintF("Bypass lock? ");
    if (!GetYesNo()) return 1;
  }
  const int sprung = SpringOrDisarmTrap(trap);
  // A trap that was got past still opens nothing if the container vanished meanwhile.
  return sprung == 2 && gone() ? 1 : sprung;
}

// Returns 0 after an error, 1 when the opening must stop and 2 when it may go on, whether the trap
// was disarmed or sprung and survived.
int CGame::SpringOrDisarmTrap(std::uint16_t trap) {
  if (!HasEffect(trap)) {
    PrintLineF("ERROR (PreprocessGetContainer): Trap %d undefined", trap);
    return 0;
  }
  const int skill = GetPCTrapSkill();
  // Any skill gives an attempt. Without skill, trapUnskilled is the percent chance of one, and
  // with no attempt the trap goes off directly.
  const bool attempt = skill > 0 || (trapUnskilled > 0 && RandomInt(1, 100) <= trapUnskilled);
  if (attempt) {
    CPower* power = GetEffectPower(trap);
    if (!power) {
      PrintLineF("ERROR (PreprocessGetContainer): Power for trap %d undefined", trap);
      return 0;
    }
    const char* name = power->message ? power->message.get() : "Trap";
    const int roll = RandomInt(1, 100);
    if (roll == 100) {
      DbgLog("Find/disarm trap critical success (roll=%d)", roll);
      PrintLineF("%s found and disarmed! (critical success)", name);
      PlaySoundFX(8, 0);
      PressAnyKey();
      return 2;
    }
    // A 1 fails whatever the modifiers, just as a 100 succeeds above, so neither is compared with
    // the save.
    if (roll == 1) {
      DbgLog("Find/disarm trap critical failure (roll=%d)", roll);
    } else {
      DbgLog("Find/disarm trap unmodified roll=%d", roll);
      const int level = pc ? pc->level : 0;
      const int intelligence = pc ? pc->attributes[kINT] : 0;
      const int dexterity = pc ? pc->attributes[kDEX] : 0;
      // Summed wide: a saved level may be as large as an int holds.
      const int modified = SaturateCast<int>(std::int64_t{roll} + GetPCModifier(0) +
                                             std::int64_t{skill} * (std::int64_t{level} + 1) + intelligence / 10 +
                                             dexterity / 5);
      DbgLog("Find/disarm trap roll=%d (%d)", modified, power->save);
      if (verbosity >= 3) PrintLineF("Find/disarm trap roll: %d  Modified: %d", roll, modified);
      if (modified >= power->save) {
        PrintLineF("%s found and disarmed!", name);
        PlaySoundFX(8, 0);
        PressAnyKey();
        return 2;
      }
    }
  }
  CCreature* me = PCCreature();
  // Hit points and enemy count are noted before the effect, as the tests after it work by
  // comparison.
  const int hpBefore = me ? me->hp : 0;
  const std::uint16_t enemiesBefore = zoomEnemyCount;
  // The trap's power may run a script or the world turns of a sleep.
  const HeldObject victim = Hold(me);
  const int outcome = DoEffect(trap, nullptr);
  if (!outcome) {
    PrintLineF("ERROR (PreprocessGetContainer): Effect %d failed", trap);
    return 0;
  }
  // The creature is looked up again because the effect may have removed it; the old pointer must
  // not be used.
  me = CreatureStillThere(victim);
  if (me && me->hp != hpBefore) {
    UpdateSBField(kSBFieldHP, me->hp);
    if (me->hp <= 0) return 1;
  }
  // A multi-effect trap stops the opening by its outcome 3. Any other trap stops it when enemies
  // are present where there were none; enemies already there before do not count.
  if (IsTrapMultiEffect(trap)) {
    if (outcome == 3) return 1;
  } else if (enemiesBefore == 0 && zoomEnemyCount != 0) {
    return 1;
  }
  PressAnyKey();
  return 2;
}

}  // namespace orvel
