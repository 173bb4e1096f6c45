/*
 * Packs and unpacks colours through a fixed byte order in memory, and compares one cell of a raw
 * row-by-row grid with a given value.
 */
#include "framework/pixel_utils.h"

#include <cstring>

namespace orvel {

std::uint32_t PackRGB(std::uint32_t* pixel, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue) {
  const unsigned char bytes[4] = {blue, green, red, 0};
  std::uint32_t value;
  // Copying bytes keeps the memory order the same on every machine; on a little-endian one, red 1,
  // green 2, blue 3 reads as 0x00010203.
  std::memcpy(&value, bytes, sizeof value);
  if (pixel) *pixel = value;
  return value;
}

void UnpackRGB(std::uint32_t pixel, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue) {
  unsigned char bytes[4];
  std::memcpy(bytes, &pixel, sizeof bytes);
  if (blue) *blue = bytes[0];
  if (green) *green = bytes[1];
  if (red) *red = bytes[2];
}

int CellEquals(int x, int y, const void* value, const void* cells, int width, int height,
               int cellBytes) {
  if (!value || !cells || cellBytes <= 0) return 0;
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Widened before multiplying so a large grid does not overflow int. With width 10 and 4-byte
  // cells, (2, 3) starts at byte 4 * (2 + 30) = 128.
  const auto* cell = static_cast<const unsigned char*>(cells) +
                     static_cast<long long>(cellBytes) * (x + static_cast<long long>(y) * width);
  return std::memcmp(cell, value, static_cast<std::size_t>(cellBytes)) == 0 ? 1 : 0;
}

}  // namespace orvel
