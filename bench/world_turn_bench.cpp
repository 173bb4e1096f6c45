// A world turn on a 256 x 256 map whose creatures (250, 1,000 and 4,000, all
// wandering) were placed by the map loader, beside one redraw of a 1920 x
// 1080 overhead display: the share of a frame that the world's turn costs
// (the turn runs with the display off, so its closing redraw is not counted
// twice).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_scenario.h"
#include "framework/app_window.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "platform/host_options.h"
#include "platform/platform.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

constexpr int kMapSize = 256;

struct TurnWorld {
  explicit TurnWorld(int creatures) : dir("world_turn") {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    CreateMainWindow(0, 0, 1920, 1080);
    dir.Write("DATA1/1.map", MapCells(kMapSize));
    dir.Write("DATA1/map1.dat", ObjectLists(kMapSize, creatures, 0));
    dir.Write("save/Default1/version.dat", "");
    frames.Init(32, 32, 4, 8, 0);
    for (std::int16_t id = 1; id <= kPlayerTile; ++id) {
      CBArray frame;
      frame.Init(32, 32, 4);
      std::uint32_t colour = 0x00102030u * static_cast<std::uint32_t>(id);
      frame.FillValue(&colour, 4);
      frames.Add(id, frame, 1);
      s.tiles.GetByID(static_cast<std::uint16_t>(id))->AllocFrames(1);
      s.tiles.GetByID(static_cast<std::uint16_t>(id))->SetFrame(0, static_cast<std::uint16_t>(id));
    }
    s.display.Init(0, 0, 60, 34, 1);
    s.display.SetTileSet(&s.tiles, &frames);
    ok = s.game.LoadMap(1) == 1 && s.game.creatures && s.game.creatures->GetCount() == creatures;
    s.game.acceptCommands = 1;
    s.game.mapJustEntered = 0;
    // The turn's own work; the redraw it ends with is the anchor below.
    s.game.displayOn = 0;
    s.game.visibility = 1;
    s.game.showPCTile = 1;
    TakeCapturedLines();
  }
  ~TurnWorld() {
    plat::Shutdown();
    gMainWindow = plat::kNoWindow;
  }
  std::vector<std::int32_t> Positions() const {
    std::vector<std::int32_t> out;
    for (int i = 1; i <= s.game.creatures->GetCount(); ++i)
      if (auto* c = static_cast<CCreature*>(s.game.creatures->GetByIndex(i - 1))) out.push_back(c->x * 65536 + c->y);
    return out;
  }
  WorkDir dir;
  CBArraySet frames;
  ScenarioGame s;
  bool ok = false;
};

void BM_WorldTurn(benchmark::State& state) {
  TurnWorld world(static_cast<int>(state.range(0)));
  if (!world.ok) {
    state.SkipWithError("the map did not load");
    return;
  }
  const std::vector<std::int32_t> before = world.Positions();
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.s.game.DoWorldTurn());
    TakeCapturedLines();
  }
  // The turns did their work: creatures walked.
  const std::vector<std::int32_t> after = world.Positions();
  int moved = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) moved += before[i] != after[i];
  if (moved < static_cast<int>(before.size()) / 4) state.SkipWithError("the creatures did not move");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WorldTurn)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity();

// The anchor: one redraw of the overhead display (screen map, the player's
// tile, line of sight, drawing).
void BM_OneRedraw(benchmark::State& state) {
  TurnWorld world(1000);
  if (!world.ok) {
    state.SkipWithError("the map did not load");
    return;
  }
  world.s.game.displayOn = 1;
  for (auto _ : state) {
    if (world.s.game.RedrawAll() != 1) {
      state.SkipWithError("the redraw failed");
      break;
    }
  }
}
BENCHMARK(BM_OneRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
