// Feeds arbitrary rectangles, positions and scales to the platform's drawing
// primitives on a small headless surface: FillRect, the stretch of a
// bottom-up buffer, the row of scaled cells, a text run, the row move and
// the caret. After each call every pixel of the surface is compared with a
// plain per-pixel reference: a pixel inside the rectangle has what the
// primitive puts there, one outside keeps what it had. A difference aborts
// with the call and the first pixel that differs.
//
// The input is a few calls, each a byte choosing the primitive and then its
// arguments; a position or size is mostly near the surface, often at its
// edges and at the ends of the int range. Missing bytes read as 0.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace orvel;

namespace {

constexpr int kWidth = 13, kHeight = 11;
constexpr int kFontHeights = 40;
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
  const int dx = in.Place(kWidth), dy = in.Place(kHeight), dw = in.Place(kWidth), dh = in.Place(kHeight);
  const int srcW = in.Small() % 6, srcH = in.Small() % 6;
  const Pixels src = Source(srcW, srcH, 0xC1000000u);
  Pixels want = Copy(Target());
  if (srcW > 0 && srcH > 0 && dw > 0 && dh > 0)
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
  const int count = static_cast<int>(in.Byte() % (kMaxCells + 2)) - 1;
  std::vector<Pixels> buffers;
  const std::uint32_t* cells[kMaxCells] = {};
  for (int i = 0; i < kMaxCells; ++i) buffers.push_back(Source(srcW, srcH, 0xA0000000u | static_cast<std::uint32_t>(i) << 16));
  const std::uint8_t present = in.Byte();
  for (int i = 0; i < kMaxCells; ++i)
    if (!(present >> i & 1)) cells[i] = buffers[static_cast<std::size_t>(i)].data();
  Pixels want = Copy(Target());
  const std::int64_t cellW = std::int64_t{srcW} * kx, cellH = std::int64_t{srcH} * ky;
  if (count > 0 && srcW > 0 && srcH > 0 && kx > 0 && ky > 0 && cellW * count <= INT_MAX && cellH <= INT_MAX)
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        if (!Inside(px, py, x, y, cellW * count, cellH)) continue;
        const std::int64_t along = px - std::int64_t{x}, i = along / cellW;
        const std::uint32_t* cell = cells[i];
        if (!cell) continue;  // a missing cell leaves its pixels
        const std::int64_t sx = (along - i * cellW) / kx, sy = (py - std::int64_t{y}) / ky;
        want[static_cast<std::size_t>(py) * kWidth + px] = cell[(srcH - 1 - sy) * srcW + sx];
      }
  plat::StretchCellRow(gWindow, x, y, kx, ky, count < 0 ? nullptr : cells, count, srcW, srcH);
  Compare(Args("StretchCellRow", {x, y, kx, ky, count, srcW, srcH, present}), want);
}

void Text(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight);
  const int fontIndex = in.Byte() % (kFontHeights + 1);
  const std::uint8_t widthByte = in.Byte();
  int cellWidth = widthByte < 64 ? 0 : widthByte < 224 ? 1 + widthByte % 150 : -static_cast<int>(widthByte % 3);
  std::string text(in.Byte() % 9, ' ');
  for (char& c : text) c = static_cast<char>(in.Byte());
  const std::uint32_t ink = in.Raw(), back = in.Raw();
  const plat::Font font = gFonts[fontIndex];
  plat::FontMetrics metrics;
  if (!plat::GetFontMetrics(font, metrics)) std::abort();
  const int width = cellWidth > 0 ? cellWidth : metrics.averageWidth;
  Pixels want = Copy(Target());
  if (!text.empty()) {
    // The run drawn whole where nothing is cut off, then placed.
    const int runWidth = width * static_cast<int>(text.size());
    Pixels whole(static_cast<std::size_t>(runWidth) * metrics.height);
    plat::Surface scratch{whole.data(), runWidth, metrics.height, runWidth};
    plat::DrawBitmapText(scratch, 0, 0, text, width, metrics.height, ink, back);
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px)
        if (Inside(px, py, x, y, runWidth, metrics.height))
          want[static_cast<std::size_t>(py) * kWidth + px] =
              whole[static_cast<std::size_t>(py - std::int64_t{y}) * runWidth + static_cast<std::size_t>(px - std::int64_t{x})];
  }
  plat::DrawText(gWindow, font, x, y, text, cellWidth, ink, back);
  Compare(Args("DrawText", {x, y, fontIndex, cellWidth, static_cast<long long>(text.size())}), want);
}

void MoveRows(Bytes& in) {
  const int x = in.Place(kWidth), y = in.Place(kHeight), w = in.Place(kWidth), h = in.Place(kHeight);
  const int dy = in.Byte() % 2 ? static_cast<int>(in.Byte() % 32) - 16 : in.Place(kHeight);
  const Pixels before = Copy(Target());
  Pixels want = before;
  const bool whole = x >= 0 && y >= 0 && w > 0 && h > 0 && std::int64_t{x} + w <= kWidth && std::int64_t{y} + h <= kHeight;
  if (whole)
    for (int py = y; py < y + h; ++py) {
      const std::int64_t from = py - std::int64_t{dy};
      if (from < y || from >= y + h) continue;  // a row the move leaves keeps its pixels
      for (int px = x; px < x + w; ++px)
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

std::int64_t Proc(plat::Window window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OrvelHostOptions options{};
  options.headless = 1;
  plat::Configure(&options);
  if (!plat::RegisterWindowClass("DRAWFUZZ", Proc, false)) std::abort();
  gWindow = plat::CreateAppWindow("DRAWFUZZ", "draw", false, kWidth, kHeight);
  if (gWindow == plat::kNoWindow) std::abort();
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
    switch (in.Byte() % 6) {
      case 0: Fill(in); break;
      case 1: Stretch(in); break;
      case 2: CellRow(in); break;
      case 3: Text(in); break;
      case 4: MoveRows(in); break;
      default: Caret(in); break;
    }
  }
  return 0;
}
