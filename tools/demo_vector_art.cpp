// orvel-demovector: writes the demo scenario's first-person art, the vector
// frames (VFSET.dat) and vector tiles (VTSET.dat) of the cellar under
// Brenmoor, into a folder. Everything is drawn here from lines, fills and
// boxes for the default 256 x 128 view (VConfig.dat), so the art is ours.
//
//   orvel-demovector FOLDER
//
// Frames are drawn for a cell at distance 0 in the render buffer's stored
// rows (row 0 at the bottom); the display halves them for every row further
// away. Tile ids match the overhead tiles of the same things: 3 wall,
// 4 torch, 6 floor; 20 is the steps of the cellar's locations, 21 the bread,
// 30 the Locket of Brenmoor, 32 the cracked stone that hides the way into the
// vault (frames from 30 on are the vault's).
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/tool_usage.h"

namespace {

constexpr int kW = 256, kH = 128;
// The next row's edge: a cell's far side, a quarter in and a quarter up.
constexpr int kSideX = kW / 4, kSideY = kH / 4;

struct Rgb {
  int r, g, b;
};
constexpr Rgb kStone{120, 110, 95}, kStoneSide{96, 86, 74}, kMortar{70, 62, 55}, kEdge{40, 36, 32};
constexpr Rgb kCeiling{28, 26, 30}, kFloor{62, 48, 34}, kFloorLine{48, 37, 27};

class Frame {
 public:
  explicit Frame(int id) : id_(id) {}
  Frame& Color(Rgb c) { return Add("COLOR " + N(c.r) + " " + N(c.g) + " " + N(c.b)); }
  Frame& Line(int x1, int y1, int x2, int y2) { return Add("LINE " + Q(x1, y1, x2, y2)); }
  Frame& Box(int x1, int y1, int x2, int y2) { return Add("BOX " + Q(x1, y1, x2, y2)); }
  Frame& VFill(int x1, int y1, int x2, int y2) { return Add("VFILL " + Q(x1, y1, x2, y2)); }
  Frame& Ref(int id) { return Add("FRAME " + N(id)); }
  // What follows only while the drawing scale is at least this.
  Frame& From(float scale) { return Add("CSCALE " + std::to_string(scale) + " " + std::to_string(scale)); }
  Frame& End() { return Add("CEND"); }
  std::string Text() const {
    std::string s = "F: " + N(id_) + " " + N(static_cast<int>(lines_.size())) + "\n";
    for (const std::string& l : lines_) s += l + "\n";
    return s;
  }

 private:
  static std::string N(int v) { return std::to_string(v); }
  static std::string Q(int a, int b, int c, int d) { return N(a) + " " + N(b) + " " + N(c) + " " + N(d); }
  Frame& Add(const std::string& line) {
    lines_.push_back(line);
    return *this;
  }
  int id_;
  std::vector<std::string> lines_;
};

// Ceiling above the horizon, floor below it, with lines running to the
// vanishing point.
Frame Background() {
  Frame f(1);
  f.Color(kCeiling).Box(0, kH / 2, kW - 1, kH - 1).Color(kFloor).Box(0, 0, kW - 1, kH / 2 - 1);
  f.Color(kFloorLine).Line(0, 0, kW / 2 - 1, kH / 2 - 1).Line(kW - 1, 0, kW / 2, kH / 2 - 1);
  f.Line(0, kH / 4, kW - 1, kH / 4).Line(kSideX, kH / 2 - 8, kW - 1 - kSideX, kH / 2 - 8);
  return f;
}

// The face of a wall cell straight ahead: stone blocks in staggered courses.
Frame WallAhead(int id) {
  Frame f(id);
  f.Color(kStone).Box(0, 0, kW - 1, kH - 1);
  f.From(0.25f).Color(kMortar);
  for (int course = 1; course < 4; ++course) f.Line(0, course * kH / 4, kW - 1, course * kH / 4);
  for (int course = 0; course < 4; ++course)
    for (int x = course % 2 ? kW / 8 : kW / 4; x < kW; x += kW / 4)
      f.Line(x, course * kH / 4, x, (course + 1) * kH / 4 - 1);
  f.End();
  f.Color(kEdge).Line(0, 0, kW - 1, 0).Line(0, kH - 1, kW - 1, kH - 1).Line(0, 0, 0, kH - 1);
  f.Line(kW - 1, 0, kW - 1, kH - 1);
  return f;
}

// A side wall running from this row's edge to the next: filled up from its
// bottom edge to its top edge, courses converging on the horizon.
Frame SideWall(int id, bool left) {
  Frame f(id);
  const int nearX = left ? 0 : kW - 1, farX = left ? kSideX - 1 : kW - kSideX;
  const int lo = left ? nearX : farX, hi = left ? farX : nearX;
  f.Color(kStoneSide).Line(nearX, kH - 1, farX, kH - 1 - kSideY);
  f.VFill(lo, left ? 0 : kSideY - 1, hi, left ? kSideY - 1 : 0);
  f.From(0.25f).Color(kMortar);
  for (int course = 1; course < 4; ++course) {
    const int nearY = course * kH / 4, farY = kSideY + course * (kH - 2 * kSideY) / 4;
    f.Line(nearX, nearY, farX, farY);
  }
  f.End();
  f.Color(kEdge).Line(nearX, 0, farX, kSideY - 1).Line(nearX, kH - 1, farX, kH - 1 - kSideY);
  f.Line(farX, kSideY - 1, farX, kH - 1 - kSideY);
  return f;
}

// The front of the side cell of the next row, seen past an open one beside us.
Frame FartherFront(int id, bool left) {
  Frame f(id);
  const int x1 = left ? 0 : kW - kSideX, x2 = left ? kSideX - 1 : kW - 1;
  f.Color(kStone).Box(x1, kSideY, x2, kH - 1 - kSideY);
  f.From(0.5f).Color(kMortar).Line(x1, kH / 2, x2, kH / 2).End();
  f.Color(kEdge).Line(left ? x2 : x1, kSideY, left ? x2 : x1, kH - 1 - kSideY);
  return f;
}

// The wall ahead with a torch, its flame in two animation frames.
Frame Torch(int id, bool tall) {
  Frame f(id);
  f.Ref(10);
  f.Color({70, 45, 25}).Box(kW / 2 - 6, 40, kW / 2 + 5, 70);
  f.Color(tall ? Rgb{255, 210, 60} : Rgb{255, 140, 30});
  f.Box(kW / 2 - 9, 71, kW / 2 + 8, tall ? 92 : 86);
  f.From(0.5f).Color({255, 245, 200}).Box(kW / 2 - 3, 74, kW / 2 + 2, tall ? 84 : 80).End();
  return f;
}

// Stone steps on the floor of a cell, rising away from the viewer.
Frame Steps(int id) {
  Frame f(id);
  const int steps = 4;
  for (int i = 0; i < steps; ++i) {
    const int inset = 24 + i * 12, bottom = i * 9;
    f.Color({150, 140, 122}).Box(inset, bottom, kW - 1 - inset, bottom + 7);
    f.Color(kEdge).Line(inset, bottom + 7, kW - 1 - inset, bottom + 7);
  }
  return f;
}

// A loaf of bread lying on the floor of a cell.
Frame Bread(int id) {
  Frame f(id);
  f.Color({176, 120, 58}).Box(kW / 2 - 20, 6, kW / 2 + 19, 18);
  f.Color({214, 160, 90}).Box(kW / 2 - 16, 19, kW / 2 + 15, 24);
  f.From(0.5f).Color({120, 78, 36}).Line(kW / 2 - 8, 13, kW / 2 - 4, 22).Line(kW / 2 + 4, 13, kW / 2 + 8, 22).End();
  return f;
}

// The Locket of Brenmoor lying on the floor of a cell: a gold case with a red
// stone in its lid, its chain trailing off to the right.
Frame Locket(int id) {
  Frame f(id);
  f.Color({150, 110, 30}).Box(kW / 2 - 12, 4, kW / 2 + 11, 22);
  f.Color({232, 190, 64}).Box(kW / 2 - 10, 6, kW / 2 + 9, 20);
  f.From(0.5f).Color({196, 30, 44}).Box(kW / 2 - 3, 11, kW / 2 + 2, 15);
  f.Color({214, 206, 176}).Line(kW / 2 + 12, 14, kW / 2 + 30, 8).Line(kW / 2 + 30, 8, kW / 2 + 40, 16).End();
  return f;
}

// The wall ahead with a crack running down through its courses: the stone
// that gives way into the vault.
Frame CrackedWall(int id) {
  Frame f(id);
  f.Ref(10);
  const int kCrack[][2] = {{118, 127}, {126, 100}, {121, 76}, {134, 52}, {129, 28}, {138, 0}};
  f.Color({24, 20, 18});
  for (std::size_t i = 1; i < std::size(kCrack); ++i)
    f.Line(kCrack[i - 1][0], kCrack[i - 1][1], kCrack[i][0], kCrack[i][1]);
  f.From(0.5f).Line(126, 100, 140, 94).Line(134, 52, 122, 44).End();
  return f;
}

bool Write(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: orvel-demovector FOLDER\n"
      "\n"
      "Writes the demo scenario's first-person art, VFSET.dat (vector frames)\n"
      "and VTSET.dat (vector tiles) of the cellar, into FOLDER\n"
      "(scripts/make-demo-vector-art.sh).\n";
  if (orvel::tools::AskedForHelp(argc, argv)) return orvel::tools::PrintUsage(usage, true);
  if (argc != 2) return orvel::tools::PrintUsage(usage, false);
  const std::string folder = argv[1];
  const std::vector<Frame> frames = {Background(),           WallAhead(10),         SideWall(11, true),
                                     SideWall(12, false),    FartherFront(13, true), FartherFront(14, false),
                                     Torch(15, true),        Torch(16, false),      Steps(17),
                                     Bread(18),             Locket(30),            CrackedWall(31)};
  std::string vfset =
      "QUILLBARROW977 DATA V1\n"
      "# The cellar under Brenmoor in first person, written by orvel-demovector.\n"
      "FS: " + std::to_string(frames.size()) + "\n";
  for (const Frame& f : frames) vfset += f.Text();
  const std::string vtset =
      "QUILLBARROW977 DATA V1\n"
      "# Rows: 0 ahead, 1 and 2 a left and a right side wall, 3 and 4 the front of\n"
      "# the side cell beyond an open one; columns are animation frames.\n"
      "TS: 16\n"
      "T: 3 5 1 BLOCKED BLOCKED 0 \"Stone wall\"\nP: 0 10\nP: 1 11\nP: 2 12\nP: 3 13\nP: 4 14\n"
      "T: 4 5 2 BLOCKED BLOCKED 0 \"Torch\"\nP: 0 15 16\nP: 1 11 11\nP: 2 12 12\nP: 3 13 13\nP: 4 14 14\n"
      "T: 6 1 1 UNBLOCKED LAND 0 \"Cellar floor\"\n"
      "T: 20 1 1 UNBLOCKED LAND 0 \"Steps\"\nP: 0 17\n"
      "T: 21 1 1 UNBLOCKED LAND 0 \"Bread\"\nP: 0 18\n"
      "T: 30 1 1 UNBLOCKED LAND 0 \"Locket\"\nP: 0 30\n"
      "T: 32 5 1 BLOCKED BLOCKED 0 \"Cracked wall\"\nP: 0 31\nP: 1 11\nP: 2 12\nP: 3 13\nP: 4 14\n";
  if (!Write(folder + "/VFSET.dat", vfset) || !Write(folder + "/VTSET.dat", vtset)) {
    std::fprintf(stderr, "orvel-demovector: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
