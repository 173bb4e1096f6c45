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
namespace {

std::int32_t Le32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

int Le16(const unsigned char* p) { return p[0] | p[1] << 8; }

// The size the header declares; false when it is not a bitmap header or the
// size is out of bounds.
bool HeaderSize(std::FILE* file, int* width, int* height) {
  unsigned char head[26];
  if (std::fread(head, 1, sizeof head, file) != sizeof head || head[0] != 'B' || head[1] != 'M') return false;
  const std::int32_t infoSize = Le32(head + 14);
  std::int64_t w = 0, h = 0;
  if (infoSize == 12) {  // the old core header: 16-bit sizes
    w = Le16(head + 18);
    h = Le16(head + 20);
  } else if (infoSize >= 40) {
    w = Le32(head + 18);
    h = Le32(head + 22);
  } else {
    return false;
  }
  if (h < 0) h = -h;  // a top-down bitmap
  if (w < 1 || h < 1 || w > kMaxBitmapSide || h > kMaxBitmapSide) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

bool LoadBitmapFile(const char* path, Bitmap& out) {
  out = Bitmap();
  if (!path || !*path) {
    NoteSystemError(EINVAL);
    return false;
  }
  const std::string real = MapPath(path);
  std::FILE* file = OpenFile(path, "rb");
  if (!file) {
    NoteSystemError(errno);
    return false;
  }
  int width = 0, height = 0;
  const bool sane = HeaderSize(file, &width, &height);
  std::fclose(file);
  if (!sane) {
    NoteSystemError(EINVAL);
    return false;
  }
  SDL_Surface* loaded = SDL_LoadBMP(real.c_str());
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
