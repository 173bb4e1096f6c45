// What the X server shows of a window, found by its title: for the tests
// that run the SDL backend under with_display.sh's private Xvfb server.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvel::test {

// The window's top-left width x height pixels as 0x00RRGGBB, row by row
// (empty when it is not found).
std::vector<std::uint32_t> ScreenPixels(const std::string& title, int width, int height);
// The window's size (0 x 0 when it is not found).
std::pair<int, int> ScreenWindowSize(const std::string& title);

}  // namespace orvel::test
