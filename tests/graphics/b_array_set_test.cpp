// The frame set: add rules, lookups, slot operations and member sizes.
#include <gtest/gtest.h>

#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "tests/graphics/cell_grid.h"

namespace orvel {
namespace {

using test::GetRows;
using test::Rows;
using test::SetRows;

// A set of 2 x 1 one-byte frames.
struct SetFixture : testing::Test {
  CBArraySet set;
  // A failed ASSERT returns only from Make, not from the test that called it, so the test body
  // would go on with a set that was not initialised.
  void Make(int capacity, int base) { ASSERT_EQ(set.Init(2, 1, 1, capacity, base), 1); }
  // A nonzero append puts the frame after the last one, while 0 looks for a free slot from the
  // base on. If Add refuses, the cells stay with the local array.
  int AddRow(std::int16_t id, const char* row, int append) {
    CBArray a;
    SetRows(a, {row});
    return set.Add(id, a, append);
  }
  // The length of 2 is the frame size given in Make. Passing it explicitly keeps zero bytes in the
  // result, and "-" marks an empty slot.
  std::string At(int index) {
    unsigned char* b = set.GetAt(index);
    return b ? std::string(reinterpret_cast<char*>(b), 2) : std::string("-");
  }
};

// The base must be a valid slot, 0 to capacity - 1: with 4 slots, 4 and -1 are refused and 3 is
// accepted. The large shapes have byte counts beyond 32 bits, such as 65536 * 65536 * 4 = 2^34, so
// a wrapped product must not pass as a small size. A refused Init leaves the set ready for another
// try.
TEST(CBArraySetInit, RefusesImpossibleShapes) {
  CBArraySet set;
  EXPECT_EQ(set.Init(0, 1, 1, 4, 0), 0);
  EXPECT_EQ(set.Init(1, 0, 1, 4, 0), 0);
  EXPECT_EQ(set.Init(1, 1, 0, 4, 0), 0);
  EXPECT_EQ(set.Init(1, 1, 1, 0, 0), 0);
  EXPECT_EQ(set.Init(1, 1, 1, 4, 4), 0);
  EXPECT_EQ(set.Init(1, 1, 1, 4, -1), 0);
  EXPECT_EQ(set.Init(65536, 65536, 4, 4, 0), 0);
  EXPECT_EQ(set.Init(0x7fffffff, 0x7fffffff, 0x7fffffff, 4, 0), 0);
  EXPECT_EQ(set.Init(16, 16, 4, 4, 3), 1);
  int w = 0, h = 0, n = 0;
  set.GetFrameSize(&w, &h, &n);
  EXPECT_EQ(w * 10000 + h * 100 + n, 161604);
}

TEST_F(SetFixture, AppendStopsAtTheEndAndLeavesTheArrayItsCells) {
  Make(2, 0);
  EXPECT_EQ(AddRow(5, "ab", 1), 1);
  EXPECT_EQ(AddRow(6, "cd", 1), 1);
  CBArray last;
  SetRows(last, {"ef"});
  EXPECT_EQ(set.Add(7, last, 1), 0);
  EXPECT_NE(last.GetBuffer(), nullptr);
  EXPECT_EQ(GetRows(last), (Rows{"ef"}));
  EXPECT_EQ(At(0) + At(1), "abcd");
}

TEST_F(SetFixture, AddTakesTheCellsAndDetachesTheArray) {
  Make(3, 0);
  CBArray a;
  SetRows(a, {"ab"});
  unsigned char* cells = a.GetBuffer();
  ASSERT_EQ(set.Add(9, a, 1), 1);
  EXPECT_EQ(a.GetBuffer(), nullptr);
  // The frame already has the set's size, so the block itself moves into the set and its address
  // stays the same.
  EXPECT_EQ(set.Get(9), cells);
  unsigned char* found = nullptr;
  EXPECT_EQ(set.Lookup(9, &found), 1);
  EXPECT_EQ(found, cells);
  EXPECT_EQ(set.Lookup(8, &found), 0);
  EXPECT_EQ(set.Get(8), nullptr);
  CBArray empty;
  // An array without cells has nothing to hand over and is refused.
  EXPECT_EQ(set.Add(10, empty, 1), 0);
}

TEST_F(SetFixture, AddFreeWrapsToTheBaseAndNeverUsesSlotsBelowIt) {
  Make(4, 2);
  EXPECT_EQ(AddRow(1, "aa", 0), 1);  // slot 2
  EXPECT_EQ(AddRow(2, "bb", 0), 1);  // slot 3
  EXPECT_EQ(AddRow(3, "cc", 0), 0);  // full from the base on
  EXPECT_EQ(set.Remove(1, 1), 1);
  EXPECT_EQ(AddRow(4, "dd", 0), 1);  // reuses slot 2
  EXPECT_EQ(At(0) + At(1) + At(2) + At(3), "--ddbb");
  int index = -1;
  EXPECT_EQ(set.FindPos(4, &index), 1);
  EXPECT_EQ(index, 2);
  // The id is present, yet the call reports 0 because there is nowhere to put the index.
  EXPECT_EQ(set.FindPos(4, nullptr), 0);
}

TEST_F(SetFixture, SlotOperations) {
  Make(3, 1);
  // With three slots the valid indexes are 0 to 2, so 3 is refused.
  EXPECT_EQ(set.SetAt(3, 1, nullptr), 0);
  unsigned char* block = AllocCellBlock(2);
  block[0] = 'x';
  block[1] = 'y';
  EXPECT_EQ(set.SetAt(0, 100, block), 1);  // fixed id below the base
  EXPECT_EQ(set.Get(100), block);
  EXPECT_EQ(set.GetIDAt(0), 100);
  // From here on block points to freed memory, so the test looks up only the old id and no longer
  // touches the pointer.
  EXPECT_EQ(set.SetAt(0, 101, AllocCellBlock(2)), 1);  // frees the old one
  EXPECT_EQ(set.Get(100), nullptr);
  // Clearing an empty slot counts as success, as does removing an absent id; only an index out of
  // range fails.
  EXPECT_EQ(set.ClearAt(1, 1), 1);  // empty slot
  EXPECT_EQ(set.ClearAt(0, 1), 1);
  EXPECT_EQ(set.GetAt(0), nullptr);
  EXPECT_EQ(set.ClearAt(5, 1), 0);
  EXPECT_EQ(set.Remove(55, 1), 1);  // absent id

  CBArray a;
  SetRows(a, {"pq"});
  EXPECT_EQ(set.AddAt(2, 7, a), 1);
  EXPECT_EQ(a.GetBuffer(), nullptr);
  EXPECT_EQ(At(2), "pq");
  CBArray none;
  // A failed AddAt is not without effect: the frame that was in the slot is gone.
  EXPECT_EQ(set.AddAt(2, 8, none), 0);  // the slot was cleared first
  EXPECT_EQ(At(2), "-");
}

TEST_F(SetFixture, WrapViewsTheSlotWithoutOwningIt) {
  Make(2, 0);
  ASSERT_EQ(AddRow(3, "ab", 1), 1);
  CBArray view;
  EXPECT_EQ(set.WrapAt(1, view), 0);  // empty slot
  ASSERT_EQ(set.WrapAt(0, view), 1);
  // WrapAt takes only an array without cells, so a view cannot be pointed at another slot while it
  // still holds one.
  EXPECT_EQ(set.WrapAt(0, view), 0);  // not empty any more
  const char z = 'z';
  // The view shares the slot's memory, so writing column 1 turns "ab" into "az" in the set itself.
  view.SetCell(&z, 1, 0);
  EXPECT_EQ(At(0), "az");
  // Destroyed without Detach: the set keeps its buffer.
}

TEST_F(SetFixture, FramesOfAnotherSizeAreCroppedOrPadded) {
  Make(3, 0);
  CBArray wide;
  SetRows(wide, {"abc", "def"});
  ASSERT_EQ(set.Add(1, wide, 1), 1);
  // Only the first row and its first two columns fit the 2 x 1 frame.
  EXPECT_EQ(At(0), "ab");
  CBArray narrow;
  SetRows(narrow, {"q"});
  ASSERT_EQ(set.Add(2, narrow, 1), 1);
  // The missing second cell is filled with zero; the explicit length keeps that byte in the
  // expected string.
  EXPECT_EQ(At(1), std::string("q\0", 2));
  EXPECT_EQ(narrow.GetBuffer(), nullptr);
  CBArray fat;
  fat.Init(2, 1, 2);
  const unsigned short cell = 0x4142;
  fat.FillValue(&cell, 2);
  ASSERT_EQ(set.Add(3, fat, 1), 1);
  // On a little-endian machine 0x4142 is stored as 0x42, 0x41, so the byte kept from each cell is
  // 'B'.
  EXPECT_EQ(At(2), "BB");  // the first byte of each two-byte cell
}

}  // namespace
}  // namespace orvel
