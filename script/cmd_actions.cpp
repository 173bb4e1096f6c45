// Script commands that act in the player's place: Move, Pass, Win, Look,
// View, Ready, Wear, Buy, Get, SelectAmount, UseContainer, and the cargo
// commands GiveCargo, SelectCargo and SellSelectedCargo.
#include <cstdint>
#include <limits>
#include <string>

#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "rules/equipment.h"
#include "rules/store_text.h"
#include "rules/vehicle_choice.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The cargo commands choose among vehicles that carry cargo.
constexpr std::uint8_t kCargoVehicles = 2;
constexpr std::uint32_t kPassPauseMs = 250;
constexpr int kMaxPassTurns = 31;

const char* DefName(const CDefRecord* def) { return def && def->name ? def->name.get() : ""; }

// Null covers a missing player, inventory or entry alike; Ready and Wear treat all three as
// nothing to do, not as a script error.
CItem* InventoryItem(const CGame& game, std::uint16_t defId) {
  return game.pc && game.pc->inventory ? game.pc->inventory->GetItem(defId) : nullptr;
}

}  // namespace

// Options are parsed before anything moves, so a bad one leaves the player in place.
int CmdMove(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Move");
  bool simple = false, noTrig = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-SIMPLE")) {
      simple = true;
    } else if (options.Is("-NOTRIG")) {
      noTrig = true;
    } else {
      return InvalidOption(engine, "Move", options.Word());
    }
  }
  const char* word = line.GetArg(0);
  int dx = 0, dy = 0;
  // lastMoveAction holds 1 to 4 for north, east, south and west, and BACK steps the opposite way:
  // 2, a step east, gives dx -1. Any other value leaves both offsets at 0 and the command goes on
  // with them.
  if (IsWord(word, "BACK")) {
    switch (game.lastMoveAction) {
      case 1: dy = 1; break;
      case 2: dx = -1; break;
      case 3: dy = -1; break;
      case 4: dx = 1; break;
      default: break;
    }
  } else {
    // Only the first character is compared, and as a capital, so N and NORTH mean the same.
    switch (word ? word[0] : 0) {
      case 'N': dy = -1; break;
      case 'E': dx = 1; break;
      case 'S': dy = 1; break;
      case 'W': dx = -1; break;
      default: return ScriptFail(engine, "SCRIPT ERROR (Move): Invalid direction %s", word ? word : "");
    }
  }
  if (!simple) {
    const int moved = game.PCMove(dx, dy);
    if (moved == 0) return ScriptFail(engine, "SCRIPT ERROR (Move): Could not move to %d %d", dx, dy);
    // Result 3 is no script error, but the placing of the player's creature and the trigger
    // setting below are skipped.
    if (moved == 3) {
      engine.state = kStateInc;
      return 1;
    }
  } else {
    // The simple form bypasses PCMove and changes the position itself, so the map's edges have to
    // be tested here. A step over the edge sets kStateInc and moves nothing.
    const int x = game.pcX + dx, y = game.pcY + dy;
    if (x < 0 || y < 0 || x >= game.mapWidth || y >= game.mapHeight) {
      engine.state = kStateInc;
      return 1;
    }
    // With the screen locked, the view stays still while the player remains inside its window, and
    // only the lock cell moves. With lastLockCol 10, a step east from column 10 gives 11, so the
    // display is repositioned and the lock cell read back from it.
    const int col = game.lockCol + dx, row = game.lockRow + dy;
    if (game.screenLock && col >= 0 && col <= game.lastLockCol && row >= 0 && row <= game.lastLockRow) {
      game.lockCol = col;
      game.lockRow = row;
    } else {
      // The display goes first: if it fails, pcX and pcY still hold the old cell.
      if (!game.SetDisplayPos(x, y))
        return ScriptFail(engine, "SCRIPT ERROR (Move): Could not move to %d %d", dx, dy);
      if (game.screenLock && game.ohDisplay) game.ohDisplay->GetCenterCell(&game.lockCol, &game.lockRow);
    }
    game.pcX = x;
    game.pcY = y;
    const std::uint8_t dir = game.GetStepDir(dx, dy);
    // Directions 0 to 3 are stored as 1 to 4, the numbers BACK reads above; any other direction is
    // stored as 0.
    game.lastMoveAction = CheckedCast<std::uint8_t>(dir <= 3 ? dir + 1 : 0);
    game.needRedraw = 1;
  }
  game.PlacePCCreature();
  game.triggerRecheck = noTrig ? 0 : 1;
  return 1;
}

// Without an argument one turn passes. The first turn runs before the loop, so the pauses lie only
// between turns: 3 turns take 2 pauses of 250 ms.
int CmdPass(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const std::int32_t turns = line.GetArgCount() >= 1 ? ScriptNumber(line.GetArg(0)) : 1;
  if (turns < 1 || turns > kMaxPassTurns)
    return ScriptFail(engine, "SCRIPT ERROR (Pass): Argument out of range (%d)", turns);
  // The turns passed end with the start of a battle: the player fights it.
  const std::uint32_t visit = game.mapSerial;
  game.DoWorldTurn();
  for (std::int32_t i = 1; i < turns; ++i) {
    // Tested before each further turn, because the turn just run may have stopped commands or
    // started a battle.
    if (!game.acceptCommands || game.BattleBeganSince(visit)) break;
    ASleep(kPassPauseMs);
    // Asked after the pause, so a quit during the wait does not run another turn.
    if (IsQuitting()) break;
    game.DoWorldTurn();
  }
  return 1;
}

int CmdWin(CGame& game, CScriptEngine&, const CScriptLine&) {
  game.won = 1;
  return 1;
}

int CmdLook(CGame& game, CScriptEngine&, const CScriptLine&) {
  const CCreature* creature = game.scriptCreature;
  if (!creature) return 1;
  const char* text = nullptr;
  // An NPC's own description wins only when it is not empty; otherwise the creature definition's
  // text is used. With neither, nothing is printed and the command still succeeds.
  if (creature->npcDef && creature->npcDef->description && creature->npcDef->description.get()[0])
    text = creature->npcDef->description.get();
  else if (creature->def && creature->def->description)
    text = creature->def->description.get();
  if (text) PrintLineF("[%s]", text);
  return 1;
}

// -VIEW skips the checks and -VERIFY stops before opening, so with both given the command does
// nothing and succeeds.
int CmdView(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  bool verify = false, view = false;
  const char* tag = nullptr;
  std::uint8_t power = 0;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-VERIFY")) {
      verify = true;
    } else if (options.Is("-VIEW")) {
      view = true;
    } else if (options.Is("-ITAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "View", "-ITAG");
      tag = options.Value(0);
      // One leading exclamation mark is dropped, since the tag is read as a number below.
      if (tag[0] == '!') ++tag;
    } else if (options.Is("-POWER")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "View", "-POWER");
      power = ScriptByteWrapped(options.Value(0));
    } else {
      return InvalidOption(engine, "View", options.Word());
    }
  }
  if (!view) {
    bool refused = !game.IsViewMapUsable();
    // The map's noVM is a level that -POWER has to reach: level 3 refuses power 2 and lets power 3
    // through. Level 0, or a map without game data, never refuses.
    const std::uint8_t noVM = game.mapGameData ? game.mapGameData->noVM : 0;
    if (!refused && noVM != 0 && noVM > power) {
      PrintLine("NOT HERE!");
      refused = true;
    }
    if (refused) {
      // A refusal is not an error. Without a tag the command simply succeeds; with one the script
      // jumps there, and only a tag that cannot be found fails.
      if (!tag || engine.GotoTag(ScriptWord(tag))) return 1;
      return ScriptFail(engine, "SCRIPT ERROR (View): Invalid tag %s", tag);
    }
  }
  if (verify) return 1;
  if (!game.OpenViewMap()) return engine.CommandFailed();
  game.statusRefresh = 1;
  return 1;
}

int CmdReady(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Ready");
  const char* word = line.GetArg(0);
  CItemDef* def = nullptr;
  // A null def with a slot is what DoReady gets when a slot is to be emptied. NW, and also any
  // other word whose number is 0, keeps the weapon slot set here.
  int slot = kSlotWeapon;
  if (IsWord(word, "NS")) {
    slot = kSlotShield;
  } else if (IsWord(word, "NA")) {
    slot = kSlotAmmo;
  } else if (!IsWord(word, "NW") && ScriptWord(word) != 0) {
    const CItem* item = InventoryItem(game, ScriptWord(word));
    if (!item || !item->def) return 1;
    def = item->def;
    // The weapon flag is tested before the other kinds, so a shield that carries it goes into the
    // weapon slot.
    if (def->kind == kItemWeapon || (def->itemFlags & CItemDef::kFlagWeapon))
      slot = kSlotWeapon;
    else if (def->kind == kItemShield)
      slot = kSlotShield;
    else if (def->kind == kItemAmmo)
      slot = kSlotAmmo;
    else
      return 1;
  }
  if (!game.DoReady(def, slot)) return ScriptFail(engine, "SCRIPT ERROR (Ready): Failed");
  return 1;
}

int CmdWear(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Wear");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  // Id 0 leaves def null, and DoWear gets that null in place of an armour definition. An item that
  // is not carried or is no armour ends the command quietly with 1.
  CItemDef* def = nullptr;
  if (id != 0) {
    const CItem* item = InventoryItem(game, id);
    if (!item || !item->def) return 1;
    if (item->def->kind != kItemArmor && !(item->def->itemFlags & CItemDef::kFlagArmor)) return 1;
    def = item->def;
  }
  if (!game.DoWear(def)) return ScriptFail(engine, "SCRIPT ERROR (Wear): Failed");
  return 1;
}

int CmdBuy(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Buy");
  // Mode stays 0 when neither option is given; with both, the later one on the line counts.
  int mode = 0;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-BUY")) {
      mode = 1;
    } else if (options.Is("-SELL")) {
      mode = 2;
    } else {
      // The line names another command; scenarios may match on it.
      return InvalidOption(engine, "Teleport", options.Word());
    }
  }
  if (!game.DoStore(ScriptWord(line.GetArg(0)), game.scriptCreature, mode)) return engine.CommandFailed();
  game.DisplaySBStatus();
  return 1;
}

namespace {

// Moves a map item into the matching inventory entry. Everything that can refuse is asked first;
// then the entry grows, the item leaves its list slot and its cell, and only then is it deleted.
int GetItemAt(CGame& game, CScriptEngine& engine, int x, int y, CQMapEntry* top) {
  CItem* item = game.GetQMapItem(top);
  if (!item) return ScriptFail(engine, "SCRIPT ERROR (Get): Could not get item object");
  const char* name = DefName(item->def);
  CItem* held = game.GetInvItemObj(item->defId);
  if (!held) return ScriptFail(engine, "SCRIPT ERROR (Get): Could not get inventory object for %s", name);
  // Asked before anything is changed, so an item too many stays on the ground with its contents,
  // and the script sees kStateInc, not an error.
  if (game.OverMaxInvItem(held, item->count) > 0) {
    engine.state = kStateInc;
    return 1;
  }
  // Detached here so that deleting the map item later cannot take the vehicle with it.
  CVehicle* vehicle = item->ReleaseVehicle();
  if (!game.ApplyIncInvItem(held, item->count, item->charges, vehicle)) {
    // Refused before the vehicle was taken: it stays the item's.
    if (vehicle && held->GetVehicle() != vehicle) item->SetVehicle(vehicle);
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not apply inventory object for %s", name);
  }
  // The attached object has to move over before the item is deleted below.
  if (item->HasObject()) held->TakeObjectFrom(*item);
  game.UpdateSBItem(held);
  // The name belongs to the definition, which outlives the map item.
  if (!game.items || game.items->GetByIndex(item->listId - 1) != item || !game.items->Set(item->listId, nullptr))
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not remove item object from list for %s", name);
  // The node comes out of the cell before the item is deleted, so the cell never points to freed
  // memory. The result is checked only afterwards, because the item's list slot is already empty
  // and it must be deleted either way.
  const int unlinked = game.RemoveCellNode(x, y, top);
  delete item;
  if (!unlinked) return ScriptFail(engine, "SCRIPT ERROR (Get): Could not remove item object from map for %s", name);
  game.needRedraw = 1;
  return 1;
}

// Turns a vehicle on the map into an inventory item of the kind its definition names. The vehicle
// object is not deleted: the inventory entry takes it over.
int GetVehicleAt(CGame& game, CScriptEngine& engine, int x, int y, CQMapEntry* top) {
  CVehicle* vehicle = game.GetQMapVehicle(top);
  if (!vehicle || !vehicle->def || !vehicle->def->itemDef)
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not get vehicle object");
  const char* name = DefName(vehicle->def);
  CItem* held = game.GetInvItemObj(vehicle->def->itemDef);
  if (!held) return ScriptFail(engine, "SCRIPT ERROR (Get): Could not get inventory object for %s", name);
  if (game.OverMaxInvItem(held, 1) > 0) {
    engine.state = kStateInc;
    return 1;
  }
  // The list slot is verified before the inventory changes, so a vehicle that is not where its
  // listId says fails with nothing moved.
  if (!game.vehicles || game.vehicles->GetByIndex(vehicle->listId - 1) != vehicle)
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not remove vehicle object from list for %s", name);
  if (!game.ApplyIncInvItem(held, 1, 0, vehicle)) {
    // The failed call may already have attached the vehicle. The map's list still holds it, so it
    // is detached to keep a single owner.
    if (held->GetVehicle() == vehicle) held->ReleaseVehicle();
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not apply inventory object for %s", name);
  }
  game.UpdateSBItem(held);
  // The script's remembered object must not go on naming a vehicle that leaves the map's list.
  game.scriptObject.Forget(vehicle);
  // The slot is only emptied, not freed, since the inventory entry now holds the vehicle.
  if (!game.vehicles->Set(vehicle->listId, nullptr))
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not remove vehicle object from list for %s", name);
  if (!game.RemoveTopCellObject(x, y))
    return ScriptFail(engine, "SCRIPT ERROR (Get): Could not remove vehicle object from map for %s", name);
  game.needRedraw = 1;
  return 1;
}

}  // namespace

int CmdGet(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  int x = game.pcX, y = game.pcY;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-POS")) {
      if (!options.Take(2)) return ArgUnderrun(engine, "Get", "-POS");
      x = ScriptShortWrapped(options.Value(0));
      y = ScriptShortWrapped(options.Value(1));
    } else {
      // The line names another command; scenarios may match on it.
      return InvalidOption(engine, "CMessage", options.Word());
    }
  }
  CQMapEntry* top = game.GetCellTopObject(x, y, 0, 0);
  // An empty cell is an ordinary outcome: it sets kStateInc and succeeds, whereas an object of
  // another kind further down is a script error.
  if (!top) {
    DbgLog("DBG (Get): Nothing to get");
    engine.state = kStateInc;
    return 1;
  }
  if (top->kind == kObjItem) return GetItemAt(game, engine, x, y, top);
  if (top->kind == kObjVehicle) return GetVehicleAt(game, engine, x, y, top);
  return ScriptFail(engine, "SCRIPT ERROR (Get): Invalid type %d", top->kind);
}

int CmdSelectAmount(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SelectAmount");
  const std::uint16_t tag = ScriptWord(line.GetArg(0));
  // The filled text is printed through %s, so a percent sign in it is not taken as a format.
  if (line.GetArgCount() >= 2) PrintF("%s", FillStoreText(line.GetArg(1), {}).c_str());
  int n = 0;
  // Zero, a negative number or no input jumps to the tag and leaves selectedAmount as it was.
  if (InputInt(&n) && n > 0) {
    game.selectedAmount = n;
    return 1;
  }
  return JumpTag(engine, "SelectAmount", tag);
}

int CmdUseContainer(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "UseContainer");
  CContainerOptions container;
  // Records whether an option was used at all; without one, null is passed and not a set of
  // default options.
  bool given = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-NOTAKE")) {
      container.takeAllowed = 0;
    } else if (options.Is("-ALLOWDESTROY")) {
      container.destroyAllowed = 1;
    } else {
      return InvalidOption(engine, "UseContainer", options.Word());
    }
    given = true;
  }
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  // The id is a one-based position in the current map's item list, not a definition id as in Ready
  // and Wear. Zero is caught before the subtraction.
  auto* item = game.items && id ? static_cast<CItem*>(game.items->GetByIndex(id - 1)) : nullptr;
  if (!item) return ScriptFail(engine, "SCRIPT ERROR (UseContainer): Could not get item object %d", id);
  if (!item->def || item->def->kind != kItemIContainer)
    return ScriptFail(engine, "SCRIPT ERROR (UseContainer): Item %d is not a container", id);
  if (!game.UseItemContainer(item, given ? &container : nullptr)) return engine.CommandFailed();
  return 1;
}

int CmdGiveCargo(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "GiveCargo");
  bool times = false;
  ScriptOptions options(line, 3);
  while (options.Next()) {
    if (!options.Is("-QMULT")) return InvalidOption(engine, "GiveCargo", options.Word());
    times = true;
  }
  const std::uint16_t defId = ScriptWord(line.GetArg(0));
  // Kept in 64 bits because -QMULT multiplies two ints. 100000 times 50000 is 5000000000, which is
  // then held at 2147483647 and not wrapped.
  std::int64_t quantity = ScriptNumber(line.GetArg(1));
  if (times) quantity *= game.selectedAmount;
  if (quantity > std::numeric_limits<std::int32_t>::max()) quantity = std::numeric_limits<std::int32_t>::max();
  if (quantity < std::numeric_limits<std::int32_t>::min()) quantity = std::numeric_limits<std::int32_t>::min();
  const std::uint16_t tag = ScriptWord(line.GetArg(2));
  int number = 0;
  CVehicle* vehicle = ChooseVehicle(game.vehicles.get(), kCargoVehicles, game.pcX, game.pcY, &number);
  // No vehicle chosen and a result of 2 from GiveCargo both lead to the tag; a result of 0 fails
  // the command.
  if (!vehicle) return JumpTag(engine, "GiveCargo", tag);
  const int given = game.GiveCargo(vehicle, defId, static_cast<std::int32_t>(quantity));
  if (given == 0) return engine.CommandFailed();
  return given == 2 ? JumpTag(engine, "GiveCargo", tag) : 1;
}

// The arguments are pairs of item id and tag. The first pair that fits the chosen cargo decides,
// and id 0 fits anything: with 5 100 0 200, item 5 jumps to 100 and every other item to 200.
// Without a vehicle, cargo, choice or fitting pair the script goes on at the next line.
int CmdSelectCargo(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int count = line.GetArgCount();
  if (count < 2) return ArgUnderrun(engine, "SelectCargo");
  int number = 0;
  CVehicle* vehicle = ChooseVehicle(game.vehicles.get(), kCargoVehicles, game.pcX, game.pcY, &number);
  CIContainer* cargo = vehicle ? vehicle->cargo.get() : nullptr;
  if (!cargo || !cargo->items || !cargo->items->GetHead()) return 1;
  // Automatic pauses are off while the list and its question are printed; RearmTextPause follows
  // before the reply is read.
  if (game.textDisplay) game.textDisplay->SetAutoPause(0);
  PrintLine("0: None");
  cargo->ListAll();
  PrintF("Which? ");
  game.RearmTextPause();
  int n = 0;
  if (!InputInt(&n) || n < 1) return 1;
  int position = 0;
  // The number typed is the entry's place in the cargo list, with 1 for the first.
  const CItem* entry = cargo->GetNth(&position, 0, n);
  if (!entry) return 1;
  // Steps over whole pairs, so i is an id and i + 1 its tag.
  for (int i = 0; i < count; i += 2) {
    const std::uint16_t id = ScriptWord(line.GetArg(CheckedCast<std::int16_t>(i)));
    if (id != 0 && id != entry->defId) continue;
    // A matching id with no tag after it.
    if (i + 1 >= count) return ArgUnderrun(engine, "SelectCargo");
    // What is kept for SellSelectedCargo is the vehicle and the typed number, not the entry
    // itself, so that command has to look the entry up again.
    game.selectedAmount = entry->count;
    game.scriptObject.SetCargoVehicle(vehicle);
    game.scriptValueA = n;
    return JumpTag(engine, "SelectCargo", ScriptWord(line.GetArg(CheckedCast<std::int16_t>(i + 1))));
  }
  return 1;
}

// Sells from the cargo entry chosen by an earlier SelectCargo. Saying no, typing no valid amount
// or asking for too many jumps to the tag and keeps the selection; a finished sale clears it.
int CmdSellSelectedCargo(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "SellSelectedCargo");
  bool exact = false;
  std::uint8_t rate = 0;
  // The prompt is filled with unit price, quantity and total in that order, and a text from
  // -MPROMPT gets the same three numbers.
  const char* prompt = "One of those is worth %d, so for %d that is %d.  Sell? ";
  ScriptOptions options(line, 2);
  while (options.Next()) {
    if (options.Is("-EXACT")) {
      exact = true;
    } else if (options.Is("-PMP")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "SellSelectedCargo", "-PMP");
      rate = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-MPROMPT")) {
      // The line names another option; scenarios may match on it.
      if (!options.Take(1)) return ArgUnderrun(engine, "SellSelectedCargo", "-MCREDIT");
      const char* text = engine.ResolveArg(&line, CheckedCast<std::int16_t>(options.ValueIndex(0)));
      // When the argument gives no text, the default prompt stays.
      if (text) prompt = text;
    } else {
      return InvalidOption(engine, "SellSelectedCargo", options.Word());
    }
  }
  const std::int32_t price = ScriptNumber(line.GetArg(0));
  const std::uint16_t tag = ScriptWord(line.GetArg(1));
  CVehicle* vehicle = ScriptCargoVehicle(game);
  if (!vehicle || game.scriptValueA < 1)
    return ScriptFail(engine, "SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run");
  CIContainer* cargo = vehicle->cargo.get();
  if (!cargo) {
    PrintLine("SCRIPT ERROR (SellSelectedCargo): Invalid container object");
    return 1;
  }
  // The entry is read again: its count may have changed since the choice.
  int position = 0;
  CItem* entry = cargo->GetNth(&position, 0, game.scriptValueA);
  if (!entry) {
    PrintLineF("SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d", game.scriptValueA);
    return 1;
  }
  const std::int32_t count = entry->count;
  std::int32_t quantity = count;
  // A single piece is offered without asking how many.
  if (count > 1) {
    PrintF("How many (you have %d)? ", count);
    int typed = 0;
    if (!InputInt(&typed) || typed < 1) return JumpTag(engine, "SellSelectedCargo", tag);
    if (typed > count) {
      PrintLine("You don't have that many!");
      return JumpTag(engine, "SellSelectedCargo", tag);
    }
    quantity = typed;
  }
  // With -EXACT the script's price is the unit price as it stands, and the -PMP rate has no
  // effect.
  const std::int32_t unit = exact ? price : SellingPrice(game, price, rate);
  // Multiplied in 64 bits: 3 pieces at 1000000000 make 3000000000, held at 2147483647. A negative
  // total becomes 0.
  std::int64_t total64 = static_cast<std::int64_t>(quantity) * unit;
  if (total64 > std::numeric_limits<std::int32_t>::max()) total64 = std::numeric_limits<std::int32_t>::max();
  if (total64 < 0) total64 = 0;
  const auto total = static_cast<std::int32_t>(total64);
  PrintF("%s", FillStoreText(prompt, {StoreTextArg::Number(unit), StoreTextArg::Number(quantity),
                                      StoreTextArg::Number(total)})
                   .c_str());
  if (!GetYesNo()) return JumpTag(engine, "SellSelectedCargo", tag);
  // Read once more after the waits for the player's replies.
  vehicle = ScriptCargoVehicle(game);
  cargo = vehicle ? vehicle->cargo.get() : nullptr;
  // This also refreshes position, which Remove needs below; the earlier one may no longer be
  // right.
  entry = cargo ? cargo->GetNth(&position, 0, game.scriptValueA) : nullptr;
  // Fewer pieces than were agreed on stops the sale before cargo or money changes.
  if (!entry || entry->count < quantity) {
    PrintLineF("SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d", game.scriptValueA);
    return 1;
  }
  const bool weigh = vehicle->def && vehicle->def->cargoCap != 0;
  // Selling part lowers the count. Selling exactly all takes the entry out of the list, so no
  // entry with a count of 0 is left behind.
  if (quantity < entry->count) {
    if (!cargo->DecItem(entry, quantity, weigh))
      PrintLineF("SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item %d", game.scriptValueA);
  } else {
    // Remove hands the item back, and it is deleted here only when it is the entry that was sold.
    CItem* removed = cargo->Remove(position, weigh);
    if (removed != entry) {
      PrintLineF("SCRIPT ERROR (SellSelectedCargo): Could not remove item %d", game.scriptValueA);
    } else {
      delete removed;
    }
  }
  if (!game.GiveItemByGID(kItemCurrency, total)) PrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
  // Forgetting the vehicle and the number makes a second sale need a new SelectCargo, as the
  // number could now mean another entry.
  game.scriptObject.Clear();
  game.scriptValueA = 0;
  return 1;
}

}  // namespace orvel
