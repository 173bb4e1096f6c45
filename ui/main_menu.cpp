// CGameUI: the main menu (UI mode 1) with its sub-menus, and the way back to
// it from a game.
#include <cstdio>
#include <cstdlib>

#include "framework/app_window.h"
#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "shell/save_folder_lock.h"
#include "ui/dev_tools.h"
#include "world/save_paths.h"
#include "world/game.h"

namespace orvel {
namespace {

constexpr float kCentre = 0.5f;

// The decimal value a typed line starts with; 0 for none.
long LineValue(const char* line) { return line ? std::strtol(line, nullptr, 10) : 0; }

}  // namespace

// The mode and the current text display are switched before the menu is drawn. DisplayMainMenu
// alone only redraws, which is enough for callers that never left the menu.
int CGameUI::ReturnToMainMenu() {
  if (uiControl) uiControl->uiMode = CGameUIControl::kModeMainMenu;
  if (fullText) fullText->EnableCaret(true);
  SwitchTextDisplay(fullText.get());
  DisplayMainMenu();
  return 1;
}

void CGameUI::DisplayMainMenu() {
  CTextDisplay* d = fullText.get();
  if (!d) return;
  d->Clear();
  d->SetRowAligned(0.25f, 18);
  d->PrintAligned(kCentre, "Orvel Engine", true);
  d->Print("", true);
  d->PrintAligned(kCentre, "A tile-based role-playing game engine", true);
  d->Print("", true);
  d->Print("", true);
  char line[64];
  std::snprintf(line, sizeof line, "Scenario ID: %d", static_cast<int>(dataSet));
  d->PrintAligned(kCentre, line, true);
  if (title) {
    d->SetMarginFraction(0.05f);
    d->PrintAlignedWrap(kCentre, title.get(), true);
  }
  d->Print("", true);
  d->Print("", true);
  d->PrintAlignedMargin(kCentre, "1: Start new game (default character)", true);
  static const char* const kEntries[] = {
      "2: Start new game (create character)", "3: Load and start current game",
      "4: Load and start saved game",         "S: Set scenario ID",
      "A: Advanced options",                  "Q: Quit",
  };
  for (const char* entry : kEntries) d->PrintClipped(entry, true);
  d->Print("", true);
  d->Print("CHOICE: ", false);
}

// Handles key presses in two steps: the first switch echoes the choice and the second acts on it.
// D does the same as S; F1 redraws the menu, while F2 and F11 open entries the menu does not list.
int CGameUI::MainMenuHandler(std::uint32_t message, std::uint64_t wParam) {
  if (message != plat::kMsgKeyDown) return 1;
  const int key = static_cast<int>(wParam);
  switch (key) {
    // The echo must come first, because the actions print their own prompts and messages after it.
    // A is not echoed here; its sub-menu clears the display.
    case '1': case '2': case '3': case '4': case 'S': case 'D': case 'Q':
      PrintLineF("%c", key);
      break;
    default:
      break;
  }
  switch (key) {
    case '1':
      MenuNewGame(0);
      break;
    case '2':
      MenuNewGame(1);
      break;
    case '3':
      MenuLoadCurrentGame();
      break;
    case '4':
      MenuLoadSavedGame();
      break;
    case 'S':
    case 'D':
      MenuSetScenario();
      break;
    case 'A':
      MenuAdvancedOptions();
      break;
    case 'Q':
      if (ConfirmQuit())
        PostQuit();
      else
        DisplayMainMenu();
      break;
    case plat::kVkF1:
      DisplayMainMenu();
      break;
    case plat::kVkF2:
      MenuSpecialOptions();
      break;
    case plat::kVkF11:
      PrintLine("Test Routine");
      TestRoutine();
      DisplayMainMenu();
      break;
    default:
      break;
  }
  return 1;
}

// Scenario 0 means that none is chosen. On refusal the menu has already been redrawn, so callers
// just return.
int CGameUI::MenuHasScenario() {
  if (dataSet != 0) return 1;
  PrintLine("Please select a valid scenario first");
  PressAnyKey();
  DisplayMainMenu();
  return 0;
}

// The way out for failures after InitGame has succeeded: it drops the half-made game, then waits
// for a key so that the message can be read before the menu clears the display.
void CGameUI::BackToMainMenu() {
  FreeGame();
  PressAnyKey();
  ReturnToMainMenu();
}

void CGameUI::MenuNewGame(int createCharacter) {
  if (!MenuHasScenario()) return;
  if (!InitGame()) {
    DisplayMainMenu();
    return;
  }
  PrintNewLine();
  const int made = createCharacter ? game->NewGameCreateChar() : game->NewGameDChar();
  // 1 is success. A 2 counts as the player's cancel only when creating a character; from the
  // default-character path it is reported as an error like other values.
  if (made != 1) {
    PrintLine(createCharacter && made == 2 ? "Canceled" : "ERROR: Failed to create new game");
    BackToMainMenu();
    return;
  }
  if (!StartGame()) BackToMainMenu();
}

void CGameUI::MenuLoadCurrentGame() {
  if (!MenuHasScenario()) return;
  // Under a linked save folder the start says why no save is there.
  if (!CurrentSaveExists() && !SaveFolderIsLink()) {
    PrintLine("Current save does not exist");
    PressAnyKey();
    DisplayMainMenu();
    return;
  }
  MenuStartSavedGame(nullptr);
}

void CGameUI::MenuLoadSavedGame() {
  if (!MenuHasScenario()) return;
  char path[kSavePathSize];
  // When no name is obtained, the menu comes back before InitGame has run, so there is no new game
  // to free.
  if (!AskSaveName(path, sizeof path, true, lastSaveName)) {
    PressAnyKey();
    DisplayMainMenu();
    return;
  }
  MenuStartSavedGame(path);
}

// A null folder stands for the current save, and otherwise it names the saved game to load. Both
// menu entries meet here after their own checks.
void CGameUI::MenuStartSavedGame(const char* folder) {
  if (!InitGame()) {
    DisplayMainMenu();
    return;
  }
  PrintNewLine();
  // A result of 2 stops the load without a further message from here; other results go on to
  // loading.
  if (game->CheckSaveVersion(folder) == 2) {
    BackToMainMenu();
    return;
  }
  if (!(folder ? game->LoadNamedGame(folder) : game->LoadCurrentGame())) {
    PrintLine(folder ? "ERROR: Failed to load saved game" : "ERROR: Failed to load current game");
    BackToMainMenu();
    return;
  }
  if (!StartGame()) BackToMainMenu();
}

void CGameUI::MenuSetScenario() {
  PrintF("Scenario ID? ");
  const long b = LineValue(InputLine(0));
  // Zero, a negative number or text without a leading number leaves the settings and the scenario
  // as they were.
  if (b > 0) {
    // The settings are reset before the new file is read, so a failed read cannot fall back to the
    // former scenario. That is why dataSet becomes 0 below, which makes MenuHasScenario refuse to
    // start a game.
    ResetConfig();
    char path[64];
    std::snprintf(path, sizeof path, "DATA%ld\\main.cfg", b);
    // A number past the 16-bit scenario id would name one folder and play
    // another, so it counts as a settings file that cannot be read.
    if (b <= 0xFFFF && ReadMainConfig(path)) {
      // The limit above keeps this cast exact: 65537 would otherwise open DATA65537 and store
      // scenario 1.
      dataSet = static_cast<std::uint16_t>(b);
      // A game object left from the former scenario must not outlive the change.
      FreeGame();
    } else {
      PrintLineF("ERROR: Failed to read config file (%s)", path);
      PressAnyKey();
      dataSet = 0;
    }
  }
  DisplayMainMenu();
}

void CGameUI::CentredMenuHeading(const char* heading, const char* firstEntry, int blockRows) {
  CTextDisplay* d = fullText.get();
  if (!d) return;
  d->Clear();
  d->SetRowAligned(kCentre, blockRows);
  d->PrintAligned(kCentre, heading, true);
  d->Print("", true);
  d->PrintAlignedMargin(kCentre, firstEntry, true);
}

void CGameUI::MenuAdvancedOptions() {
  CentredMenuHeading("Advanced Options Menu", "1: Convert and load from old save", 9);
  PrintNewLine();
  PrintF("CHOICE: ");
  // Keys other than 1 count as no choice and lead back to the main menu.
  if (InputKey() != '1') {
    PrintLine("NONE");
    PressAnyKey();
    DisplayMainMenu();
    return;
  }
  PrintLine("1");
  char path[kSavePathSize];
  // An empty local text is passed in place of lastSaveName, so this prompt does not involve the
  // name used for ordinary loads.
  OwnedText noDefault;
  if (!AskSaveName(path, sizeof path, true, noDefault)) {
    PressAnyKey();
    DisplayMainMenu();
    return;
  }
  if (!InitGame()) {
    DisplayMainMenu();
    return;
  }
  PrintNewLine();
  // Only a conversion result of 1 goes on to StartGame. A failure of either ends in the same
  // clean-up below.
  if (game->ConvertAndLoadGame(path) == 1 && StartGame()) return;
  BackToMainMenu();
}

void CGameUI::MenuSpecialOptions() {
  CentredMenuHeading("Special Options Menu", "A: Vector Frame Display", 9);
  static const char* const kTools[] = {"B: Sound Set Player", "C: Bitmap Conversion Tool",
                                       "D: Image Viewer", "E: Data File Strip Tool",
                                       "F: Benchmarks"};
  for (const char* entry : kTools) PrintLine(entry);
  PrintNewLine();
  PrintF("CHOICE: ");
  const int key = InputKey();
  // The choice is read while the menu is still on the full-window text. The tools then run with
  // textDisplay as the current display, and fullText is put back before the main menu is drawn.
  SwitchTextDisplay(textDisplay.get());
  switch (key) {
    case 'A': VectorFrameDisplay(dataSet); break;
    case 'B': SoundTest(); break;
    case 'C': BitmapConversion(); break;
    case 'D': ImageViewer(); break;
    case 'E': UIDataFileStripTool(); break;
    case 'F': BenchmarkMenu(); break;
    // F2 again, from inside this menu, opens the debug options, which the list above does not
    // show.
    case plat::kVkF2: DebugOptionsMenu(); break;
    default: break;
  }
  SwitchTextDisplay(fullText.get());
  DisplayMainMenu();
}

int CGameUI::CurrentSaveExists() {
  char folder[kSavePathSize];
  char pcFile[kSavePathSize];
  MakeSaveDirPath(folder, sizeof folder, dataSet);
  MakePCFileName(pcFile, sizeof pcFile, dataSet);
  // The folder alone is not enough: without the character file there is no save to load.
  return plat::IsDirectory(folder) && FileExists(pcFile) ? 1 : 0;
}

}  // namespace orvel
