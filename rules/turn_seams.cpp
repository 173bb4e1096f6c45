// Rules of later pieces that a world turn calls. Until their pieces land each
// does the least the turn needs.
#include "world/game.h"

namespace orvel {

// Zoom-map battles: none can begin yet, so there is nothing to retreat from.
int CGame::ZoomRetreat(int) { return 1; }

}  // namespace orvel
