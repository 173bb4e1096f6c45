// The path mapping that runs on every file open: a data-set name in the
// engine's Windows form ("DATA1\\map1.dat") turned into the file's own
// path, once when the file is there in that very case and once when only
// a case-blind match of each component finds it (a data set written on a
// case-insensitive system). Each batch checks that the last mapping gave
// the file's real path. The anchor is the open (and close) of that file
// that the mapping comes before.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_scenario.h"
#include "platform/platform.h"

namespace {

void MapPath(benchmark::State& state, const char* name) {
  orvel::bench::WorkDir dir("map_path");
  dir.Write("DATA1/map1.dat", "QUILLBARROW977 DATA V1\n");
  std::string mapped;
  for (auto _ : state) {
    mapped = orvel::plat::MapPath(name);
    benchmark::DoNotOptimize(mapped.data());
  }
  if (mapped != "DATA1/map1.dat" || !orvel::plat::PathExists(mapped.c_str()))
    state.SkipWithError("the path was not mapped to the file");
}

void BM_MapPathExisting(benchmark::State& state) { MapPath(state, "DATA1\\map1.dat"); }
BENCHMARK(BM_MapPathExisting);

void BM_MapPathOtherCase(benchmark::State& state) { MapPath(state, "data1\\MAP1.DAT"); }
BENCHMARK(BM_MapPathOtherCase);

void BM_OpenFile(benchmark::State& state) {
  orvel::bench::WorkDir dir("map_path");
  dir.Write("DATA1/map1.dat", "QUILLBARROW977 DATA V1\n");
  std::int64_t opened = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen("DATA1/map1.dat", "rb");
    if (f) {
      ++opened;
      std::fclose(f);
    }
  }
  if (opened != state.iterations()) state.SkipWithError("the file did not open");
}
BENCHMARK(BM_OpenFile);

}  // namespace
