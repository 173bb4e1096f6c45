// What the window shows after the picture was disturbed, headless through
// the real host: the sidebar after the full text display covered it, and
// the picture, unchanged, after the window was made smaller and larger.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";
const fs::path kDemo = fs::path(ORVEL_TEST_DATA) / ".." / ".." / "data" / "DATA1";

struct Rect {
  int x, y, w, h;
};

// The pixels of a rectangle of a snapshot, row by row.
std::vector<std::uint32_t> Crop(const test::Bitmap& b, Rect r) {
  std::vector<std::uint32_t> out;
  for (int y = r.y; y < r.y + r.h && y < b.height; ++y)
    for (int x = r.x; x < r.x + r.w && x < b.width; ++x) out.push_back(b.At(x, y) & 0xFFFFFF);
  return out;
}

bool AllBlack(const std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t p : pixels)
    if (p) return false;
  return true;
}

class WindowPaint : public testing::Test {
 protected:
  // Runs the host headless on a copy of the data folder with the key lines
  // and reads back the snapshots they name.
  void Play(const fs::path& data, const std::string& keys) {
    fs::copy(data, fs::path(dir_.path()) / "DATA1", fs::copy_options::recursive);
    dir_.Write("keys.txt", keys);
    pid_t host = test::Spawn({kHost, "--headless", "--dir", dir_.path(), "--keys", dir_.path() + "/keys.txt"}, {});
    ASSERT_NE(host, 0);
    ASSERT_EQ(test::WaitFor(host, std::chrono::seconds(60)), 0);
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (entry.path().extension() != ".bmp") continue;
      test::Bitmap shot;
      ASSERT_TRUE(test::ParseBmp(test::ReadFile(entry.path().string()), shot)) << entry.path();
      shots_[entry.path().stem().string()] = shot;
    }
  }
  const test::Bitmap& Shot(const std::string& name) {
    EXPECT_TRUE(shots_.count(name)) << name << " was not written";
    return shots_[name];
  }

  test::TempDir dir_;
  std::map<std::string, test::Bitmap> shots_;
};

TEST_F(WindowPaint, TheSidebarIsBackAfterTheFullTextDisplayCoveredIt) {
  // The sidebar stands at 512,16 (10 x 4 characters of 16 x 30), where the
  // full text display lies while F9 or the quick help (F1) has it up.
  Play(fs::path(ORVEL_TEST_DATA) / "fulltext_sidebar" / "DATA1",
       "1\nsnap:play.bmp\nF9\nsnap:full.bmp\nF9\nsnap:back.bmp\nF1\nSpace\nsnap:help.bmp\n");
  const Rect sidebar{512, 16, 160, 120};
  const std::vector<std::uint32_t> shown = Crop(Shot("play"), sidebar);
  ASSERT_FALSE(AllBlack(shown));
  EXPECT_NE(Crop(Shot("full"), sidebar), shown) << "the full text display covers it";
  EXPECT_EQ(Crop(Shot("back"), sidebar), shown) << "after F9 twice";
  EXPECT_EQ(Crop(Shot("help"), sidebar), shown) << "after the quick help";
}

TEST_F(WindowPaint, AResizedWindowLeavesThePictureAsItIs) {
  // A window made smaller or larger shows the engine's picture scaled: the
  // client area the engine draws, and so every snapshot, stays as it was.
  Play(kDemo,
       "1\nwait:300\nsnap:play.bmp\nsize:400 300\nsnap:small.bmp\nsize:1000 700\nsnap:large.bmp\n");
  const test::Bitmap& play = Shot("play");
  ASSERT_EQ(play.width, 800);
  ASSERT_EQ(play.height, 650);
  ASSERT_FALSE(AllBlack(Crop(play, {0, 0, 800, 650})));
  for (const char* name : {"small", "large"}) {
    const test::Bitmap& shot = Shot(name);
    EXPECT_EQ(shot.width, 800) << name;
    EXPECT_EQ(shot.height, 650) << name;
    EXPECT_EQ(shot.pixels, play.pixels) << name;
  }
}

}  // namespace
}  // namespace orvel
