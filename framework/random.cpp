/*
 * Holds the generator's state and the slower path of RandomInt, which checks the range and logs
 * the roll.
 */
#include "framework/random.h"

#include <cstdint>

#include "framework/text_facade.h"
#include "platform/platform.h"

namespace orvel {

std::uint32_t gRandomState = 1;

void SetRandomSeed(unsigned int seed) { gRandomState = seed; }

int GetTimeSeed() {
  plat::LocalTime t = plat::GetLocalTime();
  return t.second * t.millisecond;
}

void SeedRandom() { SetRandomSeed(static_cast<unsigned int>(GetTimeSeed())); }

int RandomIntLogged(int min, int max) {
  if (max < min) {
    // Returns before drawing, so a bad range leaves the generator's sequence where it was.
    PrintLineF("ERROR (RandomInt): Min %d > Max %d", min, max);
    return 0;
  }
  // In 64 bits: the span of a full-range call does not fit an int.
  const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
  // One draw and the same remainder as the inline path, so switching logging on does not change
  // the rolls.
  const std::int64_t offset = NextRandomValue() % span;
  int r = static_cast<int>(min + offset);
  DbgLog("Modified random number = %u", static_cast<unsigned>(r));
  return r;
}

}  // namespace orvel
