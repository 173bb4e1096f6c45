// Readying weapons, shields and ammunition and wearing armour: the item's
// combat values written into the player's own creature definition, which
// the attack code reads.
#include "rules/equipment.h"

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {
namespace {

// AC, attack and damage bonuses are signed (ARMOR: -3 lowers the AC by 3),
// and the player's values are kept within the signed 16-bit range, so
// taking an item off undoes putting it on.
void AddBonus(std::int16_t& field, std::int16_t bonus) { AddSaturated(field, bonus); }
void TakeBonus(std::int16_t& field, std::int16_t bonus) { AddSaturated(field, -std::int64_t{bonus}); }

const CItemDef* ItemDef(const CGame& game, std::uint16_t id) {
  return static_cast<const CItemDef*>(GetDefinition(game.itemDefs.get(), id));
}

// The readied slot's definition, or null after the error line.
const CItemDef* SlotDef(const CGame& game, std::uint16_t id, const char* operation) {
  const CItemDef* def = ItemDef(game, id);
  if (!def) PrintLineF("ERROR (%s): Could not get definition object (%d)", operation, id);
  return def;
}

// The natural attack kept in the record comes back once the weapon goes.
void RestoreNaturalAttack(CPC& pc) {
  if (!pc.weapon) return;
  CCreatureDef& d = *pc.creatureDef;
  pc.weapon = 0;
  d.ab = pc.baseAB;
  d.dmgCount = pc.baseDmgCount;
  d.dmgSides = pc.baseDmgSides;
  d.dmgBonus = pc.baseDmgBonus;
  d.range = 0;
  d.rangeFX = 0;
  d.attackDelay = 0;
  d.arEffect = 0;
  pc.ammoClass = 0;
}

// The weapon's values over the natural ones; fitting ammunition adds its own.
void ApplyWeapon(CPC& pc, const CItemDef& w, const CItemDef* ammo) {
  CCreatureDef& d = *pc.creatureDef;
  pc.weapon = w.id;
  d.ab = pc.baseAB;
  AddBonus(d.ab, w.abBonus);
  d.dmgCount = w.dmgCount;
  d.dmgSides = w.dmgSides;
  // Integer division truncates toward zero, also for a negative bonus.
  d.dmgBonus = SaturateCast<std::int16_t>(pc.baseDmgBonus * w.ndMult / 100 + w.dmgBonus);
  d.range = w.range;
  d.rangeFX = w.rangeFX;
  d.attackDelay = w.attackDelay;
  d.arEffect = w.effect;
  pc.ammoClass = w.ammoClass;
  if (!ammo || ammo->ammoClass != w.ammoClass) return;
  AddBonus(d.ab, ammo->abBonus);
  AddBonus(d.dmgBonus, ammo->dmgBonus);
  d.range = SaturateCast<std::uint16_t>(d.range + ammo->range);
  if (ammo->rangeFX) d.rangeFX = ammo->rangeFX;
  if (ammo->effect) d.arEffect = ammo->effect;
}

// Takes the readied shield's AC off; false when its definition is missing.
bool RemoveShield(CGame& game, CPC& pc) {
  if (!pc.shield) return true;
  const CItemDef* shield = SlotDef(game, pc.shield, "Ready");
  if (!shield) return false;
  TakeBonus(pc.creatureDef->ac, shield->acBonus);
  pc.shield = 0;
  return true;
}

}  // namespace

int CGame::DoReady(CItemDef* definition, int slot) {
  if (!pc || !pc->creatureDef) return 0;
  CPC& p = *pc;
  switch (slot) {
    case kSlotWeapon: {
      if (!definition) {
        RestoreNaturalAttack(p);
        return 1;
      }
      if ((definition->itemFlags & CItemDef::kFlagTwoHanded) && !RemoveShield(*this, p)) return 0;
      ApplyWeapon(p, *definition, p.ammo ? ItemDef(*this, p.ammo) : nullptr);
      return 1;
    }
    case kSlotShield:
      if (definition && p.weapon) {
        const CItemDef* weapon = SlotDef(*this, p.weapon, "Ready");
        if (!weapon) return 0;
        if (weapon->itemFlags & CItemDef::kFlagTwoHanded) RestoreNaturalAttack(p);
      }
      if (!RemoveShield(*this, p)) return 0;
      if (definition) {
        p.shield = definition->id;
        AddBonus(p.creatureDef->ac, definition->acBonus);
      }
      return 1;
    case kSlotAmmo: {
      const CItemDef* weapon = p.weapon ? ItemDef(*this, p.weapon) : nullptr;
      p.ammo = definition ? definition->id : 0;
      p.ammoClass2 = definition ? definition->ammoClass : 0;
      // The weapon's values again, with the new ammunition or without any.
      if (weapon) ApplyWeapon(p, *weapon, definition);
      return 1;
    }
    default:
      PrintLineF("ERROR (DoReady): Invalid type (%d)", slot);
      return 0;
  }
}

int CGame::DoWear(CItemDef* definition) {
  if (!pc || !pc->creatureDef) return 0;
  if (pc->armour) {
    const CItemDef* old = SlotDef(*this, pc->armour, "DoWear");
    if (!old) return 0;
    TakeBonus(pc->creatureDef->ac, old->acBonus);
  }
  pc->armour = definition ? definition->id : 0;
  if (definition) AddBonus(pc->creatureDef->ac, definition->acBonus);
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
  return GetItemDefName(id);
}

const char* CGame::GetItemDefName(std::uint16_t id) {
  const CItemDef* def = id ? ItemDef(*this, id) : nullptr;
  return def && def->name ? def->name.get() : "None";
}

}  // namespace orvel
