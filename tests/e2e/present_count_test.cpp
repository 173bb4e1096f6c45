// However much a turn prints and redraws, the window is presented at most
// twice per turn: the engine runs in-process on a copy of the demo, headless
// (which counts its presents like the window does), once with the keys that
// start a game and once with turns added, and the presents the turns added
// are counted through the platform layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/app_window.h"
#include "platform/host_options.h"
#include "platform/platform.h"

extern "C" int ExeMain(void* instance, void* reserved, const char* commandLine);

namespace orvel {
namespace {

namespace fs = std::filesystem;

class PresentCount : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    work_ = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / "present_count";
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::copy(fs::path(ORVEL_TEST_DATA) / ".." / ".." / "data" / "DATA1", work_ / "DATA1",
             fs::copy_options::recursive);
    fs::current_path(work_);
  }
  void TearDown() override { fs::current_path(previous_); }

  // The presents of one whole run of the keys, from a fresh save folder.
  std::uint64_t Run(const std::vector<std::string>& keys) {
    fs::remove_all(work_ / "save");
    std::ofstream file(work_ / "keys.txt");
    for (const std::string& k : keys) file << k << '\n';
    file.close();
    const std::string keysPath = (work_ / "keys.txt").string();
    OrvelHostOptions o{};
    o.headless = 1;
    o.keysFile = keysPath.c_str();
    o.hasSeed = 1;
    o.seed = 5;
    gMainWindow = plat::kNoWindow;
    gQuitting = 0;
    EXPECT_EQ(ExeMain(nullptr, &o, ""), 1);
    return plat::PresentCount();
  }

  fs::path previous_, work_;
};

TEST_F(PresentCount, AtMostTwoPresentsPerTurn) {
  const std::vector<std::string> start = {"1"};
  const std::uint64_t base = Run(start);
  EXPECT_GT(base, 0u);  // the window is shown at all
  // Steps on the road (the map scrolls), passing turns, and a stats screen
  // full of lines.
  struct Case {
    const char* what;
    std::vector<std::string> turns;
  };
  const Case cases[] = {
      {"steps", {"Right", "Right", "Left", "Left", "Right", "Left"}},
      {"passing turns", {"Space", "Space", "Space", "Space", "Space", "Space", "Space", "Space"}},
      {"stats", {"Z", "Esc", "Z", "Esc"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys = start;
    keys.insert(keys.end(), c.turns.begin(), c.turns.end());
    const std::uint64_t presents = Run(keys) - base;
    EXPECT_LE(presents, 2 * c.turns.size()) << c.what;
    EXPECT_GE(presents, c.turns.size() / 2) << c.what << ": the turns drew nothing";
  }
}

}  // namespace
}  // namespace orvel
