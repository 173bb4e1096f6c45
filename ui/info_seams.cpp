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

}  // namespace orvel
