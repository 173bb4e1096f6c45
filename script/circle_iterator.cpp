/*
 * Walks rings of cells as four sides, one small integer step at a time, keeping its place in the
 * object between calls. Next asks NextOnSide for a distance, moves to the next side or ring when
 * one ends, and turns the distance into a map position.
 */
#include "script/circle_iterator.h"

namespace orvel {

int CCircleIterator::Init(std::int8_t start, std::int8_t maximum) {
  radius_ = start;
  maxRadius_ = maximum;
  ResetSide();
  return 1;
}

void CCircleIterator::SetCenter(std::int16_t x, std::int16_t y) {
  centerX_ = x;
  centerY_ = y;
}

void CCircleIterator::ResetSide() {
  walk_ = radius_;
  step_ = static_cast<std::int8_t>(-radius_);
}

int CCircleIterator::NextOnSide(std::int8_t* offset) {
  // Radius 0 ends here at once, so the centre is never given. For radius 2, step -2 gives no cell
  // and steps -1, 0 and 1 give distance 2.
  if (step_ >= radius_) return kEnd;
  const auto d = static_cast<std::int8_t>(radius_ - walk_ / 2);
  const bool valid = walk_ <= d && d > step_;
  if (valid && offset) *offset = d;
  walk_ = static_cast<std::int8_t>(step_ < 0 ? walk_ - 1 : walk_ + 1);
  step_ = static_cast<std::int8_t>(step_ + 1);
  return valid ? kCell : kNoCell;
}

int CCircleIterator::Next(std::int16_t* x, std::int16_t* y) {
  std::int8_t d = 0;
  for (;;) {
    if (side_ > 3) return kCorrupt;
    const int result = NextOnSide(&d);
    if (result == kCell) break;
    if (result == kNoCell) continue;
    if (side_ < 3) {
      ++side_;
    } else {
      // At or past the maximum: a start above it ends at once too.
      if (radius_ >= maxRadius_) return kEnd;
      ++radius_;
      side_ = 0;
    }
    ResetSide();
  }
  // NextOnSide has already moved step_ on, hence the minus one.
  const int k = step_ - 1;  // the step that gave the cell
  int cx = centerX_, cy = centerY_;
  switch (side_) {
    case 0: cx += k, cy -= d; break;
    case 1: cx += d, cy += k; break;
    case 2: cx -= k, cy += d; break;
    default: cx -= d, cy -= k; break;
  }
  if (x) *x = static_cast<std::int16_t>(cx);
  if (y) *y = static_cast<std::int16_t>(cy);
  return kCell;
}

void CCircleIterator::GetCenter(std::int16_t* x, std::int16_t* y) const {
  if (x) *x = centerX_;
  if (y) *y = centerY_;
}

}  // namespace orvel
