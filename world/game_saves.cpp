// The running game and its save slot: names, new-game preparation, loading
// the slot or a named save, restarting from a save, saving and the quit
// question.
#include <cstdio>

#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/folder_journal.h"
#include "framework/folder_swap.h"
#include "framework/last_error.h"
#include "framework/text_facade.h"
#include "graphics/tile_map.h"
#include "script/trigger_list.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/save_conversion.h"
#include "world/save_paths.h"
#include "rules/enemy_groups.h"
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

bool CGame::MapSaveAllowed() const {
  // A battle's count and enemies are no part of a save: one saved mid-fight
  // could never be won after its load, and its zoom map's file would hand
  // the leftover enemies to the next battle there. A game that has ended
  // (the End Menu's save) has no battle to win.
  if (BattleFought()) return false;
  return !mapGameData || mapGameData->save != 0;
}

namespace {

void ReportNewSlotFailure(const char* slot) {
  if (FileExists(slot))
    PrintLineF("ERROR (PrepNewGame): Could not delete %s", slot);
  else
    PrintLineF("ERROR (PrepNewGame): Could not create %s", slot);
}

}  // namespace

int CGame::BeginNewSlot(CFolderJournal& journal) {
  if (!VerifyCreateBaseDirs()) return 0;
  RecoverSaveFolders();
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  // The old slot is replaced by what the new game writes before the commit:
  // a kill or a failure on the way leaves the old game, never half of one.
  if (journal.Begin(slot, true)) return 1;
  // Nothing was deleted yet: it is the journal that stands in the way.
  PrintLineF("ERROR (PrepNewGame): Could not begin the journal of %s: %s", slot, LastErrorReason());
  return 0;
}

int CGame::CommitNewSlot(CFolderJournal& journal) {
  if (CommitSlotChange(journal, dataSet)) return 1;
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  ReportNewSlotFailure(slot);
  return 0;
}

int CGame::PrepNewGame() {
  CFolderJournal journal;
  if (!BeginNewSlot(journal)) return 0;
  if (saveVersion) SaveVersionFileSlot(dataSet, saveVersion.get());
  return CommitNewSlot(journal);
}

int CGame::LoadCurrentGame() {
  // The game is read as the last save left it, whole or not at all.
  DropKeptSlotWrites(dataSet);
  if (!RecoverSlot(dataSet)) return 0;
  LoadGameDat();
  if (!CreatePC()) return 0;
  itemSecurityPending = 0;
  if (!LoadMap(pc->map)) return 0;
  mapLoadType = 1;
  if (const CCreature* self = pc->creature.get()) {
    const int x = self->x >= 0 ? self->x : pcX, y = self->y >= 0 ? self->y : pcY;
    // A hand-edited or stale pc.dat may place the hero off the map, where
    // every step would be refused: the map's start is the one sound place.
    if (tileMap && !tileMap->Contains(x, y)) {
      PrintLineF("WARNING (LoadCurrentGame): Position %d,%d is outside map %d; the map's start %d,%d is used", x, y,
                 CurrentMapId(), pcX, pcY);
    } else {
      pcX = x;
      pcY = y;
    }
    if (self->facing != 255) facing = self->facing;
  }
  SetDisplayPos(pcX, pcY);
  return 1;
}

int CGame::LoadNamedGame(const char* saveFolder) {
  if (!saveFolder) return 0;
  // The slot is replaced: a save of it not all in place yet is void too.
  ReleaseSlotJournal(dataSet);
  RecoverSaveFolders();
  char slot[kSavePathSize], aside[kSavePathSize + 16];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  EJournalLeft left = EJournalLeft::kNone;
  if (!RecoverFolderJournal(slot, &left) && left == EJournalLeft::kHeld) {
    // Another running engine plays the slot: it is left alone.
    PrintLine(gLastError);
    PrintLineF("ERROR (LoadNamedGame): Could not copy directory %s to %s", saveFolder, slot);
    return 0;
  }
  // The copy is made beside the slot and swapped in: a failure keeps the
  // running game's slot, a kill leaves one of the two whole.
  if (!ReplaceFolderWithCopy(saveFolder, slot)) {
    PrintLineF("ERROR (LoadNamedGame): Could not copy directory %s to %s", saveFolder, slot);
    return 0;
  }
  if (MakeAsideFolderPath(aside, sizeof aside, slot) && FileExists(aside))
    PrintLineF("ERROR (LoadNamedGame): Could not delete %s", aside);
  return LoadCurrentGame();
}

int CGame::RestartFromSave(const char* saveFolder) {
  RecoverSaveFolders();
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
  DropGroupBufferFolder();
  groupBufferId = 0;
  // Nothing of a move made before the load is left pending.
  groupSwitchPending = 0;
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
  RecoverSaveFolders();
  char path[kSavePathSize];
  if (AskSaveName(path, sizeof path, true, loadName) && CheckSaveVersion(path) != 2) {
    if (!RestartFromSave(path)) return 0;
    // The save prompt keeps a name of its own once it has one.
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
  if (pc) {
    pc->map = mapId;
    PlacePCCreature();
  }
  // Every file of the save reaches the slot together or none does.
  const int saved = WriteSlotAtOnce(dataSet, [this] {
    if (saveVersion && !SaveVersionFileSlot(dataSet, saveVersion.get())) return false;
    if (!SaveGameDat()) return false;
    if (!pc || !SavePC(pc.get(), dataSet)) return false;
    // Maps held in the group buffer folder and in memory are part of the
    // game too, the older first. The current map goes last: where it shares
    // its trigger state file with one of them, its own state is the one that
    // stays.
    return SaveGroupBufferMaps() && SaveBufferedMaps() && SaveCurrentMap();
  });
  // From now on no map held in memory writes its older trigger state over
  // the one just saved, at a later save, a full ring or a group change.
  if (saved) SupersedeBufferedTriggerStates();
  return saved;
}

int CGame::SaveCurrentMap(bool withTriggers) {
  const std::uint16_t mapId = CurrentMapId();
  if (mapTilesChanged && !SaveMap(tileMap.get(), dataSet)) return 0;
  if (!SaveMapFile()) return 0;
  char slot[kSavePathSize];
  MakeSaveDirPath(slot, sizeof slot, dataSet);
  if (withTriggers) {
    if (!SaveTriggerList(dataSet, mapGameData ? mapGameData->triggerList : 0, triggers.get(), qmap.get())) return 0;
    for (RunningTrigger& running : runningTriggers)
      if (running.generation == triggerListSerial) running.stateSaved = true;
  }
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
  RecoverSaveFolders();
  char path[kSavePathSize], aside[kSavePathSize + 16], slot[kSavePathSize];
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
  if (!SaveGame()) {
    PrintLine("ERROR (SaveNamedGame): Could not save game");
    result = 0;
  } else if (FolderJournalPending(slot) || !ReplaceFolderWithCopy(slot, path)) {
    // The copy goes beside the old save and is swapped in, so a failed copy
    // keeps the old save and a kill leaves the old or the new one whole. A
    // slot whose save is not all in place yet is no whole save to copy.
    PrintLineF("ERROR (SaveNamedGame): Could not copy directory %s to %s", slot, path);
    result = 0;
  } else {
    // The new save is in place; an old one left aside goes at the next start.
    if (MakeAsideFolderPath(aside, sizeof aside, path) && FileExists(aside))
      PrintLineF("ERROR (SaveNamedGame): Could not delete %s", aside);
    // The load prompt keeps a name of its own once it has one.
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

void CGame::RunMapExitScript() {
  if (mapGameData && mapGameData->exitScript) RunScript(mapGameData->exitScript, kScriptExit);
}

void CGame::RunPositionTriggers() {
  // Each check may run a script, so the creature is looked up every time;
  // one that took the player to another map ends the checks of the cell
  // left (the next turn checks the new one).
  const std::uint32_t visit = mapSerial;
  auto self = [this, visit] { return mapSerial == visit && pc ? pc->creature.get() : nullptr; };
  if (self()) CheckBMapTriggers(self());
  if (self()) CheckMapObjTriggers(self());
  if (self()) CheckQMapTriggers(self());
}

}  // namespace orvel
