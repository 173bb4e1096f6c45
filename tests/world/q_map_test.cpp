// The quality map: pool growth, stacks, removal by kind and id, triggers.
#include <gtest/gtest.h>

#include <algorithm>

#include "world/q_map.h"

namespace orvel {
namespace {

TEST(QMap, PoolGrowsByTheDepthCappedAt256) {
  struct Case {
    int depth;
    int entries;
    int poolAfter;
  };
  const Case cases[] = {{1000, 1000, 1000}, {1000, 1001, 1256}, {1000, 1257, 1512}, {4, 5, 8}, {4, 4, 4}, {0, 1, 1}};
  for (const Case& c : cases) {
    CQMap q;
    ASSERT_EQ(q.Init(10, 10, c.depth), 1);
    EXPECT_EQ(q.GetPoolSize(), c.depth);
    for (int i = 0; i < c.entries; ++i) ASSERT_NE(q.Add(i % 10, (i / 10) % 10, 1, i + 1), nullptr) << i;
    EXPECT_EQ(q.GetPoolSize(), c.poolAfter) << "depth " << c.depth << " entries " << c.entries;
  }
}

TEST(QMap, StackPushPopAndTop) {
  CQMap q;
  ASSERT_EQ(q.Init(8, 8, 4), 1);
  EXPECT_TRUE(q.IsCellEmpty(2, 3));
  EXPECT_FALSE(q.IsCellEmpty(-1, 3));
  EXPECT_FALSE(q.IsCellEmpty(8, 0));
  EXPECT_EQ(q.Add(8, 0, 1, 1), nullptr);
  ASSERT_NE(q.Add(2, 3, 4, 7), nullptr);  // item below
  ASSERT_NE(q.Add(2, 3, 1, 2), nullptr);  // creature on top
  EXPECT_EQ(q.GetTop(2, 3, 4), nullptr);  // the top is a creature, even with an item below
  ASSERT_NE(q.GetTop(2, 3, 1), nullptr);
  EXPECT_EQ(q.GetTop(2, 3, 0)->id, 2);
  EXPECT_EQ(q.GetBelow(q.GetTop(2, 3, 0))->id, 7);
  // Pop without free keeps the entry in the pool to be pushed elsewhere.
  int index = q.PopEntry(2, 3, false);
  ASSERT_NE(index, 0);
  ASSERT_NE(q.GetEntry(index, 1, false), nullptr);
  EXPECT_EQ(q.GetEntry(index, 4, false), nullptr);
  EXPECT_EQ(q.PushEntry(5, 5, index), 1);
  EXPECT_EQ(q.GetTop(5, 5, 1)->id, 2);
  EXPECT_EQ(q.GetTop(2, 3, 4)->id, 7);
  EXPECT_TRUE(q.RemoveTop(2, 3));
  EXPECT_TRUE(q.IsCellEmpty(2, 3));
  EXPECT_FALSE(q.RemoveTop(2, 3));
  // The freed slot is taken first by the next entry.
  int next = 0;
  ASSERT_NE(q.NewEntry(3, 1, &next), nullptr);
  EXPECT_LT(next, 3);
}

TEST(QMap, RemoveObjectMatchesIdAndKindFromTheTop) {
  struct Case {
    int kind, id;
    int depth;  // -1: not found
    int topIdAfter;
  };
  // Stack from the top: (1,5) (4,5) (3,9) (4,2)
  const Case cases[] = {{0, 5, 0, 5}, {4, 5, 1, 5}, {3, 9, 2, 5}, {4, 2, 3, 5}, {2, 5, -1, 5}, {1, 9, -1, 5}};
  for (const Case& c : cases) {
    CQMap q;
    ASSERT_EQ(q.Init(4, 4, 8), 1);
    q.Add(1, 1, 4, 2);
    q.Add(1, 1, 3, 9);
    q.Add(1, 1, 4, 5);
    q.Add(1, 1, 1, 5);
    int depth = -1;
    int index = q.RemoveObject(&depth, 1, 1, c.kind, c.id, true);
    if (c.depth < 0) {
      EXPECT_EQ(index, 0);
    } else {
      EXPECT_NE(index, 0);
      EXPECT_EQ(depth, c.depth) << c.kind << " " << c.id;
      EXPECT_EQ(q.GetEntry(index, 0, false), nullptr);  // freed
    }
    int count = 0;
    for (CQMapEntry* e = q.GetTop(1, 1, 0); e; e = q.GetBelow(e)) ++count;
    EXPECT_EQ(count, c.depth < 0 ? 4 : 3);
    ASSERT_NE(q.GetTop(1, 1, 0), nullptr);
    EXPECT_EQ(q.GetTop(1, 1, 0)->id, c.topIdAfter);
  }
}

TEST(QMap, UnlinkEntryGivesItsDepth) {
  CQMap q;
  ASSERT_EQ(q.Init(4, 4, 8), 1);
  CQMapEntry* bottom = q.Add(0, 0, 4, 1);
  CQMapEntry* middle = q.Add(0, 0, 4, 2);
  q.Add(0, 0, 1, 3);
  int depth = -1;
  EXPECT_NE(q.UnlinkEntry(&depth, 0, 0, middle, true), 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(q.GetBelow(q.GetTop(0, 0, 0)), bottom);
  EXPECT_EQ(q.UnlinkEntry(&depth, 1, 0, bottom, false), 0);
}

TEST(QMap, TriggerRectangles) {
  struct Case {
    int x1, y1, x2, y2;
    int result;
    int cellsSet;
  };
  const Case cases[] = {
      {2, 2, -1, -1, 1, 1},  // one cell
      {2, 2, 4, -1, 1, 3},   // one row
      {2, 2, -1, 4, 1, 3},   // one column
      {0, 0, 9, 9, 1, 100},  // the whole map
      {0, 0, 10, 9, 0, 0},   // beyond the map
      {-1, 0, 3, 3, 0, 0},   // starts outside
      {10, 0, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    CQMap q;
    ASSERT_EQ(q.Init(10, 10, 4), 1);
    EXPECT_EQ(q.SetTrigger(7, c.x1, c.y1, c.x2, c.y2), c.result);
    int set = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) set += q.GetTrigger(x, y) == 7;
    EXPECT_EQ(set, c.cellsSet) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(q.GetTrigger(-1, 0), 0);
    q.ClearTriggers();
    EXPECT_EQ(q.GetTrigger(c.x1 < 0 ? 0 : c.x1 % 10, c.y1), 0);
  }
}

TEST(QMap, FreePoolEmptiesEveryStack) {
  CQMap q;
  ASSERT_EQ(q.Init(3, 3, 2), 1);
  q.Add(1, 1, 1, 1);
  q.Add(1, 1, 4, 1);
  q.SetTrigger(3, 1, 1, -1, -1);
  q.FreePool();
  EXPECT_TRUE(q.IsCellEmpty(1, 1));
  EXPECT_EQ(q.GetTrigger(1, 1), 3);
  EXPECT_NE(q.Add(1, 1, 1, 2), nullptr);
}

// Entries stay where they are while the pool grows around them, a freed
// slot is the first one taken again (the lowest), and a taken entry is the
// caller's own copy.
TEST(QMap, EntriesStayPutAndTheLowestEmptySlotIsTakenFirst) {
  CQMap q;
  ASSERT_EQ(q.Init(300, 300, 4), 1);
  CQMapEntry* first = q.Add(0, 0, 1, 1);
  ASSERT_NE(first, nullptr);
  for (int i = 2; i <= 3000; ++i) ASSERT_NE(q.Add(i % 300, i / 300, 4, i % 30000), nullptr);
  EXPECT_EQ(q.GetTop(0, 0, 0), first);
  EXPECT_EQ(first->id, 1);
  EXPECT_GE(q.GetPoolSize(), 3000);
  // Free three slots; new entries fill them lowest first, then the pool's end.
  int a = 0, b = 0, c = 0;
  a = q.PopEntry(7, 0, true);
  b = q.PopEntry(5, 0, true);
  c = q.PopEntry(9, 0, true);
  ASSERT_TRUE(a && b && c);
  int index = 0;
  ASSERT_NE(q.NewEntry(1, 1, &index), nullptr);
  EXPECT_EQ(index, std::min({a, b, c}));
  ASSERT_NE(q.NewEntry(1, 2, &index), nullptr);
  ASSERT_NE(q.NewEntry(1, 3, &index), nullptr);
  EXPECT_EQ(index, std::max({a, b, c}));
  // Taking hands over a copy and empties the slot.
  int top = q.PopEntry(2, 0, false);
  CQMapEntry* taken = q.GetEntry(top, 4, true);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->id, 2);
  EXPECT_EQ(q.GetEntry(top, 0, false), nullptr);
  delete taken;
  ASSERT_NE(q.NewEntry(2, 9, &index), nullptr);
  EXPECT_EQ(index, top);
}

}  // namespace
}  // namespace orvel
