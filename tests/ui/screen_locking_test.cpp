// Screen locking on a display without a window: the locked cell and limits,
// the first-person refusal, and unlocking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/m_display.h"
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

}  // namespace
}  // namespace orvel
