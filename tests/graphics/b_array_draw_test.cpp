// The drawing operations on small 1-byte arrays, with the exact cells expected.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "tests/graphics/cell_grid.h"

namespace orvel {
namespace {

using test::GetRows;
using test::Rows;
using test::SetRows;

// The drawing calls take a cell's value by address. With 1-byte cells a plain char is a whole
// cell, and at namespace scope the lambdas in the tables can use it without a capture.
const char kHash = '#';
// The value at which the fills stop.
const char kBound = 'b';

// One call on a small array: the cells before it, the value it must return and the cells after it.
// Where the result is 0 the expected cells equal the start, so a refused call must not have drawn
// a part of its shape.
struct DrawCase {
  const char* name;
  Rows start;
  std::function<int(CBArray&)> draw;
  int result;
  Rows expected;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

Rows Blank(int w, int h) { return Rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.')); }

// The cells can be worked out by hand. A line from 0, 0 to 3, 1 passes columns 1 and 2 at rows
// 0.33 and 0.67: rounded, they go to rows 0 and 1 ("LineHalfGoesUp"); cut off, both stay in row 0
// ("LineExTruncates"). For the scaled dots, dot i lands at trunc(scale x i): 8 dots at 0.5 share
// cells 0 to 3 in pairs, and 5 dots at 1.5 with a gap of 1 are numbers 0, 2 and 4, at cells 0, 3
// and 6.
const DrawCase kDrawCases[] = {
    {"LineHalfGoesUp", Blank(4, 2), [](CBArray& a) { return a.DrawLine(&kHash, 0, 0, 3, 1); }, 1,
     {"##..", "..##"}},
    {"LineEndsSwapped", Blank(4, 2), [](CBArray& a) { return a.DrawLine(&kHash, 3, 1, 0, 0); }, 1,
     {"##..", "..##"}},
    {"LineSteep", Blank(2, 4), [](CBArray& a) { return a.DrawLine(&kHash, 0, 0, 1, 3); }, 1,
     {"#.", "#.", ".#", ".#"}},
    {"LinePoint", Blank(3, 2), [](CBArray& a) { return a.DrawLine(&kHash, 1, 1, 1, 1); }, 1,
     {"...", ".#."}},
    {"LineOutsideDrawsNothing", Blank(3, 2), [](CBArray& a) { return a.DrawLine(&kHash, 0, 0, 3, 1); },
     0, {"...", "..."}},
    {"LineExTruncates", Blank(4, 2), [](CBArray& a) { return a.DrawLineEx(&kHash, 0, 0, 3, 1, 1); }, 1,
     {"###.", "...#"}},
    {"LineExOtherFlagRounds", Blank(4, 2), [](CBArray& a) { return a.DrawLineEx(&kHash, 0, 0, 3, 1, 2); },
     1, {"##..", "..##"}},
    {"LineShifted", Blank(4, 3),
     [](CBArray& a) { return a.DrawLineShifted(&kHash, 0, 0, 3, 1, 0, 1.5f); }, 1,
     {"....", "###.", "...#"}},
    {"LineShiftedPastEdgeClipped", Blank(4, 2),
     [](CBArray& a) { return a.DrawLineShifted(&kHash, 0, 0, 3, 1, 0, 1.5f); }, 1,
     {"....", "###."}},
    {"HLine", Blank(4, 2), [](CBArray& a) { return a.DrawHLine(&kHash, 1, 3, 1); }, 1,
     {"....", ".###"}},
    {"HLineBackwardDrawsNothing", Blank(4, 2), [](CBArray& a) { return a.DrawHLine(&kHash, 3, 1, 1); },
     1, {"....", "...."}},
    {"HLineOutside", Blank(4, 2), [](CBArray& a) { return a.DrawHLine(&kHash, 1, 4, 1); }, 0,
     {"....", "...."}},
    {"VLine", Blank(2, 3), [](CBArray& a) { return a.DrawVLine(&kHash, 1, 0, 1); }, 1,
     {".#", ".#", ".."}},
    {"FillBoxAnyCorners", Blank(4, 3), [](CBArray& a) { return a.FillBox(&kHash, 2, 2, 1, 0); }, 1,
     {".##.", ".##.", ".##."}},
    {"VFillTowardRow0StopsAtBoundary", {"bbbb", "....", "....", "...."},
     [](CBArray& a) { return a.VFillFromLine(&kHash, &kBound, 0, 2, 3, 2, 1, 0); }, 1,
     {"bbbb", "####", "####", "...."}},
    {"VFillTowardLastRow", {"....", "....", "....", "b..."},
     [](CBArray& a) { return a.VFillFromLine(&kHash, &kBound, 3, 1, 0, 1, 0, 0); }, 1,
     {"....", "####", "####", "b###"}},
    {"VFillSloped", Blank(4, 4),
     [](CBArray& a) { return a.VFillFromLine(&kHash, &kBound, 0, 3, 3, 0, 1, 0); }, 1,
     {"####", "###.", "##..", "#..."}},
    {"HFillTowardColumn0", {"b...", "b...", "...."},
     [](CBArray& a) { return a.HFillFromLine(&kHash, &kBound, 2, 0, 2, 1, 1, 0); }, 1,
     {"b##.", "b##.", "...."}},
    {"HFillTowardLastColumnSloped", Blank(3, 3),
     [](CBArray& a) { return a.HFillFromLine(&kHash, &kBound, 2, 2, 0, 0, 0, 0); }, 1,
     {"###", ".##", "..#"}},
    {"HFillVLineMode0", {"b...b", "b...b"},
     [](CBArray& a) { return a.HFillFromVLine(&kHash, &kBound, 2, 1, 0, 0); }, 1,
     {"b.##b", "b.##b"}},
    {"HFillVLineMode1", {"b...b", "....."},
     [](CBArray& a) { return a.HFillFromVLine(&kHash, &kBound, 2, 0, 0, 1); }, 1,
     {"b##.b", "....."}},
    {"HFillVLineOtherModeGoesLeft", {"b...b"},
     [](CBArray& a) { return a.HFillFromVLine(&kHash, &kBound, 2, 0, 0, 7); }, 1, {"b##.b"}},
    {"HFillVLineMode2BothWays", {"b...b", "b...b"},
     [](CBArray& a) { return a.HFillFromVLine(&kHash, &kBound, 2, 0, 1, 2); }, 1,
     {"b###b", "b###b"}},
    {"HFillVLineStartOnBoundaryIsSet", {"..b.."},
     [](CBArray& a) { return a.HFillFromVLine(&kHash, &kBound, 2, 0, 0, 0); }, 1, {"..###"}},
    {"DotPattern", Blank(6, 4),
     [](CBArray& a) { return a.DotPatternBox(0, 0, 6, 4, &kHash, 1, 1, 1, 0); }, 1,
     {".#.#.#", "......", ".#.#.#", "......"}},
    {"DotPatternRowOffset", Blank(4, 3),
     [](CBArray& a) { return a.DotPatternBox(1, 0, 3, 3, &kHash, 0, 5, 0, 1); }, 1,
     {"....", ".###", "...."}},
    {"DotPatternOutside", Blank(4, 2),
     [](CBArray& a) { return a.DotPatternBox(1, 0, 4, 2, &kHash, 0, 0, 0, 0); }, 0,
     {"....", "...."}},
    {"DotPatternScaled", Blank(8, 4),
     [](CBArray& a) { return a.DotPatternBoxScaled(0, 0, 4, 2, &kHash, 1, 0, 0, 0, 2.0f, 2.0f); }, 1,
     {"##..##..", "##..##..", "##..##..", "##..##.."}},
    {"DotPatternScaledOutside", Blank(8, 4),
     [](CBArray& a) { return a.DotPatternBoxScaled(1, 0, 4, 2, &kHash, 1, 0, 0, 0, 2.0f, 2.0f); }, 0,
     Blank(8, 4)},
    // Dots that land on one cell: the largest box at scale 0 is one dot
    // (walking its 4.3e9 dots one by one would take minutes).
    {"DotPatternScaledToNothing", Blank(4, 3),
     [](CBArray& a) { return a.DotPatternBoxScaled(1, 1, 65535, 65535, &kHash, 0, 0, 0, 0, 0.0f, 0.0f); }, 1,
     {"....", ".#..", "...."}},
    {"DotPatternScaledHalf", Blank(8, 3),
     [](CBArray& a) { return a.DotPatternBoxScaled(0, 0, 8, 4, &kHash, 0, 0, 0, 0, 0.5f, 0.5f); }, 1,
     {"####....", "####....", "........"}},
    {"DotPatternScaledGapsOnFewCells", Blank(8, 2),
     [](CBArray& a) { return a.DotPatternBoxScaled(0, 0, 10, 2, &kHash, 2, 1, 0, 1, 0.3f, 1.0f); }, 1,
     {"........", "###....."}},
    {"DotPatternScaledGapsApart", Blank(8, 1),
     [](CBArray& a) { return a.DotPatternBoxScaled(0, 0, 5, 1, &kHash, 1, 0, 0, 0, 1.5f, 1.0f); }, 1,
     {"#..#..#."}},
    // A negative scale spans back from the box's corner, and must fit there.
    {"DotPatternScaledBackward", Blank(8, 1),
     [](CBArray& a) { return a.DotPatternBoxScaled(5, 0, 4, 1, &kHash, 0, 0, 0, 0, -1.0f, 1.0f); }, 1,
     {"..####.."}},
    // Backward from the start down to start + span + 1: a box reaching
    // column 0 fits, one starting on the side's end does not.
    {"DotPatternScaledBackwardToColumn0", Blank(8, 1),
     [](CBArray& a) { return a.DotPatternBoxScaled(2, 0, 3, 1, &kHash, 0, 0, 0, 0, -1.0f, 1.0f); }, 1,
     {"###....."}},
    {"DotPatternScaledBackwardFromLastColumn", Blank(8, 1),
     [](CBArray& a) { return a.DotPatternBoxScaled(7, 0, 3, 1, &kHash, 0, 0, 0, 0, -1.0f, 1.0f); }, 1,
     {".....###"}},
    {"DotPatternScaledBackwardFromPastTheEnd", Blank(8, 1),
     [](CBArray& a) { return a.DotPatternBoxScaled(8, 0, 3, 1, &kHash, 0, 0, 0, 0, -1.0f, 1.0f); }, 0,
     {"........"}},
    {"DotPatternScaledDownwardToRow0", Blank(1, 3),
     [](CBArray& a) { return a.DotPatternBoxScaled(0, 2, 1, 3, &kHash, 0, 0, 0, 0, 1.0f, -1.0f); }, 1,
     {"#", "#", "#"}},
    {"DotPatternScaledBackwardOutside", Blank(8, 1),
     [](CBArray& a) { return a.DotPatternBoxScaled(2, 0, 4, 1, &kHash, 0, 0, 0, 0, -1.0f, 1.0f); }, 0,
     {"........"}},
    {"DotPatternScaledUpwardOutside", Blank(2, 3),
     [](CBArray& a) { return a.DotPatternBoxScaled(0, 1, 1, 3, &kHash, 0, 0, 0, 0, 1.0f, -1.0f); }, 0,
     {"..", "..", ".."}},
    {"ReplaceCell", {"ab", "ba"},
     [](CBArray& a) {
       // Locals are enough, since the addresses are used only during the call.
       const char from = 'a', to = 'z';
       return a.ReplaceCell(&from, &to);
     },
     1, {"zb", "bz"}},
    {"MirrorTranspose", {"ab", "cd"}, [](CBArray& a) { return a.Mirror(1); }, 1, {"ac", "bd"}},
    {"MirrorLeftRight", {"abc", "def"}, [](CBArray& a) { return a.Mirror(2); }, 1, {"cba", "fed"}},
    {"MirrorRotateCounterClockwise", {"ab", "cd"}, [](CBArray& a) { return a.Mirror(3); }, 1,
     {"bd", "ac"}},
    {"MirrorTopBottom", {"abc", "def"}, [](CBArray& a) { return a.Mirror(4); }, 1, {"def", "abc"}},
    {"MirrorRotateClockwise", {"ab", "cd"}, [](CBArray& a) { return a.Mirror(5); }, 1, {"ca", "db"}},
    {"MirrorRotate180", {"abc", "def"}, [](CBArray& a) { return a.Mirror(6); }, 1, {"fed", "cba"}},
    {"MirrorOtherDiagonal", {"ab", "cd"}, [](CBArray& a) { return a.Mirror(7); }, 1, {"db", "ca"}},
    {"MirrorRotateNeedsSquare", {"abcd", "efgh"}, [](CBArray& a) { return a.Mirror(3); }, 0,
     {"abcd", "efgh"}},
    {"MirrorTwiceRestores", {"abc", "def"}, [](CBArray& a) { return a.Mirror(2) + a.Mirror(2); }, 2,
     {"abc", "def"}},
    {"RotateThereAndBack", {"abc", "def", "ghi"}, [](CBArray& a) { return a.Mirror(3) + a.Mirror(5); },
     2, {"abc", "def", "ghi"}},
};

class DrawTest : public testing::TestWithParam<DrawCase> {};

// Both checks are EXPECT, so a wrong return value still shows the cells that were drawn.
TEST_P(DrawTest, GivesExactCells) {
  const DrawCase& c = GetParam();
  CBArray array;
  // The array takes its size from the rows, so each case has one that just fits its picture.
  SetRows(array, c.start);
  EXPECT_EQ(c.draw(array), c.result);
  EXPECT_EQ(GetRows(array), c.expected);
}

// The case names become test names and must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(CBArray, DrawTest, testing::ValuesIn(kDrawCases),
                         [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

// One side of a scaled dot pattern: its scale, dot count, gap and offset, and
// where the box starts on a side of kDotSide cells.
struct DotAxis {
  // Cells from one dot index to the next. Below 1 several dots share a cell, and a negative scale
  // runs backward from the start.
  float scale;
  // Counts the indices before the gaps are taken out, so it is the box's size and not the number
  // of dots drawn.
  int count;
  // The offset is the first index drawn and the gap is how many are left out after each: count 8,
  // gap 2 and offset 1 draw 1, 4 and 7.
  unsigned char gap, offset;
  int start;
};
constexpr int kDotSide = 24;

// Each dot's cell offset, dot by dot: trunc(scale x index) in float.
std::vector<int> EveryDot(const DotAxis& a) {
  std::vector<int> offsets;
  // An offset at or past the count gives an empty list, and so an empty pattern. The product has
  // to be made in float as it stands: in double, values next to a whole number could be cut to a
  // different cell. The cast goes toward zero on both sides, so -0.5 x 3 = -1.5 gives -1.
  for (int i = a.offset; i < a.count; i += a.gap + 1) offsets.push_back(static_cast<int>(a.scale * static_cast<float>(i)));
  return offsets;
}

// Both ends of the scaled box lie on the side: a span forward covers the
// cells start to start + span - 1, one backward start down to start + span + 1.
bool DotBoxFits(const DotAxis& a) {
  // A box whose span is cut to 0 counts as forward even at a negative scale: 4 dots at -0.1 give
  // -0.4 and so 0.
  const int span = static_cast<int>(a.scale * static_cast<float>(a.count));
  // Start 2 with span -3 reaches 2 - 3 + 1 = 0 and fits; start 1 would reach -1. The start itself
  // must be a cell of the side.
  if (span < 0) return a.start < kDotSide && a.start + span + 1 >= 0;
  // The end may equal the side, since start + span is one past the last cell. With span 0 even
  // start 24 passes.
  return a.start >= 0 && a.start + span <= kDotSide;
}

// A dot fills whole cells only: 2.5 gives blocks of 2, while 1.5 and all negative scales give 1.
int DotBlock(float scale) { return scale >= 2.0f ? static_cast<int>(scale) : 1; }

// The pattern as a plain walk of every dot draws it: each dot a block, the
// cells outside the array left out.
Rows EveryDotDrawn(const DotAxis& x, const DotAxis& y) {
  Rows rows = Blank(kDotSide, kDotSide);
  // One side that does not fit refuses the whole box, so the expected picture stays blank.
  if (!DotBoxFits(x) || !DotBoxFits(y)) return rows;
  const std::vector<int> columns = EveryDot(x);
  // Dots that fall on the same cell write it again with the same value, so neither the order nor
  // the overlap matters.
  for (int oy : EveryDot(y))
    for (int ox : columns)
      for (int dy = 0; dy < DotBlock(y.scale); ++dy)
        for (int dx = 0; dx < DotBlock(x.scale); ++dx) {
          const int cx = x.start + ox + dx, cy = y.start + oy + dy;
          // A box that fits can still have a dot outside: 3 dots at 0.5 have span 1, which fits
          // from start 23, but dot 2 lands at 23 + 1 = 24, past the last cell.
          if (cx >= 0 && cx < kDotSide && cy >= 0 && cy < kDotSide) rows[cy][cx] = kHash;
        }
  return rows;
}

TEST(CBArrayDraw, ScaledDotPatternsDrawTheCellsOfEveryDot) {
  // Thirds, tenths and 0.99 have no exact float value, so their products fall just beside whole
  // numbers, where cutting off is most delicate.
  const float scales[] = {0.0f,  0.001f, 0.1f,  0.2f,   0.25f, 0.3f,         1.0f / 3, 0.5f,  0.6f,
                          2.0f / 3, 0.7f, 0.9f, 0.99f, 1.0f, 1.1f,         1.5f,     2.0f,  2.5f,
                          3.0f,  -0.1f, -0.3f, -0.5f,  -1.0f / 3, -0.99f, -1.0f,    -1.5f, -2.0f, -3.0f};
  const int counts[] = {1, 2, 3, 4, 5, 7, 8, 10, 13, 24, 25, 40, 100};
  const unsigned char gaps[] = {0, 1, 2, 4}, offsets[] = {0, 1, 3};
  // The first, a middle and the last two cells of the side, and 24, one past its end.
  const int starts[] = {0, 1, 12, 23, 24};
  // `axes` gets all 21840 combinations, `fitting` those that lie on the side.
  std::vector<DotAxis> axes, fitting;
  for (float scale : scales)
    for (int count : counts)
      for (unsigned char gap : gaps)
        for (unsigned char offset : offsets)
          for (int start : starts) {
            axes.push_back({scale, count, gap, offset, start});
            if (DotBoxFits(axes.back())) fitting.push_back(axes.back());
          }
  // Makes sure that a good part of the cases really draws. It also keeps the remainder below from
  // dividing by zero.
  ASSERT_GT(fitting.size(), axes.size() / 4);
  // Each side paired with one that fits, either way round.
  for (std::size_t i = 0; i < axes.size(); ++i) {
    // Testing all pairs would take some 477 million draws, so each side meets one partner, once as
    // columns and once as rows. Stepping by 7919 keeps neighbouring sides from getting
    // neighbouring partners. As the partner fits, the side under test alone decides whether the
    // box is refused.
    const DotAxis& partner = fitting[(i * 7919 + 13) % fitting.size()];
    for (const auto& [x, y] : {std::pair{axes[i], partner}, std::pair{partner, axes[i]}}) {
      CBArray array;
      SetRows(array, Blank(kDotSide, kDotSide));
      const int result = array.DotPatternBoxScaled(x.start, y.start, x.count, y.count, &kHash, x.gap, y.gap,
                                                   x.offset, y.offset, x.scale, y.scale);
      // Checked before the cells, so a wrong refusal is reported as such and not as a blank
      // picture.
      ASSERT_EQ(result, DotBoxFits(x) && DotBoxFits(y) ? 1 : 0)
          << "x " << x.start << " " << x.count << " " << x.scale << ", y " << y.start << " " << y.count << " "
          << y.scale;
      // The braces turn gap and offset into int; an unsigned char would be printed as a character.
      ASSERT_EQ(GetRows(array), EveryDotDrawn(x, y))
          << "x " << x.start << " " << x.count << " gap " << int{x.gap} << " offset " << int{x.offset} << " scale "
          << x.scale << ", y " << y.start << " " << y.count << " gap " << int{y.gap} << " offset " << int{y.offset}
          << " scale " << y.scale;
    }
  }
}

// Like DrawCase, but with a second array to draw from; `draw` gets the target first and the source
// second.
struct BlitCase {
  const char* name;
  Rows source;
  Rows start;
  std::function<int(CBArray&, const CBArray&)> draw;
  int result;
  Rows expected;
};
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

// The cell value that the keyed draws leave out of the source.
const char kClear = '.';

const BlitCase kBlitCases[] = {
    {"CopyRectCutToSource", {"abc", "def", "ghi"}, Blank(4, 4),
     [](CBArray& d, const CBArray& s) { return d.CopyRect(s, 2, 2, 5, 5, 1, 1); }, 1,
     {"....", "....", "..ef", "..hi"}},
    {"CopyRectCutToTarget", {"abc", "def"}, Blank(4, 2),
     [](CBArray& d, const CBArray& s) { return d.CopyRect(s, 3, -1, 0, 0, 2, 1); }, 1,
     {"...d", "...."}},
    {"ScaledWithTransparent", {"ab", "c."}, Blank(5, 3),
     [](CBArray& d, const CBArray& s) { return d.DrawImageScaled(s, 0, 0, 2.0f, 1.0f, &kClear); }, 1,
     {"aabb.", "cc...", "....."}},
    {"ScaledFractional", {"abc"}, Blank(7, 1),
     [](CBArray& d, const CBArray& s) { return d.DrawImageScaled(s, 0, 0, 2.5f, 1.0f, nullptr); }, 1,
     {"aabb.cc"}},
    {"ScaledPartlyOutside", {"ab", "cd"}, Blank(3, 3),
     [](CBArray& d, const CBArray& s) { return d.DrawImageScaled(s, 1, 1, 2.0f, 2.0f, nullptr); }, 1,
     {"...", ".aa", ".aa"}},
    {"ScaledMirrored", {"ab", "c."}, Blank(5, 2),
     [](CBArray& d, const CBArray& s) {
       // Flag 1 reverses the columns within the scaled width: 'c' moves from cells 0 and 1 to 2
       // and 3, and the transparent cell beside it is skipped.
       return d.DrawImageScaledMirrored(s, 0, 0, 2.0f, 1.0f, &kClear, 1);
     },
     1, {"bbaa.", "..cc."}},
    {"ScaledMirrorOtherFlag", {"ab"}, Blank(2, 1),
     [](CBArray& d, const CBArray& s) {
       // A flag of 2 draws the image unmirrored.
       return d.DrawImageScaledMirrored(s, 0, 0, 1.0f, 1.0f, nullptr, 2);
     },
     1, {"ab"}},
};

class BlitTest : public testing::TestWithParam<BlitCase> {};

TEST_P(BlitTest, GivesExactCells) {
  const BlitCase& c = GetParam();
  // Two separate arrays, each sized by its own rows, so source and target may differ in size.
  CBArray source, target;
  SetRows(source, c.source);
  SetRows(target, c.start);
  EXPECT_EQ(c.draw(target, source), c.result);
  EXPECT_EQ(GetRows(target), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CBArray, BlitTest, testing::ValuesIn(kBlitCases),
                         [](const testing::TestParamInfo<BlitCase>& info) { return info.param.name; });

TEST(CBArrayDraw, CopyRectWithinOneArrayReadsTheOldCells) {
  CBArray a;
  SetRows(a, {"abcd"});
  // Cells 0 to 2 go to 1 to 3 and overlap. Copied one by one from the left, each would pick up the
  // cell just written and the row would end as "aaaa".
  EXPECT_EQ(a.CopyRect(a, 1, 0, 0, 0, 2, 0), 1);
  EXPECT_EQ(GetRows(a), (Rows{"aabc"}));
}

TEST(CBArrayDraw, BlitsRefuseDifferentCellSizes) {
  CBArray wide, narrow;
  // 4-byte cells against the 1-byte cells that SetRows makes. The width and height agree, so the
  // cell size is the only reason to refuse.
  wide.Init(2, 2, 4);
  SetRows(narrow, {"ab", "cd"});
  EXPECT_EQ(wide.CopyRect(narrow, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(wide.DrawImageScaled(narrow, 0, 0, 1.0f, 1.0f, nullptr), 0);
}

TEST(CBArrayDraw, MirrorOfUnknownTypePrintsItsLine) {
  CBArray a;
  SetRows(a, {"ab", "cd"});
  // Discards lines captured so far, so that the comparison below sees only what Mirror prints.
  TakeCapturedLines();
  EXPECT_EQ(a.Mirror(9), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (CBArray::Load): Invalid type 9"}));
  EXPECT_EQ(GetRows(a), (Rows{"ab", "cd"}));
}

TEST(CBArrayDraw, WideCellsAreWrittenWhole) {
  CBArray a;
  ASSERT_EQ(a.Init(3, 2, 4), 1);
  // The two values differ in each of their three lower bytes, so a cell written only in part
  // equals neither.
  const std::uint32_t background = 0x00102030, ink = 0x00ffeedd;
  ASSERT_EQ(a.FillValue(&background, 4), 1);
  ASSERT_EQ(a.DrawLine(&ink, 0, 0, 2, 1), 1);
  // 3 x 2 cells of 4 bytes, exactly what GetData copies out; it is given no length to check.
  std::uint32_t cells[6] = {};
  ASSERT_EQ(a.GetData(reinterpret_cast<unsigned char*>(cells)), 1);
  // Column 1 lies at row 0.5, which rounds up to row 1.
  EXPECT_EQ(std::vector<std::uint32_t>(cells, cells + 6),
            (std::vector<std::uint32_t>{ink, background, background, background, ink, ink}));
}

TEST(CBArrayDraw, FillValueRepeatsAPattern) {
  CBArray a;
  ASSERT_EQ(a.Init(2, 1, 3), 1);
  // The pattern runs over the array's bytes without regard to the cells: two 3-byte cells become 1
  // 2 1 and 2 1 2.
  const unsigned char pattern[2] = {1, 2};
  EXPECT_EQ(a.FillValue(pattern, 2), 1);
  unsigned char cells[6] = {};
  a.GetData(cells);
  EXPECT_EQ(std::vector<unsigned char>(cells, cells + 6), (std::vector<unsigned char>{1, 2, 1, 2, 1, 2}));
  // An empty pattern and a null one are both refused.
  EXPECT_EQ(a.FillValue(pattern, 0), 0);
  EXPECT_EQ(a.FillValue(nullptr, 2), 0);
}

TEST(CBArrayDraw, OverlayRawSkipsTransparentCells) {
  CBArray a;
  SetRows(a, {"abcd"});
  // Bare cells without any size: the block must hold as many as the array, here 4. The two '.'
  // cells let 'b' and 'd' stand.
  const unsigned char block[4] = {'x', '.', 'y', '.'};
  EXPECT_EQ(a.OverlayRaw(block, &kClear), 1);
  EXPECT_EQ(GetRows(a), (Rows{"xbyd"}));
}

}  // namespace
}  // namespace orvel
