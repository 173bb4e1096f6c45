// Seams of the map-object code: CGame operations owned by a later piece.
#include "world/game.h"

namespace orvel {

// No encounter groups are recorded yet.
int CGame::RemoveZMEncInfo(std::uint16_t) { return 1; }

}  // namespace orvel
