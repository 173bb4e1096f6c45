// Free operations of later pieces that saving and loading call. Each does
// the least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in save_seams.cpp).
#pragma once

#include <cstdint>

namespace orvel {

class CVPILinkedList;

// "egsave<map>.dat" of the slot: the saved enemy groups; a missing list
// writes nothing and succeeds.
int SaveZMEncList(int dataSet, std::uint16_t mapId, CVPILinkedList* list);

}  // namespace orvel
