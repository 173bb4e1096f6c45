// Screen locking on a display without a window: the locked cell and limits,
// the first-person refusal, and unlocking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "tests/world/map_game_fixture.h"
#include "world/game.h"

namespace orvel {
namespace {

TEST(ScreenLocking, F8LocksTheCentreCellAndFirstPersonRefuses) {
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 9, 7, 1), 1);
  CGame game;
  game.ohDisplay = &display;
  game.displayOn = 0;
  ClearCapturedText();
  EXPECT_EQ(game.ToggleScreenLocking(), 1);
  EXPECT_EQ(game.screenLock, 1);
  EXPECT_EQ(game.fixedView, 1);
  EXPECT_EQ(game.lockCol, 4);
  EXPECT_EQ(game.lockRow, 3);
  EXPECT_EQ(game.lastLockCol, 8);
  EXPECT_EQ(game.lastLockRow, 6);

  game.displayMode = 2;
  EXPECT_EQ(game.ToggleScreenLocking(), 1);
  EXPECT_EQ(game.screenLock, 1);  // unchanged
  game.displayMode = 1;
  game.lockCol = 0;
  EXPECT_EQ(game.ToggleScreenLocking(), 0);  // no map to centre on
  EXPECT_EQ(game.screenLock, 0);
  EXPECT_EQ(game.fixedView, 0);
  const std::vector<std::string> lines = TakeCapturedLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Screen locked");
  EXPECT_EQ(lines[1].substr(lines[1].find('N')), "NOT HERE!");

  CMDisplay tiny;
  ASSERT_EQ(tiny.Init(0, 0, 1, 5, 1), 1);
  game.ohDisplay = &tiny;
  EXPECT_EQ(game.ToggleScreenLocking(), 0);
  EXPECT_EQ(game.screenLock, 0);
}

TEST(ScreenLocking, AMapLocksByItsSizeWithThePlayerWhereItStands) {
  struct Case {
    int width, height, pcX, pcY;
    int centerX, centerY, lockCol, lockRow;
  } cases[] = {
      {3, 3, 0, 1, 2, 2, 0, 1},      // smaller than the 5 x 5 screen: placed by the screen's size
      {20, 20, 11, 9, 10, 10, 3, 1},  // larger: its middle, the player on the screen
      {20, 20, 0, 0, 0, 0, 2, 2},    // the player off that screen: the view follows the player
      // Less than half the screen: the view stops at the map's last cell,
      // the whole map on the screen.
      {2, 2, 0, 1, 1, 1, 1, 2},
      {2, 20, 1, 11, 1, 10, 2, 3},
  };
  for (const Case& c : cases) {
    test::MapGame g(c.width, c.height);
    g.game.pcX = c.pcX;
    g.game.pcY = c.pcY;
    ASSERT_EQ(g.game.SetScreenLockingByMap(), 1) << c.width << " " << c.pcX;
    int x = -1, y = -1;
    g.display.GetCenterPos(&x, &y);
    EXPECT_EQ(x, c.centerX) << c.width << " " << c.pcX;
    EXPECT_EQ(y, c.centerY) << c.width << " " << c.pcX;
    EXPECT_EQ(g.game.lockCol, c.lockCol) << c.width << " " << c.pcX;
    EXPECT_EQ(g.game.lockRow, c.lockRow) << c.width << " " << c.pcX;
    EXPECT_EQ(g.game.lastLockCol, 4);
    EXPECT_EQ(g.game.screenLock, 1);
    EXPECT_EQ(g.game.fixedView, 1);
  }
  ClearCapturedText();
  test::MapGame g(3, 3);
  ASSERT_EQ(g.display.Init(0, 0, 2, 5, 1), 1);
  EXPECT_EQ(g.game.SetScreenLockingByMap(), 0);
  EXPECT_EQ(g.game.screenLock, 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (SetScreenLockingByMap): Failed"});
}

}  // namespace
}  // namespace orvel
