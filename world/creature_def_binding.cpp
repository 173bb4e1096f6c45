// Creatures hold their definitions by pointer. Whenever definitions are
// deleted or put back (the reversal of script changes, the definition
// commands), every creature of the map and of the maps held in memory is
// bound again by its ids, so none keeps a freed one. A creature made from
// a definition that a script replaced keeps it while the reversal list
// holds it for the undo.
#include <vector>

#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "script/rev_record.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_buffer.h"
#include "world/q_map.h"

namespace orvel {

namespace {

// The definitions replaced by scripts that the reversal list keeps alive.
class KeptDefinitions {
 public:
  explicit KeptDefinitions(const CVPList* revList) : revList_(revList) {}
  bool Holds(const void* definition) const {
    for (int i = 0; definition && revList_ && i < revList_->GetCount(); ++i) {
      const auto* record = static_cast<const CRevRecord*>(revList_->GetByIndex(i));
      if (record && (record->kind == kRevCreatureDef || record->kind == kRevNPCDef) && record->Keeps(definition))
        return true;
    }
    return false;
  }

 private:
  const CVPList* revList_;
};

// Binds a creature again by its ids, unless the reversal list keeps the
// definition it has; false when its definition is gone and it is not
// already off the map.
bool Rebind(CCreature* c, CVPList* creatureDefs, CVPList* npcDefs, const KeptDefinitions& kept) {
  if (!kept.Holds(c->def))
    c->def = c->defId && creatureDefs ? static_cast<CCreatureDef*>(creatureDefs->GetByIndex(c->defId - 1)) : nullptr;
  if (c->npcDefId && !kept.Holds(c->npcDef))
    c->npcDef = npcDefs ? static_cast<CNPCDef*>(npcDefs->GetByIndex(c->npcDefId - 1)) : nullptr;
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
  const KeptDefinitions kept(tcRevList.get());
  for (int i = 0; creatures && i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (c && !Rebind(c, creatureDefs.get(), npcDefs.get(), kept)) gone.push_back(c);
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
      if (!c || Rebind(c, creatureDefs.get(), npcDefs.get(), kept)) continue;
      int depth = 0;
      if (buffer->qmap) buffer->qmap->RemoveObject(&depth, c->x, c->y, kObjCreature, c->listId, true);
      SetAside(c);
    }
  }
}

}  // namespace orvel
