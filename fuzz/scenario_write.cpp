// Writes the scenario fuzzer's scenarios to disk, so that other tools
// (scripts/replay.sh) play exactly what the fuzzer would:
//
//   scenario_write --seeds FIRST-LAST --out DIR [--usages FILE] [--data DIR]
//
// Each seed gets DIR/seed-SEED with the data set (DATA1, the seed's scripts
// and settings in it), keys.txt and engine-seed.txt, the engine's --seed.
// Exit 0 when all were written, 1 when one could not be, 2 on a usage fault.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz/scenario_gen.h"
#include "fuzz/script_usages.h"

namespace fs = std::filesystem;

namespace {

// A batch this big is a typing mistake, not a wish.
constexpr std::uint64_t kMaxSeeds = 100000;

int Usage() {
  std::fprintf(stderr, "usage: scenario_write --seeds FIRST-LAST --out DIR [--usages FILE] [--data DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, usagesFile = ORVEL_SCRIPT_USAGES, data = ORVEL_SCENARIO_DATA;
  std::uint64_t first = 0, last = 0;
  bool seeds = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    if (a == "--seeds") {
      seeds = orvel::scenario::ParseSeedRange(v, first, last);
      if (!seeds) return Usage();
    } else if (a == "--out") {
      out = v;
    } else if (a == "--usages") {
      usagesFile = v;
    } else if (a == "--data") {
      data = v;
    } else {
      return Usage();
    }
  }
  if (!seeds || out.empty() || last - first >= kMaxSeeds) return Usage();
  std::map<std::string, orvel::usage::Usage> usages;
  if (!orvel::usage::ReadUsages(usagesFile, usages)) return 2;
  const orvel::scenario::Generator gen(usages);
  for (std::uint64_t seed = first;; ++seed) {
    const orvel::scenario::Scenario s = gen.Make(seed, {});
    const fs::path dir = fs::path(out) / ("seed-" + std::to_string(seed));
    std::string error;
    if (!orvel::scenario::WriteRunFolder(s, data, dir, error)) {
      std::fprintf(stderr, "scenario_write: %s\n", error.c_str());
      return 1;
    }
    std::ofstream engineSeed(dir / "engine-seed.txt", std::ios::binary | std::ios::trunc);
    engineSeed << s.engineSeed << "\n";
    engineSeed.close();
    if (!engineSeed) {
      std::fprintf(stderr, "scenario_write: cannot write %s\n", (dir / "engine-seed.txt").string().c_str());
      return 1;
    }
    if (seed == last) break;  // also ends at the largest seed
  }
  return 0;
}
