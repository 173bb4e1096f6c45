// Seams: operations of later pieces that the command keys, the commands and
// the help call. Each does the least its caller needs until its owner builds
// it; the owner deletes the entry here (and its declaration in world/game.h)
// when its own lands.
#include "world/game.h"

namespace orvel {

// The script console comes later: nothing changes.
int CGame::console() { return 1; }

}  // namespace orvel
