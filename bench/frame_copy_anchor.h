// The anchor of the frame benchmarks: one copy of a frame of 32-bit pixels.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace orvel::bench {

inline void CopyFrame(benchmark::State& state, int width, int height) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(width) * height, 0x00102030u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 4);
}

}  // namespace orvel::bench
