// Seams: operations of saves, save conversion, display dispatch, the key map,
// the first-person sets, the help text and the developer tools that game
// set-up and the menus call. Each does the least its caller needs until its
// owner builds it; the owner deletes the entry here (and its declaration in
// world/game.h or ui/pending_ops.h) when its own lands.
#include "ui/pending_ops.h"

#include <cstdio>

#include "framework/file_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "world/game.h"

namespace orvel {

// --- Save names and saves -----------------------------------------------------

bool CGame::SetLoadName(const char* name) { return UpdateAllocString(loadName, name) != 0; }
bool CGame::SetSaveName(const char* name) { return UpdateAllocString(saveName, name) != 0; }

int AskSaveName(char* path, std::size_t pathSize, int mustExist, OwnedText& holder) {
  PrintF("Please enter save name: ");
  char* name = nullptr;
  if (!InputLineDefault(&name, holder.get())) {
    PrintLine("Cancelled");
    return 0;
  }
  if (!UpdateAllocString(holder, name)) return 0;
  if (!JoinFolderPath(path, pathSize, "save", holder.get())) return 0;
  if (mustExist && !plat::IsDirectory(path)) {
    PrintLine("Invalid save, cancelled");
    return 0;
  }
  return 1;
}

// No map can be loaded yet, so play cannot begin.
int CGame::BeginPlay() {
  if (!ohDisplay) {
    PrintLine("ERROR: Map display undefined");
    return 0;
  }
  return 0;
}

// Nothing of a game can be written yet, so there is nothing to save.
int CGame::AskSaveOnQuit() { return 1; }

// No save slot, player character or map can be made or read yet: nothing
// is created or loaded.
int CGame::NewGameDChar() { return 0; }
int CGame::NewGameCreateChar() { return 0; }
int CGame::LoadCurrentGame() { return 0; }
int CGame::LoadNamedGame(const char*) { return 0; }
int CGame::RestartFromSave(const char*) { return 0; }
int CGame::ReloadCurrentGame() { return 0; }
int CGame::ConvertAndLoadGame(const char*) { return 0; }
int CGame::BugFixOption(int) { return 0; }
// No version warning can be read yet: go on.
int CGame::CheckSaveVersion(const char*) { return 1; }
int CGame::LoadChosenGame() {
  CmdPrompt();
  return 0;
}
int CGame::SaveNamedGame() {
  CmdPrompt();
  return 0;
}
// No map game data exists yet to carry the flag.
void CGame::SetMapSaveAllowed(int) {}

void CGameUI::SaveNamed() {
  if (!game || game->SaveNamedGame() != 1) return;
  if (game->saveName && UpdateAllocString(lastSaveName, game->saveName.get())) SaveGameState();
}

// --- Display dispatch ---------------------------------------------------------

int CGame::ClearDisplay() {
  if (displayOn && ohDisplay) ohDisplay->Clear();
  return 1;
}

int CGame::SetDisplayOn(int on) {
  if (on && !displayOn) {
    displayOn = 1;
    RedrawAll();
  } else if (!on && displayOn) {
    ClearDisplay();
    displayOn = 0;
  }
  return 1;
}

int CGame::AnimateDisplays(int on) {
  const int active = on && animate;
  if (ohDisplay) ohDisplay->SetAnimation(active);
  if (viewMapDisplay) viewMapDisplay->SetAnimation(active && vmAnimate);
  return 1;
}

int CGame::RearmTextPause() {
  if (!textPause) return 0;
  if (!cheatMode && textDisplay) textDisplay->SetAutoPause(true);
  return 1;
}

int CGame::GetAnimate() const { return animate; }
int CGame::SetAnimate(int value) {
  animate = static_cast<std::uint8_t>(value);
  return 1;
}

// --- Toggles, help and commands ----------------------------------------------

int CGame::CheatAllowed() const { return cheatAllowed ? 1 : 0; }
void CGame::SetVerbosity(int value) { verbosity = static_cast<std::uint8_t>(value); }
int CGame::GetVerbosity() const { return verbosity; }
int CGame::ToggleSound() { return 1; }
int CGame::ToggleTextPause() { return 1; }
int CGame::ToggleRedrawDebug() { return 1; }
// No help text exists yet: nothing shown.
int CGame::Help(const char*) { return 0; }
int CGame::HelpToFile() { return 1; }
int CGame::ReorderKnownSpellList() { return 1; }
int CGame::CenterViewMap(float, float) { return 1; }
int CGame::ScrollViewMap(int, int) { return 1; }
int CGame::CloseViewMap() { return 1; }
int CGame::CheatMenu() { return 1; }
int CGame::CmdPrompt() { return 1; }

// --- Sets, key map and tools --------------------------------------------------

int LoadFPVectorSets(CVPIList** tileSet, CVPIList** frameSet, int) {
  if (tileSet) *tileSet = nullptr;
  if (frameSet) *frameSet = nullptr;
  return 0;
}

int LoadCVMDisplayConfig(CMVDisplay*, int) { return 0; }

int LoadCreateKMLists(int, CVPList** unusedList, CVPList** overrideList) {
  if (unusedList) *unusedList = nullptr;
  if (overrideList) *overrideList = nullptr;
  return 1;
}

int VectorFrameDisplay(int) { return 1; }
int SoundTest() { return 1; }
int BitmapConversion() { return 1; }
int ImageViewer() { return 1; }
int UIDataFileStripTool() { return 1; }

}  // namespace orvel
