// The first-person display: which map cells the view takes by facing, what
// the borders show, the depth at the first blocking cell, drawing far to
// near at halved scales, the background, the animation and VConfig.dat.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pixel_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "tests/graphics/cell_grid.h"
#include "graphics/mv_display.h"
#include "graphics/tile_map.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_loader.h"
#include "graphics/v_tile.h"
#include "graphics/v_tile_loader.h"
#include "tests/graphics/map_fixture.h"
#include "tests/graphics/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

using test::Rgb;

struct FPDisplayTest : test::HeadlessWindow {
  test::TempDir dir;
  std::unique_ptr<CVFrameSet> frames;
  std::unique_ptr<CVTileSet> tiles;
  std::unique_ptr<CTileMap> map;
  CMVDisplay display;

  void SetUp() override {
    OpenWindow(320, 200);
    ClearCapturedText();
  }
  // Sets from text; frame 1 is one pixel at the drawing origin.
  void Sets(const std::string& vfset, const std::string& vtset) {
    dir.Write("DATA1/VFSET.dat", vfset);
    dir.Write("DATA1/VTSET.dat", vtset);
    CVTileSet* t = nullptr;
    CVFrameSet* f = nullptr;
    ASSERT_TRUE(LoadFPVectorSets(&t, &f, 1));
    tiles.reset(t);
    frames.reset(f);
  }
  void Start(int width, int height, std::vector<std::uint16_t> ids, int x, int y, int facing) {
    ASSERT_TRUE(display.Init(0, 0, 1));
    display.SetVSets(tiles.get(), frames.get());
    map = test::MakeMap(width, height, ids, x, y);
    map->startFacing = static_cast<std::uint8_t>(facing);
    ASSERT_TRUE(display.SetMap(map.get()));
  }
  std::uint32_t Px(int x, int y) const {
    std::uint32_t px = 0xDEADBEEF;
    display.GetRenderBuffer()->GetCell(&px, x, y);
    return px;
  }
  int Count(std::uint32_t colour) const {
    int n = 0;
    const CBArray* b = display.GetRenderBuffer();
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) n += Px(x, y) == colour;
    return n;
  }
};

TEST_F(FPDisplayTest, FramesFurtherAwayHalveScaleAndStep) {
  Sets("FS: 1\nF: 1 2\nCOLOR 255 0 0\nLINE 0 0 8 0\n", "TS: 1\n");
  Start(1, 1, {0}, 0, 0, 0);
  const std::uint32_t red = Rgb(255, 0, 0);
  struct Case {
    int distance, x, y, length;
  } cases[] = {{0, 0, 0, 9}, {1, 64, 32, 5}, {2, 96, 48, 3}, {3, 112, 56, 2}};
  for (const Case& c : cases) {
    display.GetRenderBuffer()->Fill(0);
    ASSERT_TRUE(display.DrawAtDistance(1, c.distance));
    EXPECT_EQ(Px(c.x, c.y), red) << c.distance;
    EXPECT_EQ(Px(c.x + c.length - 1, c.y), red) << c.distance;
    EXPECT_EQ(Count(red), c.length) << c.distance;
  }
}

// The largest origin and step put every row off the buffer: each line is
// refused, nothing is drawn and nothing overflows on the way.
TEST_F(FPDisplayTest, TheLargestOffsetsDrawOffTheBuffer) {
  constexpr int kMax = CMVDisplay::kMaxRenderSide;
  Sets("FS: 1\nF: 1 2\nCOLOR 255 0 0\nLINE 0 0 8 0\n", "TS: 1\n");
  ASSERT_TRUE(display.SetRows(CMVDisplay::kMaxRows));
  EXPECT_FALSE(display.SetRenderOffset(kMax + 1, 0));
  EXPECT_FALSE(display.SetStepOffset(0, kMax + 1));
  ASSERT_TRUE(display.SetRenderOffset(kMax, kMax - 1));
  ASSERT_TRUE(display.SetStepOffset(kMax, kMax));
  Start(1, 1, {0}, 0, 0, 0);
  for (int distance = 0; distance < CMVDisplay::kMaxRows; ++distance)
    EXPECT_FALSE(display.DrawAtDistance(1, distance)) << distance;
  EXPECT_EQ(Count(Rgb(255, 0, 0)), 0);
}

TEST_F(FPDisplayTest, ViewCellsFollowTheFacing) {
  Sets("FS: 1\nF: 1 0\n", "TS: 1\n");
  Start(20, 20, test::Numbered(20, 20, 1), 10, 10, 1);
  ASSERT_TRUE(display.CreateSTMap());
  auto id = [](int x, int y) { return static_cast<std::uint16_t>(1 + x + y * 20); };
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(display.ViewTile(0, r), id(10 + r, 9)) << r;   // east: the left column is y 9
    EXPECT_EQ(display.ViewTile(1, r), id(10 + r, 10)) << r;
    EXPECT_EQ(display.ViewTile(2, r), id(10 + r, 11)) << r;
  }
  ASSERT_TRUE(display.SetPosition(10, 10, 0));
  ASSERT_TRUE(display.CreateSTMap());
  EXPECT_EQ(display.ViewTile(0, 3), id(9, 7));
  ASSERT_TRUE(display.SetPosition(10, 10, 2));
  ASSERT_TRUE(display.CreateSTMap());
  EXPECT_EQ(display.ViewTile(0, 3), id(11, 13));
  ASSERT_TRUE(display.SetPosition(10, 10, 3));
  ASSERT_TRUE(display.CreateSTMap());
  EXPECT_EQ(display.ViewTile(0, 3), id(7, 11));
  EXPECT_FALSE(display.SetPosition(20, 0, 0));
  EXPECT_FALSE(display.SetPosition(0, 0, 4));
  ASSERT_TRUE(display.SetPosition(1, 2, 255));  // 255 keeps the facing
  int x = 0, y = 0, facing = 0;
  display.GetPosition(&x, &y, &facing);
  EXPECT_EQ(x * 100 + y * 10 + facing, 123);
}

TEST_F(FPDisplayTest, BordersEchoFillOrWrapByModulo) {
  Sets("FS: 1\nF: 1 0\n", "TS: 1\n");
  Start(2, 2, {1, 2, 3, 4}, 0, 1, 0);
  auto echo = std::make_unique<CBorderLink>();
  echo->displayKind = kBorderShowEcho;
  map->SetAllBorders(std::move(echo));
  ASSERT_TRUE(display.CreateSTMap());
  // North of the map the view shows the first row's tile; past a corner nothing.
  EXPECT_EQ(display.ViewTile(1, 2), 1);
  EXPECT_EQ(display.ViewTile(1, 5), 1);
  EXPECT_EQ(display.ViewTile(0, 2), 0);
  EXPECT_EQ(display.ViewTile(0, 0), 3);  // west of (0, 1): the edge cell (0, 1)
  EXPECT_EQ(display.ViewTile(0, 1), 1);
  // A wrapping 2 x 2 map seen 12 rows deep is read only by modulo.
  auto wrap = std::make_unique<CBorderLink>();
  wrap->displayKind = kBorderShowWrap;
  map->SetAllBorders(std::move(wrap));
  ASSERT_NE(display.CreateOverlayArray(), nullptr);
  ASSERT_TRUE(display.SetOverlayTile(1, 0, 9));
  ASSERT_TRUE(display.CreateSTMap());
  for (int r = 0; r < 12; ++r) EXPECT_EQ(display.ViewTile(1, r), r % 2 ? 1 : 3) << r;
  EXPECT_EQ(display.ViewOverlay(2, 3), 9);
  EXPECT_EQ(display.ViewTile(0, 0), 4);  // (-1, 1) wraps to (1, 1)
  auto fill = std::make_unique<CBorderLink>();
  fill->displayKind = kBorderShowFill;
  fill->fillTile = 7;
  map->SetAllBorders(std::move(fill));
  ASSERT_TRUE(display.CreateSTMap());
  EXPECT_EQ(display.ViewTile(0, 0), 7);
  EXPECT_EQ(display.ViewOverlay(0, 0), 0);
}

// Frames 10 + r mark the centre cells at each row, 30 the side faces; tile
// 2 blocks the view.
constexpr const char* kMarkerFrames =
    "FS: 8\n"
    "F: 10 1\nBOX 0 0 1 1\n"
    "F: 2 2\nCOLOR 255 0 0\nBOX 0 0 255 127\n"
    "F: 3 2\nCOLOR 0 255 0\nBOX 0 0 31 127\n"
    "F: 4 2\nCOLOR 0 0 255\nBOX 224 0 255 127\n";
constexpr const char* kMarkerTiles =
    "TS: 4\n"
    "T: 1 1 1 UNBLOCKED EMPTY 0 \"Floor\"\nP: 0 10\n"
    "T: 2 3 1 BLOCKED EMPTY 0 \"Wall\"\nP: 0 2\nP: 1 3\nP: 2 4\n";

TEST_F(FPDisplayTest, TheFirstBlockingCellAheadLimitsTheDepth) {
  Sets(kMarkerFrames, kMarkerTiles);
  // A corridor 1 wide, facing north from (1, 11): walls left and right; a
  // wall ahead at row 2 hides the floor beyond it.
  std::vector<std::uint16_t> ids(3 * 12, 2);
  for (int y = 0; y < 12; ++y) ids[static_cast<std::size_t>(1 + y * 3)] = 1;
  ids[1 + 9 * 3] = 2;
  Start(3, 12, ids, 1, 11, 0);
  display.SetBackground(kFPBackNone, 0);
  ASSERT_TRUE(display.CreateSTMap());
  ASSERT_TRUE(display.Render());
  const std::uint32_t white = Rgb(255, 255, 255), red = Rgb(255, 0, 0), green = Rgb(0, 255, 0),
                      blue = Rgb(0, 0, 255);
  // The floor of row 0 and row 1; nothing of row 3's floor (origin 112, 56).
  EXPECT_EQ(Px(0, 0), white);
  EXPECT_EQ(Px(64, 32), white);
  EXPECT_NE(Px(112, 56), white);
  // The wall ahead at row 2 (origin 96, 48, a quarter).
  EXPECT_EQ(Px(100, 50), red);
  // The side walls of rows 0 and 1; the row-2 side faces are dropped.
  EXPECT_EQ(Px(10, 60), green);
  EXPECT_EQ(Px(245, 60), blue);
  EXPECT_EQ(Px(70, 40), green);
  EXPECT_EQ(Px(96 + 2, 48 + 2), red);  // not covered by a row-2 side face
  // Without the wall ahead the depth is rows - 1 and row 11 is drawn.
  map->cells->SetCell(&ids[1], 1, 9);
  ASSERT_TRUE(display.CreateSTMap());
  ASSERT_TRUE(display.Render());
  EXPECT_NE(Px(100, 50), red);
}

TEST_F(FPDisplayTest, BackgroundLinesAndDarkness) {
  Sets(kMarkerFrames, kMarkerTiles);
  Start(1, 1, {2}, 0, 0, 0);
  ASSERT_TRUE(display.CreateSTMap());
  display.SetDark(1);
  ASSERT_TRUE(display.Render());
  EXPECT_EQ(Px(5, 0), Rgb(255, 255, 255));
  EXPECT_EQ(Px(5, 127), Rgb(255, 255, 255));
  EXPECT_EQ(Px(0, 5), Rgb(31, 191, 0));
  EXPECT_EQ(Px(255, 5), Rgb(159, 0, 255));
  EXPECT_EQ(Px(5, 5), 0u);
  display.SetBackground(kFPBackTile, 2);
  ASSERT_TRUE(display.Render());
  EXPECT_EQ(Px(5, 5), Rgb(255, 0, 0));
  display.SetBackground(kFPBackFrame, 99);  // an absent frame fails the background
  EXPECT_FALSE(display.Render());
}

TEST_F(FPDisplayTest, AnimationStepsOnTicksOfTheDivisor) {
  Sets("FS: 3\nF: 1 2\nCOLOR 255 0 0\nBOX 0 0 3 3\nF: 2 2\nCOLOR 0 255 0\nBOX 0 0 3 3\n",
       "TS: 1\nT: 5 1 2 UNBLOCKED EMPTY 0\nP: 0 1 2\n");
  Start(1, 2, {5, 5}, 0, 1, 0);
  display.SetBackground(kFPBackNone, 0);
  ASSERT_TRUE(display.SetAnimDivisor(2));
  EXPECT_FALSE(display.SetAnimDivisor(0));
  ASSERT_TRUE(display.FullRedraw());
  EXPECT_EQ(Px(1, 1), Rgb(255, 0, 0));
  // Shown at (0, 0): the first stored row is the window's row 127.
  EXPECT_EQ(At(1, 126) & 0xFFFFFF, 0xFF0000u);
  display.AnimationTick(1);
  EXPECT_EQ(display.GetAnimStep(), 0);
  display.AnimationTick(2);
  EXPECT_EQ(display.GetAnimStep(), 1);
  EXPECT_EQ(Px(1, 1), Rgb(0, 255, 0));
  EXPECT_EQ(At(1, 126) & 0xFFFFFF, 0x00FF00u);
  display.SetAnimation(0);
  display.AnimationTick(4);
  EXPECT_EQ(display.GetAnimStep(), 1);
  display.SetAnimStep(-1);
  EXPECT_EQ(display.GetAnimStep(), 23);
  display.AdvanceAnimStep(2);
  EXPECT_EQ(display.GetAnimStep(), 1);
}

TEST(FPDisplaySetup, SettersRefuseBadValuesAndComeBeforeInit) {
  CMVDisplay display;
  EXPECT_FALSE(display.SetRenderSize(0, 5));
  EXPECT_FALSE(display.SetRenderSize(100000, 100000));  // no huge buffer
  EXPECT_FALSE(display.SetRows(0));
  EXPECT_FALSE(display.SetRenderOffset(-1, 0));
  EXPECT_FALSE(display.SetStepOffset(0, -1));
  ASSERT_TRUE(display.SetRenderSize(16, 8));
  ASSERT_TRUE(display.Init(1, 2, 3));
  EXPECT_FALSE(display.SetRenderSize(32, 8));
  int w = 0, h = 0;
  display.GetRenderSize(&w, &h);
  EXPECT_EQ(w * 100 + h, 1608);
  EXPECT_FALSE(display.SetMap(nullptr));
  EXPECT_FALSE(display.CreateSTMap());  // no map
  ClearCapturedText();
  EXPECT_FALSE(display.FullRedraw());
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (FullRedraw vector): Create screen tile map failed"});
}

struct ConfigTest : testing::Test {
  test::TempDir dir;
  CMVDisplay display;
  void SetUp() override { ClearCapturedText(); }
  int Load(const std::string& text) {
    dir.Write("DATA1/VConfig.dat", "QUILLBARROW977\n" + text);
    return LoadCVMDisplayConfig(&display, 1);
  }
  std::uint32_t Corner() {
    display.Init(0, 0, 1);
    display.Render();
    std::uint32_t px = 0;
    display.GetRenderBuffer()->GetCell(&px, 0, 0);
    return px;
  }
};

TEST_F(ConfigTest, MissingFileKeepsTheDefaults) {
  EXPECT_EQ(LoadCVMDisplayConfig(&display, 1), 0);
  EXPECT_TRUE(TakeCapturedLines().empty());
  int w = 0, h = 0;
  display.GetRenderSize(&w, &h);
  EXPECT_EQ(w * 1000 + h, 256128);
  EXPECT_EQ(Corner(), Rgb(255, 255, 255));  // the line border
}

TEST_F(ConfigTest, KeysSetTheDisplay) {
  ASSERT_EQ(Load("SIZE: 40 20\nROFFSET: 1 2\nSIDE: 8 4\nROWS: 5\nOTHER: x\nBORDER: TILE 0\n"), 1);
  int w = 0, h = 0;
  display.GetRenderSize(&w, &h);
  EXPECT_EQ(w * 1000 + h, 40020);
  EXPECT_EQ(Corner(), 0u);  // TILE 0: no background
}

// Offsets up to the largest buffer side are taken.
TEST_F(ConfigTest, OffsetsUpToTheLargestBufferSide) {
  EXPECT_EQ(Load("ROFFSET: 4095 4096\nSIDE: 4096 0\n"), 1);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(ConfigTest, BadValuesFailAndKeepWhatWasSet) {
  const std::pair<const char*, const char*> cases[] = {
      {"short size", "SIZE: 10\n"},
      {"zero size", "SIZE: 0 10\n"},
      {"huge size", "SIZE: 70000 70000\n"},
      {"negative offset", "ROFFSET: -1 0\n"},
      {"negative side", "SIDE: 1 -1\n"},
      {"offset past the largest buffer", "ROFFSET: 4097 0\n"},
      {"huge offset", "ROFFSET: 0 2147483647\n"},
      {"side past the largest buffer", "SIDE: 4097 32\n"},
      {"huge side", "SIDE: 2147483647 2147483647\n"},
      {"zero rows", "ROWS: 0\n"},
      {"empty border", "BORDER:\n"},
      {"border word", "BORDER: FRAME none\n"},
  };
  for (const auto& c : cases) {
    ClearCapturedText();
    EXPECT_EQ(Load(std::string("SIZE: 30 10\n") + c.second), 0) << c.first;
    EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (LoadCVMDisplayConfig): Failed"}) << c.first;
    int w = 0, h = 0;
    display.GetRenderSize(&w, &h);
    EXPECT_EQ(w * 100 + h, 3010) << c.first;
  }
  ClearCapturedText();
  EXPECT_EQ(LoadCVMDisplayConfig(nullptr, 1), 0);
  EXPECT_EQ(LoadCVMDisplayConfig(&display, 0), 0);
  EXPECT_EQ(TakeCapturedLines().size(), 2u);
}

}  // namespace
}  // namespace orvel
