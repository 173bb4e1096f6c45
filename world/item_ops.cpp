/*
 * Ties loaded items to their definitions and answers questions that need both. Items store a
 * definition id; BindItem turns it into a pointer through GetDefinition, and InitLLInv does so for
 * a whole linked list. Weight, charges and effective type read that pointer, so they give 0 or do
 * nothing for an item that is not bound yet.
 */
#include "world/item_ops.h"

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {

// Ids count from 1 and the list from 0: id 1 is index 0, and id 0 or below gives null.
void* GetDefinition(CVPList* definitions, int id) {
  return definitions && id >= 1 ? definitions->GetByIndex(id - 1) : nullptr;
}

int BindItem(const char* where, int number, CItem* item, CVPList* itemDefs, CVPList* vehicleDefs) {
  auto* def = static_cast<CItemDef*>(GetDefinition(itemDefs, item->defId));
  if (!def) {
    PrintLineF("ERROR (%s, item %d): Could not apply item - no definition for %d", where, number, item->defId);
    return 0;
  }
  // Passing the item's own list id keeps it unchanged; the vehicle below is handled the same way.
  if (!item->InitFromDef(item->listId, def)) {
    PrintLineF("ERROR (%s, item %d): Item init failed", where, number);
    return 0;
  }
  // Only a vehicle item with a positive count must own a vehicle. Past this point a return of 0
  // leaves the item itself bound.
  if (def->kind != kItemVehicle || item->count <= 0) return 1;
  CVehicle* vehicle = item->GetVehicle();
  if (!vehicle) {
    PrintLineF("ERROR (%s, item %d): Vehicle missing object reference", where, number);
    return 0;
  }
  if (!vehicleDefs) {
    PrintLineF("ERROR (%s): Could not apply vehicle - no definitions", where);
    return 0;
  }
  auto* vehicleDef = static_cast<CVehicleDef*>(GetDefinition(vehicleDefs, vehicle->defId));
  if (!vehicleDef) {
    PrintLineF("ERROR (%s, item %d): Could not apply vehicle item - no definition for %d", where, number,
               vehicle->defId);
    return 0;
  }
  vehicle->InitFromDef(vehicle->listId, vehicleDef);
  return 1;
}

int CombineItemCharges(std::int32_t* count, CItem* item, std::uint16_t addedCharges) {
  if (!count || !item) {
    PrintLine("ERROR (CombineItemCharges): Missing parameter(s)");
    return 0;
  }
  int max = item->def ? item->def->charges : 0;
  int c = addedCharges;
  if (c == 0 || max == 0) return 1;
  int d = item->charges;
  // Works in used-up charges. With max 10, 8 left and 5 added: 2 + 5 = 7 used, so 3 are left. With
  // 3 left and 4 added: 7 + 6 = 13, less one full unit is 3, so 7 are left. An item at 0 charges
  // counts as having nothing used.
  int used = d > 0 ? max - d : 0;
  if (c > 0) used += max - c;
  if (used >= max) used -= max;
  // Charges above the definition's may merge past the top of the field.
  item->charges = SaturateCast<std::uint16_t>(max - used);
  return 1;
}

std::int64_t UnitsWeight(const CItem* item, std::int64_t n) {
  // Widened before multiplying: 2,000,000 units of weight 1,500 make 3,000,000,000, past a 32-bit
  // int.
  return item && item->def ? std::int64_t{item->def->weight} * n : 0;
}

std::int64_t ItemWeight(const CItem* item) { return item ? UnitsWeight(item, item->count) : 0; }

std::uint16_t GetEffectiveItemType(const CItem* item) {
  if (!item || !item->def) return 0;
  const CItemDef* def = item->def;
  // A type set in the definition wins. The flags decide only for type 0, and one with both flags
  // or neither stays 0.
  if (def->kind != 0) return def->kind;
  bool weapon = def->itemFlags & CItemDef::kFlagWeapon;
  bool armour = def->itemFlags & CItemDef::kFlagArmor;
  if (weapon && !armour) return kItemWeapon;
  if (armour && !weapon) return kItemArmor;
  return 0;
}

bool IsItemDefTwoHanded(CVPList* itemDefs, std::uint16_t id) {
  auto* def = static_cast<const CItemDef*>(GetDefinition(itemDefs, id));
  return def && (def->itemFlags & CItemDef::kFlagTwoHanded);
}

bool IsItemEquipped(const CItem* item, const CPC* pc) {
  // Id 0 is ruled out first, or it would match a slot holding 0. The test goes by definition, so
  // two stacks of the same kind both count as equipped.
  if (!item || !pc || item->defId == 0) return false;
  std::uint16_t id = item->defId;
  return id == pc->weapon || id == pc->armour || id == pc->shield || id == pc->ammo;
}

int InitLLInv(CVPLinkedList* list, CVPList* itemDefs, CVPList* vehicleDefs) {
  if (!list) {
    PrintLine("ERROR (InitLLInv): Missing parameter (item list)");
    return 0;
  }
  if (!itemDefs) {
    PrintLine("ERROR (InitLLInv): Missing parameter (item definition list)");
    return 0;
  }
  int number = 0;
  // An item that fails to bind is reported and the rest still get their turn, so 1 does not mean
  // all are bound. Numbers in the messages start at 0 and count empty nodes too.
  for (CVPLinkedListNode* node = list->GetHead(); node; node = node->next, ++number)
    if (auto* item = static_cast<CItem*>(node->pointer)) BindItem("InitLLInv", number, item, itemDefs, vehicleDefs);
  return 1;
}

}  // namespace orvel
