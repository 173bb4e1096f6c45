// PNG snapshots through SDL_image: the pixels are wrapped as an RGB surface
// (no copy) and saved with the library's own encoder.
#include <SDL_image.h>

#include "platform/key_script.h"
#include "platform/sdl/sdl_include.h"

namespace orvel::plat {

bool WritePngFile(const char* path, const Surface& picture) {
  if (!path || !picture.pixels || picture.width <= 0 || picture.height <= 0 || picture.pitch < picture.width)
    return false;
  if (picture.width > kMaxClientSide || picture.height > kMaxClientSide) return false;
  SDL_Surface* wrap = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                                         picture.pitch * 4, SDL_PIXELFORMAT_RGB888);
  if (!wrap) return false;
  bool ok = IMG_SavePNG(wrap, path) == 0;
  SDL_FreeSurface(wrap);
  return ok;
}

}  // namespace orvel::plat
