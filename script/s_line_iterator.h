// CSLineIterator: the cells of a straight line from a start cell in one of
// the four directions, the start cell first. A plain value; the callers keep
// the cells that lie on their map.
#pragma once

#include <cstdint>

namespace orvel {

class CSLineIterator {
 public:
  // Direction (0 north, 1 east, 2 south, 3 west) and the number of cells;
  // the count of cells given is kept. 1.
  int Init(std::uint8_t direction, std::int16_t length);
  void SetStart(std::int16_t x, std::int16_t y);
  // 1 with the next cell, 2 once length cells were given, 0 for a direction
  // out of range.
  int Next(std::int16_t* x, std::int16_t* y);

 private:
  std::uint8_t direction_ = 0;
  std::int16_t length_ = 0;
  std::int16_t count_ = 0;
  std::int16_t startX_ = 0;
  std::int16_t startY_ = 0;
};

}  // namespace orvel
