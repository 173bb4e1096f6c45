// orvel-demoart: draws the pictures of the demo scenario's tiles and writes
// them as 24-bit BMP files into a folder, for orvel-imgconv to turn into
// frames. Everything is drawn here from simple shapes and a seeded generator,
// so the art is ours and the same on every run.
//
//   orvel-demoart FOLDER
//
// Writes tiles.bmp (the nine 32 x 32 overhead frames in one row: grass, water
// in three frames, wall, torch in three frames, town) and vmtiles.bmp (the
// same frames 4 x 4 for the view map).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Rgb{0, 0, 0}) {}
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y * w_ + x)] = c;
  }
  Rgb Get(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }
  void Box(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  int Width() const { return w_; }
  int Height() const { return h_; }

  // A 24-bit BMP, rows bottom-up as the format stores them.
  bool WriteBmp(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const int rowBytes = (w_ * 3 + 3) & ~3;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(rowBytes * h_);
    auto put16 = [f](std::uint32_t v) {
      std::fputc(static_cast<int>(v & 0xff), f);
      std::fputc(static_cast<int>((v >> 8) & 0xff), f);
    };
    auto put32 = [&put16](std::uint32_t v) {
      put16(v & 0xffff);
      put16(v >> 16);
    };
    std::fputs("BM", f);
    put32(54 + dataBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(w_));
    put32(static_cast<std::uint32_t>(h_));
    put16(1);
    put16(24);
    put32(0);
    put32(dataBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = h_ - 1; y >= 0; --y) {
      for (int x = 0; x < w_; ++x) {
        Rgb c = Get(x, y);
        std::fputc(c.b, f);
        std::fputc(c.g, f);
        std::fputc(c.r, f);
      }
      for (int pad = w_ * 3; pad < rowBytes; ++pad) std::fputc(0, f);
    }
    return std::fclose(f) == 0;
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// The engine's generator, so the speckles repeat exactly.
class Random {
 public:
  explicit Random(std::uint32_t seed) : seed_(seed) {}
  int Next(int n) {
    seed_ = seed_ * 214013u + 2531011u;
    return static_cast<int>((seed_ >> 16) & 0x7fff) % n;
  }

 private:
  std::uint32_t seed_;
};

Rgb Shade(Rgb c, int d) {
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  return {clamp(c.r + d), clamp(c.g + d), clamp(c.b + d)};
}

const Rgb kGrass{58, 132, 46};
const Rgb kWater{36, 78, 170};
const Rgb kStone{118, 116, 122};
const Rgb kMortar{64, 62, 68};

// Each frame is drawn into a 32 x 32 cell of the sheet at (ox, 0).
void Grass(Canvas& c, int ox, std::uint32_t seed) {
  Random rnd(seed);
  c.Box(ox, 0, ox + 31, 31, kGrass);
  for (int i = 0; i < 70; ++i) c.Set(ox + rnd.Next(32), rnd.Next(32), Shade(kGrass, rnd.Next(2) ? 26 : -22));
  for (int i = 0; i < 9; ++i) {  // blades
    int x = ox + rnd.Next(30) + 1, y = rnd.Next(28) + 3;
    c.Set(x, y, Shade(kGrass, 40));
    c.Set(x, y - 1, Shade(kGrass, 40));
    c.Set(x + 1, y - 2, Shade(kGrass, 30));
  }
}

void Water(Canvas& c, int ox, int phase) {
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      double wave = std::sin((x + phase * 4) * 0.39 + (y / 8) * 1.7);
      int crest = (y % 8 == 3 && wave > 0.55) ? 70 : (y % 8 == 4 && wave > 0.75 ? 40 : 0);
      c.Set(ox + x, y, Shade(kWater, crest + ((x + y + phase) % 7 == 0 ? 10 : 0)));
    }
  }
}

void Wall(Canvas& c, int ox) {
  Random rnd(77);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      int row = y / 8;
      int shifted = (x + (row % 2) * 8) % 16;
      bool mortar = y % 8 == 7 || shifted == 15;
      c.Set(ox + x, y, mortar ? kMortar : Shade(kStone, rnd.Next(3) * 6 - 6 - (y % 8 == 0 ? -14 : 0)));
    }
  }
}

void Torch(Canvas& c, int ox, int phase) {
  Wall(c, ox);
  const Rgb wood{96, 60, 28}, iron{50, 50, 54};
  c.Box(ox + 14, 17, ox + 17, 28, wood);
  c.Box(ox + 12, 16, ox + 19, 17, iron);
  // The flame flickers: its width and tip move with the frame.
  static const int kSway[3] = {0, 1, -1};
  static const int kTall[3] = {10, 12, 9};
  for (int i = 0; i < kTall[phase]; ++i) {
    int y = 15 - i;
    int half = (kTall[phase] - i) / 3 + 1;
    int cx = ox + 16 + (i > kTall[phase] / 2 ? kSway[phase] : 0);
    for (int x = cx - half; x < cx + half; ++x) {
      int core = std::abs(x - cx) + (i < 3 ? 0 : i / 3);
      Rgb col = core <= 1 ? Rgb{255, 240, 150} : (core <= 2 ? Rgb{252, 176, 40} : Rgb{214, 70, 24});
      c.Set(x, y, col);
    }
  }
}

void House(Canvas& c, int x0, int y0, Rgb roof) {
  const Rgb wall{186, 150, 100}, door{90, 54, 30};
  c.Box(x0, y0 + 6, x0 + 11, y0 + 13, wall);
  for (int i = 0; i < 7; ++i) c.Box(x0 + 6 - i - 1, y0 + i, x0 + 6 + i, y0 + i, roof);
  c.Box(x0 + 5, y0 + 9, x0 + 7, y0 + 13, door);
  c.Set(x0 + 2, y0 + 8, Rgb{230, 220, 120});
  c.Set(x0 + 9, y0 + 8, Rgb{230, 220, 120});
}

void Town(Canvas& c, int ox) {
  Grass(c, ox, 9);
  House(c, ox + 2, 2, Rgb{170, 40, 34});
  House(c, ox + 17, 8, Rgb{120, 40, 120});
  House(c, ox + 6, 17, Rgb{180, 90, 30});
}

// The view map's 4 x 4 version of a frame: the average colour of each 8 x 8 block.
void Shrink(const Canvas& big, Canvas& small) {
  for (int fy = 0; fy < small.Height(); ++fy) {
    for (int fx = 0; fx < small.Width(); ++fx) {
      int r = 0, g = 0, b = 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          Rgb p = big.Get(fx * 8 + x, fy * 8 + y);
          r += p.r;
          g += p.g;
          b += p.b;
        }
      small.Set(fx, fy, Rgb{r / 64, g / 64, b / 64});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvel-demoart FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  Canvas sheet(9 * 32, 32);
  Grass(sheet, 0, 1);
  for (int i = 0; i < 3; ++i) Water(sheet, 32 * (1 + i), i);
  Wall(sheet, 4 * 32);
  for (int i = 0; i < 3; ++i) Torch(sheet, 32 * (5 + i), i);
  Town(sheet, 8 * 32);
  Canvas small(9 * 4, 4);
  Shrink(sheet, small);
  if (!sheet.WriteBmp(folder + "/tiles.bmp") || !small.WriteBmp(folder + "/vmtiles.bmp")) {
    std::fprintf(stderr, "orvel-demoart: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
