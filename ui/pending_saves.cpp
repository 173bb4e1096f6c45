// Seams: the save-slot operations of the game that game set-up and the menus
// call. Each does the least its caller needs: no save slot, player character
// or map can be made or read here, so nothing is created or loaded. The
// owner of saves deletes this file when its own definitions land.
#include "framework/text_facade.h"
#include "world/game.h"

namespace orvel {

bool CGame::SetLoadName(const char* text) { return UpdateAllocString(loadName, text) != 0; }
bool CGame::SetSaveName(const char* text) { return UpdateAllocString(saveName, text) != 0; }
bool CGame::GetSaveName(OwnedText& holder) const {
  return saveName && UpdateAllocString(holder, saveName.get()) != 0;
}

// No map can be loaded, so play cannot begin.
int CGame::BeginPlay() {
  if (!ohDisplay) PrintLine("ERROR: Map display undefined");
  return 0;
}

// Nothing of a game can be written, so there is nothing to save.
int CGame::AskSaveOnQuit() { return 1; }

int CGame::NewGameDChar() { return 0; }
int CGame::NewGameCreateChar() { return 0; }
int CGame::LoadCurrentGame() { return 0; }
int CGame::LoadNamedGame(const char*) { return 0; }
int CGame::RestartFromSave(const char*) { return 0; }
int CGame::ReloadCurrentGame() { return 0; }
// No version warning can be read: go on.
int CGame::CheckSaveVersion(const char*) { return 1; }
int CGame::LoadChosenGame() {
  CmdPrompt();
  return 0;
}
int CGame::SaveNamedGame() {
  CmdPrompt();
  return 0;
}
// No map game data exists to carry the flag.
void CGame::SetMapSaveAllowed(std::uint8_t) {}

}  // namespace orvel
