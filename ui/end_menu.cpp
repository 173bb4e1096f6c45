// CGameUI: the End Menu that a win, a death or a quit in play asks for, and
// the way from play back to the main menu.
#include "framework/app_window.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "world/save_paths.h"
#include "world/game.h"

namespace orvel {

// Carries out the requests that play leaves in uiControl. CheckEndMenu handles a pending main menu
// first and drops any End Menu request with it; otherwise it runs EndMenu and clears the request
// afterwards. EndMenu repeats until a choice leaves it, and both routes to the main menu end in
// LeaveToMainMenu, which frees the game.
void CGameUI::CheckEndMenu() {
  if (uiControl && uiControl->mainMenuPending) {
    uiControl->mainMenuPending = 0;
    uiControl->endMenuPending = 0;
    PressAnyKey();
    LeaveToMainMenu();
    return;
  }
  if (!uiControl || !uiControl->endMenuPending) return;
  EndMenu();
  if (uiControl) uiControl->endMenuPending = 0;
}

void CGameUI::EndMenu() {
  for (;;) {
    if (!game) return;
    const int saveAllowed = uiControl && uiControl->saveAllowed;
    PrintLine("*** End Menu ***");
    PrintLine("Q: Quit game");
    PrintLine("M: Quit to main menu");
    PrintLine("R: Restart game (from current save)");
    PrintLine("L: Load game");
    if (saveAllowed) PrintLine("S: Save game");
    PrintF("> ");
    const int key = InputKey();
    // Tested before the key is looked at, so a program already quitting does not act on it or show
    // the menu again.
    if (IsQuitting()) return;
    switch (key) {
      case 'L': {
        PrintLine("Load Game");
        char path[kSavePathSize];
        if (!AskSaveName(path, sizeof path, true, game->loadName)) {
          PressAnyKey();
          continue;
        }
        // Only a successful load leaves the menu; after a failure the loop offers the choices
        // again.
        if (game->RestartFromSave(path)) return;
        continue;
      }
      case 'M':
        PrintLine("Main Menu");
        LeaveToMainMenu();
        return;
      case 'Q':
        PrintLine("Quit");
        PostQuit();
        return;
      case 'R':
        PrintLine("Restart");
        if (game->RestartFromSave(nullptr)) return;
        continue;
      case 'S':
        if (saveAllowed) {
          PrintLine("Save Game");
          game->SetMapSaveAllowed(1);
          game->SaveNamedGame();
        } else {
          PrintNewLine();
        }
        continue;
      case plat::kVkF12:
        if (game->CheatAllowed()) {
          PrintLine("(DEBUG EXIT)");
          if (uiControl && uiControl->uiMode == CGameUIControl::kModeNone) game->RefreshGameScreen();
          return;
        }
        PrintNewLine();
        continue;
      default:
        PrintNewLine();
        continue;
    }
  }
}

// The display and sidebar are cleared first because FreeGame destroys both, together with the
// game. Callers must not use the game afterwards.
void CGameUI::LeaveToMainMenu() {
  if (game) game->ClearDisplay();
  if (sidebar) sidebar->BlankRows();
  FreeGame();
  ReturnToMainMenu();
}

}  // namespace orvel
