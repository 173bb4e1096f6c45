// Line-of-sight shadows, and repaints after frames and tiles were freed.
#include <gtest/gtest.h>

#include "tests/graphics/display_fixture.h"

namespace orvel {
namespace {

using Grid = std::vector<std::vector<int>>;

class MDisplayLOS : public test::DisplayFixture {
 protected:
  // A size x size map of tile 1 with BLOCKED tile 3 at the given cells,
  // shown size x size around its centre.
  void Open(int size, std::initializer_list<std::pair<int, int>> blocked) {
    AddFrame(1);
    AddFrame(3);
    AddTile(1, {1});
    AddTile(3, {3}, kViewBlocked);
    std::vector<std::uint16_t> ids(static_cast<std::size_t>(size * size), 1);
    for (auto [x, y] : blocked) ids[static_cast<std::size_t>(x + y * size)] = 3;
    map = test::MakeMap(size, size, ids, size / 2, size / 2);
    Show(0, 0, size, size, 1);
  }
  // "." blank, "o" open, "#" blocked.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (const auto& row : Ids()) {
      std::string text;
      for (int id : row) text += id == 0 ? '.' : id == 3 ? '#' : 'o';
      rows.push_back(text);
    }
    return rows;
  }
};

TEST_F(MDisplayLOS, ABlockerNorthOfThePlayerBlanksTheRowsAboveIt) {
  Open(9, {{4, 3}});
  ASSERT_EQ(display.ApplyLOS(), 1);
  EXPECT_EQ(Picture(), (std::vector<std::string>{".........", ".........", ".........",
                                                 "oooo#oooo", "ooooooooo", "ooooooooo",
                                                 "ooooooooo", "ooooooooo", "ooooooooo"}));
}

TEST_F(MDisplayLOS, ABlockerNorthEastBlanksOnlyAboveAndRightOfIt) {
  Open(9, {{6, 2}});
  ASSERT_EQ(display.ApplyLOS(), 1);
  EXPECT_EQ(Picture(), (std::vector<std::string>{"ooooooo..", "ooooooo..", "oooooo#oo",
                                                 "ooooooooo", "ooooooooo", "ooooooooo",
                                                 "ooooooooo", "ooooooooo", "ooooooooo"}));
}

TEST_F(MDisplayLOS, AtFiveByFiveEachSectorShadowsAwayFromThePlayer) {
  Open(5, {{2, 1}, {3, 2}});
  ASSERT_EQ(display.ApplyLOS(), 1);
  EXPECT_EQ(Picture(), (std::vector<std::string>{".....", "oo#o.", "ooo#.", "oooo.", "oooo."}));
  EXPECT_NE(display.GetCellTile(2, 2), nullptr);
}

TEST_F(MDisplayLOS, FromACellTheSectorsReachTheScreenEdges) {
  Open(9, {{2, 6}});
  ASSERT_EQ(display.ApplyLOSFrom(9, 0), 0);
  // From (2, 7) the blocker is north: every row above it goes dark.
  ASSERT_EQ(display.ApplyLOSFrom(2, 7), 1);
  EXPECT_EQ(Picture(), (std::vector<std::string>{".........", ".........", ".........",
                                                 ".........", ".........", ".........",
                                                 "oo#oooooo", "ooooooooo", "ooooooooo"}));
  // A sector whose start lies past its end walks nothing.
  display.CreateSTMap();
  display.CreateSFMap();
  display.ShadowSector(4, 4, 4, 4);
  EXPECT_EQ(Picture()[0], "ooooooooo");
}

TEST_F(MDisplayLOS, FreedFramesAndTilesAreNeverDrawnOrHandedOut) {
  Open(3, {});
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(At(0, 0), test::ColourOf(1));
  // The frame goes (as a script's removal would); the next paint must not read it.
  ASSERT_EQ(frames.Remove(1, 1), 1);
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(At(0, 0), 0u);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_EQ(display.RenderFSBuffer(), 1);
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(At(0, 0), 0u);

  // A new frame under the id shows again.
  AddFrame(1);
  ASSERT_EQ(display.RenderFSBuffer(), 1);
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(At(0, 0), test::ColourOf(1));

  // The tile is destroyed: the cell no longer hands it out, and shadows read nothing freed.
  ASSERT_EQ(tiles.RemoveByID(1, 1), 1);
  EXPECT_EQ(display.GetCellTile(1, 1), nullptr);
  EXPECT_EQ(display.ApplyLOS(), 1);
  ASSERT_EQ(display.SetFSBMode(0), 1);
  ASSERT_EQ(display.DisplayCells(), 1);
  EXPECT_EQ(At(0, 0), 0u);

  // The whole set made again at another size: the display takes the new size.
  frames.Init(1, 1, 4, 4, 0);
  AddFrame(1);
  AddTile(1, {1});
  ASSERT_EQ(display.DisplayCells(), 1);
  int w = 0, h = 0;
  display.GetFrameSize(&w, &h, nullptr);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

}  // namespace
}  // namespace orvel
