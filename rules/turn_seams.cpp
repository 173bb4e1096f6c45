// Rules of later pieces that a world turn calls. Until their pieces land each
// does the least the turn needs: the world turn goes on (result 2).
#include "world/game.h"

namespace orvel {

// Random encounters: no encounter table can be loaded yet.
int CGame::CheckRandomEnc() { return 2; }
// Zoom-map battles: none can begin yet, so there is nothing to retreat from.
int CGame::ZoomRetreat(int) { return 1; }

}  // namespace orvel
