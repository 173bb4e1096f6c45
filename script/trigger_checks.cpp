// The trigger checks of a map object on its cell: the terrain effect of the
// tile, the step-on trigger of the object on top, and the position triggers
// of the map's trigger list (the cell's trigger, then the zones); loading the
// current map's trigger lists.
#include <cstdint>
#include <memory>

#include "framework/text_display.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "rules/random_enc_table.h"
#include "script/script_commands.h"
#include "script/script_loader.h"
#include "script/trigger.h"
#include "script/trigger_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/map_game_data.h"
#include "world/map_buffer.h"
#include "world/pc.h"
#include "world/object_list_file.h"
#include "world/q_map.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

constexpr std::uint8_t kLoadTypeNone = 0, kLoadTypeGame = 1, kLoadTypeMapChange = 3;
constexpr std::uint8_t kScriptTrigger = 2;
// Two triggers that move the player onto each other would recheck without end.
constexpr int kMaxRecheckDepth = 8;

CTrigger* FindTrigger(CVPIList* list, std::uint16_t id) {
  int index = 0;
  if (!list || id == 0 || !list->FindPos(id, &index)) return nullptr;
  return static_cast<CTrigger*>(list->GetAt(index));
}

// The object a check is about. Scripts run on the way can replace the
// player's record or remove creatures, so the player is looked up again at
// every use; any other object is taken at the cell it was checked on.
class TriggerSubject {
 public:
  TriggerSubject(CGame& game, CMapObject* object)
      : game_(game), isPC_(object && object == game.PCCreature()), object_(object) {
    if (object) x_ = object->x, y_ = object->y;
  }
  bool Cell(int* x, int* y) const {
    if (isPC_) {
      const CCreature* me = game_.PCCreature();
      if (!me) return false;
      *x = me->x, *y = me->y;
      return true;
    }
    *x = x_, *y = y_;
    return object_ != nullptr;
  }
  CMapObject* Object() const { return isPC_ ? game_.PCCreature() : object_; }

 private:
  CGame& game_;
  bool isPC_;
  CMapObject* object_;
  int x_ = 0;
  int y_ = 0;
};

int CheckQMapTriggersAt(CGame& g, const TriggerSubject& subject, int depth);

// Where the trigger list of a generation is now: current, held by a map the
// player left (at any place in the memory buffer), or taken out of play by
// Util -TRIGGERLIST while one of its triggers ran; nowhere once freed.
struct TriggerListHome {
  CVPIList* list = nullptr;
  CQMap* cells = nullptr;  // the quality map its cells are on; none when out of play
  CRandomEncTable* encounters = nullptr;
  std::uint16_t mapId = 0;  // the map that holds it; 0 when out of play
  CTriggerLists* retired = nullptr;
};

TriggerListHome FindTriggerListHome(CGame& g, std::uint32_t generation) {
  TriggerListHome home;
  if (g.triggers && g.triggerListSerial == generation) {
    home.list = g.triggers.get();
    home.cells = g.qmap.get();
    home.encounters = g.encTable.get();
    home.mapId = g.CurrentMapId();
    return home;
  }
  for (const std::unique_ptr<CTriggerLists>& lists : g.retiredTriggerLists) {
    if (lists->generation != generation) continue;
    home.list = lists->triggers;
    home.retired = lists.get();
    return home;
  }
  CVPIList* buffers = g.mapBuffers.get();
  for (int i = 0; buffers && i < buffers->GetCount(); ++i) {
    auto* record = static_cast<CMapBuffer*>(buffers->GetAt(i));
    std::uint32_t held = 0;
    CVPIList* list = GetMapBufferTriggers(record, &held);
    if (!list || held != generation) continue;
    home.list = list;
    home.cells = GetMapBufferQMap(record);
    home.encounters = GetMapBufferEncTable(record);
    home.mapId = buffers->GetIDAt(i);
    return home;
  }
  return home;
}

// The list that took the place of a left map's list, of the same number,
// on that map now current again or held in memory.
TriggerListHome FindMapTriggerList(CGame& g, std::uint16_t mapId, std::uint16_t number) {
  TriggerListHome home;
  if (g.CurrentMapId() == mapId && g.mapGameData && g.mapGameData->triggerList == number) {
    home.list = g.triggers.get();
    home.cells = g.qmap.get();
    home.encounters = g.encTable.get();
    home.mapId = mapId;
    return home;
  }
  auto* record = static_cast<CMapBuffer*>(g.mapBuffers ? g.mapBuffers->GetByID(mapId) : nullptr);
  if (!record || !record->mapGameData || record->mapGameData->triggerList != number) return home;
  home.list = GetMapBufferTriggers(record, nullptr);
  home.cells = GetMapBufferQMap(record);
  home.encounters = GetMapBufferEncTable(record);
  home.mapId = mapId;
  return home;
}

// The trigger's run ended away from its map, whose list is gone but whose
// state a save wrote meanwhile: the trigger is spent there, as it would be
// on a map held in memory. Kept for the next save, like the state of a map
// that left memory unsaved; the last save stays as it is.
void SpendInSavedState(CGame& g, std::uint16_t mapId, std::uint16_t number, int width, int height,
                       std::uint16_t id, const int* cell) {
  const int kept = KeepSlotWrites(g.dataSet, [&] {
    bool removed = false;
    if (!SetSavedTriggerSpent(g.dataSet, number, width, height, id, cell, &removed)) return false;
    return !removed || DecSavedMapEncCount(g.dataSet, mapId) != 0;
  });
  if (!kept) PrintLineF("ERROR (CheckPosTriggers): Could not keep the state of trigger %d", id);
}

// The cell a REMOVE clears: the object's own, or after a change of map the
// place the player left the trigger's map by when the exit-map stack holds
// it, else the cell the trigger fired on.
bool RemoveCell(CGame& g, const TriggerSubject& subject, bool mapChanged, std::uint16_t mapId, bool fired,
                int firedX, int firedY, int* x, int* y) {
  if (!mapChanged) return subject.Cell(x, y);
  int exitMap = 0;
  g.GetExitMap(&exitMap, x, y);
  if (exitMap == mapId) return true;
  *x = firedX, *y = firedY;
  return fired;
}

// A trigger's entry among the running ones for the length of its run: a
// save that writes its list's state marks it.
class RunningTriggerRecord {
 public:
  RunningTriggerRecord(CGame& g, std::uint32_t generation) : g_(g), depth_(g.runningTriggers.size()) {
    g.runningTriggers.push_back({generation, false});
  }
  ~RunningTriggerRecord() { g_.runningTriggers.resize(depth_); }
  bool StateSaved() const { return g_.runningTriggers.size() > depth_ && g_.runningTriggers[depth_].stateSaved; }

 private:
  CGame& g_;
  std::size_t depth_;
};

// A list out of play goes once none of its triggers runs any more.
void DropRetiredLists(CGame& g, const CTriggerLists* lists) {
  if (!lists || TriggerListRunning(lists->triggers)) return;
  auto& retired = g.retiredTriggerLists;
  for (auto it = retired.begin(); it != retired.end(); ++it) {
    if (it->get() != lists) continue;
    retired.erase(it);
    return;
  }
}

bool Incapacitated(const CGame& g) {
  const CCreature* me = g.PCCreature();
  return g.extraTurns != 0 || (me && me->sleep != 0);
}

// Step 2 of a position trigger: whether it stays quiet this time.
bool Skipped(const CGame& g, const CTrigger& t) {
  if (t.flags & CTrigger::kRunning) return true;
  if ((t.moreFlags & CTrigger::kNoDark) && g.dark) return true;
  if (g.mapJustEntered && !(t.flags & CTrigger::kImmediate) && g.mapLoadType == kLoadTypeGame) return true;
  if ((t.flags & CTrigger::kOnce) && (t.flags & CTrigger::kDone)) return true;
  if ((t.flags & CTrigger::kMoveOnly) && g.lastMoveAction == 0) return true;
  if ((t.flags & CTrigger::kNoIncap) && Incapacitated(g)) return true;
  return false;
}

int CheckPosTriggersAt(CGame& g, const TriggerSubject& subject, std::uint16_t id, int depth) {
  CTrigger* trigger = FindTrigger(g.triggers.get(), id);
  if (!trigger) return 2;
  if (Skipped(g, *trigger)) return 1;
  g.triggerRecheck = 0;
  if (!trigger->script) {
    PrintLine("ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)");
    return 0;
  }
  // The check holds the script while it runs: the script may free the list.
  CVPIList* script = trigger->script;
  trigger->script = nullptr;
  const std::uint16_t mapId = g.CurrentMapId();
  const std::uint32_t mapSerial = g.mapSerial;
  const std::uint32_t listSerial = g.triggerListSerial;
  // The list's number and its map's size, for its saved state.
  const std::uint16_t listNumber = g.mapGameData ? g.mapGameData->triggerList : 0;
  const int mapWidth = g.mapWidth, mapHeight = g.mapHeight;
  // The cell it fired on, for a REMOVE after the player has gone elsewhere.
  int firedX = 0, firedY = 0;
  const bool fired = subject.Cell(&firedX, &firedY);
  if (trigger->redraw == 0) {
    if (g.textDisplay) g.textDisplay->SetAutoPause(0);
  } else if (g.needRedraw && !g.RedrawAll()) {
    trigger->script = script;
    return 0;
  }
  g.autoRedraw = trigger->redraw;
  g.sFlag = trigger->scriptFlag;
  g.scriptType = kScriptTrigger;
  trigger->flags |= CTrigger::kRunning;
  trigger = nullptr;  // not to be touched until it is found again

  RunningTriggerRecord running(g, listSerial);
  const std::uint8_t state = g.RunScript(script) ? g.lastScriptResult : kStateError;

  g.sFlag = 0;
  g.scriptType = kScriptNone;
  g.RearmTextPause();

  // Find the trigger again, in its own list wherever that is now.
  const bool mapChanged = g.mapSerial != mapSerial || g.CurrentMapId() != mapId;
  TriggerListHome home = FindTriggerListHome(g, listSerial);
  if (home.list) trigger = FindTrigger(home.list, id);
  if (trigger) {
    trigger->flags = CheckedCast<std::uint8_t>(trigger->flags & ~CTrigger::kRunning);
    FreeScript(trigger->script);  // none, unless the run gave it a new one
    trigger->script = script;
  } else {
    if (mapChanged) DbgLog("DBG (CheckPosTriggers): Script deleted after load");
    FreeScript(script);
    // Gone with a map that was left, but a save wrote its state: the outcome
    // goes there, into the list read back from it when the map is in play
    // again, else into the saved state itself.
    if (!mapChanged || !running.StateSaved()) return 1;
    home = FindMapTriggerList(g, mapId, listNumber);
    if (!home.list) {
      if (state == kStateInc) {
        DbgLog("DBG (CheckPosTriggers): Script done flag not set due to state INCOMPLETE");
      } else {
        int cell[2] = {0, 0};
        const bool haveCell = RemoveCell(g, subject, true, mapId, fired, firedX, firedY, &cell[0], &cell[1]);
        SpendInSavedState(g, mapId, listNumber, mapWidth, mapHeight, id, haveCell ? cell : nullptr);
      }
      return 1;
    }
    trigger = FindTrigger(home.list, id);
    if (!trigger) return 1;
  }

  if (state != kStateInc) {
    trigger->flags |= CTrigger::kDone;
  } else {
    DbgLog("DBG (CheckPosTriggers): Script done flag not set due to state INCOMPLETE");
  }
  // A list out of play places no cells: its REMOVE has nothing to clear.
  if ((trigger->flags & CTrigger::kRemove) && !home.retired) {
    if (state == kStateInc) {
      DbgLog("DBG (CheckPosTriggers): Script remove not done due to state INCOMPLETE");
    } else {
      int x = 0, y = 0;
      const bool haveCell = RemoveCell(g, subject, mapChanged, home.mapId, fired, firedX, firedY, &x, &y);
      if (haveCell && home.cells) home.cells->SetTrigger(0, x, y, -1, -1);
      if (home.encounters) home.encounters->DecEncCount();
    }
  }
  DropRetiredLists(g, home.retired);
  // A recheck is of the cell on the trigger's own map.
  if (g.triggerRecheck && !mapChanged && !home.retired) {
    if (depth >= kMaxRecheckDepth) {
      PrintLineF("ERROR (CheckPosTriggers): Trigger recheck nested too deeply (trigger %d)", id);
    } else {
      CheckQMapTriggersAt(g, subject, depth + 1);
    }
  }
  return 1;
}

int CheckQMapTriggersAt(CGame& g, const TriggerSubject& subject, int depth) {
  if (!g.triggers || !g.qmap) return 0;
  int x = 0, y = 0;
  if (!subject.Cell(&x, &y)) return 1;
  const std::uint32_t mapSerial = g.mapSerial;
  const std::uint32_t listSerial = g.triggerListSerial;
  // A run that reloads the lists or changes the map ends this check.
  auto listsChanged = [&] { return g.mapSerial != mapSerial || g.triggerListSerial != listSerial; };
  if (int id = g.qmap->GetTrigger(x, y)) {
    CheckPosTriggersAt(g, subject, CheckedCast<std::uint16_t>(id), depth);
    if (listsChanged()) return 1;
  }
  for (int position = 1; g.triggerZones && position <= g.triggerZones->GetCount(); ++position) {
    const auto* zone = static_cast<const CZone*>(g.triggerZones->GetByIndex(position - 1));
    if (!zone || zone->triggerId == 0 || !zone->Holds(x, y)) continue;
    CheckPosTriggersAt(g, subject, zone->triggerId, depth);
    if (listsChanged()) return 1;
  }
  return 1;
}

}  // namespace

int CGame::CheckBMapTriggers(CMapObject* object) {
  if (!object) return 0;
  if (mapJustEntered && mapLoadType == kLoadTypeGame) return 1;
  if (object->x < 0 || object->y < 0) {
    PrintLine("ERROR (CheckBMapTriggers): Invalid position less than 0");
    return 0;
  }
  const int effect = GetTileEffectIDAt(object->x, object->y);
  if (effect == 0) {
    if (terrainEffectPoints.effectId != 0) {
      terrainEffectPoints.effectId = 0;
      terrainEffectPoints.repeatPoints = 0;
      if (terrainEffectPoints.terrainRate) ClearTerrainRate();
    }
    return 1;
  }
  if (qmap) {
    const CQMapEntry* top = qmap->GetTop(object->x, object->y, kObjLocation);
    const CLocation* place = top ? GetNodeLocation(top) : nullptr;
    if (place && place->def && (place->def->locFlags & CLocationDef::kFlagNoBaseTile)) return 1;
  }
  CCreature* creature = object == PCCreature() ? PCCreature() : nullptr;
  if (!DoTerrainEffect(SaturateCast<std::uint16_t>(effect), creature)) {
    PrintLineF("ERROR (CheckBMapTriggers): Effect %d failed", effect);
    return 0;
  }
  return 1;
}

int CGame::CheckMapObjTriggers(CMapObject* object) {
  if (!object) return 0;
  if (mapJustEntered && (mapLoadType == kLoadTypeNone || mapLoadType == kLoadTypeMapChange)) return 1;
  const CQMapEntry* top = GetCellTopObject(object->x, object->y, 0, 1);
  if (!top || top->mark == 0) return 1;
  if (top->kind == kObjCreature) {
    if (!RunCreatureTrigger()) PrintLine("ERROR: Creature trigger failure");
  } else if (top->kind == kObjLocation) {
    if (!RunLocationTrigger()) PrintLine("ERROR: Location trigger failure");
  }
  return 1;
}

int CGame::CheckQMapTriggers(CMapObject* object) {
  if (!triggers) return 0;
  return CheckQMapTriggersAt(*this, TriggerSubject(*this, object), 0);
}

int CGame::CheckPosTriggers(CMapObject* object, std::uint16_t id) {
  return CheckPosTriggersAt(*this, TriggerSubject(*this, object), id, 0);
}

int CGame::LoadMapTriggers() {
  FreeTriggerList(triggers.release());
  FreeZoneList(triggerZones.release());
  triggerListSerial = ++lastTriggerListSerial;
  const int number = mapGameData ? mapGameData->triggerList : 0;
  if (number == 0) return 1;
  CVPList* zones = nullptr;
  CVPIList* list = LoadTriggerListNum(dataSet, number, qmap.get(), &zones);
  if (!list) {
    FreeZoneList(zones);
    return 0;
  }
  triggers.reset(list);
  triggerZones.reset(zones);
  return LoadSavedTriggerList(dataSet, number, triggers.get(), qmap.get());
}

int CGame::SwitchTriggerList(std::uint16_t number) {
  if (!mapGameData) return 1;
  mapGameData->triggerList = number;
  if (number == 0) return 1;
  // A trigger of the lists in play runs this: it is found again in them when
  // it returns, and they go then.
  if (TriggerListRunning(triggers.get())) {
    auto lists = std::make_unique<CTriggerLists>();
    lists->generation = triggerListSerial;
    lists->triggers = triggers.release();
    lists->zones = triggerZones.release();
    retiredTriggerLists.push_back(std::move(lists));
  }
  return LoadMapTriggers();
}

int CGame::GetTriggerNPCTerrain(std::uint16_t triggerId) {
  const CTrigger* t = FindTrigger(triggers.get(), triggerId);
  return t ? t->npcTerrain : 0;
}

int CGame::SetTriggerDone(std::uint16_t triggerId) {
  CTrigger* t = FindTrigger(triggers.get(), triggerId);
  if (!t) return 0;
  t->flags |= CTrigger::kDone;
  return 1;
}

}  // namespace orvel
