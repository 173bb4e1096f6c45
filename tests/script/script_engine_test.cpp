// The engine's core commands, jumps and states, the executor protocol's
// error lines, the safety limit, and the runs of whole scripts, the turn
// script and single lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_loader.h"
#include "script/script_protocol.h"
#include "tests/rules/things_world.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Drives whole scripts through CGame and checks the lines they print, the result they leave and
// the engine fields that outlive a run. The fixture writes a script into DATA1 of a temporary
// folder, runs it by name and drains the captured text, so that a test compares just what its own
// run printed. Turn scripts go another way: they are set by number and then advanced one
// CheckRunTurnScript call at a time, with the text drained between the calls. The argument readers
// and the key word list are tested directly, without a game.
class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCapturedText();
    gDebugMessages = 0;
  }

  // Writes DATA1/<name> and runs it by name; the printed lines come back.
  Lines Run(const std::string& text, int expectResult = 1, const std::string& name = "s.dat") {
    dir.Write("DATA1/" + name, text);
    // The second argument 0 asks for failures to be reported; with 1 a script that cannot be
    // loaded prints nothing and still returns 1.
    EXPECT_EQ(game.RunScript(name.c_str(), 0), expectResult) << text;
    return Printed();
  }
  // Takes the finished lines first and then adds the text that has no line end yet, such as the
  // output of a CMessage without -NL. The clear at the end keeps that partial text from running
  // into the first line of the next run.
  static Lines Printed() {
    Lines lines = TakeCapturedLines();
    std::string rest = CapturedPartialLine();
    if (!rest.empty()) lines.push_back(rest);
    ClearCapturedText();
    return lines;
  }

  test::TempDir dir;
  CGame game;
};

TEST_F(ScriptRunTest, MessagesJumpsAndTheEnd) {
  // Message has no options: it prints its first argument, whatever it is,
  // and CMessage prints a word starting with "-" that it does not know.
  EXPECT_EQ(Run("SCRIPT: 11\n"
                "10 Message \"first line\"\n"
                "20 GOTO 40\n"
                "30 M skipped\n"
                "40 M \"after the jump\"\n"
                "50 GOTO N70\n"
                "60 PING\n"
                "70 CM part \" two\" -NL\n"
                "72 M -BOGUS \"text\"\n"
                "74 CM \"cm \" -BOGUS -NL\n"
                "80 GOTO 0\n"
                "90 M never\n"),
            (Lines{"first line", "after the jump", "part two", "-BOGUS", "cm -BOGUS"}));
  // The finished run has to give back its nesting level and let go of its script. A level left
  // behind would bring later runs closer to the nesting limit of 8.
  EXPECT_EQ(game.scriptDepth, 0);
  EXPECT_EQ(game.scriptEngine.GetScript(), nullptr);
}

TEST_F(ScriptRunTest, BackwardTextTagsAndBreakStates) {
  EXPECT_EQ(Run("SCRIPT: 6\n10 M loop\n20 Random 0 90\n30 GOTO N50\n40 GOTO P10\n50 BREAK INC\n60 M never\n"),
            (Lines{"loop"}));
  EXPECT_EQ(game.lastScriptResult, kStateInc);
  EXPECT_EQ(game.GetScriptResultState(), kStateInc);
  // Random 100 always jumps.
  EXPECT_EQ(Run("SCRIPT: 3\n10 Random 100 30\n20 M no\n30 BREAK 4\n"), Lines{});
  // BREAK takes a number as well as a state word: 4 is the code of TRM.
  EXPECT_EQ(game.lastScriptResult, kStateTrm);
}

TEST_F(ScriptRunTest, CoreFailuresGoOnAndCheckStateSeesThem) {
  EXPECT_EQ(Run("SCRIPT: 8\n"
                "10 GOTO 99\n"
                "20 CheckState ERROR 40\n"
                "30 M \"not reached\"\n"
                "40 M \"saw the error\"\n"
                "50 CheckState !NORM 70\n"
                "60 M \"norm before\"\n"
                "70 WaitTurns\n"
                "80 CheckState !NORM 0\n"),
            (Lines{"SCRIPT ERROR (GOTO): Invalid tag 99", "SCRIPT ERROR: Line 0", "saw the error", "norm before",
                   "SCRIPT ERROR (WaitTurns): Argument underrun", "SCRIPT ERROR: Line 6"}));
  // Leaving through tag 0 gives NORM, although the WaitTurns just before had failed.
  EXPECT_EQ(game.lastScriptResult, kStateNorm);
}

// The word "yes" fits both Y* and YES; Y* was added first, so the jump goes to 30 and prints
// "star". An AddKeyWords word without its tag is reported and the script goes on, while a
// DoKeyWord that finds no match ends it with the error state. Even then RunScript returns 1.
TEST_F(ScriptRunTest, KeywordsTheFirstMatchWinsAndAMissEndsTheScript) {
  EXPECT_EQ(Run("SCRIPT: 7\n"
                "10 AddKeyWords Y* 30 YES 40\n"
                "20 DoKeyWord yes\n"
                "30 M star\n"
                "40 AddKeyWords odd\n"
                "50 DoKeyWord nothing\n"
                "60 M never\n"),
            (Lines{"star", "SCRIPT ERROR (AddKeyWords): Empty argument (argument 2)", "SCRIPT ERROR: Line 3",
                   "SCRIPT ERROR (DoKeyWord): Invalid tag for \"nothing\"", "SCRIPT ERROR: Line 4"}));
  EXPECT_EQ(game.lastScriptResult, kStateError);
}

// The argument readers at each edge of their widths: a wrap keeps the low
// bits of the 32-bit number, a hold stops at the limit even past 32 bits.
TEST(ScriptArguments, WrappedAndHeldReaders) {
  // For 40000 the word reader keeps 40000, the wrapped short gives 40000 - 65536 = -25536, the
  // held short stops at 32767 and the byte keeps 40000 mod 256 = 64. The twenty nines wrap to 1
  // because 10^20 is a multiple of 65536, so the low bits of -(10^20 - 1) are those of 1.
  const struct {
    const char* text;
    int word, shortWrapped, shortHeld, byteWrapped;
  } cases[] = {
      {"0", 0, 0, 0, 0},
      {"-1", 65535, -1, -1, 255},
      {"255", 255, 255, 255, 255},
      {"256", 256, 256, 256, 0},
      {"32767", 32767, 32767, 32767, 255},
      {"32768", 32768, -32768, 32767, 0},
      {"40000", 40000, -25536, 32767, 64},
      {"65535", 65535, -1, 32767, 255},
      {"65536", 0, 0, 32767, 0},
      {"-32768", 32768, -32768, -32768, 0},
      {"-32769", 32767, 32767, -32768, 255},
      {"4294967296", 0, 0, 32767, 0},
      {"-99999999999999999999", 1, 1, -32768, 1},
      {"  +7x", 7, 7, 7, 7},
      {"words", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScriptWord(c.text), c.word);
    EXPECT_EQ(ScriptShortWrapped(c.text), c.shortWrapped);
    EXPECT_EQ(ScriptShortHeld(c.text), c.shortHeld);
    EXPECT_EQ(ScriptByteWrapped(c.text), c.byteWrapped);
  }
  // A null argument reads as 0; CScriptLine::GetArg gives null for an index outside the line.
  EXPECT_EQ(ScriptShortHeld(nullptr), 0);
}

// Letter case does not count, and a closing * accepts any rest, an empty one too. Without the *
// the whole input has to match, so both "yess" and "ye" miss YES.
TEST(ScriptKeyWords, Matching) {
  struct Case {
    const char* input;
    const char* keyword;
    bool match;
  };
  const Case cases[] = {{"hello", "HEL*", true}, {"Help me", "HEL*", true}, {"", "*", true},
                        {"yes", "YES", true},    {"yess", "YES", false},    {"ye", "YES", false},
                        {"a-b", "A-B", true},    {"a_b", "A-B", false},     {"HE", "HEL*", false}};
  for (const Case& c : cases) EXPECT_EQ(MatchKeyWord(c.input, c.keyword), c.match) << c.input << " " << c.keyword;
  CScriptEngine engine;
  // The list has two places. "ONE" is the same key word as "one" and only changes its tag from 1
  // to 5, which leaves the second place for "two"; "three" then finds the list full.
  engine.InitKeyWords(2);
  EXPECT_EQ(engine.AddKeyWord("one", 1), 1);
  EXPECT_EQ(engine.AddKeyWord("ONE", 5), 1);
  EXPECT_EQ(engine.AddKeyWord("two", 2), 1);
  // This test has no fixture to clear the capture, so text left by an earlier test would be taken
  // for its own.
  ClearCapturedText();
  EXPECT_EQ(engine.AddKeyWord("three", 3), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (AddKeyWord): List full, could not add keyword"});
  EXPECT_EQ(engine.FindKeyWord("One"), 5);
  EXPECT_EQ(engine.FindKeyWord(nullptr), 0);
}

TEST_F(ScriptRunTest, AFailedCommandStopsTheScriptWithTheProtocolLines) {
  // A marker value: a script stopped by a failed command must leave the last result as it was, so
  // INC has to be there after the run.
  game.lastScriptResult = kStateInc;
  EXPECT_EQ(Run("SCRIPT: 9\n1 NOOP\n2 NOOP\n3 NOOP\n4 NOOP\n77 Teleport\n78 M never\n", 0),
            (Lines{"SCRIPT ERROR (Teleport): Argument underrun", "SCRIPT ERROR: Line 4",
                   "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(game.lastScriptResult, kStateInc);
  EXPECT_EQ(game.scriptDepth, 0);
  // Test has a name and the code 183, so the line loads, but running it is refused as an invalid
  // command.
  EXPECT_EQ(Run("SCRIPT: 2\n5 Test\n6 M never\n", 0),
            (Lines{"SCRIPT ERROR: Invalid command (183)", "SCRIPT ERROR: Line 0",
                   "ERROR (RunScript): Could not run script"}));
  EXPECT_EQ(Run("SCRIPT: 2\n5 CMessage\n", 0),
            (Lines{"SCRIPT ERROR (CMessage): Argument underrun", "SCRIPT ERROR: Line 0",
                   "ERROR (RunScript): Could not run script"}));
  // Text printed before the bad option is not taken back, so the error message continues the same
  // line after "cost ".
  EXPECT_EQ(Run("SCRIPT: 2\n5 CM \"cost \" -PRICE -5\n", 0),
            (Lines{"cost SCRIPT ERROR (CMessage -PRICE): Invalid cost -5", "SCRIPT ERROR: Line 0",
                   "ERROR (RunScript): Could not run script"}));
}

// With no player the numbers print as 0 and the direction as NORTH. The brackets hold four values
// because -CREATURE belongs to -CREDIT. -SHM NEUSE prints "No effect" and -SHM X adds nothing; the
// "end" of the second script line follows on the same printed line.
TEST_F(ScriptRunTest, CMessageValuesWithoutAPlayer) {
  EXPECT_EQ(Run("SCRIPT: 2\n1 CM \"[\" -CURRENCY \",\" -ICOUNT 4 \",\" -ICOUNT TARGET \",\" -CREDIT -CREATURE \"]\" "
                "-TARGETX -TARGETY -DIR -NL -other -SHM NEUSE -SHM X -NL\n2 M end\n"),
            (Lines{"[0,0,0,0]00NORTH", "-otherNo effectend"}));
}

// A factor near 0, 0 or below it takes a price past the int range, where it
// stops.
TEST_F(ScriptRunTest, CMessagePricesStayWithinAnInt) {
  // The factor is 1 - attribMod / 200; -PRICE multiplies by it and -SELLPRICE divides by it. At
  // 199 it is 0.005: 2000000000 / 0.005 is 4 * 10^11 and is held at 2147483647, while 40 * 0.005 =
  // 0.2 prints as 0. At 32767 it is about -162.8, so 40 divided by it prints 0 and the large price
  // is held at -2147483648.
  struct Case {
    std::int16_t attribMod;
    const char* costs;
    const char* expected;
  } const cases[] = {
      {0, "-SELLPRICE 40 \" \" -PRICE 40", "40 40"},
      {199, "-SELLPRICE 2000000000 \" \" -PRICE 40", "2147483647 0"},  // a factor of 0.005
      {200, "-SELLPRICE 40 \" \" -PRICE 40", "2147483647 0"},          // a factor of 0
      {32767, "-SELLPRICE 40 \" \" -PRICE 2000000000", "0 -2147483648"},  // a factor below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribMod);
    game.pcAttribMod = c.attribMod;
    EXPECT_EQ(Run(std::string("SCRIPT: 2\n1 CM ") + c.costs + " -NL\n"), Lines{c.expected});
  }
}

// -DEF prints the first argument of a Def line and refuses tag 6, which is not a Def. -DEFARGS
// takes any line and here prints the stored arguments of its own line, joined by single spaces,
// which doubles the spaces around the slash.
TEST_F(ScriptRunTest, DefLinesAreReadThroughTheEngine) {
  EXPECT_EQ(Run("SCRIPT: 3\n5 Def alpha beta\n6 CM -DEF 5 \" / \" -DEFARGS 6 -NL\n7 CM -DEF 6\n", 0),
            (Lines{"alpha / -DEF 5  /  -DEFARGS 6 -NL", "SCRIPT ERROR (CMessage -DEF): Invalid DEF tag 6",
                   "SCRIPT ERROR: Line 2", "ERROR (RunScript): Could not run script"}));
  CScriptEngine engine;
  dir.Write("DATA1/d.dat", "SCRIPT: 2\n5 Def alpha\n6 M $5\n");
  CVPIList* script = LoadScriptFile("DATA1\\d.dat", 1);
  ASSERT_NE(script, nullptr);
  engine.SetScript(script);
  const CScriptLine* line = engine.GetLine(6);
  EXPECT_STREQ(engine.ResolveArg(line, 0), "alpha");
  // The argument "$5" is looked up at each ResolveArg call, so the new Def text shows at once
  // through the line that refers to it.
  EXPECT_EQ(engine.SetDefArg(5, 0, AllocString("gamma"), false), 1);
  EXPECT_STREQ(engine.ResolveArg(line, 0), "gamma");
  // Tag 6 is a Message line and not a Def, so its argument cannot be changed this way.
  EXPECT_EQ(engine.SetDefArg(6, 0, const_cast<char*>("x"), true), 0);
  EXPECT_EQ(engine.GetDefArg(5, 1), nullptr);
  FreeScript(script);
}

// The limit is the line count of the SCRIPT: header, but at least 100: a header of 2 gives 100 and
// one of 150 gives 150, although just two lines are loaded. A script stopped by the limit still
// returns 1.
TEST_F(ScriptRunTest, RunawayScriptsStopAtTheSafetyLimit) {
  EXPECT_EQ(Run("SCRIPT: 2\n10 NOOP\n20 GOTO 10\n"),
            Lines{"SCRIPT ERROR (Safety Mechanism): Reached safety value of 100"});
  std::string big = "SCRIPT: 150\n10 NOOP\n20 GOTO 10\n";
  EXPECT_EQ(Run(big), Lines{"SCRIPT ERROR (Safety Mechanism): Reached safety value of 150"});
  // SetSafety restarts the count with its own limit.
  EXPECT_EQ(Run("SCRIPT: 3\n5 SetSafety 7\n10 NOOP\n20 GOTO 10\n"),
            Lines{"SCRIPT ERROR (Safety Mechanism): Reached safety value of 7"});
}

TEST_F(ScriptRunTest, LoadFailuresAndTheSilentFlag) {
  EXPECT_EQ(game.RunScript("missing.dat", 1), 1);
  EXPECT_EQ(Printed(), Lines{});
  EXPECT_EQ(game.RunScript("missing.dat", 0), 0);
  EXPECT_EQ(Printed(), Lines{"ERROR (RunScript): Could not load script DATA1\\missing.dat"});
  // A script run by number is reported by that number and not by its path.
  EXPECT_EQ(game.RunScript(std::uint16_t{4}, kScriptStart), 0);
  EXPECT_EQ(Printed(), Lines{"ERROR (RunScript): Could not load script 4"});
  EXPECT_EQ(game.RunScript(std::string(600, 'x').c_str(), 1), 1);
  // A null name fails without a message, so the nesting error below is the next line in the
  // capture.
  EXPECT_EQ(game.RunScript(nullptr), 0);
  // Set by hand to act as eight nested runs. At 8 a further run is refused before it starts; at 3
  // an empty list runs as a success and the depth is 3 again afterwards.
  game.scriptDepth = 8;
  CVPIList list;
  list.Init(1, 0);
  EXPECT_EQ(game.RunScript(&list), 0);
  EXPECT_EQ(Printed(), Lines{"ERROR (RunScript): Too many script engine instances nested (8)"});
  game.scriptDepth = 3;
  EXPECT_EQ(game.RunScript(&list), 1);
  EXPECT_EQ(game.scriptDepth, 3);
  game.scriptDepth = 0;
}

TEST_F(ScriptRunTest, ScriptNamesThatLeaveTheDataSetAreNotLoaded) {
  // Both files really exist outside DATA1, so a loader that followed the names would run them and
  // print "outside".
  dir.Write("outside.dat", "SCRIPT: 1\n1 M outside\n");
  dir.Write("scriptx.dat", "SCRIPT: 1\n1 M outside\n");
  EXPECT_EQ(game.RunScript("../outside.dat", 0), 0);
  EXPECT_EQ(game.RunDataScript("..\\outside.dat", 6, 0), 0);
  // RunNamedScript puts "script" in front of the name and ".dat" behind it, so this one makes
  // DATA1\script/../../scriptx.dat, which would lead to the second file.
  EXPECT_EQ(game.RunNamedScript("/../../scriptx", 6, 0), 0);
  EXPECT_EQ(game.RunScript("../outside.dat", 1), 1);  // silent: no line
  EXPECT_EQ(Printed(), (Lines{"ERROR (RunScript): Could not load script DATA1\\../outside.dat",
                              "ERROR (RunScriptFP): Could not load script DATA1\\..\\outside.dat",
                              "ERROR (RunScriptFP): Could not load script DATA1\\script/../../scriptx.dat"}));
}

TEST_F(ScriptRunTest, ScriptsByNumberSetAndClearTheType) {
  dir.Write("DATA1/script4.dat", "SCRIPT: 1\n1 M four\n");
  dir.Write("DATA1/script5.dat", "SCRIPT: 1\n1 Teleport\n");
  EXPECT_EQ(game.RunScript(std::uint16_t{4}, kScriptStart), 1);
  EXPECT_EQ(game.scriptType, kScriptNone);
  // The type is cleared after a successful run by number, but a failed one leaves the type it was
  // started with.
  EXPECT_EQ(game.RunScript(std::uint16_t{5}, kScriptExit), 0);
  EXPECT_EQ(game.scriptType, kScriptExit);
  EXPECT_EQ(Printed(), (Lines{"four", "SCRIPT ERROR (Teleport): Argument underrun", "SCRIPT ERROR: Line 0",
                              "ERROR (RunScript): Could not run script"}));
  // RunNamedScript and RunDataScript do not touch the type, so the 2 has to survive.
  game.scriptType = 2;
  EXPECT_EQ(game.RunNamedScript("4", 6, 0), 1);
  EXPECT_EQ(game.scriptType, 2);
  EXPECT_EQ(game.RunDataScript("nothing.dat", 6, 0), 0);
  EXPECT_EQ(Printed(), (Lines{"four", "ERROR (RunScriptFP): Could not load script DATA1\\nothing.dat"}));
}

TEST_F(ScriptRunTest, WaitsOfAnyCountEnd) {
  // Outside the turns a wait ends at once, however long it asks for.
  for (const char* count : {"2000000000", "-5", "-2147483648", "0"})
    EXPECT_EQ(Run(std::string("SCRIPT: 3\n1 M a\n2 WaitTurns ") + count + "\n3 M b\n"), (Lines{"a", "b"})) << count;
  // A turn script waits for nothing on a count below 1.
  dir.Write("DATA1/script9.dat", "SCRIPT: 3\n1 M start\n2 WaitTurns -5\n3 M resumed\n");
  // The wait of -5 takes no turn, so one CheckRunTurnScript call prints both lines.
  ASSERT_EQ(game.SetTurnScript(9), 1);
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(Printed(), (Lines{"start", "resumed"}));
}

TEST_F(ScriptRunTest, TheTurnScriptWaitsAndEnds) {
  dir.Write("DATA1/script9.dat", "SCRIPT: 4\n1 M start\n2 WaitTurns 3\n3 M resumed\n4 M done\n");
  // There is no script8.dat, so setting it is refused.
  EXPECT_EQ(game.SetTurnScript(8), 0);
  ASSERT_EQ(game.SetTurnScript(9), 1);
  // WaitTurns 3 resumes on the third call after its own: call 1 prints "start", calls 2 and 3
  // print nothing and call 4 runs to the end. A call after the end still returns 1.
  const Lines expected[] = {{"start"}, {}, {}, {"resumed", "done"}, {}};
  for (const Lines& turn : expected) {
    EXPECT_EQ(game.CheckRunTurnScript(), 1);
    EXPECT_EQ(Printed(), turn);
  }
  // While turns are negated nothing advances, waits neither.
  ASSERT_EQ(game.SetTurnScript(9), 1);
  game.CheckRunTurnScript();
  Printed();
  game.negateTurns = 2;
  // These five calls would have used up the wait of 3 if negated turns counted. Afterwards it
  // still takes two silent calls and a third that resumes.
  for (int i = 0; i < 5; ++i) game.CheckRunTurnScript();
  game.negateTurns = 0;
  game.CheckRunTurnScript();
  game.CheckRunTurnScript();
  EXPECT_EQ(Printed(), Lines{});
  game.CheckRunTurnScript();
  EXPECT_EQ(Printed(), (Lines{"resumed", "done"}));
  // Removing it resets the engine, or with the option deletes it.
  EXPECT_EQ(game.SetTurnScript(0), 1);
  EXPECT_NE(game.turnScriptEngine, nullptr);
  game.optionBits = kOptTurnScriptDelete;
  EXPECT_EQ(game.SetTurnScript(0), 1);
  EXPECT_EQ(game.turnScriptEngine, nullptr);
}

TEST_F(ScriptRunTest, AFailingTurnScriptIsReportedAndKeepsItsPlace) {
  dir.Write("DATA1/script9.dat", "SCRIPT: 3\n1 Pass 32\n2 M next\n");
  ASSERT_EQ(game.SetTurnScript(9), 1);
  EXPECT_EQ(game.CheckRunTurnScript(), 0);
  EXPECT_EQ(Printed(), (Lines{"SCRIPT ERROR (Pass): Argument out of range (32)", "SCRIPT ERROR: Line 0",
                              "ERROR (CheckRunTurnScript): RunTurnScript failed"}));
  // The next turn goes on behind the failed line instead of trying it again, so the error is
  // reported once.
  EXPECT_EQ(game.CheckRunTurnScript(), 1);
  EXPECT_EQ(Printed(), Lines{"next"});
}

TEST_F(ScriptRunTest, SingleLinesStoreThePendingTag) {
  CScriptLine line;
  // The slots have to exist before an argument is set, since SetArgCopy refuses an index outside
  // the line.
  line.SetArgCount(1);
  line.SetCode(GetScriptCommandCode("GOTO"));
  line.SetArgCopy(0, "25");
  EXPECT_EQ(game.ExecScriptLine(&game.scriptEngine, &line, 1), 1);
  // No script is running that could jump, so the tag stays in the engine's pendingTag.
  EXPECT_EQ(game.scriptEngine.pendingTag, 25);
  // The jump read at the first run is forgotten when the argument changes.
  line.SetArgCopy(0, "30");
  EXPECT_EQ(game.ExecScriptLine(&game.scriptEngine, &line, 1), 1);
  EXPECT_EQ(game.scriptEngine.pendingTag, 30);
  line.SetCode(GetScriptCommandCode("PING"));
  EXPECT_EQ(game.ExecScriptLine(&game.scriptEngine, &line, 1), 1);
  line.SetCode(GetScriptCommandCode("TileFX"));
  EXPECT_EQ(game.ExecScriptLine(&game.scriptEngine, &line, 1), 0);
  // A null engine or a null line fails without a message; the expected output ends with the TileFX
  // error.
  EXPECT_EQ(game.ExecScriptLine(nullptr, &line, 1), 0);
  EXPECT_EQ(game.ExecScriptLine(&game.scriptEngine, nullptr, 1), 0);
  EXPECT_EQ(Printed(), (Lines{"Script running", "SCRIPT ERROR (TileFX): Argument underrun",
                              "SCRIPT ERROR: Line 0"}));
}

TEST_F(ScriptRunTest, WeightedChoices) {
  SetRandomSeed(7);
  int first = 0;
  // CRandom takes pairs of weight and tag. The weights 1 and 3 send a quarter of the runs to tag
  // 3, about 50 of 200, and the bounds of 20 and 90 leave room for chance. "none" would print if
  // no pair were chosen.
  dir.Write("DATA1/w.dat", "SCRIPT: 4\n1 CRandom 1 3 3 4\n2 M none\n3 BREAK 1\n4 BREAK 2\n");
  CVPIList* script = LoadScriptFile("DATA1\\w.dat", 1);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(game.RunScript(script), 1);
    if (game.lastScriptResult == 1) ++first;
  }
  FreeScript(script);
  EXPECT_EQ(Printed(), Lines{});
  EXPECT_GT(first, 20);
  EXPECT_LT(first, 90);
  // The last weight of the first line has no tag. In the second line the weights sum to 0, which
  // asks for a roll from 1 to 0, and RandomInt reports that.
  EXPECT_EQ(Run("SCRIPT: 2\n1 CRandom 1 3 3\n2 CRandom 0 - 0 -\n"),
            (Lines{"SCRIPT ERROR (CRandom): Argument underrun", "SCRIPT ERROR: Line 0",
                   "ERROR (RandomInt): Min 1 > Max 0"}));
  // The sum is a wide one, held at the int range: 1 + 2147483647 stops at
  // 2147483647, which a roll above 1 reaches only with the second weight;
  // -1 + -2147483648 stops at -2147483648, which no pair reaches.
  SetRandomSeed(test::SeedForRoll(2));  // a first draw that is not 0
  EXPECT_EQ(Run("SCRIPT: 3\n1 CRandom 1 2 2147483647 3\n2 BREAK 1\n3 BREAK 2\n"), Lines{});
  EXPECT_EQ(game.lastScriptResult, 2);
  EXPECT_EQ(Run("SCRIPT: 3\n1 CRandom -1 2 -2147483648 3\n2 BREAK 1\n3 BREAK 2\n"),
            (Lines{"ERROR (RandomInt): Min 1 > Max -2147483648", "SCRIPT ERROR (CRandom): Could not find tag",
                   "SCRIPT ERROR: Line 0"}));
  // The failed CRandom does not end the script: it goes on to BREAK 1 in the next line.
  EXPECT_EQ(game.lastScriptResult, 1);
  // Two weights of 20,000 make 40,000, not -25,536: both pairs are chosen.
  dir.Write("DATA1/w2.dat", "SCRIPT: 4\n1 CRandom 20000 3 20000 4\n2 M none\n3 BREAK 1\n4 BREAK 2\n");
  script = LoadScriptFile("DATA1\\w2.dat", 1);
  int chosen[3] = {};
  SetRandomSeed(7);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(game.RunScript(script), 1);
    // Places 1 and 2 count the two BREAK results; place 0 collects any other result and has to
    // stay empty.
    ++chosen[game.lastScriptResult == 1 || game.lastScriptResult == 2 ? game.lastScriptResult : 0];
  }
  FreeScript(script);
  EXPECT_EQ(Printed(), Lines{});
  EXPECT_EQ(chosen[0], 0);
  EXPECT_GT(chosen[1], 0);
  EXPECT_GT(chosen[2], 0);
}

}  // namespace
}  // namespace orvel
