// A headless window with a small overhead display over it: 2 x 2 solid-colour
// frames (frame id n is colour ColourOf(n)), tiles over them and a map.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "tests/graphics/map_fixture.h"
#include "tests/graphics/window_fixture.h"

namespace orvel::test {

// A tile of the frame ids appended to the set under id.
inline CTile* AppendTile(CTileSet& tiles, int id, std::initializer_list<int> frameIds,
                         std::uint8_t viewClass = kViewUnblocked) {
  auto* tile = new CTile;
  tile->AllocFrames(static_cast<int>(frameIds.size()));
  int i = 0;
  for (int f : frameIds) tile->SetFrame(i++, static_cast<std::uint16_t>(f));
  tile->viewClass = viewClass;
  tiles.Append(static_cast<std::uint16_t>(id), tile);
  return tile;
}

inline std::uint32_t ColourOf(int frameId) { return 0x00102030u + static_cast<std::uint32_t>(frameId) * 0x00010101u; }

class DisplayFixture : public HeadlessWindow {
 protected:
  void SetUp() override {
    OpenWindow(40, 30);
    frames.Init(2, 2, 4, 32, 0);
    tiles.Init(32, 0, 0);
  }
  void AddFrame(int id) {
    CBArray frame;
    frame.Init(2, 2, 4);
    std::uint32_t colour = ColourOf(id);
    frame.FillValue(&colour, 4);
    frames.Add(static_cast<std::int16_t>(id), frame, 1);
  }
  CTile* AddTile(int id, std::initializer_list<int> frameIds, std::uint8_t viewClass = kViewUnblocked) {
    return AppendTile(tiles, id, frameIds, viewClass);
  }
  // A display of columns x rows at (x, y) and scale over the map, centred on its start.
  void Show(int x, int y, int columns, int rows, int scale) {
    ASSERT_EQ(display.Init(x, y, columns, rows, scale), 1);
    ASSERT_EQ(display.SetTileSet(&tiles, &frames), 1);
    ASSERT_EQ(display.SetMap(map.get()), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.CreateSFMap(), 1);
  }
  // The screen tile ids, row by row.
  std::vector<std::vector<int>> Ids() const {
    int columns = 0, rows = 0;
    display.GetScreenSize(&columns, &rows);
    std::vector<std::vector<int>> grid(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        std::uint16_t id = 0;
        display.GetSTMap()->GetCell(&id, c, r);
        grid[static_cast<std::size_t>(r)].push_back(id);
      }
    return grid;
  }

  CBArraySet frames;
  CTileSet tiles;
  std::unique_ptr<CTileMap> map;
  CMDisplay display;
};

}  // namespace orvel::test
