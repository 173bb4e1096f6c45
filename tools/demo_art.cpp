// orvel-demoart: draws the pictures of the demo scenario's tiles and writes
// them as 24-bit BMP files into a folder, for orvel-imgconv to turn into
// frames. Everything is drawn here from simple shapes and a seeded generator,
// so the art is ours and the same on every run.
//
//   orvel-demoart FOLDER
//
// Writes tiles.bmp (the 32 x 32 overhead frames in one row, frame ids from 1:
// grass, water in three frames, wall, torch in three frames, town, cobbles,
// tree, sign, hero, villager, wolf, coins, bread, sword, gate, flowers, road,
// bridge, map scroll, boat, longbow, floor, shut and open door, elder,
// chest, cart, leather armour, potion) and vmtiles.bmp (the same frames 4 x 4 for the view map).
// The cellar's and the meadow's own frames start at id 34, in a sheet of their
// own: wildtiles.bmp and wildvmtiles.bmp (the locket of Brenmoor, the boar,
// the cellar's cracked wall). The hero on the other grounds he walks on
// starts at id 37: herotiles.bmp and herovmtiles.bmp (on grass, on cobbles,
// on a floor, on the bridge, in the boat, in a gate; frame 13 has him on the
// road).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/tool_usage.h"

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

void Cobbles(Canvas& c, int ox) {
  Random rnd(31);
  const Rgb stone{150, 138, 118}, gap{88, 80, 70};
  c.Box(ox, 0, ox + 31, 31, gap);
  // Rounded stones in offset rows, each a little lighter or darker.
  for (int row = 0; row < 4; ++row) {
    for (int col = -1; col < 4; ++col) {
      int x0 = ox + col * 8 + (row % 2) * 4, y0 = row * 8;
      Rgb s = Shade(stone, rnd.Next(5) * 6 - 12);
      for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x) {
          bool corner = (x == 1 || x == 6) && (y == 1 || y == 6);
          if (!corner && x0 + x >= ox && x0 + x <= ox + 31) c.Set(x0 + x, y0 + y, y < 3 ? Shade(s, 14) : s);
        }
    }
  }
}

void Tree(Canvas& c, int ox) {
  Grass(c, ox, 5);
  const Rgb trunk{92, 60, 30}, leaf{30, 96, 36};
  c.Box(ox + 14, 20, ox + 17, 29, trunk);
  Random rnd(11);
  for (int y = 2; y < 24; ++y)
    for (int x = 4; x < 28; ++x) {
      int dx = x - 16, dy = y - 12;
      if (dx * dx + dy * dy * 5 / 4 < 120) c.Set(ox + x, y, Shade(leaf, rnd.Next(3) * 10 - (dy > 4 ? 14 : 0)));
    }
}

void Sign(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb post{96, 64, 32}, board{196, 156, 92}, ink{70, 44, 20};
  c.Box(ox + 15, 14, ox + 17, 29, post);
  c.Box(ox + 5, 5, ox + 26, 15, board);
  c.Box(ox + 5, 5, ox + 26, 5, Shade(board, 30));
  for (int line = 0; line < 3; ++line) c.Box(ox + 8, 8 + line * 2, ox + 23 - line * 4, 8 + line * 2, ink);
}

// People and beasts are drawn over the ground they stand on: the overhead
// view shows one tile per cell, so a creature's frame carries its terrain.
// A soft shadow at the feet keeps them standing on it.
void Shadow(Canvas& c, int ox, int cx, int cy, int rx, int ry) {
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry)
        c.Set(ox + cx + x, cy + y, Shade(c.Get(ox + cx + x, cy + y), -45));
}

void Person(Canvas& c, int ox, Rgb tunic, Rgb hair, bool sword) {
  Shadow(c, ox, 16, 29, 9, 2);
  const Rgb skin{232, 188, 150}, boots{60, 40, 24};
  c.Box(ox + 13, 4, ox + 18, 10, skin);
  c.Box(ox + 13, 3, ox + 18, 5, hair);
  c.Set(ox + 14, 7, Rgb{20, 20, 20});
  c.Set(ox + 17, 7, Rgb{20, 20, 20});
  c.Box(ox + 11, 11, ox + 20, 21, tunic);
  c.Box(ox + 8, 12, ox + 10, 19, tunic);
  c.Box(ox + 21, 12, ox + 23, 19, tunic);
  c.Box(ox + 11, 22, ox + 14, 28, Shade(tunic, -50));
  c.Box(ox + 17, 22, ox + 20, 28, Shade(tunic, -50));
  c.Box(ox + 10, 28, ox + 14, 30, boots);
  c.Box(ox + 17, 28, ox + 21, 30, boots);
  if (sword) {
    c.Box(ox + 25, 4, ox + 26, 18, Rgb{210, 214, 224});
    c.Box(ox + 23, 18, ox + 28, 19, Rgb{170, 130, 40});
    c.Box(ox + 25, 20, ox + 26, 22, Rgb{96, 64, 32});
  }
}

// The demo's hero, Rowan: a blue tunic, brown hair, his sword held up.
void Hero(Canvas& c, int ox) { Person(c, ox, Rgb{40, 90, 200}, Rgb{120, 70, 30}, true); }

void Wolf(Canvas& c, int ox) {
  Shadow(c, ox, 17, 27, 12, 2);
  const Rgb fur{128, 124, 120}, dark{80, 76, 74};
  c.Box(ox + 7, 12, ox + 24, 20, fur);         // body
  c.Box(ox + 20, 7, ox + 28, 14, fur);         // head
  c.Box(ox + 27, 10, ox + 30, 13, dark);       // snout
  c.Box(ox + 21, 4, ox + 22, 7, dark);         // ears
  c.Box(ox + 25, 4, ox + 26, 7, dark);
  c.Set(ox + 24, 9, Rgb{250, 210, 40});        // eye
  for (int leg = 0; leg < 4; ++leg) c.Box(ox + 8 + leg * 5, 21, ox + 9 + leg * 5, 27, dark);
  for (int i = 0; i < 6; ++i) c.Box(ox + 2 + i, 10 + i / 2, ox + 3 + i, 11 + i / 2, dark);  // tail
}

void Coins(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb gold{236, 188, 40};
  const int kPile[][2] = {{10, 20}, {17, 21}, {13, 15}, {20, 16}, {15, 10}};
  for (const auto& p : kPile)
    for (int y = -3; y <= 3; ++y)
      for (int x = -4; x <= 4; ++x)
        if (x * x * 9 + y * y * 16 <= 150) c.Set(ox + p[0] + x, p[1] + y, Shade(gold, y < 0 ? 20 : -10));
}

void Bread(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb crust{176, 112, 44};
  for (int y = 9; y < 24; ++y)
    for (int x = 5; x < 27; ++x) {
      int dx = x - 16, dy = y - 16;
      if (dx * dx * 4 + dy * dy * 12 < 500) c.Set(ox + x, y, Shade(crust, dy < -2 ? 30 : 0));
    }
  for (int i = 0; i < 3; ++i) c.Box(ox + 10 + i * 5, 12, ox + 11 + i * 5, 14, Shade(crust, -40));
}

void Sword(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb blade{214, 218, 228}, guard{170, 130, 40}, grip{96, 64, 32};
  for (int i = 0; i < 16; ++i) c.Box(ox + 8 + i, 22 - i, ox + 9 + i, 23 - i, blade);
  for (int i = 0; i < 6; ++i) c.Set(ox + 5 + i, 19 + i, guard), c.Set(ox + 6 + i, 19 + i, guard);
  c.Box(ox + 4, 25, ox + 7, 27, grip);
}

// An arch in the wall: dark inside, paved at the threshold.
void Gate(Canvas& c, int ox) {
  Wall(c, ox);
  for (int y = 6; y < 32; ++y)
    for (int x = 8; x < 24; ++x) {
      int dx = x - 16, dy = y - 14;
      if (y >= 14 || dx * dx + dy * dy < 64) c.Set(ox + x, y, y > 25 ? Rgb{150, 138, 118} : Rgb{34, 26, 20});
    }
}

void Flowers(Canvas& c, int ox) {
  Grass(c, ox, 3);
  Random rnd(23);
  const Rgb kPetal[3] = {{240, 230, 90}, {230, 90, 120}, {240, 240, 240}};
  for (int i = 0; i < 9; ++i) {
    int x = ox + rnd.Next(28) + 2, y = rnd.Next(28) + 2;
    Rgb p = kPetal[rnd.Next(3)];
    c.Set(x - 1, y, p), c.Set(x + 1, y, p), c.Set(x, y - 1, p), c.Set(x, y + 1, p);
    c.Set(x, y, Rgb{250, 200, 40});
  }
}

void Road(Canvas& c, int ox) {
  Random rnd(19);
  const Rgb dirt{166, 134, 88};
  c.Box(ox, 0, ox + 31, 31, dirt);
  for (int i = 0; i < 90; ++i) c.Set(ox + rnd.Next(32), rnd.Next(32), Shade(dirt, rnd.Next(2) ? 18 : -20));
}

void Bridge(Canvas& c, int ox) {
  Water(c, ox, 0);
  const Rgb plank{140, 96, 52};
  for (int y = 0; y < 32; ++y) {
    for (int x = 4; x < 28; ++x) c.Set(ox + x, y, y % 6 == 5 ? Shade(plank, -50) : Shade(plank, (y / 6) % 2 ? 8 : -4));
    c.Set(ox + 4, y, Shade(plank, -60));
    c.Set(ox + 27, y, Shade(plank, -60));
  }
}

// A rolled-out map of the Vale: parchment with a river and a road on it.
void Scroll(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb paper{226, 208, 160}, roll{180, 150, 100};
  c.Box(ox + 6, 7, ox + 25, 24, paper);
  c.Box(ox + 4, 6, ox + 6, 25, roll);
  c.Box(ox + 25, 6, ox + 27, 25, roll);
  for (int y = 8; y < 24; ++y) c.Set(ox + 15 + (y / 4) % 2, y, Rgb{60, 100, 190});
  c.Box(ox + 8, 15, ox + 23, 15, Rgb{150, 110, 60});
  c.Box(ox + 19, 11, ox + 21, 13, Rgb{170, 40, 34});
}

// A rowing boat on the water: a brown hull with a bench, seen from above.
void Boat(Canvas& c, int ox) {
  Water(c, ox, 0);
  const Rgb hull{122, 78, 40};
  for (int y = 4; y < 28; ++y) {
    const int dy = y - 16, half = 9 - dy * dy / 18;
    for (int x = 16 - half; x < 16 + half; ++x) {
      const bool rim = x == 16 - half || x == 15 + half;
      c.Set(ox + x, y, rim ? Shade(hull, -50) : Shade(hull, (y / 4) % 2 ? 10 : -6));
    }
  }
  c.Box(ox + 10, 15, ox + 21, 17, Shade(hull, 40));
}

// A longbow and an arrow lying on the grass.
void Bow(Canvas& c, int ox) {
  Grass(c, ox, 1);
  const Rgb wood{150, 100, 44}, string{236, 232, 220}, head{170, 172, 180};
  for (int y = 4; y < 28; ++y) {
    const int dy = y - 16, x = 12 - (64 - dy * dy / 4) / 8;
    c.Set(ox + x + 8, y, wood);
    c.Set(ox + x + 9, y, wood);
    c.Set(ox + 20, y, string);
  }
  for (int x = 10; x < 27; ++x) c.Set(ox + x, 16, wood);
  c.Box(ox + 26, 15, ox + 28, 17, head);
}

// The wooden floor of Brenmoor's houses: planks in rows with their joints.
void Floor(Canvas& c, int ox) {
  Random rnd(41);
  const Rgb plank{150, 108, 64};
  for (int y = 0; y < 32; ++y) {
    const int row = y / 8;
    for (int x = 0; x < 32; ++x) {
      const bool joint = y % 8 == 7 || (x + row * 11) % 32 == 0;
      c.Set(ox + x, y, joint ? Shade(plank, -56) : Shade(plank, (row % 2) * 10 - 5));
    }
  }
  for (int i = 0; i < 40; ++i) c.Set(ox + rnd.Next(32), rnd.Next(32), Shade(plank, -24));
}

// A door of planks with iron bands, set in the wall; shut, or open on the floor.
void Door(Canvas& c, int ox, bool open) {
  Wall(c, ox);
  const Rgb wood{112, 70, 34}, iron{46, 46, 50};
  if (open) {
    Floor(c, ox);
    c.Box(ox, 0, ox + 31, 3, kMortar);
    c.Box(ox, 0, ox + 3, 31, kMortar);
    c.Box(ox + 28, 0, ox + 31, 31, kMortar);
    c.Box(ox + 4, 4, ox + 7, 31, wood);  // the door swung back against the frame
    return;
  }
  c.Box(ox + 4, 2, ox + 27, 31, wood);
  for (int x = 4; x < 28; x += 6) c.Box(ox + x, 2, ox + x, 31, Shade(wood, -40));
  c.Box(ox + 4, 8, ox + 27, 9, iron);
  c.Box(ox + 4, 24, ox + 27, 25, iron);
  c.Box(ox + 22, 16, ox + 24, 18, Rgb{200, 170, 60});  // the ring
}

// A chest bound in iron, standing on the floor.
void Chest(Canvas& c, int ox) {
  Floor(c, ox);
  Shadow(c, ox, 16, 27, 13, 2);
  const Rgb wood{128, 80, 36}, band{60, 58, 62};
  c.Box(ox + 4, 10, ox + 27, 26, wood);
  c.Box(ox + 4, 10, ox + 27, 14, Shade(wood, 24));  // the lid
  c.Box(ox + 4, 15, ox + 27, 15, Shade(wood, -50));
  c.Box(ox + 8, 10, ox + 9, 26, band);
  c.Box(ox + 22, 10, ox + 23, 26, band);
  c.Box(ox + 15, 14, ox + 17, 18, Rgb{220, 190, 70});  // the lock
}

// A two-wheeled cart on the cobbles, one wheel cracked.
void Cart(Canvas& c, int ox) {
  Cobbles(c, ox);
  Shadow(c, ox, 16, 27, 13, 2);
  const Rgb bed{150, 100, 50}, wheel{70, 46, 24};
  c.Box(ox + 6, 8, ox + 25, 22, bed);
  for (int y = 10; y < 22; y += 4) c.Box(ox + 6, y, ox + 25, y, Shade(bed, -40));
  c.Box(ox + 14, 22, ox + 17, 30, Shade(bed, -30));  // the shaft
  c.Box(ox + 2, 10, ox + 5, 20, wheel);
  c.Box(ox + 26, 10, ox + 29, 20, wheel);
  c.Box(ox + 27, 14, ox + 28, 15, Rgb{40, 34, 30});  // the crack
}

// A leather jerkin laid out on the cobbles.
void Armour(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb leather{126, 78, 40}, stitch{200, 170, 110};
  c.Box(ox + 9, 6, ox + 22, 26, leather);
  c.Box(ox + 4, 6, ox + 8, 14, leather);
  c.Box(ox + 23, 6, ox + 27, 14, leather);
  c.Box(ox + 13, 6, ox + 18, 9, Shade(leather, -50));  // the neck
  for (int y = 11; y < 25; y += 3) c.Set(ox + 15, y, stitch), c.Set(ox + 16, y, stitch);
}

// A small red flask with a cork.
void Potion(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb glass{200, 40, 50}, cork{170, 130, 80};
  for (int y = 12; y < 28; ++y)
    for (int x = 6; x < 26; ++x) {
      const int dx = x - 16, dy = y - 20;
      if (dx * dx + dy * dy < 64) c.Set(ox + x, y, Shade(glass, dx < -2 && dy < -2 ? 60 : 0));
    }
  c.Box(ox + 14, 6, ox + 18, 12, Shade(glass, -30));
  c.Box(ox + 14, 3, ox + 18, 6, cork);
}

// The Locket of Brenmoor on the cellar's flagstones: a gold case on a fine
// chain, a red stone set in its lid.
void Locket(Canvas& c, int ox) {
  Cobbles(c, ox);
  const Rgb gold{232, 190, 64}, rim{150, 110, 30}, chain{214, 206, 176}, stone{196, 30, 44};
  for (int i = 0; i < 13; ++i) {  // the chain falls in a loop above the case
    const int x = 9 + i, y = 13 - (6 * 6 - (i - 6) * (i - 6)) / 5;
    if (i % 2 == 0) c.Set(ox + x, y, chain);
  }
  for (int y = -7; y <= 7; ++y)
    for (int x = -6; x <= 6; ++x) {
      const int d = x * x * 49 + y * y * 36;
      if (d <= 49 * 36) c.Set(ox + 16 + x, 20 + y, d > 30 * 36 ? rim : Shade(gold, y < -2 ? 24 : 0));
    }
  c.Box(ox + 15, 19, ox + 17, 21, stone);
  c.Set(ox + 15, 19, Shade(stone, 60));
}

// A wild boar in the meadow grass: dark bristly body, pale tusks.
void Boar(Canvas& c, int ox) {
  Shadow(c, ox, 16, 27, 12, 2);
  const Rgb hide{92, 64, 44}, dark{58, 40, 28}, tusk{236, 228, 204};
  for (int y = 11; y < 22; ++y)  // a round back, higher at the shoulders
    for (int x = 6; x < 25; ++x) {
      const int dx = x - 15, dy = y - 16;
      if (dx * dx * 30 + dy * dy * 100 < 3000) c.Set(ox + x, y, Shade(hide, (x + y) % 3 == 0 ? -14 : 0));
    }
  c.Box(ox + 22, 12, ox + 28, 19, hide);   // head
  c.Box(ox + 28, 15, ox + 30, 18, dark);   // snout
  c.Box(ox + 22, 9, ox + 23, 12, dark);    // ear
  c.Set(ox + 25, 14, Rgb{20, 16, 12});     // eye
  c.Box(ox + 28, 19, ox + 29, 20, tusk);
  c.Set(ox + 30, 18, tusk);
  for (int x = 8; x < 22; x += 2) c.Set(ox + x, 11 - (x % 4 == 0), dark);  // bristles
  for (int leg = 0; leg < 4; ++leg) c.Box(ox + 8 + leg * 4 + (leg > 1) * 3, 21, ox + 9 + leg * 4 + (leg > 1) * 3, 27, dark);
  c.Box(ox + 4, 13, ox + 6, 14, dark);  // tail
}

// The cellar wall's cracked stone, which hides the way into the vault: the
// wall with a dark crack zigzagging down through its courses.
void CrackedWall(Canvas& c, int ox) {
  Wall(c, ox);
  const Rgb crack{24, 20, 18};
  const int kCrack[][2] = {{14, 0}, {17, 7}, {13, 14}, {19, 21}, {16, 27}, {18, 31}};
  for (std::size_t i = 1; i < std::size(kCrack); ++i) {
    const int x0 = kCrack[i - 1][0], y0 = kCrack[i - 1][1], x1 = kCrack[i][0], y1 = kCrack[i][1];
    for (int y = y0; y <= y1; ++y) c.Set(ox + x0 + (x1 - x0) * (y - y0) / (y1 - y0), y, crack);
  }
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
  const char usage[] =
      "usage: orvel-demoart FOLDER\n"
      "\n"
      "Draws the demo scenario's overhead and view-map tile pictures and writes\n"
      "them into FOLDER as BMP strips (tiles.bmp, vmtiles.bmp, wildtiles.bmp,\n"
      "wildvmtiles.bmp, herotiles.bmp, herovmtiles.bmp) for orvel-imgconv to cut\n"
      "into frames (scripts/make-demo-art.sh).\n";
  if (orvel::tools::AskedForHelp(argc, argv)) return orvel::tools::PrintUsage(usage, true);
  if (argc != 2) return orvel::tools::PrintUsage(usage, false);
  const std::string folder = argv[1];
  const int kFrames = 33;
  Canvas sheet(kFrames * 32, 32);
  Grass(sheet, 0, 1);
  for (int i = 0; i < 3; ++i) Water(sheet, 32 * (1 + i), i);
  Wall(sheet, 4 * 32);
  for (int i = 0; i < 3; ++i) Torch(sheet, 32 * (5 + i), i);
  Town(sheet, 8 * 32);
  Cobbles(sheet, 9 * 32);
  Tree(sheet, 10 * 32);
  Sign(sheet, 11 * 32);
  // The hero on the road of the Vale, the villager in Brenmoor's street,
  // the wolf in the grass of the Eastmeadow.
  Road(sheet, 12 * 32);
  Hero(sheet, 12 * 32);
  Cobbles(sheet, 13 * 32);
  Person(sheet, 13 * 32, Rgb{170, 60, 120}, Rgb{220, 200, 120}, false);
  Grass(sheet, 14 * 32, 1);
  Wolf(sheet, 14 * 32);
  Coins(sheet, 15 * 32);
  Bread(sheet, 16 * 32);
  Sword(sheet, 17 * 32);
  Gate(sheet, 18 * 32);
  Flowers(sheet, 19 * 32);
  Road(sheet, 20 * 32);
  Bridge(sheet, 21 * 32);
  Scroll(sheet, 22 * 32);
  // The boat on the Vale's river and the longbow in the Eastmeadow.
  Boat(sheet, 23 * 32);
  Bow(sheet, 24 * 32);
  // Brenmoor's houses and market: the floor, the storeroom door shut and
  // open, the elder, the chest, the wheelwright's cart, the armour and the
  // healing potion sold at the stall.
  Floor(sheet, 25 * 32);
  Door(sheet, 26 * 32, false);
  Door(sheet, 27 * 32, true);
  Floor(sheet, 28 * 32);
  Person(sheet, 28 * 32, Rgb{96, 90, 110}, Rgb{230, 230, 236}, false);
  Chest(sheet, 29 * 32);
  Cart(sheet, 30 * 32);
  Armour(sheet, 31 * 32);
  Potion(sheet, 32 * 32);
  Canvas small(kFrames * 4, 4);
  Shrink(sheet, small);
  // From frame 34: the locket in the cellar's vault, the boar that roams the
  // Eastmeadow, the cracked stone in front of the vault.
  const int kWildFrames = 3;
  Canvas wild(kWildFrames * 32, 32);
  Locket(wild, 0);
  Grass(wild, 32, 1);
  Boar(wild, 32);
  CrackedWall(wild, 64);
  Canvas wildSmall(kWildFrames * 4, 4);
  Shrink(wild, wildSmall);
  // From frame 37: the hero on the grass of the Vale and the Eastmeadow, on
  // Brenmoor's cobbles, on the floor of the elder's house, on the bridge,
  // standing in the boat moored on the river and in Brenmoor's gates, each
  // ground drawn as its own tile draws it.
  const int kHeroFrames = 6;
  Canvas hero(kHeroFrames * 32, 32);
  Grass(hero, 0, 1);
  Cobbles(hero, 32);
  Floor(hero, 64);
  Bridge(hero, 96);
  Boat(hero, 128);
  Gate(hero, 160);
  for (int i = 0; i < kHeroFrames; ++i) Hero(hero, i * 32);
  Canvas heroSmall(kHeroFrames * 4, 4);
  Shrink(hero, heroSmall);
  if (!sheet.WriteBmp(folder + "/tiles.bmp") || !small.WriteBmp(folder + "/vmtiles.bmp") ||
      !wild.WriteBmp(folder + "/wildtiles.bmp") || !wildSmall.WriteBmp(folder + "/wildvmtiles.bmp") ||
      !hero.WriteBmp(folder + "/herotiles.bmp") || !heroSmall.WriteBmp(folder + "/herovmtiles.bmp")) {
    std::fprintf(stderr, "orvel-demoart: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
