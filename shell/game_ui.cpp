// CGameUI: construction, start-up, destruction and the routing of every
// window message.
#include "shell/game_ui.h"

#include <new>
#include <vector>

#include "framework/folder_journal.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/tile_set.h"
#include "shell/game_state_file.h"
#include "shell/save_folder_lock.h"
#include "shell/save_slots.h"

namespace orvel {
namespace {

// The map display of the UI mode takes the tick: 2 overhead, 3 first
// person, 4 view map.
void AnimateMapDisplay(int mode, CMDisplay* overhead, CMVDisplay* firstPerson, CMDisplay* viewMap,
                       int tick) {
  if (mode == CGameUIControl::kModeFirstPerson) {
    if (firstPerson) firstPerson->AnimationTick(static_cast<unsigned>(tick));
    return;
  }
  CMDisplay* display = mode == CGameUIControl::kModeOverhead  ? overhead
                       : mode == CGameUIControl::kModeViewMap ? viewMap
                                                              : nullptr;
  if (display) display->AnimationTick(static_cast<unsigned>(tick));
}

// What the player is told at start of a slot whose journal the recovery
// had to leave, and what can be done about it.
void ReportLeftJournal(const JournalLeft& j) {
  const char* slot = j.folder.c_str();
  switch (j.why) {
    case EJournalLeft::kHeld:
      PrintLineF("WARNING: %s is in use by another running engine: its game is not loaded, saved or started anew "
                 "here until that engine ends",
                 slot);
      break;
    case EJournalLeft::kDamaged:
      PrintLineF("WARNING: The list of changes of %s is damaged (%s): its game cannot be loaded or saved; start a "
                 "new game or load a saved game in its place",
                 slot, j.reason.c_str());
      break;
    default:
      PrintLineF("WARNING: The last save of %s is not all in place (%s): clear the way and start again, or load a "
                 "saved game in its place",
                 slot, j.reason.c_str());
      break;
  }
}

}  // namespace

void GameUIDeleter::operator()(CBArraySet* frameSet) const { delete frameSet; }
void GameUIDeleter::operator()(CTileSet* tileSet) const { delete tileSet; }

CGameUI::CGameUI() = default;

CGameUI::~CGameUI() {
  SetWindowApp(nullptr);
  // The facade must not keep pointing at displays that are about to go.
  SetTextDisplay(nullptr);
  InitTextFacade(nullptr);
  plat::SetIdleHook(nullptr);
  plat::SetDumpProvider(nullptr);
  game.reset();
  saveFolderLock.reset();
  title.reset();
  keyInput.reset();
  textDisplay.reset();
  fullText.reset();
  sidebar.reset();
  ohDisplay.reset();
  ohFrameSet.reset();
  ohTileSet.reset();
  fpDisplay.reset();
  fpTileSet.reset();
  fpFrameSet.reset();
  vmDisplay.reset();
  vmTileSet.reset();
  vmFrameSet.reset();
  vmaTileSet.reset();
  vmaFrameSet.reset();
  imageDisplay.reset();
  uiControl.reset();
  fontSpec.reset();
  lastSaveName.reset();
}

int CGameUI::Init() {
  const std::string triedConfig = ConfigPath();
  const int configRead = ReadMainConfig(configName);
  RelativeWindowSize();
  if (!CreateMainWindow(0, fullScreen, windowWidth, windowHeight)) {
    ShowMessageBox("ERROR: Could not create main window");
    return 0;
  }
  if (!CreateMainTextDisplay()) {
    ShowMessageBox("ERROR: Could not create text display");
    return 0;
  }
  if (!CreateFullText()) {
    PrintLine("ERROR: Could not create FS text display");
    PressAnyKey();
    return 0;
  }
  uiControl.reset(new (std::nothrow) CGameUIControl());
  if (!uiControl) {
    PrintLine("ERROR: Could not create CGameUIControl object");
    PressAnyKey();
    return 0;
  }
  SetWindowApp(this);
  // The headless runner writes unfinished lines when the engine waits, and
  // dumps what the displays show.
  plat::SetIdleHook(CTextDisplay::FlushPendingTranscript);
  plat::SetDumpProvider([this] { return CTextDisplay::BuildDump(uiControl ? uiControl->uiMode : 0); });
  if (!configRead) PrintLineF("ERROR: Unable to read config file \"%s\"", triedConfig.c_str());
  // A save or slot replacement that a kill cut short is finished or rolled
  // back before anything reads the save folder; a slot that cannot be made
  // whole so is named, with what the player can do. While another engine
  // plays there, what it has under way is no replacement cut short: the
  // folder is left alone, and held here while it is recovered.
  if (SaveFolderIsLink()) {
    ReportSaveFolderLink("WARNING");
  } else if (plat::FileLock recovering = TryHoldSaveFolder(); !recovering && SaveFolderInUse()) {
    ReportSaveFolderInUse("WARNING");
  } else {
    std::vector<JournalLeft> left;
    RecoverFolders(plat::kSaveFolderName, IsSlotFolderName, &left);
    for (const JournalLeft& j : left) ReportLeftJournal(j);
    ClearLeftGameState();
  }
  LoadGameState();
  ReturnToMainMenu();
  return 1;
}

int CGameUI::HandleMessage(plat::Window, std::uint32_t message, std::uint64_t wParam,
                           std::int64_t, std::int64_t*) {
  if (message == plat::kMsgDestroy) {
    PostQuit();
    return 1;
  }
  // Closing the window (its button, or a signal to end) is never dropped:
  // whatever waits, the default processing destroys the window, and every
  // wait ends once the quit is posted.
  if (message == plat::kMsgClose) return 0;
  if (message == plat::kMsgPaint) {
    ValidatePaint();  // and on: the text display and the mode redraw
  } else if (message == plat::kMsgKeyDown && wParam == plat::kVkF9) {
    ToggleFullText();
    return 1;
  } else if (message == plat::kMsgTimer) {
    AnimateMapDisplay(uiControl ? uiControl->uiMode : 0, ohDisplay.get(), fpDisplay.get(), vmDisplay.get(),
                      animTick);
    if (++animTick > timerCountMax) animTick = 0;
    return 1;
  }
  if (keyInput && keyInput->HandleMessage(message, wParam)) return 1;
  if (GetSleepDepth() > 0) return 1;
  // A mode handler is never re-entered by input that reaches it through a
  // pump inside it; a repaint may come through.
  if (inModeHandler_ && message != plat::kMsgPaint) return 1;
  if (!RunModeHandler(message, wParam)) {
    PrintLine("ERROR (GAME UI): Error in game routine");
    if (game) Reprompt();
  }
  return 0;
}

int CGameUI::RunModeHandler(std::uint32_t message, std::uint64_t wParam) {
  unsigned char outer = inModeHandler_;
  inModeHandler_ = 1;
  int result = 1;
  const int mode = uiControl ? uiControl->uiMode : 0;
  switch (mode) {
    case CGameUIControl::kModeMainMenu:
      result = MainMenuHandler(message, wParam);
      break;
    case CGameUIControl::kModeOverhead:
      result = OHHandler(message, wParam);
      break;
    case CGameUIControl::kModeFirstPerson:
      result = FPHandler(message, wParam);
      break;
    case CGameUIControl::kModeViewMap:
      result = VMHandler(message, wParam);
      break;
    case CGameUIControl::kModeImage:
      result = ImageHandler(message, wParam);
      break;
    default:
      break;
  }
  inModeHandler_ = outer;
  return result;
}

int CGameUI::RelativeWindowSize() {
  if (relWindowWidth == 0 && relWindowHeight == 0) return 1;
  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(&screenWidth, &screenHeight);
  if (relWindowWidth != 0)
    windowWidth = TruncateToInt(static_cast<float>(screenWidth) * relWindowWidth);
  if (relWindowHeight != 0)
    windowHeight = TruncateToInt(static_cast<float>(screenHeight) * relWindowHeight);
  return 1;
}

}  // namespace orvel
