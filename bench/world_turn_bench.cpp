#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "shell/game_ui_control.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/pc.h"
#include "world/q_map.h"

// One world turn on a 256 x 256 map holding 256 creatures, with food,
// light and wind running.
static void BM_WorldTurn256(benchmark::State& state) {
  using namespace orvel;
  constexpr int kSize = 256;
  CGame game;
  CGameUIControl control;
  game.uiControl = &control;
  game.pc = std::make_unique<CPC>();
  game.pc->Init();
  game.pc->creatureDef->maxHP = 30000;
  game.pc->creature->hp = 30000;
  std::vector<std::uint16_t> tiles(kSize * kSize, 1);
  game.mapTiles = tiles.data();
  game.mapWidth = game.mapHeight = kSize;
  game.qmap = std::make_unique<CQMap>();
  game.qmap->Init(kSize, kSize, 16);
  CCreatureDef def;
  def.maxHP = 10;
  game.creatures = std::make_unique<CVPList>();
  game.creatures->Init(256);
  for (int i = 1; i <= 256; ++i) {
    auto* c = new CCreature;
    c->InitFromDef(static_cast<std::uint16_t>(i), &def);
    c->x = static_cast<std::int16_t>(i % kSize);
    c->y = static_cast<std::int16_t>(i / 2);
    game.creatures->Set(i, c);
  }
  game.acceptCommands = 1;
  game.mapJustEntered = 0;
  game.foodRate = 50;
  game.lightPoints = 30000;
  game.windNow = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game.DoWorldTurn());
    TakeCapturedLines();
  }
  game.mapTiles = nullptr;
}
BENCHMARK(BM_WorldTurn256);
