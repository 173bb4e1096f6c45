// The creature on top of a cell of the current map, read straight from the
// cell's stack: the look-up that every target search makes of every cell
// round every hunter, kept inline.
#pragma once

#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/q_map.h"

namespace orvel {

// Null off the map, for an empty cell or one whose top is no creature.
inline CCreature* CreatureOnCell(const CGame& game, int x, int y) {
  const CQMapEntry* top = game.qmap ? game.qmap->GetTop(x, y, kObjCreature) : nullptr;
  if (!top || !game.creatures || top->id < 1) return nullptr;
  return static_cast<CCreature*>(game.creatures->GetByIndex(top->id - 1));
}

}  // namespace orvel
