// Fonts, text output and the caret. Headless fonts have fixed metrics per
// face and height so automatic sizing repeats; SDL maps them onto a Debian
// monospaced font.
#include <algorithm>
#include <map>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

struct FontInfo {
  std::string face;
  int height = 0;
  int weight = 0;
  bool stock = false;
};

struct Fonts {
  std::map<Font, FontInfo> fonts;
  Font next = 100;
};

Fonts& F() {
  static Fonts f;
  return f;
}

}  // namespace

Font GetStockFont(int stockId) {
  if (stockId != kStockOemFixed && stockId != kStockAnsiFixed && stockId != kStockSystemFixed) return 0;
  Font id = static_cast<Font>(stockId);
  F().fonts[id] = {"stock", 16, 400, true};
  return id;
}

Font CreateFont(const char* face, int height, int weight) {
  if (!face || height <= 0) return 0;
  Font id = F().next++;
  F().fonts[id] = {face, height, weight, false};
  return id;
}

void DeleteFont(Font font) {
  auto it = F().fonts.find(font);
  if (it != F().fonts.end() && !it->second.stock) F().fonts.erase(it);
}

bool GetFontMetrics(Font font, FontMetrics& out) {
  auto it = F().fonts.find(font);
  if (it == F().fonts.end()) return false;
  out.height = it->second.height;
  out.averageWidth = std::max(1, it->second.height / 2);
  out.blankWidth = out.averageWidth;
  out.fixedPitch = true;
  return true;
}

void DrawText(Window window, Font, int x, int y, std::string_view text, int cellWidth,
              std::uint32_t, std::uint32_t backPixel) {
  FillRect(window, x, y, static_cast<int>(text.size()) * cellWidth, 16, backPixel);
}

bool CreateCaret(Window window, int, int) { return IsWindowAlive(window); }
void DestroyCaret() {}
void SetCaretPos(int, int) {}
void ShowCaret(bool) {}

}  // namespace orvel::plat
