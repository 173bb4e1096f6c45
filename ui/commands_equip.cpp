// Player commands that ready a weapon, shield or ammunition and wear armour.
#include "framework/text_facade.h"
#include "rules/class_def.h"
#include "ui/item_command_helpers.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr int kSelectArmour = 7, kSelectReady = 20;

bool ClassAllows(const CGame& game, const CItemDef* def) {
  const CClassDef* cls = game.pc ? game.pc->classDef : nullptr;
  return !cls || cls->AllowsItemType(def->type);
}

// The definition the number chose: the N-th of the selection with the
// scenario's own list text, else the N-th listed item (none for N below 1).
// Null after a refusal (printed, with the prompt).
CItemDef* ChosenDef(CGame& game, bool fromText, int selection, int n) {
  if (fromText) {
    CItemDef* def = game.GetNthItemDef(selection, n);
    if (!def) {
      RefuseCommand(game, "None!");
      return nullptr;
    }
    if (!game.pc || !game.pc->inventory || game.pc->inventory->GetCount(def->id) < 1) {
      RefuseCommand(game, "None owned!");
      return nullptr;
    }
    return def;
  }
  CItem* item = game.pc && game.pc->inventory ? game.pc->inventory->GetFiltered(selection, n) : nullptr;
  if (!item || !item->def) {
    RefuseCommand(game, "Aborted!");
    return nullptr;
  }
  return item->def;
}

// Prints the question's list and reads the number; false for an empty line
// (the prompt is shown).
bool AskFromList(CGame& game, const OwnedText& text, const char* zeroLine, int category, int* n) {
  if (text) {
    PrintMultiLine(text.get());
  } else {
    PrintLine(zeroLine);
    if (game.pc && game.pc->inventory) game.pc->inventory->ListFiltered(1, category);
    PrintF("? ");
  }
  game.RearmTextPause();
  *n = 0;
  if (!InputInt(n)) {
    RefuseCommand(game, nullptr);
    return false;
  }
  return true;
}

// Which slot to empty; 0 after a refusal.
int ChooseUnreadySlot(CGame& game) {
  const CPC& pc = *game.pc;
  const int filled = (pc.weapon != 0) + (pc.shield != 0) + (pc.ammo != 0);
  if (filled < 2) return pc.shield && filled ? kSlotShield : pc.ammo && filled ? kSlotAmmo : kSlotWeapon;
  ListAutoPauseOff(game);
  PrintLine("Unready:");
  if (pc.weapon) PrintLine("W: Weapon");
  if (pc.shield) PrintLine("S: Shield");
  if (pc.ammo) PrintLine("A: Ammo");
  PrintF("Which? ");
  game.RearmTextPause();
  const int key = InputKey();
  if (key == 'A' && pc.ammo) {
    PrintLine("AMMO");
    return kSlotAmmo;
  }
  if (key == 'S' && pc.shield) {
    PrintLine("SHIELD");
    return kSlotShield;
  }
  if (key == 'W' && pc.weapon) {
    PrintLine("WEAPON");
    return kSlotWeapon;
  }
  RefuseCommand(game, "NONE!");
  return 0;
}

}  // namespace

int CGame::Ready() {
  if (!acceptCommands) return 1;
  if (!pc) return 0;
  ListAutoPauseOff(*this);
  PrintLine(equipType == 1 ? "READY:" : "READY WEAPON:");
  int n = 0;
  if (!AskFromList(*this, strReady, equipType == 1 ? "0: Unready" : "0: Hands", kSelectReady, &n)) return 1;
  CItemDef* def = nullptr;
  int slot = kSlotWeapon;
  const char* name = "Hands";
  // Only 0 unreadies; a negative number names no item and is refused like
  // one past the list.
  if (n != 0) {
    def = ChosenDef(*this, static_cast<bool>(strReady), kSelectReady, n);
    if (!def) return 1;
    if (!ClassAllows(*this, def)) return RefuseCommand(*this, "You may not ready that item");
    if (def->itemFlags & CItemDef::kFlagWeapon) {
      slot = kSlotWeapon;
    } else if (def->kind == kItemShield) {
      slot = kSlotShield;
    } else if (def->kind == kItemAmmo) {
      slot = kSlotAmmo;
    } else {
      PrintLineF("ERROR (Ready): Invalid type for item def %d", def->id);
      return 0;
    }
    name = def->name ? def->name.get() : "";
  } else {
    slot = ChooseUnreadySlot(*this);
    if (!slot) return 1;
    name = slot == kSlotShield ? "No shield" : slot == kSlotAmmo ? "No ammo" : "Hands";
  }
  if (!DoReady(def, slot)) return 0;
  PrintLineF("%s ready.", name);
  return zoomBattleNow ? CmdPrompt() : DoTurn();
}

int CGame::WearArmor() {
  if (!acceptCommands) return 1;
  if (!pc) return 0;
  ListAutoPauseOff(*this);
  PrintLine("WEAR ARMOR:");
  int n = 0;
  if (!AskFromList(*this, strWear, "0: Skin", kSelectArmour, &n)) return 1;
  CItemDef* def = nullptr;
  const char* name = "Skin";
  // Only 0 takes the armour off; a negative number names no item.
  if (n != 0) {
    def = ChosenDef(*this, static_cast<bool>(strWear), kSelectArmour, n);
    if (!def) return 1;
    if (!ClassAllows(*this, def)) return RefuseCommand(*this, "You may not wear that item");
    name = def->name ? def->name.get() : "";
  }
  if (!DoWear(def)) return 0;
  PrintLineF("%s worn.", name);
  return DoTurn();
}

}  // namespace orvel
