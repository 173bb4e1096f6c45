// Text through SDL2_ttf: the engine's fixed fonts drawn with a monospaced
// TrueType font from a Debian package, sized so one line fills the cell
// height the engine asked for.
#include <sys/stat.h>

#include <algorithm>

#include "platform/sdl/sdl_include.h"

namespace orvel::plat::sdl {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A failed lookup yields 0, so callers that need a positive width clamp the result themselves.
int Advance(TTF_Font* font, Uint16 c) {
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  return advance;
}

// The underscore's lowest row is negative when it lies below the baseline, so subtracting it from
// the ascent counts the rows down to it. With a font height of 15, an ascent of 12 and an
// underscore reaching -4, the answer is 16.
int RowsNeeded(TTF_Font* font) {
  int minx, maxx, miny = 0, maxy, advance;
  TTF_GlyphMetrics(font, '_', &minx, &maxx, &miny, &maxy, &advance);
  return std::max(TTF_FontHeight(font), TTF_FontAscent(font) - miny);
}

// Mixes each of the three colour bytes separately and leaves the top byte 0. The arithmetic is
// signed because the text may be darker than the background: back 200, text 100 and coverage 51
// give 200 - 20 = 180.
std::uint32_t Blend(std::uint32_t back, std::uint32_t text, unsigned a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int b = static_cast<int>((back >> shift) & 0xFF), t = static_cast<int>((text >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(b + (t - b) * static_cast<int>(a) / 255) << shift;
  }
  return out;
}

}  // namespace

// Only the regular font is required. Null makes the backend use its base class's text drawing,
// while a missing bold file just leaves bold_ empty for Get to handle.
std::unique_ptr<TtfFonts> TtfFonts::Open() {
  std::string regular = std::string(kFontFolder) + "DejaVuSansMono.ttf";
  if (!FileExists(regular)) {
    SDL_Log("orvel: %s is missing; text uses the built-in font", regular.c_str());
    return nullptr;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    SDL_Log("orvel: SDL_ttf: %s; text uses the built-in font", TTF_GetError());
    return nullptr;
  }
  std::unique_ptr<TtfFonts> fonts(new TtfFonts());
  fonts->regular_ = regular;
  std::string bold = std::string(kFontFolder) + "DejaVuSansMono-Bold.ttf";
  fonts->bold_ = FileExists(bold) ? bold : "";
  return fonts;
}

TtfFonts::~TtfFonts() {
  // Fonts must be closed while SDL_ttf is still running, so this loop comes before TTF_Quit.
  for (auto& [key, sized] : sized_)
    if (sized.font) TTF_CloseFont(sized.font);
  sized_.clear();
  if (TTF_WasInit()) TTF_Quit();
}

// Opens and measures a face once per height and boldness; weights from 600 up share the bold
// entry.
TtfFonts::Sized* TtfFonts::Get(const FontFace& face) {
  bool bold = face.weight >= 600;
  auto key = std::make_pair(face.height, bold);
  auto it = sized_.find(key);
  if (it != sized_.end()) return it->second.font ? &it->second : nullptr;
  // The entry is made before the font is opened, so a face that fails is found without a font next
  // time and isn't tried again.
  Sized& s = sized_[key];
  const std::string& file = bold && !bold_.empty() ? bold_ : regular_;
  TTF_Font* font = TTF_OpenFont(file.c_str(), std::max(face.height, 1));
  if (!font) return nullptr;
  // Without a bold file the regular one is opened and SDL_ttf thickens it. This precedes the
  // measuring below, so the sizes belong to the styled font.
  if (bold && bold_.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // The largest point size whose line fits the cell, the underscore (which
  // reaches below the font's descent) included.
  for (int pt = face.height; pt > 1 && RowsNeeded(font) > face.height; --pt)
    TTF_SetFontSize(font, pt - 1);
  s.font = font;
  s.metrics.height = face.height;
  s.metrics.averageWidth = std::max(1, Advance(font, '0'));
  s.metrics.maxCharWidth = std::max(s.metrics.averageWidth, Advance(font, 'W'));
  s.metrics.blankWidth = Advance(font, ' ');
  s.metrics.fixedPitch = TTF_FontFaceIsFixedWidth(font) != 0;
  // Centres the line in its cell: height 16 with 13 rows needed gives 1 blank row above. The clamp
  // covers a font still too tall at the smallest size.
  s.yOffset = std::max(0, (face.height - RowsNeeded(font)) / 2);
  return &s;
}

const TtfFonts::Glyph& TtfFonts::GlyphOf(Sized& sized, unsigned char c) {
  auto it = sized.glyphs.find(c);
  if (it != sized.glyphs.end()) return it->second;
  // Stored before rendering, so control characters and failed renders stay cached as empty glyphs,
  // which Draw paints as plain background.
  Glyph& g = sized.glyphs[c];
  if (c < 32 || c == 127) return g;
  // With white on black, the red value of a palette entry is directly the coverage, 0 to 255.
  SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
  // Bytes above 127 are taken as Latin-1, which is what they print as.
  SDL_Surface* rendered = TTF_RenderGlyph_Shaded(sized.font, c, white, black);
  if (!rendered) return g;
  if (rendered->format->BitsPerPixel == 8 && rendered->format->palette) {
    g.width = rendered->w;
    g.height = rendered->h;
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    SDL_LockSurface(rendered);
    const SDL_Color* palette = rendered->format->palette->colors;
    int ncolors = rendered->format->palette->ncolors;
    for (int y = 0; y < g.height; ++y) {
      // Rows are stepped by the surface's pitch, which may exceed the width; the coverage array is
      // packed without padding.
      const auto* row = static_cast<const std::uint8_t*>(rendered->pixels) + y * rendered->pitch;
      for (int x = 0; x < g.width; ++x)
        g.coverage[static_cast<size_t>(y) * g.width + x] = row[x] < ncolors ? palette[row[x]].r : 0;
    }
    SDL_UnlockSurface(rendered);
  }
  SDL_FreeSurface(rendered);
  return g;
}

bool TtfFonts::Metrics(const FontFace& face, FontMetrics& out) {
  Sized* s = Get(face);
  if (!s) return false;
  out = s->metrics;
  return true;
}

// False means only that no font could be had, and the backend then draws the run itself. A run
// that is clipped away entirely still counts as drawn.
bool TtfFonts::Draw(Surface& surf, const FontFace& face, int x, int y, std::string_view text,
                    int cellWidth, std::uint32_t textPixel, std::uint32_t backPixel) {
  Sized* s = Get(face);
  if (!s) return false;
  const int cellHeight = s->metrics.height;
  if (cellWidth <= 0) return true;
  const PixelClip run = ClipToSurface(surf, x, y, static_cast<std::int64_t>(text.size()) * cellWidth, cellHeight);
  if (run.Empty()) return true;
  // From the first cell that reaches into the client area.
  for (size_t i = static_cast<size_t>((run.x0 - static_cast<std::int64_t>(x)) / cellWidth); i < text.size(); ++i) {
    // With x = -20, cells 8 wide and the clip starting at 0, the loop begins at i = 2, whose cell
    // starts at -4 and is half visible.
    const std::int64_t cellX = x + static_cast<std::int64_t>(i) * cellWidth;
    const PixelClip cell = ClipToSurface(surf, cellX, y, cellWidth, cellHeight);
    // The loop began at a visible cell, so an empty one means the rest lie past the right edge.
    if (cell.Empty()) break;
    const Glyph& g = GlyphOf(*s, static_cast<unsigned char>(text[i]));
    for (int py = cell.y0; py < cell.y1; ++py) {
      std::uint32_t* row = surf.pixels + static_cast<size_t>(py) * surf.pitch;
      const int gy = py - y - s->yOffset;
      for (int px = cell.x0; px < cell.x1; ++px) {
        const int cx = static_cast<int>(px - cellX);
        unsigned a = 0;
        // Pixels outside the glyph keep coverage 0 and get the background, so the whole cell is
        // overwritten. A glyph wider than its cell is cut off.
        if (gy >= 0 && gy < g.height && cx < g.width)
          a = g.coverage[static_cast<size_t>(gy) * g.width + cx];
        row[px] = a == 0 ? backPixel : a >= 255 ? textPixel : Blend(backPixel, textPixel, a);
      }
    }
  }
  return true;
}

// Applies the same vertical offset as Draw, so both agree on every pixel; positions outside the
// glyph report 0 and still succeed.
bool TtfFonts::Coverage(const FontFace& face, unsigned char c, int cx, int cy, unsigned* out) {
  Sized* s = Get(face);
  if (!s) return false;
  const Glyph& g = GlyphOf(*s, c);
  const int gy = cy - s->yOffset;
  *out = cx >= 0 && cx < g.width && gy >= 0 && gy < g.height ? g.coverage[static_cast<size_t>(gy) * g.width + cx] : 0;
  return true;
}

}  // namespace orvel::plat::sdl
