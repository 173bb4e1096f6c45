#include <benchmark/benchmark.h>

#include "platform/platform.h"

// The path mapping runs on every file open.
static void BM_MapPathExisting(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(orvel::plat::MapPath("CMakeCache.txt"));
}
BENCHMARK(BM_MapPathExisting);
