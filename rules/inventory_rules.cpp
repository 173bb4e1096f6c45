// Inventory rules: units in and out of the player's inventory under the
// maximum quantity and the weight limit, the carried-weight bookkeeping, the
// resistances an item brings while held, giving items with the surplus put
// on the ground, and taking up a portable vehicle.
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/resistances.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Gives an empty string where a name is missing, because the result goes straight into %s.
const char* ItemDefName(const CItem* item) {
  return item && item->def && item->def->name ? item->def->name.get() : "";
}

std::int32_t UnitWeight(const CItem* item) { return item && item->def ? item->def->weight : 0; }

// The units leave; the slot keeps its item object even when emptied.
void TakeUnits(CGame& game, CItem* item, std::int32_t n, bool keepResistances) {
  item->count -= n;
  CPC* pc = game.pc.get();
  if (game.encumbranceOn && pc) {
    // The subtraction may fall below zero, so VerifyWeight runs right after it to rebuild the
    // total.
    pc->weight = SaturateCast<std::int32_t>(pc->weight - UnitsWeight(item, n));
    game.VerifyWeight();
  }
  // Runs after the count has dropped, so the resistances go only with the last unit. UseFoodUnit
  // passes true to skip this.
  if (!keepResistances && item->count <= 0 && pc) CheckRemoveItemPCRes(pc->resistances.get(), item);
}

}  // namespace

CItem* CGame::GetInvItemObj(std::uint16_t defId) {
  CItem* item = pc && pc->inventory ? pc->inventory->GetOrCreateItem(defId, defId) : nullptr;
  if (!item) PrintLineF("ERROR (GetInvItemObj): Could not get item: %d", defId);
  return item;
}

// Adds all n units or none: a maximum of 10 with 8 held and n of 5 makes 13, reports 3 too many
// and refuses the whole request. GiveInvItem asks OverMaxInvItem first to give just the part that
// fits.
CItem* CGame::ApplyIncInvItem(CItem* item, std::int32_t n, std::uint16_t charges, CVehicle* vehicle) {
  if (!item) {
    PrintLine("ERROR (ApplyIncInvItem): Item object param may not be empty");
    return nullptr;
  }
  // Counts are summed wide: a script may give as many as an int holds.
  const std::int64_t held = static_cast<std::int64_t>(item->count) + n;
  const std::int32_t max = item->def ? item->def->max : 0;
  if (max > 0 && held > max) {
    PrintLineF("Could not get %d %s (already have %d of %d)", SaturateCast<std::int32_t>(held - max),
               ItemDefName(item), item->count, max);
    return nullptr;
  }
  std::int32_t newWeight = 0;
  if (encumbranceOn && pc) {
    const std::int64_t weight = UnitsWeight(item, n) + pc->weight;
    newWeight = SaturateCast<std::int32_t>(weight);
    // The wide sum is compared, since the saturated copy could hide an overflow.
    if (weight > pc->capacity) {
      PrintLine("Too heavy!");
      return nullptr;
    }
  }
  // A vehicle item needs a vehicle behind it: the one passed in, else the one it already has, else
  // a new one. This precedes the charges step, so a refusal there leaves the vehicle set, and
  // PickUpVehicle has to release it.
  if (item->def && item->def->kind == kItemVehicle) {
    if (vehicle) {
      item->SetVehicle(vehicle);
    } else if (!item->GetVehicle()) {
      CVehicle* made = CreateVehicle(item->def->refId);
      if (!made) {
        PrintLineF("ERROR (Inventory): Could not create vehicle: %d", item->def->refId);
        return nullptr;
      }
      item->SetVehicle(made);
    }
  }
  std::int32_t count = item->count;
  if (!CombineItemCharges(&count, item, charges)) return nullptr;
  // Must read the count before it is raised: zero here means the item is only now becoming held.
  if (item->count <= 0 && pc) CheckAddItemPCRes(pc->resistances, item, resistanceGroups.get());
  item->count = SaturateCast<std::int32_t>(held);
  if (encumbranceOn && pc) pc->weight = newWeight;
  return item;
}

// Returns how many of n units do not fit, by the stricter of two limits. With 8 of 10 held and n
// of 5 the maximum leaves 3 over; with capacity 100, 94 carried and 4 per unit there is room for
// 1, so 4 are over and 4 is returned.
std::int32_t CGame::OverMaxInvItem(CItem* item, std::int32_t n) {
  if (!item) {
    PrintLine("ERROR (OverMaxInvItem): Missing item object parameter");
    return 0;
  }
  if (n < 1) {
    PrintLineF("ERROR (OverMaxInvItem): Quantity parameter out of range (%d)", n);
    return 0;
  }
  std::int32_t over = 0;
  const std::int32_t max = item->def ? item->def->max : 0;
  if (max > 0) {
    over = SaturateCast<std::int32_t>(static_cast<std::int64_t>(item->count) + n - max);
    if (over >= 1)
      PrintLineF("Could not get %d %s (already have %d of %d)", over, ItemDefName(item), item->count, max);
    else
      over = 0;
  }
  const std::int32_t weight = UnitWeight(item);
  // Weightless items skip the test, which also keeps the division below from dividing by zero.
  if (encumbranceOn && pc && weight > 0) {
    std::int32_t room = SaturateCast<std::int32_t>((static_cast<std::int64_t>(pc->capacity) - pc->weight) / weight);
    if (room < 0) room = 0;
    if (room < n) {
      PrintLineF("Could not get %d %s (too heavy)", n - room, ItemDefName(item));
      if (n - room > over) over = n - room;
    }
  }
  return over;
}


// Refuses without touching anything when fewer than n are held; n of 0 succeeds.
int CGame::DecInvItem(CItem* item, std::int32_t n) {
  if (!item || n < 0 || item->count < n) return 0;
  TakeUnits(*this, item, n, false);
  return 1;
}

int CGame::UseOneInvItem(CItem* item) {
  if (!item) return 0;
  TakeUnits(*this, item, 1, false);
  UpdateSBItem(item);
  return 1;
}

void CGame::RemoveInvItemUnits(CItem* item, std::int32_t n) {
  if (item) TakeUnits(*this, item, n, false);
}

// Food eaten by the turn keeps what the food item registered.
int CGame::UseFoodUnit(CItem* item) {
  if (!item) return 0;
  TakeUnits(*this, item, 1, true);
  return 1;
}

// Acts only on a negative total and returns 1 in every case, so a repair shows only in the printed
// lines.
int CGame::VerifyWeight() {
  if (!pc || pc->weight >= 0) return 1;
  PrintLineF("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating", pc->weight);
  std::int32_t total = pc->inventory ? pc->inventory->GetWeight() : 0;
  if (total > pc->capacity) {
    PrintLineF("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0", total,
               pc->capacity);
    total = 0;
  }
  pc->weight = total;
  return 1;
}

// The surplus goes to the ground first, so a failure there returns before the count has changed.
// With n of 5 and 3 over, 3 are dropped and 2 are kept. When nothing fits the result is still 1.
int CGame::GiveInvItem(std::uint16_t defId, std::int32_t n) {
  CItem* item = GetInvItemObj(defId);
  if (!item) return 0;
  const std::int32_t over = OverMaxInvItem(item, n);
  if (over > 0) {
    if (!CreateGroundItem(defId, over)) {
      PrintLineF("ERROR (GiveInvItem): Could not create ground item %s", ItemDefName(item));
      return 0;
    }
    n -= over;
  }
  if (n > 0) ApplyIncInvItem(item, n, 0, nullptr);
  UpdateSBItem(item);
  return 1;
}

int CGame::PickUpVehicle(CVehicle* vehicle) {
  if (!vehicle || !vehicle->def || !vehicle->def->itemDef) {
    PrintLine("WHAT?");
    return CmdPrompt();
  }
  const char* name = vehicle->GetName() ? vehicle->GetName() : "";
  PrintLine(name);
  CItem* item = GetInvItemObj(vehicle->def->itemDef);
  if (!item) {
    PrintLineF("Could not get %s", name);
    return CmdPrompt();
  }
  // Refusals come before the item takes the vehicle; a late one hands it
  // back, so the vehicle list keeps owning it.
  if (!vehicles || vehicles->GetByIndex(vehicle->listId - 1) != vehicle) return 0;
  CItem* taken = ApplyIncInvItem(item, 1, 0, vehicle);
  if (!taken && item->GetVehicle() == vehicle) item->ReleaseVehicle();
  if (!taken) return CmdPrompt();
  // The item holds the vehicle from here on, so its list slot is cleared to leave one owner.
  vehicles->Set(vehicle->listId, nullptr);
  if (!RemoveTopCellObject(pcX, pcY)) return 0;
  needRedraw = 1;
  UpdateSBItem(item);
  return DoTurn();
}

}  // namespace orvel
