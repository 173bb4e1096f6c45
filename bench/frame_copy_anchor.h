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
  // Each copy carries its own number in its first pixel, so the batch can
  // tell that its last copy reached the target, to its last pixel.
  std::uint32_t copies = 0;
  for (auto _ : state) {
    from[0] = ++copies;
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  if (to[0] != copies || to.back() != from.back())
    state.SkipWithError("a frame was not copied");
  state.SetBytesProcessed(state.iterations() * std::int64_t{width} * height * 4);
}

}  // namespace orvel::bench
