// The USE command: an object of a neighbouring cell, an item of the
// inventory, or the boarded vehicle.
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "rules/direction_input.h"
#include "rules/g_effect.h"
#include "rules/game_utilities.h"
#include "ui/item_command_helpers.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Carries out the USE command on a map object, an inventory item or the boarded vehicle. Use picks
// one of three routes, and the map route can still divert to the other two by key. The map and
// inventory routes meet in UseItemItself, which runs an item's script, opens a container item or
// sets a carried vehicle down. Scripts receive their target through shared game fields, so those
// are filled before RunScript, and lastScriptResult is read after it. EndUse then settles whether
// a script's outcome costs a turn.
constexpr int kKeyLeft = 37, kKeyRight = 39, kKeyDown = 40;
constexpr std::uint8_t kScriptUse = 5;
constexpr int kStateNorm = 0, kStateError = 1, kStateAbort = 2, kStateTrm = 4;
// A map item whose refType has this value carries its own script id in refId2.
constexpr std::uint8_t kRefScript = 3;

// Gives an empty string when the item, its definition or the name is null, so the result can go
// straight to a %s.
const char* NameOf(const CItem* item) {
  return item && item->def && item->def->name ? item->def->name.get() : "";
}

const char* VehicleName(const CVehicle* vehicle) {
  return vehicle && vehicle->GetName() ? vehicle->GetName() : "";
}

// How a use ends when it did not refuse.
enum class UseEnd { kTurn, kPlaced, kNoCharge };

// Both passes over a cell's stack in UseOnMap must apply this same test, or the number typed would
// pick a different entry from the one shown.
bool Listable(CGame& game, const CQMapEntry* entry) {
  if (game.GetQMapVehicle(entry)) return true;
  const CItem* item = game.GetQMapItem(entry);
  return item && item->count > 0;
}

// A cell with nothing on it may still be a spot to use: its tile's effect
// of kind USE shows its text and runs its script on that cell.
int UseTileSpot(CGame& game, int x, int y) {
  const CGEffect* effect = game.GetTileEffectAt(x, y);
  if (!effect || effect->type != kEffectUse || (!effect->message && !effect->hasScript))
    return RefuseCommand(game, "-WHAT?");
  // The answer starts a line of its own, text or script alike.
  PrintNewLine();
  if (effect->message) PrintLine(effect->message.get());
  if (!effect->hasScript) return game.EndUse(static_cast<int>(UseEnd::kTurn));
  game.scriptObjX = SaturateCast<std::int16_t>(x);
  game.scriptObjY = SaturateCast<std::int16_t>(y);
  // A run that returns 0 leaves at once, without EndUse, so neither a turn nor a prompt follows
  // from here.
  if (!game.RunScript(effect->refId, kScriptUse)) return 0;
  const bool failed = game.lastScriptResult == kStateError || game.lastScriptResult == kStateAbort;
  return game.EndUse(static_cast<int>(failed ? UseEnd::kNoCharge : UseEnd::kTurn));
}

}  // namespace

// The end of a use: a script that showed something itself ends at once;
// a placed vehicle spends the turn; a failed script or a zoom-map battle
// only prompts.
int CGame::EndUse(int how) {
  // The flag is tested before the kind of end, so it overrides even a placed vehicle. It is
  // cleared here because a flag left set would cut the next use short too.
  if (statusRefresh) {
    statusRefresh = 0;
    return 1;
  }
  const auto end = static_cast<UseEnd>(how);
  // Tested ahead of zoomBattleNow, so placing a vehicle costs the turn during a zoom-map battle as
  // well.
  if (end == UseEnd::kPlaced) return DoTurn();
  if (end == UseEnd::kNoCharge || zoomBattleNow) {
    if (needRedraw && !RedrawAll()) return 0;
    CheckPCDeath();
    // acceptCommands is read after CheckPCDeath, so a change made there still decides whether the
    // prompt appears.
    if (acceptCommands) CmdPrompt();
    return 1;
  }
  return DoTurn();
}

// The item itself, held (fromInventory) or lying at (x, y).
int CGame::UseItemItself(CItem* item, bool fromInventory, int x, int y) {
  if (!item || !item->def) return RefuseCommand(*this, "-WHAT?");
  CItemDef* def = item->def;
  // Only kItemScript breaks out to the script code below the switch; every other type ends inside
  // its own case.
  switch (GetEffectiveItemType(item)) {
    case kItemKey: return RefuseCommand(*this, "Not directly usable (Use Unlock command)");
    case kItemWeapon:
    case kItemShield:
    case kItemAmmo: return RefuseCommand(*this, "Not directly usable (Use Ready command)");
    case kItemArmor: return RefuseCommand(*this, "Not directly usable (Use Wear command)");
    case kItemSpell: return RefuseCommand(*this, "Not directly usable (Use Cast command)");
    case kItemLight: return RefuseCommand(*this, "Not directly usable (Use Ignite command)");
    case kItemNegate: return RefuseCommand(*this, "Not directly usable (Use Negate command)");
    case kItemView: return RefuseCommand(*this, "Not directly usable (Use View command)");
    case kItemVehicle: {
      if (displayMode == 2) return RefuseCommand(*this, "NOT HERE!");
      PrintF("USE %s WHERE", NameOf(item));
      CVehicle* vehicle = item->GetVehicle();
      if (!vehicle) {
        PrintLine("ERROR (Use): Item not applied to inventory");
        return 0;
      }
      int tx = 0, ty = 0;
      if (!AskAdjacentCell(&tx, &ty)) return RefuseCommand(*this, nullptr);
      PrintNewLine();
      // The cell is checked while the item still holds the vehicle, so a refusal here has nothing
      // to undo.
      if (CheckPosBlocked(vehicle->def ? vehicle->def->moveClass : 0, tx, ty)) return RefuseCommand(*this, "NOT HERE!");
      // The item lets go before the map takes over, so the vehicle never has two owners. If
      // placing fails, SetVehicle hands it back and it is not lost.
      item->ReleaseVehicle();
      if (!PlaceVehicle(vehicle, tx, ty)) {
        item->SetVehicle(vehicle);
        PrintLine("ERROR (Use): Could not place vehicle");
        return 0;
      }
      // The vehicle is on the map now, so its item leaves the inventory.
      if (fromInventory) UseOneInvItem(item);
      needRedraw = 1;
      return EndUse(static_cast<int>(UseEnd::kPlaced));
    }
    case kItemIContainer:
      if (!UseItemContainer(item, nullptr)) return 0;
      return EndUse(static_cast<int>(UseEnd::kTurn));
    case kItemScript: break;
    default: return RefuseCommand(*this, "Not directly usable ");
  }
  // Darkness stops only script items whose definition carries the flag, held or lying on the map.
  // Without map data the map counts as not dark.
  const bool mapDark = mapGameData && mapGameData->dark;
  if ((def->itemFlags & CItemDef::kFlagNoDark) && mapDark) return RefuseCommand(*this, "It is too dark!");
  std::uint16_t script = 0;
  // A definition can have one script for the held item and another for the item on the ground.
  // When only the other one exists, the player is told to set the item down or pick it up.
  if (fromInventory) {
    script = def->iScript;
    if (!script && def->gScript) return RefuseCommand(*this, "You must set this item down before it may be used");
    if (!script) {
      PrintLine("ERROR (Use): No script defined for script item");
      return 0;
    }
  } else {
    // The item's own script wins over its definition's. With refType 3, refId2 12 and gScript 7,
    // script 12 runs; with refId2 0, script 7 runs.
    script = item->refType == kRefScript && item->refId2 ? item->refId2 : def->gScript;
    if (!script && def->iScript) return RefuseCommand(*this, "You must pick this item up before it may be used");
    // Unlike a held item without a script, which is an error, this case shows a message and goes
    // on to EndUse as a normal turn.
    if (!script) {
      PrintLine(GetSHMSGText(1));
      return EndUse(static_cast<int>(UseEnd::kTurn));
    }
  }
  scriptObject.SetItem(item);
  scriptObjX = SaturateCast<std::int16_t>(x);
  scriptObjY = SaturateCast<std::int16_t>(y);
  // A nonzero value on the item replaces the definition's: item 2 and definition 4 give 2, while
  // item 0 gives 4.
  sFlag = item->bParam ? item->bParam : def->bParam;
  // Taken before the script runs, because the checks afterwards need a record of the item that
  // does not rely on the pointer still being valid.
  const HeldObject kept = Hold(item);
  const int ran = RunScript(script, kScriptUse);
  // Reset before the result is tested, so a failed run does not leave the value behind for a later
  // script.
  sFlag = 0;
  if (!ran) return 0;
  // A ground item's script may delete it or leave its map: then the item is
  // not touched again (a held item stays with the hero).
  if (!fromInventory && (MapLeftSince(kept) || !MapItemStillThere(kept))) {
    // The charge, the used mark and the defender's reaction are all skipped here, since each would
    // need the item; the script's result still decides about the turn.
    const bool failed = lastScriptResult == kStateError || lastScriptResult == kStateAbort;
    return EndUse(static_cast<int>(failed ? UseEnd::kNoCharge : UseEnd::kTurn));
  }
  // A normal result marks the item used and spends a charge. Error and abort spend neither charge
  // nor turn, and kStateTrm ends as a turn but keeps the charge. Any other value, such as 3,
  // spends a charge without setting the mark.
  switch (lastScriptResult) {
    case kStateNorm: item->itemFlags |= CItem::kUsed; break;
    case kStateError:
    case kStateAbort: return EndUse(static_cast<int>(UseEnd::kNoCharge));
    case kStateTrm: return EndUse(static_cast<int>(UseEnd::kTurn));
    default: break;
  }
  UseItemCharge(item);
  // Only items on the map provoke their defender; using a held item has no such cost.
  if (!fromInventory && item->defender) {
    ProvokeNPCGroup(item->defender, 0);
    AddReputation(item->defender, -1);
  }
  return EndUse(static_cast<int>(UseEnd::kTurn));
}

int CGame::UseOnMap() {
  const int key = InputKey();
  if (key == 'I') return UseFromInventory();
  if (key == 'V') return UseVehicle();
  int dx = 0, dy = 0, cancel = 0;
  if (displayMode == 2) {
    // In this display mode the left, right and down keys are passed on as 0: 39 becomes 0, while
    // 38 stays 38.
    const int relative = key == kKeyLeft || key == kKeyRight || key == kKeyDown ? 0 : key;
    KeyToRelDirection(&dx, &dy, &cancel, relative, facing);
  } else {
    KeyToDirection(&dx, &dy, &cancel, key);
  }
  if (cancel) return RefuseCommand(*this, nullptr);
  const int x = pcX + dx, y = pcY + dy;
  CQMapEntry* entry = GetCellTopObject(x, y, 0, 1);
  if (!entry) return UseTileSpot(*this, x, y);
  // The list appears only when something lies beneath the top object; a lone object is used
  // without a question.
  if (qmap->GetBelow(entry)) {
    PrintNewLine();
    ListAutoPauseOff(*this);
    int listed = 0;
    for (CQMapEntry* e = entry; e; e = qmap->GetBelow(e)) {
      if (!Listable(*this, e)) continue;
      ++listed;
      if (CVehicle* vehicle = GetQMapVehicle(e))
        PrintLineF("%d: %s", listed, VehicleName(vehicle));
      else
        PrintLineF("%d: %s", listed, NameOf(GetQMapItem(e)));
    }
    if (listed == 0) return RefuseCommand(*this, "-WHAT?");
    // With a single listable entry this default stands and no question is asked.
    int choice = 1;
    if (listed >= 2) {
      PrintF("Which? ");
      RearmTextPause();
      if (!InputInt(&choice) || choice < 1 || choice > listed) return RefuseCommand(*this, "None!");
    }
    // The question and its own RearmTextPause are skipped for a single entry, so this call covers
    // that path.
    RearmTextPause();
    int seen = 0;
    // Counts again with the same test as the listing. In a stack of three whose middle item has
    // count 0, choice 2 lands on the third entry.
    for (CQMapEntry* e = entry; e; e = qmap->GetBelow(e)) {
      if (Listable(*this, e) && ++seen == choice) {
        entry = e;
        break;
      }
    }
    PrintF("USE");
  }
  if (CVehicle* vehicle = GetQMapVehicle(entry)) {
    PrintLineF("-%s", VehicleName(vehicle));
    PrintLine("CARGO");
    if (!UseVehicleContainer(vehicle)) return 0;
    if (vehicle->defender) {
      ProvokeNPCGroup(vehicle->defender, 0);
      AddReputation(vehicle->defender, -1);
    }
    return DoTurn();
  }
  CItem* item = GetQMapItem(entry);
  if (!item) return RefuseCommand(*this, "-WHAT?");
  PrintLineF("-%s", NameOf(item));
  // Only container items and script items go on to UseItemItself; the types that work from the
  // inventory are refused with a hint to pick them up.
  switch (GetEffectiveItemType(item)) {
    case kItemDoor: return RefuseCommand(*this, "You must unlock this (use the \"Unlock\" command)");
    case kItemContainer:
      return RefuseCommand(*this, "You must pick up the items this contains (use the \"Get\" command)");
    case kItemIContainer:
    case kItemScript: return UseItemItself(item, false, item->x, item->y);
    case kItemKey:
    case kItemWeapon:
    case kItemArmor:
    case kItemShield:
    case kItemAmmo:
    case kItemSpell:
    case kItemLight:
    case kItemNegate:
    case kItemView:
    case kItemVehicle: return RefuseCommand(*this, "You must pick this item up before it may be used");
    default: return RefuseCommand(*this, "Not directly usable");
  }
}

int CGame::UseFromInventory() {
  ListAutoPauseOff(*this);
  PrintLine("INVENTORY:");
  CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
  if (inventory) inventory->ListFiltered(1, CGInventory::kFilterVehicleScript);
  PrintF("WHICH? ");
  RearmTextPause();
  int n = 0;
  CItem* item = nullptr;
  // The filter must match the one used for the listing, so that the typed number means the same
  // item. No inventory, or a number below 1, leaves item null and ends in the refusal.
  if (InputInt(&n) && n > 0 && inventory) item = inventory->GetFiltered(CGInventory::kFilterVehicleScript, n);
  if (!item) return RefuseCommand(*this, "None!");
  return UseItemItself(item, true, pcX, pcY);
}

int CGame::UseVehicle() {
  CVehicle* vehicle = pc ? pc->vehicle.get() : nullptr;
  if (!vehicle) return RefuseCommand(*this, "-WHAT?");
  ListAutoPauseOff(*this);
  PrintLineF("VEHICLE: %s", VehicleName(vehicle));
  PrintLine("B: Board secondary craft");
  PrintLine("C: Manage cargo");
  PrintLine("R: Ready ammo");
  PrintLine("N: Rename");
  PrintF("WHICH? ");
  RearmTextPause();
  switch (InputKey()) {
    case 'B': {
      PrintLine("BOARD");
      // Result 1 spends the turn, 2 refuses without a text, 3 says that nothing was boarded, and
      // anything else returns 0.
      switch (BoardSecondaryCraft(2)) {
        case 1: PrintLine("BOARDED"); return DoTurn();
        case 2: return RefuseCommand(*this, nullptr);
        case 3: return RefuseCommand(*this, "BOARD NONE");
        default: return 0;
      }
    }
    case 'C':
      PrintLine("CARGO");
      if (!UseVehicleContainer(vehicle)) return 0;
      return DoTurn();
    case 'R':
      PrintLine("READY AMMO");
      if (!ReadyVehicleAmmo()) return 0;
      return DoTurn();
    case 'N': {
      PrintLine("RENAME");
      if (vehicle->name) PrintLineF("Current: %s", vehicle->name.get());
      PrintLineF("Default: %s", vehicle->def && vehicle->def->name ? vehicle->def->name.get() : "");
      PrintF("New (N), default (D), or cancel (other)? ");
      const int key = InputKey();
      if (key == 'D') {
        PrintLine("DEFAULT");
        vehicle->name.reset();
      } else if (key == 'N') {
        PrintLine("NEW");
        PrintF("Name? ");
        const char* typed = InputLine(0);
        // Empty input keeps the current name.
        if (!typed || !*typed)
          PrintLine("Cancelled");
        else
          UpdateAllocString(vehicle->name, typed);
      } else {
        PrintLine("NONE");
      }
      // Reached by every rename answer, so cancelling costs a turn too.
      return DoTurn();
    }
    default: PrintNewLine(); return CmdPrompt();
  }
}

// Mode 1 goes to the inventory, mode 2 to the vehicle, and any other value reads a key for the
// map. While commands are not accepted it returns 1 and prints nothing.
int CGame::Use(int mode) {
  if (!acceptCommands) return 1;
  PrintF("USE-");
  if (mode == 1) return UseFromInventory();
  if (mode == 2) return UseVehicle();
  return UseOnMap();
}

}  // namespace orvel
