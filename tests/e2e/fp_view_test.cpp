// The first-person view end to end: the real host, headless, on a 5 x 5
// walled room (tests/data/fp_view). Snapshots before and after a turn and a
// step are checked at points whose colours follow from the view's rules:
// the wall ahead drawn at an eighth, a quarter of the scale, the side walls
// of the viewer's own row, the floor strip. The run works in a copy of the
// data inside the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080,
                        kBlack = 0x000000;

// The 64 x 32 render buffer is shown unscaled at (8, 8); its stored row 0 is
// the bottom row on the screen.
struct Point {
  int x, y;
};
Point Screen(int bufferX, int bufferY) { return {8 + bufferX, 8 + 31 - bufferY}; }

struct Check {
  const char* what;
  Point at;
  std::uint32_t colour;
};

class FirstPersonView : public testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / "fp_view_snapshots";
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::copy(fs::path(ORVEL_TEST_DATA) / "fp_view" / "DATA1", work_ / "DATA1", fs::copy_options::recursive);
    std::ofstream(work_ / "keys.txt") << "1\nsnap:" << (work_ / "ahead.bmp").string() << "\nRight\nsnap:"
                                      << (work_ / "turned.bmp").string() << "\nUp\nsnap:"
                                      << (work_ / "stepped.bmp").string() << "\n";
    const pid_t host = test::Spawn({kHost, "--headless", "--dir", work_.string(), "--keys",
                                    (work_ / "keys.txt").string(), "--transcript",
                                    (work_ / "transcript.txt").string()},
                                   {});
    ASSERT_NE(host, 0);
    ASSERT_EQ(test::WaitFor(host, std::chrono::seconds(60)), 0);
  }
  void ExpectPixels(const char* snapshot, const std::vector<Check>& checks) {
    test::Bitmap bitmap;
    ASSERT_TRUE(test::ParseBmp(test::ReadFile((work_ / snapshot).string()), bitmap)) << snapshot;
    for (const Check& c : checks)
      EXPECT_EQ(bitmap.At(c.at.x, c.at.y) & 0xFFFFFF, c.colour) << snapshot << ": " << c.what;
  }
  fs::path work_;
};

TEST_F(FirstPersonView, WallsAndFloorBeforeAndAfterATurnAndAStep) {
  // The main text display is a few characters wide: its lines joined.
  std::string transcript;
  std::istringstream lines(test::ReadFile((work_ / "transcript.txt").string()));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("T: ", 0) == 0) transcript += line.substr(3);
  EXPECT_NE(transcript.find("RIGHT"), std::string::npos);
  EXPECT_NE(transcript.find("ADVANCE"), std::string::npos);
  EXPECT_EQ(transcript.find("BLOCKED"), std::string::npos);
  EXPECT_EQ(transcript.find("ERROR"), std::string::npos);

  // At (1, 3) facing north: the wall 3 rows ahead, an eighth of its 64 x 32
  // box at (28, 14); the left wall beside the viewer over buffer columns
  // 0-15; the floor of the viewer's row over columns 16-47, rows 0-7; the
  // right cell is open floor.
  ExpectPixels("ahead.bmp", {{"wall ahead", Screen(31, 15), kRed},
                             {"left wall", Screen(5, 16), kGreen},
                             {"floor", Screen(31, 3), kGrey},
                             {"left wall a row on", Screen(20, 16), kGreen},
                             {"open right", Screen(56, 16), kBlack}});
  // Facing east: the room's east wall again 3 rows ahead, the south wall now
  // on the right, the left open.
  ExpectPixels("turned.bmp", {{"wall ahead", Screen(31, 15), kRed},
                              {"open left", Screen(5, 16), kBlack},
                              {"right wall", Screen(56, 16), kBlue},
                              {"floor", Screen(31, 3), kGrey},
                              {"nothing at a quarter", Screen(26, 13), kBlack}});
  // One step east: the wall is 2 rows ahead, a quarter of the box at (24, 12).
  ExpectPixels("stepped.bmp", {{"wall at a quarter", Screen(26, 13), kRed},
                               {"wall ahead", Screen(31, 15), kRed},
                               {"right wall", Screen(56, 16), kBlue},
                               {"floor", Screen(31, 3), kGrey}});
}

}  // namespace
}  // namespace orvel
