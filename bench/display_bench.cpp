// The whole overhead frame as a turn draws it: the screen tile map around the
// player, the player's tile, the frame map, line of sight, drawing the cells
// at SCALE 1 and 2 and the present into the window surface, beside a plain
// copy of the same number of pixels (the memory-bandwidth limit of one frame).
// With ORVEL_BENCH_WINDOW=1 (and a display) the window is a real SDL window;
// else the headless backend counts the presents. In the window the window
// system's own copy onto the screen (SDL_UpdateWindowSurface, the X server's
// work) is left out of the frame's time and timed apart as
// BM_ScreenUpdateScale1/2, from the same frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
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
#include "bench/frame_copy_anchor.h"

namespace {

using namespace orvel;

constexpr int kWidth = 1920, kHeight = 1080, kTile = 32;
constexpr int kMapSize = 128;
constexpr std::uint16_t kWallTile = 9, kPlayerTile = 10;

bool InWindow() {
  const char* window = std::getenv("ORVEL_BENCH_WINDOW");
  return window && *window == '1';
}

struct Scene {
  explicit Scene(int scale) {
    OrvelHostOptions o{};
    o.headless = InWindow() ? 0 : 1;
    plat::Configure(&o);
    CreateMainWindow(0, 0, kWidth, kHeight);
    frames.Init(kTile, kTile, 4, 16, 0);
    tiles.Init(16, 0, 0);
    for (int id = 1; id <= 10; ++id) {
      CBArray frame;
      frame.Init(kTile, kTile, 4);
      // Frames with texture, so a copy of the wrong rows would show.
      auto* px = reinterpret_cast<std::uint32_t*>(frame.GetBuffer());
      for (int i = 0; i < kTile * kTile; ++i) px[i] = 0x00204060u * static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(i);
      frames.Add(static_cast<std::int16_t>(id), frame, 1);
      auto* tile = new CTile;
      tile->AllocFrames(2);
      tile->SetFrame(0, static_cast<std::uint16_t>(id));
      tile->SetFrame(1, static_cast<std::uint16_t>(id % 8 + 1));
      if (id == kWallTile) tile->viewClass = kViewBlocked;
      tiles.Append(static_cast<std::uint16_t>(id), tile);
    }
    map = std::make_unique<CTileMap>();
    CBArray* cells = map->CreateArray();
    cells->Init(kMapSize, kMapSize, 2);
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x) {
        // Open ground with a few short walls, so line of sight shades part of the view.
        bool wall = (x % 17 == 5 && y % 11 < 3) || (y % 13 == 7 && x % 19 < 2);
        auto id = wall ? kWallTile : static_cast<std::uint16_t>((x * 7 + y * 3) % 8 + 1);
        cells->SetCell(&id, x, y);
      }
    map->startX = map->startY = kMapSize / 2;
    const int side = kTile * scale;
    display.Init(0, 0, (kWidth + side - 1) / side, (kHeight + side - 1) / side, scale);
    display.SetTileSet(&tiles, &frames);
    display.SetMap(map.get());
  }
  ~Scene() {
    plat::Shutdown();
    gMainWindow = plat::kNoWindow;
  }
  // One frame as the game's redraw makes it, then the present.
  void Frame() {
    display.AdvanceAnimStep(1);
    display.CreateSTMap();
    display.SetScreenTileRel(0, 0, kPlayerTile);
    display.CreateSFMap();
    display.ApplyLOS();
    display.RenderFSBuffer();
    display.Display();
    plat::SleepMs(0);  // the engine's wait: what was drawn is presented
  }
  CBArraySet frames;
  CTileSet tiles;
  std::unique_ptr<CTileMap> map;
  CMDisplay display;
};

// Times the frames by hand: the frame's time is its whole time less the
// screen update's, the update's is that alone (kept apart either way).
// Before each frame the middle of the player's cell is stamped with a
// colour no frame holds, and read after it (both outside the time): every
// frame must have drawn it over.
void WholeFrame(benchmark::State& state, int scale, bool timeTheUpdate) {
  constexpr std::uint32_t kStamp = 0x00ffffffu;
  Scene scene(scale);
  if (InWindow() && plat::IsHeadless()) {
    state.SkipWithError("no display for the window");
    return;
  }
  int column = 0, row = 0;
  scene.display.GetCenterCell(&column, &row);
  const int px = column * kTile * scale + kTile * scale / 2, py = row * kTile * scale + kTile * scale / 2;
  const std::uint64_t before = plat::PresentCount();
  const std::uint64_t updatesBefore = plat::ScreenUpdateNs();
  std::int64_t drawn = 0;
  for (auto _ : state) {
    plat::Surface* surface = plat::GetWindowSurface(gMainWindow);
    std::uint32_t* middle = surface && px < surface->width && py < surface->height
                                ? surface->pixels + static_cast<std::size_t>(py) * surface->pitch + px
                                : nullptr;
    if (middle) *middle = kStamp;
    const std::uint64_t updateBefore = plat::ScreenUpdateNs();
    const auto start = std::chrono::steady_clock::now();
    scene.Frame();
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double update = static_cast<double>(plat::ScreenUpdateNs() - updateBefore) * 1e-9;
    state.SetIterationTime(timeTheUpdate ? update : whole - update);
    surface = plat::GetWindowSurface(gMainWindow);
    drawn += middle && surface && surface->pixels[static_cast<std::size_t>(py) * surface->pitch + px] != kStamp;
  }
  // The work happened: every frame was drawn over the player's cell and
  // presented, the player's tile is on screen, and in a window the X
  // server put the frames on the screen.
  if (drawn != state.iterations())
    state.SkipWithError("a frame did not draw the player's cell");
  else if (plat::PresentCount() - before != static_cast<std::uint64_t>(state.iterations()))
    state.SkipWithError("a frame was not presented");
  else if (scene.display.GetCellTile(column, row) != scene.tiles.GetByID(kPlayerTile))
    state.SkipWithError("the player's tile is not drawn");
  else if (timeTheUpdate && plat::ScreenUpdateNs() == updatesBefore)
    state.SkipWithError("the screen was not updated");
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
}

void BM_WholeFrameScale1(benchmark::State& state) { WholeFrame(state, 1, false); }
BENCHMARK(BM_WholeFrameScale1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WholeFrameScale2(benchmark::State& state) { WholeFrame(state, 2, false); }
BENCHMARK(BM_WholeFrameScale2)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same copy, but into the window surface and with each copy presented:
// there the X server reads the picture and copies it into its own between
// copies, which takes it out of the caches the plain copy runs in. Timed
// without the screen update, as the frames are.
void MemcpyIntoWindowSurface(benchmark::State& state) {
  OrvelHostOptions o{};
  plat::Configure(&o);
  CreateMainWindow(0, 0, kWidth, kHeight);
  plat::Surface* surface = plat::GetWindowSurface(gMainWindow);
  if (plat::IsHeadless() || !surface || surface->width != kWidth || surface->height != kHeight) {
    state.SkipWithError("no 1920x1080 window");
  } else {
    std::vector<std::uint32_t> from(static_cast<std::size_t>(kWidth) * kHeight, 0x00102030u);
    std::int64_t copies = 0;
    from[0] = 0;
    for (auto _ : state) {
      const std::uint64_t updateBefore = plat::ScreenUpdateNs();
      const auto start = std::chrono::steady_clock::now();
      surface = plat::GetWindowSurface(gMainWindow);
      for (int y = 0; y < kHeight; ++y)
        std::memcpy(surface->pixels + static_cast<std::size_t>(y) * surface->pitch,
                    from.data() + static_cast<std::size_t>(y) * kWidth, kWidth * sizeof(std::uint32_t));
      benchmark::ClobberMemory();
      plat::SleepMs(0);
      const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(whole - static_cast<double>(plat::ScreenUpdateNs() - updateBefore) * 1e-9);
      // Each copy carries its number in the source's first pixel: the
      // surface shows the last one whole.
      from[0] = static_cast<std::uint32_t>(++copies);
    }
    surface = plat::GetWindowSurface(gMainWindow);
    if (!surface || surface->pixels[0] != static_cast<std::uint32_t>(copies - 1) ||
        surface->pixels[static_cast<std::size_t>(kHeight - 1) * surface->pitch + kWidth - 1] != from.back())
      state.SkipWithError("a copy did not reach the window surface");
    state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
  }
  plat::Shutdown();
  gMainWindow = plat::kNoWindow;
}

// Only a real window has a screen to update.
[[maybe_unused]] const bool kScreenUpdates = [] {
  if (!InWindow()) return false;
  benchmark::RegisterBenchmark("BM_MemcpyIntoWindowSurface", MemcpyIntoWindowSurface)
      ->Unit(benchmark::kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("BM_ScreenUpdateScale1", [](benchmark::State& s) { WholeFrame(s, 1, true); })
      ->Unit(benchmark::kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("BM_ScreenUpdateScale2", [](benchmark::State& s) { WholeFrame(s, 2, true); })
      ->Unit(benchmark::kMillisecond)->UseManualTime();
  return true;
}();

// The anchor: one copy of a frame of window pixels.
void BM_MemcpyFrame(benchmark::State& state) { bench::CopyFrame(state, kWidth, kHeight); }
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
