// CGame: the per-map object lists: where they come from, binding creatures
// and locations to their definitions and placing them (overlay tile and
// quality-map entry), making, finding and removing them, their triggers, and
// the stacking-order file of the quality map.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/dir_ops.h"
#include "framework/field_readers.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/random_enc_table.h"
#include "world/cell_creature.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/flag_guard.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/object_list_file.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Objects live in lists, one list per kind, and an object's id is its one-based place in its list.
// The lists are filled first. The apply passes then bind creatures and locations to their
// definitions, and give the ones not hidden an overlay tile and a quality-map entry that holds
// kind and id. Look-ups go the other way, from a cell's entry through its id back to the object.
// Removing a creature takes out the entry and nulls the slot without moving its neighbours, so the
// ids stored elsewhere stay right.
template <class T>
T* Slot(const std::unique_ptr<CVPList>& list, int id) {
  // Id 1 is index 0, and id 0 gives null. Set on the same lists takes the id itself, without the
  // minus one.
  return list && id >= 1 ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
}

// The definition of an object: its bound one, else (not for creatures) the
// one its id names.
const CDefRecord* DefOf(CGame& g, int kind, int id) {
  switch (kind) {
    case kObjCreature: {
      auto* c = Slot<CCreature>(g.creatures, id);
      return c ? c->def : nullptr;
    }
    case kObjVehicle: {
      auto* v = Slot<CVehicle>(g.vehicles, id);
      if (!v) return nullptr;
      return v->def ? v->def : Slot<CVehicleDef>(g.vehicleDefs, v->defId);
    }
    case kObjLocation: {
      auto* l = Slot<CLocation>(g.locations, id);
      if (!l) return nullptr;
      return l->def ? l->def : Slot<CLocationDef>(g.locationDefs, l->defId);
    }
    case kObjItem: {
      auto* i = Slot<CItem>(g.items, id);
      if (!i) return nullptr;
      return i->def ? i->def : Slot<CItemDef>(g.itemDefs, i->defId);
    }
    default: return nullptr;
  }
}

// The caller owns the list; null means that Init failed.
CVPList* NewEmptyList(int capacity) {
  auto* list = new CVPList;
  if (!list->Init(capacity)) {
    delete list;
    return nullptr;
  }
  return list;
}

// The list's objects freed, then the map's list of that kind from its sources.
int LoadListOfKind(std::unique_ptr<CVPList>& target, CGame& game, char kind, void (*free)(CVPList*)) {
  // The old objects go before the load is tried, so after a failed load the target is null and not
  // the previous list.
  free(target.release());
  CVPList* list = nullptr;
  if (!game.LoadMapObjectList(&list, kind)) return 0;
  target.reset(list);
  return 1;
}

}  // namespace

// --- Lists and look-ups ------------------------------------------------------------

int CGame::LoadCreatureList() { return LoadListOfKind(creatures, *this, 'C', FreeCreatureList); }
int CGame::LoadVehicleList() { return LoadListOfKind(vehicles, *this, 'V', FreeVehicleList); }
int CGame::LoadItemList() { return LoadListOfKind(items, *this, 'I', FreeItemList); }

int CGame::LoadLocationList() {
  // Unlike the other kinds, locations are read from the map's data alone; neither the group buffer
  // nor the save is asked.
  FreeLocationList(locations.release());
  CVPList* list = nullptr;
  int ok = LoadDataObjectList(&list, 'L');
  locations.reset(list);
  return ok;
}

bool CGame::MapUsesGroupBuffer() const { return mapGameData && mapGameData->fBuffer; }

int CGame::LoadMapObjectList(CVPList** out, char kind) {
  return LoadMapObjectListFor(out, kind, CurrentMapId(), CurrentMapGameDataName(), MapUsesGroupBuffer());
}

int CGame::LoadDataObjectList(CVPList** out, char kind) {
  return LoadDataObjectListFor(out, kind, CurrentMapId(), CurrentMapGameDataName());
}

// The sources are tried from the most specific down: the group buffer if asked for, then the save,
// then the map's data. Each one that yields nothing falls through to the next, so a saved list
// hides the data's list.
int CGame::LoadMapObjectListFor(CVPList** out, char kind, std::uint16_t mapId, const char* dataName,
                                bool groupBuffer) {
  if (!out) return 0;
  if (groupBuffer && LoadObjectListBuffer(out, kind, groupBufferId, mapId)) return 1;
  if (LoadObjectListSave(out, kind, dataSet, mapId)) return 1;
  return LoadDataObjectListFor(out, kind, mapId, dataName);
}

int CGame::LoadDataObjectListFor(CVPList** out, char kind, std::uint16_t mapId, const char* dataName) {
  if (!out) return 0;
  // A data name, when there is one, takes the place of the map id in choosing the data.
  int loaded = dataName ? LoadObjectListDataNamed(out, kind, dataSet, dataName)
                        : LoadObjectListDataMap(out, kind, dataSet, mapId);
  // A map without data for this kind still gets an empty list, so 0 comes back only for a null out
  // or when that empty list cannot be made.
  if (loaded) return 1;
  *out = NewEmptyList(objListCapacity);
  return *out ? 1 : 0;
}

// Either output may be null. Both are zeroed before the look-up, so a missing object or definition
// reads as tile 0.
int CGame::GetObjectTiles(int* tile, int* vectorTile, int kind, int id) {
  if (tile) *tile = 0;
  if (vectorTile) *vectorTile = 0;
  const CDefRecord* def = DefOf(*this, kind, id);
  if (!def) return 0;
  if (tile) *tile = def->tile;
  if (vectorTile) *vectorTile = def->vtile;
  return 1;
}

int CGame::GetObjectDisplayTile(int* tile, int kind, int id) {
  int overhead = 0, vector = 0;
  int ok = GetObjectTiles(&overhead, &vector, kind, id);
  // Display mode 2 shows the vector tile; other modes show the overhead one.
  if (tile) *tile = ok ? (displayMode == 2 ? vector : overhead) : 0;
  return ok;
}

CCreature* CGame::GetNodeCreature(const CQMapEntry* entry) {
  // The kind is tested before the id is used, because the same id can name an object in each of
  // the lists.
  return entry && entry->kind == kObjCreature ? Slot<CCreature>(creatures, entry->id) : nullptr;
}

CLocation* CGame::GetNodeLocation(const CQMapEntry* entry) {
  return entry && entry->kind == kObjLocation ? Slot<CLocation>(locations, entry->id) : nullptr;
}

CCreature* CGame::CreatureStillThere(const HeldObject& held) const {
  // List id 0 stands for the player's creature, which is matched by serial instead of by list
  // place. A held serial of 0 matches nothing there.
  if (held.listId != 0) return HeldObjectInList<CCreature>(creatures.get(), held);
  CCreature* me = PCCreature();
  return me && held.serial && me->serial.Value() == held.serial ? me : nullptr;
}

CItem* CGame::MapItemStillThere(const HeldObject& held) const { return HeldObjectInList<CItem>(items.get(), held); }

CItem* CGame::InvItemStillThere(const HeldObject& held) const {
  const CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
  return inventory ? HeldObjectInList<CItem>(inventory->items.get(), held) : nullptr;
}

CCreature* CGame::GetCreatureAt(int x, int y, int resolve) {
  // Without resolve the cell is asked directly; with it, the creature comes from the top entry of
  // the cell's stack.
  if (!resolve) return CreatureOnCell(*this, x, y);
  return GetNodeCreature(GetCellTopObject(x, y, kObjCreature, resolve));
}

CLocation* CGame::GetLocationAt(int x, int y, int resolve) {
  return GetNodeLocation(GetCellTopObject(x, y, kObjLocation, resolve));
}

// --- Creatures ------------------------------------------------------------------------

int CGame::ApplyCreatureList() {
  if (!creatures || !creatureDefs) return 1;
  for (int i = 1; i <= creatures->GetCount(); ++i) {
    auto* c = Slot<CCreature>(creatures, i);
    if (!c) continue;
    // A creature with a temporary definition is hidden and passed over: it is not bound by its id
    // and gets neither tile nor entry.
    if (c->stateFlags & CCreature::kStateTempDef) {
      c->hidden = 1;
      continue;
    }
    auto* def = Slot<CCreatureDef>(creatureDefs, c->defId);
    // A bad definition id costs only this creature its binding and placing; the rest of the list
    // still goes on.
    if (!def) {
      PrintLineF("ERROR (ApplyCreatureList): Could not get definition %d", c->defId);
      continue;
    }
    // The result is not checked, since 0 is also the normal answer for a hidden creature.
    ApplyCreatureList(c, def, CheckedCast<std::uint16_t>(i));
  }
  return 1;
}

int CGame::ApplyCreatureList(CCreature* c, CCreatureDef* def, std::uint16_t listId) {
  if (!c || !def) return 0;
  // The NPC definition is bound first, so it is in place when InitFromDef and IsNPCPeaceful run. A
  // failure here is logged and does not stop the creature.
  ApplyNPCDef(c);
  c->InitFromDef(listId, def);
  // Only an attitude of 0 is filled in; one already set is kept.
  if (c->attitude == 0 && !IsNPCPeaceful(c)) c->attitude |= CCreature::kAttPlayer;
  int tile = GetDisplayTile(def->tile, def->vtile);
  if (tile == 0) c->stateFlags |= CCreature::kStateNoTile;
  // Hidden creatures are bound by now but stay off the overlay and the quality map. DropCreature
  // relies on this when it skips their cell.
  if (c->hidden) return 0;
  if (!SetOverlayTileId(c->x, c->y, tile)) {
    PrintLineF("ERROR (ApplyCreatureList): Could not add game object %d to overlay map at %d,%d", listId, c->x, c->y);
    return 0;
  }
  CQMapEntry* entry = qmap ? qmap->Add(c->x, c->y, kObjCreature, listId) : nullptr;
  if (!entry) {
    PrintLineF("ERROR (ApplyCreatureList): Could not add game object %d to qmap at %d,%d", listId, c->x, c->y);
    return 0;
  }
  if (def->defFlags & 1) entry->mark = 1;
  return 1;
}

int CGame::ApplyNPCDef(CCreature* c) {
  if (!c) return 0;
  // NPC id 0 means a plain creature, which is a success and not a failed look-up.
  if (c->npcDefId == 0) return 1;
  auto* npc = Slot<CNPCDef>(npcDefs, c->npcDefId);
  if (!npc) {
    PrintLineF("ERROR (ApplyNPCDef): Could not get definition %d", c->npcDefId);
    return 0;
  }
  c->npcDef = npc;
  // An AI mode of 0 counts as not set and takes the NPC's; any other value is kept.
  if (c->aiMode == 0) c->aiMode = npc->aiMode;
  return 1;
}

int CGame::SetUpNPC(CCreature* c, std::uint16_t npcDefId) {
  if (!npcDefs) {
    PrintLine("ERROR (SetUpNPC): Undefined NPC definition list");
    return 0;
  }
  // Both pointers are tested before anything is written, so a failure leaves the creature as it
  // was.
  auto* npc = Slot<CNPCDef>(npcDefs, npcDefId);
  if (!npc || !c) {
    PrintLineF("ERROR (SetUpNPC): Could not get definition %d", npcDefId);
    return 0;
  }
  c->npcDefId = npcDefId;
  c->npcDef = npc;
  if (c->aiMode == 0) c->aiMode = npc->aiMode;
  return 1;
}

int CGame::SetUpCreature(CCreature* c, std::uint16_t defId) {
  if (!creatureDefs) {
    PrintLine("ERROR (SetUpCreature): Undefined creature definition list");
    return 0;
  }
  auto* def = Slot<CCreatureDef>(creatureDefs, defId);
  if (!def) {
    PrintLineF("ERROR (SetUpCreature): Could not get definition %d", defId);
    return 0;
  }
  // List id 0 is passed because the creature is on no list yet; CreateApplyCreature fills in the
  // real id after adding it.
  if (!c || !c->InitFromDef(0, def)) {
    PrintLine("ERROR (SetUpCreature): Init failed");
    return 0;
  }
  if (c->attitude == 0 && !IsNPCPeaceful(c)) c->attitude |= CCreature::kAttPlayer;
  if (GetDisplayTile(def->tile, def->vtile) == 0) c->stateFlags |= CCreature::kStateNoTile;
  return 1;
}

CCreature* CGame::CreateCreature(std::uint16_t defId, std::uint16_t npcDefId) {
  auto c = std::make_unique<CCreature>();
  // A failed NPC look-up is logged and the creature is still made, while CreateApplyCreature gives
  // up in that case. The caller owns the result, which is on no list and no map.
  if (npcDefId != 0) SetUpNPC(c.get(), npcDefId);
  if (!SetUpCreature(c.get(), defId)) return nullptr;
  return c.release();
}

CCreature* CGame::CreateApplyCreature(std::uint16_t defId, int x, int y, std::uint16_t npcDefId) {
  auto c = std::make_unique<CCreature>();
  c->x = SaturateCast<std::int16_t>(x);
  c->y = SaturateCast<std::int16_t>(y);
  if ((npcDefId != 0 && !SetUpNPC(c.get(), npcDefId)) || !SetUpCreature(c.get(), defId)) {
    PrintLine("ERROR (CreateApplyCreature): Could not create creature object");
    return nullptr;
  }
  if (!creatures) {
    PrintLine("ERROR (CreateApplyCreature): Undefined creature list");
    return nullptr;
  }
  int position = 0;
  // List ids have 16 bits, so a place above 65535 cannot be stored in one and the slot is emptied
  // again.
  if (!creatures->AddGrow(&position, c.get(), 10) || position > UINT16_MAX) {
    if (position > 0) creatures->Set(position, nullptr);
    PrintLine("ERROR (CreateApplyCreature): Could not add creature to list");
    return nullptr;
  }
  // The id must be set before the push, because the quality-map entry is made from it.
  c->listId = CheckedCast<std::uint16_t>(position);
  if (!PushCreatureToMap(c.get())) {
    // The creature is freed on return, so its slot has to be emptied or the list would keep a
    // dangling pointer.
    creatures->Set(position, nullptr);
    PrintLine("ERROR (CreateApplyCreature): Could not push creature to map");
    return nullptr;
  }
  // The list now holds the creature. The returned pointer is for use only, and removal goes
  // through RemoveCreature, which deletes it.
  return c.release();
}

int CGame::SetCreatureHome(CCreature* c, int x, int y) {
  if (!c) return 0;
  // Only the creature's own fields change; its overlay tile and quality-map entry do not follow.
  c->x = c->homeX = SaturateCast<std::int16_t>(x);
  c->y = c->homeY = SaturateCast<std::int16_t>(y);
  return 1;
}

int CGame::PushCreatureToMap(CCreature* c) {
  // The position, definition and list id must already be set. The hidden flag is not looked at
  // here.
  if (!c || !c->def || !qmap) return 0;
  if (!SetOverlayTileId(c->x, c->y, GetDisplayTile(c->def->tile, c->def->vtile))) return 0;
  CQMapEntry* entry = qmap->Add(c->x, c->y, kObjCreature, c->listId);
  if (!entry) return 0;
  if (c->def->defFlags & 1) entry->mark = 1;
  return 1;
}

int CGame::RunCreatureTrigger() {
  CCreature* c = GetCreatureAt(pcX, pcY, 1);
  if (!c || !c->def || c->def->refId == 0) return 0;
  // A trigger already running for this creature counts as handled, so a script that leads back
  // here does not start itself again. The guard below holds the serial until this call returns.
  if (RunningGuard<std::uint32_t>::Runs(stepOnTriggersRunning, c->serial.Value())) return 1;
  const RunningGuard<std::uint32_t> running(stepOnTriggersRunning, c->serial.Value());
  RedrawAll();
  return RunScript(c->def->refId, 0);
}

CGame::DroppedCreature CGame::DropCreature(CCreature* c) {
  // The creature's own entry, wherever it lies in its cell's stack.
  DroppedCreature dropped;
  // A hidden creature has no entry to take out, so its cell counts as done.
  dropped.cell = c->hidden || RemoveCellObject(c->x, c->y, kObjCreature, c->listId);
  // The slot is emptied only if it really holds this creature; otherwise an out-of-date id would
  // drop another one from the list.
  dropped.list = Slot<CCreature>(creatures, c->listId) == c;
  if (dropped.list) creatures->Set(c->listId, nullptr);
  // This pointer must be cleared before the delete, or it would point at freed memory.
  if (scriptCreature == c) scriptCreature = nullptr;
  delete c;
  return dropped;
}

bool CGame::RemoveCreature(CCreature* c) {
  if (!c) return false;
  // This needs the list id, so it comes before the drop that deletes the creature.
  RemoveZMEncInfo(c->listId);
  const DroppedCreature dropped = DropCreature(c);
  if (encTable) encTable->DecEncCount();
  // False means that the cell entry or the list slot was not found; the creature is deleted either
  // way.
  return dropped.cell && dropped.list;
}

int ScaledVehicleHP(int vehicleHp, int creatureHp, int maxHp) {
  // Without a maximum there is no fraction to apply.
  if (maxHp <= 0) return vehicleHp;
  // Multiplying first keeps the fraction: a vehicle of 50 with a creature at 30 of 40 gives 1500 /
  // 40 = 37, while 30 / 40 first would give 0. The wide type keeps the product from overflowing.
  return static_cast<int>(static_cast<long long>(vehicleHp) * creatureHp / maxHp);
}

int CGame::RemoveCreatureToVehicle(CCreature* c, CVehicle** outVehicle) {
  if (outVehicle) *outVehicle = nullptr;
  if (!c) return 0;
  const CCreatureDef* def = c->def;
  // Hit points and position are copied now, because RemoveCreature deletes the creature before the
  // vehicle is made.
  int hp = c->hp, x = c->x, y = c->y;
  int ok = RemoveCreature(c) ? 1 : 0;
  if (def && (def->boardFlags & 2) && hp > 0) {
    if (CVehicle* v = CreateApplyVehicle(def->board1, x, y)) {
      v->hp = SaturateCast<std::int16_t>(ScaledVehicleHP(v->hp, hp, def->maxHP));
      if (outVehicle) *outVehicle = v;
    }
  }
  // The result tells only of the removal; whether a vehicle was made shows in outVehicle, which is
  // null otherwise.
  return ok;
}

void CGame::RemoveDyingCreatures() {
  // Removal nulls a slot and shifts nothing, so counting upward passes over no creature.
  for (int i = 1; creatures && i <= creatures->GetCount(); ++i)
    if (auto* c = Slot<CCreature>(creatures, i); c && c->dying) RemoveCreature(c);
}

int CGame::RemoveAllCreatures() {
  if (creatures) {
    for (int i = 1; i <= creatures->GetCount(); ++i) {
      auto* c = Slot<CCreature>(creatures, i);
      // The first failure stops the loop: that creature is already gone, the later ones stay, and
      // no redraw is asked for.
      if (c && !RemoveCreature(c)) {
        PrintLineF("ERROR (RemoveAllCreatures): Could not remove object %d", i);
        return 0;
      }
    }
  }
  needRedraw = 1;
  return 1;
}

int CGame::VerifyCreatureList() {
  if (!creatures) return 1;
  for (int i = 1; i <= creatures->GetCount(); ++i) {
    auto* c = Slot<CCreature>(creatures, i);
    if (!c || c->def) continue;
    PrintLineF("ERROR (VerifyCreatureList): Creature %d missing definition; deleting creature", i);
    // DropCreature is used directly, so the encounter count and the zoom-map record are left
    // alone. Creatures must be bound before this runs, since any without a definition is deleted.
    DropCreature(c);
  }
  return 1;
}

// --- Locations ---------------------------------------------------------------------------

int CGame::ApplyLocationList() {
  if (!locations || !locationDefs) return 1;
  for (int i = 1; i <= locations->GetCount(); ++i) {
    auto* l = Slot<CLocation>(locations, i);
    if (!l) continue;
    auto* def = Slot<CLocationDef>(locationDefs, l->defId);
    if (!def) {
      PrintLineF("ERROR (ApplyLocationList): Could not get definition %d", l->defId);
      continue;
    }
    // Binding comes before the hidden test, so a hidden location still has its definition.
    l->InitFromDef(CheckedCast<std::uint16_t>(i), def);
    if (l->hidden) continue;
    if (!SetOverlayTileId(l->x, l->y, GetDisplayTile(def->tile, def->vtile))) {
      PrintLineF("ERROR (ApplyLocationList): Could not add game object %d to overlay map at %d,%d", i, l->x, l->y);
      continue;
    }
    CQMapEntry* entry = qmap ? qmap->Add(l->x, l->y, kObjLocation, i) : nullptr;
    if (!entry) {
      PrintLineF("ERROR (ApplyLocationList): Could not add game object %d to qmap at %d,%d", i, l->x, l->y);
      continue;
    }
    // A location's mark is its definition's trigger value, where a creature's comes from a flag
    // bit.
    entry->mark = def->trigger;
  }
  return 1;
}

int CGame::SetUpLocation(CLocation* l, std::uint16_t defId) {
  if (!locationDefs) {
    PrintLine("ERROR (SetUpLocation): Undefined location definition list");
    return 0;
  }
  auto* def = Slot<CLocationDef>(locationDefs, defId);
  if (!def) {
    PrintLineF("ERROR (SetUpLocation): Could not get definition %d", defId);
    return 0;
  }
  if (!l || !l->InitFromDef(0, def)) {
    PrintLine("ERROR (SetUpLocation): Init failed");
    return 0;
  }
  return 1;
}

CLocation* CGame::CreateApplyLocation(std::uint16_t defId, int x, int y) {
  auto l = std::make_unique<CLocation>();
  l->x = SaturateCast<std::int16_t>(x);
  l->y = SaturateCast<std::int16_t>(y);
  if (!SetUpLocation(l.get(), defId)) {
    PrintLine("ERROR (CreateApplyLocation): Could not create location object");
    return nullptr;
  }
  if (!locations) {
    PrintLine("ERROR (CreateApplyLocation): Undefined location list");
    return nullptr;
  }
  int position = 0;
  if (!locations->AddFree(&position, l.get())) {
    PrintLine("ERROR (CreateApplyLocation): Could not add location to list");
    return nullptr;
  }
  l->listId = CheckedCast<std::uint16_t>(position);
  if (!PushLocationToMap(l.get())) {
    // As with creatures, the slot is emptied because the location is freed on return.
    locations->Set(position, nullptr);
    PrintLine("ERROR (CreateApplyLocation): Could not push location to map");
    return nullptr;
  }
  return l.release();
}

int CGame::PushLocationToMap(CLocation* l) {
  if (!l || !l->def || !qmap) return 0;
  if (!SetOverlayTileId(l->x, l->y, GetDisplayTile(l->def->tile, l->def->vtile))) return 0;
  CQMapEntry* entry = qmap->Add(l->x, l->y, kObjLocation, l->listId);
  if (!entry) return 0;
  entry->mark = l->def->trigger;
  return 1;
}

int CGame::RunLocationTrigger() {
  CLocation* l = GetLocationAt(pcX, pcY, 1);
  if (!l) return 0;
  // During extra turns the location is reported as found, but it is not used.
  if (extraTurns) return 1;
  if (RunningGuard<std::uint32_t>::Runs(stepOnTriggersRunning, l->serial.Value())) return 1;
  const RunningGuard<std::uint32_t> running(stepOnTriggersRunning, l->serial.Value());
  RedrawAll();
  return UseLocation(l);
}

}  // namespace orvel
