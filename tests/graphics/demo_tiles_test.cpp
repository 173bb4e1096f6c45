// The demo scenario's tile sets load, and every frame their tiles show exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/text_facade.h"
#include "graphics/b_array_set.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "tests/graphics/demo_data_dir.h"

namespace orvel {
namespace {

// Runs the test inside the repository's data folder, where DATA1 lives.
class InDemoData : public testing::Test {
 protected:
  // Taking the lines also discards them, so output from before the test cannot fail the check that
  // loading is silent.
  void SetUp() override { TakeCapturedLines(); }

 private:
  // The working folder changes when the fixture is built, before any loader uses a relative path.
  test::DemoDataDir dir_;
};

TEST_F(InDemoData, OverheadAndViewMapSetsLoadWithAllTheirFrames) {
  // Both sets must describe the same tiles and differ only in frame size, so one table of expected
  // tiles serves both passes.
  const struct {
    const char* prefix;
    int frameSide;
  } kSets[] = {{"", 32}, {"VM", 4}};
  for (const auto& s : kSets) {
    // Names the prefix in any failure, since both passes run the same checks.
    SCOPED_TRACE(s.prefix);
    std::unique_ptr<CTileSet> tiles;
    std::unique_ptr<CBArraySet> frames;
    ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, s.prefix), 1);
    EXPECT_TRUE(TakeCapturedLines().empty());
    int w = 0, h = 0, n = 0;
    frames->GetFrameSize(&w, &h, &n);
    EXPECT_EQ(w, s.frameSide);
    EXPECT_EQ(h, s.frameSide);
    EXPECT_EQ(n, 4);
    // Here frames is the number of animation steps, not a frame id.
    const struct {
      int id, frames;
      const char* name;
    } kTiles[] = {{1, 1, "Grass"}, {2, 3, "Water"}, {3, 1, "Wall"}, {4, 3, "Torch"}, {5, 1, "Town"}};
    for (const auto& t : kTiles) {
      CTile* tile = tiles->GetByID(static_cast<std::uint16_t>(t.id));
      ASSERT_NE(tile, nullptr);
      EXPECT_STREQ(tile->GetName(), t.name);
      ASSERT_EQ(tile->GetFrameCount(), t.frames);
      for (int step = 0; step < t.frames; ++step) {
        std::uint16_t frame = 0;
        ASSERT_EQ(tile->GetFrame(step, &frame), 1);
        // GetFrame yields a frame id rather than a slot index, so the set is searched with Get,
        // which takes the id as a signed 16-bit value.
        EXPECT_NE(frames->Get(static_cast<std::int16_t>(frame)), nullptr) << "frame " << frame;
      }
    }
    EXPECT_EQ(tiles->GetByID(3)->viewClass, kViewBlocked);
    EXPECT_EQ(tiles->GetByID(2)->terrainClass, kTerrainWater);
  }
}

}  // namespace
}  // namespace orvel
