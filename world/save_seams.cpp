// Seams: operations of later pieces that saving and loading call, each
// doing the least its caller needs until the piece that owns it replaces it.
#include "world/save_seams.h"

#include "world/game.h"

namespace orvel {

// No enemy groups can exist yet, so there is no state to keep.
int SaveZMEncList(int, std::uint16_t, CVPILinkedList*) { return 1; }

}  // namespace orvel
