// The first display of a started game, the direct map change and the two
// small commands that every play view shares.
#include "framework/text_facade.h"
#include "shell/game_ui_control.h"
#include "world/game.h"

namespace orvel {

int CGame::BeginPlay() {
  if (!ohDisplay) {
    PrintLine("ERROR: Map display undefined");
    return 0;
  }
  showPCTile = 1;
  if (!tileMap) {
    itemSecurityPending = 0;
    if (!LoadMap(startMap)) return 0;
  }
  PlacePCCreature();
  DisplaySBStatus();
  RunMapStartScript();
  CheckRunTurnScript();
  if (!RedrawAll()) return 0;
  cheatMode = 0;
  // A start or turn script that ended the game (a win, a death) leaves it
  // ended: no command is taken and the End Menu follows.
  if (uiControl && (uiControl->endMenuPending || uiControl->mainMenuPending)) return 1;
  acceptCommands = 1;
  RunPositionTriggers();
  mapJustEntered = 0;
  if (dark) PrintLine("IT'S DARK!");
  FinishTurn();
  return 1;
}

int CGame::JumpToMap(std::uint16_t map) {
  itemSecurityPending = 0;
  if (!LoadMap(map)) return 0;
  RunMapStartScript();
  return RedrawAll();
}

void CGame::IllegalCommand() {
  if (!acceptCommands) return;
  PrintLine("-ILLEGAL COMMAND!");
  CmdPrompt();
}

int CGame::QuickHelp() {
  int result = Help(nullptr);
  Reprompt();
  return result;
}

}  // namespace orvel
