// Operations of later pieces that the combat rules call. Until their pieces
// land each does the least its caller needs: no target chosen.
#include "world/game.h"

namespace orvel {

// Ranged targeting: no target can be chosen yet, as if cancelled.
int CGame::AttackTarget(const char*) {
  CmdPrompt();
  return 1;
}

}  // namespace orvel
