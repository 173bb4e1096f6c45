// Triggers from scripts: a trigger's DONE flag tested and set, cell triggers
// placed and removed, and a trigger or the player's cell checks run on demand.
#include <cstdint>

#include "framework/vpi_list.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/trigger.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "rules/random_enc_table.h"
#include "world/q_map.h"

namespace orvel {
namespace {

CTrigger* FindTrigger(CGame& game, std::uint16_t id) {
  return game.triggers ? static_cast<CTrigger*>(game.triggers->GetByID(id)) : nullptr;
}

}  // namespace

int CmdCheckTriggerDone(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckTriggerDone");
  const CTrigger* trigger = FindTrigger(game, ScriptWord(line.GetArg(0)));
  if (trigger && !(trigger->flags & CTrigger::kDone)) return 1;
  return JumpTextTag(engine, "CheckTriggerDone", line.GetArg(1));
}

int CmdRemoveTrigger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "RemoveTrigger");
  int x = game.pcX, y = game.pcY;
  if (!IsWord(line.GetArg(0), "PC")) {
    if (line.GetArgCount() < 2) return ArgUnderrun(engine, "RemoveTrigger");
    x = ScriptShort(line.GetArg(0));
    y = ScriptShort(line.GetArg(1));
  }
  // A cell off the map holds no trigger; GetTrigger tests the bounds.
  if (!game.qmap || game.qmap->GetTrigger(x, y) == 0) return 1;
  game.qmap->SetTrigger(0, x, y, -1, -1);
  if (game.encTable) game.encTable->DecEncCount();
  return 1;
}

int CmdSetTrigger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "SetTrigger");
  if (!IsWord(line.GetArg(1), "DONE")) return InvalidOption(engine, "SetTrigger", line.GetArg(1));
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CTrigger* trigger = FindTrigger(game, id);
  if (!trigger) return ScriptFail(engine, "SCRIPT ERROR (SetTrigger): Trigger %d undefined", id);
  if (ScriptNumber(line.GetArg(2)) != 0)
    trigger->flags |= CTrigger::kDone;
  else
    trigger->flags &= static_cast<std::uint8_t>(~CTrigger::kDone);
  return 1;
}

int CmdCheckTriggers(CGame& game, CScriptEngine&, const CScriptLine&) {
  if (game.mapLoadType == 3) game.mapLoadType = 4;
  CMapObject* pc = game.PCCreature();
  if (!pc) return 1;
  game.CheckBMapTriggers(pc);
  game.CheckMapObjTriggers(pc);
  game.CheckQMapTriggers(pc);
  return 1;
}

int CmdPlaceTriggers(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int count = line.GetArgCount();
  if (count < 3 || count == 4) return ArgUnderrun(engine, "PlaceTriggers");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  const int x1 = ScriptShort(line.GetArg(1)), y1 = ScriptShort(line.GetArg(2));
  int x2 = -1, y2 = -1;
  if (count >= 5) {
    x2 = ScriptShort(line.GetArg(3));
    y2 = ScriptShort(line.GetArg(4));
  }
  if (!game.qmap || !game.qmap->SetTrigger(id, x1, y1, x2, y2))
    return ScriptFail(engine, "SCRIPT ERROR (PlaceTriggers): Could not set trigger at %d %d", x1, y1);
  return 1;
}

int CmdTrigger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Trigger");
  CMapObject* pc = game.PCCreature();
  if (!pc) return 1;
  game.CheckPosTriggers(pc, ScriptWord(line.GetArg(0)));
  return 1;
}

}  // namespace orvel

namespace orvel {
namespace {

// A reload frees every trigger with its script; the one running would be
// walked after it was freed.
bool TriggerRunning(const CGame& game) {
  if (!game.triggers) return false;
  const CVPIList& list = *game.triggers;
  for (int i = list.GetBase(); i < list.GetBase() + list.GetCount(); ++i) {
    const auto* trigger = static_cast<const CTrigger*>(list.GetAt(i));
    if (trigger && (trigger->flags & CTrigger::kRunning)) return true;
  }
  return false;
}

}  // namespace

int CmdUtil(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Util");
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-TRIGGERLIST")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "Util", "-TRIGGERLIST");
      const std::uint16_t number = ScriptWord(options.Value(0));
      if (!game.mapGameData || number == game.mapGameData->triggerList) continue;
      if (number != 0 && TriggerRunning(game))
        return ScriptFail(engine, "SCRIPT ERROR (Util): Trigger list in use by a running trigger");
      game.mapGameData->triggerList = number;
      if (number != 0) game.LoadMapTriggers();
    } else if (options.Is("-ENCTABLE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "Util", "-ENCTABLE");
      const std::uint16_t id = ScriptWord(options.Value(0));
      if (!game.mapGameData || id == game.mapGameData->encTable) continue;
      game.mapGameData->encTable = id;
      if (id == 0) continue;
      const std::uint8_t flags = game.mapGameData->flags;
      game.mapGameData->flags = static_cast<std::uint8_t>(flags & ~kMapInitDone);
      game.InitRandomEncTable();
      if (game.mapGameData) game.mapGameData->flags = flags;
    } else if (options.Is("-SETGROUPRETREAT")) {
      game.SetMoraleThreshold();
    } else {
      return InvalidOption(engine, "Util", options.Word());
    }
  }
  return 1;
}

}  // namespace orvel
