// Every drawing primitive at every cell size: cells of 1 to 4 bytes, which are
// written and compared as words and in runs, must come out byte for byte as
// cells of 5 and 8 bytes, which are copied and compared byte by byte. The
// cells are written as symbols whose bytes at each size are known, so one
// shape drawn at every size gives one picture; a table of shapes (clipped,
// one cell, whole rows, runs to the edge) and a seeded sweep of random ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "framework/number_utils.h"
#include "graphics/b_array.h"
#include "tests/graphics/cell_grid.h"

namespace orvel {
namespace {

using test::Rows;

// The reference size. ExpectSameAtEverySize draws a shape with it first, turns the cells back into
// symbols, and holds the result and cells of the sizes below against that picture.
constexpr int kGenericSize = 5;
// The reference size is in the list too, so a shape must also come out the same when it is drawn
// twice at one size.
constexpr int kSizes[] = {1, 2, 3, 4, kGenericSize, 8};
// Ink finds a cell by its symbol's position in this string, and Decode knows no other symbols, so
// a new symbol has to be added here and in Encode.
const std::string kSymbols = ".#bcdmxyz";

// The bytes of a symbol's cell. 'c', 'd' and 'm' differ from the boundary
// 'b' in its last, first and middle byte only, so a comparison that looks at
// part of a cell stops at them.
std::vector<unsigned char> Encode(char symbol, int bytes) {
  std::vector<unsigned char> cell(static_cast<std::size_t>(bytes));
  for (int k = 0; k < bytes; ++k) {
    int v = 0;
    // Adding k makes the bytes of one cell differ: 'x' at 4 bytes is 80 81 82 83, so a byte
    // written in the wrong place or left out shows. '.' falls to the default and is all zero.
    switch (symbol) {
      case '#': v = 0xee; break;
      case 'x': v = 0x80 + k; break;
      case 'y': v = 0x90 + k; break;
      case 'z': v = 0xa0 + k; break;
      case 'b':
      case 'c':
      case 'd':
      case 'm': v = 0x40 + k; break;
      default: break;
    }
    cell[static_cast<std::size_t>(k)] = CheckedCast<unsigned char>(v);
  }
  // At 3 bytes 'b' is 40 41 42, 'c' 40 41 7f, 'd' 3f 41 42 and 'm' 40 5a 42. At 1 byte each change
  // hits the only byte, and the four values still differ, so Decode can tell them apart at every
  // size.
  if (symbol == 'c') cell.back() = 0x7f;
  if (symbol == 'd') cell.front() = 0x3f;
  if (symbol == 'm') cell[cell.size() / 2] = 0x5a;
  return cell;
}

// Cells follow each other row by row without padding, the layout SetData and GetData are used with
// here.
std::vector<unsigned char> EncodeRows(const Rows& rows, int bytes) {
  std::vector<unsigned char> out;
  for (const std::string& row : rows)
    for (char symbol : row) {
      const std::vector<unsigned char> cell = Encode(symbol, bytes);
      out.insert(out.end(), cell.begin(), cell.end());
    }
  return out;
}

// The rows must not be empty and must all be as long as the first, which gives the width; SetData
// gets only a pointer and cannot notice a short row. A failed ASSERT leaves this function only,
// not the caller.
void Make(CBArray& array, const Rows& rows, int bytes) {
  ASSERT_EQ(array.Init(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), bytes), 1);
  ASSERT_EQ(array.SetData(EncodeRows(rows, bytes).data()), 1);
}

std::vector<unsigned char> Bytes(const CBArray& array) {
  std::vector<unsigned char> out(static_cast<std::size_t>(array.ByteSize()));
  array.GetData(out.data());
  return out;
}

// Back to symbols; '?' for bytes that are no symbol's.
Rows Decode(const CBArray& array) {
  const std::vector<unsigned char> bytes = Bytes(array);
  const auto n = static_cast<std::size_t>(array.CellBytes());
  Rows rows(static_cast<std::size_t>(array.Height()));
  // i counts cells across the whole array, so i / Width() is the row: in a room 60 wide, cell 61
  // belongs to row 1.
  for (std::size_t i = 0; i * n < bytes.size(); ++i) {
    char symbol = '?';
    // Each symbol is encoded afresh at the array's cell size and compared in full, so a cell that
    // was only partly written matches none and stays '?'.
    for (char s : kSymbols)
      if (Encode(s, array.CellBytes()) == std::vector<unsigned char>(bytes.begin() + i * n, bytes.begin() + (i + 1) * n))
        symbol = s;
    rows[i / static_cast<std::size_t>(array.Width())] += symbol;
  }
  return rows;
}

// The symbols' cells at the size being drawn.
class Ink {
 public:
  // Filled in the order of kSymbols, which the lookup below relies on.
  explicit Ink(int bytes) {
    for (char s : kSymbols) cells_.push_back(Encode(s, bytes));
  }
  // The symbol must be one of kSymbols: for another one find() gives npos, which is no valid
  // index. The pointer is good for as long as this Ink lives, which covers the draw call it is
  // passed to.
  const void* operator()(char symbol) const { return cells_[kSymbols.find(symbol)].data(); }

 private:
  // Not changed after the constructor, so pointers into the cells stay valid.
  std::vector<std::vector<unsigned char>> cells_;
};

using Draw = std::function<int(CBArray& target, const CBArray& source, const Ink& ink)>;

// A picture to start from and one drawing call on it. The draw gets a target holding `start`, a
// source image holding kSource, and the ink for the current cell size, and returns what the
// CBArray method returned. Names in kShapes become test names, so they must be unique and made of
// letters and digits; the random shapes use theirs only in messages.
struct Shape {
  std::string name;
  Rows start;
  Draw draw;
};
// Without this, googletest would print the parameter as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// No row or column reads the same backward, so a mirrored image differs from a plain one, and the
// '.' cells are there for the transparent key to skip.
const Rows kSource = {"xyz.", "zx.y", "..yx"};

// Draws the shape at every size; each must give the generic size's result
// and cells, byte for byte.
void ExpectSameAtEverySize(const Shape& shape) {
  CBArray reference, source;
  Make(reference, shape.start, kGenericSize);
  Make(source, kSource, kGenericSize);
  // The return value is part of the comparison: a shape refused at one size must be refused at all
  // of them.
  const int want = shape.draw(reference, source, Ink(kGenericSize));
  const Rows picture = Decode(reference);
  // A '?' in the reference could not be encoded at the other sizes, so there would be nothing to
  // compare them with.
  for (const std::string& row : picture) ASSERT_EQ(row.find('?'), std::string::npos) << shape.name;
  for (int bytes : kSizes) {
    CBArray target, image;
    Make(target, shape.start, bytes);
    Make(image, kSource, bytes);
    EXPECT_EQ(shape.draw(target, image, Ink(bytes)), want) << shape.name << " at " << bytes << " bytes";
    // The picture is encoded at the size under test and compared as raw bytes, so a damaged cell
    // shows even where Decode would only give '?'.
    EXPECT_EQ(Bytes(target), EncodeRows(picture, bytes)) << shape.name << " at " << bytes << " bytes";
  }
}

Rows Blank(int w, int h) { return Rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.')); }

// A room: a boundary frame, near misses inside it, and rows long enough for
// runs written in blocks (60 cells) with a tail.
const Rows kRoom = {
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "b...........c..............................d...............b",
    "b.....m.....................................................",
    "b.......................................b..................b",
    "b..........................................................b",
    "b.d.........................c...........................m..b",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
};

// No expected cells are given, since the reference size supplies them; the exact pictures are the
// matter of b_array_draw_test.cpp. Coordinates are meant for the 60 by 7 room, whose last cell is
// 59, 6: "FillBoxOutside" with column 60 is one too far, and "FillBoxWholeRows" gives its corners
// in reverse. The table copies kRoom as it is built, so kRoom has to be defined above it.
const Shape kShapes[] = {
    {"FillBoxInside", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.FillBox(i('#'), 1, 1, 58, 5); }},
    {"FillBoxWholeRows", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.FillBox(i('#'), 59, 4, 0, 1); }},
    {"FillBoxOneCell", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.FillBox(i('#'), 7, 3, 7, 3); }},
    {"FillBoxShortRun", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.FillBox(i('#'), 3, 2, 9, 4); }},
    {"FillBoxOutside", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.FillBox(i('#'), 3, 2, 60, 4); }},
    {"HLineWhole", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawHLine(i('#'), 0, 59, 3); }},
    {"HLineOneCell", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawHLine(i('#'), 5, 5, 0); }},
    {"HLineBackward", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawHLine(i('#'), 9, 5, 2); }},
    {"VLine", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawVLine(i('#'), 59, 0, 6); }},
    {"LineShallow", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawLine(i('#'), 0, 6, 59, 0); }},
    {"LineSteepCut", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawLineEx(i('#'), 3, 0, 5, 6, 1); }},
    {"LineShiftedClipped", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawLineShifted(i('#'), 0, 0, 59, 5, 0, 2.5f); }},
    {"LinePoint", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawLine(i('#'), 59, 6, 59, 6); }},
    {"LineOutside", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.DrawLine(i('#'), -1, 0, 5, 5); }},
    {"VFillDown", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.VFillFromLine(i('#'), i('b'), 1, 1, 58, 2, 0, 0); }},
    {"VFillUpSloped", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.VFillFromLine(i('#'), i('b'), 0, 5, 59, 3, 1, 1); }},
    {"VFillToTheEdge", Blank(5, 4),
     [](CBArray& a, const CBArray&, const Ink& i) { return a.VFillFromLine(i('#'), i('b'), 0, 1, 4, 1, 0, 0); }},
    {"VFillOneColumn", {".", "b", ".", "c", "."},
     [](CBArray& a, const CBArray&, const Ink& i) { return a.VFillFromLine(i('#'), i('b'), 0, 4, 0, 4, 1, 0); }},
    {"VFillValueIsBoundary", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.VFillFromLine(i('#'), i('#'), 2, 1, 50, 1, 0, 0); }},
    {"HFillRight", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.HFillFromLine(i('#'), i('b'), 1, 1, 1, 5, 0, 0); }},
    {"HFillLeftSloped", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.HFillFromLine(i('#'), i('b'), 58, 0, 40, 6, 1, 0); }},
    {"HFillFromVLineMode0", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.HFillFromVLine(i('#'), i('b'), 20, 0, 6, 0); }},
    {"HFillFromVLineMode1", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.HFillFromVLine(i('#'), i('b'), 45, 5, 1, 1); }},
    {"HFillFromVLineMode2", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.HFillFromVLine(i('#'), i('b'), 30, 1, 5, 2); }},
    {"HFillFromVLineOtherMode", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.HFillFromVLine(i('#'), i('b'), 59, 2, 2, 7); }},
    {"DotPatternRows", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DotPatternBox(0, 0, 60, 7, i('#'), 0, 1, 2, 1); }},
    {"DotPatternGaps", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DotPatternBox(3, 1, 50, 5, i('#'), 2, 0, 1, 0); }},
    {"DotPatternOutside", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DotPatternBox(3, 1, 60, 5, i('#'), 0, 0, 0, 0); }},
    {"DotPatternScaledDouble", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DotPatternBoxScaled(1, 0, 29, 3, i('#'), 1, 0, 0, 0, 2.0f, 2.0f); }},
    {"DotPatternScaledHalfClipped", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DotPatternBoxScaled(50, 2, 20, 9, i('#'), 0, 1, 0, 0, 0.5f, 0.5f); }},
    {"DotPatternScaledBackward", kRoom,
     [](CBArray& a, const CBArray&, const Ink& i) { return a.DotPatternBoxScaled(40, 6, 25, 4, i('#'), 0, 0, 1, 0, -1.5f, -1.5f); }},
    {"ImageWithKey", kRoom,
     [](CBArray& a, const CBArray& s, const Ink& i) { return a.DrawImageScaled(s, 2, 1, 1.0f, 1.0f, i('.')); }},
    {"ImageScaledClipped", kRoom,
     [](CBArray& a, const CBArray& s, const Ink& i) { return a.DrawImageScaled(s, -3, 2, 16.0f, 2.0f, i('.')); }},
    {"ImageScaledFractionalNoKey", kRoom,
     [](CBArray& a, const CBArray& s, const Ink&) { return a.DrawImageScaled(s, 55, -1, 2.5f, 0.5f, nullptr); }},
    {"ImageMirrored", kRoom,
     [](CBArray& a, const CBArray& s, const Ink& i) { return a.DrawImageScaledMirrored(s, 10, 3, 3.0f, 1.0f, i('.'), 1); }},
    {"CopyRectClipped", kRoom, [](CBArray& a, const CBArray& s, const Ink&) { return a.CopyRect(s, -1, 5, 0, 0, 3, 2); }},
    {"CopyRectRightEdge", kRoom, [](CBArray& a, const CBArray& s, const Ink&) { return a.CopyRect(s, 58, 0, 3, 2, 0, 0); }},
    {"CopyRectWithinItself", kRoom, [](CBArray& a, const CBArray&, const Ink&) { return a.CopyRect(a, 1, 1, 0, 0, 40, 4); }},
    {"ReplaceCell", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.ReplaceCell(i('b'), i('x')); }},
    {"OverlayRaw", Blank(4, 3),
     [](CBArray& a, const CBArray& s, const Ink& i) { return a.OverlayRaw(s.GetBuffer(), i('z')); }},
    {"SetCellCorner", kRoom, [](CBArray& a, const CBArray&, const Ink& i) { return a.SetCell(i('y'), 59, 6); }},
};

class CellSizeTest : public testing::TestWithParam<Shape> {};

TEST_P(CellSizeTest, EverySizeDrawsTheSameCells) { ExpectSameAtEverySize(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CBArray, CellSizeTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

// Random shapes on random rooms: places in and around the array, scales
// below and above 1, every direction and mode.
TEST(CBArrayCellSizes, RandomShapesDrawTheSameCellsAtEverySize) {
  // A fixed seed, so that a failing round comes back on the next run with the same library.
  std::mt19937 random(71);
  // Both bounds are included.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  // Negative scales draw backward from the start; the fractions put several cells on one.
  const float scales[] = {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, -1.0f, -2.0f};
  for (int round = 0; round < 600; ++round) {
    // Widths up to 110 give runs both far below and above the 60 cells of the room above.
    const int w = pick(1, 110), h = pick(1, 9);
    Rows room(static_cast<std::size_t>(h));
    // Five of the nine characters are '.', so a room is a little over half open, with boundaries
    // and near misses strewn through it.
    for (std::string& row : room)
      for (int x = 0; x < w; ++x) row += ".....bcdm"[pick(0, 8)];
    // From two cells before the array to two past its last one, so shapes are inside, cut and
    // wholly outside.
    auto px = [&] { return pick(-2, w + 1); };
    auto py = [&] { return pick(-2, h + 1); };
    // Declared one after another, the picks are made in this order. As arguments of a single call
    // their order would be unspecified, and the same seed could give other shapes.
    const int x1 = px(), y1 = py(), x2 = px(), y2 = py(), a = pick(0, 3), b = pick(0, 2);
    const float sx = scales[pick(0, 7)], sy = scales[pick(0, 7)];
    const auto gap = CheckedCast<unsigned char>(pick(0, 2)), off = CheckedCast<unsigned char>(pick(0, 2));
    const int columns = pick(1, w), rows = pick(1, h), kind = pick(0, 9);
    // The lambda copies the picked values, so every size draws with the same ones. Round and kind
    // are in the name because that is all a failure message shows of the shape.
    Shape shape{"random " + std::to_string(round) + " kind " + std::to_string(kind), room,
                [=](CBArray& t, const CBArray& s, const Ink& i) {
                  switch (kind) {
                    case 0: return t.FillBox(i('#'), x1, y1, x2, y2);
                    case 1: return t.DrawLineShifted(i('#'), x1, y1, x2, y2, b, 0.5f * static_cast<float>(a));
                    // Splits a, which is 0 to 3, into two flags: 2 gives 0 and 1, 3 gives 1 and 1.
                    case 2: return t.VFillFromLine(i('#'), i('b'), x1, y1, x2, y2, a & 1, a >> 1);
                    case 3: return t.HFillFromLine(i('#'), i('b'), x1, y1, x2, y2, a & 1, a >> 1);
                    // a is the mode here as well. For 3, which is none of the modes 0 to 2, the
                    // boundary is the fill value itself.
                    case 4: return t.HFillFromVLine(i('#'), i(a == 3 ? '#' : 'b'), x1, y1, y2, a);
                    // The size comes out zero or negative when the second corner lies before the
                    // first; such a box must be treated alike at every size.
                    case 5: return t.DotPatternBox(x1, y1, x2 - x1 + 1, y2 - y1 + 1, i('#'), gap, off, off, gap);
                    case 6: return t.DotPatternBoxScaled(x1, y1, columns, rows, i('#'), gap, gap, off, off, sx, sy);
                    // a of 0 draws without a transparent key.
                    case 7: return t.DrawImageScaledMirrored(s, x1, y1, sx, sy, a ? i('.') : nullptr, b & 1);
                    // The remainder keeps the sign, so the source corner runs from -2 to 4 across
                    // and -2 to 3 down, around the 4 by 3 source.
                    case 8: return t.CopyRect(s, x1, y1, x2 % 5, y2 % 4, a, b);
                    // The two calls may run in either order, which does not matter: both write the
                    // same ink, and the results are added.
                    default: return t.DrawHLine(i('#'), x1, x2, y1) + t.DrawVLine(i('#'), x2, y1, y2);
                  }
                }};
    ExpectSameAtEverySize(shape);
    // An ASSERT inside ExpectSameAtEverySize returns from that function only. Without this check
    // one fault could be reported in hundreds of rounds.
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace orvel
