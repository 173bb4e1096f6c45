// The main menu's keys, the End Menu, the Options menu and the tool menus,
// driven by scripted keys.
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

// Runs the menus on a scripted list of keys and then checks the game state and the transcript of
// what was shown. A test writes a data set, calls Start with the keys, usually sets up a game, and
// calls a menu or sends it a key through MainMenuHandler; the menu takes its further answers from
// the script. Finish then returns the transcript, where "T: " begins a line of the text display.
// One Start can serve several menu calls, which use up the keys in order.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Looks for the text inside a line, for lines whose beginning or end the test does not fix; Has
// compares whole lines.
bool HasText(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class MenusTest : public UIFixture {
 protected:
  // Passes a key-down message straight to the main menu's handler. Questions that follow are
  // answered from the script, not from here.
  int Key(int key) { return ui->MainMenuHandler(plat::kMsgKeyDown, static_cast<std::uint64_t>(key)); }
};

TEST_F(MenusTest, EndMenuToTheMainMenuAndASecondGame) {
  WriteDataSet("");
  // S is not offered and does nothing; M leaves; key 1 sets up again and
  // the refused new game waits for a key.
  CGameUI& g = Start({"S", "M", "Space"});
  ASSERT_EQ(g.InitGame(), 1);
  // Set after InitGame, which creates the game with saving allowed, as the next test shows.
  g.uiControl->saveAllowed = 0;
  g.uiControl->endMenuPending = 1;
  // Acts on the pending flag and clears it; choosing the main menu also frees the game and makes
  // the full-text display current.
  g.CheckEndMenu();
  EXPECT_EQ(g.uiControl->endMenuPending, 0);
  EXPECT_EQ(g.game, nullptr);
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeMainMenu);
  EXPECT_EQ(GetTextDisplay(), g.fullText.get());
  EXPECT_EQ(Key('1'), 1);
  const std::vector<std::string> lines = Finish();
  // Once from InitGame above and once from key 1.
  EXPECT_EQ(Count(lines, "T: Initializing game ... Done"), 2);
  EXPECT_EQ(Count(lines, "T: *** End Menu ***"), 2);
  EXPECT_EQ(Count(lines, "T: > Main Menu"), 1);
  EXPECT_FALSE(HasText(lines, "S: Save game"));
  EXPECT_TRUE(Has(lines, "T: ERROR: Failed to create new game"));
}

TEST_F(MenusTest, EndMenuOffersSavingOnlyWhileAllowedAndQuits) {
  WriteDataSet("");
  CGameUI& g = Start({"Q"});
  ASSERT_EQ(g.InitGame(), 1);
  g.EndMenu();
  EXPECT_TRUE(IsQuitting());
  EXPECT_NE(g.game, nullptr);  // quitting leaves the game to the shutdown
  const std::vector<std::string> lines = Finish();
  EXPECT_TRUE(Has(lines, "T: S: Save game"));
  EXPECT_TRUE(Has(lines, "T: > Quit"));
}

TEST_F(MenusTest, F12InTheEndMenuNeedsTheCheatSetting) {
  WriteDataSet("");
  CGameUI& g = Start({"F12", "F12"});
  ASSERT_EQ(g.InitGame(), 1);
  g.EndMenu();  // F12 like any key, then F12 again; the script ends: quit
  // Without the cheat setting F12 does not leave the menu, so both keys are used up and the end of
  // the script quits.
  EXPECT_TRUE(IsQuitting());
  std::vector<std::string> lines = Finish();
  EXPECT_FALSE(HasText(lines, "(DEBUG EXIT)"));

  CGameUI& h = Start({"F12"});
  ASSERT_EQ(h.InitGame(), 1);
  // The setting belongs to the game, so it can be made only after InitGame. With it F12 leaves the
  // menu with the game kept and the program still running.
  h.game->cheatAllowed = 1;
  h.EndMenu();
  EXPECT_FALSE(IsQuitting());
  EXPECT_NE(h.game, nullptr);
  lines = Finish();
  EXPECT_TRUE(Has(lines, "T: > (DEBUG EXIT)"));
}

// Each call of the menu uses up one V, one text and one Enter. The level starts at 2, 5 is
// refused, 3 is taken, and 0 is refused and leaves 3.
TEST_F(MenusTest, OptionsVerbosityTakesOnlyOneToFour) {
  WriteDataSet("");
  CGameUI& g = Start({"V", "text:5", "Enter", "V", "text:3", "Enter", "V", "text:0", "Enter"});
  ASSERT_EQ(g.InitGame(), 1);
  g.OptionsMenu();
  EXPECT_EQ(g.game->verbosity, 2);
  g.OptionsMenu();
  EXPECT_EQ(g.game->verbosity, 3);
  g.OptionsMenu();
  EXPECT_EQ(g.game->verbosity, 3);
  const std::vector<std::string> lines = Finish();
  // 5 is refused, so the second time still shows 2.
  EXPECT_EQ(Count(lines, "T: > Set Verbosity (current 2)"), 2);
  EXPECT_EQ(Count(lines, "T: > Set Verbosity (current 3)"), 1);
  // Written for the one accepted level, not for the two refused.
  EXPECT_EQ(Count(lines, "T: Done"), 1);
  EXPECT_EQ(Count(lines, "T: Level? 3"), 1);
  EXPECT_EQ(Count(lines, "T: *** Options ***"), 3);
}

TEST_F(MenusTest, OptionsKeysSayWhatTheyDo) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> shown;  // transcript lines, in order
  };
  const Case cases[] = {
      {{"A"}, {"T: > Toggle Animation", "T: Animation: 0"}},
      {{"K"}, {"T: > Reorder Known Spell List"}},
      {{"N"}, {"T: > Toggle Sound On/Off"}},
      {{"P"}, {"T: > Toggle Text Pause On/Off"}},
      {{"Q", "N"}, {"T: > Quit"}},
      {{"R", "N"}, {"T: > Restart"}},
      {{"L", "Enter"}, {"T: > Load Game"}},
      {{"S", "Enter"}, {"T: > Save Game"}},
      {{"F1"}, {"T: > Output help to text file"}},
      {{"X"}, {"T: >"}},
      {{"F2", "B", "text:7", "Enter"}, {"T: *** Advanced Options ***", "T: *** Bug Fix Options ***"}},
      {{"F2", "R"}, {"T: > Toggle Redraw DBG"}},
      {{"F2", "X"}, {"T: *** Advanced Options ***", "T: >"}},
  };
  for (const Case& c : cases) {
    WriteDataSet("");
    CGameUI& g = Start(c.keys);
    ASSERT_EQ(g.InitGame(), 1);
    g.OptionsMenu();
    // Quit and Restart are answered with N, so the game must still be there in those cases too.
    EXPECT_NE(g.game, nullptr) << c.keys[0];
    const std::vector<std::string> lines = Finish();
    auto at = lines.begin();
    for (const std::string& want : c.shown) {
      // Each search goes on from the line found before, which checks the order as well as the
      // presence. Whole lines are compared, so "T: >" for an unknown key does not match "T: >
      // Quit".
      at = std::find(at, lines.end(), want);
      EXPECT_NE(at, lines.end()) << c.keys[0] << ": " << want;
    }
  }
}

TEST_F(MenusTest, OptionsMainMenuAsksFirst) {
  WriteDataSet("");
  CGameUI& g = Start({"M", "N", "M", "Y"});
  ASSERT_EQ(g.InitGame(), 1);
  // Set by hand, because after InitGame the mode is still that of the main menu and the change
  // back would not show.
  g.uiControl->uiMode = CGameUIControl::kModeOverhead;
  g.OptionsMenu();
  EXPECT_NE(g.game, nullptr);
  // The first call was answered with N and kept the game; this one gets Y and frees it.
  g.OptionsMenu();
  EXPECT_EQ(g.game, nullptr);
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeMainMenu);
}

TEST_F(MenusTest, AdvancedOptionsToggleTheDrawMode) {
  WriteDataSet("");
  CGameUI& g = Start({"F2", "W", "F2", "W"});
  ASSERT_EQ(g.InitGame(), 1);
  // Each call goes through F2 and W, so the first turns the mode on and the second turns it off
  // again.
  g.OptionsMenu();
  EXPECT_EQ(g.ohDisplay->GetFSBMode(), 1);
  g.OptionsMenu();
  EXPECT_EQ(g.ohDisplay->GetFSBMode(), 0);
  const std::vector<std::string> lines = Finish();
  EXPECT_TRUE(Has(lines, "T: FSB Mode"));
  EXPECT_TRUE(Has(lines, "T: Standard Mode"));
}

TEST_F(MenusTest, SetScenarioKeepsOrChangesTheDataSet) {
  struct Case {
    const char* typed;
    int dataSet;
    const char* shown;
  };
  // 0 and a word leave data set 1 as it was. 9 has no folder here and ends as 0. 65538 also ends
  // as 0 although its main.cfg is written below, and not as 2, which its low 16 bits alone would
  // give.
  const Case cases[] = {
      {"2", 2, "Scenario ID: 2"},
      {"0", 1, "Scenario ID: 1"},
      {"abc", 1, "Scenario ID: 1"},
      {"9", 0, "Scenario ID: 0"},
      {"65538", 0, "ERROR: Failed to read config file (DATA65538\\main.cfg)"},
  };
  for (const Case& c : cases) {
    WriteDataSet("");
    dir.Write("DATA2/main.cfg", "TITLE: Second\n");
    dir.Write("DATA65538/main.cfg", "TITLE: Too far\n");
    CGameUI& g = Start({std::string("text:") + c.typed, "Enter", "Space"});
    EXPECT_EQ(Key('S'), 1);
    EXPECT_EQ(g.dataSet, c.dataSet) << c.typed;
    const std::vector<std::string> lines = Finish();
    EXPECT_TRUE(HasText(lines, c.shown)) << c.typed;
  }
}

TEST_F(MenusTest, CurrentSaveNeedsTheSlotAndItsPlayerFile) {
  WriteDataSet("");
  CGameUI& g = Start();
  // Checked after each step: neither an empty save folder nor save.dat alone is enough. The files'
  // content does not matter here, as both are empty.
  EXPECT_EQ(g.CurrentSaveExists(), 0);
  dir.Write("save/Default1/save.dat", "");
  EXPECT_EQ(g.CurrentSaveExists(), 0);
  dir.Write("save/Default1/pc.dat", "");
  EXPECT_EQ(g.CurrentSaveExists(), 1);
  g.dataSet = 2;
  // The slot goes with the data set, so the files in Default1 do not count for data set 2.
  EXPECT_EQ(g.CurrentSaveExists(), 0);
}

TEST_F(MenusTest, MainMenuQuitAsksFirstAndOtherMessagesAreIgnored) {
  WriteDataSet("");
  CGameUI& g = Start({"N", "Y"});
  // A key-up must not start the quit question, or it would use up the N meant for the first real
  // Q.
  EXPECT_EQ(g.MainMenuHandler(plat::kMsgKeyUp, 'Q'), 1);
  EXPECT_EQ(Key('X'), 1);
  EXPECT_EQ(Key('Q'), 1);
  EXPECT_FALSE(IsQuitting());
  EXPECT_EQ(Key('Q'), 1);
  EXPECT_TRUE(IsQuitting());
}

TEST_F(MenusTest, MainMenuSubMenusShowTheirTextAndComeBack) {
  struct Case {
    int key;
    std::vector<std::string> keys;
    const char* shown;  // in a line of the transcript
  };
  const Case cases[] = {
      {'A', {"X", "Space"}, "NONE"},
      {'A', {"1", "Enter", "Space"}, "Cancelled"},
      {plat::kVkF2, {"F", "Enter"}, "T: *** Benchmarks ***"},
      {plat::kVkF2, {"F2", "X"}, "T: *** Options Menu ***"},
      {plat::kVkF11, {"Space"}, "Test Routine"},
      {'4', {"text:nosuch", "Enter", "Space"}, "Invalid save, cancelled"},
  };
  for (const Case& c : cases) {
    WriteDataSet("");
    CGameUI& g = Start(c.keys);
    EXPECT_EQ(Key(c.key), 1);
    EXPECT_EQ(GetTextDisplay(), g.fullText.get());
    // No entry here leaves a game behind, not even the load with key 4, whose save name does not
    // exist.
    EXPECT_EQ(g.game, nullptr);
    const std::vector<std::string> lines = Finish();
    EXPECT_TRUE(HasText(lines, c.shown)) << c.shown;
    // The main menu is shown again.
    ASSERT_FALSE(lines.empty());
    // The last transcript line must come from the full-text display and hold the menu's prompt,
    // which shows that the main menu was drawn last.
    EXPECT_EQ(lines.back().substr(0, 3), "F> ");
    EXPECT_NE(lines.back().find("CHOICE:"), std::string::npos) << c.shown;
  }
}

TEST_F(MenusTest, BenchmarkMenuCountsItsLines) {
  WriteDataSet("");
  // The first two texts choose the benchmark and its line count. The menu then comes back, which
  // is why its heading counts twice, and the empty Enter leaves it.
  CGameUI& g = Start({"text:2", "Enter", "text:3", "Enter", "Enter"});
  SwitchTextDisplay(g.textDisplay.get());  // as the Special Options Menu does
  g.BenchmarkMenu();
  const std::vector<std::string> lines = Finish();
  EXPECT_TRUE(Has(lines, "T: TEST LINE 0"));
  EXPECT_TRUE(Has(lines, "T: TEST LINE 2"));
  EXPECT_FALSE(Has(lines, "T: TEST LINE 3"));
  EXPECT_EQ(Count(lines, "T: *** Benchmarks ***"), 2);
  EXPECT_TRUE(HasText(lines, "Start time: H:12"));
  EXPECT_TRUE(HasText(lines, "End time: H:12"));
}

TEST_F(MenusTest, DebugOptionsToggleTheDebugMessages) {
  WriteDataSet("");
  // The flag is global and may be on or off at the start, so the test compares with this value
  // instead of a fixed one.
  const unsigned char before = gDebugMessages;
  CGameUI& g = Start({"D", "Space", "X"});
  SwitchTextDisplay(g.textDisplay.get());
  g.DebugOptionsMenu();
  EXPECT_NE(gDebugMessages, before);
  // Gets X, which shows the menu a second time without toggling.
  g.DebugOptionsMenu();
  const std::vector<std::string> lines = Finish();
  EXPECT_TRUE(Has(lines, before ? "T: DBG OFF" : "T: DBG ON"));
  EXPECT_EQ(Count(lines, "T: *** Options Menu ***"), 2);
  // Puts the global flag back for the tests that run after this one.
  if (gDebugMessages != before) ToggleDebugMessages();
}

TEST_F(MenusTest, FullTextToggleOnlyInPlay) {
  WriteDataSet("");
  CGameUI& g = Start();
  EXPECT_EQ(g.ToggleFullText(), 0);  // no game
  ASSERT_EQ(g.InitGame(), 1);
  EXPECT_EQ(g.ToggleFullText(), 0);  // main menu
  // The toggle is refused without a game and in main menu mode, so a mode of play is set by hand.
  g.uiControl->uiMode = CGameUIControl::kModeViewMap;
  // Taken before the first toggle, which moves the text display to the top; the second toggle must
  // restore this position.
  const int y = g.textDisplay->OriginY();
  EXPECT_EQ(g.ToggleFullText(), 1);
  EXPECT_EQ(g.fullTextMode, 1);
  EXPECT_EQ(g.displaysShown, 0);
  EXPECT_EQ(g.game->displayOn, 0);
  EXPECT_EQ(g.textDisplay->OriginY(), 0);
  EXPECT_EQ(g.ToggleFullText(), 1);
  EXPECT_EQ(g.fullTextMode, 0);
  EXPECT_EQ(g.displaysShown, 1);
  EXPECT_EQ(g.game->displayOn, 1);
  EXPECT_EQ(g.textDisplay->OriginY(), y);
}

}  // namespace
}  // namespace orvel
