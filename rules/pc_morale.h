// CPCMorale: the rule of earning and spending morale points, embedded in the
// game object. The points themselves (a total and per-category values) live
// in the player record; every operation works on the record it is given.
#pragma once

#include <cstdint>

namespace orvel {

class CPC;

class CPCMorale {
 public:
  CPCMorale() = default;

  // Brings the categories down to the total after spending: 1 when they
  // agree afterwards, 0 after an error (the total then reset).
  int Update(CPC* pc) const;
  // Points into one category (and the total), limited by a cap above 0.
  int Add(CPC* pc, int category, int points, int cap) const;
  // Spends morale for one roll: the points spent.
  int Use(CPC* pc) const;
  // The morale line of the stats list. 1, or 0 for a category list without
  // its values.
  int Display(const CPC* pc) const;
  // Total and categories to 0.
  int Reset(CPC* pc) const;

  std::uint8_t useMaximum = 5;
  std::uint8_t usePercent = 10;
};

}  // namespace orvel
