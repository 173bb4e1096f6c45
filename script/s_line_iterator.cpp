/*
 * Works out each cell of a straight line from the start cell and the number of cells already
 * given.
 */
#include "script/s_line_iterator.h"
#include "framework/number_utils.h"

namespace orvel {

int CSLineIterator::Init(std::uint8_t direction, std::int16_t length) {
  direction_ = direction;
  length_ = length;
  return 1;
}

void CSLineIterator::SetStart(std::int16_t x, std::int16_t y) {
  startX_ = x;
  startY_ = y;
}

int CSLineIterator::Next(std::int16_t* x, std::int16_t* y) {
  if (count_ >= length_) return 2;
  if (direction_ > 3) return 0;
  // From (5, 5) in direction 1, the third call has count_ 2 and gives (7, 5).
  int cx = startX_, cy = startY_;
  switch (direction_) {
    case 0: cy -= count_; break;
    case 1: cx += count_; break;
    case 2: cy += count_; break;
    default: cx -= count_; break;
  }
  if (x) *x = SaturateCast<std::int16_t>(cx);
  if (y) *y = SaturateCast<std::int16_t>(cy);
  count_ = SaturateCast<std::int16_t>(count_ + 1);
  return 1;
}

}  // namespace orvel
