// The player's vehicle commands: fire the boarded vehicle's weapon, board a
// vehicle or a mount (storing a portable craft left), leave the vehicle and
// launch an aircraft or a spacecraft.
#include <memory>

#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/g_effect.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr std::uint16_t kDefaultMissSound = 4, kDefaultHitSound = 5;
constexpr std::uint8_t kBoardRide = 1, kBoardTile = 4;
constexpr std::uint16_t kVehicleAircraft = 3, kVehicleSpacecraft = 4;
constexpr int kKeyCargo = 'C', kKeyInventory = 'I';

template <class T>
T* Slot(const std::unique_ptr<CVPList>& list, int id) {
  return list && id >= 1 ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
}

int Refuse(CGame& game, const char* text) {
  PrintLine(text);
  return game.CmdPrompt();
}

// The combat values of the player's creature definition that a shot of the
// vehicle's weapon replaces.
struct CombatValues {
  std::int16_t ab = 0;
  std::uint16_t dmgCount = 0, dmgSides = 0;
  std::int16_t dmgBonus = 0;
  std::uint16_t range = 0, rangeFX = 0;
  std::uint8_t attackDelay = 0;
  std::uint16_t arEffect = 0;

  static CombatValues Of(const CCreatureDef& d) {
    return {d.ab, d.dmgCount, d.dmgSides, d.dmgBonus, d.range, d.rangeFX, d.attackDelay, d.arEffect};
  }
  void ApplyTo(CCreatureDef& d) const {
    d.ab = ab;
    d.dmgCount = dmgCount;
    d.dmgSides = dmgSides;
    d.dmgBonus = dmgBonus;
    d.range = range;
    d.rangeFX = rangeFX;
    d.attackDelay = attackDelay;
    d.arEffect = arEffect;
  }
};

CombatValues ShotValues(const CPC& pc, const CItemDef& weapon, const CItemDef* ammo) {
  CombatValues v;
  v.ab = SaturateCast<std::int16_t>(std::int64_t{pc.baseAB} + weapon.abBonus);
  v.dmgCount = SaturateCast<std::uint16_t>(pc.baseDmgCount + weapon.dmgCount);
  v.dmgSides = SaturateCast<std::uint16_t>(pc.baseDmgSides + weapon.dmgSides);
  v.dmgBonus = SaturateCast<std::int16_t>(weapon.ndMult * pc.baseDmgBonus / 100 + weapon.dmgBonus);
  v.range = weapon.range;
  v.rangeFX = weapon.rangeFX;
  v.attackDelay = weapon.attackDelay;
  v.arEffect = weapon.effect;
  if (ammo) {
    AddSaturated(v.ab, ammo->abBonus);
    v.dmgBonus = SaturateCast<std::int16_t>(v.dmgBonus + ammo->dmgBonus);
    v.range = SaturateCast<std::uint16_t>(v.range + ammo->range);
    if (ammo->rangeFX) v.rangeFX = ammo->rangeFX;
    if (ammo->effect) v.arEffect = ammo->effect;
  }
  return v;
}

// The inventory item of a definition when the player holds one or more.
CItem* HeldItem(CGame& game, std::uint16_t defId) {
  CItem* item = game.pc && game.pc->inventory ? game.pc->inventory->GetItem(defId) : nullptr;
  return item && item->count >= 1 ? item : nullptr;
}

// A required item (0 none) must be held; true when it is.
bool HoldsRequired(CGame& game, std::uint16_t defId) { return defId == 0 || HeldItem(game, defId); }

// One unit of a required item goes when its definition uses charges.
void UseRequired(CGame& game, std::uint16_t defId) {
  CItem* item = defId ? HeldItem(game, defId) : nullptr;
  if (item && item->def && item->def->useCharges) game.UseOneInvItem(item);
}

// Where the craft left behind goes when a second one is boarded.
enum class Storage { kNone, kInventory, kCargo };

}  // namespace

int CGame::Fire() {
  if (!acceptCommands) return 1;
  PrintF("FIRE ");
  CVehicle* vehicle = pc ? pc->vehicle.get() : nullptr;
  if (!vehicle || !vehicle->def || !vehicle->def->weapon) return Refuse(*this, "WHAT?");
  CItemDef* weapon = Slot<CItemDef>(itemDefs, vehicle->def->weapon);
  if (!weapon || !pc->creatureDef) return 0;
  CItemDef* ammo = nullptr;
  const std::uint16_t ammoId = vehicle->ammo;
  if (weapon->ammoClass) {
    ammo = Slot<CItemDef>(itemDefs, ammoId);
    if (!ammo || ammo->ammoClass != weapon->ammoClass) {
      PrintNewLine();
      return Refuse(*this, "Ammo not readied!");
    }
    int position = 0;
    if (vehicle->def->cargoCap < 1 || !vehicle->cargo || !vehicle->cargo->FindDef(&position, ammoId)) {
      PrintNewLine();
      return Refuse(*this, "Out of ammo!");
    }
  }
  const bool ranged = weapon->range > 1;
  PrintF(ranged ? "TARGET-" : "DIRECT-");
  missSound = weapon->missSound ? weapon->missSound : kDefaultMissSound;
  hitSound = weapon->hitSound ? weapon->hitSound : kDefaultHitSound;
  const std::uint8_t weaponDelay = weapon->attackDelay;

  const CombatValues own = CombatValues::Of(*pc->creatureDef);
  ShotValues(*pc, *weapon, ammo).ApplyTo(*pc->creatureDef);
  const std::uint8_t zoomWas = zoomBattleNow;
  zoomBattleNow = 0;
  if (zoomWas) vehicleWeaponFiring = 1;
  const int result = ranged ? AttackTarget("FIRE") : AttackAdjacent();
  // The shot may have run scripts: restore through the record as it is now.
  if (pc && pc->creatureDef) own.ApplyTo(*pc->creatureDef);
  zoomBattleNow = zoomWas;
  vehicleWeaponFiring = 0;
  if (result == 0 || result == 1) return result;

  vehicle = pc ? pc->vehicle.get() : nullptr;
  if (ammo && vehicle && vehicle->cargo) {
    int position = 0;
    if (CItem* unit = vehicle->cargo->FindDef(&position, ammoId)) {
      // The last unit is unlinked from the cargo, and no one else holds it.
      const bool last = unit->count == 1;
      if (vehicle->cargo->DecDelItemNC(unit, position, vehicle->def && vehicle->def->cargoCap != 0) && last) {
        delete unit;
      }
    }
  }
  if (weaponDelay) extraTurns = weaponDelay;
  return DoTurn();
}

int CGame::Board() {
  if (!acceptCommands) return 1;
  PrintF("BOARD ");
  if (!pc || !pc->creatureDef) return 0;
  CQMapEntry* top = GetCellTopObject(pcX, pcY, 0, 0);
  CCreature* mount = nullptr;
  CVehicle* vehicle = nullptr;
  if (top && top->kind == kObjCreature) {
    mount = GetNodeCreature(top);
    if (!mount || !mount->def) return Refuse(*this, "WHAT?");
  } else if (top && top->kind == kObjVehicle) {
    vehicle = GetQMapVehicle(top);
    if (!vehicle || !vehicle->def) return Refuse(*this, "WHAT?");
    const char* name = vehicle->GetName();
    PrintLine(name ? name : "");
  }

  // A second craft: the one left behind must be portable and have a place.
  Storage storage = Storage::kNone;
  CItem* storeItem = nullptr;
  if (pc->vehicle) {
    const CVehicleDef* current = pc->vehicle->def;
    if (!vehicle || !current || !current->itemDef) {
      PrintNewLine();
      PrintLineF("THINK AGAIN %s", pc->creatureDef->name ? pc->creatureDef->name.get() : "");
      return CmdPrompt();
    }
    if (textDisplay) textDisplay->SetAutoPause(false);
    PrintLine("Store craft:");
    PrintLine("I: Inventory");
    PrintLine("C: Cargo");
    PrintF("Where? ");
    RearmTextPause();
    const int key = InputKey();
    CItemDef* craftItem = Slot<CItemDef>(itemDefs, current->itemDef);
    if (key == kKeyCargo) {
      PrintLine("CARGO");
      if (vehicle->def->cargoCap == 0) return Refuse(*this, "No cargo capacity");
      if (!craftItem) {
        PrintLine("ERROR (Board): Could not get item object for secondary vehicle");
        return 0;
      }
      CIContainer* cargo = GetVehicleContainer(vehicle);
      if (!cargo) return 0;
      if (cargo->GetExcess(craftItem, 1, vehicle->def->cargoCap) > 0)
        return Refuse(*this, "There is not enough room");
      storage = Storage::kCargo;
    } else if (key == kKeyInventory) {
      PrintLine("INVENTORY");
      storeItem = craftItem ? GetInvItemObj(craftItem->id) : nullptr;
      if (!storeItem) {
        PrintLine("ERROR (Board): Could not get item object for secondary vehicle");
        return 0;
      }
      if (OverMaxInvItem(storeItem, 1) != 0) return CmdPrompt();
      storage = Storage::kInventory;
    } else {
      PrintLine("NONE");
      return Refuse(*this, "Aborted!");
    }
  }

  // A tile effect of kind BOARD: from a creature drawn as a boarding tile,
  // or from the map tile when nothing stands here.
  if ((mount && (mount->def->boardFlags & kBoardTile)) || (!top && !vehicle)) {
    CGEffect* effect = mount ? GetTileEffect(PickByDisplayMode(mount->def->tile, mount->def->vtile))
                             : GetTileEffectAt(pcX, pcY);
    if (effect && effect->type == kEffectBoard && effect->message) {
      PrintNewLine();
      PrintLine(effect->message.get());
      return DoTurn();
    }
    return Refuse(*this, "WHAT?");
  }
  if (!mount && !vehicle) return Refuse(*this, "WHAT?");

  // Every requirement is checked before anything changes, so a refusal
  // never costs the mount or an item.
  std::uint16_t vehicleDefId = 0;
  if (mount) {
    if (!(mount->def->boardFlags & kBoardRide) || !mount->def->board1) return Refuse(*this, "WHAT?");
    if (!HoldsRequired(*this, mount->def->board2)) return Refuse(*this, "WHAT?");
    vehicleDefId = mount->def->board1;
  }
  const CVehicleDef* newDef = vehicle ? vehicle->def : Slot<CVehicleDef>(vehicleDefs, vehicleDefId);
  if (newDef && !HoldsRequired(*this, newDef->item1)) return Refuse(*this, "WHAT?");

  std::unique_ptr<CVehicle> made;
  if (mount) {
    UseRequired(*this, mount->def->board2);
    made.reset(CreateVehicle(vehicleDefId));
    if (!made) return 0;
    PrintLine(mount->def->name ? mount->def->name.get() : "");
    if (!RemoveCreature(mount)) return 0;
    mount = nullptr;
    vehicle = made.get();
  }
  UseRequired(*this, vehicle->def->item1);

  if (pc->vehicle) {
    std::unique_ptr<CVehicle> old;
    const bool exited = ExitVehicle(&old) != 0;
    // The craft left is stored; when that fails the player boards it again.
    const char* failure = exited ? nullptr : "ERROR (Board): Exit failed";
    if (!failure && storage == Storage::kInventory) {
      if (!ApplyIncInvItem(storeItem, 1, 0, old.get())) {
        if (storeItem->GetVehicle() == old.get()) storeItem->ReleaseVehicle();
        failure = "ERROR (Board): Could not apply inventory item";
      } else {
        old.release();  // the item holds it now
        UpdateSBItem(storeItem);
      }
    } else if (!failure && storage == Storage::kCargo) {
      CItem* cargoItem = old && old->def ? CreateContainerItem(GetVehicleContainer(vehicle), vehicle->def->cargoCap,
                                                               old->def->itemDef, 1)
                                         : nullptr;
      if (!cargoItem) {
        failure = "ERROR (Board): Could not create cargo item";
      } else {
        cargoItem->SetVehicle(old.release());
      }
    } else if (!failure) {
      failure = "ERROR (Board): Undefined storage for secondary vehicle";
    }
    if (failure) {
      if (old) BoardVehicle(old.release());
      PrintLine(failure);
      return 0;
    }
  }

  const bool fromMap = !made;
  const int boarded = BoardVehicle(made ? made.get() : vehicle);
  const bool aboard = pc->vehicle.get() == vehicle;
  if (aboard) {
    made.release();
    // The map's list no longer owns what the player sits in.
    if (fromMap) {
      vehicles->Set(vehicle->listId, nullptr);
      if (!RemoveTopCellObject(pcX, pcY)) return 0;
    }
  }
  if (!boarded) return 0;
  if (vehicle->defender) {
    ProvokeNPCGroup(vehicle->defender, 0);
    AddReputation(vehicle->defender, -1);
    vehicle->defender = 0;
  }
  needRedraw = 1;
  return DoTurn();
}

int CGame::Xit() {
  if (!acceptCommands) return 1;
  PrintF("X-IT");
  if (!pc || !pc->vehicle) return Refuse(*this, " WHAT?");
  if (qmap && !qmap->IsCellEmpty(pcX, pcY)) return Refuse(*this, " NOT HERE!");
  PrintNewLine();
  std::unique_ptr<CVehicle> left;
  const int exited = ExitVehicle(&left);
  // The vehicle goes back onto the map even when the exit sound failed; one
  // that cannot be placed is boarded again rather than lost.
  if (!left) return 0;
  if (!PlaceVehicle(left.get(), pcX, pcY)) {
    BoardVehicle(left.release());
    return 0;
  }
  left.release();
  if (!exited) return 0;
  needRedraw = 1;
  return DoTurn();
}

int CGame::Launch() {
  if (!acceptCommands) return 1;
  PrintF("LAUNCH--");
  CVehicle* vehicle = pc ? pc->vehicle.get() : nullptr;
  const std::uint16_t kind = vehicle && vehicle->def ? vehicle->def->kind : 0;
  if (kind != kVehicleAircraft && kind != kVehicleSpacecraft) return Refuse(*this, "WHAT?");
  const char* name = vehicle->GetName();
  PrintLine(name ? name : "");
  const int flown = kind == kVehicleAircraft ? FlyAircraft(vehicle) : FlySpacecraft(vehicle);
  if (!flown) return 0;
  return acceptCommands ? DoTurn() : 1;
}

}  // namespace orvel
