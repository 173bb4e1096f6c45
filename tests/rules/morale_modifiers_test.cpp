// Morale spending and its categories, and the point-counter modifiers that
// rolls use up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "rules/pc_morale.h"
#include "world/pc.h"
#include "world/point_counter_mod_list.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;
using Values = std::vector<int>;

// Gives the PC a new category array and a total without checking that they agree, so a test can
// start from a total that differs from the sum of its categories. It returns void because
// ASSERT_TRUE may only be used in a void function.
void SetMorale(CPC& pc, int total, const Values& categories) {
  pc.moraleCategories = std::make_unique<CSizedArray>();
  ASSERT_TRUE(pc.moraleCategories->Alloc(static_cast<int>(categories.size()), sizeof(std::int16_t)));
  for (std::size_t i = 0; i < categories.size(); ++i)
    pc.MoraleValues()[i] = static_cast<std::int16_t>(categories[i]);
  pc.moraleTotal = static_cast<std::int16_t>(total);
}

Values Categories(const CPC& pc) {
  Values out;
  for (int i = 0; i < pc.MoraleCount(); ++i) out.push_back(pc.MoraleValues()[i]);
  return out;
}

// The expected numbers fit a tenth of the total, rounded down and held between 1 and 5: 25 spends
// 2, 3 and 9 spend 1, and 100 spends 5 rather than 10. A total of 0 or less spends nothing and
// stays as it is.
TEST(Morale, UseSpendsAPercentOfTheTotalUpToTheMaximum) {
  struct {
    int total, spent, left;
  } cases[] = {{25, 2, 23}, {3, 1, 2}, {100, 5, 95}, {9, 1, 8}, {0, 0, 0}, {-4, 0, -4}};
  CPCMorale rules;
  for (const auto& c : cases) {
    CPC pc;
    pc.moraleTotal = static_cast<std::int16_t>(c.total);
    EXPECT_EQ(rules.Use(&pc), c.spent) << c.total;
    EXPECT_EQ(pc.moraleTotal, c.left);
  }
}

// Update compares the sum of the categories with the total. For total 7 and {1, 1, 8} the excess
// is 3: the two small categories lose 1 each and the last loses only the 1 still owed, leaving {0,
// 0, 7}. A sum below the total leaves the categories alone, sets the total to that sum and returns
// 0; a sum of -40000 is held at -32768.
TEST(Morale, UpdateTakesTheSpentPointsOutOfTheCategories) {
  struct {
    int total;
    Values before, after;
    int result;
    int totalAfter;
  } cases[] = {
      {5, {6, 4}, {3, 2}, 1, 5},      // in proportion, f = 0.5
      {7, {1, 1, 8}, {0, 0, 7}, 1, 7},  // at least 1 a category
      {10, {6, 4}, {6, 4}, 1, 10},
      {0, {3, 0, 2}, {0, 0, 0}, 1, 0},
      // Categories of a file that add up past 16 bits: summed wide.
      {20000, {20000, 20000}, {10000, 10000}, 1, 20000},
      {0, {-20000, -20000}, {-20000, -20000}, 0, -32768},
      {12, {6, 4}, {6, 4}, 0, 10},  // categories below the total reset it
  };
  CPCMorale rules;
  for (const auto& c : cases) {
    CPC pc;
    SetMorale(pc, c.total, c.before);
    ClearCapturedText();
    EXPECT_EQ(rules.Update(&pc), c.result) << c.total;
    EXPECT_EQ(Categories(pc), c.after) << c.total;
    EXPECT_EQ(pc.moraleTotal, c.totalAfter);
  }
  // The capture is cleared on each pass, so only the last case's text is left here: categories
  // adding up to 10 against a total of 12.
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (CPCMorale::Update): Categories less than total; resetting total"});
  CPC none;
  EXPECT_EQ(rules.Update(&none), 0);
}

TEST(Morale, AddFillsOneCategoryUnderItsCap) {
  CPCMorale rules;
  CPC pc;
  SetMorale(pc, 20, {8, 12});
  ClearCapturedText();
  // The arguments after the PC are category, amount and cap. 8 + 5 would pass the cap of 10, so
  // the gain is cut to 2 and the total becomes 22.
  EXPECT_EQ(rules.Add(&pc, 0, 5, 10), 1);
  EXPECT_EQ(rules.Add(&pc, 1, 5, 10), 1);  // already above the cap: nothing
  // A cap of 0 means no cap: 12 + 3 gives 15, and the total reaches 25.
  EXPECT_EQ(rules.Add(&pc, 1, 3, 0), 1);
  EXPECT_EQ(rules.Add(&pc, 2, 3, 0), 0);
  EXPECT_EQ(rules.Add(&pc, 0, 0, 0), 0);
  EXPECT_EQ(Categories(pc), (Values{10, 15}));
  EXPECT_EQ(pc.moraleTotal, 25);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"You have gained 2 points of morale (category 0)",
                                        "You have gained 3 points of morale (category 1)",
                                        "ERROR (CPCMorale::Add): Category out of range (selection 2, range 0-1)",
                                        "ERROR (CPCMorale::Add): Amount must be 1 or greater (given: 0)"}));
  // Spending lowers the total; the next Add brings the categories in line.
  rules.Use(&pc);
  // Use took 2 of the 25 points, so the categories must first shrink to 23 before this point
  // brings both sides to 24.
  EXPECT_EQ(rules.Add(&pc, 0, 1, 0), 1);
  EXPECT_EQ(pc.moraleTotal, 24);
  // Comparing the sum lets the test hold whichever category gave up the 2 spent points.
  EXPECT_EQ(Categories(pc)[0] + Categories(pc)[1], 24);
}

// A huge gain stops where the category or the total would pass 16 bits, or
// at the cap.
TEST(Morale, AddStopsAtTheSixteenBitTop) {
  CPCMorale rules;
  CPC pc;
  SetMorale(pc, 32760, {32750, 10});
  ClearCapturedText();
  // The total has room for 32767 - 32760 = 7 more points, so category 1 goes from 10 to 17
  // although it has far more room itself.
  EXPECT_EQ(rules.Add(&pc, 1, 2147483647, 0), 1);
  EXPECT_EQ(Categories(pc), (Values{32750, 17}));
  EXPECT_EQ(pc.moraleTotal, 32767);
  EXPECT_EQ(rules.Add(&pc, 0, 1, 0), 1);  // the total is full: nothing
  EXPECT_EQ(pc.moraleTotal, 32767);
  // A cap is compared with the gain summed wide: the gain fills up to it.
  CPC capped;
  SetMorale(capped, 4, {1, 3});
  EXPECT_EQ(rules.Add(&capped, 0, 2147483647, 5), 1);
  EXPECT_EQ(Categories(capped), (Values{5, 3}));
  EXPECT_EQ(capped.moraleTotal, 8);
  // An Add that gains nothing returns 1 but prints no line, so the call on the full total leaves
  // no trace here.
  EXPECT_EQ(TakeCapturedLines(), (Lines{"You have gained 7 points of morale (category 1)",
                                        "You have gained 4 points of morale (category 0)"}));
}

TEST(Morale, DisplayAndReset) {
  CPCMorale rules;
  CPC pc;
  SetMorale(pc, 5, {3, 2});
  ClearCapturedText();
  rules.Display(&pc);
  ASSERT_EQ(rules.Reset(&pc), 1);
  rules.Display(&pc);
  EXPECT_EQ(rules.Reset(nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"Morale: 5 (3 2)", "Morale: 0", "ERROR (CPCMorale::Use): Missing parameter"}));
  // Reset zeroes the values but keeps both category slots.
  EXPECT_EQ(Categories(pc), (Values{0, 0}));
}

struct Node {
  int type, group, points, useMax;
  bool operator==(const Node&) const = default;
};
using Nodes = std::vector<Node>;

// Each node must come back as 1, newly added, so the groups passed in must differ from one
// another; a repeated group would give 2 or 3.
std::unique_ptr<CPointCounterModList> MakeList(const Nodes& nodes) {
  std::unique_ptr<CPointCounterModList> list;
  EXPECT_EQ(CheckCreatePointCMList(&list), 1);
  for (const Node& n : nodes)
    EXPECT_EQ(AddReplacePointCM(list.get(), static_cast<std::uint8_t>(n.type), static_cast<std::uint16_t>(n.group),
                                static_cast<std::int16_t>(n.points), static_cast<std::uint8_t>(n.useMax)),
              1);
  return list;
}

// Copies the nodes in list order, so comparisons with the result check order as well as content.
Nodes Contents(const CPointCounterModList& list) {
  Nodes out;
  for (const CPointCounterMod* n = list.GetHead(); n; n = n->next) out.push_back({n->type, n->group, n->points, n->useMax});
  return out;
}

TEST(PointModifiers, UseGivesUpToTheUseMaximumUntilSpent) {
  auto list = MakeList({{kModRef, 1, -5, 2}, {kModAll, 2, 3, 2}, {kModAB, 3, 7, 0}});
  // Each matching modifier gives at most its use maximum and keeps the rest: -5 gives -2 and keeps
  // -3, while the ALL modifier's 3 gives 2 and keeps 1. A modifier that reaches 0 leaves the list.
  EXPECT_EQ(UsePointCMs(list.get(), kModRef), -2 + 2);
  EXPECT_EQ(UsePointCMs(list.get(), kModAC), 0);  // ALL leaves AC alone
  EXPECT_EQ(UsePointCMs(list.get(), kModRef), -2 + 1);
  EXPECT_EQ(UsePointCMs(list.get(), kModRef), -1);
  EXPECT_EQ(UsePointCMs(list.get(), kModAB), 0);  // a use maximum of 0 never runs out
  EXPECT_EQ(Contents(*list), (Nodes{{kModAB, 3, 7, 0}}));
  EXPECT_EQ(UsePointCMs(nullptr, kModAB), 0);
}

// The group alone decides what a new modifier competes with, so a WILL modifier can replace an AB
// one. The higher use maximum wins even with fewer points, and at equal maxima the larger
// magnitude wins. The result is 2 when the node was replaced and 3 when the old one was kept.
TEST(PointModifiers, AddReplaceKeepsOneNodePerGroup) {
  struct {
    int points, useMax, result;
    Node after;
  } cases[] = {
      {-6, 3, 2, {kModWill, 7, -6, 3}},  // |-6| > 4 at the same use maximum
      {2, 3, 3, {kModAB, 7, 4, 3}},
      {9, 2, 3, {kModAB, 7, 4, 3}},  // a lower use maximum never replaces
      {1, 5, 2, {kModWill, 7, 1, 5}},
  };
  for (const auto& c : cases) {
    auto list = MakeList({{kModAB, 7, 4, 3}});
    EXPECT_EQ(AddReplacePointCM(list.get(), kModWill, 7, static_cast<std::int16_t>(c.points),
                                static_cast<std::uint8_t>(c.useMax)),
              c.result);
    EXPECT_EQ(Contents(*list), Nodes{c.after});
  }
  EXPECT_EQ(AddReplacePointCM(nullptr, kModAB, 1, 1, 1), 0);
}

TEST(PointModifiers, RemovalsByBoundAndSign) {
  auto list = MakeList({{kModAB, 1, -5, 1}, {kModAB, 2, -3, 1}, {kModAB, 3, 2, 1}, {kModAB, 4, -1, 1}});
  // One call removes a single node: the -1 is also within -4 but stays. The bound's sign picks the
  // side, and 2 means nothing was removed.
  EXPECT_EQ(RemovePointCMWithin(list.get(), -4), 1);  // the -3, not the -5
  EXPECT_EQ(RemovePointCMWithin(list.get(), 1), 2);
  EXPECT_EQ(RemovePointCMWithin(list.get(), 0), 2);
  EXPECT_EQ(Contents(*list), (Nodes{{kModAB, 1, -5, 1}, {kModAB, 3, 2, 1}, {kModAB, 4, -1, 1}}));
  EXPECT_EQ(RemoveAllPointCMsOfSign(list.get(), -1), 1);
  EXPECT_EQ(Contents(*list), (Nodes{{kModAB, 3, 2, 1}}));
  EXPECT_EQ(RemoveAllPointCMsOfSign(list.get(), -1), 2);
  EXPECT_EQ(RemoveAllPointCMsOfSign(list.get(), 0), 2);
  // Only the sign of the argument counts, so 5 removes the modifier of 2 points.
  EXPECT_EQ(RemoveAllPointCMsOfSign(list.get(), 5), 1);
  EXPECT_EQ(list->GetHead(), nullptr);
  EXPECT_EQ(RemoveAllPointCMsOfSign(nullptr, 1), 2);
}

// The room is the cap less the magnitudes of the modifiers in other groups, and never below 0.
// With 4 and -3 in the list, a cap of 10 leaves 10 - 7 = 3 for a new group, but 10 - 4 = 6 for
// group 2, whose own -3 is left out.
TEST(PointModifiers, FitAmountUnderTheCap) {
  auto list = MakeList({{kModAB, 1, 4, 1}, {kModAB, 2, -3, 1}});
  struct {
    int amount, cap, group, fitted;
  } cases[] = {{5, 10, 0, 3}, {2, 10, 0, 2}, {5, 7, 0, 0}, {5, 5, 0, 0}, {5, 10, 1, 5}, {9, 10, 2, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(FitPointCMAmount(list.get(), static_cast<std::int16_t>(c.amount), static_cast<std::int16_t>(c.cap),
                               static_cast<std::uint16_t>(c.group)),
              c.fitted)
        << c.amount << " " << c.cap << " " << c.group;
}

// One modifier of each of the 65,536 groups, each of -32,768 points, holds
// 2^31 points together: the sum is taken wide, so the cap still holds.
TEST(PointModifiers, FitAmountUnderTheCapOfEveryGroup) {
  CPointCounterModList list;
  CPointCounterMod* last = nullptr;
  // The counter is an int because a 16-bit one would wrap to 0 after 65535 and the loop would not
  // end.
  for (int group = 0; group <= 65535; ++group) {
    // Passing the last node back appends the next one directly, without the group comparison of
    // AddReplacePointCM.
    last = list.AddAfter(last);
    ASSERT_NE(last, nullptr);
    last->type = kModAB;
    last->group = static_cast<std::uint16_t>(group);
    last->points = -32768;
  }
  EXPECT_EQ(FitPointCMAmount(&list, 5, 32767, 0), 0);
  // Leaving out group 7 still leaves 65,535 * 32,768 = 2,147,450,880 points, far above the cap.
  EXPECT_EQ(FitPointCMAmount(&list, 5, 32767, 7), 0);
}

TEST(PointModifiers, Listings) {
  // Type 40 has no name of its own, so both listings must show it as UNDEF.
  auto list = MakeList({{kModFort, 4, -2, 1}, {40, 5, 3, 2}});
  ClearCapturedText();
  list->Display();
  PrintPointCMListDebug(list.get());
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"Point modifiers:", " Type: FORT  Points: -2  Use Max: 1", " Type: UNDEF  Points: 3  Use Max: 2",
                   "0: MT: FORT  GR: 4  PTS: -2  UM: 1", "1: MT: UNDEF  GR: 5  PTS: 3  UM: 2"}));
}

}  // namespace
}  // namespace orvel
