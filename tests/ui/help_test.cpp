// The quick help on the text display and in a file, and the file prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"
#include "world/game.h"

namespace orvel {
namespace {

using test::UIFixture;
using Lines = std::vector<std::string>;

// Compares the quick help byte for byte with one expected text, first through CGame::Help and then
// through the prompt of HelpToFile. Help takes a path for a file or null for the text display, and
// the display's expected lines are derived from the same text, so a changed help line is edited
// here once. The prompt tests queue all their keys before the game starts, then check both the
// printed lines and what is left on disk.
const char kHelpFile[] =
    "Orvel Engine v2006 - written by the Orvel developers\n"
    "\n"
    "*** Quick Help ***\n"
    "\n"
    "The following commands are used to play the game\n"
    "\n"
    "Up arrow: Move north (overhead) or move forwards (first person)\n"
    "Down arrow: Move south (overhead) or move backwards (first person)\n"
    "Left arrow: Move west (overhead) or turn left (first person)\n"
    "Right arrow: Move east (overhead) or turn right (first person)\n"
    "A: Attack\n"
    "B: Board vehicle (ship, horse, etc.)\n"
    "C: Cast spell (may require spell item)\n"
    "D: Descend rope, ladder, stairs, etc.\n"
    "E: Enter location (town, dungeon, etc.)\n"
    "F: Fire vehicle's weapons (note that some don't have weapons)\n"
    "G: Get item (treasure chest, weapon, etc.)\n"
    "H: Hyperspace (while in space ship after launching)\n"
    "I: Ignite a light source such as a torch (requires said item)\n"
    "J: Jump\n"
    "K: \"Klimb\" (climb) a rope, ladder, stairs, etc.\n"
    "L: Launch/land a vehicle (aircraft, etc.)\n"
    "M: Magic, set current spell\n"
    "N: Negate time (requires magic item)\n"
    "O: Offer gold\n"
    "P: Pass turn\n"
    "Q: Quit and/or save game\n"
    "R: Ready weapon, shield, or ammo\n"
    "S: Steal\n"
    "T: Talk\n"
    "U: Unlock (requires key)\n"
    "V: View (requires magic item)\n"
    "W: Wear armor\n"
    "X: Exit vehicle\n"
    "Y: Yell\n"
    "Z: Display PC stats\n"
    "Spacebar: Pass turn\n"
    "\n"
    "Control-D: Drop\n"
    "Control-I: Display PC inventory list\n"
    "Control-L: Look\n"
    "Control-Q: Quit (no save)\n"
    "Control-R: Rest\n"
    "Control-U: Use\n"
    "Control-Z: Display detailed PC stats list\n"
    "Enter: Show object state (current selection)\n"
    "Control-Enter: Show object state (select)\n"
    "\n"
    "F1: Quick help (full text screen)\n"
    "F2: Options menu (save named game, quit to main menu, and more\n"
    "F3: Save named game\n"
    "F4: Load named game\n"
    "F8: Toggle screen locking\n"
    "F9: Toggle full text screen\n"
    "Control-F1: Quick help (no full text screen)\n"
    "Control-F8: Screen locking options\n"
    "\n"
    "Control-Up/Down arrow: Move text display up or down by 1 line\n"
    "Page Up/Down: Move text display up or down by 1 page\n"
    "\n"
    "Refer to the manual.txt document for more information\n";

TEST(Help, FileHoldsEveryGroupWithLineFeedsOnly) {
  // Relative names given to Help and names read through dir must meet in the same folder, so this
  // object has to exist before the first write.
  test::TempDir dir;
  CGame game;
  // Drops whatever was printed up to here, so that the later checks for no output concern Help
  // alone.
  ClearCapturedText();
  EXPECT_EQ(game.Help("help.txt"), 1);
  EXPECT_EQ(dir.Read("help.txt"), kHelpFile);
  EXPECT_TRUE(TakeCapturedLines().empty());
  // The file the player names is written wherever it is; only one that
  // cannot be opened fails.
  dir.Write("sub/keep.txt", "");
  // The path passes through sub, which has to exist for the system to resolve "..", hence the file
  // written into it first. The result lands beside help.txt.
  EXPECT_EQ(game.Help("sub/../up.txt"), 1);
  EXPECT_EQ(dir.Read("up.txt"), kHelpFile);
  const std::string absolute = dir.path() + "/sub/absolute.txt";
  EXPECT_EQ(game.Help(absolute.c_str()), 1);
  EXPECT_EQ(dir.Read("sub/absolute.txt"), kHelpFile);
  EXPECT_TRUE(TakeCapturedLines().empty());
  // No folder of this name exists and Help does not create one, so the open fails: 0 is returned
  // and the error repeats the path as given.
  EXPECT_EQ(game.Help("missing/help.txt"), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (Help): Could not open missing/help.txt"}));
  // A file that is made but cannot be put in place is no help written.
  plat::SetFileFault(1, false);
  EXPECT_EQ(game.Help("cut.txt"), 0);
  // The fault is set outside this test's objects and would outlast the call, so it is switched off
  // before anything else touches files.
  plat::SetFileFault(-1, false);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (Help): Could not open cut.txt"}));
  EXPECT_FALSE(dir.Exists("cut.txt"));
}

TEST(Help, DisplayHasEmptyLinesOnlyBetweenTheHeadingsAndBeforeTheEnd) {
  CGame game;
  ClearCapturedText();
  // Null selects the display. With none registered the call returns 0 and reports it.
  EXPECT_EQ(game.Help(nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (Help): Could not get text display object"}));

  CTextDisplay display;
  display.SetSize(90, 25);
  ASSERT_EQ(display.InitBuffer(100), 1);
  SetTextDisplay(&display);
  EXPECT_EQ(game.Help(nullptr), 1);
  // The registered pointer refers to a local object. It is cleared right after the call, before an
  // assertion further down can end the test and leave it dangling.
  SetTextDisplay(nullptr);
  Lines shown;
  for (int i = 0; i < display.LinesInUse(); ++i) {
    std::string s = display.LineText(i);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    shown.push_back(s);
  }
  // The file's lines without its group breaks, after "HELP".
  Lines expected{"HELP"};
  std::string text = kHelpFile;
  std::vector<std::string> fileLines;
  for (std::size_t at = 0; at < text.size();) {
    // Each line of the text must end in a line feed. Without the last one, find would give npos,
    // end + 1 would wrap to 0 and the loop would start over for ever.
    std::size_t end = text.find('\n', at);
    fileLines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    // Of the 61 lines, the empty ones at 1, 3 and 5 stay because they lie among the headings.
    // Those at 37, 47 and 56 separate key groups and are dropped. The one at 59 stays, since 59 +
    // 2 is not below 61. A heading or closing line added to the text shifts these bounds.
    const bool groupBreak = fileLines[i].empty() && i > 6 && i + 2 < fileLines.size();
    if (!groupBreak) expected.push_back(fileLines[i]);
  }
  expected.push_back("");  // the closing line end of the display
  expected.push_back("");  // the cursor's line
  // Must come before the resize, which would otherwise pad a short display with empty strings and
  // could hide a missing line at the end. Lines past the expected ones are not compared.
  ASSERT_GE(shown.size(), expected.size());
  shown.resize(expected.size());
  EXPECT_EQ(shown, expected);
}

class HelpToFileTest : public UIFixture {};

TEST_F(HelpToFileTest, ExistingFileKeptUnlessYes) {
  WriteDataSet("");
  dir.Write("help.txt", "old\r\n");
  // One queue serves three calls: name and N, name and Y, then a lone Enter as the empty name.
  CGameUI& g = Start({"text:help.txt", "Enter", "N", "text:help.txt", "Enter", "Y", "Enter"});
  ASSERT_EQ(g.InitGame(), 1);
  // The return value is 1 whether the player declines, confirms or cancels, so the outcome has to
  // be read from the file and the printed lines.
  EXPECT_EQ(g.game->HelpToFile(), 1);
  EXPECT_EQ(dir.Read("help.txt"), "old\r\n");
  EXPECT_EQ(g.game->HelpToFile(), 1);
  EXPECT_EQ(dir.Read("help.txt"), kHelpFile);
  // An empty name cancels.
  EXPECT_EQ(g.game->HelpToFile(), 1);
  const Lines lines = MainLines();
  // Fifteen lines reach back to the first call's filename question. The first hint of the next
  // call follows "CMD:" on the same line, because the prompt before it was left unfinished.
  const Lines tail(lines.end() - 15, lines.end());
  EXPECT_EQ(tail, (Lines{"Please enter the filename:", "? help.txt", "File exists, overwrite? NO",
                         "CMD: - Empty to exit",
                         "- File without path means root game directory",
                         "Please enter the filename:", "? help.txt", "File exists, overwrite? YES",
                         "Done", "CMD: - Empty to exit",
                         "- File without path means root game directory",
                         "Please enter the filename:", "?", "Cancelled", "CMD:"}));
}

// What the player names that is no plain file stays exactly as it is:
// written through it would reach what a link points to or block on a pipe,
// and renamed over it the folder, link or pipe would be gone.
TEST_F(HelpToFileTest, AFolderALinkOrAPipeIsRefusedAndLeftAsItIs) {
  WriteDataSet("");
  dir.Write("notes/mine.txt", "mine");
  dir.Write("elsewhere/victim", "untouched");
  ASSERT_EQ(symlink((dir.path() + "/elsewhere/victim").c_str(), "link.txt"), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  const char* const names[] = {"notes", "link.txt", "pipe"};
  std::vector<std::string> keys;
  // Three entries for each name, in the order in which the loop below calls HelpToFile. A call
  // that read more or fewer would shift the answers of the next.
  for (const char* name : names) keys.insert(keys.end(), {std::string("text:") + name, "Enter", "Y"});
  CGameUI& g = Start(keys);
  ASSERT_EQ(g.InitGame(), 1);
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(g.game->HelpToFile(), 1);
    const Lines lines = MainLines();
    // The last five lines belong to the current call: question, name, overwrite answer, error and
    // the new prompt.
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (Lines{"Please enter the filename:", std::string("? ") + name, "File exists, overwrite? YES",
                           std::string("ERROR (Help): Could not open ") + name, "CMD:"}));
  }
  struct stat st;
  // Comparing the whole tree also shows that nothing was added inside the folder.
  EXPECT_EQ(test::ReadTree("notes"), (test::FileTree{{"mine.txt", "mine"}}));
  // lstat looks at the link itself. stat would follow it and report the regular file it points to.
  ASSERT_EQ(lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("elsewhere/victim"), "untouched");
  ASSERT_EQ(lstat("pipe", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A refusal must not leave a temporary file beside the target either.
  for (const char* name : names) EXPECT_FALSE(dir.Exists(std::string(name) + ".tmp")) << name;
}

}  // namespace
}  // namespace orvel
