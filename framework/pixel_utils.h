// Colour triples in 32-bit pixels (bytes blue, green, red, 0) and comparing
// one cell of a raw block of cells.
#pragma once

#include <cstdint>

namespace orvel {

// Writes blue, green, red, 0 into the pixel's four bytes (when given) and
// returns the pixel.
std::uint32_t PackRGB(std::uint32_t* pixel, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue);
// Each output is optional.
void UnpackRGB(std::uint32_t pixel, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue);
// 1 when the cell at (x, y) equals value byte for byte; 0 outside the width
// and height, for a missing argument or a differing byte.
int CellEquals(int x, int y, const void* value, const void* cells, int width, int height,
               int cellBytes);

}  // namespace orvel
