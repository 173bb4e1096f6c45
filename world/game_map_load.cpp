// Making a map current: the map record, every layer built from files, the
// turn-level state taken from the map game data, moving between maps and
// leaving a map, and writing the current map into the save slot.
#include <memory>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "graphics/b_array.h"
#include "graphics/tile_map.h"
#include "world/flag_guard.h"
#include "world/inventory.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/creature.h"
#include "world/map_buffer.h"
#include "world/object_list_file.h"
#include "world/pc.h"
#include "world/vehicle.h"
#include "world/save_paths.h"

namespace orvel {
namespace {



// A map the displays can take: 16-bit cells and, once a start below 0 has
// become 0, a start inside the map. Checked before anything changes, since a
// display that refused it would be left pointing at a map that goes away.
bool IsShowableMap(CTileMap* record) {
  const CBArray* cells = record ? record->GetArray() : nullptr;
  if (!cells || !cells->GetBuffer() || cells->CellBytes() != 2) return false;
  if (record->startX < 0) record->startX = 0;
  if (record->startY < 0) record->startY = 0;
  if (!record->Contains(record->startX, record->startY)) {
    PrintLineF("ERROR (InstallMapRecord): Start position %d,%d is outside map %d", record->startX, record->startY,
               record->mapId);
    return false;
  }
  return true;
}

}  // namespace

std::uint16_t CGame::CurrentMapId() const { return tileMap ? tileMap->mapId : 0; }

const char* CGame::CurrentMapGameDataName() const { return tileMap ? tileMap->GetGameDataName() : nullptr; }


bool CGame::IsVehicleBoarded() const { return pc && pc->vehicle; }

int CGame::LoadMap(std::uint16_t id) { return LoadMapRecord(id, nullptr); }

int CGame::LoadMapRecord(std::uint16_t id, std::unique_ptr<CTileMap> record, bool buffering) {
  if (id == 0) return 0;
  // The move's buffering holds for this set-up alone, however it ends.
  groupSwitchPending = buffering ? 1 : 0;
  FlagClearGuard endTransition(groupSwitchPending);
  // A script run by the set-up (a start encounter's) may not change the map
  // half set up; the caller's start script comes after.
  FlagGuard loading(mapChanging);
  FlushPendingMemoryBuffer();
  int pos = 0;
  if (mapBuffers && mapBuffers->FindPos(id, &pos)) {
    DbgLog("Loading from memory buffer map %d", id);
    auto* buffered = static_cast<CMapBuffer*>(mapBuffers->GetAt(pos));
    // A failed restore has changed nothing.
    if (!RestoreMapBuffer(buffered)) return 0;
    MapReplaced();
    mapBuffers->RemoveAt(pos);
    delete buffered;  // with the layers of the map it replaced
    mapBits |= kMapBitFromBuffer;
    return 1;
  }
  if (record) {
    // Read ahead by a map change; the line is the same as when read here.
    DbgLog("Loading map %d", id);
    if (!InstallMapRecord(std::move(record))) return 0;
  } else if (!ReadMapRecord(id)) {
    return 0;
  }
  // The map left is gone from here on, even when its successor's set-up
  // fails.
  MapReplaced();
  if (!InitMap()) return 0;
  mapBits &= static_cast<std::uint8_t>(~kMapBitFromBuffer);
  return 1;
}

void CGame::MapReplaced() {
  ++mapSerial;
  // A battle is fought on its zoom map: any way off it ends the battle.
  zoomEnemyCount = 0;
  zoomBattleMapVisit = false;
}

int CGame::ReadMapRecord(std::uint16_t id) {
  DbgLog("Loading map %d", id);
  std::unique_ptr<CTileMap> record;
  if (!LoadCreateMap(record, dataSet, id)) return 0;
  return InstallMapRecord(std::move(record));
}

int CGame::InstallMapRecord(std::unique_ptr<CTileMap> record) {
  if (!IsShowableMap(record.get())) return 0;
  int mode = record->displayMode;
  // A data set without a first-person display shows every map from above.
  if (mode == 2 && !fpDisplay) mode = 1;
  if (!SetDisplayMode(mode)) return 0;
  if (!SetDisplayMap(record.get())) return 0;
  tileMap = std::move(record);
  TakeMapStart();
  return 1;
}

void CGame::TakeMapStart() {
  mapCells = tileMap->GetArray();
  mapWidth = mapCells->Width();
  mapHeight = mapCells->Height();
  mapTiles = reinterpret_cast<std::uint16_t*>(mapCells->GetBuffer());
  pcX = tileMap->startX;
  pcY = tileMap->startY;
  if (tileMap->startFacing != kNoFacing) {
    facing = tileMap->startFacing;
  } else if (displayMode != 2) {
    facing = 0;
  }
}

int CGame::InitMap() {
  struct Step {
    int (CGame::*run)();
    const char* failure;
    bool fatal;
  };
  static const Step kSteps[] = {
      {&CGame::CreateQMap, "ERROR: Could not create quality map", true},
      {&CGame::CreateOverlayMap, "ERROR: Could not create overlay map", true},
      {&CGame::LoadMapGameData, "ERROR: Could not create map game data", true},
      {&CGame::SwitchGroupBuffer, nullptr, false},
      {&CGame::CheckTCRevList, nullptr, false},
      {&CGame::LoadCreatureList, "ERROR: Could not create creature list", true},
      {&CGame::LoadLocationList, "ERROR: Could not create location list", true},
      {&CGame::LoadVehicleList, "ERROR: Could not create vehicle list", true},
      {&CGame::LoadItemList, "ERROR: Could not create item list", true},
      {&CGame::ApplyLocationList, "ERROR: Could not apply location list", true},
      {&CGame::ApplyItemList, "ERROR: Could not apply item list", true},
      {&CGame::ApplyVehicleList, "ERROR: Could not apply vehicle list", true},
      {&CGame::ApplyCreatureList, "ERROR: Could not apply creature list", true},
      {&CGame::LoadQMapStackOrderSave, "WARNING: Could not load stack order", false},
      {&CGame::ItemListCheckSecurity, "ERROR: Could not apply item list", false},
      // Triggers first: a table's start encounters may place them.
      {&CGame::LoadMapTriggers, "WARNING: Could not create trigger list", false},
      {&CGame::InitRandomEncTable, "WARNING: Could not create random encounter table", false},
      {&CGame::ReloadZMEncList, nullptr, false},
  };
  for (const Step& step : kSteps) {
    if ((this->*step.run)()) continue;
    if (step.failure) PrintLine(step.failure);
    if (step.fatal) return 0;
  }
  mapTilesChanged = 0;
  return StartMap();
}

int CGame::LoadQMapStackOrderSave() {
  char folder[kSavePathSize];
  MakeSaveDirPath(folder, sizeof folder, dataSet);
  return LoadQMapStackOrder(folder, CurrentMapId());
}

std::unique_ptr<CMapGameData> CGame::ReadMapGameData(std::uint16_t id, const char* dataName) const {
  std::unique_ptr<CMapGameData> data = LoadMapGameDatSave(dataSet, id);
  if (!data) data = dataName ? LoadMapGameDatDataNamed(dataSet, dataName) : LoadMapGameDatDataMap(dataSet, id);
  return data;
}

int CGame::LoadMapGameData() {
  mapGameData.reset();
  std::unique_ptr<CMapGameData> data = ReadMapGameData(CurrentMapId(), CurrentMapGameDataName());
  if (!data) data = std::make_unique<CMapGameData>();
  mapGameData = std::move(data);
  return 1;
}

int CGame::StartMap() {
  CMapGameData& d = *mapGameData;
  if (!SetTurnScript(d.turnScript)) PrintLine("WARNING: Could not set turn script");
  scriptCreature = nullptr;
  ForgetLeftMapObjects();
  scriptObjX = 0;
  scriptObjY = 0;
  scriptValueA = 0;
  selectedAmount = 0;
  if ((d.dark > 0 && lightPoints <= 0) || (d.dark > 1 && lightPower < d.dark)) SetDisplayDark(1);
  SetFoodRate();
  SetLightRate();
  SetPoisonRate();
  SetTerrainRate();
  if (windEnabled && (d.wind == 0 || windNow == 0)) windNow = d.wind;
  if (d.exitMap) {
    returnPoints[0].map = d.exitMap;
    returnPoints[0].x = d.exitX;
    returnPoints[0].y = d.exitY;
  }
  moveTypeNow = d.aiMoveType ? d.aiMoveType : aiMoveType;
  SetCombatMode();
  findEnemyDistNow = findEnemyDist;
  killCount = 0;
  if (!(tileMap && (tileMap->flags & kMapMorale)) || (d.flags & kMapNoGroupRetreat)) {
    moraleThreshold = 0;
  } else {
    SetMoraleThreshold();
  }
  mapBits &= static_cast<std::uint8_t>(~kMapBitCreaturesFirstTurn);
  pausedCreature = static_cast<std::uint16_t>(d.crTurn);
  if (d.flags & kMapDoTriggers) {
    mapBits |= kMapBitDoTriggers;
  } else {
    mapBits &= static_cast<std::uint8_t>(~kMapBitDoTriggers);
  }
  lastTargetX = -1;
  lastTargetY = -1;
  mapLoadType = 0;
  mapJustEntered = 1;
  FlushTerrainDelay();
  ClearScreenLocking();
  d.flags |= kMapInitDone;
  return 1;
}

// The objects of the map left are gone or buffered, whichever way it was
// left: the script's target keeps only what the player still has.
void CGame::ForgetLeftMapObjects() {
  scriptObject.KeepOnly([this](const void* object) {
    if (!object || !pc) return false;
    if (object == pc->creature.get() || object == pc->vehicle.get() || object == zoomLeftVehicle.get()) return true;
    const CVPList* held = pc->inventory ? pc->inventory->items.get() : nullptr;
    for (int i = 0; held && i < held->GetCount(); ++i)
      if (held->GetByIndex(i) == object) return true;
    return false;
  });
}

int CGame::ChangeMapPos(std::uint16_t map, int x, int y, int takeNewFacing, bool buffering) {
  const std::uint8_t oldFacing = facing;
  const bool change = map != 0 && map != CurrentMapId();
  if (change) {
    if (MapChangeRefused("ChangeMapPos")) return 0;
    // The target is read before the current map is left, so a missing map
    // or cell leaves the player where they were.
    std::unique_ptr<CTileMap> record;
    const bool buffered = mapBuffers && mapBuffers->GetByID(map);
    if (!buffered && (!LoadCreateMap(record, dataSet, map) || !IsShowableMap(record.get()))) {
      PrintLineF("ERROR (ChangeMapPos): Could not load map %d", map);
      return 0;
    }
    // A buffered map is refused a cell outside it too, so the player never
    // stands off the map it enters.
    int width = record ? record->Width() : 0, height = record ? record->Height() : 0;
    if ((!record && !GetMapSize(map, &width, &height)) || x >= width || y >= height) {
      PrintLineF("ERROR (ChangeMapPos): Position %d,%d is outside map %d", x, y, map);
      return 0;
    }
    {
      FlagGuard guard(mapChanging);
      RunMapExitScript();
      if (!LeaveMap(MapExitBy(buffering))) return 0;
      ArmItemSecurityCheck();
      if (!LoadMapRecord(map, std::move(record), buffering)) return 0;
    }
    mapLoadType = 3;
    if (x >= 0 && x < mapWidth) pcX = x;
    if (y >= 0 && y < mapHeight) pcY = y;
    if (!takeNewFacing) facing = oldFacing;
    if (tileMap->flags & kMapLockSmall) {
      if (!SetScreenLockingByMap()) return 0;
    } else if (!SetDisplayPos(pcX, pcY)) {
      return 0;
    }
    RunMapStartScript();
  } else {
    if (x >= mapWidth || y >= mapHeight) {
      PrintLineF("ERROR (ChangeMapPos): Position %d,%d is outside map %d", x, y, CurrentMapId());
      return 0;
    }
    if (x >= 0) pcX = x;
    if (y >= 0) pcY = y;
    if (!takeNewFacing) facing = oldFacing;
    if (!MoveDisplayLocked(pcX, pcY)) return 0;
  }
  needRedraw = 1;
  FlushTerrainDelay();
  PlacePCCreature();
  return 1;
}

int CGame::ChangeMapPosFromExit(std::uint16_t map, int x, int y, int takeNewFacing, bool buffering) {
  int exitMap = 0, exitX = 0, exitY = 0;
  GetExitMap(&exitMap, &exitX, &exitY);
  PopExitMap();
  const std::uint32_t visit = mapSerial;
  if (ChangeMapPos(map, x, y, takeNewFacing, buffering)) return 1;
  if (mapSerial == visit) PushExitMap(exitMap, exitX, exitY);
  return 0;
}

bool CGame::MapChangeRefused(const char* who) {
  if (!mapChanging) return false;
  PrintLineF("ERROR (%s): A map change is already in progress", who);
  return true;
}

int CGame::GetMapSize(std::uint16_t map, int* width, int* height) {
  const CTileMap* record = nullptr;
  std::unique_ptr<CTileMap> loaded;
  if (map == 0 || map == CurrentMapId()) {
    record = tileMap.get();
  } else if (auto* buffered = static_cast<CMapBuffer*>(mapBuffers ? mapBuffers->GetByID(map) : nullptr)) {
    record = buffered->tileMap.get();
  } else if (LoadCreateMap(loaded, dataSet, map)) {
    record = loaded.get();
  }
  if (!record || !record->GetArray()) return 0;
  *width = record->Width();
  *height = record->Height();
  return 1;
}

MapExit CGame::MapExitBy(bool buffering, bool force, bool stays) const {
  MapExit exit;
  exit.buffering = buffering;
  exit.force = force;
  exit.stays = stays;
  exit.zoomBattleMap = zoomBattleMapVisit;
  return exit;
}

int CGame::LeaveMap(const MapExit& exit) {
  if (!mapGameData) return 1;
  // A kill script that takes the player away: its creature is gone from
  // this map before the map is saved or buffered, as it would be after the
  // script. An AutoSave in place keeps it for the rest of its script (the
  // saved list leaves it out).
  if (mapChanging) RemoveDyingCreatures();
  // A battle's own zoom map is kept nowhere, neither in the save nor in
  // memory or the group buffer folder, from where the next save would take
  // it: its state is the battle's, and would give the next battle there the
  // leftover enemies. Any other map with a battle count is an ordinary one.
  if (exit.zoomBattleMap) {
    memoryBufferPending = 0;
    return 1;
  }
  const CMapGameData& data = *mapGameData;
  const int mode = data.useCBuffering;
  bool save = true;
  bool buffer = true;
  if (mode == 1 || mode == 2) {
    if (exit.buffering) {
      save = exit.force;
    } else {
      buffer = mode == 2;
    }
  }
  // The stores of the group that can hold this map; one that none can is
  // saved as a map that is not buffered, or it would be kept nowhere.
  const bool inMemory = data.mBuffer && groupBufferId != 0 && mapBuffers;
  const bool inFolder = data.fBuffer && groupBufferId != 0;
  if (buffer && !save && !inMemory && !inFolder) {
    save = true;
    buffer = false;
  }
  const bool saved = save && data.save != 0;
  if (saved && !SaveGame()) {
    PrintLine("ERROR: Failed to save game");
    return 0;
  }
  memoryBufferPending = buffer && inMemory && !exit.stays ? 1 : 0;
  if (!buffer) {
    if (saved) DropGroupBufferedCopy();
    return 1;
  }
  GroupBufferMap();
  // The folder takes the object lists only: the map's own files (its head
  // with INITDONE and FILL, its trigger state) are kept for the running
  // game beside the slot, read back in its place when the map is entered
  // again and written into it by the next save. A map held in memory keeps
  // them there.
  if (inFolder && !inMemory && !saved && data.save) {
    if (KeepSlotWrites(dataSet, [this] { return SaveCurrentMap() != 0; }))
      SupersedeBufferedTriggerStates();
    else
      PrintLine("ERROR: Failed to buffer map");
  }
  return 1;
}

int CGame::SaveMapFile() {
  if (!mapGameData) return 0;
  mapGameData->encCount = CurrentEncCount();
  mapGameData->crTurn = static_cast<std::int16_t>(pausedCreature);
  if (windNow) mapGameData->wind = windNow;
  // Head and lists in one pass, so the file never holds half a map.
  return SaveMapObjectFileSave(mapGameData.get(), creatures.get(), vehicles.get(), items.get(), dataSet,
                               CurrentMapId());
}

int CGame::SaveMapToGroupBuffer(std::uint16_t group) {
  return SaveMapObjectFileBuffer(creatures.get(), vehicles.get(), items.get(), group, CurrentMapId());
}

}  // namespace orvel
