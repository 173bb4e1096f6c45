// The engine's only source of chance: the classic 15-bit generator, seeded
// once at start-up, so a seeded run repeats on every machine.
#pragma once

#include <cstdint>

namespace orvel {

// The generator's state: seed = seed * 214013 + 2531011. Only the functions
// here change it.
extern std::uint32_t gRandomState;
// Whether rolls are logged (the debug messages' switch, framework/text_facade.h).
extern unsigned char gDebugMessages;

// Seeds the generator from the local time (GetTimeSeed).
void SeedRandom();
// Seeds the generator with a given value (the host's --seed).
void SetRandomSeed(unsigned int seed);
// seconds x milliseconds of the local time.
int GetTimeSeed();
// The generator's next value, 0 to 32767.
inline int NextRandomValue() {
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int>((gRandomState >> 16) & 0x7fff);
}
// RandomInt for the calls the inline path leaves: max < min, a span wider
// than 32 bits and rolls while debug messages are on (which are logged).
int RandomIntLogged(int min, int max);
// An integer from min to max inclusive; max < min prints an error and gives 0.
// (The rules roll thousands of times a turn: a span that fits 32 bits is
// rolled here, dividing in 32 bits.)
inline int RandomInt(int min, int max) {
  const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
  if (span < 1 || span > INT32_MAX || gDebugMessages) return RandomIntLogged(min, max);
  const auto value = static_cast<std::uint32_t>(NextRandomValue());
  const auto size = static_cast<std::uint32_t>(span);
  // The commonest spans (a coin, the eight of a wander roll) are powers of
  // two, whose remainder is a mask: the same value without the division.
  const std::uint32_t offset = (size & (size - 1)) == 0 ? value & (size - 1) : value % size;
  return min + static_cast<int>(offset);
}

}  // namespace orvel
