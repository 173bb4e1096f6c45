// Script files: the format, includes, the loader's failures, the line
// record and the command vocabulary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "script/script_commands.h"
#include "script/script_line.h"
#include "script/script_loader.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Writes script files into the data folder of a temporary directory, loads them and checks the
// resulting list of lines, or the message and the null result of a failed load. The fixture's
// script field owns the loaded list and TearDown frees it, so a test that loads a second script
// has to free the first one before the field is overwritten. Include files are written before the
// script that names them is loaded. The line record, its cursor and the command and state words
// are tested on their own, without files.
class ScriptLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearCapturedText(); }
  void TearDown() override { FreeScript(script); }

  // Loads DATA1/<name> written with the given text.
  CVPIList* Load(const std::string& text, const std::string& name = "script7.dat") {
    dir.Write("DATA1/" + name, text);
    script = LoadScriptFile(("DATA1\\" + name).c_str(), 1);
    return script;
  }
  // Needs a loaded script, so the tests assert the load first. A place that no line has filled
  // gives null.
  const CScriptLine* LineAt(int pos) const { return static_cast<const CScriptLine*>(script->GetAt(pos)); }

  test::TempDir dir;
  CVPIList* script = nullptr;
};

TEST_F(ScriptLoaderTest, TheExampleFileHoldsTwoLinesAndACapacityOfThree) {
  ASSERT_NE(Load("SCRIPT_TAG 7\nSCRIPT: 3\n10 Message \"Hello there\"\n20 Verify N10\n# done\n"), nullptr);
  // The count is the capacity from the SCRIPT: header and not the number of lines read, so code
  // that walks a script has to expect null places at its end.
  EXPECT_EQ(script->GetCount(), 3);
  EXPECT_EQ(script->GetIDAt(0), 10);
  EXPECT_EQ(script->GetIDAt(1), 20);
  EXPECT_EQ(script->GetAt(2), nullptr);
  EXPECT_EQ(LineAt(0)->GetCode(), 6);
  ASSERT_EQ(LineAt(0)->GetArgCount(), 1);
  EXPECT_STREQ(LineAt(0)->GetArg(0), "Hello there");
  EXPECT_EQ(LineAt(1)->GetCode(), 13);
  // The loader stores the N as plain text; the prefix gets its meaning when the jump is made.
  EXPECT_STREQ(LineAt(1)->GetArg(0), "N10");
  EXPECT_TRUE(TakeCapturedLines().empty());
}

// The headers inside comments are passed over, and the first real one sets the capacity of 2; the
// later SCRIPT: 9 changes nothing. A line that does not start with a number, such as "tag 3 NOOP",
// is skipped, as is the text behind a closing block mark.
TEST_F(ScriptLoaderTest, CommentsBlocksAndOtherWordsDoNotCount) {
  ASSERT_NE(Load("# SCRIPT: 1\n/* SCRIPT: 1\n*/\nSCRIPT: 2\n\n   \n# 5 NOOP\n/* a block\n6 NOOP\n*/ closes\n"
                 "tag 3 NOOP\nSCRIPT: 9\n10 NOOP\n11 PING\n"),
            nullptr);
  EXPECT_EQ(script->GetCount(), 2);
  EXPECT_EQ(script->GetIDAt(0), 10);
  EXPECT_EQ(script->GetIDAt(1), 11);
}

// Bogus is no command and would fail the load, so a successful load shows that nothing behind END
// is read. Both lines with the id 10 are kept, in file order.
TEST_F(ScriptLoaderTest, EndStopsLoadingAndDuplicateIdsLoad) {
  ASSERT_NE(Load("SCRIPT: 2\n10 NOOP\n10 PING\nEND\n30 Bogus\n"), nullptr);
  EXPECT_EQ(script->GetIDAt(0), 10);
  EXPECT_EQ(script->GetIDAt(1), 10);
  EXPECT_EQ(LineAt(1)->GetCode(), 22);
}

// Of the 300 arguments the first 256 are kept, and the rest are dropped without failing the load.
// A quoted text may run over a line end. The empty quotes with the x behind them add no argument,
// quotes inside a bare word stay part of it, and spaces at the end of a line add nothing.
TEST_F(ScriptLoaderTest, ArgumentsQuotedBareAndTheirLimits) {
  std::string many = "SCRIPT: 3\n10 NOOP";
  for (int i = 1; i <= 300; ++i) many += " a" + std::to_string(i);
  many += "\n20 Message \"two\nlines\" tail \"\"x\n30 CM say\"so\" \"\tin\" trailing   \n";
  ASSERT_NE(Load(many), nullptr);
  ASSERT_EQ(LineAt(0)->GetArgCount(), kMaxScriptArgs);
  EXPECT_STREQ(LineAt(0)->GetArg(255), "a256");
  ASSERT_EQ(LineAt(1)->GetArgCount(), 2);
  EXPECT_STREQ(LineAt(1)->GetArg(0), "two\nlines");
  EXPECT_STREQ(LineAt(1)->GetArg(1), "tail");
  EXPECT_EQ(LineAt(2)->GetCode(), 23);
  ASSERT_EQ(LineAt(2)->GetArgCount(), 3);
  EXPECT_STREQ(LineAt(2)->GetArg(0), "say\"so\"");
  EXPECT_STREQ(LineAt(2)->GetArg(1), "\tin");
  EXPECT_STREQ(LineAt(2)->GetArg(2), "trailing");
}

TEST_F(ScriptLoaderTest, AnUnclosedQuoteTakesTheFollowingLines) {
  ASSERT_NE(Load("SCRIPT: 2\n10 Message \"open\n20 NOOP\n"), nullptr);
  EXPECT_STREQ(LineAt(0)->GetArg(0), "open\n20 NOOP\n");
  EXPECT_EQ(script->GetAt(1), nullptr);
}

// The word keeps 4095 characters and the other 905 are thrown away. They do not become an argument
// of their own, so "next" is argument 1.
TEST_F(ScriptLoaderTest, AnOverlongWordIsCutToTheLineBuffer) {
  ASSERT_NE(Load("SCRIPT: 1\n10 Message " + std::string(5000, 'w') + " next\n"), nullptr);
  EXPECT_EQ(std::string(LineAt(0)->GetArg(0)).size(), 4095u);
  EXPECT_STREQ(LineAt(0)->GetArg(1), "next");
}

TEST_F(ScriptLoaderTest, FailuresFreeThePartialScript) {
  struct Case {
    const char* text;
    const char* message;  // null: fails without one
  };
  // A tab after the line number is not accepted in place of the space, and a number without a
  // command fails too. Command names have to match in letter case. A third line in a script of
  // capacity 2 is an error and does not make the list grow. Capacities of 0 and 65536 are refused
  // without a message.
  const Case cases[] = {
      {"SCRIPT: 2\n10 NOOP\n20\tMessage hi\n", nullptr},
      {"SCRIPT: 2\n10\n", nullptr},
      {"SCRIPT: 2\n10 message hi\n", "ERROR (SCRIPT LOADER): Invalid command \"message\""},
      {"SCRIPT: 2\n10 NOOP\n20 NOOP\n30 NOOP\n", "ERROR (SCRIPT LOADER): Too few lines (2)"},
      {"SCRIPT: x\n10 NOOP\n", nullptr},
      {"SCRIPT: 0\n", nullptr},
      {"SCRIPT: 65536\n10 NOOP\n", nullptr},
      {"no script here\n10 NOOP\n", nullptr},
      {"SCRIPT: 2\nINCLUDE:\n", "ERROR (SCRIPT LOADER): Include filename missing"},
      {"SCRIPT: 2\nINCLUDE: nope.dat\n", "ERROR (SCRIPT LOADER): Could not open include file DATA1\\nope.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.text), nullptr) << c.text;
    const Lines lines = TakeCapturedLines();
    if (c.message) {
      EXPECT_EQ(lines, Lines{c.message}) << c.text;
    } else {
      EXPECT_TRUE(lines.empty()) << c.text;
    }
  }
  EXPECT_EQ(LoadScriptFile("DATA1\\missing.dat", 1), nullptr);
}

TEST_F(ScriptLoaderTest, IncludesComeFromTheDataSetFolder) {
  dir.Write("DATA1/part.dat", "SCRIPT: 50\n15 PING\nEND\n16 PING\n");
  dir.Write("DATA1/more.dat", "x\nSCRIPT: 2\n40 NOOP\n41 NOOP\n");
  dir.Write("elsewhere/main.dat", "SCRIPT: 3\n10 NOOP\nINCLUDE: part.dat\n20 NOOP\nINCLUDE: more.dat -SCRIPT\n");
  script = LoadScriptFile("elsewhere\\main.dat", 1);
  ASSERT_NE(script, nullptr);
  // The 3 places of the main file and the 2 that -SCRIPT adds for more.dat make 5. The main file
  // lies in another folder, yet its includes are looked up in DATA1.
  EXPECT_EQ(script->GetCount(), 5);
  const std::uint16_t ids[] = {10, 15, 20, 40, 41};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(script->GetIDAt(i), ids[i]) << i;
  // The field is about to be overwritten, and TearDown frees only the list it holds at the end.
  FreeScript(script);
  // Without -SCRIPT the include's lines use the including file's capacity.
  script = Load("SCRIPT: 2\n10 NOOP\nINCLUDE: more.dat other\n");
  EXPECT_EQ(script, nullptr);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (SCRIPT LOADER): Too few lines (2)"});
}

TEST_F(ScriptLoaderTest, IncludeFailures) {
  dir.Write("DATA1/nested.dat", "INCLUDE: part.dat\n");
  dir.Write("DATA1/plain.dat", "10 NOOP\n");
  dir.Write("DATA1/zero.dat", "SCRIPT: 0\n");
  // Added to the 5 places of the including script this makes 65536, which is refused; the number
  // alone would not show why.
  dir.Write("DATA1/huge.dat", "SCRIPT: 65531\n");
  const std::pair<const char*, const char*> cases[] = {
      {"INCLUDE: nested.dat", "ERROR (SCRIPT LOADER): Cannot include from an include"},
      {"INCLUDE: plain.dat -SCRIPT", "ERROR (SCRIPT LOADER): SCRIPT command missing in include file DATA1\\plain.dat"},
      {"INCLUDE: zero.dat -SCRIPT",
       "ERROR (SCRIPT LOADER): Missing or invalid buffer size in include file DATA1\\zero.dat"},
      {"INCLUDE: huge.dat -SCRIPT",
       "ERROR (SCRIPT LOADER): Could not increase buffers by 65531 for include file DATA1\\huge.dat"},
  };
  for (const auto& [line, message] : cases) {
    EXPECT_EQ(Load(std::string("SCRIPT: 5\n10 NOOP\n") + line + "\n"), nullptr) << line;
    EXPECT_EQ(TakeCapturedLines(), Lines{message});
  }
}

TEST_F(ScriptLoaderTest, IncludesThatLeaveTheDataSetAreNotOpened) {
  // The file exists, so the failure comes from the name leaving the data folder and not from a
  // missing file. The names try both kinds of slash, a way out through a sub-folder and a drive
  // prefix.
  dir.Write("outside.dat", "30 NOOP\n");
  dir.Write("DATA1/sub/inner.dat", "30 NOOP\n");
  for (const char* name : {"../outside.dat", "..\\outside.dat", "sub/../../outside.dat", "C:outside.dat"}) {
    EXPECT_EQ(Load(std::string("SCRIPT: 5\n10 NOOP\nINCLUDE: ") + name + "\n"), nullptr) << name;
    EXPECT_EQ(TakeCapturedLines(), Lines{std::string("ERROR (SCRIPT LOADER): Could not open include file DATA1\\") + name});
  }
  // A sub-folder of the data set is fine.
  ASSERT_NE(Load("SCRIPT: 5\n10 NOOP\nINCLUDE: sub/inner.dat\n"), nullptr);
  ASSERT_NE(LineAt(1), nullptr);
}

TEST_F(ScriptLoaderTest, LoadByNumberUsesTheDataSetFolder) {
  dir.Write("DATA2/script12.dat", "SCRIPT: 1\n1 PING\n");
  // The first number picks the folder, DATA2, and the second the file, script12.dat.
  script = LoadScriptNum(2, 12);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->GetIDAt(0), 1);
  EXPECT_EQ(LoadScriptNum(2, 13), nullptr);
}

TEST(ScriptLine, SlotsOwnershipAndTheCursor) {
  CScriptLine line;
  EXPECT_EQ(line.GetArgCount(), 0);
  EXPECT_EQ(line.GetArg(0), nullptr);
  ASSERT_EQ(line.SetArgCount(5), 1);
  EXPECT_EQ(line.SetArg(5, nullptr), 0);
  EXPECT_EQ(line.SetArg(0, AllocString("old")), 1);
  EXPECT_EQ(line.SetArg(0, AllocString("new")), 1);
  EXPECT_EQ(line.SetArgCopy(1, "copy"), 1);
  for (std::int16_t i = 2; i < 5; ++i) line.SetArgCopy(i, std::to_string(i * 10).c_str());
  EXPECT_STREQ(line.GetArg(0), "new");
  EXPECT_EQ(line.GetArg(5), nullptr);
  // An index past a word is outside the line, never wrapped back into it.
  EXPECT_EQ(line.GetArg(65536), nullptr);
  EXPECT_EQ(line.SetArgCopy(65537, "wrapped"), 0);
  EXPECT_STREQ(line.GetArg(1), "copy");
  // Detaching hands the string to the caller, who has to free it; the slot is null afterwards, so
  // the line no longer refers to it.
  char* detached = line.DetachArg(1);
  EXPECT_STREQ(detached, "copy");
  EXPECT_EQ(line.GetArg(1), nullptr);
  std::free(detached);

  // A line holds at most a word of arguments: more is refused, not cut.
  CScriptLine wide;
  EXPECT_EQ(wide.SetArgCount(32768), 0);
  EXPECT_EQ(wide.GetArgCount(), 0);
  EXPECT_EQ(wide.SetArgCount(65537), 0);
  EXPECT_EQ(wide.GetArgCount(), 0);

  ClearCapturedText();
  // The cursor works on the caller's index, which stands on the current argument. From 3 in a line
  // of five, one more argument exists, at index 4, but two do not.
  std::int32_t index = 3;
  CScriptArgCursor cursor;
  cursor.Init("CreateNPCDef", line.GetArgCount(), &line, &index);
  EXPECT_EQ(cursor.Require("-A", 1), 1);
  EXPECT_EQ(cursor.Require("-A", 2), 0);
  std::int32_t value = 0;
  EXPECT_EQ(cursor.NextNumber("-B", &value), 1);
  EXPECT_EQ(value, 40);
  EXPECT_EQ(cursor.NextNumber("-C", &value), 0);
  // NextNumber moves on before it checks: the first call goes to 4 and reads "40", the second goes
  // to 5 and fails there. The index therefore ends at 5 and is not put back.
  EXPECT_EQ(index, 5);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"SCRIPT ERROR (CreateNPCDef -A): Argument underrun",
                                        "SCRIPT ERROR (CreateNPCDef -C): Argument underrun"}));
  line.Clear();
  EXPECT_EQ(line.GetArgCount(), 0);

  CStringObject text;
  EXPECT_STREQ(text.Alloc("first"), "first");
  // The object holds one string for good: a second Alloc is refused with a message, and the first
  // text stays in place.
  EXPECT_EQ(text.Alloc("second"), nullptr);
  EXPECT_STREQ(text.Get(), "first");
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (CStringObject::Alloc): Value already set"});
}

TEST(ScriptCommands, EveryNameHasItsCode) {
  int named = 0;
  for (std::uint16_t code = 1; code < kLastScriptCode; ++code) {
    const char* name = GetScriptCommandName(code);
    // Codes without a name, such as 98, are gaps in the numbering and not errors.
    if (!*name) continue;
    ++named;
    EXPECT_EQ(GetScriptCommandCode(name), code) << name;
  }
  // M and CM share the codes 6 and 23 with Message and CMessage. The loop meets each code once,
  // under its long name, so the two short names are added here to 182 named codes.
  EXPECT_EQ(named + 2, 184);  // with the second names M and CM
  const std::pair<const char*, int> cases[] = {
      {"NOOP", 1},   {"PING", 22},          {"M", 6},        {"CM", 23},      {"CMessage", 23},
      {"CheckTile", 36}, {"ScriptVal", 97}, {"StartCircleIterator", 99}, {"Cure", 108},
      {"GiveItem", 110}, {"SellSelectedCargo", 134}, {"Give", 143}, {"Util", 159}, {"DeleteVTile", 176},
      {"PICMD", 182}, {"Test", 183},        {"message", 0},  {"", 0},         {"Messages", 0}};
  // The whole name has to match, letter case included; "message", "Messages" and the empty name
  // give 0, the code of no command.
  for (const auto& [name, code] : cases) EXPECT_EQ(GetScriptCommandCode(name), code) << name;
  EXPECT_STREQ(GetScriptCommandName(98), "");
  EXPECT_STREQ(GetScriptCommandName(184), "");
}

TEST(ScriptCommands, StateWords) {
  // A word that is no state name is read as a number of which the low byte is kept: 258 - 256 = 2.
  // The names need their capitals, so "inc" is read as a number and gives 0.
  const std::pair<const char*, int> cases[] = {{"NORM", 0}, {"ERROR", 1}, {"ABORT", 2}, {"INC", 3}, {"TRM", 4},
                                               {"inc", 0},  {"7", 7},     {"258", 2},   {"x", 0}};
  for (const auto& [word, state] : cases) EXPECT_EQ(GetScriptStateCode(word), state) << word;
}

}  // namespace
}  // namespace orvel
