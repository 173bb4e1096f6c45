// Seams: operations of later pieces, each doing the least its caller needs
// until the piece that owns it replaces it here.
#include "world/game_seams.h"

#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "world/game.h"

namespace orvel {

void FreeZMEncList(CVPILinkedList* list) { delete list; }

}  // namespace orvel
