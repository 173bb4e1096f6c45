// CGameUI: the command keys of the overhead view (UI mode 2) and the
// first-person view (mode 3). A key goes to the key map's override list, the
// built-in keys, then the key map's unused list; the End Menu check follows
// every key.
#include <cstdint>

#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "ui/key_map.h"
#include "world/game.h"

namespace orvel {
namespace {

constexpr int kViewOverhead = 2;
constexpr int kViewFirstPerson = 3;
constexpr int kKeyEquals = 187;
constexpr int kKeyMinus = 189;
// Not a command of this view: the caller treats the key as unknown.
constexpr int kNoCommand = -1;

int AsResult(int value) { return static_cast<std::int16_t>(value); }

// The command of a key-map action code in a view; kNoCommand when the code
// has none there.
int RunActionCode(CGameUI& ui, CGame& game, int code, int view) {
  const bool oh = view == kViewOverhead;
  switch (code) {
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
    case 24: return ui.QuitGame(0);
    case 25: return ui.QuitGame(1);
    case 26: return game.Ready();
    case 27: return game.Rest();
    case 28: return oh ? game.Steal() : kNoCommand;
    case 29: return oh ? game.Talk() : kNoCommand;
    case 30: return oh ? game.UnlockOH() : game.UnlockFP();
    case 31: return game.Use(0);
    case 32: return game.Use(1);
    case 33: return game.Use(2);
    case 34: return game.ViewWithItem();
    case 35: return game.WearArmor();
    case 36: return game.Xit();
    case 37: return game.Yell();
    case 38: return game.Stats();
    case 39: return game.StatsList();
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

// The built-in key of a view; kNoCommand for a key the view does not build in.
int RunBuiltinKey(CGameUI& ui, CGame& game, int key, int view) {
  const bool oh = view == kViewOverhead;
  const bool ctrl = ui.keyInput && ui.keyInput->IsCtrlDown();
  const bool shift = ui.keyInput && ui.keyInput->IsShiftDown();
  switch (key) {
    case plat::kVkLeft: return RunActionCode(ui, game, 1, view);
    case plat::kVkRight: return RunActionCode(ui, game, 2, view);
    case plat::kVkUp: return RunActionCode(ui, game, 3, view);
    case plat::kVkDown: return RunActionCode(ui, game, 4, view);
    case plat::kVkTab: game.ToggleCheatMode(); return 1;
    case plat::kVkReturn:
      if (!oh) return kNoCommand;
      return game.ShowObjectState(ctrl ? 1 : 0, 0);
    case plat::kVkSpace:
    case 'P': return game.PassTurn();
    case 'A': return oh ? game.AttackOH() : game.AttackFP();
    case 'B': return game.Board();
    case 'C': return game.Cast();
    case 'D': return ctrl ? game.Drop() : game.Descend();
    case 'E': return game.Enter();
    case 'F': return oh ? game.Fire() : kNoCommand;
    case 'G': return game.GetItem();
    case 'I': return ctrl ? game.DisplayInventory() : game.Ignite();
    case 'J': return game.Jump();
    case 'K': return game.Klimb();
    case 'L':
      if (!ctrl) return game.Launch();
      return oh ? game.LookOH() : game.LookFP();
    case 'M': return game.Magic();
    case 'N': return game.NegateTime();
    case 'O': return oh ? game.OfferGold() : kNoCommand;
    case 'Q': return ui.QuitGame(ctrl ? 1 : 0);
    case 'R': return ctrl ? game.Rest() : game.Ready();
    case 'S': return oh ? game.Steal() : kNoCommand;
    case 'T': return oh ? game.Talk() : kNoCommand;
    case 'U':
      if (ctrl) return game.Use(0);
      return oh ? game.UnlockOH() : game.UnlockFP();
    case 'V': return game.ViewWithItem();
    case 'W': return game.WearArmor();
    case 'X': return game.Xit();
    case 'Y': return game.Yell();
    case 'Z': return ctrl ? game.StatsList() : game.Stats();
    case plat::kVkF1: return ctrl ? game.QuickHelp() : ui.QuickHelp();
    case plat::kVkF2: ui.OptionsMenu(); return 1;
    case plat::kVkF3:
      PrintLine("Save Game");
      ui.SaveNamed();
      return 1;
    case plat::kVkF4:
      PrintLine("Load Game");
      game.LoadChosenGame();
      return 1;
    case plat::kVkF8:
      if (!oh) return kNoCommand;
      return ctrl ? game.ScreenLockingOptions() : game.ToggleScreenLocking();
    case plat::kVkF11:
      PrintLine("F11: Test key");
      game.TestKey();
      return 1;
    case plat::kVkF12:
      if (shift)
        game.OpenScriptConsole();
      else
        game.CheatMenu();
      return 1;
    case kKeyEquals: game.AdjustAnimationFrame(1); return 1;
    case kKeyMinus: game.AdjustAnimationFrame(-1); return 1;
    default: return kNoCommand;
  }
}

}  // namespace

int CGameUI::KeymapCommand(std::int16_t* result, CVPList* list, int key, int view) {
  const CKMEntry* entry = FindKMEntry(list, key, keyInput.get());
  if (!entry || !game) return 0;
  const int value = RunActionCode(*this, *game, entry->command, view);
  if (value == kNoCommand) {
    game->IllegalCommand();
  } else if (result) {
    *result = static_cast<std::int16_t>(value);
  }
  return 1;
}

int CGameUI::PlayViewKey(std::uint64_t wParam, int view) {
  const int key = static_cast<int>(wParam);
  std::int16_t result = 1;
  if (!overrideKeyList || !KeymapCommand(&result, overrideKeyList.get(), key, view)) {
    const int value = RunBuiltinKey(*this, *game, key, view);
    if (value != kNoCommand) {
      result = static_cast<std::int16_t>(value);
    } else if (!unusedKeyList || !KeymapCommand(&result, unusedKeyList.get(), key, view)) {
      // The game may have been freed by a quit; only letters and digits complain.
      if (game && key >= '0' && key <= 'Z') game->IllegalCommand();
    }
  }
  CheckEndMenu();
  return AsResult(result);
}

int CGameUI::OHHandler(std::uint32_t message, std::uint64_t wParam) {
  if (!game) return 1;
  if (message == plat::kMsgPaint) {
    if (displaysShown && ohDisplay) ohDisplay->Display();
    if (sidebar) sidebar->Redraw();
    return 1;
  }
  if (message != plat::kMsgKeyDown) return 1;
  return PlayViewKey(wParam, kViewOverhead);
}

int CGameUI::FPHandler(std::uint32_t message, std::uint64_t wParam) {
  if (!game) return 1;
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
