// The engine's only source of chance: the classic 15-bit generator, seeded
// once at start-up, so a seeded run repeats on every machine.
#pragma once

namespace orvel {

// An integer from min to max inclusive; max < min prints an error and gives 0.
int RandomInt(int min, int max);
// Seeds the generator from the local time (GetTimeSeed).
void SeedRandom();
// Seeds the generator with a given value (the host's --seed).
void SetRandomSeed(unsigned int seed);
// seconds x milliseconds of the local time.
int GetTimeSeed();
// The generator's next value, 0 to 32767.
int NextRandomValue();

}  // namespace orvel
