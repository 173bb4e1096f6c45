// A map change that saves, on a save slot that holds 50 visited maps (each
// 64 x 64 with 40 creatures, 40 items and a trigger list): leaving a map
// with SAVE: writes the game into the slot and the next map is read from
// it. Beside it, the anchor: one copy of that whole slot, which is what a
// save would cost that made the slot anew for every change.
//
// Read the CPU column. A save waits for the disk: every file it writes is
// synced before its rename, and the staging folder and the slot once each,
// so that a power cut too leaves the old save or the new one. That waiting
// is most of a change's wall time ("Time"), and it moves with the disk and
// with whatever else writes to it. The CPU time is the engine's work and
// the system's for its file calls, the syncs' share of which is small. The
// anchor's copy waits for nothing, so its CPU time is the one to set beside
// the change's (a copy as durable as the save would also wait once for each
// of the slot's files).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "bench/bench_scenario.h"
#include "framework/dir_ops.h"
#include "platform/platform.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

constexpr int kMaps = 50;
constexpr int kMapSize = 64;
constexpr int kObjects = 40;

std::string SavingMapFile(int n) {
  return MapFile("SAVE: 1\nTRIGGERLIST: " + std::to_string(n) + "\n", ObjectLists(kMapSize, kObjects, kObjects));
}

// The data set's 50 maps, each visited once and saved, so the slot holds
// every map's file, trigger state and stacking order; the game stands on
// map 1 afterwards.
struct SlotWorld {
  SlotWorld() : dir("slot_save") {
    for (int n = 1; n <= kMaps; ++n) {
      const std::string id = std::to_string(n);
      dir.Write("DATA1/" + id + ".map", MapCells(kMapSize));
      dir.Write("DATA1/map" + id + ".dat", SavingMapFile(n));
      dir.Write("DATA1/triglist" + id + ".dat", "QUILLBARROW977 DATA V1\nLIST: 4\nT: 1\nP: 1 1\nT: 2\nP: 2 2 5 5\n");
    }
    dir.Write("save/Default1/version.dat", "");
    ok = s.game.LoadMap(1) == 1;
    for (int n = 2; ok && n <= kMaps; ++n) ok = s.game.ChangeMapPos(static_cast<std::uint16_t>(n), 0, 0, 0) == 1;
    ok = ok && s.game.ChangeMapPos(1, 0, 0, 0) == 1;
    ok = ok && plat::PathExists("save\\Default1\\map50.dat") && plat::PathExists("save\\Default1\\trigsave50.dat");
    TakeCapturedLines();
  }
  WorkDir dir;
  ScenarioGame s;
  bool ok = false;
};

// Whether pc.dat says the player stood on map when the game was saved.
bool SavedOn(int map) {
  std::FILE* f = plat::OpenFile("save\\Default1\\pc.dat", "rb");
  if (!f) return false;
  char text[4096];
  const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = 0;
  return std::string(text).find("\nPOS: " + std::to_string(map) + " ") != std::string::npos;
}

void BM_MapChangeSave(benchmark::State& state) {
  SlotWorld w;
  if (!w.ok) {
    state.SkipWithError("the slot of 50 maps could not be made");
    return;
  }
  std::uint16_t to = 2;
  for (auto _ : state) {
    const std::uint16_t from = w.s.game.CurrentMapId();
    if (w.s.game.ChangeMapPos(to, 0, 0, 0) != 1 || w.s.game.CurrentMapId() != to) {
      state.SkipWithError("the map change failed");
      break;
    }
    state.PauseTiming();
    // The change saved the map it left.
    if (!SavedOn(from)) {
      state.SkipWithError("the map change did not save");
      break;
    }
    TakeCapturedLines();
    to = from;
    state.ResumeTiming();
  }
  // The CSV output wants the same counters in every row.
  namespace fs = std::filesystem;
  state.counters["files"] =
      static_cast<double>(std::distance(fs::directory_iterator("save/Default1"), fs::directory_iterator()));
}
BENCHMARK(BM_MapChangeSave)->Unit(benchmark::kMillisecond);

// The anchor: one copy of the whole slot.
void BM_CopySlot(benchmark::State& state) {
  SlotWorld w;
  if (!w.ok) {
    state.SkipWithError("the slot of 50 maps could not be made");
    return;
  }
  namespace fs = std::filesystem;
  const auto files = std::distance(fs::directory_iterator("save/Default1"), fs::directory_iterator());
  for (auto _ : state) {
    if (!ACopyDir("save\\Default1", "save\\Copy")) {
      state.SkipWithError("the copy failed");
      break;
    }
    state.PauseTiming();
    if (std::distance(fs::directory_iterator("save/Copy"), fs::directory_iterator()) != files) {
      state.SkipWithError("the copy is not whole");
      break;
    }
    fs::remove_all("save/Copy");
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_CopySlot)->Unit(benchmark::kMillisecond);

}  // namespace
