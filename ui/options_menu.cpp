// CGameUI: the Options menu of play (F2) with its Advanced and Bug Fix
// options.
#include <cstdlib>

#include "framework/app_window.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "world/game.h"

namespace orvel {
namespace {

// The low byte of the decimal value a typed line starts with.
int LineLowByte() {
  const char* line = InputLine(0);
  // A line without a leading number gives 0, which neither menu that asks here accepts. Only the
  // low byte counts: 260 gives 4 and -1 gives 255.
  return static_cast<int>(static_cast<unsigned long>(std::strtol(line, nullptr, 10)) & 0xFF);
}

}  // namespace

void CGameUI::SaveNamed() {
  // Any result but 1 ends here, so the interface's own state is written only after the game was
  // saved and its name copied to lastSaveName.
  if (!game || game->SaveNamedGame() != 1) return;
  if (game->GetSaveName(lastSaveName)) SaveGameState();
}

// A choice that breaks out of the switch ends in Reprompt. One that returns skips it, as with the
// spell list, where ReorderKnownSpellList has already called CmdPrompt and a second prompt would
// follow.
void CGameUI::OptionsMenu() {
  if (!game) return;
  if (textDisplay) textDisplay->SetAutoPause(false);
  static const char* const kLines[] = {
      "OPTIONS",
      "*** Options ***",
      "Q: Quit Game",
      "M: Quit to Main Menu",
      "S: Save Game",
      "L: Load Game",
      "R: Restart Game (from current save)",
      "N: Toggle Sound",
      "A: Toggle Animation",
      "P: Toggle Text Pause",
      "V: Set Verbosity",
      "K: Reorder Known Spell List",
      "F1: Output help to text file",
      "F2: Advanced options",
  };
  for (const char* line : kLines) PrintLine(line);
  game->RearmTextPause();
  PrintF("> ");
  switch (InputKey()) {
    case 'A': {
      PrintLine("Toggle Animation");
      // The new value is the opposite of the current one. The game keeps it in either case, but
      // the displays are told only while they are shown.
      const int animate = game->GetAnimate() ? 0 : 1;
      game->SetAnimate(animate);
      if (displaysShown) game->AnimateDisplays(animate);
      PrintLineF("Animation: %d", animate);
      break;
    }
    case 'K':
      PrintLine("Reorder Known Spell List");
      game->ReorderKnownSpellList();
      return;
    case 'L':
      PrintLine("Load Game");
      game->LoadChosenGame();
      return;
    case 'M':
      PrintLine("Main Menu");
      // A refusal goes on to Reprompt and play continues; a confirmed choice returns without a
      // prompt, since play is being left.
      if (!ConfirmQuit()) break;
      PrintNewLine();
      LeaveToMainMenu();
      return;
    case 'N':
      PrintLine("Toggle Sound On/Off");
      game->ToggleSound();
      break;
    case 'P':
      PrintLine("Toggle Text Pause On/Off");
      game->ToggleTextPause();
      break;
    case 'Q':
      PrintLine("Quit");
      if (ConfirmQuit()) {
        PostQuit();
        return;
      }
      break;
    case 'R':
      PrintLine("Restart");
      PrintF("Are you sure you want to restart? ");
      // Answering no leaves the running game as it is and only prompts again.
      if (!GetYesNo()) break;
      PrintNewLine();
      game->ReloadCurrentGame();
      return;
    case 'S':
      PrintLine("Save Game");
      SaveNamed();
      return;
    case 'V': {
      PrintLineF("Set Verbosity (current %d)", game->GetVerbosity());
      PrintLine("1: Minimum messages");
      PrintLine("2: Standard messages");
      PrintLine("3: Extra messages");
      PrintLine("4: Advanced messages");
      PrintF("Level? ");
      const int level = LineLowByte();
      // Zero, a blank line or a level above 4 keeps the current verbosity, and no "Done" is
      // printed.
      if (level >= 1 && level <= 4) {
        game->SetVerbosity(level);
        PrintLine("Done");
      }
      break;
    }
    case plat::kVkF1:
      PrintLine("Output help to text file");
      game->HelpToFile();
      return;
    case plat::kVkF2:
      // The submenu does its own prompting, so returning here avoids a second Reprompt.
      AdvancedOptionsMenu();
      return;
    default:
      PrintNewLine();
      break;
  }
  Reprompt();
}

// It works like OptionsMenu: the list is printed, one key is read, and choices that break out
// share the Reprompt at the end.
void CGameUI::AdvancedOptionsMenu() {
  if (!game) return;
  if (textDisplay) textDisplay->SetAutoPause(false);
  PrintLine("ADVANCED OPTIONS");
  PrintLine("*** Advanced Options ***");
  PrintLine("B: Bug fix options");
  PrintLine("D: Toggle Debug Messages");
  PrintLine("R: Toggle Redraw Debug Mode");
  PrintLine("W: Toggle Draw Mode");
  game->RearmTextPause();
  PrintF("> ");
  switch (InputKey()) {
    case 'B':
      BugFixMenu();
      return;
    case 'D':
      PrintLine("Toggle DBG");
      ToggleDebugMessages();
      // The flag is read after the toggle, so the line tells the new state.
      PrintLine(gDebugMessages ? "DBG ON" : "DBG OFF");
      break;
    case 'R':
      PrintLine("Toggle Redraw DBG");
      game->ToggleRedrawDebug();
      break;
    case 'W': {
      PrintLine("Toggle Draw Mode");
      // The mode is noted before the change because both the request and the message below depend
      // on it. Without a display it is 0, and the next test then reports the failure.
      const int wasOn = ohDisplay && ohDisplay->GetFSBMode();
      if (!ohDisplay || !ohDisplay->SetFSBMode(wasOn ? 0 : 1)) {
        PrintLine("Failed to initialize FSB mode");
        return;
      }
      PrintLine(wasOn ? "Standard Mode" : "FSB Mode");
      break;
    }
    default:
      PrintNewLine();
      break;
  }
  Reprompt();
}

void CGameUI::BugFixMenu() {
  if (!game) return;
  if (textDisplay) textDisplay->SetAutoPause(false);
  PrintLine("BUG FIX OPTIONS");
  PrintLine("*** Bug Fix Options ***");
  PrintLine("1: Remove invalid exit point");
  PrintLine("2: Recalculate attribute-related values");
  game->RearmTextPause();
  PrintF("> ");
  // This menu reads a whole typed line instead of a single key, so the choice needs RETURN. As
  // only the low byte is kept, 257 counts as option 1.
  const int option = LineLowByte();
  // A valid option is handed to the game with no Reprompt here; anything else, a blank line
  // included, only prompts again.
  if (option == 1 || option == 2)
    game->BugFixOption(option);
  else
    Reprompt();
}

}  // namespace orvel
