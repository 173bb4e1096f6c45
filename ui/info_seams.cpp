// Listings of other pieces that the stats screens print: the equipment
// slot names, the morale line, the point-counter modifiers and the
// charge-based resistances. Each owner takes its entry over (deleting it
// here) when its own piece lands.
#include "framework/text_facade.h"
#include "rules/pc_morale.h"
#include "ui/item_command_helpers.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"

namespace orvel {

const char* CGame::GetSlotItemName(int slot) {
  std::uint16_t id = 0;
  const char* empty = "None";
  if (pc) {
    switch (slot) {
      case kSlotWeapon: id = pc->weapon; empty = "Hands"; break;
      case kSlotArmour: id = pc->armour; empty = "Skin"; break;
      case kSlotShield: id = pc->shield; break;
      case kSlotAmmo: id = pc->ammo; break;
      case kSlotSpell: id = pc->equip3; break;
      default: return "None";
    }
  }
  if (!id) return empty;
  auto* def = static_cast<const CItemDef*>(GetDefinition(itemDefs.get(), id));
  return def && def->name ? def->name.get() : "None";
}

int CPCMorale::Display(const CPC* pc) const {
  if (!pc || !pc->moraleCategories) return 1;
  const std::int16_t* values = pc->MoraleValues();
  if (!values) {
    PrintLine("ERROR (CPCMorale::Display): List not initialized");
    return 0;
  }
  PrintF("Morale: %d", pc->moraleTotal);
  if (pc->moraleTotal <= 0) return PrintNewLine();
  for (int i = 0; i < pc->MoraleCount(); ++i) PrintF(i == 0 ? " (%d" : " %d", values[i]);
  PrintLine(")");
  return 1;
}

int CPointCounterModList::Display() const {
  if (!head_) return 1;
  PrintLine("Point modifiers:");
  for (const CPointCounterMod* node = head_; node; node = node->next) {
    const char* word = GetModTypeName(node->type);
    PrintLineF(" Type: %s  Points: %d  Use Max: %d", word ? word : "UNDEF", node->points, node->useMax);
  }
  return 1;
}

int PrintChargeBasedPCRes(const CPCResList* list) {
  bool first = true;
  for (const CPCResEntry* e = list ? list->GetHead() : nullptr; e; e = e->next) {
    if (e->kind != kPCResPDef) continue;
    if (first) PrintLine("Charge-based resistances:");
    first = false;
    if (e->pool)
      PrintLineF(" Type: %d  Chance: %d  Points: %d %d (pool)", e->resId, e->chance, e->amount, e->pool->amount);
    else
      PrintLineF(" Type: %d  Chance: %d  Points: 1 %d", e->resId, e->chance, e->amount);
  }
  return 1;
}

}  // namespace orvel
