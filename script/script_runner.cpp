// Running scripts: whole scripts by number, by file name or already loaded,
// the per-turn script, and single lines.
#include <cstdio>
#include <memory>
#include <new>

#include "framework/app_window.h"
#include "framework/file_utils.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_loader.h"
#include "world/creature.h"
#include "world/flag_guard.h"
#include "world/game.h"

namespace orvel {
namespace {

// Runs at depth 0 use the game's own engine; deeper ones up to this depth
// get an engine each.
constexpr std::uint8_t kMaxScriptDepth = 8;
constexpr std::size_t kPathSize = 512;

// "DATA<n>\<format with name>"; false when the path does not fit its buffer
// or the name would leave the data set (absolute, a drive, ".."). The path
// is still formatted so that the failure line can show it.
bool DataPath(char (&path)[kPathSize], const char* format, std::uint16_t dataSet, const char* name) {
  const int n = std::snprintf(path, sizeof path, format, dataSet, name ? name : "");
  return n >= 0 && static_cast<std::size_t>(n) < sizeof path && IsFolderRelativeName(name);
}

// The failure line of a script file that did not load; nothing when silent.
int NotLoaded(const char* who, const char* path, int silent) {
  if (silent) return 1;
  PrintLineF("ERROR (%s): Could not load script %s", who, path ? path : "");
  return 0;
}

}  // namespace

CVPIList* CGame::LoadScript(std::uint16_t scriptId) { return LoadScriptNum(dataSet, scriptId); }

int CGame::RunScript(CVPIList* script) {
  if (!script) {
    autoRedraw = 1;
    return 0;
  }
  std::unique_ptr<CScriptEngine> nested;
  CScriptEngine* engine = &scriptEngine;
  if (scriptDepth == 0) {
    scriptEngine.Reset();
  } else if (scriptDepth >= kMaxScriptDepth) {
    PrintLineF("ERROR (RunScript): Too many script engine instances nested (%d)", scriptDepth);
    autoRedraw = 1;
    return 0;
  } else {
    nested.reset(new (std::nothrow) CScriptEngine());
    if (!nested) {
      PrintLine("ERROR (RunScript): Could not allocate additional script engine instance");
      autoRedraw = 1;
      return 0;
    }
    engine = nested.get();
  }
  ++scriptDepth;
  engine->SetScript(script);
  while (!engine->IsDone() && !IsQuitting()) {
    CScriptLine* line = engine->Step();
    if (!line) {
      engine->SkipWait();
      continue;
    }
    if (!ExecScriptCommand(engine, line)) {
      --scriptDepth;
      if (!nested) scriptEngine.Reset();
      autoRedraw = 1;
      return 0;
    }
    if (autoRedraw && needRedraw && !RedrawAll()) PrintLine("SCRIPT ERROR (Redraw): failed");
  }
  lastScriptResult = engine->GetState();
  --scriptDepth;
  if (!nested) scriptEngine.SetScript(nullptr);
  autoRedraw = 1;
  return 1;
}

int CGame::RunScript(CVPIList* script, std::uint8_t type, int freeScript) {
  scriptType = type;
  if (!RunScript(script)) {
    PrintLine("ERROR (RunScript): Could not run script");
    return 0;
  }
  scriptType = 0;
  if (freeScript) FreeScript(script);
  return 1;
}

int CGame::RunScript(std::uint16_t scriptId, std::uint8_t type) {
  CVPIList* script = LoadScript(scriptId);
  if (!script) {
    PrintLineF("ERROR (RunScript): Could not load script %d", scriptId);
    return 0;
  }
  scriptType = type;
  const int ran = RunScript(script);
  FreeScript(script);
  if (!ran) {
    PrintLine("ERROR (RunScript): Could not run script");
    return 0;
  }
  scriptType = 0;
  return 1;
}

int CGame::RunScriptAbout(CCreature* creature, std::uint16_t scriptId, std::uint8_t type) {
  const HeldObject before = Hold(scriptCreature);
  scriptCreature = creature;
  const int ran = RunScript(scriptId, type);
  // Outside any script the register is cleared, as after every such run;
  // inside one it is that script's again.
  scriptCreature = scriptDepth > 0 ? CreatureStillThere(before) : nullptr;
  return ran;
}

int CGame::RunScript(const char* fileName, int silent) {
  char path[kPathSize];
  CVPIList* script = DataPath(path, "DATA%d\\%s", dataSet, fileName) ? LoadScriptFile(path, dataSet) : nullptr;
  if (!script) return NotLoaded("RunScript", path, silent);
  const int ran = RunScript(script);
  FreeScript(script);
  if (!ran) {
    PrintLine("ERROR (RunScript): Could not run script");
    return 0;
  }
  return 1;
}

int CGame::RunScriptFile(const char* name) { return RunScript(name, 1); }

int CGame::RunScriptFP(const char* path, std::uint8_t type, int silent) {
  const std::uint8_t previous = scriptType;
  CVPIList* script = LoadScriptFile(path, dataSet);
  if (!script) return NotLoaded("RunScriptFP", path, silent);
  scriptType = type;
  const int ran = RunScript(script);
  FreeScript(script);
  if (!ran) {
    PrintLine("ERROR (RunScriptFP): Could not run script");
    return 0;
  }
  scriptType = previous;
  return 1;
}

int CGame::RunDataScript(const char* fileName, std::uint8_t type, int silent) {
  char path[kPathSize];
  if (!DataPath(path, "DATA%d\\%s", dataSet, fileName)) return NotLoaded("RunScriptFP", path, silent);
  return RunScriptFP(path, type, silent);
}

int CGame::RunNamedScript(const char* name, std::uint8_t type, int silent) {
  char path[kPathSize];
  if (!DataPath(path, "DATA%d\\script%s.dat", dataSet, name)) return NotLoaded("RunScriptFP", path, silent);
  return RunScriptFP(path, type, silent);
}

int CGame::SetTurnScript(std::uint16_t scriptId) {
  if (scriptId == 0) {
    if (turnScriptEngine) {
      // A running turn script that left its map keeps its engine until it
      // returns; it is emptied all the same.
      if ((optionBits & kOptTurnScriptDelete) && !turnScriptRunning) {
        turnScriptEngine.reset();
      } else {
        turnScriptEngine->Reset();
      }
    }
    return 1;
  }
  CVPIList* script = LoadScript(scriptId);
  if (!script) return 0;
  if (turnScriptEngine) {
    turnScriptEngine->Reset();
  } else {
    turnScriptEngine.reset(new (std::nothrow) CScriptEngine());
    if (!turnScriptEngine) {
      FreeScript(script);
      return 0;
    }
  }
  ReleaseTurnScript();
  turnScript.reset(script);
  turnScriptEngine->SetScript(script);
  return 1;
}

void CGame::ReleaseTurnScript() {
  CVPIList* old = turnScript.release();
  if (!old) return;
  if (turnScriptRunning) {
    retiredTurnScripts.push_back(old);
  } else {
    FreeScript(old);
  }
}

int CGame::RunTurnScript() {
  CScriptEngine* engine = turnScriptEngine.get();
  if (!engine || engine->IsDone()) return 1;
  // A line of the turn script that passes turns itself (a sleep, a step over
  // the map's edge) does not let the lines after it run before it ends.
  if (turnScriptRunning) return 1;
  FlagGuard running(turnScriptRunning);
  struct FreeRetired {
    std::vector<CVPIList*>& retired;
    ~FreeRetired() {
      for (CVPIList* script : retired) FreeScript(script);
      retired.clear();
    }
  } freeRetired{retiredTurnScripts};
  const std::uint32_t serial = mapSerial;
  engine->ResetSteps();
  while (!engine->IsDone() && !IsQuitting()) {
    CScriptLine* line = engine->Step();
    if (engine->IsWaiting()) break;
    if (!line) continue;
    if (!ExecScriptCommand(engine, line)) {
      autoRedraw = 1;
      return 0;
    }
    if (autoRedraw && needRedraw && !RedrawAll()) PrintLine("SCRIPT ERROR (Redraw): failed");
    // A map change freed this script and set up the new map's, which runs
    // from the next turn.
    if (mapSerial != serial) break;
  }
  autoRedraw = 1;
  return 1;
}

int CGame::CheckRunTurnScript() {
  if (negateTurns != 0) return 1;
  if (RunTurnScript()) return 1;
  PrintLine("ERROR (CheckRunTurnScript): RunTurnScript failed");
  return 0;
}

int CGame::ExecScriptLine(CScriptEngine* engine, CScriptLine* line, int redraw) {
  if (!engine || !line) return 0;
  if (!engine->ExecCoreCommand(line)) return 1;
  if (!ExecScriptCommand(engine, line)) return 0;
  if (redraw && needRedraw && !RedrawAll()) PrintLine("SCRIPT ERROR (Redraw): failed");
  return 1;
}

// The F11 test key's routine: a hook for developers, empty in a release.
int CGame::RunTestRoutine() { return 1; }

}  // namespace orvel
