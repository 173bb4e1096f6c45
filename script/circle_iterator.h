// CCircleIterator: the cells of rings around a centre, ring by ring from a
// start radius to a maximum, each ring walked side by side (north, east,
// south, west) so that rings 1 to r together cover a filled, roughly round
// area. The centre itself never comes out. A plain value; the callers keep
// the cells that lie on their map.
#pragma once

#include <cstdint>

namespace orvel {

class CCircleIterator {
 public:
  // Results of NextOnSide and Next.
  static constexpr int kCorrupt = 0, kCell = 1, kNoCell = 2, kEnd = 3;

  // Radius and maximum; the current side restarts (a fresh iterator is on
  // the north side). 1.
  int Init(std::int8_t start, std::int8_t maximum);
  void SetCenter(std::int16_t x, std::int16_t y);
  void ResetSide();
  // One step along the current side: kCell with the side's distance for it,
  // kNoCell when the step gives none, kEnd when the side is walked.
  int NextOnSide(std::int8_t* offset);
  // The next cell: kCell, kEnd once the maximum ring is walked, kCorrupt for
  // a side out of range.
  int Next(std::int16_t* x, std::int16_t* y);
  std::int8_t GetRadius() const { return radius_; }
  void GetCenter(std::int16_t* x, std::int16_t* y) const;

 private:
  std::int8_t radius_ = 0;
  std::int8_t walk_ = 0;  // |step|: down to 0 and up again along the side
  std::int8_t step_ = 0;  // -radius to radius - 1
  std::uint8_t side_ = 0;
  std::int16_t centerX_ = 0;
  std::int16_t centerY_ = 0;
  std::int8_t maxRadius_ = 0;
};

}  // namespace orvel
