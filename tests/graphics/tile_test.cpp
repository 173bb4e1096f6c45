// Tiles, the class words, and the tile set with its default tile and cache.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/last_error.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"

namespace orvel {
namespace {

// The caller owns the tile until a set accepts it. After a refused store it is still the caller's,
// to delete or to offer again.
CTile* MakeTile(std::uint16_t frame, const char* name = nullptr) {
  auto* t = new CTile;
  // The list must exist before SetFrame, which refuses an index outside it.
  t->AllocFrames(1);
  t->SetFrame(0, frame);
  t->SetName(name);
  return t;
}

// The same word has different numbers in the two classes: BLOCKED is 2 as a view and 1 as a
// terrain. Numbers are cut to the field, 8 bits for the view and 16 for the terrain: 1001 is 3 x
// 256 + 233, so the view is 233; 70000 leaves 4464 in 16 bits and 112 in 8. Words are matched with
// their case.
TEST(ClassWords, ViewAndTerrain) {
  const struct {
    const char* word;
    int view, terrain;
  } kCases[] = {
      {"UNBLOCKED", 1, 2}, {"BLOCKED", 2, 1}, {"CLEAR", 3, 0},  {"ALL", 0, 3},
      {"EMPTY", 0, 4},     {"LAND", 0, 5},    {"WATER", 0, 6},  {"water", 0, 0},
      {"7", 7, 7},         {"1001", 233, 1001}, {"70000", 112, 4464}, {"-1", 255, 65535},
      {"junk", 0, 0},      {"", 0, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseViewClass(c.word), c.view) << c.word;
    EXPECT_EQ(ParseTerrainClass(c.word), c.terrain) << c.word;
  }
  EXPECT_EQ(ParseViewClass(nullptr), 0);
  EXPECT_EQ(ParseTerrainClass(nullptr), 0);
}

TEST(CTile, DefaultsAndFrames) {
  CTile t;
  EXPECT_EQ(t.GetFrameCount(), 0);
  EXPECT_EQ(t.viewClass, 1);
  EXPECT_EQ(t.terrainClass, 0);
  EXPECT_EQ(t.value, 0);
  EXPECT_EQ(t.GetName(), nullptr);
  // 99 is a marker: a failed GetFrame must leave the output as it was.
  std::uint16_t frame = 99;
  EXPECT_EQ(t.GetFrame(0, &frame), 0);
  EXPECT_EQ(frame, 99);
  EXPECT_EQ(t.AllocFrames(0), 0);
  // A refused count leaves the tile without a list, which is why the AllocFrames(3) below can
  // still succeed.
  EXPECT_EQ(t.AllocFrames(40000), 0);
  EXPECT_EQ(t.GetFrameCount(), 0);
  ASSERT_EQ(t.AllocFrames(3), 1);
  EXPECT_EQ(t.AllocFrames(2), 0);  // a list exists
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.SetFrame(i, static_cast<std::uint16_t>(5 + i)), 1);
  EXPECT_EQ(t.SetFrame(3, 1), 0);
  EXPECT_EQ(t.SetFrame(-1, 1), 0);
  // Steps past the end start over, so an animation can count on without limit: with three frames,
  // step 7 is 7 mod 3 = 1, frame 6, and step 23 is index 2, frame 7. A negative step is refused,
  // not wrapped.
  const int kSteps[][2] = {{0, 5}, {1, 6}, {2, 7}, {3, 5}, {4, 6}, {7, 6}, {23, 7}};
  for (const auto& s : kSteps) {
    ASSERT_EQ(t.GetFrame(s[0], &frame), 1);
    EXPECT_EQ(frame, s[1]) << "step " << s[0];
  }
  EXPECT_EQ(t.GetFrame(-1, &frame), 0);
  EXPECT_EQ(t.GetFrame(1, nullptr), 0);
}

TEST(CTile, NamesAndCopies) {
  CTile source;
  EXPECT_EQ(source.SetName("Grass"), 1);
  EXPECT_STREQ(source.GetName(), "Grass");
  EXPECT_EQ(source.SetName(nullptr), 1);
  EXPECT_EQ(source.GetName(), nullptr);
  CTile noFrames;
  EXPECT_EQ(noFrames.CopyFrom(source), 0);  // the source has no frames

  source.AllocFrames(2);
  source.SetFrame(0, 11);
  source.SetFrame(1, 12);
  source.SetName("Water");
  source.viewClass = 3;
  source.terrainClass = 6;
  source.value = 77;
  CTile copy;
  ASSERT_EQ(copy.CopyFrom(source), 1);
  EXPECT_EQ(copy.GetFrameCount(), 2);
  std::uint16_t frame = 0;
  copy.GetFrame(1, &frame);
  EXPECT_EQ(frame, 12);
  EXPECT_STREQ(copy.GetName(), "Water");
  // The pointers must differ: the copy has a name of its own and does not depend on the source
  // staying alive.
  EXPECT_NE(copy.GetName(), source.GetName());
  // Three fields in one number: 3 x 10000 + 6 x 100 + 77.
  EXPECT_EQ(copy.viewClass * 10000 + copy.terrainClass * 100 + copy.value, 30677);
  EXPECT_EQ(copy.CopyFrom(source), 0);  // already has frames
}

// The second argument is the first free position and must lie inside the capacity: with 4 slots, 4
// and -1 are refused and 3 is the last one allowed. A refused Init does not stop a later one.
TEST(CTileSet, InitRules) {
  CTileSet set;
  EXPECT_EQ(set.Init(0, 0, 0), 0);
  EXPECT_EQ(set.Init(4, 4, 0), 0);
  EXPECT_EQ(set.Init(4, -1, 0), 0);
  EXPECT_EQ(set.Init(4, 3, 0), 1);
  EXPECT_EQ(set.GetCapacity(), 4);
}

TEST(CTileSet, DefaultTileIsCachedUnderTheAskedId) {
  CTileSet set;
  ASSERT_EQ(set.Init(4, 0, 12), 1);
  CTile* twelve = MakeTile(1);
  ASSERT_EQ(set.Append(12, twelve), 1);
  EXPECT_EQ(set.GetByID(12), twelve);
  EXPECT_EQ(set.GetByID(30), twelve);
  EXPECT_EQ(set.GetByID(30), twelve);
  // A tile stored under the cached id is found at once, not hidden behind the default.
  CTile* thirty = MakeTile(2);
  ASSERT_EQ(set.Append(30, thirty), 1);
  EXPECT_EQ(set.GetByID(30), thirty);
  EXPECT_EQ(set.GetByID(31), twelve);
  // The answer for 31 was cached as a pointer to this tile, which is destroyed here. The cache has
  // to go with it, or the next lookup would return a dangling pointer. With tile 12 gone there is
  // no default left, so the result is null.
  ASSERT_EQ(set.RemoveByID(12, 1), 1);  // the cached tile is gone
  EXPECT_EQ(set.GetByID(31), nullptr);
  EXPECT_EQ(set.GetByID(30), thirty);
}

TEST(CTileSet, NoDefaultGivesNull) {
  CTileSet set;
  // A default id of 0 means that the set has no default tile.
  ASSERT_EQ(set.Init(3, 0, 0), 1);
  CTile* one = MakeTile(1);
  set.Append(1, one);
  EXPECT_EQ(set.GetByID(1), one);
  EXPECT_EQ(set.GetByID(5), nullptr);
  EXPECT_EQ(set.GetByID(1), one);
  EXPECT_EQ(set.GetByID(0), nullptr);  // id 0 finds an empty slot
}

TEST(CTileSet, EveryStoreUnderTheCachedIdDropsTheCache) {
  CTileSet set;
  ASSERT_EQ(set.Init(4, 0, 1), 1);
  CTile* def = MakeTile(1);
  set.SetAt(0, 1, def);
  // Nothing is stored under 9 yet, so this call puts the default tile in the cache under 9. The
  // stores below must each undo that.
  EXPECT_EQ(set.GetByID(9), def);
  CTile* added = MakeTile(9);
  ASSERT_EQ(set.Add(9, added), 1);  // the cyclic add takes slot 1
  EXPECT_EQ(set.GetByID(9), added);
  CTile* replaced = MakeTile(10);
  ASSERT_EQ(set.SetAt(1, 9, replaced), 1);  // destroys "added"
  EXPECT_EQ(set.GetByID(9), replaced);
  ASSERT_EQ(set.RemoveAt(1, 0), 1);  // forgotten, not destroyed
  EXPECT_EQ(set.GetByID(9), def);
  // RemoveAt with 0 took the tile out of the set without destroying it, so the test has to free
  // it.
  delete replaced;
}

TEST(CTileSet, CyclicAddAndAppend) {
  CTileSet set;
  // The first free position is 1, so Add uses slots 1 and 2 only and leaves slot 0 empty.
  ASSERT_EQ(set.Init(3, 1, 0), 1);
  EXPECT_EQ(set.Add(5, MakeTile(5)), 1);  // slot 1
  EXPECT_EQ(set.Add(6, MakeTile(6)), 1);  // slot 2, cursor wraps to 1
  // Kept in a variable because the first Add refuses it; the same tile is then offered again once
  // a slot is free.
  CTile* extra = MakeTile(7);
  EXPECT_EQ(set.Add(7, extra), 0);  // full from the first free position on
  EXPECT_EQ(set.RemoveByID(5, 1), 1);
  EXPECT_EQ(set.Add(7, extra), 1);  // reuses slot 1
  EXPECT_EQ(set.GetIDAt(1), 7);
  EXPECT_EQ(set.GetAt(0), nullptr);
  EXPECT_EQ(set.GetLargestID(), 7);

  CTileSet app;
  ASSERT_EQ(app.Init(2, 1, 0), 1);
  EXPECT_EQ(app.Append(1, MakeTile(1)), 1);
  CTile* late = MakeTile(2);
  EXPECT_EQ(app.Append(2, late), 0);  // the cursor stands at the capacity
  EXPECT_EQ(app.Add(2, late), 0);     // and Add fails too, though slot 0 is empty
  delete late;
  // An index at the capacity is an error, while removing from an empty slot or by an unknown id
  // counts as success.
  EXPECT_EQ(app.RemoveAt(2, 1), 0);
  EXPECT_EQ(app.RemoveAt(0, 1), 1);  // empty slot
  EXPECT_EQ(app.RemoveByID(77, 1), 1);
}

}  // namespace
}  // namespace orvel
