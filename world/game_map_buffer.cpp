// Memory-buffered and group-buffered maps: keeping a left map whole in
// memory, taking it back, writing buffered maps for the save slot, and the
// group switch that drops both stores when the player enters another group.
#include <new>
#include <utility>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/tile_map.h"
#include "rules/random_enc_table.h"
#include "world/game.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/object_list_file.h"
#include "world/q_map.h"
#include "world/save_paths.h"

namespace orvel {

void CGame::SwapMapState(CMapBuffer& record) {
  std::swap(tileMap, record.tileMap);
  std::swap(mapGameData, record.mapGameData);
  std::swap(qmap, record.qmap);
  std::swap(creatures, record.creatures);
  std::swap(vehicles, record.vehicles);
  std::swap(locations, record.locations);
  std::swap(items, record.items);
  std::swap(encTable, record.encTable);
  std::swap(triggers, record.triggers);
  std::swap(triggerZones, record.triggerZones);
  std::swap(zmEncList, record.zmEncList);
  std::swap(mapTilesChanged, record.mapTilesChanged);
}

int CGame::MemoryBufferMap() {
  if (!mapGameData || !mapGameData->mBuffer || groupBufferId == 0 || !mapBuffers || !tileMap) return 1;
  const std::uint16_t id = CurrentMapId();
  DbgLog("Memory buffering map %d", id);
  // The creature in turn is kept in the map data as the same word, signed.
  mapGameData->crTurn = WrapCast<std::int16_t>(pausedCreature);
  auto* record = new (std::nothrow) CMapBuffer;
  if (!record) return 0;
  // Held to be saved, this map's state goes after every older one's.
  if (mapGameData->save) SupersedeBufferedTriggerStates();
  // A map that is somehow still listed is replaced, never listed twice.
  int pos = 0;
  if (mapBuffers->FindPos(id, &pos)) {
    delete static_cast<CMapBuffer*>(mapBuffers->GetAt(pos));
    mapBuffers->RemoveAt(pos);
  }
  EvictRingSlot();
  SwapMapState(*record);
  record->triggerListSerial = triggerListSerial;
  mapCells = nullptr;
  mapTiles = nullptr;
  if (displayMode == 2 && fpDisplay) {
    record->overlay.reset(fpDisplay->DetachOverlayArray());
  } else if (ohDisplay) {
    record->overlay.reset(ohDisplay->DetachOverlayArray());
  }
  mapBuffers->AddRing(id, record);
  return 1;
}

namespace {

// The trigger-list number whose state file a map writes (0: none).
std::uint16_t TriggerListOf(const CMapGameData* data) { return data ? data->triggerList : 0; }

}  // namespace

void CGame::EvictRingSlot() {
  int slot = mapBuffers->GetCursor();
  if (slot >= mapBuffers->GetCount()) slot = mapBuffers->GetBase();
  auto* oldest = static_cast<CMapBuffer*>(mapBuffers->GetAt(slot));
  if (!oldest) return;
  // The ring is full: the oldest map's state is kept for the next save, not
  // dropped; the slot itself stays the last save.
  if (!KeepSlotWrites(dataSet, [&] { return SaveBufferedMap(*oldest) != 0; }))
    PrintLineF("ERROR: Failed to save buffered map %d", oldest->tileMap ? oldest->tileMap->mapId : 0);
  mapBuffers->RemoveAt(slot);
  delete oldest;
}

void CGame::SupersedeBufferedTriggerStates() {
  const std::uint16_t list = TriggerListOf(mapGameData.get());
  if (!list || !mapBuffers) return;
  for (int i = mapBuffers->GetBase(); i < mapBuffers->GetCount(); ++i) {
    auto* record = static_cast<CMapBuffer*>(mapBuffers->GetAt(i));
    if (record && TriggerListOf(record->mapGameData.get()) == list) record->triggerStateSuperseded = true;
  }
}

int CGame::SaveBufferedMap(CMapBuffer& record) {
  // Only a map that leaving would have saved: the write was put off while
  // the map stayed in memory.
  if (!record.tileMap || !record.mapGameData || !record.mapGameData->save) return 1;
  SwapMapState(record);
  // The list written is the record's, of its own generation.
  std::swap(triggerListSerial, record.triggerListSerial);
  const std::uint16_t paused = pausedCreature;
  const std::uint8_t wind = windNow;
  // The creature in turn is kept in the map data as the same word, signed.
  pausedCreature = WrapCast<std::uint16_t>(mapGameData->crTurn);
  // The wind of the current map is not this map's.
  windNow = 0;
  const int result = SaveCurrentMap(!record.triggerStateSuperseded);
  windNow = wind;
  pausedCreature = paused;
  std::swap(triggerListSerial, record.triggerListSerial);
  SwapMapState(record);
  return result;
}

int CGame::SaveBufferedMaps() {
  if (!mapBuffers) return 1;
  // From the oldest record to the newest (the ring's next slot holds the
  // oldest).
  const int base = mapBuffers->GetBase(), slots = mapBuffers->GetCount() - base;
  int start = mapBuffers->GetCursor();
  if (start < base || start >= mapBuffers->GetCount()) start = base;
  for (int k = 0; k < slots; ++k) {
    auto* record = static_cast<CMapBuffer*>(mapBuffers->GetAt(base + (start - base + k) % slots));
    if (record && !SaveBufferedMap(*record)) return 0;
  }
  return 1;
}

int CGame::RestoreMapBuffer(CMapBuffer* record) {
  if (!record || !record->tileMap || !record->mapGameData) return 0;
  CTileMap* map = record->tileMap.get();
  const CBArray* cells = map->GetArray();
  if (!cells || !cells->GetBuffer() || cells->CellBytes() != 2) return 0;
  int mode = map->displayMode;
  if (mode == 2 && !fpDisplay) mode = 1;
  if (!SetDisplayMode(mode)) return 0;
  if (!SetDisplayMap(map)) return 0;
  SwapMapState(*record);
  // The restored trigger list keeps its generation: a trigger that sent the
  // player away is found in it again.
  std::swap(triggerListSerial, record->triggerListSerial);
  CBArray* overlay = record->overlay.release();
  groupBufferId = mapGameData->group;
  TakeMapStart();
  if (displayMode == 2 && fpDisplay) {
    fpDisplay->SetOverlayArray(overlay);
  } else if (ohDisplay) {
    ohDisplay->SetOverlayArray(overlay);
  } else {
    delete overlay;
  }
  // The record now holds what was current before; the caller destroys it
  // with the record.
  CheckTCRevList();
  return StartMap();
}

int CGame::SwitchGroupBuffer() {
  if (groupSwitchPending) {
    groupSwitchPending = 0;
    return 1;
  }
  const std::uint16_t g = mapGameData ? mapGameData->group : 0;
  DbgLog("Group buffer: %d", g);
  if (g == groupBufferId) return 1;
  if (groupBufferId != 0) {
    DbgLog("Deleting group buffer %d", groupBufferId);
    // The maps of the old group that were left without a save keep their
    // state for the next save, which takes it into the slot with the player:
    // those of the folder first, those in memory (newer) after.
    if (!KeepSlotWrites(dataSet, [this] { return SaveGroupBufferMaps() && SaveBufferedMaps(); }))
      PrintLine("ERROR: Failed to save game");
    FreeMapBuffers(mapBuffers.get());
    DropGroupBufferFolder();
  }
  if (mapGameData && mapGameData->fBuffer && g != 0) {
    DbgLog("Deleting group buffer %d", g);
    DeleteBufferDir(g);
    DbgLog("Creating group buffer %d", g);
    CreateBufferDir(g);
    groupBufferOpen = 1;
  } else if (g != 0) {
    // A folder of the group that a run cut short by a kill left behind holds
    // none of this game's maps; a later map of the group would read it.
    DeleteBufferDir(g);
  }
  groupBufferId = g;
  return 1;
}

int CGame::GroupBufferMap() {
  if (!mapGameData || !mapGameData->fBuffer || groupBufferId == 0) return 1;
  if (!SaveMapToGroupBuffer(groupBufferId)) {
    PrintLine("ERROR: Failed to buffer map");
    return 0;
  }
  const std::uint16_t id = CurrentMapId();
  for (const GroupBufferedMap& held : groupBufferMaps)
    if (held.map == id) return 1;
  GroupBufferedMap held;
  held.map = id;
  if (const char* name = CurrentMapGameDataName()) held.dataName = name;
  groupBufferMaps.push_back(std::move(held));
  return 1;
}

void CGame::DropGroupBufferFolder() {
  if (groupBufferOpen) {
    DeleteBufferDir(groupBufferId);
    groupBufferOpen = 0;
  }
  groupBufferMaps.clear();
}

void CGame::DropGroupBufferedCopy() {
  const std::uint16_t id = CurrentMapId();
  for (auto it = groupBufferMaps.begin(); it != groupBufferMaps.end(); ++it) {
    if (it->map != id) continue;
    // Returning would read it before the slot, and a save would copy it.
    RemoveGroupBufferFile(groupBufferId, id);
    groupBufferMaps.erase(it);
    return;
  }
}

int CGame::SaveGroupBufferMaps() {
  if (!groupBufferOpen || groupBufferId == 0) return 1;
  for (const GroupBufferedMap& held : groupBufferMaps) {
    // The current map is saved as it stands now.
    if (held.map == CurrentMapId()) continue;
    // Only a map that leaving would have saved, as for those held in memory.
    std::unique_ptr<CMapGameData> head = ReadMapGameData(held.map, held.dataName ? held.dataName->c_str() : nullptr);
    if (!head || !head->save) continue;
    if (!SaveMapObjectFileFromBuffer(head.get(), groupBufferId, dataSet, held.map)) return 0;
  }
  return 1;
}

void CGame::FlushPendingMemoryBuffer() {
  if (!memoryBufferPending) return;
  memoryBufferPending = 0;
  MemoryBufferMap();
}

}  // namespace orvel
