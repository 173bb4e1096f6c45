// Map cell files and tile maps written out by hand, so a test states the
// exact ids (row 0 first) and bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/b_array.h"
#include "graphics/tile_map.h"

namespace orvel::test {

// The bytes of a cell-array file of 16-bit cells: height before width, each
// cell low byte first.
inline std::string MapFileBytes(int width, int height, const std::vector<std::uint16_t>& ids) {
  std::string bytes = "QUILLBARROW977 B1 V1\n" + std::to_string(height) + " " + std::to_string(width) +
                      " 2\n<Data>\n";
  for (std::uint16_t id : ids) {
    bytes += static_cast<char>(id & 0xff);
    bytes += static_cast<char>(id >> 8);
  }
  return bytes;
}

// width x height cells numbered from first, row by row.
inline std::vector<std::uint16_t> Numbered(int width, int height, std::uint16_t first) {
  std::vector<std::uint16_t> ids;
  for (int i = 0; i < width * height; ++i) ids.push_back(static_cast<std::uint16_t>(first + i));
  return ids;
}

inline std::unique_ptr<CTileMap> MakeMap(int width, int height, const std::vector<std::uint16_t>& ids,
                                         int startX, int startY) {
  auto map = std::make_unique<CTileMap>();
  CBArray* cells = map->CreateArray();
  cells->Init(width, height, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) cells->SetCell(&ids[static_cast<std::size_t>(x + y * width)], x, y);
  map->startX = static_cast<std::int16_t>(startX);
  map->startY = static_cast<std::int16_t>(startY);
  return map;
}

}  // namespace orvel::test
