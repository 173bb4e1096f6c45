// The demo scenario's map loads from its MAPSET.dat, every id on it has a
// tile with frames, and its torches and water animate in the overhead display.
#include <gtest/gtest.h>

#include <memory>

#include "framework/text_facade.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "tests/graphics/demo_data_dir.h"
#include "tests/graphics/window_fixture.h"

namespace orvel {
namespace {

class DemoMap : public test::HeadlessWindow {
 protected:
  // Text captured earlier is dropped so that the check after LoadCreateMap sees only what the load
  // printed.
  void SetUp() override { ClearCapturedText(); }

 private:
  // As a member, this changes the folder before SetUp runs and restores it after the test body, so
  // the loaders can use relative paths.
  test::DemoDataDir dir_;
};

TEST_F(DemoMap, LoadsAndAnimatesInTheOverheadDisplay) {
  std::unique_ptr<CTileMap> map;
  ASSERT_EQ(LoadCreateMap(map, 1, 1), 1);
  EXPECT_TRUE(TakeCapturedLines().empty());
  std::unique_ptr<CTileSet> tiles;
  std::unique_ptr<CBArraySet> frames;
  ASSERT_EQ(LoadCreateFSTSData(tiles, frames, 1, ""), 1);
  // The map's cells are read as 16-bit tile ids, Width() * Height() of them in one run.
  const auto* ids = reinterpret_cast<const std::uint16_t*>(map->cells->GetBuffer());
  for (int i = 0; i < map->Width() * map->Height(); ++i) {
    CTile* tile = tiles->GetByID(ids[i]);
    ASSERT_TRUE(tile) << i;
    EXPECT_GT(tile->GetFrameCount(), 0);
  }
  ASSERT_TRUE(map->GetBorder(kSlotNorth));
  EXPECT_EQ(map->GetBorder(kSlotNorth)->displayKind, kBorderShowWrap);

  // The window holds 16 x 12 tiles of 32 pixels, 512 x 384 in all.
  OpenWindow(16 * 32, 12 * 32);
  // The display is given plain pointers to the map, tiles and frames, so it is declared after them
  // and destroyed first.
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 16, 12, 1), 1);
  ASSERT_EQ(display.SetTileSet(tiles.get(), frames.get()), 1);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  ASSERT_EQ(display.Refresh(), 1);
  const std::vector<std::uint32_t> before = Pixels();
  // No Refresh follows, so the tick itself has to draw the changed frames.
  display.AnimationTick(0);
  EXPECT_NE(Pixels(), before);
}

}  // namespace
}  // namespace orvel
