// The core commands that wait for the player: key words, typed lines and
// conversations, and the yes-or-no question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Plays keys and typed lines to scripts that wait for the player, then checks what was echoed and
// which BREAK ended the run. The input is queued first and the script run afterwards, because Run
// does not return until the script has ended. Most scripts give each way out its own BREAK state,
// so lastScriptResult tells which jump was taken. Waits are measured on the virtual clock, read
// before and after the run.
class ScriptInputTest : public test::KeyFixture {
 protected:
  void SetUp() override {
    KeyFixture::SetUp();
    ClearCapturedText();
  }
  Lines Run(const std::string& text) {
    dir.Write("DATA1/s.dat", text);
    EXPECT_EQ(game.RunScript("s.dat", 0), 1) << text;
    Lines lines = TakeCapturedLines();
    std::string rest = CapturedPartialLine();
    if (!rest.empty()) lines.push_back(rest);
    ClearCapturedText();
    return lines;
  }
  void Line(const std::string& text) {
    Type(text);
    Key(plat::kVkReturn);
  }

  test::TempDir dir;
  CGame game;
};

// The arrow key is matched by the word "left" and leads to INC, which is 3; Q leads to ABORT,
// which is 2. Z has no key word, so the script goes on to the bare BREAK, which leaves 0.
TEST_F(ScriptInputTest, KeyInputMatchesArrowsAndCharacters) {
  const char* script =
      "SCRIPT: 6\n1 AddKeyWords left 4 Q 5\n2 DoKeyInput\n3 BREAK\n4 BREAK INC\n5 BREAK ABORT\n";
  Key(plat::kVkLeft);
  EXPECT_EQ(Run(script), Lines{});
  EXPECT_EQ(game.lastScriptResult, 3);
  Key('Q');
  Run(script);
  EXPECT_EQ(game.lastScriptResult, 2);
  Key('Z');
  Run(script);
  EXPECT_EQ(game.lastScriptResult, 0);
}

// A timed wait below 0 waits for nothing and one longer than a minute is
// cut to a minute, pumping messages or blocking (virtual time, so exact).
TEST_F(ScriptInputTest, TimedWaitsAreBounded) {
  const struct {
    const char* wait;
    std::uint64_t ms;
  } cases[] = {
      {"-1 -ASYNC", 0},         {"-2147483648", 0},      {"250 -ASYNC", 250},
      {"59999 -ASYNC", 59999},  {"60000 -ASYNC", 60000}, {"60001 -ASYNC", 60000},
      {"2147483647 -ASYNC", 60000}, {"2147483647", 60000}, {"60001 -SYNC", 60000},
  };
  for (const auto& c : cases) {
    const std::uint64_t start = plat::TickCountMs();
    EXPECT_EQ(Run(std::string("SCRIPT: 2\n1 WaitTime ") + c.wait + "\n2 M done\n"), Lines{"done"}) << c.wait;
    EXPECT_EQ(plat::TickCountMs() - start, c.ms) << c.wait;
  }
}

// The quit message (the window closed) ends even the longest wait at once,
// and the script with it.
TEST_F(ScriptInputTest, QuittingEndsATimedWaitAtOnce) {
  // Posted before the run, so the wait finds it as soon as it looks for messages. Run still
  // expects 1: a script ended by quitting is not a failed one.
  plat::PostQuitMessage(0);
  const std::uint64_t start = plat::TickCountMs();
  EXPECT_EQ(Run("SCRIPT: 2\n1 WaitTime 60000 -ASYNC\n2 M done\n"), Lines{});
  EXPECT_EQ(plat::TickCountMs(), start);
}

TEST_F(ScriptInputTest, VerifyJumpsOnYesOrWithNotOnNo) {
  const char* script = "SCRIPT: 4\n1 Verify 3\n2 BREAK\n3 BREAK INC\n";
  const char* negated = "SCRIPT: 4\n1 Verify N3 -NOT -ND\n2 BREAK\n3 BREAK INC\n";
  struct Case {
    const char* text;
    std::vector<std::uint32_t> keys;
    int result;
  };
  const Case cases[] = {{script, {'Y'}, 3}, {script, {'N'}, 0}, {negated, {'X', 'N'}, 3}, {negated, {'Y'}, 0}};
  for (const Case& c : cases) {
    for (std::uint32_t k : c.keys) Key(k);
    Run(c.text);
    EXPECT_EQ(game.lastScriptResult, c.result) << c.text;
  }
  EXPECT_EQ(Run("SCRIPT: 1\n1 Verify 3 -YES\n"),
            (Lines{"SCRIPT ERROR (Verify): Invalid option: -YES", "SCRIPT ERROR: Line 0"}));
}

// A line starting with "_" is echoed and gets no answer; "weather" matches nothing, so the given
// message is printed and the next line is read. "hello there" fits HEL* and jumps to 4. "bye"
// jumps to 5, the DoConvInput itself, which reads again with the same key words until the empty
// line lets the script go on to "after".
TEST_F(ScriptInputTest, ConversationsMatchKeywordsIgnoreAndExit) {
  Line("_aside");
  Line("weather");
  Line("hello there");
  Line("bye");
  Key(plat::kVkReturn);
  EXPECT_EQ(Run("SCRIPT: 6\n1 AddKeyWords HEL* 4 BYE 5\n2 DoConvInput \"I do not know.\"\n3 M none\n"
                "4 M \"Well met.\"\n5 DoConvInput\n6 M after\n"),
            (Lines{"> _aside", "> weather", "I do not know.", "> hello there", "Well met.", "> bye",
                   "> ", "after"}));
  Line("!EXIT");
  EXPECT_EQ(Run("SCRIPT: 2\n1 DoConvInput\n2 M never\n"), Lines{"> !EXIT"});
}

TEST_F(ScriptInputTest, StringInputWithItsOptions) {
  // A match jumps to 4 and leaves 3. Other text prints the -IMESSAGE text and jumps to the -ITAG
  // line, which leaves 2. An empty line does neither and falls through to the plain BREAK with 0.
  const char* script =
      "SCRIPT: 5\n1 AddKeyWords gold 4\n2 DoStringInput -PROMPT -IMESSAGE \"What?\" -ITAG 5\n"
      "3 BREAK\n4 BREAK INC\n5 BREAK ABORT\n";
  Line("gold");
  EXPECT_EQ(Run(script), Lines{"> gold"});
  EXPECT_EQ(game.lastScriptResult, 3);
  Line("silver");
  EXPECT_EQ(Run(script), (Lines{"> silver", "What?"}));
  EXPECT_EQ(game.lastScriptResult, 2);
  Key(plat::kVkReturn);
  Run(script);
  EXPECT_EQ(game.lastScriptResult, 0);
  // The prompt is printed before -ITAG is found to lack its tag, so the error continues the
  // prompt's line.
  EXPECT_EQ(Run("SCRIPT: 1\n1 DoStringInput -PROMPT -ITAG\n"),
            (Lines{"> SCRIPT ERROR (DoStringInput -ITAG): Argument underrun", "SCRIPT ERROR: Line 0"}));
}

}  // namespace
}  // namespace orvel
