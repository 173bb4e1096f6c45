// The demo scenario in the real SDL window (run through
// tests/platform/with_display.sh, which starts a private X server): a key
// script starts a new game and takes snapshots of the window; the overhead
// view shows the demo's own frames where the map puts them. The snapshots
// are kept in the build's ci-artifacts/demo folder for people to look at.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "graphics/b_array.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";
const fs::path kDemo = fs::path(ORVEL_TEST_DATA) / ".." / ".." / "data" / "DATA1";
const fs::path kArtifacts = fs::path(ORVEL_BINARY_DIR) / "ci-artifacts" / "demo";
constexpr int kCell = 32;  // frames are 32 x 32 and the demo draws at scale 1
constexpr int kViewColumns = 15;

// The screen cell (column, row) of the overhead view shows frame id exactly.
// The view is centred across the top of the window.
testing::AssertionResult ShowsFrame(const test::Bitmap& shot, int column, int row, int frame) {
  const int left = (shot.width - kViewColumns * kCell) / 2;
  CBArray cells;
  const std::string path = (kDemo / (std::to_string(frame) + ".til")).string();
  if (!cells.Load(path.c_str())) return testing::AssertionFailure() << "cannot load " << path;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      std::uint32_t want = 0;
      // Frames keep their rows bottom-up: stored row 0 is the bottom one.
      cells.GetCell(&want, x, kCell - 1 - y);
      std::uint32_t got = shot.At(left + column * kCell + x, row * kCell + y);
      if ((got & 0xFFFFFF) != (want & 0xFFFFFF))
        return testing::AssertionFailure() << "cell " << column << "," << row << " is not frame " << frame
                                           << ": pixel " << x << "," << y << " is " << std::hex << got
                                           << ", expected " << want;
    }
  return testing::AssertionSuccess();
}

class DemoWindow : public testing::Test {
 protected:
  // Runs the host in the window on a copy of the demo with the key lines and
  // reads the snapshots they name (files in the working folder), which are
  // also copied to the artifacts folder.
  void Play(const std::string& keys, const std::vector<std::string>& snaps) {
    fs::copy(kDemo, fs::path(dir_.path()) / "DATA1", fs::copy_options::recursive);
    dir_.Write("keys.txt", keys);
    pid_t host = test::Spawn({kHost, "--dir", dir_.path(), "--keys", dir_.path() + "/keys.txt", "--transcript",
                              dir_.path() + "/transcript.txt"},
                             {"SDL_AUDIODRIVER=dummy"});
    ASSERT_NE(host, 0);
    // The window stays open when the script is done: wait for the last
    // snapshot, give it time to be written whole, then ask the host to quit.
    const std::string last = dir_.path() + "/" + snaps.back();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool exited = false;
    while (!exited && std::chrono::steady_clock::now() < end && !fs::exists(last)) {
      int status = 0;
      exited = waitpid(host, &status, WNOHANG) == host;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!exited) {
      kill(host, SIGTERM);
      test::WaitFor(host, std::chrono::seconds(5));
    }
    fs::create_directories(kArtifacts);
    for (const std::string& name : snaps) {
      std::string data = test::ReadFile(dir_.path() + "/" + name);
      test::Bitmap shot;
      ASSERT_TRUE(test::ParseBmp(data, shot)) << name << " not written; transcript:\n"
                                              << test::ReadFile(dir_.path() + "/transcript.txt");
      std::ofstream(kArtifacts / name, std::ios::binary) << data;
      shots_.push_back(shot);
    }
  }

  test::TempDir dir_;
  std::vector<test::Bitmap> shots_;
};

TEST_F(DemoWindow, TheMapScrollsAsTheHeroWalksEast) {
  // Key 1 starts a new game; the view is 15 x 11 cells centred on the hero
  // at (10, 9) of the overworld, so the town of Brenmoor at (16, 9) stands
  // six cells east of the centre cell (7, 5). Two steps east later the hero
  // is on the bridge, still in the centre, and the town two cells nearer.
  Play("wait:300\n1\nwait:800\nsnap:start.bmp\nRight\nRight\nwait:800\nsnap:moved.bmp\n",
       {"start.bmp", "moved.bmp"});
  ASSERT_EQ(shots_.size(), 2u);
  const test::Bitmap& start = shots_[0];
  const test::Bitmap& moved = shots_[1];
  ASSERT_GE(start.width, kViewColumns * kCell);
  ASSERT_GE(start.height, 11 * kCell);
  EXPECT_TRUE(ShowsFrame(start, 7, 5, 13));   // the hero
  EXPECT_TRUE(ShowsFrame(start, 13, 5, 9));   // the town
  EXPECT_TRUE(ShowsFrame(start, 6, 5, 21));   // the road behind the hero
  EXPECT_TRUE(ShowsFrame(start, 10, 5, 22));  // the bridge

  EXPECT_TRUE(ShowsFrame(moved, 7, 5, 13));
  EXPECT_TRUE(ShowsFrame(moved, 11, 5, 9));
  EXPECT_TRUE(ShowsFrame(moved, 6, 5, 21));
  EXPECT_TRUE(ShowsFrame(moved, 8, 5, 22));
  EXPECT_FALSE(ShowsFrame(moved, 13, 5, 9));
}

}  // namespace
}  // namespace orvel
