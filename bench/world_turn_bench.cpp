// A world turn with 250, 1,000 and 4,000 creatures placed by the map loader,
// beside one redraw of a 1920 x 1080 overhead display: the share of a frame
// that the world's turn costs (the turn runs with the display off, so its
// closing redraw is not counted twice).
//
// The turn does the whole of its work. Seven creatures in eight are hares
// that wander; every eighth is a wolf that hunts the hero: it finds him by
// the closest-target search, walks to him by the map's path style (side
// steps remembered) round the stones and the pack, and bites once it stands
// beside him. The hero stands in the middle of the map and cannot die in a
// batch: his armour lets only a roll of 100 land (a critical bite of two
// points) and he has 30,000 hit points, so the bites are made and rolled as
// in play. Each batch starts from a fresh world (a whole hero) that has
// first played enough turns for the pack to gather round him, and ends with
// its checks: the game still takes commands, the hero was bitten in every
// turn on average, and the hares moved.
//
// On a map of 256 x 256 the density grows with the count; the same counts
// are also timed on maps kept at the density of 1,000 on 256 x 256 (128 x
// 128, 256 x 256 and 512 x 512), so crowding and the count can be told
// apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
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
constexpr int kHunterEvery = 8;
constexpr std::int16_t kHeroHP = 30000;
// Above any roll but 100 with every modifier: only criticals land.
constexpr std::uint16_t kHeroAC = 200;

struct TurnWorld {
  TurnWorld(int creatures, int mapSize) : dir("world_turn") {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    CreateMainWindow(0, 0, 1920, 1080);
    dir.Write("DATA1/1.map", MapCells(mapSize));
    dir.Write("DATA1/map1.dat", MapFile("AIMOVETYPE: 4\nAIATTACKTYPE: CLOSEST\n",
                                        ObjectLists(mapSize, creatures, 0, kHunterEvery)));
    dir.Write("save/Default1/version.dat", "");
    frames.Init(32, 32, 4, 8, 0);
    for (std::int16_t id = 1; id <= kPlayerTile; ++id) {
      CBArray frame;
      frame.Init(32, 32, 4);
      std::uint32_t colour = TileColour(static_cast<std::uint16_t>(id));
      frame.FillValue(&colour, 4);
      frames.Add(id, frame, 1);
      s.tiles.GetByID(static_cast<std::uint16_t>(id))->AllocFrames(1);
      s.tiles.GetByID(static_cast<std::uint16_t>(id))->SetFrame(0, static_cast<std::uint16_t>(id));
    }
    s.display.Init(0, 0, 60, 34, 1);
    s.display.SetTileSet(&s.tiles, &frames);
    CGame& g = s.game;
    ok = g.LoadMap(1) == 1 && g.creatures && g.creatures->GetCount() == creatures && g.moveTypeNow == 4 &&
         g.attackClosestNow == 1 && PlaceHero(mapSize / 2);
    g.acceptCommands = 1;
    g.mapJustEntered = 0;
    // The turn's own work; the redraw it ends with is the anchor below.
    g.displayOn = 0;
    g.visibility = 1;
    g.showPCTile = 1;
    TakeCapturedLines();
  }
  ~TurnWorld() {
    plat::Shutdown();
    gMainWindow = plat::kNoWindow;
  }
  static std::uint32_t TileColour(std::uint16_t id) { return 0x00102030u * id; }
  // The hero on the free land cell nearest the middle, the view on him.
  bool PlaceHero(int middle) {
    CGame& g = s.game;
    for (int r = 0; r < middle; ++r)
      for (int y = middle - r; y <= middle + r; ++y)
        for (int x = middle - r; x <= middle + r; ++x)
          if (!IsStone(x, y) && g.qmap->IsCellEmpty(x, y)) {
            g.pcX = x;
            g.pcY = y;
            CCreature* hero = g.pc->creature.get();
            g.pc->creatureDef->ac = kHeroAC;
            g.pc->creatureDef->maxHP = static_cast<std::uint16_t>(kHeroHP);
            hero->hp = kHeroHP;
            return g.SetDisplayPos(x, y) == 1;
          }
    return false;
  }
  // Turns played before a batch: the farthest wolf walks to the hero, with
  // detours, and the pack settles round him.
  bool WarmUp(int turns) {
    for (int i = 0; i < turns; ++i)
      if (s.game.DoWorldTurn() != 1) return false;
    TakeCapturedLines();
    return s.game.acceptCommands == 1;
  }
  // The cells of the hares, in list order.
  std::vector<std::int32_t> HarePositions() const {
    std::vector<std::int32_t> out;
    for (int i = 1; i <= s.game.creatures->GetCount(); ++i)
      if (auto* c = static_cast<CCreature*>(s.game.creatures->GetByIndex(i - 1)); c && c->defId == kCreatureDef)
        out.push_back(c->x * 65536 + c->y);
    return out;
  }
  WorkDir dir;
  CBArraySet frames;
  ScenarioGame s;
  bool ok = false;
};

// The bites in the lines a turn printed ("Wolf ATTACKS--MISS" and the like).
int CountBites(const std::vector<std::string>& lines) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(" ATTACKS--") != std::string::npos;
  return n;
}

// The timed turn, a function of its own so that a profile can be taken of
// the timed turns alone (callgrind --toggle-collect), not the warm-up.
[[gnu::noinline]] int TimedWorldTurn(CGame& game) { return game.DoWorldTurn(); }

void WorldTurn(benchmark::State& state, int mapSize) {
  const int creatures = static_cast<int>(state.range(0));
  TurnWorld world(creatures, mapSize);
  if (!world.ok) {
    state.SkipWithError("the map did not load");
    return;
  }
  if (!world.WarmUp(2 * mapSize)) {
    state.SkipWithError("the game stopped before the batch");
    return;
  }
  CGame& g = world.s.game;
  const std::vector<std::int32_t> before = world.HarePositions();
  std::int64_t bites = 0;
  for (auto _ : state) {
    if (TimedWorldTurn(g) != 1) {
      state.SkipWithError("a world turn failed");
      break;
    }
    bites += CountBites(TakeCapturedLines());
  }
  // The batch did its work to its end: a stopped game plays no turns, so
  // one that still takes commands played them all; the pack bit the hero;
  // the hares walked.
  const std::vector<std::int32_t> after = world.HarePositions();
  int moved = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) moved += before[i] != after[i];
  if (!g.acceptCommands || !g.pc->creature || g.pc->creature->hp <= 0)
    state.SkipWithError("the game stopped taking commands");
  else if (bites < state.iterations())
    state.SkipWithError("the hero was bitten less than once a turn");
  else if (after.size() != before.size() || moved < static_cast<int>(before.size()) / 4)
    state.SkipWithError("the hares did not wander");
  // A label, not a counter: the CSV output takes only the counters of the
  // first row it prints, and with the runs interleaved that may be the
  // redraw's, which has none.
  if (state.iterations() > 0) {
    char label[48];
    std::snprintf(label, sizeof label, "%.2f bites a turn",
                  static_cast<double>(bites) / static_cast<double>(state.iterations()));
    state.SetLabel(label);
  }
  state.SetComplexityN(creatures);
}

void BM_WorldTurn(benchmark::State& state) { WorldTurn(state, kMapSize); }
BENCHMARK(BM_WorldTurn)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity();

// The density of 1,000 creatures on 256 x 256 for every count.
void BM_WorldTurnEqualDensity(benchmark::State& state) {
  WorldTurn(state, static_cast<int>(std::lround(kMapSize * std::sqrt(static_cast<double>(state.range(0)) / 1000.0))));
}
BENCHMARK(BM_WorldTurnEqualDensity)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity();

// The anchor: one redraw of the overhead display (screen map, the player's
// tile, line of sight, drawing).
void BM_OneRedraw(benchmark::State& state) {
  TurnWorld world(1000, kMapSize);
  if (!world.ok) {
    state.SkipWithError("the map did not load");
    return;
  }
  CGame& g = world.s.game;
  g.displayOn = 1;
  std::int64_t drew = 0;
  for (auto _ : state) {
    const std::uint64_t serial = plat::DrawSerial();
    if (g.RedrawAll() != 1) {
      state.SkipWithError("the redraw failed");
      break;
    }
    drew += plat::DrawSerial() != serial;
  }
  // Every redraw drew into the window, and the hero's tile is there, in
  // the middle of the view.
  int column = 0, row = 0;
  g.ohDisplay->GetCenterCell(&column, &row);
  const plat::Surface* surface = plat::GetWindowSurface(gMainWindow);
  const int px = column * 32 + 16, py = row * 32 + 16;
  if (drew != state.iterations())
    state.SkipWithError("a redraw drew nothing");
  else if (!surface || px >= surface->width || py >= surface->height ||
           surface->pixels[static_cast<std::size_t>(py) * surface->pitch + px] != TurnWorld::TileColour(kPlayerTile))
    state.SkipWithError("the hero's tile is not drawn");
}
BENCHMARK(BM_OneRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
