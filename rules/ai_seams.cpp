// Operations of later pieces that the creature AI calls. Each does the least
// its caller needs until the piece that owns it replaces it here (and moves
// its declaration in world/game.h).
#include "world/game.h"

namespace orvel {

// Zoom-map battles: none can begin, so none is running to end.
int CGame::StartZoomMap(int, int, CCreature*, int) { return 0; }
int CGame::ZoomAttackResult(int) { return 2; }

}  // namespace orvel
