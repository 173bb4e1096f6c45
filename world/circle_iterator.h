// CCircleIterator: the cells of rings around a centre, ring by ring from a
// start radius to a maximum; each ring is walked side by side (north, east,
// south, west), so rings 1 to r together cover a roughly circular area. The
// centre itself (ring 0) never comes out; cells may lie outside any map.
#pragma once

#include <cstdint>
#include "framework/number_utils.h"

namespace orvel {

class CCircleIterator {
 public:
  // Always 1; a fresh iterator starts on the north side.
  int Init(std::int8_t startRadius, std::int8_t maxRadius);
  void SetCenter(std::int16_t x, std::int16_t y) {
    centerX_ = x;
    centerY_ = y;
  }
  void ResetSide() {
    walk_ = radius_;
    // In the iterator's signed byte: a radius of -128 stays -128.
    step_ = WrapCast<std::int8_t>(-radius_);
  }
  // 1 with the side's perpendicular distance when the step gives a cell, 2
  // when it gives none, 3 when the side is finished.
  int NextOnSide(std::int8_t* offset);
  // 1 with the next cell, 3 once the maximum radius has been walked, 0 for
  // a corrupt side.
  int Next(std::int16_t* x, std::int16_t* y);
  int GetRadius() const { return radius_; }
  void GetCenter(std::int16_t* x, std::int16_t* y) const {
    if (x) *x = centerX_;
    if (y) *y = centerY_;
  }

 private:
  std::int8_t radius_ = 0;
  std::int8_t walk_ = 0;
  std::int8_t step_ = 0;
  std::uint8_t side_ = 0;
  std::int16_t centerX_ = 0;
  std::int16_t centerY_ = 0;
  std::int8_t maxRadius_ = 0;
};

}  // namespace orvel
