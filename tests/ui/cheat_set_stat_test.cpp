// The cheat's Set PC stat: each value it sets stays within its field, held at
// the nearest limit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "framework/text_facade.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "ui/cheat_menu.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"

namespace orvel {
namespace {

using test::KeyFixture;
using test::ThingsWorld;

using CheatSetPCStatTest = KeyFixture;

TEST_F(CheatSetPCStatTest, ValuesStopAtTheirLimits) {
  struct Case {
    char key;
    const char* typed;
    int expected;
  } const cases[] = {
      {'S', "70000", 65535}, {'S', "-5", 0}, {'S', "12", 12},
      {'H', "70000", 32767}, {'H', "-40000", 0},
      {'B', "-5", -5},       {'C', "40000", 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " " + c.typed);
    ThingsWorld w;
    Key(static_cast<std::uint32_t>(c.key));
    Type(c.typed);
    Key(plat::kVkReturn);
    ASSERT_EQ(CheatSetPCStat(w.game), 1);
    CPC& pc = *w.game.pc;
    const int got = c.key == 'S'   ? pc.sp
                    : c.key == 'H' ? w.game.PCCreature()->hp
                    : c.key == 'B' ? pc.creatureDef->AttackBonus()
                                   : pc.creatureDef->ArmourClass();
    EXPECT_EQ(got, c.expected);
    TakeCapturedLines();
  }
}

// The cheat's gift of 10,000 of every stackable item stops at the top of
// the count: gold near it is not wrapped to a debt.
TEST(CheatStackGift, StopsAtTheTopOfTheCount) {
  const struct {
    std::int32_t held, after;
  } cases[] = {{5, 10005}, {2147473647, 2147483647}, {2147480000, 2147483647}, {INT_MAX, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    ThingsWorld w;
    CItem* gold = w.game.GetInvItemObj(test::kGold);
    ASSERT_NE(gold, nullptr);
    gold->count = c.held;
    ASSERT_EQ(GiveAllStackable(w.game), 1);
    EXPECT_EQ(gold->count, c.after);
    EXPECT_EQ(w.game.pc->inventory->GetCount(test::kArrows), 10000);
  }
}

}  // namespace
}  // namespace orvel
