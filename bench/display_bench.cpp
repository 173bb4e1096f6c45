// The overhead display's frame map and draw of a 1920 x 1080 window of 32 x 32
// tiles, beside a plain copy of the same number of pixels: the ratio shows how
// far a frame is from the memory-bandwidth limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/app_window.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "platform/host_options.h"
#include "platform/platform.h"

namespace {

using namespace orvel;

constexpr int kWidth = 1920, kHeight = 1080, kTile = 32;
constexpr int kColumns = kWidth / kTile, kRows = (kHeight + kTile - 1) / kTile;

struct Scene {
  Scene() {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    CreateMainWindow(0, 0, kWidth, kHeight);
    frames.Init(kTile, kTile, 4, 16, 0);
    tiles.Init(16, 0, 0);
    for (int id = 1; id <= 8; ++id) {
      CBArray frame;
      frame.Init(kTile, kTile, 4);
      std::uint32_t colour = 0x00204060u * static_cast<std::uint32_t>(id);
      frame.FillValue(&colour, 4);
      frames.Add(static_cast<std::int16_t>(id), frame, 1);
      auto* tile = new CTile;
      tile->AllocFrames(2);
      tile->SetFrame(0, static_cast<std::uint16_t>(id));
      tile->SetFrame(1, static_cast<std::uint16_t>(id % 8 + 1));
      tiles.Append(static_cast<std::uint16_t>(id), tile);
    }
    map = std::make_unique<CTileMap>();
    CBArray* cells = map->CreateArray();
    cells->Init(128, 128, 2);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        auto id = static_cast<std::uint16_t>((x * 7 + y * 3) % 8 + 1);
        cells->SetCell(&id, x, y);
      }
    map->startX = map->startY = 64;
    display.Init(0, 0, kColumns, kRows, 1);
    display.SetTileSet(&tiles, &frames);
    display.SetMap(map.get());
    display.CreateSTMap();
  }
  ~Scene() { plat::Shutdown(); }
  CBArraySet frames;
  CTileSet tiles;
  std::unique_ptr<CTileMap> map;
  CMDisplay display;
};

void BM_CreateSFMapAndDisplayCells(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.display.AdvanceAnimStep(1);
    scene.display.CreateSFMap();
    scene.display.Display();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_CreateSFMapAndDisplayCells)->Unit(benchmark::kMillisecond);

void BM_CreateSFMapAndDisplayFSBuffer(benchmark::State& state) {
  Scene scene;
  scene.display.SetFSBMode(1);
  for (auto _ : state) {
    scene.display.AdvanceAnimStep(1);
    scene.display.CreateSFMap();
    scene.display.RenderFSBuffer();
    scene.display.Display();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_CreateSFMapAndDisplayFSBuffer)->Unit(benchmark::kMillisecond);

// The frame map alone, without drawing.
void BM_CreateSFMapOnly(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.display.AdvanceAnimStep(1);
    scene.display.CreateSFMap();
  }
}
BENCHMARK(BM_CreateSFMapOnly)->Unit(benchmark::kMillisecond);

void BM_MemcpyWindow(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(kWidth) * kHeight, 0x00102030u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_MemcpyWindow)->Unit(benchmark::kMillisecond);

}  // namespace
