// A full first-person redraw at 1920 x 1080: the view cells from the map, the
// background, the side walls and the centre column far to near, drawn from
// vector frames (filled wall faces, boxes, joints), and the present; beside
// two anchors: a plain copy of the same number of pixels (the memory-bandwidth
// limit of one frame) and a plain fill of as many cells as the redraw writes
// into its buffer (the painter's order draws the far walls, then the near
// ones over them: the "cells" counter of each, the overdraw times the
// frame). Beside them too, two elements whose data would make them cost far
// more than the buffer: the largest dot pattern box at scale 0, and PIXELS
// blocks at a huge scale. With ORVEL_BENCH_WINDOW=1 (and a display) the
// window is a real SDL window, so the present goes to the screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app_window.h"
#include "graphics/b_array.h"
#include "graphics/mv_display.h"
#include "graphics/tile_map.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_loader.h"
#include "graphics/v_frame_renderer.h"
#include "graphics/v_tile.h"
#include "graphics/v_tile_loader.h"
#include "platform/host_options.h"
#include "platform/platform.h"
#include "bench/frame_copy_anchor.h"

namespace {

namespace fs = std::filesystem;
using namespace orvel;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMapSize = 32;
constexpr std::uint16_t kFloor = 1, kWall = 2;

// Frames for a 1920 x 1080 view: a background (ceiling and floor), the wall
// ahead with joints, and the two side faces as filled trapezoids.
std::string Frames() {
  const int w = kWidth, h = kHeight, sx = w / 4, sy = h / 4;
  auto n = [](int v) { return std::to_string(v); };
  std::string s = "FS: 8\n";
  s += "F: 1 4\nCOLOR 40 30 20\nBOX 0 0 " + n(w - 1) + " " + n(h / 2) + "\nCOLOR 20 20 30\nBOX 0 " +
       n(h / 2 + 1) + " " + n(w - 1) + " " + n(h - 1) + "\n";
  s += "F: 2 8\nCOLOR 110 100 90\nBOX 0 0 " + n(w - 1) + " " + n(h - 1) + "\nCOLOR 60 55 50\nCSCALE 0.25 0.25\n";
  for (int i = 1; i <= 3; ++i) s += "LINE 0 " + n(i * h / 4) + " " + n(w - 1) + " " + n(i * h / 4) + "\n";
  s += "CEND\n";
  // Left face: from the view's edge at this row to the edge of the next.
  s += "F: 3 4\nCOLOR 90 80 70\nLINE 0 " + n(h - 1) + " " + n(sx - 1) + " " + n(h - 1 - sy) + "\nVFILL 0 0 " +
       n(sx - 1) + " " + n(sy - 1) + "\nLINE 0 0 " + n(sx - 1) + " " + n(sy - 1) + "\n";
  s += "F: 4 4\nCOLOR 90 80 70\nLINE " + n(w - sx) + " " + n(h - 1 - sy) + " " + n(w - 1) + " " + n(h - 1) +
       "\nVFILL " + n(w - sx) + " " + n(sy - 1) + " " + n(w - 1) + " 0\nLINE " + n(w - sx) + " " + n(sy - 1) +
       " " + n(w - 1) + " 0\n";
  // Element costs bounded by the buffer whatever the data says: the largest
  // dot pattern box at scale 0 (one dot at the origin), and 2,000 PIXELS
  // blocks at scale 10^6, alternately over the upper and the lower half.
  s += "F: 5 6\nCOLOR 250 10 10\nSCALE 0 0\n";
  for (int i = 0; i < 4; ++i) s += "PPATBOX 65535 65535 0 0\n";
  s += "F: 6 4\nCOLOR 10 250 10\nSCALE 1000000 1000000\nOFFSET " + n(w) + " " + n(h / 2) + "\nPIXELS 2000\n";
  for (int i = 0; i < 2000; ++i) s += i % 2 ? "-1 -1\n" : "-1 0\n";
  return s;
}

constexpr const char* kTiles =
    "TS: 2\n"
    "T: 1 1 1 UNBLOCKED LAND 0 \"Floor\"\n"
    "T: 2 3 1 BLOCKED BLOCKED 0 \"Wall\"\nP: 0 2\nP: 1 3\nP: 2 4\n";

struct Scene {
  Scene() {
    OrvelHostOptions o{};
    const char* window = std::getenv("ORVEL_BENCH_WINDOW");
    o.headless = window && *window == '1' ? 0 : 1;
    plat::Configure(&o);
    CreateMainWindow(0, 0, kWidth, kHeight);
    const fs::path dir = fs::path(ORVEL_BENCH_WORK) / "fp_display";
    fs::create_directories(dir);
    std::ofstream(dir / "VFSET.dat") << Frames();
    std::ofstream(dir / "VTSET.dat") << kTiles;
    frames.reset(LoadCreateVFrameSet(dir.string().c_str(), "VFSET.dat"));
    tiles.reset(LoadCreateVTileSet(dir.string().c_str(), "VTSET.dat"));
    // A corridor with side openings every fourth row, a wall 9 rows ahead.
    map = std::make_unique<CTileMap>();
    CBArray* cells = map->CreateArray();
    cells->Init(kMapSize, kMapSize, 2);
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x) {
        const bool open = x == 16 || ((x == 15 || x == 17) && y % 4 == 0);
        const std::uint16_t id = open && y != 10 ? kFloor : kWall;
        cells->SetCell(&id, x, y);
      }
    map->startX = 16;
    map->startY = 19;
    map->startFacing = 0;
    display.SetRenderSize(kWidth, kHeight);
    display.SetStepOffset(kWidth / 4, kHeight / 4);
    display.SetBackground(kFPBackFrame, 1);
    ok = frames && tiles && display.Init(0, 0, 1) && display.SetVSets(tiles.get(), frames.get()) &&
         display.SetMap(map.get());
  }
  ~Scene() {
    plat::Shutdown();
    gMainWindow = plat::kNoWindow;
  }
  std::unique_ptr<CVFrameSet> frames;
  std::unique_ptr<CVTileSet> tiles;
  std::unique_ptr<CTileMap> map;
  CMVDisplay display;
  bool ok = false;
};

// The cells one redraw writes into the render buffer, or 0 when it failed.
std::uint64_t CellsOfOneRedraw(Scene& scene) {
  const CBArray* buffer = scene.display.GetRenderBuffer();
  const std::uint64_t before = buffer->CellsWritten();
  if (!scene.display.FullRedraw()) return 0;
  return buffer->CellsWritten() - before;
}

constexpr std::int64_t kFrameCells = std::int64_t{kWidth} * kHeight;

void BM_FirstPersonRedraw(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  // Nine rows ahead the wall is 1/512 of the view, at (957, 537): before
  // each redraw that pixel is stamped with a colour the view does not hold,
  // and every redraw must paint the wall's colour over it (the background
  // alone would cover the stamp too).
  constexpr std::uint32_t kStamp = 0x00ffffffu;
  constexpr std::uint32_t kWallAhead = 0x006e645au, kSideFace = 0x005a5046u;
  CBArray* buffer = scene.display.GetRenderBuffer();
  const std::uint64_t cells = CellsOfOneRedraw(scene);
  const std::uint64_t before = plat::PresentCount();
  const std::uint64_t written = buffer->CellsWritten();
  std::int64_t drawn = 0;
  for (auto _ : state) {
    buffer->SetCell(&kStamp, 957, 537);
    if (!scene.display.FullRedraw()) {
      state.SkipWithError("the redraw failed");
      break;
    }
    plat::SleepMs(0);  // the engine's wait: what was drawn is presented
    std::uint32_t ahead = kStamp;
    buffer->GetCell(&ahead, 957, 537);
    drawn += ahead == kWallAhead;
  }
  // The work happened: every frame was redrawn with the wall ahead and
  // presented, and the side face is in the buffer.
  std::uint32_t left = 0;
  buffer->GetCell(&left, 10, kHeight / 2);
  if (drawn != state.iterations())
    state.SkipWithError("a redraw did not draw the view");
  else if (plat::PresentCount() - before != static_cast<std::uint64_t>(state.iterations()))
    state.SkipWithError("a frame was not presented");
  else if (left != kSideFace)
    state.SkipWithError("the walls are not drawn");
  // Each redraw writes as many cells as the first (the stamps one each).
  else if (cells == 0 || buffer->CellsWritten() - written != (cells + 1) * state.iterations())
    state.SkipWithError("the redraws wrote different numbers of cells");
  state.counters["cells"] = static_cast<double>(cells);
  state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_FirstPersonRedraw)->Unit(benchmark::kMillisecond);

// One frame of the set drawn at the origin and scale 1 into a buffer of the
// view's size; before each draw the cells given are stamped with a colour
// the frame does not hold, and the draw must paint them.
void DrawElementFrame(benchmark::State& state, std::uint16_t id, std::uint32_t colour,
                      std::vector<std::pair<int, int>> cells) {
  Scene scene;
  CBArray buffer;
  CVFrameRenderer renderer;
  if (!scene.ok || !buffer.Init(kWidth, kHeight, 4) || !renderer.SetTarget(&buffer)) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  renderer.SetVFrameSet(scene.frames.get());
  constexpr std::uint32_t kStamp = 0x00ffffffu;
  std::int64_t drawn = 0;
  for (auto _ : state) {
    for (const auto& [x, y] : cells) buffer.SetCell(&kStamp, x, y);
    if (!renderer.DrawVFrameByID(id, 0, 0, 1.0f, 1.0f)) {
      state.SkipWithError("the frame failed");
      break;
    }
    bool all = true;
    for (const auto& [x, y] : cells) {
      std::uint32_t got = kStamp;
      buffer.GetCell(&got, x, y);
      all = all && got == colour;
    }
    drawn += all;
  }
  if (drawn != state.iterations()) state.SkipWithError("a draw did not paint its cells");
  state.counters["cells"] = static_cast<double>(kFrameCells);
}

void BM_DotPatternScale0(benchmark::State& state) { DrawElementFrame(state, 5, 0x00fa0a0au, {{0, 0}}); }
BENCHMARK(BM_DotPatternScale0)->Unit(benchmark::kMillisecond);

void BM_PixelsHugeScale(benchmark::State& state) {
  DrawElementFrame(state, 6, 0x000afa0au, {{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2 - 1}});
}
BENCHMARK(BM_PixelsHugeScale)->Unit(benchmark::kMillisecond);

// The first anchor: one copy of a frame of render pixels. Every benchmark
// here has the cells counter, which the CSV output takes from the first
// one run.
void BM_MemcpyFrame(benchmark::State& state) {
  bench::CopyFrame(state, kWidth, kHeight);
  state.counters["cells"] = static_cast<double>(kFrameCells);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// The second anchor: a fill of as many cells as one redraw writes, whole
// frames of a 1920 x 1080 buffer and then the rest of one, each fill with
// its own colour.
void BM_FillRedrawCells(benchmark::State& state) {
  std::uint64_t cells = 0;
  {
    Scene scene;
    cells = scene.ok ? CellsOfOneRedraw(scene) : 0;
  }
  if (cells == 0) {
    state.SkipWithError("the redraw failed");
    return;
  }
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kFrameCells));
  const auto rest = static_cast<std::int64_t>(cells % kFrameCells);
  const auto wholeFrames = static_cast<std::int64_t>(cells / kFrameCells);
  std::uint32_t colour = 0;
  for (auto _ : state) {
    ++colour;
    for (std::int64_t i = 0; i < wholeFrames; ++i) {
      std::fill(frame.begin(), frame.end(), colour);
      benchmark::ClobberMemory();
    }
    std::fill_n(frame.begin(), rest, colour);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  // The last fill reached its last cell (and the whole frames theirs).
  const std::size_t last = rest > 0 ? static_cast<std::size_t>(rest - 1) : frame.size() - 1;
  if (frame[last] != colour || (wholeFrames > 0 && frame.back() != colour))
    state.SkipWithError("a fill did not reach its cells");
  state.counters["cells"] = static_cast<double>(cells);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(cells) * 4);
}
BENCHMARK(BM_FillRedrawCells)->Unit(benchmark::kMillisecond);

}  // namespace
