// Loading a 512 x 512 map whose file lists 5,000, 10,000 and 40,000 objects
// (half creatures, half items) through the engine's own map loader, beside
// reading the same files' bytes: the loader's cost per byte, its growth with
// the objects (the complexity line) and its peak heap above the empty game's
// (counted here by the allocation functions of this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/bench_scenario.h"

namespace {

std::atomic<std::int64_t> gHeapNow{0}, gHeapPeak{0};

void* Allocate(std::size_t size) {
  // A header before each block keeps its size for the count.
  auto* block = static_cast<std::max_align_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  std::int64_t now = gHeapNow += static_cast<std::int64_t>(size);
  std::int64_t peak = gHeapPeak.load();
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return block + 1;
}

void Release(void* pointer) {
  if (!pointer) return;
  auto* block = static_cast<std::max_align_t*>(pointer) - 1;
  gHeapNow -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace orvel;
using namespace orvel::bench;

constexpr int kMapSize = 512;

struct MapFiles {
  explicit MapFiles(int objects) : dir("map_load") {
    dir.Write("DATA1/1.map", MapCells(kMapSize));
    dir.Write("DATA1/map1.dat", ObjectLists(kMapSize, objects / 2, objects - objects / 2));
    dir.Write("save/Default1/version.dat", "");
    bytes = static_cast<std::int64_t>(dir.Size("DATA1/1.map") + dir.Size("DATA1/map1.dat"));
  }
  WorkDir dir;
  std::int64_t bytes = 0;
};

void BM_MapLoad(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  MapFiles files(objects);
  std::int64_t peakOver = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<ScenarioGame>();
    const std::int64_t base = gHeapNow.load();
    gHeapPeak = base;
    state.ResumeTiming();
    const int ok = world->game.LoadMap(1);
    state.PauseTiming();
    peakOver = std::max(peakOver, gHeapPeak.load() - base);
    // The load did its work: every object is in its list and on its cell.
    const CGame& g = world->game;
    if (ok != 1 || !g.creatures || !g.items || g.creatures->GetCount() != objects / 2 ||
        g.items->GetCount() != objects - objects / 2 || !g.qmap || g.qmap->IsCellEmpty(7919 % kMapSize, 7919 / kMapSize)) {
      state.SkipWithError("the map did not load whole");
      break;
    }
    world.reset();
    TakeCapturedLines();
    state.ResumeTiming();
  }
  state.counters["peak_over_data"] = static_cast<double>(peakOver) / static_cast<double>(files.bytes);
  state.SetBytesProcessed(state.iterations() * files.bytes);
  state.SetComplexityN(objects);
}
BENCHMARK(BM_MapLoad)->Arg(5000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

// The anchor: reading the bytes of the same files.
void BM_FreadMapFiles(benchmark::State& state) {
  MapFiles files(static_cast<int>(state.range(0)));
  std::vector<char> buffer(static_cast<std::size_t>(files.bytes));
  for (auto _ : state) {
    std::size_t got = 0;
    for (const char* name : {"DATA1/1.map", "DATA1/map1.dat"}) {
      std::FILE* f = std::fopen(name, "rb");
      if (!f) break;
      got += std::fread(buffer.data() + got, 1, buffer.size() - got, f);
      std::fclose(f);
    }
    if (static_cast<std::int64_t>(got) != files.bytes) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * files.bytes);
}
BENCHMARK(BM_FreadMapFiles)->Arg(5000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
