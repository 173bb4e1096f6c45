// The script engine's per-line cost: a counting loop of core commands (a
// NOOP and a backward GOTO, run until the step counter reaches its limit),
// beside the same loop in Lua 5.4 (each line counted as a step, the NOOP a
// call of an empty function, the GOTO the loop's jump).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <lua.hpp>

#include "bench/bench_scenario.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "script/script_engine.h"
#include "script/script_loader.h"
#include "world/game.h"

namespace {

using namespace orvel;

constexpr int kSteps = 30000;

void BM_ScriptCountingLoop(benchmark::State& state) {
  bench::WorkDir dir("script_loop");
  dir.Write("DATA1/loop.dat", "SCRIPT: 3\n10 SetSafety " + std::to_string(kSteps) +
                                  "\n20 NOOP\n30 GOTO P20\n");
  CGame game;
  CVPIList* script = LoadScriptFile("DATA1\\loop.dat", 1);
  if (!script) {
    state.SkipWithError("the script did not load");
    return;
  }
  for (auto _ : state) {
    game.RunScript(script);
    // The loop ran to its limit: the engine counted every line.
    if (game.scriptEngine.steps != kSteps) {
      state.SkipWithError("the loop did not run to its limit");
      break;
    }
    ClearCapturedText();
  }
  FreeScript(script);
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_ScriptCountingLoop)->Unit(benchmark::kMicrosecond);

void BM_LuaCountingLoop(benchmark::State& state) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  const std::string chunk =
      "local limit = ...\n"
      "local function noop() end\n"
      "local steps = 1\n"  // the SetSafety line
      "steps = 0\n"
      "while true do\n"
      "  if steps >= limit then break end\n"
      "  steps = steps + 1\n"
      "  noop()\n"
      "  if steps >= limit then break end\n"
      "  steps = steps + 1\n"
      "end\n"
      "return steps\n";
  if (luaL_loadstring(lua, chunk.c_str()) != LUA_OK) {
    state.SkipWithError("the Lua chunk did not load");
    lua_close(lua);
    return;
  }
  const int function = lua_gettop(lua);
  for (auto _ : state) {
    lua_pushvalue(lua, function);
    lua_pushinteger(lua, kSteps);
    if (lua_pcall(lua, 1, 1, 0) != LUA_OK || lua_tointeger(lua, -1) != kSteps) {
      state.SkipWithError("the Lua loop did not run to its limit");
      break;
    }
    lua_pop(lua, 1);
  }
  lua_close(lua);
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_LuaCountingLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
