// Seams: operations of later pieces (stores, the inventory rules, attribute
// rules, the effect table) that talking and offering call. Each does the
// least its caller needs until its owner builds it; the owner deletes the
// entry here (and its declaration in world/game.h or rules/talking_seams.h).
#include "rules/talking_seams.h"

#include "framework/text_facade.h"
#include "world/game.h"

namespace orvel {

// No store list is loaded yet, so every store is missing.
int CGame::DoStore(std::uint16_t, CCreature*, int) {
  PrintLine("ERROR (DoStore): Missing store definitions");
  return 0;
}

}  // namespace orvel
