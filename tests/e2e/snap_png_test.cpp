// snap: lines write a PNG when the name ends in ".png" (any case) and the
// 24-bit BMP otherwise: the demo is played headless, snapped both ways at
// one moment, and the PNG, read back through SDL_image, holds the BMP's
// pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// The PNG's pixels as 0x00RRGGBB, top row first; false when it cannot be read.
bool LoadPng(const fs::path& path, test::Bitmap& out) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return false;
  out.width = rgb->w;
  out.height = rgb->h;
  out.pixels.resize(static_cast<std::size_t>(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) out.pixels[static_cast<std::size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(rgb);
  return true;
}

TEST(SnapPng, APngNameWritesAPngHoldingTheBmpSnapshotsPixels) {
  fs::path work = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" / "snap_png";
  fs::remove_all(work);
  fs::create_directories(work / "DATA1");
  fs::copy(ORVEL_DEMO_DATA, work / "DATA1", fs::copy_options::recursive);
  // Into a new game on the overhead map: tiles, text and the sidebar.
  std::ofstream(work / "keys.txt") << "1\nwait:500\nsnap:" << (work / "shot.bmp").string() << "\nsnap:"
                                   << (work / "shot.png").string() << "\nsnap:" << (work / "upper.PNG").string()
                                   << "\n";
  pid_t host = test::Spawn(
      {std::string(ORVEL_BINARY_DIR) + "/orvel", "--headless", "--dir", work.string(), "--keys",
       (work / "keys.txt").string()},
      {});
  ASSERT_NE(host, 0);
  ASSERT_EQ(test::WaitFor(host, std::chrono::seconds(30)), 0);

  test::Bitmap bmp;
  ASSERT_TRUE(test::ParseBmp(test::ReadFile((work / "shot.bmp").string()), bmp));
  for (const char* name : {"shot.png", "upper.PNG"}) {
    SCOPED_TRACE(name);
    std::string bytes = test::ReadFile((work / name).string());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    test::Bitmap png;
    ASSERT_TRUE(LoadPng(work / name, png)) << IMG_GetError();
    ASSERT_EQ(png.width, bmp.width);
    ASSERT_EQ(png.height, bmp.height);
    for (auto& p : bmp.pixels) p &= 0xFFFFFF;
    EXPECT_TRUE(png.pixels == bmp.pixels);
    // The picture is the game's, not a blank one.
    std::uint32_t first = png.pixels[0];
    bool varied = false;
    for (std::uint32_t p : png.pixels) varied = varied || p != first;
    EXPECT_TRUE(varied);
  }
}

}  // namespace
}  // namespace orvel
