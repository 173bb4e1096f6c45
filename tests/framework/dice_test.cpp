/*
 * Checks the percent, dice and distance arithmetic with fixed numbers, including refused arguments
 * and results held at the int limits. Rolls come from one shared random sequence, so SetRandomSeed
 * is called before the rolls whose range or draw count is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dice.h"
#include "framework/random.h"
#include "framework/text_facade.h"

namespace orvel {
namespace {

TEST(Dice, PercentArithmeticTruncatesLikeTheEngine) {
  struct Case {
    std::uint16_t value;
    int percent;
    int expected;
  } cases[] = {{100, 50, 49}, {200, 50, 99}, {10, 0, 1}, {1000, 10, 99}, {100, 100, 99}, {400, 25, 99}};
  // Whole results come out one lower, 50 percent of 100 being 49, while 0 percent of 10 gives 1
  // and not 0.
  for (const Case& c : cases) EXPECT_EQ(PercentOf(c.value, c.percent), c.expected) << c.value << " " << c.percent;
  EXPECT_EQ(CalcPercent(1, 3), 33);
  EXPECT_EQ(CalcPercent(5, 0), 0);
  EXPECT_EQ(CalcPercent(-1, 5), 0);
  EXPECT_EQ(DiceRollAverage(3, 1, 0), 3);
  EXPECT_EQ(DiceRollAverage(2, 7, 1), 7);
  EXPECT_EQ(ApproxDistance(4, 2), 5);
  EXPECT_EQ(ApproxDistance(2, 4), 5);
}

TEST(Dice, RollsAndRefusals) {
  TakeCapturedLines();
  // A refused roll returns 0, not the base of 3.
  EXPECT_EQ(DiceRoll(51, 6, 3), 0);
  EXPECT_EQ(DiceRoll(1, 0, 3), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (DiceRoll): Amount 51 > max of 50",
                                                           "ERROR (DiceRoll): Type 0 > min of 1 when amount < 1"}));
  EXPECT_EQ(DiceRoll(0, 0, 7), 7);
  // A base at the int limit plus the dice stays at the limit.
  EXPECT_EQ(DiceRoll(2, 6, INT32_MAX), INT32_MAX);
  EXPECT_EQ(DiceRollAverage(50, INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(DiceRollAverage(-50, INT32_MAX, INT32_MIN), INT32_MIN);
  SetRandomSeed(1);
  for (int i = 0; i < 200; ++i) {
    int r = DiceRoll(50, 6, 2);
    // 50 dice of 6 plus the base 2 span 50 + 2 = 52 to 300 + 2 = 302.
    ASSERT_GE(r, 52);
    ASSERT_LE(r, 302);
  }
  // Both extremes still draw one number each.
  SetRandomSeed(5);
  int first = NextRandomValue();
  SetRandomSeed(5);
  EXPECT_EQ(CheckPercentChance(100), 1);
  EXPECT_EQ(CheckPercentChance(0), 0);
  SetRandomSeed(5);
  NextRandomValue();
  NextRandomValue();
  int third = NextRandomValue();
  SetRandomSeed(5);
  CheckPercentChance(100);
  CheckPercentChance(0);
  // Matches when the two checks moved the sequence on by exactly two draws.
  EXPECT_EQ(NextRandomValue(), third);
  (void)first;
}

}  // namespace
}  // namespace orvel
