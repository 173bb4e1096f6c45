// Dice rolls, percent tests and percent arithmetic: every random outcome of
// the rules is decided here, with the engine's exact truncations.
#pragma once

#include <cstdint>

namespace orvel {

// base + count rolls of 1..sides; more than 50 dice or 0 sides refused (0).
int DiceRoll(int count, int sides, int base);
// DiceRoll of an amount of damage or healing, not below 0: a negative bonus
// makes a weak blow do nothing, never the opposite (a hit that heals).
int DamageRoll(int count, int sides, int base);
// One roll of 1..100 on every call; 1 when it is at most the chance.
int CheckPercentChance(int chance);
int DiceRollAverage(int count, int sides, int base);
int ApproxDistance(int a, int b);
// a / b x 100, truncated, low 16 bits; negative inputs or b == 0 give 0.
std::uint16_t CalcPercent(int a, int b);
// value x percent x 0.01 with 0.01 in single precision, truncated; at least 1.
int PercentOf(std::uint16_t value, int percent);

}  // namespace orvel
