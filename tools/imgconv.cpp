// orvel-imgconv: turns BMP pictures (and PNG ones, when built with SDL2_image)
// into cell-array files of 32-bit pixels (blue, green, red, 0) with the rows
// stored bottom-up, as the engine keeps frames and images.
//
//   orvel-imgconv INPUT OUTPUT.til
//   orvel-imgconv --tiles W H [--first N] INPUT OUTPUT-PATTERN
//
// With --tiles the picture is cut into W x H tiles, left to right and top to
// bottom, written to OUTPUT-PATTERN with its one "%d" replaced by N, N+1, ...
#include <SDL.h>
#ifdef ORVEL_HAVE_SDL_IMAGE
#include <SDL_image.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/last_error.h"
#include "framework/number_utils.h"
#include "graphics/b_array.h"
#include "tools/tool_usage.h"

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // top row first, 0xAARRGGBB
};

bool LoadPicture(const char* path, Picture& picture) {
#ifdef ORVEL_HAVE_SDL_IMAGE
  SDL_Surface* loaded = IMG_Load(path);
#else
  SDL_Surface* loaded = SDL_LoadBMP(path);
#endif
  if (!loaded) {
    std::fprintf(stderr, "orvel-imgconv: cannot read %s: %s\n", path, SDL_GetError());
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    std::fprintf(stderr, "orvel-imgconv: cannot convert %s: %s\n", path, SDL_GetError());
    return false;
  }
  picture.width = argb->w;
  picture.height = argb->h;
  picture.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * argb->pitch);
    std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)], row,
                sizeof(std::uint32_t) * static_cast<std::size_t>(argb->w));
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

// Writes the w x h part of the picture whose top-left pixel is (left, top).
bool WriteCells(const Picture& picture, int left, int top, int w, int h, const std::string& path) {
  orvel::CBArray cells;
  if (!cells.Init(w, h, 4)) {
    std::fprintf(stderr, "orvel-imgconv: a %d x %d picture is too large\n", w, h);
    return false;
  }
  for (int y = 0; y < h; ++y) {
    // Cell row 0 is the bottom row of the picture.
    const std::uint32_t* row =
        &picture.pixels[static_cast<std::size_t>(top + h - 1 - y) * static_cast<std::size_t>(picture.width)];
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[left + x];
      // A pixel's blue, green and red bytes, as the cell file stores them.
      const unsigned char cell[4] = {orvel::WrapCast<unsigned char>(p), orvel::WrapCast<unsigned char>(p >> 8),
                                     orvel::WrapCast<unsigned char>(p >> 16), 0};
      cells.SetCell(cell, x, y);
    }
  }
  if (!cells.Save(path.c_str())) {
    std::fprintf(stderr, "orvel-imgconv: %s\n", orvel::gLastError);
    return false;
  }
  return true;
}

// The pattern with its one "%d" replaced by n; empty when it has no single %d.
std::string Numbered(const std::string& pattern, int n) {
  std::size_t at = pattern.find("%d");
  if (at == std::string::npos || pattern.find('%', at + 2) != std::string::npos ||
      pattern.find('%') != at)
    return std::string();
  return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

const char kUsage[] =
    "usage: orvel-imgconv INPUT OUTPUT.til\n"
    "       orvel-imgconv --tiles W H [--first N] INPUT OUTPUT-PATTERN\n"
    "\n"
    "Turns a BMP or PNG picture into cell-array files of 32-bit frames.\n"
    "Without --tiles the whole picture becomes one file. With --tiles it is cut\n"
    "into W x H frames, left to right, then top to bottom, and frame N, N+1, ...\n"
    "is written to OUTPUT-PATTERN with its one %d replaced by the number\n"
    "(--first N, default 1): a strip of 32 x 32 frames with --first 5 gives\n"
    "5.til, 6.til, ... W and H must be the frame size the tile set's FS: line\n"
    "names. Every pixel is kept as it is: no colour is transparent.\n";

int Usage(bool asked = false) { return orvel::tools::PrintUsage(kUsage, asked); }

bool PositiveNumber(const char* text, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v <= 0 || v > 1 << 20) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (orvel::tools::AskedForHelp(argc, argv)) return Usage(true);
  int tileW = 0, tileH = 0, first = 1;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--tiles" && i + 2 < argc) {
      if (!PositiveNumber(argv[i + 1], &tileW) || !PositiveNumber(argv[i + 2], &tileH)) return Usage();
      i += 2;
    } else if (arg == "--first" && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (*end || v < 0 || v > 65535) return Usage();
      first = static_cast<int>(v);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != 2) return Usage();

  Picture picture;
  if (!LoadPicture(files[0], picture)) return 1;
  if (tileW == 0) return WriteCells(picture, 0, 0, picture.width, picture.height, files[1]) ? 0 : 1;

  if (Numbered(files[1], 0).empty()) return Usage();
  if (picture.width < tileW || picture.height < tileH) {
    std::fprintf(stderr, "orvel-imgconv: %s is smaller than one tile\n", files[0]);
    return 1;
  }
  int n = first;
  for (int top = 0; top + tileH <= picture.height; top += tileH)
    for (int left = 0; left + tileW <= picture.width; left += tileW)
      if (!WriteCells(picture, left, top, tileW, tileH, Numbered(files[1], n++))) return 1;
  return 0;
}
