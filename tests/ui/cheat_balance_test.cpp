// The combat balance's arithmetic: hit chances at the clamps, average
// damage and the rounds of a fight, which end even when nobody can hurt.
#include <gtest/gtest.h>

#include "ui/cheat_menu.h"
#include "world/creature.h"
#include "world/def_records.h"

namespace orvel {
namespace {

TEST(CheatBalance, HitChanceIsClampedBetweenOneAndNinetyNine) {
  struct Case {
    int ac, ab, chance;
  } const cases[] = {{12, 2, 91}, {12, 20, 99}, {150, 0, 1}, {2, 0, 99}, {102, 0, 1}, {50, 10, 61}};
  for (const Case& c : cases) {
    CCreatureDef attackerDef, defenderDef;
    attackerDef.ab = static_cast<std::uint16_t>(c.ab);
    defenderDef.ac = static_cast<std::uint16_t>(c.ac);
    CCreature attacker, defender;
    attacker.def = &attackerDef;
    defender.def = &defenderDef;
    EXPECT_EQ(BalanceHitChance(&attacker, &defender), c.chance) << c.ac << " vs " << c.ab;
  }
}

TEST(CheatBalance, RoundsFollowTheAverageBlowsAndEndWhenNobodyHurts) {
  struct Case {
    int hpA, hpB;
    float damageA, damageB;
    int rounds, endA, endB;
  } const cases[] = {
      {10, 10, 3.0f, 2.0f, 4, 2, -1},      // a strikes last in round 4
      {10, 10, 0.0f, 1.98f, 6, -1, 10},    // b alone: 10 - 6 x 1.98 = -1.88
      {5, 5, 0.0f, 0.0f, kMaxBalanceRounds, 5, 5},
      {1, 100, 50.0f, 1.0f, 1, 0, 100},    // a falls before its blow
  };
  for (const Case& c : cases) {
    int a = c.hpA, b = c.hpB, rounds = 0;
    BalanceRounds(&a, &b, &rounds, c.damageA, c.damageB);
    EXPECT_EQ(rounds, c.rounds) << c.hpA << "/" << c.hpB;
    EXPECT_EQ(a, c.endA) << c.hpA << "/" << c.hpB;
    EXPECT_EQ(b, c.endB) << c.hpA << "/" << c.hpB;
  }
  CCreatureDef def;
  def.dmgCount = 1;
  def.dmgSides = 6;
  CCreature rat;
  rat.def = &def;
  EXPECT_FLOAT_EQ(BalanceAvgDamage(&rat, 50), 1.5f);  // 3 on average, half of the rounds
}

}  // namespace
}  // namespace orvel
