// picture_compare MADE EXPECTED: exits 0 when the two pictures (PNG or BMP)
// hold the same pixels, 1 with the first differing pixel otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>

namespace {

// Converts to one 32-bit format, so that files stored with different depths or palettes can be
// compared pixel by pixel. Null means that reading or converting failed; otherwise the caller
// frees the surface.
SDL_Surface* Load(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) return nullptr;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  return rgb;
}

// Rows are stepped by pitch, which counts bytes and may exceed four times the width. The mask
// drops the unused top byte, which must not count as a difference.
std::uint32_t At(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture_compare MADE EXPECTED\n");
    return 2;
  }
  SDL_Surface* made = Load(argv[1]);
  SDL_Surface* expected = Load(argv[2]);
  int rc = 0;
  if (!made || !expected) {
    // When both fail, the first file is the one named.
    std::printf("cannot read %s\n", made ? argv[2] : argv[1]);
    rc = 1;
  } else if (made->w != expected->w || made->h != expected->h) {
    std::printf("made %d x %d, checked in %d x %d\n", made->w, made->h, expected->w, expected->h);
    rc = 1;
  } else {
    long differ = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < made->h; ++y)
      for (int x = 0; x < made->w; ++x)
        if (At(made, x, y) != At(expected, x, y)) {
          // The scan goes row by row from the top, so this keeps the topmost difference, and the
          // leftmost within its row.
          if (differ++ == 0) fx = x, fy = y;
        }
    if (differ) {
      std::printf("%ld pixels differ, the first at (%d, %d): made %06X, checked in %06X\n", differ, fx, fy,
                  At(made, fx, fy), At(expected, fx, fy));
      rc = 1;
    }
  }
  // Each outcome after loading comes through here, which is why the branches set rc instead of
  // returning.
  if (made) SDL_FreeSurface(made);
  if (expected) SDL_FreeSurface(expected);
  return rc;
}
