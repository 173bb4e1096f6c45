// A headless window with a 3 x 3 overhead display of 8 x 8 frames over a
// 3 x 3 map, for the map effects: frames are painted pixel by pixel, and the
// window is read back at a cell's stored pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "framework/pixel_utils.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "tests/graphics/display_fixture.h"
#include "tests/graphics/map_fixture.h"
#include "tests/graphics/window_fixture.h"

namespace orvel::test {

constexpr int kFxFrame = 8;

inline std::uint32_t Rgb(int red, int green, int blue) {
  std::uint32_t p = 0;
  PackRGB(&p, static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
  return p;
}

class FxDisplayFixture : public HeadlessWindow {
 protected:
  void SetUp() override {
    OpenWindow(3 * kFxFrame, 3 * kFxFrame);
    frames.Init(kFxFrame, kFxFrame, 4, 32, 0);
    tiles.Init(32, 0, 0);
  }
  // A frame whose stored pixel (x, y) is paint(x, y).
  void AddFrame(int id, const std::function<std::uint32_t(int, int)>& paint) {
    CBArray frame;
    frame.Init(kFxFrame, kFxFrame, 4);
    for (int y = 0; y < kFxFrame; ++y)
      for (int x = 0; x < kFxFrame; ++x) {
        const std::uint32_t p = paint(x, y);
        frame.SetCell(&p, x, y);
      }
    frames.Add(static_cast<std::int16_t>(id), frame, 1);
  }
  void AddSolidFrame(int id, std::uint32_t colour) {
    AddFrame(id, [colour](int, int) { return colour; });
  }
  CTile* AddTile(int id, std::initializer_list<int> frameIds, std::uint8_t viewClass = kViewUnblocked) {
    return AppendTile(tiles, id, frameIds, viewClass);
  }
  // The 3 x 3 display over a 3 x 3 map of the ids (row by row), centred.
  void Show(std::initializer_list<std::uint16_t> ids) {
    map = MakeMap(3, 3, ids, 1, 1);
    ASSERT_EQ(display.Init(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(display.SetTileSet(&tiles, &frames), 1);
    ASSERT_EQ(display.SetMap(map.get()), 1);
    ASSERT_EQ(display.CreateSTMap(), 1);
    ASSERT_EQ(display.Refresh(), 1);
  }
  // The window pixel showing stored pixel (x, y) of screen cell (column, row).
  std::uint32_t CellAt(int column, int row, int x, int y) const {
    return At(column * kFxFrame + x, row * kFxFrame + (kFxFrame - 1 - y));
  }

  CBArraySet frames;
  CTileSet tiles;
  std::unique_ptr<CTileMap> map;
  CMDisplay display;
};

}  // namespace orvel::test
