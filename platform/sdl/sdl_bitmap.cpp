// Windows bitmap files through SDL's reader, which knows every depth and
// compression of the format. The header's size is checked first, so a
// forged header never makes SDL allocate a huge surface.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_include.h"

namespace orvel::plat {

bool LoadBitmapFile(const char* path, Bitmap& out) {
  out = Bitmap();
  int width = 0, height = 0;
  std::FILE* file = OpenBitmapFile(path, &width, &height);
  if (!file) return false;
  SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
  if (!source) {
    std::fclose(file);
    NoteSystemError(ENOMEM);
    return false;
  }
  // SDL reads the file whose header was checked, and closes it.
  SDL_Surface* loaded = SDL_LoadBMP_RW(source, 1);
  if (!loaded) {
    NoteSystemError(EINVAL);
    return false;
  }
  const int depth = loaded->format ? loaded->format->BitsPerPixel : 0;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!rgb || rgb->w != width || rgb->h != height) {
    if (rgb) SDL_FreeSurface(rgb);
    NoteSystemError(EINVAL);
    return false;
  }
  out.width = width;
  out.height = height;
  out.bitsPerPixel = depth;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto* base = static_cast<const unsigned char*>(rgb->pixels);
  for (int row = 0; row < height; ++row) {
    // SDL's rows run top-down; ours start at the bottom.
    const auto* src = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(row) * rgb->pitch);
    std::uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
    for (int x = 0; x < width; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
  SDL_FreeSurface(rgb);
  return true;
}

}  // namespace orvel::plat
