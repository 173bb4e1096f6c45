// The headless client surface: fonts and their fixed metrics, text, the
// caret, snapshots, and drawing once the window is gone.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

std::int64_t PlainProc(plat::Window w, std::uint32_t msg, std::uint64_t wp, std::int64_t lp) {
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

class Surface : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    plat::RegisterWindowClass("DRAW", PlainProc, false);
    window = plat::CreateAppWindow("DRAW", "draw", false, width, height);
    ASSERT_NE(window, plat::kNoWindow);
  }
  void TearDown() override { plat::Shutdown(); }
  std::uint32_t Pixel(int x, int y) {
    plat::Surface* s = plat::GetWindowSurface(window);
    return s->pixels[y * s->pitch + x];
  }
  // The rows of a region as '#' (text colour) and '.' (anything else).
  std::string Picture(int x0, int y0, int w, int h, std::uint32_t ink) {
    std::string out;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) out += Pixel(x, y) == ink ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  plat::Window window = plat::kNoWindow;
};

TEST_F(Surface, FontsHaveFixedMetricsPerFaceAndHeight) {
  Open(64, 64);
  struct Case {
    const char* face;  // null: a stock font
    int stock, height, weight;
    int wantHeight, wantWidth;
  } cases[] = {
      {nullptr, plat::kStockSystemFixed, 0, 0, 15, 8},
      {nullptr, plat::kStockAnsiFixed, 0, 0, 13, 8},
      {nullptr, plat::kStockOemFixed, 0, 0, 12, 8},
      {"Fixedsys", 0, 15, 0, 15, 8},
      {"Fixedsys", 0, 30, 0, 30, 16},
      {"Fixedsys", 0, 45, 0, 45, 24},
      {"FIXEDSYS", 0, 15, 0, 15, 8},
      {"Courier New", 0, 15, 700, 15, 9},
      {"Courier New", 0, 30, 700, 30, 18},
      {"Courier", 0, 13, 700, 13, 8},
      {"Courier", 0, 26, 700, 26, 16},
      {"Arial", 0, 20, 400, 20, 11},
      {"Fixedsys", 0, 0, 0, 15, 8},
      {"Fixedsys", 0, -30, 0, 30, 16},
      {"Fixedsys", 0, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    plat::Font f = c.face ? plat::CreateFont(c.face, c.height, c.weight) : plat::GetStockFont(c.stock);
    ASSERT_NE(f, 0u) << (c.face ? c.face : "stock");
    plat::FontMetrics m;
    ASSERT_TRUE(plat::GetFontMetrics(f, m));
    std::string what = std::string(c.face ? c.face : "stock ") + std::to_string(c.height + c.stock);
    EXPECT_EQ(m.height, c.wantHeight) << what;
    EXPECT_EQ(m.averageWidth, c.wantWidth) << what;
    EXPECT_EQ(m.maxCharWidth, c.wantWidth) << what;
    EXPECT_EQ(m.blankWidth, c.wantWidth) << what;
    EXPECT_TRUE(m.fixedPitch) << what;
    plat::DeleteFont(f);
  }
  EXPECT_EQ(plat::GetStockFont(12), 0u);
  EXPECT_EQ(plat::CreateFont(nullptr, 15, 0), 0u);
  plat::FontMetrics m;
  plat::Font gone = plat::CreateFont("Courier", 13, 0);
  plat::DeleteFont(gone);
  EXPECT_FALSE(plat::GetFontMetrics(gone, m));
  plat::DeleteFont(plat::GetStockFont(plat::kStockSystemFixed));  // never deleted
  EXPECT_TRUE(plat::GetFontMetrics(plat::kStockSystemFixed, m));
}

TEST_F(Surface, TextUsesTheBuiltInGlyphsOnItsBackground) {
  Open(40, 20);
  plat::FillRect(window, 0, 0, 40, 20, 0x00123456);
  plat::Font f = plat::CreateFont("Fixedsys", 10, 0);  // a 5 x 10 cell
  plat::FontMetrics m;
  ASSERT_TRUE(plat::GetFontMetrics(f, m));
  ASSERT_EQ(m.averageWidth, 5);
  plat::Font big = plat::CreateFont("Fixedsys", 20, 0);  // 11 x 20: glyphs doubled
  plat::DrawText(window, big, 12, 0, "T", 12, 0x00FFFFFF, 0x00000000);
  std::string t = "............\n............\n##########..\n##########..\n";
  for (int i = 0; i < 12; ++i) t += "....##......\n";
  for (int i = 0; i < 4; ++i) t += "............\n";
  EXPECT_EQ(Picture(12, 0, 12, 20, 0x00FFFFFF), t);
  // A 6 x 10 cell holds the glyph at its own size; the background fills the rest.
  plat::DrawText(window, f, 0, 0, "Hi", 6, 0x00FFFFFF, 0x00000000);
  EXPECT_EQ(Picture(0, 0, 12, 10, 0x00FFFFFF),
            "............\n"
            "#...#...#...\n"
            "#...#.......\n"
            "#...#..##...\n"
            "#####...#...\n"
            "#...#...#...\n"
            "#...#...#...\n"
            "#...#..###..\n"
            "............\n"
            "............\n");
  EXPECT_EQ(Pixel(5, 5), 0x00000000u);    // background of the cell
  EXPECT_EQ(Pixel(0, 12), 0x00123456u);   // below the text: untouched
}

TEST_F(Surface, TextIsClippedToTheClientArea) {
  Open(16, 8);
  plat::Font f = plat::GetStockFont(plat::kStockSystemFixed);
  plat::DrawText(window, f, -5, -7, "clipped text", 8, 0x00FFFFFF, 0x00FF0000);
  plat::DrawText(window, f, 12, 4, "right edge", 0, 0x00FFFFFF, 0x00FF0000);
  plat::DrawText(window, f, 100, 100, "outside", 8, 0x00FFFFFF, 0x00FF0000);
  plat::DrawText(window, 999, 0, 0, "", 8, 0, 0);
  EXPECT_EQ(Pixel(15, 7), 0x00FF0000u);
}

// A draw at any place of the int range, with any size, touches what of
// its rectangle lies in the client area and nothing else: wholly left or
// right of it, reaching past the int range's end, or from its start.
TEST_F(Surface, ADrawAnywhereTouchesOnlyWhatLiesInside) {
  constexpr int kW = 16, kH = 12, kMax = INT_MAX, kMin = INT_MIN;
  constexpr std::uint32_t kBack = 7, kInk = 0x00FFFFFF, kPaper = 0x00FF0000, kSolid = 5;
  Open(kW, kH);
  static const std::uint32_t solid[6] = {kSolid, kSolid, kSolid, kSolid, kSolid, kSolid};
  static const std::uint32_t* const cells[4] = {solid, solid, solid, solid};
  const plat::Font font = plat::GetStockFont(plat::kStockSystemFixed);  // 8 x 15 cells
  struct Case {
    const char* what;
    std::int64_t x, y, w, h;  // the rectangle drawn
    std::function<void(plat::Window, int, int)> draw;
  };
  const auto fill = [](std::int64_t w, std::int64_t h) {
    return [w, h](plat::Window window, int x, int y) {
      plat::FillRect(window, x, y, static_cast<int>(w), static_cast<int>(h), kSolid);
    };
  };
  const auto stretch = [](std::int64_t w, std::int64_t h) {
    return [w, h](plat::Window window, int x, int y) {
      plat::StretchBottomUp(window, x, y, static_cast<int>(w), static_cast<int>(h), solid, 3, 2);
    };
  };
  // Four cells of 3 x 2 pixels at scale k.
  const auto row = [](int k) {
    return [k](plat::Window window, int x, int y) { plat::StretchCellRow(window, x, y, k, k, cells, 4, 3, 2); };
  };
  const auto text = [font](plat::Window window, int x, int y) {
    plat::DrawText(window, font, x, y, "clip", 8, kInk, kPaper);
  };
  const Case cases[] = {
      {"fill left", -1000, 2, 10, 3, fill(10, 3)},
      {"fill right", 100, 2, 5, 3, fill(5, 3)},
      {"fill below", 2, 40, 5, 3, fill(5, 3)},
      {"fill over the left edge", -4, 2, 10, 3, fill(10, 3)},
      {"fill past the end of int", kMax - 2, 0, 10, 5, fill(10, 5)},
      {"fill from the start of int", kMin, 0, kMax, 4, fill(kMax, 4)},
      {"fill from the start of int, far", kMin, -5, kMax, kMax, fill(kMax, kMax)},
      {"fill over everything", -5, -5, kMax, kMax, fill(kMax, kMax)},
      {"fill of no size", 2, 2, -3, 4, fill(-3, 4)},
      {"stretch left", -1000, 2, 9, 4, stretch(9, 4)},
      {"stretch past the end of int", kMax - 5, kMax - 3, 12, 8, stretch(12, 8)},
      {"stretch from the start of int", kMin + 10, 0, kMax, 8, stretch(kMax, 8)},
      {"stretch over the corner", -3, -5, 9, 8, stretch(9, 8)},
      {"cell row past the end of int", kMax - 10, 0, 24, 4, row(2)},
      {"cell row down past the end of int", 0, kMax - 1, 12, 2, row(1)},
      {"cell row from the start of int", kMin + 3, 3, 4 * 3 * 1000, 2000, row(1000)},
      {"cell row over the left edge", -7, 1, 24, 4, row(2)},
      {"text left", -1000, 0, 32, 15, text},
      {"text past the end of int", kMax - 20, kMax - 7, 32, 15, text},
      {"text over the left edge", -13, -9, 32, 15, text},
  };
  for (const Case& c : cases) {
    plat::FillRect(window, 0, 0, kW, kH, kBack);
    c.draw(window, static_cast<int>(c.x), static_cast<int>(c.y));
    std::string wrong;
    for (int y = 0; y < kH && wrong.empty(); ++y)
      for (int x = 0; x < kW && wrong.empty(); ++x) {
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        const std::uint32_t p = Pixel(x, y);
        const bool right = inside ? p == kSolid || p == kInk || p == kPaper : p == kBack;
        if (!right) wrong = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p);
      }
    EXPECT_EQ(wrong, "") << c.what;
  }
  // A row move must lie wholly inside, wherever its end would be.
  EXPECT_FALSE(plat::MoveRectRows(window, kMax, 0, 10, 2, 1));
  EXPECT_FALSE(plat::MoveRectRows(window, 0, kMax - 1, 2, 10, 1));
  EXPECT_FALSE(plat::MoveRectRows(window, -1000, 0, 10, 2, 1));
  EXPECT_TRUE(plat::MoveRectRows(window, 0, 0, kW, kH, 1));
}

TEST_F(Surface, SnapshotIsA24BitBottomUpBmp) {
  Open(3, 2);
  plat::Surface* s = plat::GetWindowSurface(window);
  const std::uint32_t pixels[6] = {0x00010203, 0x00040506, 0x00070809,
                                   0x000A0B0C, 0x000D0E0F, 0x00101112};
  for (int i = 0; i < 6; ++i) s->pixels[(i / 3) * s->pitch + i % 3] = pixels[i];
  test::TempDir dir;
  ASSERT_TRUE(plat::WriteSnapshot("shot.bmp"));
  const unsigned char want[] = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                      // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,        // info header
      24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      // bottom row first: client row 1, then row 0, each padded to 12 bytes
      0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0,
      0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0, 0, 0,
  };
  EXPECT_EQ(dir.Read("shot.bmp"), std::string(reinterpret_cast<const char*>(want), sizeof want));
  EXPECT_FALSE(plat::WriteSnapshot("no/such/folder/shot.bmp"));
}

TEST_F(Surface, TheCaretIsKeptNotDrawn) {
  Open(32, 32);
  bool visible = true;
  int x = -1, y = -1;
  EXPECT_FALSE(plat::GetCaretState(&visible, &x, &y));
  ASSERT_TRUE(plat::CreateCaret(window, 8, 15));
  plat::SetCaretPos(8, 15);
  EXPECT_TRUE(plat::GetCaretState(&visible, &x, &y));
  EXPECT_FALSE(visible);  // a new caret starts hidden
  plat::ShowCaret(true);
  plat::GetCaretState(&visible, &x, &y);
  EXPECT_TRUE(visible);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 15);
  EXPECT_EQ(Pixel(10, 20), 0u);
  plat::DestroyCaret();
  EXPECT_FALSE(plat::GetCaretState(&visible, nullptr, nullptr));
  EXPECT_FALSE(visible);
}

TEST_F(Surface, DrawingAfterTheWindowIsGoneDoesNothing) {
  Open(32, 32);
  plat::Font f = plat::CreateFont("Fixedsys", 15, 0);
  plat::CreateCaret(window, 8, 15);
  plat::ShowCaret(true);
  plat::PostMessage(window, plat::kMsgClose, 0, 0);
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(m, true));
  plat::DispatchMessage(m);  // default processing destroys the window
  ASSERT_FALSE(plat::IsWindowAlive(window));
  EXPECT_EQ(plat::GetWindowSurface(window), nullptr);
  plat::FillRect(window, 0, 0, 32, 32, 1);
  plat::DrawText(window, f, 0, 0, "gone", 8, 1, 2);
  const std::uint32_t src[4] = {1, 2, 3, 4};
  plat::StretchBottomUp(window, 0, 0, 32, 32, src, 2, 2);
  plat::InvalidateWindow(window, true);
  plat::ValidateWindow(window);
  plat::PresentWindow(window);
  int w = 7, h = 7;
  EXPECT_FALSE(plat::GetClientSize(window, &w, &h));
  EXPECT_EQ(w, 7);
  EXPECT_FALSE(plat::CreateCaret(window, 8, 15));
  EXPECT_FALSE(plat::GetCaretState(nullptr, nullptr, nullptr));
  EXPECT_FALSE(plat::SetTimer(window, 1, 100));
  EXPECT_FALSE(plat::PostMessage(window, plat::kMsgPaint, 0, 0));
  EXPECT_FALSE(plat::WriteSnapshot("late.bmp"));
  EXPECT_EQ(plat::DispatchMessage({window, plat::kMsgPaint, 0, 0}), 0);
}

TEST_F(Surface, StretchTurnsBottomUpRowsRightWayUp) {
  Open(4, 4);
  const std::uint32_t src[4] = {1, 2,   // stored first: the bottom row
                                3, 4};  // the top row
  plat::StretchBottomUp(window, 0, 0, 4, 4, src, 2, 2);
  EXPECT_EQ(Pixel(0, 0), 3u);
  EXPECT_EQ(Pixel(3, 1), 4u);
  EXPECT_EQ(Pixel(1, 2), 1u);
  EXPECT_EQ(Pixel(2, 3), 2u);
}

// What a display keeps on screen survives only draws beside it: the draw
// log answers for rectangles, also after many draws and a new window.
TEST_F(Surface, DrawnSinceTellsWhetherADrawTouchedARectangle) {
  Open(64, 64);
  const std::uint64_t start = plat::DrawSerial();
  plat::FillRect(window, 10, 10, 4, 4, 1);
  struct Case {
    int x, y, w, h;
    bool drawn;
  } cases[] = {{10, 10, 1, 1, true}, {13, 13, 5, 5, true}, {14, 10, 4, 4, false}, {0, 0, 10, 64, false},
               {0, 0, 64, 64, true}, {10, 14, 4, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(plat::DrawnSince(start, c.x, c.y, c.w, c.h), c.drawn) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  EXPECT_FALSE(plat::DrawnSince(plat::DrawSerial(), 0, 0, 64, 64));
  // Many draws far apart: the oldest are forgotten, which counts as drawn.
  const std::uint64_t before = plat::DrawSerial();
  for (int i = 0; i < 200; ++i) plat::FillRect(window, (i % 2) * 60, (i / 2) % 60, 1, 1, 2);
  EXPECT_TRUE(plat::DrawnSince(before, 30, 30, 2, 2));
  // The cells of one display drawn one by one stay one entry.
  const std::uint64_t cells = plat::DrawSerial();
  for (int i = 0; i < 200; ++i) plat::FillRect(window, 2 * (i % 10), 2 * (i / 10) % 40, 2, 2, 3);
  EXPECT_FALSE(plat::DrawnSince(cells, 30, 30, 10, 10));
  EXPECT_TRUE(plat::DrawnSince(cells, 18, 38, 4, 4));
  // A window made anew holds pixels no one drew.
  const std::uint64_t old = plat::DrawSerial();
  plat::DestroyAppWindow(window);
  window = plat::CreateAppWindow("DRAW", "draw", false, 64, 64);
  EXPECT_TRUE(plat::DrawnSince(old, 30, 30, 1, 1));
}

TEST_F(Surface, MoveRectRowsMovesOnlyInsideTheRectangle) {
  Open(4, 6);
  for (int y = 0; y < 6; ++y) plat::FillRect(window, 0, y, 4, 1, static_cast<std::uint32_t>(y + 1));
  ASSERT_TRUE(plat::MoveRectRows(window, 1, 1, 2, 4, -1));  // rows 2..4 up to 1..3
  EXPECT_EQ(Picture(0, 0, 4, 6, 3), "....\n.##.\n#..#\n....\n....\n....\n");
  EXPECT_EQ(Pixel(1, 1), 3u);
  EXPECT_EQ(Pixel(2, 3), 5u);
  EXPECT_EQ(Pixel(1, 4), 5u);  // the row left behind keeps its pixels
  EXPECT_EQ(Pixel(0, 1), 2u);  // beside the rectangle: untouched
  EXPECT_EQ(Pixel(1, 5), 6u);
  ASSERT_TRUE(plat::MoveRectRows(window, 0, 0, 4, 6, 2));  // down
  EXPECT_EQ(Pixel(0, 2), 1u);
  EXPECT_EQ(Pixel(1, 3), 3u);
  EXPECT_FALSE(plat::MoveRectRows(window, 2, 0, 4, 6, -1));  // past the right edge
  EXPECT_FALSE(plat::MoveRectRows(window, 0, -1, 4, 2, -1));
}

// Whole-number factors take a path of their own; every factor, offset and
// clip shows the pixel the stretch rule names: destination column c shows
// source column (c - x) * srcW / w, row r the stored row srcH - 1 - (r - y) * srcH / h.
TEST_F(Surface, StretchByWholeFactorsShowsTheSamePixelsClipped) {
  constexpr int kW = 40, kH = 30;
  Open(kW, kH);
  const int srcW = 3, srcH = 2;
  const std::uint32_t src[srcW * srcH] = {10, 11, 12, 20, 21, 22};
  struct Case {
    int x, y, w, h;
  } cases[] = {{0, 0, 6, 4},    {1, 2, 9, 6},      {-5, -3, 12, 8},  {35, 27, 12, 8},
               {0, 0, 3, 8},    {2, 1, 12, 2},     {-1, 0, 6, 20},   {3, 3, 5, 4}};
  for (const Case& c : cases) {
    plat::FillRect(window, 0, 0, kW, kH, 7);
    plat::StretchBottomUp(window, c.x, c.y, c.w, c.h, src, srcW, srcH);
    std::string wrong;
    for (int row = 0; row < kH; ++row)
      for (int col = 0; col < kW; ++col) {
        const bool inside = col >= c.x && col < c.x + c.w && row >= c.y && row < c.y + c.h;
        const std::uint32_t want =
            inside ? src[(srcH - 1 - (row - c.y) * srcH / c.h) * srcW + (col - c.x) * srcW / c.w] : 7u;
        if (Pixel(col, row) != want && wrong.empty())
          wrong = std::to_string(col) + "," + std::to_string(row) + ": " + std::to_string(Pixel(col, row)) +
                  " not " + std::to_string(want);
      }
    EXPECT_EQ(wrong, "") << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

// A row of cells gives the pixels of one stretch per cell, null cells left
// alone, at every factor and clipped at every edge.
TEST_F(Surface, ACellRowShowsWhatOneStretchPerCellShows) {
  constexpr int kW = 30, kH = 20;
  Open(kW, kH);
  const std::uint32_t a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {11, 12, 13, 14, 15, 16};
  const std::uint32_t* const cells[4] = {a, nullptr, b, a};
  struct Case {
    int x, y, k;
  } cases[] = {{0, 0, 1}, {2, 3, 2}, {-4, -3, 3}, {20, 15, 2}, {-1, 18, 1}, {-4, 5, 1}, {-7, 0, 1}, {25, 19, 1}, {29, 2, 1}};
  for (const Case& c : cases) {
    auto picture = [this] {
      std::vector<std::uint32_t> all;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) all.push_back(Pixel(x, y));
      return all;
    };
    plat::FillRect(window, 0, 0, kW, kH, 9);
    for (int i = 0; i < 4; ++i)
      if (cells[i]) plat::StretchBottomUp(window, c.x + i * 3 * c.k, c.y, 3 * c.k, 2 * c.k, cells[i], 3, 2);
    const std::vector<std::uint32_t> each = picture();
    plat::FillRect(window, 0, 0, kW, kH, 9);
    plat::StretchCellRow(window, c.x, c.y, c.k, c.k, cells, 4, 3, 2);
    EXPECT_EQ(picture(), each) << c.x << "," << c.y << " x" << c.k;
  }
}

}  // namespace
}  // namespace orvel
