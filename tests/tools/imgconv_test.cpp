// orvel-imgconv: pictures become cell-array files of 32-bit pixels with the
// bottom picture row stored first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "graphics/b_array.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

struct Rgb {
  unsigned char r, g, b;
};

// A 24-bit BMP of rows given top first.
std::string Bmp(const std::vector<std::vector<Rgb>>& rows) {
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in 12, 5
  // pixels take 15 and are stored in 16.
  const int rowBytes = (w * 3 + 3) & ~3;
  std::string s;
  // Appends the lowest bytes of v, least significant first, as BMP stores its numbers.
  auto put = [&s](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  s += "BM";
  put(static_cast<std::uint32_t>(54 + rowBytes * h), 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(w), 4);
  // A positive height tells a BMP reader that the bottom row comes first, which is why the pixel
  // loop below runs from the last row up.
  put(static_cast<std::uint32_t>(h), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(static_cast<std::uint32_t>(rowBytes * h), 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int y = h - 1; y >= 0; --y) {
    for (const Rgb& p : rows[static_cast<std::size_t>(y)]) {
      s += static_cast<char>(p.b);
      s += static_cast<char>(p.g);
      s += static_cast<char>(p.r);
    }
    s += std::string(static_cast<std::size_t>(rowBytes - w * 3), '\0');
  }
  return s;
}

// The arguments pass through the shell unescaped, so a test quotes what the shell must leave
// alone. The result is the tool's exit code, or -1 when it did not exit by itself.
int RunTool(const std::string& args) {
  int status = std::system((std::string("\"") + ORVEL_IMGCONV + "\" " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint32_t Cell(const CBArray& a, int x, int y) {
  // The start value is none of the pixels the tests expect, so a read that writes nothing cannot
  // pass.
  std::uint32_t v = 0xdeadbeef;
  a.GetCell(&v, x, y);
  return v;
}

const Rgb kRed{200, 10, 20}, kGreen{5, 180, 30}, kBlue{1, 2, 250}, kWhite{255, 255, 255};

TEST(Imgconv, ConvertsAPictureBottomRowFirst) {
  test::TempDir dir;
  dir.Write("in.bmp", Bmp({{kRed, kGreen, kBlue}, {kWhite, kRed, kGreen}}));
  ASSERT_EQ(RunTool("in.bmp out.til"), 0);
  CBArray a;
  ASSERT_EQ(a.Load("out.til"), 1);
  EXPECT_EQ(a.Width(), 3);
  EXPECT_EQ(a.Height(), 2);
  EXPECT_EQ(a.CellBytes(), 4);
  // Bytes blue, green, red, 0: a little-endian 0x00RRGGBB.
  EXPECT_EQ(Cell(a, 0, 0), 0x00ffffffu);  // bottom-left
  EXPECT_EQ(Cell(a, 2, 0), 0x0005b41eu);
  EXPECT_EQ(Cell(a, 0, 1), 0x00c80a14u);  // top-left
  EXPECT_EQ(Cell(a, 2, 1), 0x000102fau);
}

TEST(Imgconv, CutsASheetIntoNumberedTiles) {
  test::TempDir dir;
  dir.Write("sheet.bmp", Bmp({{kRed, kRed, kGreen, kGreen, kWhite},
                              {kRed, kRed, kGreen, kGreen, kWhite},
                              {kBlue, kBlue, kWhite, kWhite, kWhite}}));
  // Written only for its folder: Write makes DATA1, and the tool does not make a missing output
  // folder itself, as the nofolder case below shows.
  dir.Write("DATA1/keep", "");
  ASSERT_EQ(RunTool("--tiles 2 2 --first 7 sheet.bmp 'DATA1/F%d.til'"), 0);
  CBArray a, b;
  ASSERT_EQ(a.Load("DATA1\\F7.til"), 1);
  ASSERT_EQ(b.Load("DATA1\\F8.til"), 1);
  // Both sizes in one number: 2 x 10 + 2 = 22.
  EXPECT_EQ(a.Width() * 10 + a.Height(), 22);
  EXPECT_EQ(Cell(a, 1, 1), 0x00c80a14u);
  // Green at the bottom of the second tile shows that the cut starts at the top of the sheet; from
  // the bottom this cell would be white.
  EXPECT_EQ(Cell(b, 0, 0), 0x0005b41eu);
  EXPECT_FALSE(dir.Exists("DATA1/F9.til"));  // the part rows and columns are left out
}

TEST(Imgconv, RefusesBadArguments) {
  test::TempDir dir;
  dir.Write("in.bmp", Bmp({{kRed}}));
  dir.Write("bad.bmp", "BM not really");
  // Exit code 2 stands for a command line that is refused, 1 for a proper one whose work fails.
  EXPECT_EQ(RunTool(""), 2);
  EXPECT_EQ(RunTool("in.bmp"), 2);
  EXPECT_EQ(RunTool("--tiles 0 2 in.bmp out%d.til"), 2);
  EXPECT_EQ(RunTool("--tiles 1 1 in.bmp out.til"), 2);       // no %d
  EXPECT_EQ(RunTool("--tiles 1 1 in.bmp 'out%d%s.til'"), 2);  // another %
  EXPECT_EQ(RunTool("--tiles 2 2 in.bmp out%d.til"), 1);      // smaller than a tile
  EXPECT_EQ(RunTool("missing.bmp out.til"), 1);
  EXPECT_EQ(RunTool("bad.bmp out.til"), 1);
  EXPECT_EQ(RunTool("in.bmp nofolder/out.til"), 1);
  EXPECT_FALSE(dir.Exists("out.til"));
}

}  // namespace
}  // namespace orvel
