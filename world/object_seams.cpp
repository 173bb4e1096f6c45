// Seams of the map-object code: see object_seams.h and the CGame operations
// below, each owned by a later piece.
#include "world/object_seams.h"

#include "world/game.h"

namespace orvel {

void DecEncCount(CRandomEncTable*) {}

// --- CGame operations of later pieces -----------------------------------------

// No encounter groups are recorded yet.
int CGame::RemoveZMEncInfo(std::uint16_t) { return 1; }

}  // namespace orvel
