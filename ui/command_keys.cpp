// CGameUI: the command keys of the overhead view (UI mode 2) and the
// first-person view (mode 3). A key goes to the key map's override list, the
// built-in keys, then the key map's unused list; the End Menu check follows
// every key.
#include <cstdint>

#include "framework/key_input.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "ui/command_keys.h"
#include "ui/key_map.h"
#include "world/game.h"

namespace orvel {
namespace {

// Turns key presses in the two play views into game commands and returns the command's result as a
// signed word. OHHandler and FPHandler filter the messages and pass key presses to PlayViewKey,
// which stops at the first source that claims the key. Key map entries carry an action code that
// RunActionCode resolves for the view, while built-in keys are found in one table by FindKey. Both
// routes answer kNoCommand when the view has no such command. A quit command can free the game, so
// code that runs after a command has to test the game pointer again.
constexpr int kKeyEquals = 187;
// Both are key codes, not characters: '=' as a character is 61, so it could not stand in the table
// the way 'A' does.
constexpr int kKeyMinus = 189;
// Not a command of this view: the caller treats the key as unknown.
constexpr int kNoCommand = -1;

// A command's result is a word read as signed.
int AsResult(int value) { return WrapCast<std::int16_t>(value); }

// The command of a key-map action code in a view; kNoCommand when the code
// has none there.
int RunActionCode(CGameUI& ui, CGame& game, int code, int view) {
  // Any view other than overhead is handled as first person.
  const bool oh = view == kViewOverhead;
  switch (code) {
    // Codes 1 to 4 are map directions overhead but relative moves in first person. Map y grows to
    // the south, so NORTH is (0, -1), while in first person the same code 3 advances along the
    // current facing.
    case 1: return oh ? game.MoveDir(-1, 0, "WEST") : game.TurnFP(-1, "LEFT");
    case 2: return oh ? game.MoveDir(1, 0, "EAST") : game.TurnFP(1, "RIGHT");
    case 3: return oh ? game.MoveDir(0, -1, "NORTH") : game.AdvanceFP(1, "ADVANCE");
    case 4: return oh ? game.MoveDir(0, 1, "SOUTH") : game.AdvanceFP(-1, "RETREAT");
    case 5: return oh ? game.AttackOH() : game.AttackFP();
    case 6: return game.Board();
    case 7: return game.Cast();
    case 8: return game.Descend();
    case 9: return game.Drop();
    case 10: return game.Enter();
    case 11: return oh ? game.Fire() : kNoCommand;
    case 12: return game.GetItem();
    case 14: return game.Ignite();
    case 15: return game.DisplayInventory();
    case 16: return game.Jump();
    case 17: return game.Klimb();
    case 18: return game.Launch();
    case 19: return oh ? game.LookOH() : game.LookFP();
    case 20: return game.Magic();
    case 21: return game.NegateTime();
    case 22: return oh ? game.OfferGold() : kNoCommand;
    case 23: return game.PassTurn();
    // Quitting goes through the UI and may free the game, so the game reference must not be used
    // once this call returns.
    case 24: return ui.QuitGame(0);
    case 25: return ui.QuitGame(1);
    case 26: return game.Ready();
    case 27: return game.Rest();
    case 28: return oh ? game.Steal() : kNoCommand;
    case 29: return oh ? game.Talk() : kNoCommand;
    case 30: return oh ? game.UnlockOH() : game.UnlockFP();
    case 31: return game.Use(0);
    // Use(1) and Use(2) can be reached only through a key map; the built-in Ctrl+U runs Use(0).
    case 32: return game.Use(1);
    case 33: return game.Use(2);
    case 34: return game.ViewWithItem();
    case 35: return game.WearArmor();
    case 36: return game.Xit();
    case 37: return game.Yell();
    case 38: return game.Stats();
    case 39: return game.StatsList();
    // Codes 40 and 41 make the same calls as the built-in Return and Ctrl+Return. Codes 42 to 46
    // have no built-in key and need a key map entry.
    case 40: return oh ? game.ShowObjectState(0, 0) : kNoCommand;
    case 41: return oh ? game.ShowObjectState(1, 0) : kNoCommand;
    case 42: return oh ? game.ShowObjectState(2, 2) : kNoCommand;
    case 43: return oh ? game.ShowObjectState(2, 3) : kNoCommand;
    case 44: return oh ? game.ShowObjectState(2, 4) : kNoCommand;
    case 45: return oh ? game.ShowObjectState(2, 5) : kNoCommand;
    case 46: return oh ? game.ShowObjectState(2, 6) : kNoCommand;
    default: return kNoCommand;  // 13 HYPERWARP and unknown codes
  }
}

// Bits of BuiltinKey::views, so kBoth is 3 and a view is tested with a single AND.
constexpr std::uint8_t kOH = 1, kFP = 2, kBoth = kOH | kFP;

using KeyCommand = int (*)(CGameUI& ui, CGame& game, int view);

// One built-in key: the modifier it needs (a plain entry also takes the key
// when no entry of the held modifier exists), the views that build it in,
// and its command.
struct BuiltinKey {
  int key;
  KeyModifier modifier;
  std::uint8_t views;
  // Must not return -1 for a command that ran: PlayViewKey would take it for kNoCommand and offer
  // the same key to the unused list. Entries whose command gives no result of its own return 1.
  KeyCommand run;
};

// Lets table entries whose command differs by view share the choice in RunActionCode. 'A' passes
// code 5, for instance, which becomes AttackOH overhead and AttackFP in first person.
int Action(CGameUI& ui, CGame& game, int view, int code) { return RunActionCode(ui, game, code, view); }

// Keep at most one entry for each pair of key and modifier: FindKey keeps the last match, so an
// earlier duplicate would never run. Apart from that, the order matters only to
// BuiltinCommandKeys, which reports the keys in this sequence.
const BuiltinKey kBuiltinKeys[] = {
    {plat::kVkLeft, KeyModifier::kNone, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 1); }},
    {plat::kVkRight, KeyModifier::kNone, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 2); }},
    {plat::kVkUp, KeyModifier::kNone, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 3); }},
    {plat::kVkDown, KeyModifier::kNone, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 4); }},
    {plat::kVkTab, KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { g.ToggleCheatMode(); return 1; }},
    {plat::kVkReturn, KeyModifier::kNone, kOH, [](CGameUI&, CGame& g, int) { return g.ShowObjectState(0, 0); }},
    {plat::kVkReturn, KeyModifier::kCtrl, kOH, [](CGameUI&, CGame& g, int) { return g.ShowObjectState(1, 0); }},
    {plat::kVkSpace, KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.PassTurn(); }},
    {'P', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.PassTurn(); }},
    {'A', KeyModifier::kNone, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 5); }},
    {'B', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Board(); }},
    {'C', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Cast(); }},
    {'D', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Descend(); }},
    {'D', KeyModifier::kCtrl, kBoth, [](CGameUI&, CGame& g, int) { return g.Drop(); }},
    {'E', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Enter(); }},
    {'F', KeyModifier::kNone, kOH, [](CGameUI&, CGame& g, int) { return g.Fire(); }},
    {'G', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.GetItem(); }},
    {'I', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Ignite(); }},
    {'I', KeyModifier::kCtrl, kBoth, [](CGameUI&, CGame& g, int) { return g.DisplayInventory(); }},
    {'J', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Jump(); }},
    {'K', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Klimb(); }},
    {'L', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Launch(); }},
    {'L', KeyModifier::kCtrl, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 19); }},
    {'M', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Magic(); }},
    {'N', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.NegateTime(); }},
    {'O', KeyModifier::kNone, kOH, [](CGameUI&, CGame& g, int) { return g.OfferGold(); }},
    {'Q', KeyModifier::kNone, kBoth, [](CGameUI& u, CGame&, int) { return u.QuitGame(0); }},
    {'Q', KeyModifier::kCtrl, kBoth, [](CGameUI& u, CGame&, int) { return u.QuitGame(1); }},
    {'R', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Ready(); }},
    {'R', KeyModifier::kCtrl, kBoth, [](CGameUI&, CGame& g, int) { return g.Rest(); }},
    {'S', KeyModifier::kNone, kOH, [](CGameUI&, CGame& g, int) { return g.Steal(); }},
    {'T', KeyModifier::kNone, kOH, [](CGameUI&, CGame& g, int) { return g.Talk(); }},
    {'U', KeyModifier::kNone, kBoth, [](CGameUI& u, CGame& g, int v) { return Action(u, g, v, 30); }},
    {'U', KeyModifier::kCtrl, kBoth, [](CGameUI&, CGame& g, int) { return g.Use(0); }},
    {'V', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.ViewWithItem(); }},
    {'W', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.WearArmor(); }},
    {'X', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Xit(); }},
    {'Y', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Yell(); }},
    {'Z', KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { return g.Stats(); }},
    {'Z', KeyModifier::kCtrl, kBoth, [](CGameUI&, CGame& g, int) { return g.StatsList(); }},
    {plat::kVkF1, KeyModifier::kNone, kBoth, [](CGameUI& u, CGame&, int) { return u.QuickHelp(); }},
    {plat::kVkF1, KeyModifier::kCtrl, kBoth, [](CGameUI&, CGame& g, int) { return g.QuickHelp(); }},
    {plat::kVkF2, KeyModifier::kNone, kBoth, [](CGameUI& u, CGame&, int) { u.OptionsMenu(); return 1; }},
    {plat::kVkF3, KeyModifier::kNone, kBoth,
     [](CGameUI& u, CGame&, int) {
       PrintLine("Save Game");
       u.SaveNamed();
       return 1;
     }},
    {plat::kVkF4, KeyModifier::kNone, kBoth,
     [](CGameUI&, CGame& g, int) {
       PrintLine("Load Game");
       g.LoadChosenGame();
       // The key counts as handled whether or not a game was loaded.
       return 1;
     }},
    {plat::kVkF8, KeyModifier::kNone, kOH, [](CGameUI&, CGame& g, int) { return g.ToggleScreenLocking(); }},
    {plat::kVkF8, KeyModifier::kCtrl, kOH, [](CGameUI&, CGame& g, int) { return g.ScreenLockingOptions(); }},
    {plat::kVkF11, KeyModifier::kNone, kBoth,
     [](CGameUI&, CGame& g, int) {
       PrintLine("F11: Test key");
       g.TestKey();
       return 1;
     }},
    {plat::kVkF12, KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { g.CheatMenu(); return 1; }},
    {plat::kVkF12, KeyModifier::kShift, kBoth, [](CGameUI&, CGame& g, int) { g.OpenScriptConsole(); return 1; }},
    {kKeyEquals, KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { g.AdjustAnimationFrame(1); return 1; }},
    {kKeyMinus, KeyModifier::kNone, kBoth, [](CGameUI&, CGame& g, int) { g.AdjustAnimationFrame(-1); return 1; }},
};

// The entry of the key with the held modifier, else its plain entry, when
// the view builds it in.
const BuiltinKey* FindKey(int key, bool ctrl, bool shift, int view) {
  const BuiltinKey* plain = nullptr;
  const BuiltinKey* held = nullptr;
  // The scan runs through the whole table because a key's plain and modified entries may stand in
  // either order. With Ctrl held, 'D' collects both entries and Drop wins over Descend; 'A' has no
  // Ctrl entry, so Ctrl+A still attacks. A key with both a Ctrl and a Shift entry would give the
  // later one when both modifiers are held.
  for (const BuiltinKey& entry : kBuiltinKeys) {
    if (entry.key != key) continue;
    if (entry.modifier == KeyModifier::kNone)
      plain = &entry;
    else if ((entry.modifier == KeyModifier::kCtrl && ctrl) || (entry.modifier == KeyModifier::kShift && shift))
      held = &entry;
  }
  const BuiltinKey* chosen = held ? held : plain;
  const std::uint8_t bit = view == kViewOverhead ? kOH : kFP;
  // The view is tested after the choice, so a modified entry that the view lacks hides the plain
  // entry instead of falling back to it. 'F' has only the kOH bit: in first person 1 & 2 is 0 and
  // the result is null.
  return chosen && (chosen->views & bit) ? chosen : nullptr;
}

// The built-in key of a view; kNoCommand for a key the view does not build in.
int RunBuiltinKey(CGameUI& ui, CGame& game, int key, int view) {
  // The modifiers are read when the command is looked up. Without a key input object both count as
  // released, so only plain entries can match.
  const bool ctrl = ui.keyInput && ui.keyInput->IsCtrlDown();
  const bool shift = ui.keyInput && ui.keyInput->IsShiftDown();
  const BuiltinKey* entry = FindKey(key, ctrl, shift, view);
  return entry ? entry->run(ui, game, view) : kNoCommand;
}

}  // namespace

// Uses the same lookup as real key presses, so it also answers true for a modifier that has no
// entry of its own, such as Ctrl+A.
bool IsBuiltinCommandKey(int key, bool ctrl, bool shift, int view) {
  return FindKey(key, ctrl, shift, view) != nullptr;
}

std::vector<BuiltinKeyInfo> BuiltinCommandKeys() {
  std::vector<BuiltinKeyInfo> keys;
  // Copies the table without the command pointers and unpacks the view bits: kOH alone becomes
  // overhead true and firstPerson false.
  for (const BuiltinKey& entry : kBuiltinKeys)
    keys.push_back({entry.key, entry.modifier, (entry.views & kOH) != 0, (entry.views & kFP) != 0});
  return keys;
}

// Returns 1 when the list has an entry for the key, even if its code means nothing in this view,
// and 0 when the search should go on. An override entry with code 11 (Fire) therefore blocks the
// built-in key in first person and prints the complaint. In that case *result keeps the caller's
// value.
int CGameUI::KeymapCommand(std::int16_t* result, CVPList* list, int key, int view) {
  const CKMEntry* entry = FindKMEntry(list, key, keyInput.get());
  if (!entry || !game) return 0;
  const int value = RunActionCode(*this, *game, entry->command, view);
  if (value == kNoCommand) {
    game->IllegalCommand();
  } else if (result) {
    *result = WrapCast<std::int16_t>(value);
  }
  return 1;
}

int CGameUI::PlayViewKey(std::uint64_t wParam, int view) {
  const int key = static_cast<int>(wParam);
  // Stays 1 when no command supplies a result, as for an unknown key or a key map code without a
  // command in this view.
  std::int16_t result = 1;
  if (!overrideKeyList || !KeymapCommand(&result, overrideKeyList.get(), key, view)) {
    // The caller has checked that the game exists, and a 0 from the override list means that no
    // command has run yet, so the game can still be dereferenced here.
    const int value = RunBuiltinKey(*this, *game, key, view);
    if (value != kNoCommand) {
      result = WrapCast<std::int16_t>(value);
    } else if (!unusedKeyList || !KeymapCommand(&result, unusedKeyList.get(), key, view)) {
      // The game may have been freed by a quit; only letters and digits complain.
      if (game && key >= '0' && key <= 'Z') game->IllegalCommand();
    }
  }
  // Runs on every path, including after a quit, when the game may already be gone.
  CheckEndMenu();
  return AsResult(result);
}

int CGameUI::OHHandler(std::uint32_t message, std::uint64_t wParam) {
  if (!game) return 1;
  // Painting is answered before any key handling. The hidden-display flag holds back only the map
  // view; the sidebar is redrawn regardless.
  if (message == plat::kMsgPaint) {
    if (displaysShown && ohDisplay) ohDisplay->Display();
    if (sidebar) sidebar->Redraw();
    return 1;
  }
  if (message != plat::kMsgKeyDown) return 1;
  // Only reached with a live game, which PlayViewKey relies on.
  return PlayViewKey(wParam, kViewOverhead);
}

int CGameUI::FPHandler(std::uint32_t message, std::uint64_t wParam) {
  if (!game) return 1;
  // Same steps as the overhead handler, but with the first-person display.
  if (message == plat::kMsgPaint) {
    if (displaysShown && fpDisplay) fpDisplay->Display();
    if (sidebar) sidebar->Redraw();
    return 1;
  }
  if (message != plat::kMsgKeyDown) return 1;
  return PlayViewKey(wParam, kViewFirstPerson);
}

int CGameUI::Reprompt() {
  if (game) game->Reprompt();
  return 1;
}

}  // namespace orvel
