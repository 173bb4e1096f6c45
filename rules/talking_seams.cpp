// Seams: operations of later pieces (stores, the inventory rules, attribute
// rules, the effect table) that talking and offering call. Each does the
// least its caller needs until its owner builds it; the owner deletes the
// entry here (and its declaration in world/game.h or rules/talking_seams.h).
#include "rules/talking_seams.h"

#include "framework/text_facade.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {

// No store list is loaded yet, so every store is missing.
int CGame::DoStore(std::uint16_t, CCreature*, int) {
  PrintLine("ERROR (DoStore): Missing store definitions");
  return 0;
}

// Only the attribute itself changes; the values derived from it follow when
// the attribute rules land.
int CGame::AdjustAttrib(int attribute, int change) {
  if (!pc) return 0;
  if (attribute < 0 || attribute >= kAttributeCount) {
    PrintLineF("ERROR (AdjustAttrib): Invalid type %d", attribute);
    return 0;
  }
  int value = pc->attributes[attribute] + change;
  pc->attributes[attribute] = static_cast<std::uint16_t>(value < 1 ? 1 : value);
  return 1;
}


}  // namespace orvel
