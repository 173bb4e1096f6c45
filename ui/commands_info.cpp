// The information commands: the detailed stats list of the player character
// and the choice of the object-state display.
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "rules/classes.h"
#include "rules/g_effect.h"
#include "ui/item_command_helpers.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Prints the character's details as labelled rows of running text, and sets which creature state
// is marked on the map. StatsList gathers the character record, its creature and its definition,
// gives up with 0 if one is absent, and leaves the gear and vehicle rows to PrintEquipment.
// ShowObjectState keeps its choice in objectStateKind, which lasts between calls, and hands it to
// ShowGObjectState. A run that gets through ends with the command prompt.
const char* DefName(const CDefRecord* def) { return def && def->name ? def->name.get() : ""; }

const CItemDef* ItemDefOf(const CGame& game, std::uint16_t id) {
  return static_cast<const CItemDef*>(GetDefinition(game.itemDefs.get(), id));
}

// The readied equipment, then the boarded vehicle.
void PrintEquipment(CGame& game, const CPC& pc) {
  PrintF("Weapon: %s", game.GetSlotItemName(kSlotWeapon));
  if (IsItemDefTwoHanded(game.itemDefs.get(), pc.weapon)) PrintF(" (2H)");
  PrintNewLine();
  if (pc.ammo)
    PrintLineF("Ammo: %s (%d)", game.GetSlotItemName(kSlotAmmo), pc.inventory ? pc.inventory->GetCount(pc.ammo) : 0);
  PrintLineF("Armor: %s", game.GetSlotItemName(kSlotArmour));
  if (pc.shield) PrintLineF("Shield: %s", game.GetSlotItemName(kSlotShield));
  if (pc.equip3) PrintLineF("Spell: %s", game.GetSlotItemName(kSlotSpell));
  const CVehicle* vehicle = pc.vehicle.get();
  if (!vehicle) return;
  PrintLineF("Vehicle: %s", vehicle->GetName());
  // VHP is printed without a line end so that VAC can share its row: 40 of 50 hit points with a
  // vehicleAC of 12 gives "VHP: 40/50  VAC: 12". A negative vehicleAC hides VAC, while 0 is still
  // shown; the bare line end is then needed only if VHP opened a row.
  const bool hasHP = vehicle->def && vehicle->def->hp;
  if (hasHP) PrintF("VHP: %d/%d  ", vehicle->hp, vehicle->def->hp);
  if (pc.vehicleAC >= 0) PrintLineF("VAC: %d", pc.vehicleAC);
  else if (hasHP) PrintNewLine();
  // The rounds are counted in the vehicle's own cargo, not in the character's inventory, and show
  // as 0 without a cargo.
  if (vehicle->ammo)
    PrintLineF("VAMMO: %s (%d)", DefName(ItemDefOf(game, vehicle->ammo)),
               vehicle->cargo ? vehicle->cargo->CountDef(vehicle->ammo) : 0);
}

}  // namespace

int CGame::StatsList() {
  PrintLine("Stats:");
  PrintNewLine();
  const CPC* record = pc.get();
  const CCreature* creature = PCCreature();
  const CCreatureDef* def = record ? record->creatureDef.get() : nullptr;
  // The heading is already out at this point, so a missing record leaves "Stats:" on the screen
  // and returns 0 without a prompt.
  if (!record || !creature || !def) return 0;
  PrintLineF("Name: %s", DefName(def));
  PrintLineF("Class: %s", GetClassName(classes.get(), record->classId));
  PrintLineF("Race: %s", GetClassName(races.get(), record->raceId));
  PrintLineF("Gender: %s", GetClassName(genders.get(), record->gender));
  PrintF("Condition:");
  PrintCreatureCondition(creature);
  PrintLineF("HP: %d/%d", creature->hp, def->maxHP);
  PrintLineF("LVL and XP: %d %d", record->level, record->xp);
  const std::int16_t* a = record->attributes;
  PrintLineF("Attributes: %d %d %d %d %d %d", a[kSTR], a[kDEX], a[kCON], a[kINT], a[kWIS], a[kCHA]);
  PrintLineF("AC: %d  Attack: %d (%dd%d+%d)", def->ArmourClass(), def->AttackBonus(), def->dmgCount, def->dmgSides, def->dmgBonus);
  // One unusual value brings out both: range 1 with delay 2 prints "Range: 1  Delay: 2", while
  // range 1 with delay 0 prints nothing.
  if (def->range > 1 || def->attackDelay) PrintLineF("Range: %d  Delay: %d", def->range, def->attackDelay);
  const CGEffect* effect = def->arEffect ? GetEffect(def->arEffect) : nullptr;
  if (effect && effect->type == kEffectPower) {
    const CPower* power = GetEffectPower(def->arEffect);
    if (power && power->message) PrintLineF("Attack effect: %s", power->message.get());
  }
  PrintLineF("Saves: %d %d %d", def->saveRef, def->saveFort, def->saveWill);
  if (record->maxSP) PrintLineF("SP: %d/%d", record->sp, record->maxSP);
  // A false result here ends the list early with 0, before weight, equipment and the prompt.
  if (!moraleRules.Display(record)) return 0;
  // Weights are held in thousandths, so 12500 is shown as 12.5.
  if (encumbranceOn) PrintLineF("Weight: %g/%g", record->weight * 0.001, record->capacity * 0.001);
  PrintEquipment(*this, *record);
  if (record->pointMods) record->pointMods->Display();
  if (record->resistances) PrintChargeBasedPCRes(record->resistances.get());
  PrintNewLine();
  return CmdPrompt();
}

int CGame::ShowObjectState(int mode, int kind) {
  PrintF("SHOW OBJECT STATE");
  if (mode == 1) {
    PrintNewLine();
    PrintLine("M: Not met creatures");
    PrintLine("A: Non-attacking creatures");
    PrintLine("H: HP of wounded creatures");
    PrintF("> ");
    switch (InputKey()) {
      case 'A': PrintLine("NOT ATTACKING"); objectStateKind = 3; break;
      case 'H': PrintLine("HP"); objectStateKind = 4; break;
      case 'M': PrintLine("NOT MET"); objectStateKind = 2; break;
      // Another key leaves objectStateKind as it was and shows no states.
      default:
        PrintLine("NONE!");
        CmdPrompt();
        return 1;
    }
  } else {
    // Only mode 2 takes the kind argument; modes other than 1 and 2 repeat the stored choice.
    // Clamping matters: 259 becomes 255 and falls to the default below, where plain narrowing
    // would turn it into 3.
    if (mode == 2) objectStateKind = SaturateCast<std::uint8_t>(kind);
    switch (objectStateKind) {
      case 3: PrintLine(" - NOT ATTACKING"); break;
      case 4: PrintLine(" - HP"); break;
      case 5: PrintLine(" - DELAYED"); break;
      case 6: PrintLine(" - ALLIES"); break;
      // Kind 2 and unknown values both land here, and storing 2 keeps the field valid for the call
      // below and for later repeats.
      default: PrintLine(" - NOT MET"); objectStateKind = 2; break;
    }
  }
  const int shown = ShowGObjectState(objectStateKind);
  CmdPrompt();
  return SaturateCast<std::uint8_t>(shown);
}

}  // namespace orvel
