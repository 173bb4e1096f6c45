// The area iterators: the ring orders of the circle iterator (1 a cell, 3 the
// end), its start and end rules, and the straight line.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "world/circle_iterator.h"
#include "script/s_line_iterator.h"

namespace orvel {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Every cell the iterator gives until it ends, relative to the centre, and
// the result that ended it.
Cells Walk(CCircleIterator& it, int cx, int cy, int* last = nullptr) {
  Cells cells;
  std::int16_t x = 0, y = 0;
  int result;
  // The cap of 1000 stops an iterator that never ends. The result is then still 1, so a caller
  // expecting 3 in last fails instead of hanging.
  while ((result = it.Next(&x, &y)) == 1 && cells.size() < 1000)
    cells.emplace_back(x - cx, y - cy);
  if (last) *last = result;
  return cells;
}

TEST(CircleIterator, RingsOneToFourComeInTheirOrder) {
  // Each ring runs clockwise with y growing downwards. Ring 2 leaves out its corners such as (-2,
  // -2), and ring 3 picks them up, so the rings fit together without gaps.
  const Cells rings[] = {
      {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}},
      {{-1, -2}, {0, -2}, {1, -2}, {2, -1}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 2}, {-2, 1}, {-2, 0}, {-2, -1}},
      {{-2, -2}, {-1, -3}, {0, -3}, {1, -3}, {2, -2}, {3, -1}, {3, 0}, {3, 1},
       {2, 2}, {1, 3}, {0, 3}, {-1, 3}, {-2, 2}, {-3, 1}, {-3, 0}, {-3, -1}},
      {{-3, -3}, {-2, -3}, {-1, -4}, {0, -4}, {1, -4}, {2, -3}, {3, -3}, {3, -2}, {4, -1}, {4, 0}, {4, 1}, {3, 2},
       {3, 3}, {2, 3}, {1, 4}, {0, 4}, {-1, 4}, {-2, 3}, {-3, 3}, {-3, 2}, {-4, 1}, {-4, 0}, {-4, -1}, {-3, -2}},
  };
  for (int r = 1; r <= 4; ++r) {
    CCircleIterator it;
    ASSERT_EQ(it.Init(static_cast<std::int8_t>(r), static_cast<std::int8_t>(r)), 1);
    // A centre off the origin, with one negative coordinate, shows that the cells move with it;
    // Walk subtracts it again before the comparison.
    it.SetCenter(10, -5);
    int last = 0;
    EXPECT_EQ(Walk(it, 10, -5, &last), rings[r - 1]) << "ring " << r;
    EXPECT_EQ(last, 3);
    // The radius stays on the last ring walked after the end.
    EXPECT_EQ(it.GetRadius(), r);
  }
}

TEST(CircleIterator, RingsFollowEachOtherWithoutRepeatsAndNeverTheCentre) {
  CCircleIterator it;
  // Starting at 0 gives no cell for the centre itself: the first one is already ring 1's (-1, -1).
  it.Init(0, 4);
  const Cells cells = Walk(it, 0, 0);
  EXPECT_EQ(cells.size(), 8u + 12u + 16u + 24u);
  std::set<std::pair<int, int>> seen(cells.begin(), cells.end());
  // The set drops duplicates, so equal sizes mean that no cell came twice.
  EXPECT_EQ(seen.size(), cells.size());
  EXPECT_FALSE(seen.count({0, 0}));
  EXPECT_EQ(cells.front(), std::make_pair(-1, -1));
  std::int16_t x = 1, y = 2;
  it.GetCenter(&x, nullptr);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 2);
}

TEST(CircleIterator, AStartAboveTheMaximumEnds) {
  CCircleIterator it;
  // The start ring is walked whole, 16 cells for ring 3, before the maximum of 1 ends it.
  it.Init(3, 1);
  int last = 0;
  EXPECT_EQ(Walk(it, 0, 0, &last).size(), 16u);
  EXPECT_EQ(last, 3);
  // Walked to its end, it stays ended.
  std::int16_t x = 0, y = 0;
  EXPECT_EQ(it.Next(&x, &y), 3);
}

TEST(SLineIterator, LinesStartAtTheStartCell) {
  struct Case {
    std::uint8_t direction;
    Cells cells;
  };
  // The length counts the start cell, so 3 reaches two steps away.
  const Case cases[] = {
      {0, {{10, 5}, {10, 4}, {10, 3}}},
      {1, {{10, 5}, {11, 5}, {12, 5}}},
      {2, {{10, 5}, {10, 6}, {10, 7}}},
      {3, {{10, 5}, {9, 5}, {8, 5}}},
  };
  for (const Case& c : cases) {
    CSLineIterator it;
    ASSERT_EQ(it.Init(c.direction, 3), 1);
    it.SetStart(10, 5);
    Cells cells;
    std::int16_t x = 0, y = 0;
    while (it.Next(&x, &y) == 1) cells.emplace_back(x, y);
    EXPECT_EQ(cells, c.cells) << int(c.direction);
    // A finished line answers 2, where the circle answers 3.
    EXPECT_EQ(it.Next(nullptr, nullptr), 2);
  }
  CSLineIterator bad;
  bad.Init(4, 2);
  // A direction outside 0 to 3 gives 0, distinct from the 2 of an empty line.
  EXPECT_EQ(bad.Next(nullptr, nullptr), 0);
  CSLineIterator empty;
  empty.Init(1, 0);
  EXPECT_EQ(empty.Next(nullptr, nullptr), 2);
}

}  // namespace
}  // namespace orvel
