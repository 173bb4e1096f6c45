// The cell-array file: exact bytes written, round trips, and every load error.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "framework/last_error.h"
#include "graphics/b_array.h"
#include "tests/graphics/cell_grid.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::GetRows;
using test::Rows;
using test::SetRows;
using test::TempDir;

// The height is written before the width, the reverse of the order Init takes. Header(2, 3, 1)
// gives the size line "2 3 1", which describes two rows of three one-byte cells, so the body
// "abcdef" reads back as "abc" over "def".
std::string Header(int height, int width, int cellBytes) {
  return "QUILLBARROW977 B1 V1\n" + std::to_string(height) + " " + std::to_string(width) + " " +
         std::to_string(cellBytes) + "\n<Data>\n";
}

// Width comes first here, as in Init, so the test has to swap the two when it calls Header:
// RoundTrip{3, 2, 2} expects the size line "2 3 2".
struct RoundTrip {
  int width, height, cellBytes;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RoundTrip; otherwise a failing case is shown as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.width << "x" << c.height << "x" << c.cellBytes;
}

class CellFileRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CellFileRoundTrip, WritesTheFormatAndReadsItBack) {
  TempDir dir;
  const RoundTrip& c = GetParam();
  CBArray a;
  ASSERT_EQ(a.Init(c.width, c.height, c.cellBytes), 1);
  std::string body;
  // Since 37 is odd, the pattern passes through all 256 byte values before it repeats: i = 0 gives
  // 1, i = 1 gives 38, i = 7 gives 260 & 0xff = 4. The 16 x 16 x 4 case therefore has zeros, line
  // feeds and carriage returns among its cells, which a text-mode write or read could alter.
  for (int i = 0; i < c.width * c.height * c.cellBytes; ++i) body += static_cast<char>((i * 37 + 1) & 0xff);
  ASSERT_EQ(a.SetData(reinterpret_cast<const unsigned char*>(body.data())), 1);
  ASSERT_EQ(a.Save("DATA1\\x.til"), 0);  // the folder does not exist yet
  // The message quotes the name exactly as it was passed, backslash included, although the file is
  // later found under DATA1/x.til.
  EXPECT_STREQ(gLastError, "CBArray::Save: Failed to open file \"DATA1\\x.til\"");
  // This file matters only for the folder it brings into being, which lets the same Save call
  // succeed on the next line.
  dir.Write("DATA1/keep", "");
  ASSERT_EQ(a.Save("DATA1\\x.til"), 1);
  EXPECT_EQ(dir.Read("DATA1/x.til"), Header(c.height, c.width, c.cellBytes) + body);

  CBArray b;
  ASSERT_EQ(b.Load("DATA1\\x.til"), 1);
  EXPECT_EQ(b.Width(), c.width);
  EXPECT_EQ(b.Height(), c.height);
  EXPECT_EQ(b.CellBytes(), c.cellBytes);
  // GetData gets only a pointer and no length, so the string must already have its full size.
  std::string back(body.size(), '\0');
  b.GetData(reinterpret_cast<unsigned char*>(back.data()));
  EXPECT_EQ(back, body);
  // Saving the loaded array again shows that the shape and the cells both survived, since the
  // second file must match the first byte for byte.
  ASSERT_EQ(b.Save("DATA1\\y.til"), 1);
  EXPECT_EQ(dir.Read("DATA1/y.til"), dir.Read("DATA1/x.til"));
}

// The 3 x 2 and 5 x 7 shapes are the ones that expose a swapped width and height; square shapes
// would pass either way.
INSTANTIATE_TEST_SUITE_P(CBArray, CellFileRoundTrip,
                         testing::Values(RoundTrip{1, 1, 1}, RoundTrip{3, 2, 2}, RoundTrip{16, 16, 4},
                                         RoundTrip{5, 7, 3}));

// When error is set, expected is not looked at, so those cases leave it empty.
struct LoadCase {
  const char* name;
  std::string content;
  const char* error;  // null: loads
  Rows expected;      // the cells after a good load
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// In CarriageReturnsShiftTheData a single byte is passed over after the tag, here the '\r', so the
// two cells are '\n' and 'x' and the 'y' is left unread. The size cases fail at different stages:
// 4000 x 4000 x 4 is 64,000,000 bytes, which gets past the size check and then runs out of data,
// while 65536 x 65536 x 4 is 2^34 bytes and is refused before any cell is read.
const LoadCase kLoadCases[] = {
    {"Plain", Header(2, 3, 1) + "abcdef", nullptr, {"abc", "def"}},
    {"OnlyTheFirstWordOfLine1Counts", "QUILLBARROW977 anything at all\n1 2 1\n<Data>\nxy", nullptr, {"xy"}},
    {"WordsBeforeTheDataTagAreSkipped", "QUILLBARROW977\n1 2 1 junk here\n<Data>\nxy", nullptr, {"xy"}},
    {"CarriageReturnsShiftTheData", "QUILLBARROW977 B1 V1\r\n1 2 1\r\n<Data>\r\nxy", nullptr, {"\nx"}},
    {"EmptyFile", "", "CBArray::Load: Failed to load file type header", {}},
    {"WrongTag", "QUILLBARROW976 B1 V1\n1 1 1\n<Data>\nx", "CBArray::Load: Incorrect header", {}},
    {"TagPrefixIsNotTheTag", "QUILLBARROW977X B1 V1\n1 1 1\n<Data>\nx", "CBArray::Load: Incorrect header", {}},
    {"FirstWordPastItsBuffer", "QUILLBARROW977" + std::string(600, 'x') + " B1 V1\n1 1 1\n<Data>\nx",
     "CBArray::Load: Incorrect header", {}},
    {"NoSizeLine", "QUILLBARROW977 B1 V1\n<Data>\nx", "CBArray::Load: Failed to load data header", {}},
    {"ShortSizeLine", "QUILLBARROW977 B1 V1\n1 1\n<Data>\nx", "CBArray::Load: Failed to load data header", {}},
    {"ZeroSize", "QUILLBARROW977 B1 V1\n0 4 4\n<Data>\n", "CBArray::Load: Failed to load data header", {}},
    {"NegativeSize", "QUILLBARROW977 B1 V1\n-1 4 4\n<Data>\n", "CBArray::Load: Failed to load data header", {}},
    {"NoDataTag", "QUILLBARROW977 B1 V1\n1 2 1\nxy", "CBArray::Load: Failed to find data tag", {}},
    {"ShortData", Header(2, 2, 1) + "abc", "CBArray::Load: Failed to load byte data", {}},
    {"HeaderLargerThanTheFile", Header(4000, 4000, 4) + "abc", "CBArray::Load: Failed to load byte data", {}},
    {"OversizedHeader", Header(65536, 65536, 4) + "abc", "CBArray::Load: Failed to resize memory", {}},
    {"HeaderPastAnyWidth", "QUILLBARROW977 B1 V1\n4294967295 4294967295 4294967295\n<Data>\n",
     "CBArray::Load: Failed to resize memory", {}},
    {"HugeNumbers", "QUILLBARROW977 B1 V1\n99999999999999999999999 1 1\n<Data>\n",
     "CBArray::Load: Failed to resize memory", {}},
};

class CellFileLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(CellFileLoad, LoadsOrGivesItsError) {
  TempDir dir;
  const LoadCase& c = GetParam();
  dir.Write("f.til", c.content);
  CBArray a;
  // The array starts with cells so that a failed load has something to damage. ShortData asks for
  // 2 x 2 x 1, the same 4 bytes held here, so reading straight into the existing block would show
  // up as changed cells.
  SetRows(a, {"12", "34"});
  unsigned char* before = a.GetBuffer();
  // The error buffer is shared by all tests, so a message left by an earlier case could otherwise
  // satisfy the comparison below.
  gLastError[0] = '\0';
  int result = a.Load("f.til");
  if (c.error) {
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(gLastError, c.error);
    // A failed load leaves the array as it was.
    EXPECT_EQ(a.GetBuffer(), before);
    // The pointer check alone would miss cells overwritten in place or a changed shape.
    EXPECT_EQ(GetRows(a), (Rows{"12", "34"}));
  } else {
    EXPECT_EQ(result, 1) << gLastError;
    EXPECT_EQ(GetRows(a), c.expected);
  }
}

// The case name becomes part of the test name, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(CBArray, CellFileLoad, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST(CellFile, MissingFileAndEmptyName) {
  TempDir dir;
  CBArray a;
  EXPECT_EQ(a.Load("DATA1\\none.til"), 0);
  EXPECT_STREQ(gLastError, "CBArray::Load: Failed to open file \"DATA1\\none.til\"");
  EXPECT_EQ(a.Load(""), 0);
  EXPECT_STREQ(gLastError, "CBArray::Load: Empty string invalid file name");
  // A null name takes the same path as an empty one and gives the same message.
  EXPECT_EQ(a.Load(nullptr), 0);
  EXPECT_STREQ(gLastError, "CBArray::Load: Empty string invalid file name");
}

// Zero bytes are not blanks, so this load returns only if the read of the first word is bounded.
TEST(CellFile, AnEndlessFileWithoutABlankEnds) {
  // The zero device, read only: its first word never ends.
  CBArray a;
  EXPECT_EQ(a.Load("/dev/zero"), 0);
  EXPECT_STREQ(gLastError, "CBArray::Load: Incorrect header");
}

// The old shape is 2 wide by 3 high and the file's is 3 wide by 2 high. Both need 6 bytes, so the
// block stays at its address and only its meaning changes.
TEST(CellFile, SameByteSizeReusesTheBlockWithTheNewShape) {
  TempDir dir;
  dir.Write("f.til", Header(2, 3, 1) + "abcdef");
  CBArray a;
  SetRows(a, {"12", "34", "56"});
  unsigned char* before = a.GetBuffer();
  ASSERT_EQ(a.Load("f.til"), 1);
  EXPECT_EQ(a.GetBuffer(), before);
  EXPECT_EQ(GetRows(a), (Rows{"abc", "def"}));
}

TEST(CellFile, SaveWithoutCellsFails) {
  TempDir dir;
  CBArray a;
  EXPECT_EQ(a.Save("f.til"), 0);
  EXPECT_STREQ(gLastError, "CBArray::Save: Failed to save byte data");
  EXPECT_FALSE(dir.Exists("f.til"));
}

// SetSize only records a shape, Alloc needs one, and Init does both steps. Each refuses to replace
// existing cells where that is tried here.
TEST(CBArray, SetUpRules) {
  CBArray a;
  EXPECT_EQ(a.SetSize(0, 1, 1), 0);
  EXPECT_EQ(a.SetSize(65536, 65536, 1), 0);  // past the largest array
  EXPECT_EQ(a.Alloc(), 0);                    // no size yet
  ASSERT_EQ(a.Init(2, 2, 1), 1);
  EXPECT_EQ(a.Init(3, 3, 1), 0);  // cells exist
  EXPECT_EQ(a.Alloc(), 0);
  CBArray b;
  EXPECT_EQ(b.Copy(a), 1);
  // The first Copy gave b its cells, so a second one is refused, just as Init is.
  EXPECT_EQ(b.Copy(a), 0);
  int w = 0, h = 0, n = 0;
  b.GetSize(&w, &h, &n);
  // One number checks all three outputs: 2 * 100 + 2 * 10 + 1 = 221.
  EXPECT_EQ(w * 100 + h * 10 + n, 221);
  b.GetSize(nullptr, nullptr, nullptr);
  // Detach hands the block to the caller and leaves b without cells or shape. The caller must then
  // pass it on, which Adopt does below.
  unsigned char* block = b.Detach();
  EXPECT_EQ(b.GetBuffer(), nullptr);
  EXPECT_EQ(b.Width(), 0);
  CBArray c;
  // Adopt receives no size, so the shape has to be set first and must fit the block, here 2 x 2 x
  // 1 = 4 bytes.
  c.SetSize(2, 2, 1);
  EXPECT_EQ(c.Adopt(block), 1);
  EXPECT_EQ(c.Adopt(block), 0);
}

}  // namespace
}  // namespace orvel
