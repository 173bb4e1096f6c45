// Scaled bitmap output through the headless window: placement, the flip of
// bottom-up rows, clipping, and the screen image object.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/last_error.h"
#include "graphics/b_array.h"
#include "graphics/screen_image.h"
#include "tests/graphics/window_fixture.h"

namespace orvel {
namespace {

constexpr std::uint32_t kA = 0x000000A1, kB = 0x0000B200, kC = 0x00C30000, kD = 0x00D4D4D4;
// Stored rows bottom-up: row 0 (the bottom on screen) is A B, row 1 is C D.
const std::uint32_t kFrame[4] = {kA, kB, kC, kD};

const unsigned char* Bytes(const std::uint32_t* p) { return reinterpret_cast<const unsigned char*>(p); }

class ScreenImage : public test::HeadlessWindow {};

TEST_F(ScreenImage, AFrameAtScaleThreeLandsUprightAndNothingElseChanges) {
  OpenWindow(20, 16);
  ASSERT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, 5, 7, 3, 3), 1);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      std::uint32_t expected = kBackground;
      if (x >= 5 && x < 11 && y >= 7 && y < 13) {
        const bool left = x < 8, top = y < 10;
        expected = top ? (left ? kC : kD) : (left ? kA : kB);
      }
      ASSERT_EQ(At(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(ScreenImage, FactorsApplyPerAxisAndDrawingIsClipped) {
  OpenWindow(8, 8);
  ASSERT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, 0, 0, 3, 2), 1);
  EXPECT_EQ(At(0, 0), kC);
  EXPECT_EQ(At(5, 1), kD);
  EXPECT_EQ(At(0, 2), kA);
  EXPECT_EQ(At(5, 3), kB);
  EXPECT_EQ(At(6, 0), kBackground);
  EXPECT_EQ(At(0, 4), kBackground);

  // Partly outside the client area on every side: only the visible part is drawn.
  Paint(kBackground);
  ASSERT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, -3, -3, 6, 6), 1);
  EXPECT_EQ(At(0, 0), kC);
  EXPECT_EQ(At(2, 2), kC);
  EXPECT_EQ(At(3, 3), kB);
  EXPECT_EQ(At(7, 7), kB);
  EXPECT_EQ(At(7, 0), kD);
  EXPECT_EQ(At(0, 7), kA);
  Paint(kBackground);
  ASSERT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, 100, 100, 1, 1), 1);
  EXPECT_EQ(Pixels(), std::vector<std::uint32_t>(64, kBackground));
}

TEST_F(ScreenImage, FailuresDrawNothing) {
  OpenWindow(4, 4);
  EXPECT_EQ(DisplayScaledBitmap(nullptr, 2, 2, 0, 0, 1, 1), 0);
  EXPECT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, 0, 0, 0, 1), 0);
  EXPECT_STREQ(gLastError, "ERROR (DisplayScaledBitmap): Failed to draw bitmap");
  CBArray empty;
  EXPECT_EQ(DisplayCBArray(&empty, 0, 0, 1), 0);
  CBArray ids;
  ids.Init(2, 2, 2);
  EXPECT_EQ(DisplayCBArray(&ids, 0, 0, 1), 0);
  CScreenImage image;
  EXPECT_EQ(image.Display(), 0);
  EXPECT_EQ(Pixels(), std::vector<std::uint32_t>(16, kBackground));

  plat::Shutdown();
  gMainWindow = plat::kNoWindow;
  EXPECT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, 0, 0, 1, 1), 0);
  EXPECT_STREQ(gLastError, "ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
}

TEST_F(ScreenImage, TheImageObjectAndWholeArrays) {
  OpenWindow(12, 12);
  CBArray frame;
  ASSERT_EQ(frame.Init(2, 2, 4), 1);
  std::memcpy(frame.GetBuffer(), kFrame, sizeof kFrame);
  ASSERT_EQ(DisplayCBArray(&frame, 0, 0, 1), 1);
  EXPECT_EQ(At(0, 0), kC);
  EXPECT_EQ(At(1, 1), kB);

  CScreenImage image;
  image.SetPos(0, 0, 2);
  image.SetScaledPos(3, 2);
  EXPECT_EQ(image.X(), 6);
  EXPECT_EQ(image.Y(), 4);
  ASSERT_EQ(image.SetImage(&frame), 1);
  ASSERT_EQ(image.Display(), 1);
  EXPECT_EQ(At(6, 4), kC);
  EXPECT_EQ(At(9, 5), kD);
  EXPECT_EQ(At(6, 7), kA);
  EXPECT_EQ(At(10, 4), kBackground);
}

// Stretched past the int range (2 x 2^30 pixels wide and tall): drawn where
// it lies, as the image object and a whole array too, placed at the window
// or far left of it.
TEST_F(ScreenImage, BuffersStretchedWiderThanIntAreDrawnWhereTheyLie) {
  constexpr int kHuge = 1 << 30;
  OpenWindow(8, 8);
  ASSERT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, 0, 0, kHuge, kHuge), 1);
  EXPECT_EQ(Pixels(), std::vector<std::uint32_t>(64, kC));  // the top-left pixel's corner
  Paint(kBackground);
  ASSERT_EQ(DisplayScaledBitmap(Bytes(kFrame), 2, 2, -kHuge + 3, 0, kHuge, 1), 1);
  EXPECT_EQ(At(2, 0), kC);
  EXPECT_EQ(At(3, 0), kD);
  EXPECT_EQ(At(7, 1), kB);

  CBArray frame;
  ASSERT_EQ(frame.Init(2, 2, 4), 1);
  std::memcpy(frame.GetBuffer(), kFrame, sizeof kFrame);
  Paint(kBackground);
  ASSERT_EQ(DisplayCBArray(&frame, -kHuge + 4, -kHuge + 4, kHuge), 1);
  EXPECT_EQ(At(0, 0), kC);
  EXPECT_EQ(At(3, 3), kC);
  EXPECT_EQ(At(4, 4), kB);
  CScreenImage image;
  image.SetPos(-kHuge + 1, 0, kHuge);
  ASSERT_EQ(image.SetImage(&frame), 1);
  Paint(kBackground);
  ASSERT_EQ(image.Display(), 1);
  EXPECT_EQ(At(0, 0), kC);
  EXPECT_EQ(At(1, 0), kD);
}

}  // namespace
}  // namespace orvel
