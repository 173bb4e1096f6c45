// The one place SDL is included, with what the SDL backend's files share.
// Private to platform/sdl/.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_internal.h"

namespace orvel::plat::sdl {

// The virtual-key code of an SDL key, 0 for keys the engine has no code for.
std::uint32_t VirtualKeyOf(const SDL_Keysym& key);
// Whether the key's character must travel in lParam (TranslateMessage makes
// the characters of letters, digits and the named keys itself).
bool NeedsTypedChar(std::uint32_t vk);
// The character a key types without a text event (US placement).
char FallbackChar(const SDL_Keysym& key, std::uint32_t vk);

// Picks how the window surface reaches the screen: the fastest the machine
// has (no software OpenGL when there is no GPU). Called once, before the
// window is made.
void ChoosePresentPath();

// A symbol of a shared library that SDL opens too (the sound or display
// library), for quieting its lines before SDL starts it: the library is
// loaded here first, so SDL gets the same one, and stays loaded, so what is
// set through the symbol stays set. Null when either is missing.
void* SharedLibrarySymbol(const char* library, const char* symbol);

// Monospaced TrueType fonts at the heights the engine asks for.
class TtfFonts {
 public:
  // Null when SDL_ttf cannot start or the font file is missing.
  static std::unique_ptr<TtfFonts> Open();
  ~TtfFonts();
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;
  // False when no font of that size could be made.
  bool Metrics(const FontFace& face, FontMetrics& out);
  bool Draw(Surface& surface, const FontFace& face, int x, int y, std::string_view text,
            int cellWidth, std::uint32_t textPixel, std::uint32_t backPixel);
  // The glyph's coverage (0 to 255) of pixel (cx, cy) of its cell as Draw
  // puts it there; false when no font of that size could be made.
  bool Coverage(const FontFace& face, unsigned char c, int cx, int cy, unsigned* out);

 private:
  TtfFonts() = default;
  struct Glyph {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
  };
  struct Sized {
    TTF_Font* font = nullptr;
    FontMetrics metrics;
    int yOffset = 0;  // centres the font's line in the asked cell
    std::map<unsigned char, Glyph> glyphs;
  };
  Sized* Get(const FontFace& face);
  const Glyph& GlyphOf(Sized& sized, unsigned char c);

  std::string regular_, bold_;
  std::map<std::pair<int, bool>, Sized> sized_;
};

}  // namespace orvel::plat::sdl
