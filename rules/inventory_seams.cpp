// Seams: operations of later pieces that the inventory rules and the item
// commands call. Each does the least its caller needs until its owner builds
// it; the owner deletes the entry here (and its declaration in world/game.h)
// when its own lands.
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {

// Treasure tables are not applied yet: an opened container gives nothing.
int CGame::DoTreasure(std::uint16_t, CTreasureExTable*, int) { return 1; }

// Containers: no container menu yet, nothing is moved.
int CGame::UseItemContainer(CItem* item, CContainerOptions*) {
  if (!item) {
    PrintLine("ERROR (UseItemContainer): Missing parameter");
    return 0;
  }
  return 1;
}
int CGame::UseVehicleContainer(CVehicle* vehicle) {
  if (!vehicle) {
    PrintLine("ERROR (UseVehicleContainer): Missing parameter");
    return 0;
  }
  return 1;
}

// Equipment: the slot alone changes; the combat values follow with the
// equipment rules.
int CGame::DoReady(CItemDef* definition, int slot) {
  if (!pc) return 0;
  const std::uint16_t id = definition ? definition->id : 0;
  switch (slot) {
    case 6: pc->weapon = id; return 1;
    case 8: pc->shield = id; return 1;
    case 9: pc->ammo = id; return 1;
    default: return 0;
  }
}
int CGame::DoWear(CItemDef* definition) {
  if (!pc) return 0;
  pc->armour = definition ? definition->id : 0;
  return 1;
}

CItemDef* CGame::GetNthItemDef(int selection, int n) {
  int seen = 0;
  for (int id = 1; itemDefs && id <= itemDefs->GetCount(); ++id) {
    auto* def = static_cast<CItemDef*>(itemDefs->GetByIndex(id - 1));
    if (!def) continue;
    bool match = false;
    switch (selection) {
      case 0: match = true; break;
      case 6: match = def->itemFlags & CItemDef::kFlagWeapon; break;
      case 7: match = def->itemFlags & CItemDef::kFlagArmor; break;
      case 20:
        match = (def->itemFlags & CItemDef::kFlagWeapon) || def->kind == kItemShield || def->kind == kItemAmmo;
        break;
      default: match = def->kind == selection; break;
    }
    if (match && ++seen == n) return def;
  }
  return nullptr;
}

}  // namespace orvel
