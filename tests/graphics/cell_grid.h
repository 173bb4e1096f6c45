// Small 1-byte-cell arrays written as text rows (row 0 first), so a test can
// state the exact expected cells; and pixels by their colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/pixel_utils.h"
#include "graphics/b_array.h"

namespace orvel::test {

using Rows = std::vector<std::string>;

inline void SetRows(CBArray& array, const Rows& rows) {
  array.Init(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) array.SetCell(&rows[y][x], x, y);
}

inline Rows GetRows(const CBArray& array) {
  Rows rows;
  for (int y = 0; y < array.Height(); ++y) {
    std::string row;
    for (int x = 0; x < array.Width(); ++x) {
      char c = 0;
      array.GetCell(&c, x, y);
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

// A 32-bit pixel of (red, green, blue).
inline std::uint32_t Rgb(int red, int green, int blue) {
  std::uint32_t px = 0;
  PackRGB(&px, static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(blue));
  return px;
}

}  // namespace orvel::test
