// Creatures hold their definitions by pointer. Whenever definitions are
// deleted or put back (the reversal of script changes, the definition
// commands), every creature of the map and of the maps held in memory is
// bound again by its ids, so none keeps a freed one.
#include <vector>

#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_buffer.h"
#include "world/q_map.h"

namespace orvel {

namespace {

// Binds a creature again by its ids; false when its definition is gone and
// it is not already off the map.
bool Rebind(CCreature* c, CVPList* creatureDefs, CVPList* npcDefs) {
  c->def = c->defId && creatureDefs ? static_cast<CCreatureDef*>(creatureDefs->GetByIndex(c->defId - 1)) : nullptr;
  if (c->npcDefId) c->npcDef = npcDefs ? static_cast<CNPCDef*>(npcDefs->GetByIndex(c->npcDefId - 1)) : nullptr;
  return c->def || c->hidden;
}

// Its definition is gone: off the map, as a creature of a temporary
// definition, until the scenario makes the definition again.
void SetAside(CCreature* c) {
  c->hidden = 1;
  c->stateFlags |= CCreature::kStateTempDef;
}

}  // namespace

void CGame::RebindCreatureDefs() {
  // Every creature is bound first: taking one off its cell redraws the
  // cell from the definitions of whatever else stands there.
  std::vector<CCreature*> gone;
  for (int i = 0; creatures && i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (c && !Rebind(c, creatureDefs.get(), npcDefs.get())) gone.push_back(c);
  }
  for (CCreature* c : gone) {
    RemoveCellObject(c->x, c->y, kObjCreature, c->listId);
    SetAside(c);
    needRedraw = 1;
  }
  // The maps held in memory keep creatures too; none may keep a freed one.
  for (int b = 0; mapBuffers && b < mapBuffers->GetCount(); ++b) {
    auto* buffer = static_cast<CMapBuffer*>(mapBuffers->GetAt(b));
    if (!buffer || !buffer->creatures) continue;
    for (int i = 0; i < buffer->creatures->GetCount(); ++i) {
      auto* c = static_cast<CCreature*>(buffer->creatures->GetByIndex(i));
      if (!c || Rebind(c, creatureDefs.get(), npcDefs.get())) continue;
      int depth = 0;
      if (buffer->qmap) buffer->qmap->RemoveObject(&depth, c->x, c->y, kObjCreature, c->listId, true);
      SetAside(c);
    }
  }
}

}  // namespace orvel
