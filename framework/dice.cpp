/*
 * Turns dice, chances and percentages into whole numbers. Rolls and percent tests draw from
 * RandomInt, one call per die or test, while the averages, distances and percentages are plain
 * arithmetic without state.
 */
#include "framework/dice.h"

#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"

namespace orvel {

namespace {
constexpr int kMaxDice = 50;
// Held in single precision on purpose: 50 percent of 100 is 49.
constexpr float kHundredth = 0.01f;
constexpr float kHundred = 100.0f;
}  // namespace

// No dice, or a negative count, give just the base, whatever the sides. A refused roll gives 0,
// not the base.
int DiceRoll(int count, int sides, int base) {
  if (count > kMaxDice) {
    PrintLineF("ERROR (DiceRoll): Amount %d > max of %d", count, kMaxDice);
    return 0;
  }
  if (sides == 0 && count > 0) {
    PrintLineF("ERROR (DiceRoll): Type %d > min of 1 when amount < 1", sides);
    return 0;
  }
  // Summed wide: a base near the int limit plus the dice stays at the limit.
  std::int64_t total = base;
  for (int i = 0; i < count; ++i) total += RandomInt(1, sides);
  return SaturateCast<int>(total);
}

int DamageRoll(int count, int sides, int base) {
  const int rolled = DiceRoll(count, sides, base);
  return rolled < 0 ? 0 : rolled;
}

int CheckPercentChance(int chance) { return RandomInt(1, 100) <= chance ? 1 : 0; }

// Half the sides, rounded down but at least 1, stands for each die: 3 dice of 6 plus 2 give 3 * 3
// + 2 = 11.
int DiceRollAverage(int count, int sides, int base) {
  const int half = sides / 2;
  return SaturateCast<int>(std::int64_t{base} + std::int64_t{count} * (half > 1 ? half : 1));
}

// The larger value plus half the smaller: 3 and 4 give 4 + 1 = 5. No absolute value is taken here.
int ApproxDistance(int a, int b) { return a > b ? a + b / 2 : b + a / 2; }

std::uint16_t CalcPercent(int a, int b) {
  if (a < 0 || b <= 0) return 0;
  // Dividing first matters to the truncation: 29 of 100 gives 28, as 0.29 * 100 falls just below
  // 29 in double.
  double ratio = static_cast<double>(a) / static_cast<double>(b);
  return SaturateCast<std::uint16_t>(static_cast<long long>(ratio * static_cast<double>(kHundred)));
}

int PercentOf(std::uint16_t value, int percent) {
  long double product = static_cast<long double>(value) * static_cast<long double>(percent) *
                        static_cast<long double>(kHundredth);
  long long result = static_cast<long long>(product);
  return result < 1 ? 1 : SaturateCast<int>(result);
}

}  // namespace orvel
