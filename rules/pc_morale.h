// CPCMorale: the rule of spending morale points, embedded in the game object.
// Minimal for now: the two constants of the rule; its operations on the
// player record come with the morale rules.
#pragma once

#include <cstdint>

namespace orvel {

class CPCMorale {
 public:
  CPCMorale() = default;

  std::uint8_t useMaximum = 5;
  std::uint8_t usePercent = 10;
};

}  // namespace orvel
