// Fonts, text output and the caret. The engine asks for its classic fixed
// fonts; the backend decides how they look (SDL: a monospaced TrueType font,
// headless: the built-in bitmap font). Headless metrics are fixed per face and
// height (see FixedFontMetrics in platform.h) so automatic sizing repeats.
#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

constexpr int kDefaultHeight = 15;
constexpr int kMaxHeight = 512;

struct Fonts {
  Fonts() {
    fonts[kStockOemFixed] = {kStockOemFixed, "", 12, 400};
    fonts[kStockAnsiFixed] = {kStockAnsiFixed, "", 13, 400};
    fonts[kStockSystemFixed] = {kStockSystemFixed, "", 15, 400};
  }
  std::map<Font, FontFace> fonts;
  Font next = 100;
  CaretState caret;
};

Fonts& F() {
  static Fonts f;
  return f;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Width as a fraction of the height, after the classic faces' cells:
// Fixedsys 8x15, Courier New 9x15, Courier 8x13, the OEM terminal font 8x12.
struct WidthRatio {
  int num, den;
};

WidthRatio RatioOf(const FontFace& f) {
  if (f.stockId == kStockAnsiFixed) return {8, 13};
  if (f.stockId == kStockOemFixed) return {8, 12};
  if (f.stockId) return {8, 15};
  std::string face = Lower(f.face);
  if (face == "courier new") return {9, 15};
  if (face == "courier") return {8, 13};
  return {8, 15};
}

const FontFace* Find(Font font) {
  auto it = F().fonts.find(font);
  return it == F().fonts.end() ? nullptr : &it->second;
}

}  // namespace

const CaretState& Caret() { return F().caret; }

unsigned GlyphCoverage(Font font, unsigned char c, int cx, int cy, int cellWidth) {
  const FontFace* f = Find(font);
  if (!f) f = Find(kStockSystemFixed);
  return f ? CurrentBackend().GlyphCoverage(*f, c, cx, cy, cellWidth) : 0;
}

void InvertCaret(Surface& surface) {
  const CaretState& c = Caret();
  if (!c.exists || !c.visible) return;
  const PixelClip clip = ClipToSurface(surface, c.x, c.y, c.width, c.height);
  for (int y = clip.y0; y < clip.y1; ++y)
    for (int x = clip.x0; x < clip.x1; ++x) surface.pixels[static_cast<size_t>(y) * surface.pitch + x] ^= 0x00FFFFFFu;
}

FontMetrics FixedFontMetrics(const FontFace& face) {
  WidthRatio r = RatioOf(face);
  FontMetrics m;
  m.height = face.height;
  m.averageWidth = std::max(1, (face.height * r.num + r.den / 2) / r.den);
  m.maxCharWidth = m.averageWidth;
  m.blankWidth = m.averageWidth;
  m.fixedPitch = true;
  return m;
}

Font GetStockFont(int stockId) {
  if (stockId != kStockOemFixed && stockId != kStockAnsiFixed && stockId != kStockSystemFixed)
    return 0;
  return static_cast<Font>(stockId);
}

Font CreateFont(const char* face, int height, int weight) {
  if (!face) return 0;
  // A height of 0 asks for the default size; a negative one for that
  // character height, which for our fonts is the same cell.
  if (height == 0) height = kDefaultHeight;
  if (height < 0) height = -height;
  height = std::min(height, kMaxHeight);
  Font id = F().next++;
  F().fonts[id] = {0, face, height, weight};
  return id;
}

void DeleteFont(Font font) {
  auto it = F().fonts.find(font);
  if (it != F().fonts.end() && it->second.stockId == 0) F().fonts.erase(it);
}

bool GetFontMetrics(Font font, FontMetrics& out) {
  const FontFace* f = Find(font);
  if (!f) return false;
  out = CurrentBackend().MetricsOf(*f);
  return true;
}

void DrawText(Window window, Font font, int x, int y, std::string_view text, int cellWidth,
              std::uint32_t textPixel, std::uint32_t backPixel) {
  Surface* s = IsWindowAlive(window) ? CurrentBackend().WindowSurface() : nullptr;
  if (!s || text.empty()) return;
  // An unknown font draws in the system font, which is never deleted.
  const FontFace* f = Find(font);
  if (!f) f = Find(kStockSystemFixed);
  Backend& b = CurrentBackend();
  const FontMetrics metrics = b.MetricsOf(*f);
  if (cellWidth <= 0) cellWidth = metrics.averageWidth;
  const std::int64_t width = static_cast<std::int64_t>(text.size()) * cellWidth;
  // A run wholly outside the client area draws nothing (each backend clips
  // its cells through the same function).
  if (ClipToSurface(*s, x, y, width, metrics.height).Empty()) return;
  b.DrawTextRun(*s, *f, x, y, text, cellWidth, textPixel, backPixel);
  b.MarkDirty();
  NoteDrawn(x, y, width, metrics.height);
}

// --- the caret -----------------------------------------------------------------

bool CreateCaret(Window window, int width, int height) {
  if (!IsWindowAlive(window)) return false;
  CaretState& c = F().caret;
  // A new caret starts hidden, as the system's does; width 0 means a thin bar.
  c = {true, false, c.x, c.y, width > 0 ? width : 2, std::max(height, 1)};
  CurrentBackend().MarkDirty();
  return true;
}

void DestroyCaret() {
  F().caret.exists = false;
  F().caret.visible = false;
  CurrentBackend().MarkDirty();
}

void SetCaretPos(int x, int y) {
  F().caret.x = x;
  F().caret.y = y;
  if (F().caret.visible) CurrentBackend().MarkDirty();
}

void ShowCaret(bool show) {
  CaretState& c = F().caret;
  if (!c.exists) return;
  c.visible = show;
  CurrentBackend().MarkDirty();
}

bool GetCaretState(bool* visible, int* x, int* y) {
  const CaretState& c = F().caret;
  if (visible) *visible = c.exists && c.visible;
  if (x) *x = c.x;
  if (y) *y = c.y;
  return c.exists;
}

}  // namespace orvel::plat
