// CCircleIterator: rings of cells around a centre.
#include "world/circle_iterator.h"
#include "framework/number_utils.h"

namespace orvel {

int CCircleIterator::Init(std::int8_t startRadius, std::int8_t maxRadius) {
  radius_ = startRadius;
  maxRadius_ = maxRadius;
  ResetSide();
  return 1;
}

int CCircleIterator::NextOnSide(std::int8_t* offset) {
  if (step_ >= radius_) return 3;
  const int d = radius_ - walk_ / 2;
  const bool valid = walk_ <= d && d > step_;
  // The offset is kept in a signed byte: past a radius of 84 it wraps, as it always has.
  if (valid && offset) *offset = WrapCast<std::int8_t>(d);
  walk_ = CheckedCast<std::int8_t>(step_ < 0 ? walk_ - 1 : walk_ + 1);
  ++step_;
  return valid ? 1 : 2;
}

int CCircleIterator::Next(std::int16_t* x, std::int16_t* y) {
  std::int8_t d = 0;
  for (;;) {
    const int r = NextOnSide(&d);
    if (r == 1) break;
    if (r == 2) continue;
    if (side_ > 3) return 0;
    if (side_ < 3) {
      ++side_;
    } else {
      if (radius_ >= maxRadius_) return 3;
      ++radius_;
      side_ = 0;
    }
    ResetSide();
  }
  const int k = step_ - 1;
  int dx = 0, dy = 0;
  switch (side_) {
    case 0: dx = k, dy = -d; break;
    case 1: dx = d, dy = k; break;
    case 2: dx = -k, dy = d; break;
    case 3: dx = -d, dy = -k; break;
    default: return 0;
  }
  if (x) *x = SaturateCast<std::int16_t>(centerX_ + dx);
  if (y) *y = SaturateCast<std::int16_t>(centerY_ + dy);
  return 1;
}

}  // namespace orvel
