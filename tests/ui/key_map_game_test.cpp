// The key map in a set-up game: game set-up loads keymap.dat into the two
// lists, the command keys of both views consult them, and every action code
// reaches its command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/key_input.h"
#include "framework/text_display.h"
#include "framework/vp_list.h"
#include "platform/platform.h"
#include "tests/ui/ui_fixture.h"
#include "ui/key_map.h"
#include "world/game.h"

namespace orvel {
namespace {

using test::UIFixture;
using Lines = std::vector<std::string>;

class KeyMapGameTest : public UIFixture {
 protected:
  // A game with the key map, set up for commands (SetUpPlay).
  CGameUI& StartGame(const std::string& keymap, const std::vector<std::string>& keys = {}) {
    // A long buffer, so that no line of a long run scrolls away.
    WriteDataSet("TDBUFFER: 350\n");
    if (!keymap.empty()) dir.Write("DATA1/keymap.dat", keymap);
    CGameUI& g = Start(keys);
    game = SetUpPlay();
    game->CmdPrompt();
    Mark();
    return g;
  }
  int OH(int key) { return ui->OHHandler(plat::kMsgKeyDown, static_cast<std::uint64_t>(key)); }
  int FP(int key) { return ui->FPHandler(plat::kMsgKeyDown, static_cast<std::uint64_t>(key)); }
  void Hold(int key, bool down) {
    ui->keyInput->HandleMessage(down ? plat::kMsgKeyDown : plat::kMsgKeyUp, static_cast<std::uint64_t>(key));
  }
  // The main display's lines since the last mark, the prompt line the
  // command went on from included.
  Lines NewLines() {
    Lines all = MainLines();
    std::size_t from = mark_ > 0 ? mark_ - 1 : 0;
    Lines out(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    Mark();
    return out;
  }
  void Mark() { mark_ = MainLines().size(); }

  CGame* game = nullptr;

 private:
  std::size_t mark_ = 0;
};

TEST_F(KeyMapGameTest, OverrideMovesAKeyAndUnusedAddsOne) {
  CGameUI& g = StartGame(
      "QUILLBARROW977 DATA V1\n# D steps east, J no longer jumps, Control+E looks\n"
      "LIST: 5\nD RIGHT\nJ NOTHING\nE LOOK C\n1 PASS\n/ JUMP S\n");
  ASSERT_NE(g.overrideKeyList, nullptr);
  ASSERT_NE(g.unusedKeyList, nullptr);
  EXPECT_EQ(OH('D'), 1);
  // No map cells here: the step is refused, the map's cells are the e2e case's.
  EXPECT_EQ(NewLines(), (Lines{"CMD: EAST--INVALID MOVE!", "CMD:"}));
  // In the first-person view the same code turns right.
  EXPECT_EQ(FP('D'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: RIGHT", "CMD:"}));
  EXPECT_EQ(game->facing, 1);
  EXPECT_EQ(OH('J'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: -ILLEGAL COMMAND!", "CMD:"}));
  // E keeps its built-in command unless Control is held.
  EXPECT_EQ(OH('E'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: ENTER WHAT?", "CMD:"}));
  Hold(plat::kVkControl, true);
  EXPECT_EQ(OH('E'), 1);
  Hold(plat::kVkControl, false);
  // No direction key follows: the look is cancelled.
  EXPECT_EQ(NewLines(), (Lines{"CMD: LOOK -- NOTHING!", "CMD:"}));
  // The digit had no command; the slash needs Shift.
  EXPECT_EQ(OH('1'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: PASS", "CMD:"}));
  EXPECT_EQ(OH(191), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD:"}));
  Hold(plat::kVkShift, true);
  EXPECT_EQ(OH(191), 1);
  Hold(plat::kVkShift, false);
  EXPECT_EQ(NewLines(), (Lines{"CMD: JUMP...WHEE...", "CMD:"}));
  // Freeing the game frees both lists.
  g.FreeGame();
  EXPECT_EQ(g.overrideKeyList, nullptr);
  EXPECT_EQ(g.unusedKeyList, nullptr);
}

TEST_F(KeyMapGameTest, WithoutAKeyMapOnlyBuiltInKeys) {
  CGameUI& g = StartGame("");
  EXPECT_EQ(g.overrideKeyList, nullptr);
  EXPECT_EQ(g.unusedKeyList, nullptr);
  EXPECT_EQ(OH('1'), 1);
  EXPECT_EQ(OH('J'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: -ILLEGAL COMMAND!", "CMD: JUMP...WHEE...", "CMD:"}));
}

TEST_F(KeyMapGameTest, BrokenKeyMapStillStartsTheGame) {
  CGameUI& g = StartGame("LIST: 1\nJ JUMP X\n");
  EXPECT_EQ(g.overrideKeyList, nullptr);
  EXPECT_EQ(g.unusedKeyList, nullptr);
  EXPECT_EQ(MainLines(), (Lines{"Initializing game ... ERROR (LoadKeymap): Invalid token: X",
                                "ERROR (LoadKeymap): Failed", "Done", "CMD:"}));
  EXPECT_EQ(OH('J'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: JUMP...WHEE...", "CMD:"}));
}

// Each action code bound to its own key; the word each command shows first,
// "-" where the view has no command for the code, "" for a command that
// shows no word of its own.
struct CodeCase {
  const char* keyWord;
  int key;
  const char* command;
  const char* overhead;
  const char* firstPerson;
};
const CodeCase kCodes[] = {
    {"A", 'A', "LEFT", "WEST", "LEFT"},
    {"B", 'B', "RIGHT", "EAST", "RIGHT"},
    {"C", 'C', "UP", "NORTH", "ADVANCE"},
    {"D", 'D', "DOWN", "SOUTH", "RETREAT"},
    {"E", 'E', "ATTACK", "ATTACK", "ATTACK"},
    {"F", 'F', "BOARD", "BOARD", "BOARD"},
    {"G", 'G', "CAST", "CAST", "CAST"},
    {"H", 'H', "DESCEND", "DESCEND", "DESCEND"},
    {"I", 'I', "DROP", "DROP", "DROP"},
    {"J", 'J', "ENTER", "ENTER WHAT?", "ENTER WHAT?"},
    {"K", 'K', "FIRE", "FIRE", "-"},
    {"L", 'L', "GET", "GET", "GET"},
    {"M", 'M', "HYPERWARP", "-", "-"},
    {"N", 'N', "IGNITE", "NONE OWNED!", "NONE OWNED!"},
    {"O", 'O', "INVENTORY", "None!", "None!"},
    {"P", 'P', "JUMP", "JUMP...WHEE...", "JUMP...WHEE..."},
    {"Q", 'Q', "KLIMB", "KLIMB", "KLIMB"},
    {"R", 'R', "LAUNCH", "LAUNCH", "LAUNCH"},
    {"S", 'S', "LOOK", "LOOK", "LOOK"},
    {"T", 'T', "MAGIC", "MAGIC", "MAGIC"},
    {"U", 'U', "NEGATE", "NEGATE TIME", "NEGATE TIME"},
    {"V", 'V', "OFFER", "OFFER", "-"},
    {"W", 'W', "PASS", "PASS", "PASS"},
    {"X", 'X', "READY", "READY", "READY"},
    {"Y", 'Y', "REST", "REST", "REST"},
    {"Z", 'Z', "STEAL", "STEAL", "-"},
    {"SB", ' ', "TALK", "TALK", "-"},
    {"TAB", '\t', "UNLOCK", "UNLOCK", "UNLOCK"},
    {"RET", '\r', "USE", "USE", "USE"},
    {"-", 189, "USEINV", "USE", "USE"},
    {"=", 187, "USEVEH", "USE", "USE"},
    {"0", '0', "VIEW", "", ""},
    {"1", '1', "WEAR", "WEAR", "WEAR"},
    {"2", '2', "EXIT", "X-IT", "X-IT"},
    {"3", '3', "YELL", "YELL", "YELL"},
    {"4", '4', "STATS", "", ""},
    {"5", '5', "STATSLIST", "Stats:", "Stats:"},
    {"6", '6', "SGO", "", "-"},
    {"7", '7', "SGOSELECT", "", "-"},
    {"8", '8', "SGONMET", "", "-"},
    {"9", '9', "SGONATTACK", "", "-"},
    {"BS", 8, "SGOHP", "", "-"},
    {"'", 222, "SGODELAY", "", "-"},
    {",", 188, "SGOALLY", "", "-"},
    {".", 190, "QUITNOSAVE", "QUIT", "QUIT"},
    {"/", 191, "QUITSAVE", "QUIT AND SAVE", "QUIT AND SAVE"},
};

TEST_F(KeyMapGameTest, EveryActionCodeReachesItsCommandInBothViews) {
  std::string file = "LIST: " + std::to_string(std::size(kCodes)) + "\n";
  for (const CodeCase& c : kCodes) file += std::string(c.keyWord) + " " + c.command + "\n";
  // Offer and talk get no direction, yell an empty line, the stats page a
  // key, the object-state choice no kind; the quit questions are answered
  // no: once per view and question.
  StartGame(file, {"X", "X", "Enter", "X", "X", "N", "N", "N", "Enter", "X", "N", "N", "N"});
  ASSERT_EQ(std::size(kCodes), 46u);
  for (int view : {2, 3}) {
    for (const CodeCase& c : kCodes) {
      game->pcX = 3;
      game->pcY = 4;
      game->facing = 0;
      EXPECT_EQ(view == 2 ? OH(c.key) : FP(c.key), 1) << c.command;
      const Lines lines = NewLines();
      ASSERT_FALSE(lines.empty()) << c.command;
      const char* expected = view == 2 ? c.overhead : c.firstPerson;
      // READY and WEAR ask a number that no key answers: their "? " stays
      // before the next command's prompt.
      std::string first = lines[0];
      if (first.rfind("? CMD:", 0) == 0) first.erase(0, 2);
      if (!expected[0]) {
        EXPECT_EQ(first.find("-ILLEGAL COMMAND!"), std::string::npos) << c.command << " in view " << view;
        continue;
      }
      const std::string want = std::string("CMD: ") + (expected[0] == '-' ? "-ILLEGAL COMMAND!" : expected);
      EXPECT_EQ(first.substr(0, want.size()), want) << c.command << " in view " << view;
    }
  }
}

}  // namespace
}  // namespace orvel
