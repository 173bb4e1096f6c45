// Creatures hold their definitions by pointer. Whenever definitions are
// deleted or put back (the reversal of script changes, the definition
// commands), every creature of the map is bound again by its ids, so none
// keeps a freed one.
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"

namespace orvel {

void CGame::RebindCreatureDefs() {
  for (int i = 0; creatures && i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (!c) continue;
    c->def = c->defId && creatureDefs ? static_cast<CCreatureDef*>(creatureDefs->GetByIndex(c->defId - 1)) : nullptr;
    if (c->npcDefId) c->npcDef = npcDefs ? static_cast<CNPCDef*>(npcDefs->GetByIndex(c->npcDefId - 1)) : nullptr;
    if (c->def || c->hidden) continue;
    // Its definition is gone: off the map, as a creature of a temporary
    // definition, until the scenario makes the definition again.
    RemoveCellObject(c->x, c->y, kObjCreature, c->listId);
    c->hidden = 1;
    c->stateFlags |= CCreature::kStateTempDef;
    needRedraw = 1;
  }
}

}  // namespace orvel
