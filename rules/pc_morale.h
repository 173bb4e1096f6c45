// CPCMorale: the rule of spending morale points, embedded in the game object.
// Minimal for now: the two constants of the rule; its operations on the
// player record come with the morale rules.
#pragma once

#include <cstdint>

namespace orvel {

class CPC;

class CPCMorale {
 public:
  CPCMorale() = default;

  // The morale line of the stats list (ui/info_seams.cpp). 1, or 0 for a
  // category list without its values.
  int Display(const CPC* pc) const;

  std::uint8_t useMaximum = 5;
  std::uint8_t usePercent = 10;
};

}  // namespace orvel
