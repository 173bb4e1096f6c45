// The vector frame renderer: each element drawn into a small target and
// checked pixel by pixel, the scale conditions, the adjustments that apply
// only when scaled, mirroring, nested frames and the debug lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pixel_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "tests/graphics/cell_grid.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_renderer.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

using test::Rgb;
// Drawing starts in white, so tests that set no colour look for white cells.
const std::uint32_t kWhite = Rgb(255, 255, 255);
const std::uint32_t kRed = Rgb(255, 0, 0);

// Builds a frame element by element.
struct FrameBuilder {
  // Each method adds one element and returns the builder, so a chain reads in drawing order. The
  // order matters: offsets, scales, colours and flags act on the elements after them. The n given
  // at the start has to cover all elements, markers included.
  std::unique_ptr<CVFrame> frame = std::make_unique<CVFrame>();
  explicit FrameBuilder(int n) { frame->Init(n); }
  // Lines, boxes and both area fills carry the same four coordinates; only the type tells them
  // apart.
  FrameBuilder& Rect(std::int16_t type, int x1, int y1, int x2, int y2) {
    frame->Add(type, std::make_unique<CVFRect>(CVFRect{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                                                       static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)}));
    return *this;
  }
  // Shared by the scale condition, the scale and the adjustments, which all carry two floats.
  FrameBuilder& Pair(std::int16_t type, float x, float y) {
    frame->Add(type, std::make_unique<CVFScale>(CVFScale{x, y}));
    return *this;
  }
  FrameBuilder& Color(int r, int g, int b) {
    frame->Add(kVFColor, std::make_unique<CVFColor>(CVFColor{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                             static_cast<std::uint8_t>(b)}));
    return *this;
  }
  FrameBuilder& Byte(std::int16_t type, int v) {
    frame->Add(type, std::make_unique<std::uint8_t>(static_cast<std::uint8_t>(v)));
    return *this;
  }
  FrameBuilder& Offset(int x, int y) {
    frame->Add(kVFOffset, std::make_unique<CVFOffset>(CVFOffset{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
    return *this;
  }
  FrameBuilder& Marker(std::int16_t type) {
    frame->AddMarker(type);
    return *this;
  }
  FrameBuilder& Ref(std::uint16_t id) {
    frame->Add(kVFFrame, std::make_unique<std::uint16_t>(id));
    return *this;
  }
  FrameBuilder& FillLine(int x, int y1, int y2, int mode) {
    frame->Add(kVFHFillFVL, std::make_unique<CVFFillLine>(CVFFillLine{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y1),
                                                                      static_cast<std::int16_t>(y2), static_cast<std::uint8_t>(mode)}));
    return *this;
  }
  FrameBuilder& Image(int w, int h, std::uint32_t fill, std::uint32_t corner) {
    auto image = std::make_unique<CBArray>();
    image->Init(w, h, 4);
    image->FillValue(&fill, 4);
    // Cell 0,0 is set after the fill, so a different corner colour marks one end of the image and
    // shows whether it was mirrored. Passing the same colour twice gives a plain image.
    image->SetCell(&corner, 0, 0);
    frame->Add(kVFImage, std::move(image));
    return *this;
  }
  FrameBuilder& Pixels(std::vector<std::int16_t> values) {
    auto p = std::make_unique<CVFPoint>();
    // The count is that of single values, x and y in turn, so it is twice the number of points.
    p->count = static_cast<std::int32_t>(values.size());
    p->values.reset(new std::int16_t[values.size()]);
    for (std::size_t i = 0; i < values.size(); ++i) p->values[i] = values[i];
    frame->Add(kVFPixels, std::move(p));
    return *this;
  }
};

struct RendererTest : testing::Test {
  CBArray target;
  CVFrameRenderer renderer;
  CVFrameSet set;

  void SetUp() override {
    // The cells must be set up first, because SetTarget refuses a target whose cells are not 4
    // bytes. The size returns in many expectations: column 63 and row 31 are the last ones inside.
    target.Init(64, 32, 4);
    ASSERT_TRUE(renderer.SetTarget(&target));
    set.Init(4, 0);
    renderer.SetVFrameSet(&set);
    ClearCapturedText();
  }
  // The cleared cells are 0, the same as black, so the tests can only count colours other than
  // black.
  void Clear() { target.Fill(0); }
  std::uint32_t At(int x, int y) const {
    std::uint32_t px = 0;
    target.GetCell(&px, x, y);
    return px;
  }
  int Count(std::uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) n += At(x, y) == colour;
    return n;
  }
  // Cells of the colour, as "x,y" words in row order.
  std::string Cells(std::uint32_t colour) const {
    std::string s;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x)
        if (At(x, y) == colour) s += (s.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
    return s;
  }
  int Draw(FrameBuilder& b, float scale, int x = 0, int y = 0) {
    // Starting from an empty target lets one test draw several frames and check each result alone.
    Clear();
    return renderer.DrawVFrame(b.frame.get(), x, y, scale, scale, 0);
  }
};

TEST_F(RendererTest, ScaleConditionChoosesThePartOfTheFrame) {
  FrameBuilder b(6);
  // The line is drawn when the scale reaches 0.5 and the box below that. From 0 to 10 the line
  // covers 11 cells at full size; at a half it ends at 5 and covers 6. At a quarter the box's far
  // corner, 3 x 0.25 = 0.75, is cut to 0, which leaves one cell.
  b.Pair(kVFCScale, 0.5f, 0.5f).Rect(kVFLine, 0, 0, 10, 0).Marker(kVFCElse).Rect(kVFBox, 0, 0, 3, 3).Marker(kVFCEnd);
  for (float scale : {1.0f, 0.5f}) {
    ASSERT_TRUE(Draw(b, scale));
    EXPECT_EQ(Count(kWhite), scale == 1.0f ? 11 : 6) << scale;
  }
  ASSERT_TRUE(Draw(b, 0.25f));
  EXPECT_EQ(Cells(kWhite), "0,0");  // the box of 4 x 4 cells at a quarter
}

TEST_F(RendererTest, AdjustmentsApplyOnlyWhenScaled) {
  FrameBuilder b(2);
  b.Pair(kVFRA, 3, 2).Rect(kVFLine, 0, 0, 10, 0);
  ASSERT_TRUE(Draw(b, 1.0f));
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(10, 0), kWhite);
  ASSERT_TRUE(Draw(b, 0.5f));
  // The adjustment is added after scaling: x runs from 0 + 3 to 10 x 0.5 + 3 = 8, and y is 2.
  EXPECT_EQ(Cells(kWhite), "3,2 4,2 5,2 6,2 7,2 8,2");
  FrameBuilder second(2);
  // RA2 moves only the second point, so the line slants from 0,0 to 8,2.
  second.Pair(kVFRA2, 3, 2).Rect(kVFLine, 0, 0, 10, 0);
  ASSERT_TRUE(Draw(second, 0.5f));
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(8, 2), kWhite);
}

TEST_F(RendererTest, OffsetMovesLinesUnscaledAndImagesScaled) {
  // The same offset of 10 is given to both frames. The line stays at 10 at both scales, while the
  // image lands at 10 x 0.5 = 5 and at 10 x 2 = 20.
  FrameBuilder line(2), image(2);
  line.Offset(10, 0).Rect(kVFLine, 0, 0, 0, 0);
  image.Offset(10, 0).Image(2, 2, kRed, kRed);
  for (float scale : {1.0f, 0.5f}) {
    ASSERT_TRUE(Draw(line, scale));
    EXPECT_EQ(Cells(kWhite), "10,0") << scale;
  }
  ASSERT_TRUE(Draw(image, 0.5f));
  EXPECT_EQ(Cells(kRed), "5,0");  // 2 x 2 cells at half fall on one cell
  ASSERT_TRUE(Draw(image, 2.0f));
  // Doubled, the 2 x 2 image covers 4 x 4 cells.
  EXPECT_EQ(Count(kRed), 16);
  EXPECT_EQ(At(20, 0), kRed);
}

TEST_F(RendererTest, ImagesSkipTheKeyColourAndMirrorInMode1) {
  const std::uint32_t black = 0, green = Rgb(0, 255, 0);
  FrameBuilder plain(1), mirrored(2);
  // The image is one black cell followed by two green ones. Black is not drawn, so from column 4
  // the green cells fall on 5 and 6; mirrored, the black cell comes last and they fall on 4 and 5.
  plain.Image(3, 1, green, black);
  mirrored.Byte(kVFType, 1).Image(3, 1, green, black);
  ASSERT_TRUE(Draw(plain, 1.0f, 4, 4));
  EXPECT_EQ(Cells(green), "5,4 6,4");
  ASSERT_TRUE(Draw(mirrored, 1.0f, 4, 4));
  EXPECT_EQ(Cells(green), "4,4 5,4");
  // An image partly outside is cut, not refused.
  ASSERT_TRUE(Draw(plain, 1.0f, 62, 31));
  EXPECT_EQ(Cells(green), "63,31");
}

TEST_F(RendererTest, ImageRefDrawsAnImageOfThisOrAnotherFrame) {
  FrameBuilder other(1);
  other.Image(1, 1, kRed, kRed);
  ASSERT_TRUE(set.AddOwned(2, std::move(other.frame)));
  FrameBuilder b(3);
  b.Image(1, 1, kWhite, kWhite);
  // The first number is the frame, 0 meaning the one being drawn, and the second is the element,
  // counted from 1. This one draws the white image again; the next draws frame 2's red image over
  // it, so red is what remains.
  b.frame->Add(kVFImageRef, std::make_unique<CVFImageRef>(CVFImageRef{0, 1}));
  b.frame->Add(kVFImageRef, std::make_unique<CVFImageRef>(CVFImageRef{2, 1}));
  ASSERT_TRUE(Draw(b, 1.0f, 3, 3));
  EXPECT_EQ(At(3, 3), kRed);
  FrameBuilder bad(1);
  // Element 1 of this frame is the reference itself, not an image.
  bad.frame->Add(kVFImageRef, std::make_unique<CVFImageRef>(CVFImageRef{0, 1}));
  EXPECT_FALSE(Draw(bad, 1.0f));  // the element there is no image
}

TEST_F(RendererTest, FillsRunToTheEdgeOrTheColour) {
  // A wall of the colour at row 5; VFILL from row 1 toward the last row stops there.
  FrameBuilder v(3);
  // The line gives 64 cells. The fill starts at row 1 in columns 2 to 4 and stops before row 5,
  // which adds 3 columns of 4 cells.
  v.Rect(kVFLine, 0, 5, 63, 5).Rect(kVFVFill, 2, 1, 4, 1);
  ASSERT_TRUE(Draw(v, 1.0f));
  EXPECT_EQ(Count(kWhite), 64 + 3 * 4);
  FrameBuilder up(2);
  // Type 1 turns the fill around, so it runs from row 3 up to row 0.
  up.Byte(kVFType, 1).Rect(kVFVFill, 2, 3, 2, 3);
  ASSERT_TRUE(Draw(up, 1.0f));
  EXPECT_EQ(Cells(kWhite), "2,0 2,1 2,2 2,3");
  FrameBuilder h(1);
  // Runs right from column 60 to the edge at 63, on two rows: 2 x 4 cells.
  h.Rect(kVFHFill, 60, 1, 60, 2);
  ASSERT_TRUE(Draw(h, 1.0f));
  EXPECT_EQ(Count(kWhite), 8);
  FrameBuilder both(1);
  // Mode 2 fills both ways from the line, here the whole row of 64 cells; mode 1 below fills to
  // the left only.
  both.FillLine(30, 0, 0, 2);
  ASSERT_TRUE(Draw(both, 1.0f));
  EXPECT_EQ(Count(kWhite), 64);
  FrameBuilder left(1);
  left.FillLine(3, 1, 1, 1);
  ASSERT_TRUE(Draw(left, 1.0f));
  EXPECT_EQ(Cells(kWhite), "0,1 1,1 2,1 3,1");
}

// HFILLFVL has the bounds rule of the other fills: a column or a row outside
// the target fails the element and writes nothing.
TEST_F(RendererTest, FillLineOutsideTheTargetFailsAndWritesNothing) {
  // Columns 0 to 63 and rows 0 to 31 are inside. In the case 5, 0, 32 only the last row is
  // outside, yet nothing may be written, so the whole range has to be checked before the first
  // cell is filled.
  const int bad[][3] = {{64, 0, 1}, {-1, 0, 1}, {5, -1, 3}, {5, 0, 32}, {5, 40, 50}};
  for (const auto& b : bad) {
    FrameBuilder f(1);
    f.FillLine(b[0], b[1], b[2], 2);
    EXPECT_FALSE(Draw(f, 1.0f)) << b[0] << " " << b[1] << " " << b[2];
    EXPECT_EQ(Count(kWhite), 0);
  }
}

TEST_F(RendererTest, BoxAndLineFailOutsideAndStopTheFrame) {
  FrameBuilder box(1);
  // Both corners belong to the box: 2 columns by 3 rows.
  box.Rect(kVFBox, 1, 1, 2, 3);
  ASSERT_TRUE(Draw(box, 1.0f));
  EXPECT_EQ(Count(kWhite), 6);
  FrameBuilder f(3);
  // Column 64 is one past the edge. Unlike an image, a line is refused there and not cut, and the
  // box after it is not reached.
  f.Rect(kVFLine, 0, 0, 1, 0).Rect(kVFLine, 0, 0, 64, 0).Rect(kVFBox, 5, 5, 6, 6);
  EXPECT_FALSE(Draw(f, 1.0f));
  EXPECT_EQ(Cells(kWhite), "0,0 1,0");  // drawn before the failing line stays
}

TEST_F(RendererTest, ReverseFlagsMirrorTheEndPoints) {
  FrameBuilder f(2);
  // Flags 1 and 4 together mirror the x of both end points: x becomes 63 - x, so 0 to 3 turns into
  // 63 to 60. Flags 2 and 8 do the same for y with 31 - y.
  f.Byte(kVFRev, 1 | 4).Rect(kVFLine, 0, 5, 3, 5);
  ASSERT_TRUE(Draw(f, 1.0f));
  EXPECT_EQ(Cells(kWhite), "60,5 61,5 62,5 63,5");
  FrameBuilder g(2);
  g.Byte(kVFRev, 2 | 8).Rect(kVFLine, 0, 0, 0, 1);
  ASSERT_TRUE(Draw(g, 1.0f));
  EXPECT_EQ(Cells(kWhite), "0,30 0,31");
}

TEST_F(RendererTest, NestedFramesResetTheStateAndSelfReferenceFails) {
  FrameBuilder inner(1);
  inner.Rect(kVFLine, 1, 1, 1, 1);
  ASSERT_TRUE(set.AddOwned(1, std::move(inner.frame)));
  FrameBuilder outer(4);
  // The nested frame takes over the position of the outer one, so its line at 1,1 lands on 11,1.
  // The reference to frame 9 comes last, so its failure cannot hide what was drawn before it.
  outer.Color(255, 0, 0).Ref(1).Rect(kVFLine, 2, 2, 2, 2).Ref(9);
  EXPECT_FALSE(Draw(outer, 1.0f, 10, 0));  // frame 9 is absent
  EXPECT_EQ(At(11, 1), kWhite);           // the nested frame starts white
  EXPECT_EQ(At(12, 2), kWhite);           // and the colour stays white after it
  FrameBuilder self(2);
  self.Rect(kVFLine, 0, 0, 0, 0).Ref(3);
  // Once stored under 3 the frame refers to itself. Drawing it must end in a failure and not in
  // endless nesting; its one cell, drawn before the reference, stays.
  ASSERT_TRUE(set.AddOwned(3, std::move(self.frame)));
  Clear();
  EXPECT_FALSE(renderer.DrawVFrameByID(3, 0, 0, 1.0f, 1.0f));
  EXPECT_EQ(Count(kWhite), 1);
  EXPECT_FALSE(renderer.DrawVFrameByID(7, 0, 0, 1.0f, 1.0f));
  EXPECT_FALSE(renderer.DrawVFrame(nullptr, 0, 0, 1.0f, 1.0f, 0));
}

TEST_F(RendererTest, PixelsAndPatternsFillScaledBlocks) {
  FrameBuilder p(2);
  // At full size the factor is 2: point 3,1 becomes a 2 x 2 block at 6,2, and point 40,40 goes to
  // 80,80, outside, and is left out without failing the frame. At a quarter the factor is 0.5, so
  // 3,1 is cut to 1,0 and 40,40 lands on 20,20.
  p.Pair(kVFScale, 2, 2).Pixels({0, 0, 3, 1, 40, 40});
  ASSERT_TRUE(Draw(p, 1.0f));
  EXPECT_EQ(Cells(kWhite), "0,0 1,0 0,1 1,1 6,2 7,2 6,3 7,3");
  ASSERT_TRUE(Draw(p, 0.25f));  // blocks of 0 cells are taken as 1
  EXPECT_EQ(Cells(kWhite), "0,0 1,0 20,20");

  // A gap is the number of empty cells between dots, so the dots stand 2 apart across and 3 apart
  // down. In a box of 5 x 4 with an x offset of 1 that gives columns 1 and 3 and rows 0 and 3,
  // four dots in all.
  auto pattern = [](std::uint8_t flags, int w, int h) {
    FrameBuilder b(1);
    auto box = std::make_unique<CVFPatBox>();
    box->flags = flags;
    box->width = static_cast<std::uint16_t>(w);
    box->height = static_cast<std::uint16_t>(h);
    box->hgap = 1;
    box->vgap = 2;
    box->offsetX = 1;
    b.frame->Add(kVFPPatBox, std::move(box));
    return b;
  };
  FrameBuilder fast = pattern(kPatBoxFast, 5, 4);
  ASSERT_TRUE(Draw(fast, 2.0f, 1, 1));  // -FAST dots are one cell, unscaled
  EXPECT_EQ(Cells(kWhite), "2,1 4,1 2,4 4,4");
  FrameBuilder scaled = pattern(0, 5, 4);
  ASSERT_TRUE(Draw(scaled, 2.0f));
  // Without the fast flag each of the four dots becomes a 2 x 2 block; the last one starts at 6,6
  // and ends at 7,7.
  EXPECT_EQ(Count(kWhite), 4 * 4);
  EXPECT_EQ(At(2, 0), kWhite);
  EXPECT_EQ(At(7, 7), kWhite);
  FrameBuilder wide = pattern(kPatBoxFast, 70, 1);
  EXPECT_FALSE(Draw(wide, 1.0f));
}

// PIXELS as a plain walk of every point draws it: each point's block of
// trunc(Tx + adjustment) by trunc(Ty + adjustment) cells (0 taken as 1) at
// the image origin + trunc(p x T + adjustment), the cells outside left out.
std::string EveryPixelBlock(const std::vector<std::int16_t>& points, float tx, float ty, int ox, int oy, float ax,
                            float ay) {
  // The grid repeats the target's size from SetUp, and the two must change together.
  std::vector<std::string> rows(32, std::string(64, '.'));
  // Converting a float that does not fit the integer type is undefined, so the value is limited
  // first. The limit is far outside the target, so no visible cell depends on it.
  const auto trunc = [](float v) { return static_cast<std::int64_t>(std::max(-1e9f, std::min(1e9f, v))); };
  // Only a size of 0 is raised to 1. A negative one stays, the loops below then find no cells, and
  // a scale of -3 draws nothing.
  std::int64_t bw = trunc(tx + ax), bh = trunc(ty + ay);
  if (bw == 0) bw = 1;
  if (bh == 0) bh = 1;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    const std::int64_t x = ox + trunc(static_cast<float>(points[i]) * tx + ax);
    const std::int64_t y = oy + trunc(static_cast<float>(points[i + 1]) * ty + ay);
    // The block is cut to the target before the walk, so even one a million cells wide costs at
    // most 64 x 32 steps.
    for (std::int64_t r = std::max<std::int64_t>(y, 0); r < std::min<std::int64_t>(y + bh, 32); ++r)
      for (std::int64_t c = std::max<std::int64_t>(x, 0); c < std::min<std::int64_t>(x + bw, 64); ++c)
        rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
  }
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

TEST_F(RendererTest, PixelBlocksOfAnyScaleAreTheUnionOfTheirBlocks) {
  // Few small blocks, blocks just painted again, and many huge ones over
  // the same cells (past four times the target's cells: counted, not walked).
  std::vector<std::int16_t> repeated, alternating, spread;
  // Point -1,0 at a scale of a million starts a million columns left of the origin and ends just
  // before it. With the origin at 10,20 it covers columns 0 to 9 from row 20 down. The spread
  // points run from -3 to 66 across and from -2 to 34 down, so some start outside the target.
  for (int i = 0; i < 600; ++i) {
    repeated.insert(repeated.end(), {-1, 0});
    alternating.insert(alternating.end(), {static_cast<std::int16_t>(-(i % 3)), static_cast<std::int16_t>(i % 2 - 1)});
    spread.insert(spread.end(), {static_cast<std::int16_t>(i % 70 - 3), static_cast<std::int16_t>(i % 37 - 2)});
  }
  struct Case {
    const char* name;
    float scale;
    std::vector<std::int16_t> points;
    int offsetX, offsetY;
    float adjustX, adjustY;  // RA at a drawing scale of 0.5
  };
  const Case cases[] = {
      {"few", 2.0f, {0, 0, 3, 1, 40, 40, -1, -1}, 0, 0, 0, 0},
      {"negative scale draws nothing", -3.0f, {0, 0, 2, 2}, 5, 5, 0, 0},
      {"repeated huge", 1e6f, repeated, 10, 20, 0, 0},
      {"alternating huge", 1e6f, alternating, 30, 16, 0, 0},
      {"spread blocks of 12", 12.0f, spread, 0, 0, 0, 0},
      {"spread with adjustments", 1.0f, spread, 0, 0, 40.0f, -3.0f},
      {"huge scale with adjustments", 2e6f, alternating, 60, 10, 3.0f, 7.0f},
  };
  for (const Case& c : cases) {
    FrameBuilder b(4);
    b.Pair(kVFScale, c.scale, c.scale).Offset(c.offsetX, c.offsetY).Pair(kVFRA, c.adjustX, c.adjustY).Pixels(c.points);
    // Adjustments count only when the drawing is scaled, so the cases that have one are drawn at a
    // half and the others at full size.
    const float drawing = c.adjustX != 0 || c.adjustY != 0 ? 0.5f : 1.0f;
    ASSERT_TRUE(Draw(b, drawing)) << c.name;
    std::string got;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) got += At(x, y) == kWhite ? '#' : '.';
      got += "\n";
    }
    // The pixel scale and the drawing scale multiply. In "spread with adjustments" that is 0.5, so
    // the blocks are 40.5 cut to 40 wide and -2.5 cut to -2 high, and an empty target is expected.
    const float t = c.scale * drawing;
    // The image origin: the offset scaled by the drawing scale, plus the adjustment.
    const int ox = static_cast<int>(static_cast<float>(c.offsetX) * drawing + c.adjustX);
    // In the last case the offset 60,10 at a half with the adjustments 3 and 7 gives the origin
    // 33,12.
    const int oy = static_cast<int>(static_cast<float>(c.offsetY) * drawing + c.adjustY);
    EXPECT_EQ(got, EveryPixelBlock(c.points, t, t, ox, oy, c.adjustX, c.adjustY)) << c.name;
  }
}

TEST_F(RendererTest, ShiftedLineAndTruncatedLine) {
  FrameBuilder f(1);
  // The line rises by half a row per column. With the fifth value 1 the exact rows 0, 0.5, 1, 1.5
  // and 2 are cut down to 0, 0, 1, 1, 2; with 0, as below, the halves go up and give 0, 1, 1, 2,
  // 2.
  f.frame->Add(kVFCLine, std::make_unique<CVFCLine>(CVFCLine{0, 0, 4, 2, 1, 0.0f}));
  ASSERT_TRUE(Draw(f, 1.0f));
  EXPECT_EQ(Cells(kWhite), "0,0 1,0 2,1 3,1 4,2");
  FrameBuilder rounded(1);
  rounded.frame->Add(kVFCLine, std::make_unique<CVFCLine>(CVFCLine{0, 0, 4, 2, 0, 0.0f}));
  ASSERT_TRUE(Draw(rounded, 1.0f));
  EXPECT_EQ(Cells(kWhite), "0,0 1,1 2,1 3,2 4,2");
  FrameBuilder outside(1);
  outside.frame->Add(kVFCLine, std::make_unique<CVFCLine>(CVFCLine{0, 0, 99, 0, 0, 0.0f}));
  EXPECT_FALSE(Draw(outside, 1.0f));
}

TEST_F(RendererTest, DebugLinesShowTheTransform) {
  FrameBuilder f(5);
  // The offset does not use up the debug marker, but the first line does: the second line prints
  // nothing. Elements are counted from 1 with the markers included, so the lines name E#3 and E#5.
  f.Marker(kVFDbgOn).Offset(2, 0).Rect(kVFLine, 1, 0, 3, 0).Rect(kVFLine, 0, 0, 0, 0).Marker(kVFDbg);
  ASSERT_TRUE(Draw(f, 1.0f, 4, 1));
  // The start 4,1 and the offset 2,0 add up to 6 and 1, so the line from 1,0 to 3,0 ends up at 7,1
  // to 9,1.
  const Lines expected = {
      "*** LINE:  E#3  TP: 7 1 9 1",
      "x1: 1 * 1 (1) + 6  OS: 4 + 2 + 0  R: 0",
      "y1: 0 * 1 (0) + 1  OS: 1 + 0 + 0  R: 0",
      "x2: 3 * 1 (3) + 6  OS: 4 + 2 + 0  R: 0",
      "y2: 0 * 1 (0) + 1  OS: 1 + 0 + 0  R: 0",
      "*** DBG: E#5",
      "X: ST 4  SC 1  ESC 1  OS 4  EOS 2",
      "X1: TSC 1  TOS 6  RA 0  RV 0",
      "X2: TSC 1  TOS 6  RA 0  RV 0",
      "Y: ST 1  SC 1  ESC 1  OS 1  EOS 0",
      "Y1: TSC 1  TOS 1  RA 0  RV 0",
      "Y2: TSC 1  TOS 1  RA 0  RV 0",
  };
  EXPECT_EQ(TakeCapturedLines(), expected);
}

TEST(RendererTarget, RefusesATargetWithoutFourByteCells) {
  CVFrameRenderer renderer;
  CBArray ids;
  ids.Init(4, 4, 2);
  EXPECT_FALSE(renderer.SetTarget(&ids));
  EXPECT_FALSE(renderer.SetTarget(nullptr));
  FrameBuilder f(1);
  f.Rect(kVFLine, 0, 0, 0, 0);
  // Both targets were refused, so the renderer has none and drawing must fail instead of reaching
  // for one.
  EXPECT_FALSE(renderer.DrawVFrame(f.frame.get(), 0, 0, 1.0f, 1.0f, 0));
}

}  // namespace
}  // namespace orvel
