// Seam: the cheat menu, which the game keys reach. It does the least its
// caller needs until the menu itself is built.
#include "world/game.h"

namespace orvel {

int CGame::CheatMenu() { return 1; }

}  // namespace orvel
