// Seams: operations of later pieces that the command keys, the commands and
// the help call. Each does the least its caller needs until its owner builds
// it; the owner deletes the entry here (and its declaration in
// ui/command_seams.h or world/game.h) when its own lands.
#include "ui/command_seams.h"

#include "framework/text_facade.h"
#include "world/game.h"

namespace orvel {
namespace {

// A command whose rules come later: its word and the prompt, no time spent.
int PendingCommand(CGame& game, const char* word) {
  if (!game.acceptCommands) return 1;
  PrintLine(word);
  game.CmdPrompt();
  return 1;
}

}  // namespace

// --- Displays ------------------------------------------------

// The first-person display cannot step its animation yet: the step stays.
int StepFPAnimation(CMVDisplay*, int, int* newStep) {
  if (newStep) *newStep = 0;
  return 1;
}

// The first-person display has nothing rendered to show yet.
int ShowFPDisplay(CMVDisplay*) { return 1; }

// --- Commands of later pieces -------------------------------------------------

int CGame::Board() { return PendingCommand(*this, "BOARD"); }
int CGame::Cast() { return PendingCommand(*this, "CAST"); }
int CGame::Fire() { return PendingCommand(*this, "FIRE"); }
int CGame::Launch() { return PendingCommand(*this, "LAUNCH"); }
int CGame::Magic() { return PendingCommand(*this, "MAGIC"); }
int CGame::Xit() { return PendingCommand(*this, "EXIT"); }
// The script console comes later: nothing changes.
int CGame::console() { return 1; }

}  // namespace orvel
