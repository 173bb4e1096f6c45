// The pixel operations, the cell effects and the cell markers, read back
// from the headless window at pixels whose colours follow from the frames.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/pixel_ops.h"
#include "graphics/standard_fx.h"
#include "graphics/tile_marker.h"
#include "tests/graphics/fx_fixture.h"

namespace orvel {
namespace {

using test::Rgb;

const std::uint32_t kWhite = Rgb(255, 255, 255);
const std::uint32_t kBlack = 0;

// The image's stored rows as '#' (non-black) and '.' text, row 0 first.
std::vector<std::string> Rows(const CBArray& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height(); ++y) {
    std::string line;
    for (int x = 0; x < image.Width(); ++x) {
      std::uint32_t p = 0;
      image.GetCell(&p, x, y);
      line += p ? '#' : '.';
    }
    rows.push_back(line);
  }
  return rows;
}

TEST(PixelOps, TheDiscFillsTheSquareAndBandsTheLongerSide) {
  CBArray square;
  square.Init(8, 8, 4);
  ASSERT_EQ(FillWhiteDisc(&square), 1);
  EXPECT_EQ(Rows(square), (std::vector<std::string>{"...##...", "..####..", ".######.", "########",
                                                     "########", ".######.", "..####..", "...##..."}));
  std::uint32_t p = 0;
  square.GetCell(&p, 3, 3);
  EXPECT_EQ(p, kWhite);

  CBArray wide;
  wide.Init(12, 8, 4);
  ASSERT_EQ(FillWhiteDisc(&wide), 1);
  EXPECT_EQ(Rows(wide), (std::vector<std::string>{"...######...", "..########..", ".##########.",
                                                   "############", "############", ".##########.",
                                                   "..########..", "...######..."}));
  CBArray tiny;
  tiny.Init(1, 1, 4);
  EXPECT_EQ(FillWhiteDisc(&tiny), 1);
  EXPECT_EQ(Rows(tiny), (std::vector<std::string>{"."}));
}

TEST(PixelOps, GreyscaleAndColourAdjustment) {
  struct Case {
    std::uint32_t in;
    std::uint8_t reserved;
    std::uint32_t out;
  } cases[] = {
      {Rgb(10, 20, 30), 0, Rgb(20, 20, 20)},
      {kBlack, 0, kBlack},                    // all reserved: left alone
      {Rgb(10, 20, 30), 20, Rgb(21, 21, 21)}, // the mean may not be the reserved value
      {Rgb(255, 255, 254), 0, Rgb(255, 255, 255)},
  };
  const float weights[4] = {1, 1, 1, -1};
  for (const Case& c : cases) {
    CBArray image;
    image.Init(1, 1, 4);
    image.SetCell(&c.in, 0, 0);
    ASSERT_EQ(CBASetGreyscale(&image, weights, c.reserved), 1);
    std::uint32_t p = 0;
    image.GetCell(&p, 0, 0);
    EXPECT_EQ(p, c.out) << std::hex << c.in;
  }

  CBArray image;
  image.Init(2, 1, 4);
  const std::uint32_t a = Rgb(200, 100, 30), key = Rgb(1, 2, 3);
  image.SetCell(&a, 0, 0);
  image.SetCell(&key, 1, 0);
  float factors[4];
  SetColorFactors(factors, 2, 2, 2);
  EXPECT_EQ(factors[0], 2);
  EXPECT_EQ(factors[3], 0);
  ASSERT_EQ(CBAAdjustAllColors(&image, 1, factors, reinterpret_cast<const unsigned char*>(&key)), 1);
  std::uint32_t p = 0;
  image.GetCell(&p, 0, 0);
  EXPECT_EQ(p, Rgb(255, 200, 60));
  image.GetCell(&p, 1, 0);
  EXPECT_EQ(p, key);
  SetColorFactors(factors, -50, 0, 27.9f);
  ASSERT_EQ(CBAAdjustAllColors(&image, 0, factors, nullptr), 1);
  image.GetCell(&p, 0, 0);
  EXPECT_EQ(p, Rgb(205, 200, 87));
  image.GetCell(&p, 1, 0);
  EXPECT_EQ(p, Rgb(0, 2, 30));
  // Factors that are no number or no finite one stop at 0 and 255.
  SetColorFactors(factors, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity());
  ASSERT_EQ(CBAAdjustAllColors(&image, 1, factors, nullptr), 1);
  image.GetCell(&p, 0, 0);
  EXPECT_EQ(p, Rgb(0, 255, 0));
  ASSERT_EQ(CBAAdjustAllColors(&image, 2, factors, nullptr), 1);
  image.GetCell(&p, 0, 0);
  EXPECT_EQ(p, Rgb(0, 255, 0));

  ClearCapturedText();
  CBArray ids;
  ids.Init(2, 2, 2);
  EXPECT_EQ(CBAAdjustAllColors(nullptr, 1, factors, nullptr), 0);
  EXPECT_EQ(CBAAdjustAllColors(&ids, 1, factors, nullptr), 0);
  EXPECT_EQ(CBASetGreyscale(&image, nullptr, 0), 0);
  EXPECT_EQ(CBASetGreyscale(&ids, weights, 0), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"ERROR (CBAAdjustAllColors): Missing param(s)",
                                      "ERROR (CBAAdjustAllColors): Could not get array",
                                      "ERROR (CBASetGreyscale): Missing param(s)",
                                      "ERROR (CBASetGreyscale): Could not get array"}));
}

// Frame 1: the left half (x < 4) colour A, the right half black. Frame 2
// (the overlay): stored rows 4 and up colour B, the rest black.
class StandardFX : public test::FxDisplayFixture {
 protected:
  const std::uint32_t kA = Rgb(200, 100, 50), kB = Rgb(10, 20, 250), kK = Rgb(0, 255, 0);
  void SetUp() override {
    FxDisplayFixture::SetUp();
    AddFrame(1, [this](int x, int) { return x < 4 ? kA : kBlack; });
    AddFrame(2, [this](int, int y) { return y >= 4 ? kB : kBlack; });
    AddTile(1, {1});
    Show({1, 1, 1, 1, 1, 1, 1, 1, 1});
  }
};

TEST_F(StandardFX, EveryModeAndMaskDrawsItsPixels) {
  struct Point {
    int x, y;
  };
  // (1,1) A, odd; (5,1) black, odd; (1,5) A under B, odd; (2,2) A on the
  // diagonal; (6,5) black under B; (6,2) black, nothing special; (5,2) on the
  // other diagonal.
  const Point points[] = {{1, 1}, {5, 1}, {1, 5}, {2, 2}, {6, 5}, {6, 2}, {5, 2}};
  const std::uint32_t W = kWhite, O = kBlack, A = kA, B = kB, K = kK;
  struct Case {
    int mode, mask;
    std::uint32_t expected[7];
  } cases[] = {
      {1, 0, {O, W, O, O, W, W, W}},  // silhouette of the cell
      {2, 0, {O, W, O, O, W, W, W}},  // white disc, the tile's shape black
      {3, 0, {A, K, A, A, K, K, K}},  // colour with the tile over it
      {4, 0, {K, O, A, K, O, O, K}},
      {5, 0, {K, K, K, A, O, O, O}},
      {6, 0, {A, O, B, A, B, O, O}},
      {7, 0, {A, O, A, A, B, O, O}},
      {8, 0, {A, O, B, A, O, O, O}},
      {3, 2, {O, W, O, O, W, W, W}},
      {3, 3, {O, K, O, O, K, K, K}},
      {3, 9, {K, K, K, K, K, K, K}},
      {5, 4, {A, K, A, A, O, O, O}},
  };
  for (const Case& c : cases) {
    Paint(kBackground);
    CStandardFX fx;
    ASSERT_EQ(fx.Init(&display), 1);
    fx.SetMode(c.mode);
    fx.SetMaskMode(c.mask);
    fx.SetColor(0, 255, 0);
    fx.SetFrame(2);
    ASSERT_EQ(fx.Apply(1, 1), 1) << c.mode;
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(CellAt(1, 1, points[i].x, points[i].y), c.expected[i])
          << "mode " << c.mode << " mask " << c.mask << " point " << i;
    EXPECT_EQ(CellAt(0, 0, 1, 1), kBackground);  // only the one cell
  }
}

TEST_F(StandardFX, OtherModesDrawNothingAndFailuresAreReported) {
  CStandardFX fx;
  EXPECT_EQ(fx.Apply(0, 0), 0);  // before Init
  EXPECT_EQ(fx.Init(nullptr), 0);
  ASSERT_EQ(fx.Init(&display), 1);
  Paint(kBackground);
  fx.SetMode(9);
  EXPECT_EQ(fx.Apply(1, 1), 1);
  EXPECT_EQ(CellAt(1, 1, 1, 1), kBackground);
  fx.SetMode(3);
  EXPECT_EQ(fx.Apply(3, 0), 0);  // off the screen
  fx.SetMode(6);
  fx.SetFrame(77);  // no such overlay frame
  EXPECT_EQ(fx.Apply(1, 1), 0);
}

TEST_F(StandardFX, TheAnimationIsOffWhileTheEffectLives) {
  display.SetAnimation(1);
  {
    CStandardFX fx;
    ASSERT_EQ(fx.Init(&display), 1);
    EXPECT_EQ(display.GetAnimation(), 0);
  }
  EXPECT_EQ(display.GetAnimation(), 1);
  CStandardFX fx;
  ASSERT_EQ(fx.Init(&display), 1);
  fx.RestoreAnimation();
  EXPECT_EQ(display.GetAnimation(), 1);
  display.SetAnimation(0);
  fx.RestoreAnimation();  // given back once only
  EXPECT_EQ(display.GetAnimation(), 0);
}

// Tile 1: frames 1 (solid A) and 3 (solid C), animating; tile 2: frame 4,
// white; map cell id 0 has no tile. Frame 5 is an overlay with a black
// corner pixel.
class TileMarker : public test::FxDisplayFixture {
 protected:
  const std::uint32_t kA = Rgb(40, 80, 120), kC = Rgb(90, 60, 30), kP = Rgb(12, 34, 56);
  void SetUp() override {
    FxDisplayFixture::SetUp();
    AddSolidFrame(1, kA);
    AddSolidFrame(3, kC);
    AddSolidFrame(4, kWhite);
    AddFrame(5, [](int x, int y) { return x == 0 && y == 0 ? kBlack : Rgb(1, 200, 3); });
    AddTile(1, {1, 3});
    AddTile(2, {4});
    Show({1, 1, 1, 1, 1, 2, 1, 0, 1});
    ASSERT_EQ(marker.Init(&display), 1);
  }
  CTileMarker marker;
};

TEST_F(TileMarker, EveryTypeMarksTheCellsFrames) {
  CTileMarkerParams params;
  params.red = 12, params.green = 34, params.blue = 56;
  CTileMarkerParams overlay;
  overlay.overlayFrame = 5;
  const std::uint32_t A = kA, W = kWhite, P = kP;
  struct Case {
    int type;
    const CTileMarkerParams* params;
    // corner (0,0), edge (3,0), diagonal (2,2), cross centre (4,4), cross
    // arm (3,4), off the cross (6,4).
    std::uint32_t expected[6];
  } cases[] = {
      {1, nullptr, {W, W, A, A, A, A}},
      {1, &params, {P, P, A, A, A, A}},
      {2, nullptr, {W, W, W, W, W, A}},  // (3,4) lies on the other diagonal
      {3, nullptr, {A, A, A, W, W, A}},
      {3, &params, {A, A, A, P, P, A}},
      {4, nullptr, {A, A, A, Rgb(255, 0, 0), Rgb(255, 0, 0), A}},
      {5, nullptr, {A, A, A, Rgb(0, 255, 0), Rgb(0, 255, 0), A}},
      {6, nullptr, {A, A, A, Rgb(0, 0, 255), Rgb(0, 0, 255), A}},
      {7, &overlay, {A, Rgb(1, 200, 3), Rgb(1, 200, 3), Rgb(1, 200, 3), Rgb(1, 200, 3), Rgb(1, 200, 3)}},
      {8, nullptr, {A, A, A, Rgb(127, 127, 127), Rgb(127, 127, 127), A}},
      {9, nullptr, {A, A, A, Rgb(63, 63, 63), Rgb(63, 63, 63), A}},
      {10, nullptr, {A, A, A, Rgb(1, 1, 1), Rgb(1, 1, 1), A}},
      {11, nullptr, {A, A, A, kBlack, kBlack, A}},
      {12, nullptr, {A, A, A, A, A, A}},
  };
  const int points[6][2] = {{0, 0}, {3, 0}, {2, 2}, {4, 4}, {3, 4}, {6, 4}};
  for (const Case& c : cases) {
    ASSERT_EQ(marker.Show(0, 0, c.type, c.params), 1) << c.type;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(CellAt(0, 0, points[i][0], points[i][1]), c.expected[i]) << "type " << c.type << " point " << i;
    EXPECT_EQ(CellAt(1, 0, 0, 0), A);  // the neighbour is untouched
  }
  EXPECT_EQ(marker.Show(0, 0, 7, nullptr), 0);  // the overlay needs its params
}

TEST_F(TileMarker, TheMarkAnimatesWithTheTileAndComesOff) {
  ASSERT_EQ(marker.Show(2, 2, 4, nullptr), 1);
  EXPECT_EQ(CellAt(2, 2, 4, 4), Rgb(255, 0, 0));
  EXPECT_EQ(CellAt(2, 2, 0, 0), kA);
  EXPECT_EQ(display.GetCellTile(2, 2), tiles.GetByID(1));
  display.AnimationTick(0);
  EXPECT_EQ(CellAt(2, 2, 4, 4), Rgb(255, 0, 0));
  EXPECT_EQ(CellAt(2, 2, 0, 0), kC);
  EXPECT_EQ(CellAt(0, 0, 0, 0), kC);

  // A cell without a tile shows the marked blank frame and keeps no tile.
  ASSERT_EQ(marker.Show(1, 2, 5, nullptr), 1);
  EXPECT_EQ(CellAt(1, 2, 4, 4), Rgb(0, 255, 0));
  EXPECT_EQ(CellAt(1, 2, 0, 0), kBlack);
  EXPECT_EQ(CellAt(2, 2, 4, 4), kC);  // the old mark is gone
  EXPECT_EQ(display.GetCellTile(1, 2), nullptr);

  ASSERT_EQ(marker.Remove(), 1);
  EXPECT_EQ(display.GetOverlayBlock(), nullptr);
  EXPECT_EQ(CellAt(1, 2, 4, 4), kBlack);
  EXPECT_EQ(marker.Show(1, 1, 1, nullptr), 0);  // the fallback went with Remove
  ASSERT_EQ(marker.Init(&display), 1);
  EXPECT_EQ(marker.Show(1, 1, 1, nullptr), 1);
}

TEST_F(TileMarker, AutoColourAndRepeatedShows) {
  // A white tile marked with auto colour gets a grey box.
  CTileMarkerParams autoColour;
  autoColour.autoColor = 1;
  ASSERT_EQ(marker.Show(2, 1, 1, &autoColour), 1);
  EXPECT_EQ(CellAt(2, 1, 0, 0), Rgb(127, 127, 127));
  ASSERT_EQ(marker.Show(0, 0, 1, &autoColour), 1);
  EXPECT_EQ(CellAt(0, 0, 0, 0), kWhite);  // not white inside: a white box

  // The same cell, type and no params only puts the copy back; params
  // without auto colour rebuild it from the frames as they are now.
  ASSERT_EQ(marker.Show(0, 0, 4, nullptr), 1);
  std::uint32_t changed = Rgb(9, 9, 9);
  CBArray view;
  ASSERT_EQ(frames.WrapAt(0, view), 1);
  view.FillValue(&changed, 4);
  view.Detach();
  ASSERT_EQ(marker.Show(0, 0, 4, nullptr), 1);
  EXPECT_EQ(CellAt(0, 0, 0, 0), kA);
  CTileMarkerParams plain;
  ASSERT_EQ(marker.Show(0, 0, 4, &plain), 1);
  EXPECT_EQ(CellAt(0, 0, 0, 0), changed);
}

TEST_F(TileMarker, AMarkerThatGoesWithoutRemoveLeavesNoBlockBehind) {
  {
    CTileMarker lost;
    ASSERT_EQ(lost.Init(&display), 1);
    ASSERT_EQ(lost.Show(1, 1, 2, nullptr), 1);
    EXPECT_NE(display.GetOverlayBlock(), nullptr);
  }
  EXPECT_EQ(display.GetOverlayBlock(), nullptr);
  // The animation goes on drawing from the display's own frames.
  for (unsigned tick = 0; tick < 3; ++tick) display.AnimationTick(tick);
  EXPECT_EQ(CellAt(1, 1, 2, 2), kC);
}

}  // namespace
}  // namespace orvel
