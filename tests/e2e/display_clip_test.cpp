// Displays placed anywhere the settings can put them: at and past the
// window's edges and at the ends of the int range. Each case adds its
// settings to the main.cfg of tests/data/display_clip (a 160 x 120 window;
// the 5 x 5 overhead view of 2 x 2 tiles at scale 4 in the top left corner,
// walls round grass; the text display below it, the sidebar at the right),
// plays a turn with the real host, headless, and reads the snapshot: what
// lies inside the window is drawn, and no map where none lies. Under the sanitizers
// an overflow stops the host, so the exit code tells that too. Rows and
// buffers wider than the int range, dot patterns at a negative scale and
// huge pixel blocks of the first-person view are drawn where they lie.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

constexpr std::uint32_t kWall = 0x808080, kGrass = 0x208020, kInk = 0xFFFFFF;

// A rectangle of the window: x, y, width, height.
struct Area {
  int x, y, w, h;
};

// The main text display and the sidebar where the cases put them in the
// window, and the overhead view's own corner.
constexpr Area kAutoText{0, 44, 96, 60}, kAutoSidebar{96, 44, 64, 45};
constexpr Area kLowText{0, 60, 96, 60}, kLowSidebar{96, 60, 64, 45};
constexpr Area kMapArea{0, 0, 40, 40}, kAbove{0, 0, 160, 44}, kWhole{0, 0, 160, 120};
// Everywhere but the overhead view's own corner.
const std::vector<Area> kBesideMap = {{40, 0, 120, 120}, {0, 40, 40, 80}};

struct Probe {
  int x, y;
  std::uint32_t colour;
};

struct Case {
  const char* name;
  const char* settings;  // added to main.cfg
  const char* keys;      // the snapshot is taken at the end
  const char* line;      // a transcript line of the turn played
  std::vector<Probe> pixels;
  std::vector<Area> text;   // each shows some text
  // Each shows none of the map's colours (the main menu's text stays where
  // no display draws over it).
  std::vector<Area> mapless;
  // Files of the data set replaced: name, content.
  std::vector<std::pair<std::string, std::string>> files = {};
};

const char* const kTurn = "1\nSpace\n";

// The room seen in first person from its middle, facing north: the wall
// ahead two cells away, its box a quarter of the red frame's size.
const std::pair<std::string, std::string> kFirstPerson = {"MAPSET.dat", "QUILLBARROW977 DATA V1\nM: 1 1 ; 2 2 0\nFP\n"};
// The wall's frame ends in dot patterns of the largest box at scale 0:
// each is one yellow dot at the frame's origin, whose cell is stored row 12
// of the render buffer, shown at (24, 23) in the window.
const std::pair<std::string, std::string> kDotFrames = {
    "VFSET.dat",
    "QUILLBARROW977 DATA V1\nFS: 4\nF: 1 8\nCOLOR 255 0 0\nBOX 0 0 63 31\nCOLOR 255 255 0\nSCALE 0 0\n"
    "PPATBOX 65535 65535 0 0\nPPATBOX 65535 65535 0 0\nPPATBOX 65535 65535 0 0\nPPATBOX 65535 65535 0 0\n"
    "F: 2 2\nCOLOR 0 255 0\nBOX 0 0 15 31\nF: 3 2\nCOLOR 0 0 255\nBOX 48 0 63 31\n"
    "F: 4 2\nCOLOR 128 128 128\nBOX 16 0 47 7\n"};

// View-map tiles a frame of 524288 x 1 pixels each: at scale 64 the view
// map's 64 cells are 2^31 pixels wide.
std::vector<std::pair<std::string, std::string>> WideViewMapTiles() {
  constexpr int kWide = 524288;
  std::vector<std::pair<std::string, std::string>> files = {
      {"VMTILESET.dat", "QUILLBARROW977 DATA V1\nFS: 0 524288 1 4 4\nF: 1 3\nEND\nTS: 0 4 1\n"
                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Wall\"\n"
                        "T: 3 3 ; UNBLOCKED LAND 0 \"Hero\"\n"}};
  for (const char* name : {"VM1.til", "VM2.til", "VM3.til"})
    files.emplace_back(name, "QUILLBARROW977 B1 V1\n1 " + std::to_string(kWide) + " 4\n<Data>\n" +
                                 std::string(static_cast<std::size_t>(kWide) * 4, '\x40'));
  return files;
}

// Overhead tiles a frame of 32768 x 1 pixels each: at scale 64 a cell is
// 2^21 pixels wide, and a row of 1024 of them 2^31, past the int range. The
// wall's frame is grey but for its second pixel, dark grey; the west border
// echoes the map's first column, so the corner cell shows the wall.
constexpr std::uint32_t kWallMark = 0x404040;
std::vector<std::pair<std::string, std::string>> WideOverheadTiles() {
  constexpr int kWide = 32768;
  std::vector<std::pair<std::string, std::string>> files = {
      {"TILESET.dat", "QUILLBARROW977 DATA V1\nFS: 0 32768 1 4 4\nF: 1 3\nEND\nTS: 0 4 1\n"
                      "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Wall\"\n"
                      "T: 3 3 ; UNBLOCKED LAND 0 \"Hero\"\n"},
      {"MAPSET.dat", "QUILLBARROW977 DATA V1\nM: 1 1 ; 2 2 0\nB: W ; ECHO ; EXIT 1 0 0\n"}};
  const std::pair<const char*, std::uint32_t> frames[] = {{"1.til", kGrass}, {"2.til", kWall}, {"3.til", kInk}};
  for (const auto& [name, colour] : frames) {
    std::string pixels;
    for (int i = 0; i < kWide; ++i) {
      const std::uint32_t c = colour == kWall && i == 1 ? kWallMark : colour;
      pixels += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c >> 16 & 0xFF), '\0'};
    }
    files.emplace_back(name, "QUILLBARROW977 B1 V1\n1 " + std::to_string(kWide) + " 4\n<Data>\n" + pixels);
  }
  return files;
}

// The first-person picture's background a frame of its own, drawn at scale
// 1 before the room: the elements given, in yellow. The render buffer's
// stored cell (x, row) is shown at window (x, 35 - row).
std::vector<std::pair<std::string, std::string>> FirstPersonBackground(const std::string& elements, int count) {
  return {kFirstPerson,
          {"VConfig.dat", "QUILLBARROW977 DATA V1\nSIZE: 64 32\nSIDE: 16 8\nROWS: 4\nBORDER: FRAME 9\n"},
          {"VFSET.dat", "QUILLBARROW977 DATA V1\nFS: 5\nF: 1 2\nCOLOR 255 0 0\nBOX 0 0 63 31\n"
                        "F: 2 2\nCOLOR 0 255 0\nBOX 0 0 15 31\nF: 3 2\nCOLOR 0 0 255\nBOX 48 0 63 31\n"
                        "F: 4 2\nCOLOR 128 128 128\nBOX 16 0 47 7\nF: 9 " +
                            std::to_string(count + 1) + "\nCOLOR 255 255 0\n" + elements}};
}

// 2,000 points of a huge scale, alternately one cell left of the origin and
// one cell left and below: each block reaches 10^6 cells to the right and
// up, over the buffer's columns 0 to 9 from its row 0 or row 20.
std::string HugePixels() {
  std::string points = "SCALE 1000000 1000000\nOFFSET 10 20\nPIXELS 2000\n";
  for (int i = 0; i < 2000; ++i) points += i % 2 ? "-1 -1\n" : "-1 0\n";
  return points;
}

constexpr std::uint32_t kYellow = 0xFFFF00, kBlack = 0;

std::vector<Case> Cases() {
  // The overhead view where it belongs: a wall at its corner, grass inside.
  const std::vector<Probe> map = {{2, 2, kWall}, {12, 12, kGrass}, {37, 37, kWall}};
  return {
      // Text displays wholly left and wholly right of the window: the
      // clear of the rows fills nothing.
      {"TextLeftOfWindow", "TDNOAUTO: 1\nTDPOS: -2000 60\n", kTurn, "T: CMD: PASS", map, {kAutoSidebar}, kBesideMap},
      {"TextRightOfWindow", "TDNOAUTO: 1\nTDPOS: 2000 60\n", kTurn, "T: CMD: PASS", map, {kAutoSidebar}, kBesideMap},
      // The sidebar left of the window, drawn again by the stats key.
      {"SidebarLeftOfWindow", "SBNOAUTO: 1\nSBPOS: -2000 60\n", "1\nSpace\nZ\nSpace\n", "T: CMD: PASS", map,
       {kAutoText}, kBesideMap},
      // The overhead view within its width of the int range's end: off
      // the window to the right, or below it.
      {"MapAtTheRightEndOfInt", "SCREENPOS: 2147483640 0\n", kTurn, "T: CMD: PASS", {}, {kAutoText, kAutoSidebar},
       {kAbove}},
      {"MapAtTheBottomEndOfInt", "SCREENPOS: 0 2147483640\nTDNOAUTO: 1\nTDPOS: 0 60\nSBNOAUTO: 1\nSBPOS: 96 60\n",
       kTurn, "T: CMD: PASS", {}, {kLowText, kLowSidebar}, {{0, 0, 160, 60}}},
      // The text display and the sidebar placed below a view there: all
      // of it off the window.
      {"AllBelowTheEndOfInt", "SCREENPOS: 0 2147483640\n", kTurn, "T: CMD: PASS", {}, {}, {kWhole}},
      {"BufferedMapAtTheEndOfInt", "FSDRAW: 1\nSCREENPOS: 0 2147483640\nTDNOAUTO: 1\nTDPOS: 0 60\n", kTurn,
       "T: CMD: PASS", {}, {kLowText}, {{0, 0, 160, 60}}},
      // A view partly in the window: its part inside is drawn, cell by cell
      // and through the full-screen buffer.
      {"MapInTheCorner", "SCREENPOS: 140 100\n", kTurn, "T: CMD: PASS",
       {{141, 101, kWall}, {150, 110, kGrass}, {159, 119, kGrass}}, {}, {kMapArea}},
      {"BufferedMapInTheCorner", "FSDRAW: 1\nSCREENPOS: 140 100\n", kTurn, "T: CMD: PASS",
       {{141, 101, kWall}, {150, 110, kGrass}, {159, 119, kGrass}}, {}, {kMapArea}},
      // The view map centred on a view at the int range's end, and on one at
      // the window's right edge (the room's 5 x 5 cells at its middle, one
      // pixel a cell, reach 2 columns into the window).
      {"ViewMapAtTheEndOfInt", "SCREENPOS: 2147483640 2147483640\nTDNOAUTO: 1\nTDPOS: 0 60\n", "1\nV\n",
       "T: WITH Map", {}, {kLowText}, {{0, 0, 160, 60}}},
      {"ViewMapAtTheRightEdge", "SCREENPOS: 140 0\nTDNOAUTO: 1\nTDPOS: 0 60\n", "1\nV\n", "T: WITH Map",
       {{158, 30, kWall}, {159, 31, kGrass}, {159, 30, kWall}}, {kLowText}, {{0, 0, 128, 60}}},
      // A view map too wide to be placed in an int: the game plays without
      // it, the overhead view where it belongs.
      {"ViewMapWiderThanInt", "VMSCALE: 64\n", "1\nV\nSpace\n", "T: CMD: PASS", map, {kAutoText}, kBesideMap,
       WideViewMapTiles()},
      // The first-person view centred on a view at the int range's end.
      {"FirstPersonAtTheEndOfInt", "SCREENPOS: 2147483640 2147483640\nTDNOAUTO: 1\nTDPOS: 0 60\n", kTurn,
       "T: CMD: PASS", {}, {kLowText}, {{0, 0, 160, 60}}, {kFirstPerson}},
      // The first-person view where it belongs, its wall ending in dot
      // patterns whose dots all land on one cell.
      {"FirstPersonDotsOnOneCell", "", "1\nSpace\nSpace\n", "T: CMD: PASS",
       {{24, 23, 0xFFFF00}, {25, 23, 0xFF0000}, {24, 22, 0xFF0000}}, {kAutoText}, {}, {kFirstPerson, kDotFrames}},
      // F9 and back moves the text display to the int range's end again.
      {"FullTextAndBackAtTheEndOfInt", "TDNOAUTO: 1\nTDPOS: 2147483647 60\n", "1\nSpace\nF9\nF9\nSpace\n",
       "T: CMD: PASS", map, {kAutoSidebar}, kBesideMap},
      // A row of cells wider than the int range, each cell 2^21 pixels wide:
      // drawn where its cells lie, its corner cell (the wall's frame, its
      // second pixel dark) in the window's corner; and the same row through
      // the full-screen buffer, 2^31 pixels wide, a turn played after it.
      {"CellRowWiderThanInt", "SCALE: 64\nSCREENSIZE: 1024 1\n", kTurn, "T: CMD: PASS",
       {{0, 0, kWall}, {63, 63, kWall}, {64, 0, kWallMark}, {127, 63, kWallMark}, {128, 0, kWall}, {159, 63, kWall}},
       {}, {}, WideOverheadTiles()},
      {"BufferedRowWiderThanInt", "SCALE: 64\nSCREENSIZE: 1024 1\nFSDRAW: 1\n", "1\nSpace\nSpace\n", "T: CMD: PASS",
       {{0, 0, kWall}, {63, 63, kWall}, {64, 0, kWallMark}, {127, 63, kWallMark}, {128, 0, kWall}, {159, 63, kWall}},
       {}, {}, WideOverheadTiles()},
      // A dot pattern at a negative scale runs from its first dot back: from
      // column 2 down to column 0 it fits and is drawn; one whose first dot
      // lies at column 64, past the 64 columns, is refused, and the picture
      // with it.
      {"NegativeDotsToColumn0", "", kTurn, "T: CMD: PASS",
       {{0, 10, kYellow}, {1, 10, kYellow}, {2, 10, kYellow}, {3, 10, kBlack}, {0, 11, kBlack}},
       {kAutoText}, {}, FirstPersonBackground("SCALE -1 -1\nOFFSET 2 25\nPPATBOX 3 1 0 0\n", 3)},
      {"NegativeDotsFromColumn64", "", kTurn, "T: (FullRedraw\nT:  vector):\nT: Render\nT: failed",
       {{62, 10, kBlack}, {63, 10, kBlack}}, {}, {}, FirstPersonBackground("SCALE -1 -1\nOFFSET 64 25\nPPATBOX 3 1 0 0\n", 3)},
      // PIXELS at a huge scale: every block is the buffer's columns 0 to 9,
      // painted once however many points there are.
      {"HugePixelBlocks", "", kTurn, "T: CMD: PASS",
       {{0, 4, kYellow}, {9, 35, kYellow}, {9, 4, kYellow}, {0, 35, kYellow}, {10, 20, kBlack}},
       {kAutoText}, {}, FirstPersonBackground(HugePixels(), 3)},
      // A cell flash of a yell on a view at the int range's end.
      {"CellFlashAtTheEndOfInt", "SCREENPOS: 0 2147483640\nTDNOAUTO: 1\nTDPOS: 0 60\n", "1\nY\nSpace\n",
       "T: CMD: YELL", {}, {kLowText}, {{0, 0, 160, 60}}},
  };
}

// The case's name in place of its bytes in gtest's lines.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DisplayClip : public testing::TestWithParam<Case> {};

TEST_P(DisplayClip, DrawsWhatLiesInsideTheWindow) {
  const Case& c = GetParam();
  const fs::path work = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / ("display_clip-" + std::string(c.name));
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy(fs::path(ORVEL_TEST_DATA) / "display_clip", work, fs::copy_options::recursive);
  std::ofstream(work / "DATA1" / "main.cfg", std::ios::app) << c.settings;
  for (const auto& [name, content] : c.files) std::ofstream(work / "DATA1" / name, std::ios::binary) << content;
  std::ofstream(work / "keys.txt") << c.keys << "snap:" << (work / "shot.bmp").string() << "\n";
  const pid_t host = test::Spawn({kHost, "--headless", "--dir", work.string(), "--keys", (work / "keys.txt").string(),
                                  "--transcript", (work / "transcript.txt").string()},
                                 {});
  ASSERT_NE(host, 0);
  ASSERT_EQ(test::WaitFor(host, std::chrono::seconds(60)), 0) << c.name;
  const std::string transcript = test::ReadFile((work / "transcript.txt").string());
  EXPECT_NE(transcript.find(std::string("\n") + c.line), std::string::npos) << transcript;

  test::Bitmap shot;
  ASSERT_TRUE(test::ParseBmp(test::ReadFile((work / "shot.bmp").string()), shot)) << transcript;
  ASSERT_EQ(shot.width, 160);
  ASSERT_EQ(shot.height, 120);
  for (const Probe& p : c.pixels)
    EXPECT_EQ(shot.At(p.x, p.y) & 0xFFFFFF, p.colour) << "pixel " << p.x << "," << p.y;
  auto count = [&shot](const Area& a, auto&& counted) {
    int n = 0;
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) n += counted(shot.At(x, y) & 0xFFFFFF);
    return n;
  };
  for (const Area& a : c.text)
    EXPECT_GT(count(a, [](std::uint32_t p) { return p == kInk; }), 0) << "no text at " << a.x << "," << a.y;
  for (const Area& a : c.mapless)
    EXPECT_EQ(count(a, [](std::uint32_t p) { return p == kWall || p == kGrass; }), 0)
        << "map drawn at " << a.x << "," << a.y;
}

INSTANTIATE_TEST_SUITE_P(Places, DisplayClip, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvel
