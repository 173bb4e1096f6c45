// Free operations that the game object's teardown calls and whose owners
// come later. Each does the least the caller needs until its owner replaces
// it (deleting the declaration here and the definition in game_seams.cpp):
// the lists cannot hold objects yet, since nothing creates those objects.
#pragma once

namespace orvel {

class CVPIList;
class CVPILinkedList;

// Destroy every object held, then the list; a null list is nothing.
void FreeZMEncList(CVPILinkedList* list);

}  // namespace orvel
