// A headless main window whose client pixels a test reads back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/app_window.h"
#include "platform/host_options.h"
#include "platform/platform.h"

namespace orvel::test {

// Opens the main window headless, fills it with a known colour and reads its pixels back. A test
// calls OpenWindow first, since the painting and reading methods all reach the surface through the
// global gMainWindow, which TearDown resets after shutting the platform down.
class HeadlessWindow : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kBackground = 0x00123456;

  void OpenWindow(int width, int height) {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    gMainWindow = plat::kNoWindow;
    ASSERT_EQ(CreateMainWindow(0, 0, width, height), 1);
    Paint(kBackground);
  }
  void TearDown() override {
    plat::Shutdown();
    gMainWindow = plat::kNoWindow;
  }
  void Paint(std::uint32_t pixel) {
    plat::Surface* s = plat::GetWindowSurface(gMainWindow);
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) s->pixels[y * s->pitch + x] = pixel;
  }
  // The pitch counts pixels, not bytes: with a pitch of 8, (3, 2) is element 19. Coordinates must
  // lie inside the client area, as nothing here checks them.
  std::uint32_t At(int x, int y) const {
    plat::Surface* s = plat::GetWindowSurface(gMainWindow);
    return s->pixels[y * s->pitch + x];
  }
  // The whole client area, row by row from the top.
  std::vector<std::uint32_t> Pixels() const {
    plat::Surface* s = plat::GetWindowSurface(gMainWindow);
    std::vector<std::uint32_t> all;
    // Copying by width leaves out any pitch padding, so (x, y) lands at y * width + x.
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) all.push_back(s->pixels[y * s->pitch + x]);
    return all;
  }
};

}  // namespace orvel::test
