// The running game and its save slot: names, new-game preparation, loading
// the slot or a named save, restarting from a save, saving and the quit
// question.
#include <cstdio>

#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/text_facade.h"
#include "graphics/tile_map.h"
#include "script/trigger_list.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/game_seams.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/save_conversion.h"
#include "world/save_paths.h"
#include "world/save_seams.h"
#include "world/vehicle.h"

namespace orvel {

bool CGame::SetLoadName(const char* text) { return UpdateAllocString(loadName, text) != 0; }

bool CGame::SetSaveName(const char* text) { return UpdateAllocString(saveName, text) != 0; }

bool CGame::GetSaveName(OwnedText& holder) const {
  return saveName && UpdateAllocString(holder, saveName.get()) != 0;
}

void CGame::SetMapSaveAllowed(std::uint8_t value) {
  if (mapGameData) mapGameData->save = value;
}

bool CGame::MapSaveAllowed() const { return !mapGameData || mapGameData->save != 0; }

int CGame::PrepNewGame() {
  if (!VerifyCreateBaseDirs()) return 0;
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  if (FileExists(slot) && !ADeleteDir(slot)) {
    PrintLineF("ERROR (PrepNewGame): Could not delete %s", slot);
    return 0;
  }
  if (!MakeDir(slot)) {
    PrintLineF("ERROR (PrepNewGame): Could not create %s", slot);
    return 0;
  }
  if (saveVersion) SaveVersionFileSlot(dataSet, saveVersion.get());
  return 1;
}

int CGame::LoadCurrentGame() {
  LoadGameDat();
  if (!CreatePC()) return 0;
  itemSecurityPending = 0;
  if (!LoadMap(pc->map)) return 0;
  mapLoadType = 1;
  if (const CCreature* self = pc->creature.get()) {
    if (self->x >= 0) pcX = self->x;
    if (self->y >= 0) pcY = self->y;
    if (self->facing != 255) facing = self->facing;
  }
  SetDisplayPos(pcX, pcY);
  return 1;
}

int CGame::LoadNamedGame(const char* saveFolder) {
  if (!saveFolder) return 0;
  char slot[kSavePathSize], kept[kSavePathSize + 8];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  std::snprintf(kept, sizeof kept, "%s.tmp", slot);
  // A ".tmp" left by an interrupted load may be the only copy of that game.
  if (FileExists(kept)) {
    PrintLineF("ERROR (LoadNamedGame): %s is left from an earlier load; not loading", kept);
    return 0;
  }
  const bool hadSlot = FileExists(slot) != 0;
  if (hadSlot && !RenameFile(slot, kept)) {
    PrintLineF("ERROR (LoadNamedGame): Could not rename %s to %s", slot, kept);
    return 0;
  }
  if (!ACopyDir(saveFolder, slot)) {
    PrintLineF("ERROR (LoadNamedGame): Could not copy directory %s to %s", saveFolder, slot);
    // The running game's slot comes back as it was.
    ADeleteDir(slot);
    if (hadSlot && !RenameFile(kept, slot))
      PrintLineF("ERROR (LoadNamedGame): Could not rename %s to %s", kept, slot);
    return 0;
  }
  if (hadSlot && !ADeleteDir(kept)) PrintLineF("ERROR (LoadNamedGame): Could not delete %s", kept);
  return LoadCurrentGame();
}

int CGame::RestartFromSave(const char* saveFolder) {
  ResetMoveSound();
  for (ReturnPoint& p : returnPoints) p = ReturnPoint{};
  foodRate = food;
  foodTimer = 0;
  lightPoints = 0;
  lightTimerState[0] = 0, lightTimerState[1] = 1, lightTimerState[2] = 0;
  poisonTimerState[0] = 0, poisonTimerState[1] = 1, poisonTimerState[2] = 0;
  terrainEffectState = 0;
  terrainEffectPoints = TerrainEffectPoints{0, 0, 0, 0};
  terrainTimer[0] = terrainTimer[1] = terrainTimer[2] = 0;
  extraTurns = 0;
  won = 0;
  fixedView = 0;

  if (mapBuffers) FreeMapBuffers(mapBuffers.get());
  if (groupBufferOpen) {
    DeleteBufferDir(groupBufferId);
    groupBufferOpen = 0;
  }
  groupBufferId = 0;
  memoryBufferPending = 0;
  zoomEnemyCount = 0;
  zoomLeftVehicle.reset();

  if (!(saveFolder ? LoadNamedGame(saveFolder) : LoadCurrentGame())) return 0;

  PlacePCCreature();
  if (windEnabled && mapGameData) windNow = mapGameData->wind;
  SetGameUIMode();
  showPCTile = 1;
  acceptCommands = 1;
  cheatMode = 0;
  DisplaySBStatus();
  if (pc && pc->maxSP == 0) ClearSBField(8);

  RunMapStartScript();
  CheckRunTurnScript();
  if (!RedrawAll()) return 0;

  RunPositionTriggers();
  mapJustEntered = 0;
  if (dark) PrintLine("IT'S DARK!");
  FinishTurn();
  return 1;
}

int CGame::LoadChosenGame() {
  char path[kSavePathSize];
  if (AskSaveName(path, sizeof path, true, loadName) && CheckSaveVersion(path) != 2) {
    if (!RestartFromSave(path)) return 0;
    if (!saveName) SetSaveName(loadName.get());
    return 1;
  }
  CmdPrompt();
  return 1;
}

int CGame::ReloadCurrentGame() {
  if (CheckSaveVersion(nullptr) == 2) {
    CmdPrompt();
    return 1;
  }
  return RestartFromSave(nullptr);
}

int CGame::CheckSaveVersion(const char* saveFolder) {
  char slot[kSavePathSize];
  if (!saveFolder) {
    MakeSaveDirPath(slot, sizeof slot, dataSet);
    saveFolder = slot;
  }
  return WarnSaveVersion(saveFolder, saveVersion.get());
}

int CGame::SaveGame() {
  const std::uint16_t mapId = CurrentMapId();
  DbgLog("Saving map %d", mapId);
  if (saveVersion && !SaveVersionFileSlot(dataSet, saveVersion.get())) return 0;
  if (pc) {
    pc->map = mapId;
    PlacePCCreature();
  }
  if (!SaveGameDat()) return 0;
  if (!pc || !SavePC(pc.get(), dataSet)) return 0;
  // Maps held in memory are part of the game too.
  return SaveCurrentMap() && SaveBufferedMaps();
}

int CGame::SaveCurrentMap() {
  const std::uint16_t mapId = CurrentMapId();
  if (mapTilesChanged && !SaveMap(tileMap.get(), dataSet)) return 0;
  if (!SaveMapFile()) return 0;
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  if (!SaveTriggerList(dataSet, mapGameData ? mapGameData->triggerList : 0, triggers.get(), qmap.get()))
    return 0;
  if (!SaveQMapStackOrder(slot, mapId)) return 0;
  return SaveZMEncList(dataSet, mapId, zmEncList.get());
}

int CGame::SaveNamedGame() {
  int result = 2;
  if (!MapSaveAllowed()) {
    PrintLine("NOT HERE!");
    CmdPrompt();
    return 2;
  }
  char path[kSavePathSize], staged[kSavePathSize + 8], slot[kSavePathSize];
  if (!AskSaveName(path, sizeof path, false, saveName)) {
    CmdPrompt();
    return 2;
  }
  if (FileExists(path)) {
    PrintF("Save exists, overwrite? ");
    if (!GetYesNo()) {
      CmdPrompt();
      return 2;
    }
  }
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  std::snprintf(staged, sizeof staged, "%s.tmp", path);
  if (!SaveGame()) {
    PrintLine("ERROR (SaveNamedGame): Could not save game");
    result = 0;
  } else if ((FileExists(staged) && !ADeleteDir(staged)) || !ACopyDir(slot, staged)) {
    // The copy goes beside the old save, so a failed copy keeps it.
    ADeleteDir(staged);
    PrintLineF("ERROR (SaveNamedGame): Could not copy directory %s to %s", slot, path);
    result = 0;
  } else if (FileExists(path) && !ADeleteDir(path)) {
    ADeleteDir(staged);
    PrintLineF("ERROR (SaveNamedGame): Could not delete %s", path);
    result = 0;
  } else if (!RenameFile(staged, path)) {
    PrintLineF("ERROR (SaveNamedGame): Could not copy directory %s to %s", slot, path);
    result = 0;
  } else {
    if (!loadName) SetLoadName(saveName.get());
    result = 1;
  }
  CmdPrompt();
  return result;
}

int CGame::AskSaveOnQuit() {
  if (MapSaveAllowed()) {
    PrintF("Do you wish to save the game? ");
    return GetYesNo() ? SaveGame() : 1;
  }
  if (verbosity == 1) {
    PrintF("SAVE: ONLY OUTDOORS!");
  } else if (verbosity > 1) {
    PrintLine("SAVE: NOT HERE!");
  }
  return 1;
}

void CGame::PlacePCCreature() {
  if (CCreature* self = pc ? pc->creature.get() : nullptr) {
    self->x = static_cast<std::int16_t>(pcX);
    self->y = static_cast<std::int16_t>(pcY);
    self->facing = facing;
  }
}

void CGame::RunMapStartScript() {
  if (mapGameData && mapGameData->startScript) RunScript(mapGameData->startScript, kScriptStart);
}

void CGame::RunPositionTriggers() {
  // Each check may run a script, so the creature is looked up every time.
  auto self = [this] { return pc ? pc->creature.get() : nullptr; };
  if (self()) CheckBMapTriggers(self());
  if (self()) CheckMapObjTriggers(self());
  if (self()) CheckQMapTriggers(self());
}

}  // namespace orvel
