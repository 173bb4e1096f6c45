/*
 * Keeps items in slots numbered from 1 and answers what is held, how many units there are and what
 * they weigh. InitList binds the items already in the list and remembers the definitions, which
 * GetOrCreateItem needs to fill an empty slot. A slot may keep an item whose count is 0, so some
 * look-ups accept any item present while others ask for a held one. ListFiltered and GetFiltered
 * share one test and one slot order, so a number shown by the first picks the same item in the
 * second as long as nothing changes in between.
 */
#include "world/inventory.h"

#include <new>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/vehicle.h"

namespace orvel {

namespace {

// The item itself must not be null; a missing definition or name gives empty text.
const char* ItemName(const CItem* item) {
  return item->def && item->def->name ? item->def->name.get() : "";
}

std::uint16_t DefType(const CItem* item) { return item->def ? item->def->kind : 0; }

bool Held(const CItem* item) { return item && item->count > 0; }

}  // namespace

// The named categories have rules of their own; any other number is compared with the item's kind,
// so category 5 means items of kind 5. A null item, a count of 0 or a missing definition never
// matches, which lets callers use the item without a further test.
bool ItemInCategory(const CItem* item, int category) {
  if (!Held(item) || !item->def) return false;
  std::uint8_t flags = item->def->itemFlags;
  std::uint16_t type = item->def->kind;
  bool weapon = flags & CItemDef::kFlagWeapon;
  switch (category) {
    case CGInventory::kFilterAll: return true;
    case CGInventory::kFilterWeapons: return weapon;
    case CGInventory::kFilterArmour: return flags & CItemDef::kFlagArmor;
    case CGInventory::kFilterShields: return type == kItemShield;
    case CGInventory::kFilterOther:
      // What is left over: none of the three flags, and neither a shield nor a spell, which are
      // told by kind.
      return !(flags & (CItemDef::kFlagWeapon | CItemDef::kFlagArmor | CItemDef::kFlagCore)) &&
             type != kItemShield && type != kItemSpell;
    case CGInventory::kFilterVehicleScript: return type == kItemVehicle || type == kItemScript;
    case CGInventory::kFilterWeaponsShieldsAmmo: return weapon || type == kItemShield || type == kItemAmmo;
    default: return type == category;
  }
}

CGInventory::~CGInventory() { FreeItems(); }

// The items are destroyed while the list still exists to reach them. The list is null afterwards,
// so a second call, such as the destructor's, does nothing.
void CGInventory::FreeItems() {
  if (items) items->FreeContents<CItem>();
  items.reset();
}

// The item definitions are borrowed and must outlive their use here. Empty slots are passed over.
int CGInventory::InitList(CVPList* itemDefinitions, CVPList* vehicleDefinitions) {
  if (!items || !itemDefinitions) return 0;
  itemDefs = itemDefinitions;
  for (int slot = 1; slot <= items->GetCount(); ++slot) {
    // Slots count from 1 and the index from 0: slot 3 is index 2.
    auto* item = static_cast<CItem*>(items->GetByIndex(slot - 1));
    if (item) BindItem("CGInventory::InitList", slot, item, itemDefinitions, vehicleDefinitions);
  }
  return 1;
}

CItem* CGInventory::GetItem(int id) const {
  if (!items || id < 1) return nullptr;
  return static_cast<CItem*>(items->GetByIndex(id - 1));
}

// An item already in the slot is returned whatever definition was asked for. A new one is not held
// until the caller raises its count.
CItem* CGInventory::GetOrCreateItem(int slot, std::uint16_t definitionId) {
  if (!items || slot < 1 || slot > items->GetCount()) return nullptr;
  if (CItem* item = GetItem(slot)) return item;
  // Definition ids count from 1 as well, so id 4 is index 3.
  auto* def = itemDefs ? static_cast<CItemDef*>(itemDefs->GetByIndex(definitionId - 1)) : nullptr;
  if (!def) return nullptr;
  auto* item = new (std::nothrow) CItem;
  if (!item) return nullptr;
  item->InitFromDef(CheckedCast<std::uint16_t>(slot), def);
  item->count = 0;
  items->Set(slot, item);
  return item;
}

// Items with count 0 are found too; FindHeldType passes over them. The definition is tested
// separately because DefType gives 0 without one, which would match a wanted type of 0.
CItem* CGInventory::FindType(std::uint16_t type) const {
  for (int slot = 1; items && slot <= items->GetCount(); ++slot) {
    CItem* item = GetItem(slot);
    if (item && item->def && DefType(item) == type) return item;
  }
  return nullptr;
}

CItem* CGInventory::FindHeldType(std::uint16_t type) const {
  for (int slot = 1; items && slot <= items->GetCount(); ++slot) {
    CItem* item = GetItem(slot);
    if (Held(item) && item->def && DefType(item) == type) return item;
  }
  return nullptr;
}

// The result tells only that both outputs were given: with nothing found it is still 1, so the
// caller must test the item.
int CGInventory::Find(int* more, CItem** item, std::uint16_t type) const {
  if (!more || !item) {
    PrintLine("ERROR (Inventory find): Missing parameter");
    return 0;
  }
  *more = 0;
  *item = nullptr;
  for (int slot = 1; items && slot <= items->GetCount(); ++slot) {
    CItem* candidate = GetItem(slot);
    if (!Held(candidate) || !candidate->def || DefType(candidate) != type) continue;
    // A second match settles the answer and ends the search. With matches in slots 2, 5 and 9 the
    // item is that of slot 5 and more is 1.
    if (*item) {
      *more = 1;
      *item = candidate;
      break;
    }
    *item = candidate;
  }
  return 1;
}

int CGInventory::Display(int showWeight) const {
  if (!items) {
    PrintLine("None!");
    PrintNewLine();
    return 1;
  }
  PrintLine("INVENTORY:");
  PrintLine("C=Charges");
  if (showWeight) PrintLine("W=Weight");
  for (int slot = 1; slot <= items->GetCount(); ++slot) {
    const CItem* item = GetItem(slot);
    if (!Held(item)) continue;
    PrintF("%s", ItemName(item));
    const CVehicle* vehicle = item->GetVehicle();
    if (vehicle && vehicle->name) PrintF(" (%s)", vehicle->name.get());
    PrintF(": %d", item->count);
    // Weights are in thousandths: 2500 is shown as 2.5.
    if (showWeight && item->def) PrintF(" (W:%g)", static_cast<double>(ItemWeight(item)) * 0.001);
    if (item->charges) PrintF(" (C:%d/%d)", item->charges, item->def ? item->def->charges : 0);
    PrintNewLine();
  }
  PrintNewLine();
  return 1;
}

// Layout 2 puts "name-count" entries on one line without numbers, layout 1 numbers the lines
// without a count, and any other layout shows both.
int CGInventory::ListFiltered(int layout, int category) const {
  int listed = 0;
  for (int slot = 1; items && slot <= items->GetCount(); ++slot) {
    const CItem* item = GetItem(slot);
    if (!ItemInCategory(item, category)) continue;
    ++listed;
    if (layout == 2) {
      PrintF("%s-%d ", ItemName(item), item->count);
      continue;
    }
    const CVehicle* vehicle = item->GetVehicle();
    if (layout == 1)
      PrintF("%d: ", listed);
    else
      PrintF("%d: %d ", listed, item->count);
    if (vehicle)
      PrintLineF("%s (%s)", ItemName(item), vehicle->GetName() ? vehicle->GetName() : "");
    else
      PrintLineF("%s", ItemName(item));
  }
  if (layout == 2) PrintNewLine();
  return listed;
}

CItem* CGInventory::GetFiltered(int category, int n) const {
  int seen = 0;
  for (int slot = 1; items && slot <= items->GetCount(); ++slot) {
    CItem* item = GetItem(slot);
    // The counter moves only for an item that matches, so n counts from 1 among the matches; 0 or
    // a number past the last gives null.
    if (ItemInCategory(item, category) && ++seen == n) return item;
  }
  return nullptr;
}

std::int32_t CGInventory::GetCount(int id) const {
  const CItem* item = GetItem(id);
  return item ? item->count : 0;
}

// This is the count of the first slot with that type, not a sum over slots: with 0 in slot 2 and 7
// in slot 5 the answer is 0.
std::int32_t CGInventory::GetTypeCount(std::uint16_t type) const {
  const CItem* item = FindType(type);
  return item ? item->count : 0;
}

// Counts every slot afresh on each call, so no stored total has to follow changes to the items.
std::int32_t CGInventory::GetWeight() const {
  // Past the int the load is simply too heavy: held at its top.
  std::int32_t total = 0;
  for (int slot = 1; items && slot <= items->GetCount(); ++slot)
    total = SaturateCast<std::int32_t>(total + ItemWeight(GetItem(slot)));
  return total;
}

}  // namespace orvel
