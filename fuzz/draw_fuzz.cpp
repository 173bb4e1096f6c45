// Feeds arbitrary rectangles, positions and scales to the platform's drawing
// primitives on a small surface: FillRect, the stretch of a bottom-up
// buffer, the row of scaled cells, a text run, the row move and the caret;
// and to the callers that add positions up before they draw: the overhead
// display's cells and the text display's rows. After each call every pixel
// of the surface is compared with a plain per-pixel reference, worked out
// from the call's arguments alone (never through the code's own guards,
// clips or drawing functions): a pixel inside the rectangle has what the
// primitive puts there, one outside keeps what it had. A difference aborts
// with the call and the first pixel that differs.
//
// With ORVEL_FUZZ_READER=drawwindow the surface is the window backend's
// (SDL, offscreen), so the text runs are its TrueType runs; the glyphs'
// coverage is the font's own data, which the reference takes from the
// backend and places and blends itself. Otherwise the headless surface and
// the built-in bitmap font.
//
// The input is a few calls, each a byte choosing the primitive and then its
// arguments; a position or size is mostly near the surface, often at its
// edges and at the ends of the int range, and a stretch's or a row's size
// past it. Missing bytes read as 0.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace orvel;

namespace {

constexpr int kWidth = 13, kHeight = 11;
constexpr int kFontHeights = 45;  // 15 x 3: the text display's largest font
constexpr int kCalls = 4;

plat::Window gWindow = plat::kNoWindow;
plat::Font gFonts[kFontHeights + 1] = {};  // a Fixedsys of each height; 0 the system font

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Left() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Raw() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  // A coordinate or size along a side of the surface.
  int Place(int side) {
    switch (Byte() % 8) {
      case 0:
      case 1:
        return static_cast<int>(Byte() % 48) - 16;
      case 2: {
        const int edges[] = {-side - 1, -side, -1, 0, 1, side - 1, side, side + 1};
        return edges[Byte() % 8];
      }
      case 3:
        return INT_MAX - Byte() % 64;
      case 4:
        return INT_MIN + Byte() % 64;
      case 5: {
        const int power = 1 << (Byte() % 31);
        return Byte() % 2 ? power : -power;
      }
      default:
        return static_cast<int>(Raw());
    }
  }
  // A scale or a source side: mostly 1 to 4, sometimes 0, below 0 or huge.
  int Small() {
    const std::uint8_t b = Byte();
    if (b < 200) return 1 + b % 4;
    return Place(kWidth);
  }
  // A destination side of a stretch: mostly a place's, sometimes past the
  // int range, up to the 2^62 the primitive takes.
  std::int64_t Wide(int side) {
    switch (Byte() % 4) {
      case 0: {
        const std::int64_t edges[] = {std::int64_t{INT_MAX}, std::int64_t{INT_MAX} + 1, std::int64_t{1} << 32,
                                      std::int64_t{1} << 62, (std::int64_t{1} << 62) - 1, std::int64_t{3} << 31};
        return edges[Byte() % 6] - Byte() % 4;
      }
      case 1: return static_cast<std::int64_t>(Raw()) << (Byte() % 31);
      default: return Place(side);
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

using Pixels = std::vector<std::uint32_t>;

plat::Surface& Target() {
  plat::Surface* surface = plat::GetWindowSurface(gWindow);
  if (!surface || surface->width != kWidth || surface->height != kHeight) std::abort();
  return *surface;
}

Pixels Copy(const plat::Surface& s) {
  Pixels out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) out.push_back(s.pixels[static_cast<std::size_t>(y) * s.pitch + x]);
  return out;
}

// Whether the pixel lies in the rectangle, worked out in plain wide numbers.
bool Inside(int px, int py, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

[[noreturn]] void Differs(const std::string& call, int px, int py, std::uint32_t want, std::uint32_t got) {
  std::fprintf(stderr, "draw_fuzz: %s: pixel %d,%d is %08x, the reference %08x\n", call.c_str(), px, py,
               static_cast<unsigned>(got), static_cast<unsigned>(want));
  std::abort();
}

void Compare(const std::string& call, const Pixels& want) {
  const Pixels got = Copy(Target());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      if (got[i] != want[i]) Differs(call, x, y, want[i], got[i]);
    }
}

std::string Args(const char* name, std::initializer_list<long long> values) {
  std::string out = name;
  for (long long v : values) out += " " + std::to_string(v);
  return out;
}

void Fill(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight), w = in.Place(kWidth), h = in.Place(kHeight);
  const std::uint32_t pixel = in.Raw();
  Pixels want = Copy(Target());
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px)
      if (Inside(px, py, x, y, w, h)) want[static_cast<std::size_t>(py) * kWidth + px] = pixel;
  plat::FillRect(gWindow, x, y, w, h, pixel);
  Compare(Args("FillRect", {x, y, w, h}), want);
}

// A source buffer of distinct pixels, none of them a surface's own.
Pixels Source(int width, int height, std::uint32_t tag) {
  Pixels out(static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = tag | static_cast<std::uint32_t>(i);
  return out;
}

void Stretch(Bytes& in) {
  const int dx = in.Place(kWidth), dy = in.Place(kHeight);
  const std::int64_t dw = in.Wide(kWidth), dh = in.Wide(kHeight);
  const int srcW = in.Small() % 6, srcH = in.Small() % 6;
  const Pixels src = Source(srcW, srcH, 0xC1000000u);
  Pixels want = Copy(Target());
  // A buffer of no pixels shows nothing.
  if (srcW > 0 && srcH > 0)
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        if (!Inside(px, py, dx, dy, dw, dh)) continue;
        // Destination row 0 shows the last stored source row.
        const std::int64_t sx = (px - std::int64_t{dx}) * srcW / dw, sy = (py - std::int64_t{dy}) * srcH / dh;
        want[static_cast<std::size_t>(py) * kWidth + px] = src[static_cast<std::size_t>((srcH - 1 - sy) * srcW + sx)];
      }
  plat::StretchBottomUp(gWindow, dx, dy, dw, dh, src.data(), srcW, srcH);
  Compare(Args("StretchBottomUp", {dx, dy, dw, dh, srcW, srcH}), want);
}

void CellRow(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight), kx = in.Small(), ky = in.Small();
  const int srcW = in.Small() % 5, srcH = in.Small() % 5;
  constexpr int kMaxCells = 5;
  // Mostly a few cells; sometimes a count far past those the row holds
  // buffers for, which only a row reaching far outside the surface may take.
  int count = static_cast<int>(in.Byte() % (kMaxCells + 2)) - 1;
  const bool far = in.Byte() % 8 == 0;
  if (far) count = INT_MAX - in.Byte() % 4;
  std::vector<Pixels> buffers;
  std::vector<const std::uint32_t*> cells(kMaxCells, nullptr);
  for (int i = 0; i < kMaxCells; ++i) buffers.push_back(Source(srcW, srcH, 0xA0000000u | static_cast<std::uint32_t>(i) << 16));
  const std::uint8_t present = in.Byte();
  for (int i = 0; i < kMaxCells; ++i)
    if (!(present >> i & 1)) cells[static_cast<std::size_t>(i)] = buffers[static_cast<std::size_t>(i)].data();
  // Cells of no pixels, or of factors below 1, take no room.
  const bool sized = srcW > 0 && srcH > 0 && kx > 0 && ky > 0;
  const std::int64_t cellW = std::int64_t{srcW} * kx, cellH = std::int64_t{srcH} * ky;
  if (far && sized) {
    // A huge count only where no cell past the buffers reaches the surface.
    const std::int64_t reached = kWidth - std::int64_t{x};
    if (reached > std::int64_t{kMaxCells} * cellW) count = kMaxCells;
  }
  Pixels want = Copy(Target());
  if (sized)
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        const std::int64_t along = px - std::int64_t{x}, i = along >= 0 ? along / cellW : -1;
        if (i < 0 || i >= count || py < y || py - std::int64_t{y} >= cellH) continue;
        const std::uint32_t* cell = cells[static_cast<std::size_t>(i)];
        if (!cell) continue;  // a missing cell leaves its pixels
        const std::int64_t sx = (along - i * cellW) / kx, sy = (py - std::int64_t{y}) / ky;
        want[static_cast<std::size_t>(py) * kWidth + px] = cell[(srcH - 1 - sy) * srcW + sx];
      }
  // The buffers' array stands for the whole row: a far row's cells past
  // them never reach the surface, so they are never read.
  plat::StretchCellRow(gWindow, x, y, kx, ky, count < 0 ? nullptr : cells.data(), count, srcW, srcH);
  Compare(Args("StretchCellRow", {x, y, kx, ky, count, srcW, srcH, present}), want);
}

// A text pixel of the given coverage: back, text, or each channel from
// back toward text by coverage / 255, truncated.
std::uint32_t Covered(std::uint32_t back, std::uint32_t text, unsigned coverage) {
  if (coverage == 0) return back;
  if (coverage >= 255) return text;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int b = static_cast<int>(back >> shift & 0xFF), t = static_cast<int>(text >> shift & 0xFF);
    out |= static_cast<std::uint32_t>(b + (t - b) * static_cast<int>(coverage) / 255) << shift;
  }
  return out;
}

void Text(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight);
  const int fontIndex = in.Byte() % (kFontHeights + 1);
  const std::uint8_t widthByte = in.Byte();
  int cellWidth = widthByte < 64 ? 0 : widthByte < 224 ? 1 + widthByte % 150 : -static_cast<int>(widthByte % 3);
  if (widthByte == 255) cellWidth = INT_MAX / 2 - in.Byte();  // cells far wider than the surface
  std::string text(in.Byte() % 9, ' ');
  for (char& c : text) c = static_cast<char>(in.Byte());
  const std::uint32_t ink = in.Raw(), back = in.Raw();
  const plat::Font font = gFonts[fontIndex];
  plat::FontMetrics metrics;
  if (!plat::GetFontMetrics(font, metrics)) std::abort();
  const int width = cellWidth > 0 ? cellWidth : metrics.averageWidth;
  Pixels want = Copy(Target());
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      const std::int64_t along = px - std::int64_t{x}, i = along >= 0 ? along / width : -1;
      if (i < 0 || i >= static_cast<std::int64_t>(text.size()) || py < y || py - std::int64_t{y} >= metrics.height)
        continue;
      const unsigned coverage = plat::GlyphCoverage(font, static_cast<unsigned char>(text[static_cast<std::size_t>(i)]),
                                                    static_cast<int>(along - i * width), py - y, width);
      want[static_cast<std::size_t>(py) * kWidth + px] = Covered(back, ink, coverage);
    }
  plat::DrawText(gWindow, font, x, y, text, cellWidth, ink, back);
  Compare(Args("DrawText", {x, y, fontIndex, cellWidth, static_cast<long long>(text.size())}), want);
}

void MoveRows(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight), w = in.Place(kWidth), h = in.Place(kHeight);
  const int dy = in.Byte() % 2 ? static_cast<int>(in.Byte() % 32) - 16 : in.Place(kHeight);
  const Pixels before = Copy(Target());
  Pixels want = before;
  // Only a rectangle wholly in the surface moves; a pixel of it takes the
  // one dy rows above it when that lies in the rectangle too.
  const bool whole = w > 0 && h > 0 && Inside(x, y, 0, 0, kWidth, kHeight) &&
                     Inside(static_cast<int>(std::int64_t{x} + w - 1), static_cast<int>(std::int64_t{y} + h - 1), 0, 0,
                            kWidth, kHeight) &&
                     std::int64_t{x} + w <= kWidth && std::int64_t{y} + h <= kHeight;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      const std::int64_t from = py - std::int64_t{dy};
      if (whole && Inside(px, py, x, y, w, h) && from >= y && from < std::int64_t{y} + h)
        want[static_cast<std::size_t>(py) * kWidth + px] = before[static_cast<std::size_t>(from) * kWidth + px];
    }
  const bool moved = plat::MoveRectRows(gWindow, x, y, w, h, dy);
  const std::string call = Args("MoveRectRows", {x, y, w, h, dy});
  if (moved != whole) {
    std::fprintf(stderr, "draw_fuzz: %s: gave %d\n", call.c_str(), moved);
    std::abort();
  }
  Compare(call, want);
}

void Caret(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight), w = in.Place(kWidth), h = in.Place(kHeight);
  Pixels want = Copy(Target());
  // A caret of width 0 or less is a thin bar; its height is at least 1.
  const int width = w > 0 ? w : 2, height = std::max(h, 1);
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px)
      if (Inside(px, py, x, y, width, height)) want[static_cast<std::size_t>(py) * kWidth + px] ^= 0x00FFFFFFu;
  if (!plat::CreateCaret(gWindow, w, h)) std::abort();
  plat::SetCaretPos(x, y);
  plat::ShowCaret(true);
  plat::InvertCaret(Target());
  plat::DestroyCaret();
  Compare(Args("InvertCaret", {x, y, w, h}), want);
}

// The overhead display's sums: columns x rows cells of fw x fh frames at a
// scale from a place of the window, cell by cell or through its full-screen
// buffer. Cell (c, r) lies at x + c * fw * scale, y + r * fh * scale; each of
// its pixels shows the frame the display holds for that cell.
void MapCells(Bytes& in) {
  const int x = std::max(in.Place(kWidth), 0), y = std::max(in.Place(kHeight), 0);
  const int columns = 1 + in.Byte() % 6, rows = 1 + in.Byte() % 6, scale = std::max(in.Small(), 1);
  const int fw = 1 + in.Byte() % 3, fh = 1 + in.Byte() % 3;
  const bool buffered = in.Byte() % 2;
  CBArraySet frames;
  CTileSet tiles;
  if (!frames.Init(fw, fh, 4, 4, 0) || !tiles.Init(4, 0, 0)) std::abort();
  for (int id = 1; id <= 3; ++id) {
    CBArray frame;
    if (!frame.Init(fw, fh, 4)) std::abort();
    for (int j = 0; j < fh; ++j)
      for (int i = 0; i < fw; ++i) {
        const std::uint32_t pixel = 0xB0000000u | static_cast<std::uint32_t>(id) << 16 | static_cast<std::uint32_t>(j * fw + i);
        frame.SetCell(&pixel, i, j);
      }
    frames.Add(CheckedCast<std::int16_t>(id), frame, 1);
    auto* tile = new CTile;
    tile->AllocFrames(1);
    tile->SetFrame(0, CheckedCast<std::uint16_t>(id));
    tiles.Append(CheckedCast<std::uint16_t>(id), tile);
  }
  CTileMap map;
  CBArray* cells = map.CreateArray();
  if (!cells || !cells->Init(3, 3, 2)) std::abort();
  for (int i = 0; i < 9; ++i) {
    const std::uint16_t id = CheckedCast<std::uint16_t>(in.Byte() % 4);
    cells->SetCell(&id, i % 3, i / 3);
  }
  map.startX = 1;
  map.startY = 1;
  CMDisplay display;
  if (display.Init(x, y, columns, rows, scale) != 1 || display.SetTileSet(&tiles, &frames) != 1 ||
      display.SetMap(&map) != 1 || (buffered && display.SetFSBMode(1) != 1) || display.CreateSTMap() != 1 ||
      display.CreateSFMap() != 1)
    std::abort();
  Pixels want = Copy(Target());
  const std::int64_t cellW = std::int64_t{fw} * scale, cellH = std::int64_t{fh} * scale;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      const std::int64_t alongX = px - std::int64_t{x}, alongY = py - std::int64_t{y};
      if (alongX < 0 || alongY < 0 || alongX >= columns * cellW || alongY >= rows * cellH) continue;
      const int c = static_cast<int>(alongX / cellW), r = static_cast<int>(alongY / cellH);
      const unsigned char* bitmap = display.GetCellBitmap(c, r);
      if (!bitmap) std::abort();
      const std::int64_t sx = (alongX - c * cellW) / scale, sy = (alongY - r * cellH) / scale;
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, bitmap + ((fh - 1 - sy) * fw + sx) * 4, 4);
      want[static_cast<std::size_t>(py) * kWidth + px] = pixel;
    }
  if (display.Refresh() != 1) std::abort();
  Compare(Args(buffered ? "CMDisplay buffered" : "CMDisplay cells", {x, y, columns, rows, scale, fw, fh}), want);
}

// The text display's sums: a display of columns x rows cells of the font's
// size at a place of the window (held at its origin's limits), one line
// printed in its first row. Row r, column c lies at the origin + (c * width,
// r * height); the first row shows the line, the others blanks.
void TextRows(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight);
  const int columns = 1 + in.Byte() % 5, rows = 1 + in.Byte() % 3, multiplier = 1 + in.Byte() % 3;
  // Shorter than the row: a line as wide as the display wraps onto the next.
  std::string line(static_cast<std::size_t>(in.Byte() % columns), ' ');
  for (char& c : line) c = static_cast<char>(33 + in.Byte() % 94);
  CTextDisplay display;
  display.SetSize(columns, rows);
  if (display.InitBuffer(rows + 2) != 1 || !display.SetBuiltinFont(16, multiplier)) std::abort();
  int width = 0, height = 0;
  display.GetCharSize(&width, &height);
  if (width <= 0 || height <= 0) std::abort();
  Pixels want = Copy(Target());
  display.SetWindow(gWindow, x, y);
  if (display.Resize(columns, rows) != 1 || display.Clear() != 1) std::abort();
  if (!line.empty() && display.Print(line.c_str(), false) != 1) std::abort();
  // The origin is held within 16 bits, as its settings are; the font is the
  // first built-in one (Fixedsys 15, the stock system font at size 1) and
  // the colours the display's own, white on black.
  const std::int64_t ox = std::clamp<std::int64_t>(x, INT16_MIN, INT16_MAX), oy = std::clamp<std::int64_t>(y, INT16_MIN, INT16_MAX);
  const plat::Font font = multiplier == 1 ? plat::GetStockFont(plat::kStockSystemFixed) : gFonts[15 * multiplier];
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      const std::int64_t alongX = px - ox, alongY = py - oy;
      if (alongX < 0 || alongY < 0 || alongX >= std::int64_t{columns} * width || alongY >= std::int64_t{rows} * height)
        continue;
      const std::int64_t c = alongX / width, r = alongY / height;
      const char shown = r == 0 && c < static_cast<std::int64_t>(line.size()) ? line[static_cast<std::size_t>(c)] : ' ';
      const unsigned coverage = plat::GlyphCoverage(font, static_cast<unsigned char>(shown), static_cast<int>(alongX - c * width),
                                                    static_cast<int>(alongY - r * height), width);
      want[static_cast<std::size_t>(py) * kWidth + px] = Covered(0x000000u, 0xFFFFFFu, coverage);
    }
  Compare(Args("CTextDisplay", {x, y, columns, rows, multiplier}), want);
}

std::int64_t Proc(plat::Window window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OrvelHostOptions options{};
  // The window backend offscreen, so its own text runs are drawn.
  const char* target = std::getenv("ORVEL_FUZZ_READER");
  const bool window = target && std::strcmp(target, "drawwindow") == 0;
  if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  options.headless = window ? 0 : 1;
  plat::Configure(&options);
  if (window && plat::IsHeadless()) {
    std::fprintf(stderr, "draw_fuzz: the window backend did not start\n");
    std::abort();
  }
  if (!plat::RegisterWindowClass("DRAWFUZZ", Proc, false)) std::abort();
  gWindow = plat::CreateAppWindow("DRAWFUZZ", "draw", false, kWidth, kHeight);
  if (gWindow == plat::kNoWindow) std::abort();
  gMainWindow = gWindow;  // the displays draw into the main window
  gFonts[0] = plat::GetStockFont(plat::kStockSystemFixed);
  for (int h = 1; h <= kFontHeights; ++h) gFonts[h] = plat::CreateFont("Fixedsys", h, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  // A surface of distinct pixels, so one moved, left or drawn is told apart.
  plat::Surface& s = Target();
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels[static_cast<std::size_t>(y) * s.pitch + x] = 0x5E000000u | (y << 8 | x);
  for (int call = 0; call < kCalls && in.Left(); ++call) {
    switch (in.Byte() % 8) {
      case 0: Fill(in); break;
      case 1: Stretch(in); break;
      case 2: CellRow(in); break;
      case 3: Text(in); break;
      case 4: MoveRows(in); break;
      case 5: Caret(in); break;
      case 6: MapCells(in); break;
      default: TextRows(in); break;
    }
  }
  return 0;
}
