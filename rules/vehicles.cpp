// Vehicles: the map's vehicle list bound and shown, vehicles made and
// placed, boarding and leaving (the player's tile, movement class, defence
// and timers follow the vehicle), the escape-craft choice, forced boarding
// and the readied ammunition of a vehicle's weapon.
#include <memory>
#include <vector>

#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Ids count from 1 and list positions from 0, so id 1 reads position 0. An id of 0 or a missing
// list gives null. The cast is unchecked: T must be the type the list really holds.
template <class T>
T* Slot(const std::unique_ptr<CVPList>& list, int id) {
  return list && id >= 1 ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
}

// The main display's auto-pause is off while a numbered list is printed.
void AutoPauseOff(CGame& g) {
  if (g.textDisplay) g.textDisplay->SetAutoPause(false);
}

// ... and back on whichever way the list's question ends.
struct AutoPauseRestore {
  CGame& game;
  ~AutoPauseRestore() { game.RearmTextPause(); }
};

}  // namespace

// --- The vehicle list ----------------------------------------------------------------

int CGame::ApplyVehicleList() {
  // A vehicle that fails a step is reported and skipped, so one bad entry does not keep the others
  // off the map, and the result is 1 either way.
  if (!vehicles) return 1;
  for (int i = 1; i <= vehicles->GetCount(); ++i) {
    auto* v = Slot<CVehicle>(vehicles, i);
    if (!v) continue;
    auto* def = Slot<CVehicleDef>(vehicleDefs, v->defId);
    if (!def) {
      PrintLineF("ERROR (ApplyVehicleList): Could not get definition %d", v->defId);
      continue;
    }
    // The same number i goes into the map entry below, which is how GetQMapVehicle gets from a
    // cell back to this vehicle.
    v->InitFromDef(CheckedCast<std::uint16_t>(i), def);
    if (v->cargo && def->cargoCap > 0) {
      if (!v->cargo->items) {
        PrintLineF("ERROR (ApplyVehicleList, item %d): Container object missing item list", i);
        continue;
      }
      if (!InitLLInv(v->cargo->items.get(), itemDefs.get(), vehicleDefs.get())) {
        PrintLineF("ERROR (ApplyVehicleList, item %d): Could not init container item", i);
        continue;
      }
    }
    // Hidden vehicles are skipped only now, after their definition and cargo have been set up;
    // they get no tile and no map entry.
    if (v->hidden) continue;
    if (!SetOverlayTile(v->x, v->y, def->tile, def->vtile)) {
      PrintLineF("ERROR (ApplyVehicleList): Could not add game object %d to overlay map at %d,%d", i, v->x, v->y);
      continue;
    }
    if (!qmap || !qmap->Add(v->x, v->y, kObjVehicle, i))
      PrintLineF("ERROR (ApplyVehicleList): Could not add game object %d to qmap at %d,%d", i, v->x, v->y);
  }
  return 1;
}

// Passes 0 as the list number, since a new vehicle has no slot yet. CreateApplyVehicle and
// PlaceVehicle fill in listId once they have one.
int CGame::SetUpVehicle(CVehicle* v, std::uint16_t defId) {
  if (!vehicleDefs) {
    PrintLine("ERROR (SetUpVehicle): Undefined vehicle definition list");
    return 0;
  }
  auto* def = Slot<CVehicleDef>(vehicleDefs, defId);
  if (!def) {
    PrintLineF("ERROR (SetUpVehicle): Could not get definition %d", defId);
    return 0;
  }
  if (!v || !v->InitFromDef(0, def)) {
    PrintLine("ERROR (SetUpVehicle): Init failed");
    return 0;
  }
  return 1;
}

// The vehicle is in no list and on no cell; the caller owns it.
CVehicle* CGame::CreateVehicle(std::uint16_t defId) {
  auto v = std::make_unique<CVehicle>();
  if (!SetUpVehicle(v.get(), defId)) {
    PrintLine("ERROR (CreateVehicle): Could not create vehicle object");
    return nullptr;
  }
  return v.release();
}

// Position and list slot must be set before the push, which reads x, y and listId from the
// vehicle. The local pointer owns the vehicle until the end, so each failure frees it.
CVehicle* CGame::CreateApplyVehicle(std::uint16_t defId, int x, int y) {
  auto v = std::make_unique<CVehicle>();
  v->x = SaturateCast<std::int16_t>(x);
  v->y = SaturateCast<std::int16_t>(y);
  if (!SetUpVehicle(v.get(), defId)) {
    PrintLine("ERROR (CreateApplyVehicle): Could not create vehicle object");
    return nullptr;
  }
  if (!vehicles) {
    PrintLine("ERROR (CreateApplyVehicle): Undefined vehicle list");
    return nullptr;
  }
  int position = 0;
  if (!vehicles->AddFree(&position, v.get())) {
    PrintLine("ERROR (CreateApplyVehicle): Could not add vehicle to list");
    return nullptr;
  }
  v->listId = CheckedCast<std::uint16_t>(position);
  if (!PushVehicleToMap(v.get())) {
    // The vehicle is freed on return, so its slot is emptied first; otherwise the list would keep
    // a dangling pointer.
    vehicles->Set(position, nullptr);
    PrintLine("ERROR (CreateApplyVehicle): Could not push vehicle to map");
    return nullptr;
  }
  return v.release();
}

int CGame::PushVehicleToMap(CVehicle* v) {
  if (!v || !v->def) return 0;
  return PlaceOnCell(v->x, v->y, v->def->tile, v->def->vtile, kObjVehicle, v->listId) ? 1 : 0;
}

// On 1 the map's list holds the vehicle and the caller must let go of its own pointer. On 0 the
// slot is empty again and the caller still owns the vehicle, though its position may have been
// overwritten.
int CGame::PlaceVehicle(CVehicle* v, int x, int y) {
  if (!v || !v->def || !vehicles) return 0;
  int position = 0;
  if (!vehicles->AddFree(&position, v)) return 0;
  v->listId = CheckedCast<std::uint16_t>(position);
  v->x = SaturateCast<std::int16_t>(x);
  v->y = SaturateCast<std::int16_t>(y);
  v->hidden = 0;
  if (!PushVehicleToMap(v)) {
    vehicles->Set(position, nullptr);
    return 0;
  }
  return 1;
}

CVehicle* CGame::GetQMapVehicle(const CQMapEntry* entry) {
  return entry && entry->kind == kObjVehicle ? Slot<CVehicle>(vehicles, entry->id) : nullptr;
}

CVehicle* CGame::GetVehicleAt(int x, int y, int resolve) {
  return GetQMapVehicle(GetCellTopObject(x, y, kObjVehicle, resolve));
}

// --- Boarding and leaving ----------------------------------------------------------------

// The four timers follow the time factor of whatever is boarded now; each
// Set... rescales its running count from the rate it replaces.
void CGame::RescaleVehicleTimers() {
  // Called after pc->vehicle has changed, on boarding as on leaving, so the rates are worked out
  // for the new state.
  SetFoodRate();
  SetLightRate();
  SetPoisonRate();
  SetTerrainRate();
}

// A result of 0 does not tell who owns the vehicle: a failed boarding sound returns 0 with the
// player already seated in it. Callers therefore compare pc->vehicle with their pointer before
// they delete anything.
int CGame::BoardVehicle(CVehicle* vehicle) {
  if (!vehicle || !vehicle->def || !pc || !pc->creatureDef) return 0;
  std::unique_ptr<CVehicle> taken(vehicle);
  if (pc->vehicle) {
    std::unique_ptr<CVehicle> old;
    const bool exited = ExitVehicle(&old) != 0;
    // The test is on old rather than on the exit's result, because ExitVehicle can return 0 for
    // its sound and still have handed the vehicle over.
    if (!old || !PlaceVehicle(old.get(), pcX, pcY)) {
      // The player stays in the old vehicle rather than losing it.
      if (old) BoardVehicle(old.release());
      taken.release();  // still the caller's
      return 0;
    }
    old.release();  // the map's list holds it now
    if (!exited) {
      taken.release();
      return 0;
    }
  }
  // Movement class and tile are overwritten in the player's own creature definition; ExitVehicle
  // puts them back from baseMoveClass and baseTile.
  const CVehicleDef* def = vehicle->def;
  pc->vehicle = std::move(taken);
  pc->creatureDef->moveClass = def->moveClass;
  pc->creatureDef->tile = def->tile;
  pcTile = def->tile;
  // A negative ac leaves vehicleAC as it was. Otherwise, with ac 10, pcAttribMod 2, INT 13 and DEX
  // 14, it becomes 10 + 2 + 27 / 2 = 25, the half being dropped. The sum is made in 64 bits and
  // then clamped to the field.
  if (def->ac >= 0)
    pc->vehicleAC = SaturateCast<std::int16_t>(std::int64_t{def->ac} + pcAttribMod +
                                               (pc->attributes[kINT] + pc->attributes[kDEX]) / 2);
  RescaleVehicleTimers();
  stepSound = def->sound1;
  if (def->sound2 != 0 && !PlaySoundFX(def->sound2, 3)) return 0;
  return 1;
}

// Returns 0 both when nothing is boarded, with *left untouched, and when the sound fails, with the
// player already out and *left filled. If left is null the vehicle is destroyed here.
int CGame::ExitVehicle(std::unique_ptr<CVehicle>* left) {
  if (!pc || !pc->vehicle) return 0;
  std::unique_ptr<CVehicle> vehicle = std::move(pc->vehicle);
  if (pc->creatureDef) {
    pc->creatureDef->moveClass = pc->baseMoveClass;
    pc->creatureDef->tile = pc->baseTile;
  }
  pcTile = pc->baseTile;
  pc->vehicleAC = -1;
  RescaleVehicleTimers();
  ResetMoveSound();
  // Read before the vehicle is moved out, since the local pointer is empty after that.
  const std::uint16_t boardSound = vehicle->def ? vehicle->def->sound2 : 0;
  if (left) *left = std::move(vehicle);
  if (boardSound != 0 && !PlaySoundFX(boardSound, 4)) return 0;
  return 1;
}

// Returns 1 when boarded, 0 on an error, 2 for a choice that cannot be used and 3 when there is
// nothing to choose or nothing was chosen. CheckPCVehicle asks again on 2 and takes the player's
// last hit points on 3.
int CGame::BoardSecondaryCraft(int mode) {
  if (!pc) return 0;
  AutoPauseOff(*this);
  AutoPauseRestore restore{*this};
  PrintLine("0 (or <RETURN>): Select none");
  PrintLine("Vehicles in standard inventory:");
  int inInventory = pc->inventory ? pc->inventory->ListFiltered(1, kItemVehicle) : 0;
  if (inInventory == 0) PrintLine("None");
  CIContainer* cargo = pc->vehicle ? pc->vehicle->cargo.get() : nullptr;
  int inCargo = 0;
  if (cargo) {
    PrintLine("Vehicles in cargo:");
    // The cargo list is numbered on from the inventory list, so one answer covers both.
    inCargo = cargo->List(kItemVehicle, inInventory);
    if (inCargo == 0) PrintLine("None");
  }
  const int total = inInventory + inCargo;
  if (total == 0) return 3;
  // Pausing is back on before the question; the guard covers the returns above this point.
  RearmTextPause();
  PrintF("Which? ");
  int choice = 0;
  if (!InputInt(&choice) || choice == 0) return 3;
  if (choice < 1 || choice > total) {
    PrintLine("INVALID SELECTION");
    return 2;
  }
  CItem* item = nullptr;
  int cargoPosition = -1;
  if (choice <= inInventory) {
    item = pc->inventory->GetFiltered(kItemVehicle, choice);
    if (!item) {
      PrintLine("ERROR (BoardSecondaryCraft): Inventory selection mismatch");
      return 0;
    }
  } else {
    // With 2 vehicles in the inventory and 3 in cargo, choice 4 is the second in cargo.
    item = cargo->GetNth(&cargoPosition, kItemVehicle, choice - inInventory);
    if (!item) {
      PrintLine("ERROR (BoardSecondaryCraft): Cargo selection mismatch");
      return 0;
    }
  }
  CVehicle* craft = item->GetVehicle();
  if (!craft) {
    PrintLine("ERROR (BoardSecondaryCraft): Item not applied to inventory");
    return 0;
  }
  // Only mode 1 tests the ground under the player. It does so before anything has changed, so a
  // refusal leaves vehicle and items as they were.
  if (mode == 1 && (!craft->def || CheckPosBlocked(craft->def->moveClass, pcX, pcY))) {
    PrintLine("NOT HERE!");
    return 2;
  }
  // Read now because pc->vehicle is empty after the exit.
  const std::int32_t capacity = pc->vehicle && pc->vehicle->def ? pc->vehicle->def->cargoCap : 0;
  // Keeps the vehicle just left alive until the method returns: the chosen item may still lie in
  // its cargo, which is used below.
  std::unique_ptr<CVehicle> old;
  if (pc->vehicle && !ExitVehicle(&old)) {
    PrintLine("ERROR (BoardSecondaryCraft): Exit failed");
    return 0;
  }
  // The craft leaves its item before the player sits in it, so the item can
  // never free the boarded vehicle.
  item->ReleaseVehicle();
  // The craft now belongs to neither item nor player, so a failure from here on has to delete it.
  if (cargoPosition >= 0) {
    CItem* removed = cargo ? cargo->Remove(cargoPosition, capacity != 0) : nullptr;
    if (removed != item) {
      delete craft;
      PrintLine("ERROR (BoardSecondaryCraft): Cargo item remove failed");
      return 0;
    }
    delete removed;
  } else {
    UseOneInvItem(item);
  }
  if (!BoardVehicle(craft)) {
    // Boarding can fail with the craft already in pc->vehicle, which then owns it; deleting it
    // here as well would free it twice.
    if (!pc->vehicle || pc->vehicle.get() != craft) delete craft;
    PrintLine("ERROR (BoardSecondaryCraft): Board failed");
    return 0;
  }
  needRedraw = 1;
  // In mode 2 the old vehicle stays on the player's cell. In mode 1 it is destroyed on return,
  // with whatever cargo is left in it.
  if (mode == 2 && old) {
    if (!PlaceVehicle(old.get(), pcX, pcY)) {
      PrintLine("ERROR (BoardSecondaryCraft): Could not place vehicle on map");
      return 0;
    }
    old.release();
  }
  return 1;
}

// Returns 1 when there is nothing to do, 2 when the player was put into a vehicle and 0 on
// failure.
int CGame::ForceBoard() {
  if (!pc || pc->vehicle) return 1;
  CQMapEntry* top = qmap ? qmap->GetTop(pcX, pcY, 0) : nullptr;
  CVehicle* vehicle = top && top->kind == kObjVehicle ? GetQMapVehicle(top) : nullptr;
  if (!vehicle) return 1;
  // The player is boarded only where the cell would block them on foot; on passable ground the
  // vehicle is left alone.
  if (!CheckTileBlocked(pcX, pcY, GetPCMoveClass(), nullptr)) return 1;
  // The list lets go first, so that list and player do not both own the vehicle.
  vehicles->Set(vehicle->listId, nullptr);
  if (!RemoveTopCellObject(pcX, pcY) || !BoardVehicle(vehicle)) {
    if (!pc->vehicle || pc->vehicle.get() != vehicle) delete vehicle;
    PrintLine("ERROR (ForceBoard): Failed");
    return 0;
  }
  return 2;
}

// --- Ammunition ----------------------------------------------------------------------------

int CGame::ReadyVehicleAmmo() {
  // Returns 0 only without a vehicle or when the chosen definition is not found; an empty cargo or
  // a refused answer still gives 1.
  CVehicle* vehicle = pc ? pc->vehicle.get() : nullptr;
  if (!vehicle) return 0;
  CIContainer* cargo = vehicle->cargo.get();
  if (!cargo || !cargo->items || !cargo->items->GetHead()) {
    PrintLine("You have no cargo");
    return 1;
  }
  // Distinct AMMO definitions in cargo order.
  std::vector<std::uint16_t> kinds;
  for (CVPLinkedListNode* n = cargo->items->GetHead(); n; n = n->next) {
    auto* item = static_cast<CItem*>(n->pointer);
    if (!item || !item->def || item->def->kind != kItemAmmo) continue;
    // Several items of one definition make one line: cargo with ammunition 40, 52, 40 lists 40 and
    // 52, and answer 2 readies 52.
    bool seen = false;
    for (std::uint16_t id : kinds) seen = seen || id == item->defId;
    if (!seen) kinds.push_back(item->defId);
  }
  AutoPauseOff(*this);
  PrintLine("0: Unready");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    auto* def = Slot<CItemDef>(itemDefs, kinds[i]);
    PrintLineF("%d: %s", static_cast<int>(i + 1), def && def->name ? def->name.get() : "");
  }
  RearmTextPause();
  PrintF("? ");
  int choice = -1;
  // An empty or out-of-range answer keeps the ammunition readied before.
  if (!InputInt(&choice) || choice < 0 || choice > static_cast<int>(kinds.size())) return 1;
  if (choice == 0) {
    vehicle->ammo = 0;
    PrintLine("No ammo ready.");
    return 1;
  }
  auto* def = Slot<CItemDef>(itemDefs, kinds[static_cast<std::size_t>(choice - 1)]);
  if (!def) {
    PrintLineF("ERROR (ReadyVehicleAmmo): Could not get def %d", kinds[static_cast<std::size_t>(choice - 1)]);
    return 0;
  }
  // What is stored is the definition's id, not an item, so the cargo itself is unchanged; 0 stands
  // for none.
  vehicle->ammo = def->id;
  PrintLineF("%s ready.", def->name ? def->name.get() : "");
  return 1;
}

}  // namespace orvel
