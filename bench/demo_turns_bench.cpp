// Headless turns on the bundled demo: the real engine in-process on a copy of
// data/DATA1, a new game with the default hero, then 100 turns (steps along
// the road and back, and passing turns). The start alone is measured beside
// it, so the difference is the cost of 100 turns.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/app_window.h"
#include "framework/text_facade.h"
#include "platform/host_options.h"
#include "platform/platform.h"

extern "C" int ExeMain(void* instance, void* reserved, const char* commandLine);

namespace {

namespace fs = std::filesystem;
using namespace orvel;

constexpr int kTurns = 100;

class DemoCopy {
 public:
  DemoCopy() : previous_(fs::current_path()), work_(fs::path(ORVEL_BENCH_WORK) / "demo_turns") {
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::copy(fs::path(ORVEL_SOURCE_DIR) / "data" / "DATA1", work_ / "DATA1", fs::copy_options::recursive);
    fs::current_path(work_);
  }
  ~DemoCopy() { fs::current_path(previous_); }
  // One whole run; false when the engine did not start and end normally.
  bool Run(int turns) {
    // Nothing of the run before may count for this one.
    fs::remove_all(work_ / "save");
    fs::remove(work_ / "transcript.txt");
    {
      std::ofstream keys(work_ / "keys.txt");
      keys << "1\n";
      static const char* const kCycle[] = {"Right", "Right", "Space", "Left", "Left", "Space"};
      for (int i = 0; i < turns; ++i) keys << kCycle[i % 6] << '\n';
    }
    const std::string keysPath = (work_ / "keys.txt").string();
    const std::string transcript = (work_ / "transcript.txt").string();
    OrvelHostOptions o{};
    o.headless = 1;
    o.keysFile = keysPath.c_str();
    o.transcriptFile = transcript.c_str();
    o.hasSeed = 1;
    o.seed = 3;
    gMainWindow = plat::kNoWindow;
    gQuitting = 0;
    return ExeMain(nullptr, &o, "") == 1;
  }
  // The lines of the last run's transcript that show the prompt.
  int Prompts() const {
    std::ifstream in(work_ / "transcript.txt");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("CMD:") != std::string::npos;
    return n;
  }

 private:
  fs::path previous_, work_;
};

// Every run is checked, outside the time: the engine ended normally and
// its transcript shows the start's prompt and one for every command.
void DemoRun(benchmark::State& state, int turns) {
  DemoCopy demo;
  for (auto _ : state) {
    const bool ran = demo.Run(turns);
    state.PauseTiming();
    if (!ran) {
      state.SkipWithError("the engine did not run");
      break;
    }
    if (demo.Prompts() < turns + 1) {
      state.SkipWithError("the turns did not all run");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["turns"] = turns;
}

void BM_DemoStart(benchmark::State& state) { DemoRun(state, 0); }
BENCHMARK(BM_DemoStart)->Unit(benchmark::kMillisecond);

void BM_DemoStartAnd100Turns(benchmark::State& state) { DemoRun(state, kTurns); }
BENCHMARK(BM_DemoStartAnd100Turns)->Unit(benchmark::kMillisecond);

}  // namespace
