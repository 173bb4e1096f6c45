// The parts of CGameUI that the player interface, the map displays and the
// game state provide. Until they exist, each does the least its caller needs:
// nothing is shown and nothing fails.
#include "shell/game_ui.h"

namespace orvel {

// Nothing can make these objects yet; their owners' deletes go here.
void VFrameSetDeleter::operator()(CVPIList*) const {}
void VTileSetDeleter::operator()(CVPIList*) const {}

}  // namespace orvel
