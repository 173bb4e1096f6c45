// Game set-up and teardown: what InitGame makes, its failure path, the
// sidebar that could not be made, the view map's alternate sets, FreeGame.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/app_window.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "platform/platform.h"
#include "tests/ui/ui_fixture.h"
#include "world/game.h"

namespace orvel {
namespace {

using test::UIFixture;

// Matches whole lines, so an expected error must include the text already on its line, such as
// "Initializing game ... ".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Stopping the animation timer succeeds only while it runs.
bool TimerRunning() {
  if (!plat::KillTimer(gMainWindow, kAnimationTimerId)) return false;
  // The check itself stopped the timer, so it is started again and goes on running for the rest of
  // the test.
  StartGameTimer(1000);
  return true;
}

class GameSetupTest : public UIFixture {};

TEST_F(GameSetupTest, InitGameBuildsTheGameOnceAndFreeGameUndoesItTwice) {
  WriteDataSet("");
  CGameUI& g = Start();
  ASSERT_EQ(g.InitGame(), 1);
  EXPECT_EQ(MainLines().front(), "Initializing game ... Done");
  ASSERT_NE(g.game, nullptr);
  ASSERT_NE(g.ohDisplay, nullptr);
  EXPECT_NE(g.ohTileSet, nullptr);
  EXPECT_NE(g.ohFrameSet, nullptr);
  EXPECT_NE(g.sidebar, nullptr);
  ASSERT_NE(g.imageDisplay, nullptr);
  // The game holds plain pointers to displays that the UI owns, so each has to equal its owner's
  // pointer.
  EXPECT_EQ(g.game->ohDisplay, g.ohDisplay.get());
  EXPECT_EQ(g.game->uiControl, g.uiControl.get());
  EXPECT_EQ(g.game->textDisplay, g.textDisplay.get());
  EXPECT_EQ(g.game->fullText, g.fullText.get());
  EXPECT_EQ(g.game->sidebar, g.sidebar.get());
  EXPECT_EQ(g.game->imageDisplay, g.imageDisplay.get());
  EXPECT_EQ(g.ohDisplay->GetTileSet(), g.ohTileSet.get());
  EXPECT_EQ(g.ohDisplay->GetFSBMode(), 0);
  // No vector sets and no view-map sets: those views are simply absent.
  EXPECT_EQ(g.fpDisplay, nullptr);
  EXPECT_EQ(g.vmDisplay, nullptr);
  EXPECT_EQ(g.fpScale, g.scale);
  EXPECT_EQ(g.vmScale, g.scale);
  EXPECT_EQ(GetTextDisplay(), g.textDisplay.get());
  EXPECT_TRUE(TimerRunning());

  // Kept to show by its address that a second set-up leaves the existing game in place and still
  // reports success.
  CGame* first = g.game.get();
  EXPECT_EQ(g.InitGame(), 1);
  EXPECT_EQ(g.game.get(), first);

  g.FreeGame();
  EXPECT_EQ(g.game, nullptr);
  EXPECT_EQ(g.sidebar, nullptr);
  EXPECT_EQ(g.ohDisplay, nullptr);
  EXPECT_EQ(g.ohTileSet, nullptr);
  EXPECT_EQ(g.ohFrameSet, nullptr);
  EXPECT_FALSE(TimerRunning());
  // The image display outlives the game.
  EXPECT_NE(g.imageDisplay, nullptr);
  g.FreeGame();
  EXPECT_EQ(g.game, nullptr);
  // And a game can be set up again.
  ASSERT_EQ(g.InitGame(), 1);
  EXPECT_NE(g.game.get(), nullptr);
}

TEST_F(GameSetupTest, SettingsReachTheOverheadDisplayAndTheLastSaveNameTheGame) {
  WriteDataSet("FSDRAW: 1\nFPSCALE: 2\n");
  // Both names come from this one LOADNAME line, so the file has to be there before the set-up
  // runs.
  dir.Write("save/game.dat", "QUILLBARROW977 DATA V1\n\nLOADNAME: slot2\n");
  CGameUI& g = Start();
  ASSERT_EQ(g.InitGame(), 1);
  EXPECT_EQ(g.ohDisplay->GetFSBMode(), 1);
  EXPECT_EQ(g.fpScale, 2);
  EXPECT_EQ(g.vmScale, g.scale);
  ASSERT_NE(g.game->loadName, nullptr);
  ASSERT_NE(g.game->saveName, nullptr);
  EXPECT_STREQ(g.game->loadName.get(), "slot2");
  EXPECT_STREQ(g.game->saveName.get(), "slot2");
}

TEST_F(GameSetupTest, FailedSetUpFreesEverythingStopsTheTimerAndWaitsForAKey) {
  // The false gives a data set from which the frame and tile sets cannot be made, the failure
  // reported below.
  WriteDataSet("", false);
  // The Space answers the wait for a key that ends a failed set-up.
  CGameUI& g = Start({"Space"});
  EXPECT_EQ(g.InitGame(), 0);
  const std::vector<std::string> lines = MainLines();
  EXPECT_TRUE(Has(lines, "Initializing game ... ERROR: Failed to create frame set and/or tile set"));
  EXPECT_TRUE(Has(lines, "ERROR: Failed to initialize game"));
  EXPECT_EQ(g.game, nullptr);
  EXPECT_EQ(g.ohDisplay, nullptr);
  EXPECT_EQ(g.sidebar, nullptr);
  EXPECT_FALSE(TimerRunning());
  // Text output goes to the full-text display after a failure, where a good set-up leaves it on
  // textDisplay.
  EXPECT_EQ(GetTextDisplay(), g.fullText.get());
  const std::vector<std::string> transcript = Finish();
  EXPECT_TRUE(Has(transcript, "T> [Press any key to continue]"));
}

TEST_F(GameSetupTest, ASidebarThatCannotBeMadeLeavesPlayGoingOn) {
  // Zero rows: the sidebar's buffer cannot be made. The text display is
  // placed automatically, so its sizing runs without a sidebar.
  WriteDataSet("SBSIZE: 10 0\n");
  CGameUI& g = Start();
  ASSERT_EQ(g.InitGame(), 1);
  const std::vector<std::string> lines = MainLines();
  EXPECT_TRUE(Has(lines, "Initializing game ... ERROR: Failed to create text sidebar"));
  // Set-up still reaches its Done after the sidebar's error, unlike after the missing tile set
  // above.
  EXPECT_EQ(lines.back(), "Done");
  EXPECT_EQ(g.sidebar, nullptr);
  EXPECT_NE(g.game, nullptr);
  EXPECT_EQ(g.game->sidebar, nullptr);
}

TEST_F(GameSetupTest, TheTextDisplayStopsShortOfTheSidebar) {
  WriteDataSet("");
  CGameUI& g = Start();
  ASSERT_EQ(g.InitGame(), 1);
  ASSERT_NE(g.sidebar, nullptr);
  const int cw = g.textDisplay->CharWidth();
  ASSERT_GT(cw, 0);
  // The cap leaves one sidebar character free before the sidebar. With a cap of 640, an origin of
  // 0 and characters 8 wide, for instance, 80 columns fit and min gives 80 of the configured 90.
  EXPECT_EQ(g.tdWidthCap, g.sbAutoX - g.sidebar->CharWidth());
  const int fit = (g.tdWidthCap - g.textDisplay->OriginX()) / cw;
  EXPECT_EQ(g.textDisplay->Columns(), std::min(fit, 90));
  // Makes sure the layout really narrowed the display; with room for exactly 90 or more the line
  // above would hold without a cut.
  EXPECT_LT(g.textDisplay->Columns(), 90);
  Finish();

  // Without the automatic sidebar the cap is negative and the size stays.
  WriteDataSet("SBNOAUTO: 1\n");
  CGameUI& h = Start();
  ASSERT_EQ(h.InitGame(), 1);
  EXPECT_LT(h.tdWidthCap, 0);
  EXPECT_EQ(h.textDisplay->Columns(), 90);
}

// Kept lines past the 32,767 characters a display holds are cut by the
// columns it is made with, not by the fewer the layout then leaves it.
TEST_F(GameSetupTest, KeptLinesAreCutByTheConfiguredColumns) {
  WriteDataSet("TDBUFFER: 600\nFSBUFFER: 600\n");  // TDSIZE: 90 25
  CGameUI& g = Start();
  ASSERT_EQ(g.InitGame(), 1);
  // Guards the point of the next check: at 80 columns, say, a limit worked out from the present
  // width would be 409 lines, not 364.
  EXPECT_LT(g.textDisplay->Columns(), 90);
  EXPECT_EQ(g.textDisplay->BufferLines(), 364);  // 32767 / 90
  EXPECT_EQ(g.fullText->BufferLines(), 255);     // 32767 / 128
}

TEST_F(GameSetupTest, ViewMapTakesItsAlternateSetsWhenTheyExist) {
  struct Case {
    bool alternate;
    int columns, rows;  // of the alternate view
  };
  for (const Case c : {Case{true, 32, 16}, Case{false, 0, 0}}) {
    WriteDataSet("");
    dir.Write("DATA1/VMTILESET.dat",
              "QUILLBARROW977 DATA V1\nFS: 0 2 2 4 4\nF: 1 1\nEND\nTS: 0 4 1\nT: 1 1 ; UNBLOCKED LAND 0 \"V\"\n");
    WriteFrame("VM1.til", 2, 2);
    if (c.alternate) {
      dir.Write("DATA1/VMATILESET.dat",
                "QUILLBARROW977 DATA V1\nFS: 0 4 8 4 4\nF: 1 1\nEND\nTS: 0 4 1\nT: 1 1 ; UNBLOCKED LAND 0 \"A\"\n");
      WriteFrame("VMA1.til", 4, 8);
    }
    CGameUI& g = Start();
    ASSERT_EQ(g.InitGame(), 1);
    ASSERT_NE(g.vmDisplay, nullptr);
    EXPECT_EQ(g.vmDisplay->GetFSBMode(), 1);
    int columns = 0, rows = 0;
    g.vmDisplay->GetScreenSize(&columns, &rows);
    // Both grids span 128 each way: 64 cells of 2 by 2 here, and 32 of width 4 by 16 of height 8
    // in the alternate view.
    EXPECT_EQ(columns, 64);
    EXPECT_EQ(rows, 64);
    EXPECT_EQ(g.game->viewMapDisplay, g.vmDisplay.get());
    EXPECT_EQ(g.game->vmaTileSet, g.vmaTileSet.get());
    EXPECT_EQ(g.vmaTileSet != nullptr, c.alternate);
    EXPECT_EQ(g.vmaFrameSet != nullptr, c.alternate);
    EXPECT_EQ(g.game->vmAltGeometry.columns, c.columns);
    EXPECT_EQ(g.game->vmAltGeometry.rows, c.rows);
    EXPECT_EQ(g.game->vmAltGeometry.mode, c.alternate ? 2 : 0);
    g.FreeGame();
    EXPECT_EQ(g.vmDisplay, nullptr);
    EXPECT_EQ(g.vmaTileSet, nullptr);
    EXPECT_EQ(g.vmaFrameSet, nullptr);
    Finish();
    // The folder lasts through the loop, so the file is blanked here; otherwise the case without
    // alternate sets would still find it.
    dir.Write("DATA1/VMATILESET.dat", "");
  }
}

TEST_F(GameSetupTest, StartGameWithoutAPlayableMapFails) {
  WriteDataSet("");
  CGameUI& g = Start();
  EXPECT_EQ(g.StartGame(), 0);  // no game at all
  ASSERT_EQ(g.InitGame(), 1);
  // This failure has another cause than the first: the game now exists, but the data set holds no
  // map to play.
  EXPECT_EQ(g.StartGame(), 0);
  EXPECT_EQ(MainLines().back(), "ERROR: Failed to start game");
}

TEST_F(GameSetupTest, QuitGameAsksAndQuitsOnYes) {
  struct Case {
    int withoutSaving;
    const char* answer;
    const char* first;
    bool quits;
  };
  // The quitting case comes first, so the second also shows that a new run does not start out
  // already quitting.
  for (const Case c : {Case{1, "Y", "QUIT", true}, Case{0, "N", "QUIT AND SAVE", false}}) {
    WriteDataSet("");
    // Quitting with saving first asks whether to save.
    CGameUI& g = Start({c.answer, c.answer});
    ASSERT_EQ(g.InitGame(), 1);
    // A refused quit gives 1 too, so the answer's effect is read from IsQuitting.
    EXPECT_EQ(g.QuitGame(c.withoutSaving), 1);
    EXPECT_EQ(IsQuitting() != 0, c.quits) << c.first;
    const std::vector<std::string> lines = Finish();
    // The whole-line match matters: a search for part of a line would find QUIT in QUIT AND SAVE
    // as well.
    EXPECT_TRUE(Has(lines, std::string("T: ") + c.first));
  }
}

}  // namespace
}  // namespace orvel
