// TILESET.dat: the two sections, the frame files, the printed lines, and bad
// input of every kind.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// A cell file of w x h 4-byte cells, each cell's first byte = seed.
std::string CellFile(int w, int h, int seed, int cellBytes = 4) {
  // The size line puts the height first, then the width and the cell size, while the parameters
  // take the width first. The calls in this file all build square frames, so a swap would not show
  // up in any result here.
  std::string s = "QUILLBARROW977 B1 V1\n" + std::to_string(h) + " " + std::to_string(w) + " " +
                  std::to_string(cellBytes) + "\n<Data>\n";
  for (int i = 0; i < w * h; ++i) {
    // The cast keeps the low eight bits, so frame 65534 is filled with 0xFE and frame 65535 with
    // 0xFF.
    s += static_cast<char>(seed);
    // With cellBytes 1 the count is 0 and the cell is the seed byte alone.
    s += std::string(static_cast<std::size_t>(cellBytes - 1), '\0');
  }
  return s;
}

// Both pointers start empty and are passed to the loaders, which fill them on success. After a
// failure they keep what they held, so a test that loads repeatedly has to reset them itself to
// see what the last call did.
struct LoaderTest : testing::Test {
  test::TempDir dir;
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;

  // The debug switch is a global shared by all tests, and captured lines pile up until they are
  // taken. Clearing both here lets a test compare the captured lines with an exact list.
  void SetUp() override {
    gDebugMessages = 0;
    TakeCapturedLines();
  }
  // gtest runs this even after a failed ASSERT, so a test that switched the debug lines on cannot
  // leave them on for the next one.
  void TearDown() override { gDebugMessages = 0; }
  // The id is also the seed, so the first byte of a loaded frame tells which file it came from.
  void Frames(std::initializer_list<int> ids, const char* prefix = "") {
    for (int id : ids) dir.Write(std::string("DATA1/") + prefix + std::to_string(id) + ".til", CellFile(2, 2, id));
  }
  int FirstByte(int id) {
    // Ids are unsigned in the file but Get takes a signed 16-bit value. The cast keeps the bits,
    // so 65535 is looked up as -1.
    unsigned char* b = frames->Get(static_cast<std::int16_t>(id));
    // -1 stands for an absent frame and cannot be mistaken for a byte, which lies between 0 and
    // 255.
    return b ? b[0] : -1;
  }
  std::vector<int> FrameIds() {
    std::vector<int> ids;
    for (int i = 0; i < frames->GetCapacity(); ++i)
      if (frames->GetAt(i)) ids.push_back(static_cast<std::uint16_t>(frames->GetIDAt(i)));
    return ids;
  }
  std::vector<int> TileFrames(CTile* t) {
    std::vector<int> out;
    for (int i = 0; i < t->GetFrameCount(); ++i) {
      // Starts at 0 for each step, so a failed GetFrame shows as 0 and not as a repeat of the
      // frame before.
      std::uint16_t f = 0;
      t->GetFrame(i, &f);
      out.push_back(f);
    }
    return out;
  }
};

// Most lines are an edge case: a tile line ahead of both headers, a backward range (12 10), an
// empty F line, a frame line after END, a tile without frames, one with id 0, a semicolon without
// spaces around it and inside a name, and a name without its closing quote.
const char kExample[] =
    "# overhead tiles\n"
    "T: 9 1 ; CLEAR LAND 2 \"Before the header\"\n"
    "FS: 0 2 2 4 40\n"
    "F: 1 3\n"
    "F: 7\n"
    "F: 10 12\n"
    "F: 12 10\n"
    "F:\n"
    "END\n"
    "F: 5\n"
    "TS: 0 30 1\n"
    "T: 1 1 2 3 ; UNBLOCKED LAND 0 \"Grass\"\n"
    "T: 7 ; BLOCKED BLOCKED 5 \"Wall\"\n"
    "T: 4 0 9 0 ; CLEAR WATER 3 \"Pool\"\n"
    "T: 5\n"
    "T: 0 1 2 ; BLOCKED BLOCKED 0 \"Ignored\"\n"
    "T: 6 2;BLOCKED WATER 12 \"Cut; here\" trailing words\n"
    "T: 8 3 ; 7 1001 65535 \"No end quote\n";

TEST_F(LoaderTest, ReadsBothSectionsOfTheExample) {
  dir.Write("DATA1/TILESET.dat", kExample);
  // There is no 5.til, so reading the "F: 5" line after END would make the load fail. Tiles 4 and
  // 5 name frames 0, 9 and 5, which do not exist either, and the load still succeeds: tile lines
  // are not checked against the frame set.
  Frames({1, 2, 3, 7, 10, 11, 12});
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  int w = 0, h = 0, n = 0;
  frames->GetFrameSize(&w, &h, &n);
  // Packs the three sizes into one number: width 2, height 2 and 4 bytes give 224.
  EXPECT_EQ(w * 100 + h * 10 + n, 224);
  EXPECT_EQ(FrameIds(), (std::vector<int>{1, 2, 3, 7, 10, 11, 12}));  // nothing after END
  EXPECT_EQ(FirstByte(11), 11);

  // The class numbers follow the words: CLEAR is view 3, LAND terrain 5. Tile 8 gives numbers
  // instead, taken as they are. Tile 5 has only an id, so its one frame is its own id and the
  // other fields keep their defaults. In tile 4 the closing 0 is not kept as a frame, while the 0
  // in front is.
  struct Expect {
    int id;
    std::vector<int> frames;
    int view, terrain, value;
    const char* name;
  } kTiles[] = {
      {9, {1}, 3, 5, 2, "Before the header"},
      {1, {1, 2, 3}, 1, 5, 0, "Grass"},
      {7, {7}, 2, 1, 5, "Wall"},
      {4, {0, 9}, 3, 6, 3, "Pool"},
      {5, {5}, 1, 0, 0, nullptr},
      {6, {2}, 2, 6, 12, "Cut"},
      {8, {3}, 7, 1001, 65535, "No end quote"},
  };
  for (const auto& e : kTiles) {
    SCOPED_TRACE(e.id);
    CTile* t = tiles->GetByID(static_cast<std::uint16_t>(e.id));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TileFrames(t), e.frames);
    EXPECT_EQ(t->viewClass, e.view);
    EXPECT_EQ(t->terrainClass, e.terrain);
    EXPECT_EQ(t->value, e.value);
    if (e.name)
      EXPECT_STREQ(t->GetName(), e.name);
    else
      EXPECT_EQ(t->GetName(), nullptr);
  }
  EXPECT_EQ(tiles->GetIDAt(7), 0);  // seven tiles; the id-0 line was ignored
  EXPECT_EQ(tiles->GetByID(222), tiles->GetByID(1));  // the default tile
}

TEST_F(LoaderTest, AMissingFramePrintsItsPathWithTheBackslash) {
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 8\nF: 1 4\nEND\nTS: 0 4 0\nT: 1\n");
  Frames({1, 2, 4});
  // A set is put in place beforehand so that the test can tell a pointer left alone from one that
  // was replaced or cleared.
  tiles.reset(new CTileSet);
  CTileSet* before = tiles.get();
  EXPECT_EQ(LoadCreateFSTSData(tiles, frames, 1, ""), 0);
  // SetUp switched the debug messages off, so this error line does not depend on them.
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (LoadFrameByID): Could not load DATA1\\3.til"}));
  EXPECT_EQ(frames, nullptr);
  EXPECT_EQ(tiles.get(), before);  // nothing handed out
}

TEST_F(LoaderTest, DebugLinesWhileDebugMessagesAreOn) {
  // The id-0 line stands between two good ones and must not appear in the "Creating tiles" list.
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 8\nF: 1 2\nEND\nTS: 0 4 0\nT: 1\nT: 0\nT: 2 1\n");
  Frames({1, 2});
  gDebugMessages = 1;
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"DBG: Loading TileSet: DATA1\\TILESET.dat",
                                        "DBG: Creating frames: 1 2", "DBG: Creating tiles: 1 2"}));
  // None of these three files exists. The prefix goes straight before TILESET.dat, and the
  // combined loader's warning carries no function name, unlike the other two.
  EXPECT_EQ(LoadCreateFSData(frames, 2, "VM"), 0);
  EXPECT_EQ(LoadCreateTSData(tiles, 3, nullptr), 0);
  EXPECT_EQ(LoadCreateFSTSData(tiles, frames, 4, "VMA"), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"DBG: Loading frameset: DATA2\\VMTILESET.dat",
                   "DBG: WARNING (LoadCreateFS): Could not open file: DATA2\\VMTILESET.dat",
                   "DBG: Loading TileSet: DATA3\\TILESET.dat",
                   "DBG: WARNING (LoadCreateTS): Could not open file: DATA3\\TILESET.dat",
                   "DBG: Loading TileSet: DATA4\\VMATILESET.dat",
                   "DBG: WARNING: Could not open file: DATA4\\VMATILESET.dat"}));
  gDebugMessages = 0;
  // The same call on the same absent file prints nothing now, so the "could not open" warning
  // belongs to the debug lines.
  EXPECT_EQ(LoadCreateTSData(tiles, 3, nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
}

TEST_F(LoaderTest, PrefixedSetsLoadSeparately) {
  // The sections stand in the opposite order and there is no END, so each loader has to find its
  // own header wherever it is.
  dir.Write("DATA1/VMATILESET.dat", "TS: 0 4 0\nT: 3 5\nFS: 0 2 2 4 4\nF: 5\n");
  Frames({5}, "VMA");
  std::unique_ptr<CTileSet> vmaTiles;
  std::unique_ptr<CBArraySet> vmaFrames;
  ASSERT_EQ(LoadCreateTSData(vmaTiles, 1, "VMA"), 1);
  ASSERT_EQ(LoadCreateFSData(vmaFrames, 1, "VMA"), 1);
  ASSERT_NE(vmaTiles->GetByID(3), nullptr);
  EXPECT_NE(vmaFrames->Get(5), nullptr);
  // This form takes the folder's name instead of its number. The pointer still holds the set
  // loaded above and must keep it through the failure.
  EXPECT_EQ(LoadCreateFS("DATA1", "VM", vmaFrames), 0);  // no VMTILESET.dat
  EXPECT_NE(vmaFrames, nullptr);
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores only.
struct HeaderCase {
  const char* name;
  const char* file;
};
// gtest finds this through the argument's namespace. Without it, a failure would print the struct
// as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class RefusedHeader : public LoaderTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(RefusedHeader, FailsWithoutALine) {
  dir.Write("DATA1/TILESET.dat", GetParam().file);
  // Frame 1 exists, so the refusal comes from the header or the full set. A missing frame file
  // would print an error line and break the last check.
  Frames({1});
  EXPECT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 0);
  EXPECT_EQ(frames, nullptr);
  EXPECT_EQ(tiles, nullptr);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
}

// The two wrapping cases use 4294967297, which is 2^32 + 1 and would read as a valid capacity of 1
// if cut to 32 bits. In HugeFrames one frame alone would need 100000 x 100000 x 4 bytes, also
// beyond 32 bits. In FullFrameSet the range 1 1 takes the single slot, and the second line fails
// although it names the same id.
INSTANTIATE_TEST_SUITE_P(
    TileSetFile, RefusedHeader,
    testing::Values(HeaderCase{"NoFrameHeader", "F: 1\nEND\nTS: 0 4 0\n"},
                    HeaderCase{"NoTileHeader", "FS: 0 2 2 4 4\nF: 1\nEND\n"},
                    HeaderCase{"HeaderKeyNotAtLineStart", " FS: 0 2 2 4 4\nTS: 0 4 0\n"},
                    HeaderCase{"ShortFrameHeader", "FS: 0 2 2 4\nTS: 0 4 0\n"},
                    HeaderCase{"TwoBytesPerPixel", "FS: 0 2 2 2 4\nTS: 0 4 0\n"},
                    HeaderCase{"ZeroWidth", "FS: 0 0 2 4 4\nTS: 0 4 0\n"},
                    HeaderCase{"ZeroCapacity", "FS: 0 2 2 4 0\nTS: 0 4 0\n"},
                    HeaderCase{"HugeCapacity", "FS: 0 2 2 4 2000000000\nTS: 0 4 0\n"},
                    HeaderCase{"HugeFrames", "FS: 0 100000 100000 4 4\nTS: 0 4 0\n"},
                    HeaderCase{"ZeroTileCapacity", "FS: 0 2 2 4 4\nTS: 0 0 0\n"},
                    HeaderCase{"HugeTileCapacity", "FS: 0 2 2 4 4\nTS: 0 1000000000 0\n"},
                    HeaderCase{"TileHeaderWithoutCapacity", "FS: 0 2 2 4 4\nTS: 0\n"},
                    HeaderCase{"TileCapacityThatWrapsToOne", "FS: 0 2 2 4 4\nTS: 0 4294967297 0\n"},
                    HeaderCase{"FrameCapacityThatWrapsToOne", "FS: 0 2 2 4 4294967297\nTS: 0 4 0\n"},
                    HeaderCase{"FullFrameSet", "FS: 0 2 2 4 1\nF: 1 1\nF: 1\nTS: 0 4 0\n"}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST_F(LoaderTest, TheDefaultTileIdIsOptional) {
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 4\nF: 1\nTS: 0 4\nT: 2 1\n");
  Frames({1});
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 1);
  EXPECT_NE(tiles->GetByID(2), nullptr);
}

TEST_F(LoaderTest, ARangeEndingAt65535Ends) {
  // A 16-bit counter tested with "id <= last" would go from 65535 to 0 and run on, so this is the
  // range that shows whether the loop stops.
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 4\nF: 65534 65535\nTS: 0 1 0\n");
  Frames({65534, 65535});
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 1);
  EXPECT_EQ(FrameIds(), (std::vector<int>{65534, 65535}));
}

TEST_F(LoaderTest, FramesOfAnotherSizeAreCroppedOrPadded) {
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 4\nF: 1 3\nTS: 0 1 0\n");
  dir.Write("DATA1/1.til", CellFile(3, 3, 1));
  dir.Write("DATA1/2.til", CellFile(1, 1, 2));
  dir.Write("DATA1/3.til", CellFile(2, 2, 3, 1));
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 1);
  auto bytes = [&](int id) {
    unsigned char* b = frames->Get(static_cast<std::int16_t>(id));
    return std::vector<unsigned char>(b, b + 16);
  };
  // The expected 16 bytes of a 2 x 2 frame. The 3 x 3 file is cropped to four cells of seed 1, and
  // the 1 x 1 file fills only the first cell. The file with one byte per cell puts its seed at
  // bytes 0, 4, 8 and 12, with zeros between.
  std::vector<unsigned char> one(16, 0), two(16, 0), three(16, 0);
  for (int i = 0; i < 4; ++i) one[static_cast<std::size_t>(i * 4)] = 1;
  two[0] = 2;
  for (int i = 0; i < 4; ++i) three[static_cast<std::size_t>(i * 4)] = 3;
  EXPECT_EQ(bytes(1), one);
  EXPECT_EQ(bytes(2), two);
  EXPECT_EQ(bytes(3), three);
}

TEST_F(LoaderTest, TileLinesKeepAtMost256Frames) {
  std::string line = "T: 2";
  // The list starts at 1, so the last frame kept, at index 255, is 256. The words after the
  // semicolon must still be read although 44 frames before them are dropped.
  for (int i = 1; i <= 300; ++i) line += " " + std::to_string(i);
  line += " ; BLOCKED WATER 4 \"Long\"\n";
  // The tile capacity is 2, so tile 4 finds no room. Unlike a full frame set, that does not fail
  // the load.
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 4\nTS: 0 2 0\n" + line + "T: 3\nT: 4\n");
  ASSERT_EQ(LoadCreateTSData(tiles, 1, nullptr), 1);
  CTile* t = tiles->GetByID(2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetFrameCount(), kMaxTileFrames);
  std::uint16_t last = 0;
  t->GetFrame(255, &last);
  EXPECT_EQ(last, 256);
  EXPECT_EQ(t->terrainClass, kTerrainWater);
  EXPECT_STREQ(t->GetName(), "Long");
  EXPECT_NE(tiles->GetByID(3), nullptr);
  EXPECT_EQ(tiles->GetByID(4), nullptr);  // the set was full
}

TEST_F(LoaderTest, CarriageReturnLineEnds) {
  // A carriage return follows the header numbers, END and the closing quote, so each of them is
  // read with one behind it.
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 4\r\nF: 1\r\nEND\r\nTS: 0 2 0\r\nT: 1 1 ; BLOCKED LAND 3 \"Rock\"\r\n");
  Frames({1});
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 1);
  CTile* t = tiles->GetByID(1);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetName(), "Rock");
  EXPECT_EQ(t->value, 3);
}

TEST_F(LoaderTest, ParseTileLineReadsOneLine) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // The text starts where the tile's id has already been read, so 4 and 5 are both frames. The
  // second line shows that one call takes exactly one line.
  std::fputs(" 4 5 ; CLEAR ALL 9 \"Gate\"\n 6\n", f);
  std::rewind(f);
  CTile a, b;
  EXPECT_EQ(ParseTileLine(f, &a, 1), 1);
  EXPECT_EQ(ParseTileLine(f, &b, 2), 1);
  std::fclose(f);
  EXPECT_EQ(a.GetFrameCount(), 2);
  EXPECT_EQ(a.terrainClass, kTerrainAll);
  EXPECT_STREQ(a.GetName(), "Gate");
  EXPECT_EQ(b.GetFrameCount(), 1);
  EXPECT_EQ(b.viewClass, 1);
}

// Every truncation of a good file, and garbage, must load or fail cleanly.
TEST_F(LoaderTest, TruncatedAndGarbageFilesNeverCrash) {
  Frames({1, 2, 3, 7, 10, 11, 12});
  const std::string good = kExample;
  // Runs from the empty file up to and including the whole one, cutting inside keys, numbers and
  // quoted names.
  for (std::size_t n = 0; n <= good.size(); ++n) {
    dir.Write("DATA1/TILESET.dat", good.substr(0, n));
    // A failed load leaves the pointers alone, so without the reset the check below could use the
    // set of an earlier round.
    tiles.reset();
    frames.reset();
    LoadCreateFSTSData(tiles, frames, 1, nullptr);
    if (tiles) tiles->GetByID(1);
  }
  const std::string frame = CellFile(2, 2, 1);
  dir.Write("DATA1/TILESET.dat", "FS: 0 2 2 4 4\nF: 1\nTS: 0 4 1\nT: 1\n");
  // Stops one byte short of the whole file: even a frame that lacks only its last byte must fail
  // the load.
  for (std::size_t n = 0; n < frame.size(); ++n) {
    dir.Write("DATA1/1.til", frame.substr(0, n));
    EXPECT_EQ(LoadCreateFSTSData(tiles, frames, 1, nullptr), 0) << n;
  }
  // The fixed seed makes the same junk on each run, so a failing round can be repeated. The
  // arithmetic is unsigned, where wrapping is well defined.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7fff;
  };
  // Built from characters the formats use, so the junk gets further into the parsers than random
  // bytes would. The \xff has to stay last or be followed by something other than a hex digit,
  // which the escape would swallow. The sizeof minus 1 below leaves out the closing zero.
  const char kAlphabet[] = "FTS:END 0123456789;\"\n\r\t-#QUILLBARROW977<Data>\xff";
  for (int round = 0; round < 200; ++round) {
    std::string junk;
    int length = static_cast<int>(next() % 300);
    for (int i = 0; i < length; ++i) junk += kAlphabet[next() % (sizeof kAlphabet - 1)];
    dir.Write("DATA1/TILESET.dat", junk);
    dir.Write("DATA1/2.til", junk);
    tiles.reset();
    frames.reset();
    LoadCreateFSTSData(tiles, frames, 1, nullptr);
    LoadCreateTSData(tiles, 1, nullptr);
    CBArray a;
    // The junk tile set may not ask for frame 2, so the file is also loaded directly.
    a.Load("DATA1\\2.til");
  }
  TakeCapturedLines();
}

}  // namespace
}  // namespace orvel
