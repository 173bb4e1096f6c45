// Seams: operations of later pieces that the command keys, the commands and
// the help call. Each does the least its caller needs until its owner builds
// it; the owner deletes the entry here (and its declaration in world/game.h)
// when its own lands.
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

// --- Commands of later pieces -------------------------------------------------

int CGame::Launch() { return PendingCommand(*this, "LAUNCH"); }
// The script console comes later: nothing changes.
int CGame::console() { return 1; }

}  // namespace orvel
