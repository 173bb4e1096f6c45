// The print and input facade over the key input, in capture mode (no display).
#include "framework/text_facade.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/app_window.h"
#include "framework/random.h"
#include "key_fixture.h"

namespace orvel::test {
namespace {

using Lines = std::vector<std::string>;
using TextFacadeTest = KeyFixture;

// The cut keeps 511 characters and leaves one place for the closing zero. The text stays in
// gFormatBuffer after the print, so a caller cannot count on that buffer across prints.
TEST_F(TextFacadeTest, FormattedMessagesAreCutAt511Characters) {
  std::string longText(600, 'a');
  PrintLineF("%s", longText.c_str());
  Lines lines = TakeCapturedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(511, 'a'));
  EXPECT_EQ(std::strlen(gFormatBuffer), 511u);
  DbgLog("%s", "on?");
  EXPECT_TRUE(TakeCapturedLines().empty());
  gDebugMessages = 1;
  DbgLog("%s", longText.c_str());
  lines = TakeCapturedLines();
  ASSERT_EQ(lines.size(), 1u);
  // The prefix counts towards the limit: 5 characters of "DBG: " and 506 of the text make 511.
  EXPECT_EQ(lines[0], "DBG: " + std::string(506, 'a'));
}

// PrintF leaves its line open and PrintLineF ends it, so "CMD: " and "7 go" come out as one line.
// A null format gives an empty line, and PrintLine does no formatting, so its percent sign
// survives.
TEST_F(TextFacadeTest, PrintRoutines) {
  PrintF("CMD: ");
  PrintLineF("%d %s", 7, "go");
  PrintLineF(nullptr);
  PrintLine("%d is text");
  PrintChar('x');
  PrintNewLine();
  PrintMultiLine("one\n\ntwo");
  // TakeCapturedLines hands over finished lines only. PrintMultiLine ends a line at each newline
  // character, so "two", which has none after it, is still the partial line.
  EXPECT_EQ(TakeCapturedLines(), (Lines{"CMD: 7 go", "", "%d is text", "x", "one", ""}));
  EXPECT_EQ(CapturedPartialLine(), "two");
}

TEST_F(TextFacadeTest, DebugLinesOnlyWhileOnAndUnformattedWhileOff) {
  // A %s argument that would crash if it were ever read.
  const char* poison = reinterpret_cast<const char*>(std::uintptr_t{1});
  // The result is 1 even while nothing is printed, so it does not tell a caller whether the line
  // was shown.
  EXPECT_EQ(DbgLog("bad %s", poison), 1);
  EXPECT_EQ(DbgLogPlain("bad %s", poison), 1);
  EXPECT_EQ(DbgLogPart("bad %s", poison), 1);
  EXPECT_EQ(DbgLogEndLine(), 1);
  std::strcpy(gFormatBuffer, "untouched");
  EXPECT_TRUE(TakeCapturedLines().empty());
  EXPECT_EQ(CapturedPartialLine(), "");
  EXPECT_STREQ(gFormatBuffer, "untouched");

  // The result is the new state: 1 after switching on, 0 after switching off.
  EXPECT_EQ(ToggleDebugMessages(), 1);
  DbgLog("Modified random number = %u", 5u);
  DbgLogPlain("plain %d", 1);
  // Parts gather on one line without a prefix until DbgLogEndLine closes it.
  DbgLogPart("part ");
  DbgLogPart("%s", "more");
  DbgLogEndLine();
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"DBG: Modified random number = 5", "plain 1", "part more"}));
  EXPECT_EQ(ToggleDebugMessages(), 0);
}

TEST_F(TextFacadeTest, InputLineMaximumOutsideTheRangeMeans511) {
  struct Case {
    int maximum;
    std::size_t expected;
  } cases[] = {{0, 511}, {600, 511}, {-3, 511}, {511, 511}, {510, 510}, {5, 5}};
  for (const Case& c : cases) {
    // With 520 keys typed, more than the largest maximum, it is the maximum and not the typing
    // that sets the length.
    Type(std::string(520, 'k'));
    Key(plat::kVkReturn);
    EXPECT_EQ(std::strlen(InputLine(c.maximum)), c.expected) << c.maximum;
    plat::Message m;
    // Empties the queue so that the next case reads its own keys and no leftovers.
    while (plat::PeekMessage(m, true)) {
    }
  }
}

TEST_F(TextFacadeTest, InputNumbers) {
  int value = 99;
  Key(plat::kVkReturn);
  EXPECT_EQ(InputInt(&value), 0);  // empty line: the output stays
  EXPECT_EQ(value, 99);
  Type("abc");
  Key(plat::kVkReturn);
  EXPECT_EQ(InputInt(&value), 1);  // letters read as 0
  EXPECT_EQ(value, 0);
  Type("42");
  Key(plat::kVkReturn);
  EXPECT_EQ(InputInt(&value), 1);
  EXPECT_EQ(value, 42);

  // InputShort keeps the low 16 bits, so 65535 becomes -1 and 70000 becomes 70000 - 65536 = 4464.
  // InputUShort gives 0 for a number above 65535 instead of wrapping; 70000 shows the difference,
  // which 65536 alone would not.
  struct Case {
    const char* typed;
    unsigned short ushort;
    short sshort;
  } cases[] = {{"65535", 65535, -1}, {"65536", 0, 0}, {"70000", 0, 4464}, {"300", 300, 300}};
  for (const Case& c : cases) {
    // Both start at 1, so an expected 0 must really have been written.
    unsigned short u = 1;
    short s = 1;
    Type(c.typed);
    Key(plat::kVkReturn);
    // Typed twice because each of the two input calls takes a line of its own.
    Type(c.typed);
    Key(plat::kVkReturn);
    EXPECT_EQ(InputUShort(&u), 1);
    EXPECT_EQ(InputShort(&s), 1);
    EXPECT_EQ(u, c.ushort) << c.typed;
    EXPECT_EQ(s, c.sshort) << c.typed;
  }
}

TEST_F(TextFacadeTest, InputLineDefaultIsEditedAndAnEmptyLineKeepsTheOutput) {
  char* out = nullptr;
  // The default is already in the line when the keys arrive: Backspace takes the "c" off "abc" and
  // "d" makes it "abd".
  Key(plat::kVkBack);
  Type("d");
  Key(plat::kVkReturn);
  EXPECT_EQ(InputLineDefault(&out, "abc"), 1);
  // The caller gets a pointer into the shared input buffer, not a copy, so the text lasts only
  // until that buffer is written again.
  EXPECT_EQ(out, gInputBuffer);
  EXPECT_STREQ(out, "abd");
  char* before = nullptr;
  out = before;
  // Escape clears the default, so Return ends an empty line: the result is 0 and the pointer is
  // left alone.
  Key(plat::kVkEscape);
  Key(plat::kVkReturn);
  EXPECT_EQ(InputLineDefault(&out, "xyz"), 0);
  EXPECT_EQ(out, before);
}

TEST_F(TextFacadeTest, YesNoQuestions) {
  Key('Y');  // lower-case y: the key code is 'Y'
  EXPECT_EQ(ConfirmQuit(), 1);
  // GetYesNo takes one key and counts X as a no, while WaitYesNo passes over X and Q until it gets
  // Y or N.
  Key('X');
  EXPECT_EQ(GetYesNo(), 0);
  Key('X');
  Key('Q');
  Key('N');
  EXPECT_EQ(WaitYesNo(), 0);
  Key('X');
  Key('Y');
  EXPECT_EQ(WaitYesNo(), 1);
  // The keys passed over print nothing, so four questions leave four answers.
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"Are you sure you want to quit? YES", "NO", "NO", "YES"}));
}

TEST_F(TextFacadeTest, PressAnyKeyErasesItsPromptAfterTheKey) {
  std::string shown;
  // The prompt is already gone when PressAnyKey returns, so it is recorded from the key handler,
  // while it still shows.
  OnKeyDown() = [&](std::uint64_t) { shown = CapturedPartialLine(); };
  PrintF("Text ");
  Key('A');
  EXPECT_EQ(PressAnyKey(), 1);
  EXPECT_EQ(shown, "Text [Press any key to continue]");
  EXPECT_EQ(CapturedPartialLine(), "Text ");
  // Q is reported as 2, and here too only the prompt is erased, not the text before it.
  Key('Q');
  EXPECT_EQ(TextDisplayPause(nullptr), 2);
  EXPECT_EQ(CapturedPartialLine(), "Text ");
}

TEST_F(TextFacadeTest, InputKeyEchoPrintsPrintableKeys) {
  Key('G');
  // Escape is returned to the caller but not echoed, as it has no printable character.
  Key(plat::kVkEscape);
  EXPECT_EQ(InputKeyEcho(), 'G');
  EXPECT_EQ(InputKeyEcho(), static_cast<int>(plat::kVkEscape));
  EXPECT_EQ(CapturedPartialLine(), "G");
}

TEST_F(TextFacadeTest, SwitchingToNoDisplayIsRefused) { EXPECT_EQ(SwitchTextDisplay(nullptr), 0); }

TEST_F(TextFacadeTest, QuitAnswersNo) {
  // This first call must come before the others, since it is what runs out of keys and puts the
  // program in the quitting state they are tested in. It prints no answer, whereas GetYesNo below
  // still prints its NO.
  EXPECT_EQ(WaitYesNo(), 0);  // no keys left: the run quits
  EXPECT_TRUE(IsQuitting());
  EXPECT_TRUE(TakeCapturedLines().empty());
  EXPECT_EQ(GetYesNo(), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"NO"});
  EXPECT_EQ(InputKey(), 0);
  int value = 5;
  EXPECT_EQ(InputInt(&value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(PressAnyKey(), 1);
}

}  // namespace
}  // namespace orvel::test

namespace orvel::test {
namespace {

using UtilityBenchmarksTest = KeyFixture;

TEST_F(UtilityBenchmarksTest, CountsEveryRollBetweenMinAndMax) {
  SetRandomSeed(7);
  // The answers in the order they are asked for: the menu choice, ten rolls, minimum 1, maximum 3.
  // The N after them answers "Again?".
  for (const char* line : {"1", "10", "1", "3"}) {
    Type(line);
    Key(plat::kVkReturn);
  }
  Key('N');
  EXPECT_EQ(UtilityBenchmarks(), 1);
  Lines lines = TakeCapturedLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "*** Utility Benchmarks ***");
  EXPECT_EQ(lines[1], "1) Random number generator");
  EXPECT_EQ(lines[2], "Choice: 1");
  EXPECT_EQ(lines[5], "Max roll? 3");
  EXPECT_EQ(lines[6], "Results:");
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(std::sscanf(lines[7].c_str(), "1: %d  2: %d  3: %d  ", &a, &b, &c), 3) << lines[7];
  // The split between the three counts depends on the generator, but their sum must equal the ten
  // rolls asked for.
  EXPECT_EQ(a + b + c, 10) << lines[7];
  EXPECT_EQ(lines[8].rfind("Lowest: ", 0), 0u);
  EXPECT_EQ(lines[9], "Again? NO");
  EXPECT_EQ(CapturedPartialLine(), "");
}

// Each list stops at the answer that ends the run, so the last captured line shows how far it got.
// Equal limits, 4 and 4, are refused as well, and an empty answer ends the run with no message.
TEST_F(UtilityBenchmarksTest, RefusedAnswers) {
  struct Case {
    std::vector<const char*> typed;
    const char* lastLine;
  } cases[] = {
      {{"2"}, "Choice: 2"},
      {{""}, "Choice: "},
      {{"1", "0"}, "Out of range"},
      {{"1", "5", "-1"}, "Out of range"},
      {{"1", "5", "4", "4"}, "Max must be greater than min"},
      {{"1", "5", "4", ""}, "Max roll? "},
  };
  for (const Case& c : cases) {
    for (const char* line : c.typed) {
      Type(line);
      Key(plat::kVkReturn);
    }
    EXPECT_EQ(UtilityBenchmarks(), 1);
    Lines lines = TakeCapturedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.lastLine);
    // Shows that the refusal itself ended the run, and not a lack of keys, which would have set
    // the quitting state.
    EXPECT_FALSE(IsQuitting());
  }
  // A table past a million counts is refused as out of memory.
  for (const char* line : {"1", "5", "0", "2000000000"}) {
    Type(line);
    Key(plat::kVkReturn);
  }
  EXPECT_EQ(UtilityBenchmarks(), 0);
}

}  // namespace
}  // namespace orvel::test
