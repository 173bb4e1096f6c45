// The object-state display, screen locking and the graphics that scripts
// make end to end: the real host, headless, on a copy of a tests/data folder
// in the build folder; key-script snapshots are read at chosen pixels (for
// the object states, the dotted pixels of the marked cells).
//
// The map is 3 x 3 cells of 2 x 2 frames drawn at scale 4 from (4, 4): the
// dotted pixel of screen cell (c, r) (stored pixel (1, 1), the top right of
// the cell, as frames are stored bottom-up) covers window pixels from
// (8 + 8c, 4 + 8r), and its stored pixel (0, 0) from (4 + 8c, 8 + 8r).
#include <gtest/gtest.h>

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

class MapFxSnap : public testing::Test {
 protected:
  // Runs the host on a fresh copy of the data folder with the key lines;
  // "snap:" names a file of the work folder.
  void Play(const std::string& data, std::string keys) {
    work_ = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::copy(fs::path(ORVEL_TEST_DATA) / data, work_, fs::copy_options::recursive);
    for (std::size_t at = keys.find("snap:"); at != std::string::npos; at = keys.find("snap:", at + 1))
      keys.insert(at + 5, work_.string() + "/");
    std::ofstream(work_ / "keys.txt") << keys;
    pid_t host = test::Spawn({kHost, "--headless", "--dir", work_.string(), "--keys", (work_ / "keys.txt").string(),
                              "--transcript", (work_ / "transcript.txt").string()},
                             {});
    ASSERT_NE(host, 0);
    ASSERT_EQ(test::WaitFor(host, std::chrono::seconds(30)), 0);
  }
  test::Bitmap Shot(const std::string& name) {
    test::Bitmap shot;
    EXPECT_TRUE(test::ParseBmp(test::ReadFile((work_ / name).string()), shot))
        << name << "; transcript:\n" << test::ReadFile((work_ / "transcript.txt").string());
    return shot;
  }
  static std::uint32_t Dot(const test::Bitmap& shot, int column, int row) {
    return shot.At(9 + 8 * column, 5 + 8 * row) & 0xFFFFFF;
  }
  static std::uint32_t Plain(const test::Bitmap& shot, int column, int row) {
    return shot.At(5 + 8 * column, 9 + 8 * row) & 0xFFFFFF;
  }

  // The main display's transcript lines joined without any blank, as the
  // narrow display wraps them.
  std::string MainText() {
    std::string text;
    std::istringstream in(test::ReadFile((work_ / "transcript.txt").string()));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("T", 0) == 0)
        for (char ch : line.substr(2))
          if (ch != ' ') text += ch;
    return text;
  }

  fs::path work_;
};

TEST_F(MapFxSnap, TheObjectStateDisplayDotsTheCreaturesByTheirState) {
  // Enter: creatures not met; Control+Enter, H: hit points of the wounded;
  // Control+Enter, A: creatures not attacking. Rats stand along the north
  // row (49, 50 and 100 of 100 hit points), met in the south-west corner,
  // and around the player peaceful (west), delayed (east), allied (south)
  // and asleep (south-east); grass is 302010, a rat 605040.
  Play("object_state",
       "1\nEnter\nsnap:notmet.bmp\nSpace\nCtrl+Enter\nH\nsnap:hp.bmp\nSpace\nCtrl+Enter\nA\nsnap:calm.bmp\n"
       "Space\nsnap:after.bmp\n");
  const std::uint32_t R = 0x605040, W = 0xFFFFFF;
  struct Case {
    const char* shot;
    std::uint32_t dots[3][3];
  } cases[] = {
      {"notmet.bmp", {{W, W, W}, {W, 0, W}, {R, W, W}}},
      {"hp.bmp", {{0xFF0000, 0xFFFF00, R}, {R, 0, R}, {R, R, R}}},
      {"calm.bmp", {{R, R, R}, {0x00FF00, 0, W}, {R, 0x0000FF, W}}},
      {"after.bmp", {{R, R, R}, {R, 0, R}, {R, R, R}}},
  };
  for (const Case& c : cases) {
    const test::Bitmap shot = Shot(c.shot);
    ASSERT_EQ(shot.width, 32) << c.shot;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(Dot(shot, col, r), c.dots[r][col]) << c.shot << " cell " << col << "," << r;
        // The rest of a marked cell keeps the tile's own pixels.
        if (r != 1 || col != 1) {
          EXPECT_EQ(Plain(shot, col, r), R) << c.shot << " cell " << col << "," << r;
        }
      }
  }
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

TEST_F(MapFxSnap, ALockedScreenStaysWhileThePlayerWalksAcrossIt) {
  // The 5 x 5 map has grass (302010) in the even columns and sand (605040)
  // in the odd ones; the hero (908070) starts at (2, 2), the view shows
  // columns 1 to 3. Locked, a step east moves the hero on the screen and not
  // the view; unlocking centres the view on the hero again; centring keeps
  // the lock.
  Play("screen_lock", "1\nsnap:before.bmp\nF8\nRight\nsnap:locked.bmp\nF8\nsnap:unlocked.bmp\n"
                      "Ctrl+F8\nM\nCtrl+F8\nC\nCtrl+F8\nX\n"
                      "F8\nLeft\nsnap:walked.bmp\nCtrl+F8\nC\nsnap:centred.bmp\n");
  const std::uint32_t G = 0x302010, S = 0x605040, H = 0x908070;
  struct Case {
    const char* shot;
    std::uint32_t cells[3][3];
  } cases[] = {
      {"before.bmp", {{S, G, S}, {S, H, S}, {S, G, S}}},
      {"locked.bmp", {{S, G, S}, {S, G, H}, {S, G, S}}},
      {"unlocked.bmp", {{G, S, G}, {G, H, G}, {G, S, G}}},
      // Locked again at (3, 2), a step west; then Control+F8, C centres the
      // view on the hero at (2, 2) and keeps it locked.
      {"walked.bmp", {{G, S, G}, {H, S, G}, {G, S, G}}},
      {"centred.bmp", {{S, G, S}, {S, H, S}, {S, G, S}}},
  };
  for (const Case& c : cases) {
    const test::Bitmap shot = Shot(c.shot);
    ASSERT_GE(shot.width, 32) << c.shot;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) EXPECT_EQ(Plain(shot, col, r), c.cells[r][col]) << c.shot << " " << col << "," << r;
  }
  const std::string text = MainText();
  std::size_t at = 0;
  for (const char* line : {"CMD:Screenlocked", "CMD:EAST", "CMD:Screenunlocked", "?MAPNothere", "?CENTERScreenlockingnotactive",
                           "?NONE!", "CMD:Screenlocked", "CMD:WEST", "?CENTERCMD:"}) {
    const std::size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in " << text;
    if (found != std::string::npos) at = found;
  }
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

TEST_F(MapFxSnap, AScriptsFrameTileAndCreatureShowUntilTheMapIsLeft) {
  // Map 1's start script makes frame 500, a copy of the grass (302010) with
  // a red top-left and a blue bottom-right pixel, and replaces the grass
  // tile by one showing it; it makes the temporary definition of the wisp
  // (c0c0c0) west of the hero (908070), which stands in the middle, and
  // brings the wisp in. Over the east border, map 2 shows the grass tile as
  // it was.
  Play("script_frames_snap", "1\nsnap:painted.bmp\nCtrl+L\nLeft\nRight\nRight\nY\nsnap:left.bmp\n");
  const std::uint32_t G = 0x302010, H = 0x908070, W = 0xC0C0C0, R = 0xFF0000, B = 0x0000FF;
  struct Case {
    const char* shot;
    std::uint32_t grass[2][2];  // a grass cell's pixels, top row first
    std::uint32_t west;         // the cell west of the hero
  } cases[] = {
      {"painted.bmp", {{R, G}, {G, B}}, W},
      {"left.bmp", {{G, G}, {G, G}}, G},
  };
  for (const Case& c : cases) {
    const test::Bitmap shot = Shot(c.shot);
    ASSERT_EQ(shot.width, 32) << c.shot;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col)
        for (int py = 0; py < 2; ++py)
          for (int px = 0; px < 2; ++px) {
            std::uint32_t expected = c.grass[py][px];
            if (r == 1 && col == 1) expected = H;
            if (r == 1 && col == 0) expected = c.west;
            EXPECT_EQ(shot.At(5 + 8 * col + 4 * px, 5 + 8 * r + 4 * py) & 0xFFFFFF, expected)
                << c.shot << " cell " << col << "," << r << " pixel " << px << "," << py;
          }
  }
  const std::string text = MainText();
  EXPECT_NE(text.find("Painted.CMD:LOOK--WEST--Wisp"), std::string::npos) << text;
  EXPECT_NE(text.find("CMD:EASTCMD:EAST"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

TEST_F(MapFxSnap, AScriptsVectorFrameAndTileShowInTheFirstPersonView) {
  // The cellar of tests/data/fp_view, whose start script makes vector frame
  // 900, a copy of the red wall turned yellow, and replaces the wall tile by
  // one showing it ahead; the right wall's blue frame turns magenta. The
  // 64 x 32 render buffer is shown unscaled at (8, 8), stored row 0 at the
  // bottom; after a turn east the south wall stands on the right.
  Play("script_vframes_snap", "1\nsnap:ahead.bmp\nRight\nsnap:turned.bmp\n");
  struct Check {
    const char* shot;
    const char* what;
    int x, y;  // in the render buffer
    std::uint32_t colour;
  } checks[] = {
      {"ahead.bmp", "wall ahead", 31, 15, 0xFFFF00}, {"ahead.bmp", "left wall", 5, 16, 0x00FF00},
      {"ahead.bmp", "floor", 31, 3, 0x808080},       {"turned.bmp", "wall ahead", 31, 15, 0xFFFF00},
      {"turned.bmp", "right wall", 56, 16, 0xFF00FF}, {"turned.bmp", "open left", 5, 16, 0},
  };
  for (const Check& c : checks) {
    const test::Bitmap shot = Shot(c.shot);
    ASSERT_GE(shot.width, 72) << c.shot;
    EXPECT_EQ(shot.At(8 + c.x, 8 + 31 - c.y) & 0xFFFFFF, c.colour) << c.shot << ": " << c.what;
  }
  const std::string text = MainText();
  EXPECT_NE(text.find("Painted.CMD:RIGHT"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

TEST_F(MapFxSnap, TheTargetCursorBoxesACellInReachAndCrossesOneBeyond) {
  // The hero (908070) stands at (2, 2) of a 5 x 5 grass field (302010) of
  // 4 x 4 frames at scale 2, with a weapon of range 2. Two steps east the
  // cursor is in reach: a white box round the cell, its middle untouched.
  // Two steps north it is 3 away: the box gains both diagonals, which on a
  // 4 x 4 frame cover the middle too, Enter does nothing, and the box has
  // left the cell before.
  Play("target_marker", "1\nA\nRight\nRight\nsnap:in.bmp\nUp\nUp\nsnap:out.bmp\nEnter\nEsc\n");
  const std::uint32_t G = 0x302010, W = 0xFFFFFF;
  // A cell's corner (on the box) and a middle pixel (on the diagonals only).
  auto corner = [](const test::Bitmap& shot, int c, int r) { return shot.At(8 * c, 8 * r) & 0xFFFFFF; };
  auto middle = [](const test::Bitmap& shot, int c, int r) { return shot.At(8 * c + 3, 8 * r + 3) & 0xFFFFFF; };
  const test::Bitmap in = Shot("in.bmp"), out = Shot("out.bmp");
  ASSERT_EQ(in.width, 40);
  EXPECT_EQ(corner(in, 4, 2), W);
  EXPECT_EQ(middle(in, 4, 2), G);
  EXPECT_EQ(corner(in, 4, 0), G);
  EXPECT_EQ(corner(out, 4, 0), W);
  EXPECT_EQ(middle(out, 4, 0), W);
  EXPECT_EQ(corner(out, 4, 2), G);
  EXPECT_EQ(middle(out, 4, 2), G);
  EXPECT_EQ(middle(out, 2, 2), 0x908070u);
  const std::string text = MainText();
  EXPECT_NE(text.find("DIST:3CMD:ATTACK--NONE!"), std::string::npos) << text;
}

}  // namespace
}  // namespace orvel
