// Converting saves of an older save version and the warning on loading one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"
#include "world/save_conversion.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

// Drives the trigger-save converter, the version prompt around it and one save repair, all on
// files in a temporary folder. A conversion list written to DATA1/saveconv.dat is loaded for the
// save's old version, and its commands then rewrite the trigger files one map at a time. The
// larger tests run that path through CheckConvertSave, which works on a copy and puts it in the
// place of slot Default1. Key answers are queued before the call that reads them, and printed
// lines are captured and matched by how they start.
const char kTag[] = "QUILLBARROW977 DATA V1\n";

// The count in the header is passed apart from the body, so a caller can state a number that its T
// lines don't match.
std::string TrigSave(int count, const std::string& body) {
  return std::string(kTag) + "\nTRIGGERS: " + std::to_string(count) + "\n" + body;
}

// Triggers 1 to 8 (index = id, 3 done) and two cells.
const std::string kEight = TrigSave(8,
                                    "T: 1 1 0\nT: 2 2 0\nT: 3 3 1\nT: 4 4 0\nT: 5 5 0\nT: 6 6 0\nT: 7 7 0\n"
                                    "T: 8 8 0\nP: 2 3 4\nP: 1 1 5\n\nEND\n");

// rfind with position 0 can match only at the start of a line, so this is a prefix test: a line
// may go on after the given text and still count.
bool Printed(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// The engine's relative paths land in dir, so a test can lay out a save with Write and check the
// result with Read. Each test starts with its own folder, but loops inside one test share it.
class SaveConversionTest : public test::KeyFixture {
 protected:
  void Conv(const std::string& body) { dir.Write("DATA1/saveconv.dat", std::string(kTag) + body); }
  test::TempDir dir;
};

// INSERT 5 makes a new trigger 5 and moves the old 5 to 8 up to 6 to 9. The P lines must follow:
// the cell holding 5 comes out as 6, while the one holding 4 is below the insertion and stays. The
// optional second value is the state of the new trigger, 0 when left out. A failed size check
// gives 2 and the file goes over unchanged.
TEST_F(SaveConversionTest, TriggerStatesAreRewrittenByTheirCommands) {
  struct Case {
    const char* name;
    std::string commands;  // the block for map 3
    int result;
    std::string written;   // "" none
  } cases[] = {
      {"insert 5", "TYPE TRIG 3\nINSERT 5 1\n", 1,
       TrigSave(9,
                "T: 1 1 0\nT: 2 2 0\nT: 3 3 1\nT: 4 4 0\nT: 5 5 1\nT: 6 6 0\nT: 7 7 0\nT: 8 8 0\nT: 9 9 0\n"
                "P: 2 3 4\nP: 1 1 6\n\nEND\n")},
      {"size checked first", "TYPE TRIG 3\nVERLSIZE 8\nINSERT 5\n", 1,
       TrigSave(9,
                "T: 1 1 0\nT: 2 2 0\nT: 3 3 1\nT: 4 4 0\nT: 5 5 0\nT: 6 6 0\nT: 7 7 0\nT: 8 8 0\nT: 9 9 0\n"
                "P: 2 3 4\nP: 1 1 6\n\nEND\n")},
      {"wrong size", "TYPE TRIG 3\nVERLSIZE 12\nINSERT 5\n", 2, kEight},
      {"no file", "TYPE TRIG 4\nINSERT 5\n", 1, ""},
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(std::count(c.commands.begin(), c.commands.end(), '\n'));
    // The DEF line states how many command lines follow it, here counted from the line ends. The
    // TYPE line is one of them, so "insert 5" gives 2.
    Conv("DEF: " + std::to_string(count) + " v1 v2\n" + c.commands);
    dir.Write("src/trigsave3.dat", kEight);
    CVPList* list = LoadSaveConvList("v1", 1);
    ASSERT_NE(list, nullptr) << c.name;
    // List entries count from 1 and entry 1 is the TYPE line, so conversion starts at the first
    // command after it.
    int index = 2;
    int map = c.name == std::string("no file") ? 4 : 3;
    // The position of the case in the array gives each one its own target folder, so a file
    // written by one case can't satisfy or spoil the check of another.
    std::string target = std::string("out-") + std::to_string(&c - cases);
    dir.Write(target + "/keep", "");
    EXPECT_EQ(ConvertTrigSave(list, "src", target.c_str(), map, &index), c.result) << c.name;
    // Left past this map's commands, at the end of the list.
    EXPECT_EQ(index, list->GetCount() + 1) << c.name;
    const std::string out = target + "/trigsave" + std::to_string(map) + ".dat";
    if (c.written.empty()) {
      EXPECT_FALSE(dir.Exists(out)) << c.name;
    } else {
      EXPECT_EQ(dir.Read(out), c.written) << c.name;
    }
    FreeSaveConvList(list);
  }
}

// A null list has two meanings, told apart only by the error line: a malformed file prints it,
// while a file with no block for the version asked for stays quiet.
TEST_F(SaveConversionTest, BrokenListsAndLinesFail) {
  struct Case {
    std::string file;
    bool list;
    bool error;
  } cases[] = {
      {"DEF: 1 v1\nTYPE TRIG 3\n", false, true},                 // too few values
      {"DEF: 1 v1 v2\nTYPE TRIG 3\nINSERT 2\n", false, true},    // more than the count
      {"DEF: 1 v0 v2\nTYPE TRIG 3\n", false, false},             // no block for v1
      {"TYPE TRIG 3\nDEF: 1 v1 v2\nTYPE TRIG 3\n", true, false}, // lines before it ignored
      {"DEF: 70000 v1 v2\n", false, true},                       // not a count
  };
  for (const Case& c : cases) {
    Conv(c.file);
    ClearCapturedText();
    CVPList* list = LoadSaveConvList("v1", 1);
    EXPECT_EQ(list != nullptr, c.list) << c.file;
    if (list) {
      EXPECT_EQ(list->GetCount(), 1);
    }
    EXPECT_EQ(Printed(TakeCapturedLines(), "ERROR (LoadSaveConvList): Failed"), c.error) << c.file;
    // Runs for the failed cases too, so freeing must accept a null list.
    FreeSaveConvList(list);
  }
  // A line with too few values stops the file.
  Conv("DEF: 2 v1 v2\nTYPE TRIG 3\nINSERT 5\n");
  // The T line has two values where three are needed. The target must not be left with a partly
  // written file.
  dir.Write("src/trigsave3.dat", TrigSave(2, "T: 1 1\n"));
  dir.Write("bad/keep", "");
  CVPList* list = LoadSaveConvList("v1", 1);
  int index = 2;
  ClearCapturedText();
  EXPECT_EQ(ConvertTrigSave(list, "src", "bad", 3, &index), 0);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "ERROR (ConvertTrigSave): Failed"));
  EXPECT_FALSE(dir.Exists("bad/trigsave3.dat"));
  FreeSaveConvList(list);

  // The could-not-open line names the file that could not be opened: the
  // source (a folder in its place), or the target (in no folder).
  Conv("DEF: 1 v1 v2\nTYPE TRIG 3\n");
  // Writing a file below it makes trigsave3.dat itself a folder, so the source exists but can't be
  // opened as a file.
  dir.Write("folder/trigsave3.dat/x", "");
  dir.Write("src/trigsave3.dat", TrigSave(1, "T: 1 1 0\n"));
  list = LoadSaveConvList("v1", 1);
  struct {
    const char* source;
    const char* target;
    const char* line;
  } opens[] = {
      {"folder", "bad", "ERROR (ConvertTrigSave): Could not open folder\\trigsave3.dat"},
      {"src", "missing", "ERROR (ConvertTrigSave): Could not open missing\\trigsave3.dat"},
  };
  for (const auto& o : opens) {
    // The index is passed by pointer and moved by the conversion, so each attempt sets it back to
    // the first command.
    index = 2;
    ClearCapturedText();
    EXPECT_EQ(ConvertTrigSave(list, o.source, o.target, 3, &index), 0) << o.source;
    EXPECT_TRUE(Printed(TakeCapturedLines(), o.line)) << o.line;
  }
  FreeSaveConvList(list);
}

// An old named save: warned about, converted into the slot, then quiet. A
// "-conv" folder left by an earlier attempt changes nothing.
TEST_F(SaveConversionTest, AnOldSaveIsWarnedAboutConvertedAndThenLoadsQuietly) {
  // The second pass runs in the same folder as the first, so Default1 already holds a converted
  // save when pc.dat is written into it again.
  for (bool stale : {false, true}) {
    Conv("DEF: 2 v1 v2\nTYPE TRIG 3\nINSERT 5\n");
    dir.Write("save/old/version.dat", std::string(kTag) + "\nMAIN: v1\n");
    dir.Write("save/old/trigsave3.dat", kEight);
    dir.Write("save/old/map3.dat", "state");
    dir.Write("save/Default1/pc.dat", "running game");
    if (stale) {
      dir.Write("save/Default1-conv/trigsave3.dat", "stale");
      dir.Write("save/Default1-conv/junk.dat", "stale");
    }
    ClearCapturedText();
    // N gives 1 and Y gives 2. Matching versions also give 1, without a prompt, which is why no
    // key is queued for that call further down.
    Key('N');
    EXPECT_EQ(WarnSaveVersion("save\\old", "v2"), 1);
    auto lines = TakeCapturedLines();
    EXPECT_TRUE(Printed(lines, "WARNING: This save is version v1 but the current save version is v2.  This save may"));
    Key('Y');
    EXPECT_EQ(WarnSaveVersion("save\\old", "v2"), 2);

    Key('Y');
    // The results seen in these tests are 0 for a failure, 1 for converted, 2 for declined with N
    // and 3 for nothing to convert.
    EXPECT_EQ(CheckConvertSave("save\\old", "v2", 1), 1) << stale;
    lines = TakeCapturedLines();
    EXPECT_TRUE(Printed(lines, "Version of save (source): v1"));
    EXPECT_TRUE(Printed(lines, "Done"));
    // One insertion into eight triggers gives nine. map3.dat has no commands and must arrive byte
    // for byte.
    EXPECT_NE(dir.Read("save/Default1/trigsave3.dat").find("TRIGGERS: 9\n"), std::string::npos);
    EXPECT_EQ(dir.Read("save/Default1/map3.dat"), "state");
    EXPECT_EQ(dir.Read("save/Default1/version.dat"), std::string(kTag) + "\nMAIN: v2\n");
    EXPECT_FALSE(dir.Exists("save/Default1/pc.dat"));  // the slot is the converted save
    EXPECT_FALSE(dir.Exists("save/Default1/junk.dat"));
    EXPECT_FALSE(dir.Exists("save/Default1-conv"));
    EXPECT_FALSE(dir.Exists("save/Default1.tmp"));
    EXPECT_EQ(dir.Read("save/old/trigsave3.dat"), kEight);  // the source stays

    EXPECT_EQ(WarnSaveVersion("save\\Default1", "v2"), 1);
    EXPECT_TRUE(TakeCapturedLines().empty());
    EXPECT_EQ(CheckConvertSave("save\\Default1", "v2", 1), 3);
    EXPECT_TRUE(Printed(TakeCapturedLines(), "Versions match so no conversion necessary"));
  }
}

// The unreadable value is met only after the user has agreed, so this checks that work done up to
// then stays out of the slot and that the "-conv" folder is removed.
TEST_F(SaveConversionTest, AFailedConversionLeavesTheSlotAndTheSource) {
  // The command for map 3 cannot be read.
  Conv("DEF: 2 v1 v2\nTYPE TRIG 3\nINSERT x\n");
  dir.Write("save/old/version.dat", std::string(kTag) + "\nMAIN: v1\n");
  dir.Write("save/old/trigsave3.dat", kEight);
  dir.Write("save/Default1/pc.dat", "running game");
  Key('Y');
  EXPECT_EQ(CheckConvertSave("save\\old", "v2", 1), 0);
  EXPECT_EQ(dir.Read("save/Default1/pc.dat"), "running game");
  EXPECT_EQ(dir.Read("save/old/trigsave3.dat"), kEight);
  EXPECT_FALSE(dir.Exists("save/Default1-conv"));
}

// The converted save replaces the slot through the swap: a kill after any
// file step leaves, once the next start has recovered, the running game's
// slot or the converted save, whole.
TEST_F(SaveConversionTest, AKillAtAnyStepOfTheReplacementLeavesTheSlotOrTheConvertedSave) {
  Conv("DEF: 2 v1 v2\nTYPE TRIG 3\nINSERT 5\n");
  const test::FileTree slot = {{"pc.dat", "running game"}};
  std::vector<test::FileTree> outcomes;
  // Each round lets the fault strike one file step later than the last. The first round that
  // finishes without being killed ends the loop, so the number of steps need not be known here.
  for (long kill = 0;; ++kill) {
    // Each run from the same start: what a killed one left goes.
    test::WriteTree("save", {{"Default1/pc.dat", "running game"},
                             {"old/version.dat", std::string(kTag) + "\nMAIN: v1\n"},
                             {"old/trigsave3.dat", kEight}});
    plat::SetFileFault(kill, true);
    Key('Y');
    CheckConvertSave("save\\old", "v2", 1);
    // Turns the fault off before recovery runs, and tells whether it had struck.
    const bool killed = plat::SetFileFault(-1, false);
    ASSERT_EQ(RecoverSaveFolders(), 1);
    outcomes.push_back(test::ReadTree("save/Default1"));
    if (!killed) break;
    // Stops the test if the fault goes on striking, which would otherwise loop without end.
    ASSERT_LT(kill, 200);
  }
  ClearCapturedText();
  const test::FileTree& converted = outcomes.back();
  // The last outcome comes from the run that was not killed and serves as the reference below, so
  // it must first be shown to be a converted save and not the old slot.
  ASSERT_TRUE(converted.count("trigsave3.dat") && !converted.count("pc.dat"));
  int newer = 0;
  // The last entry is left out because it would be compared with itself.
  for (std::size_t kill = 0; kill + 1 < outcomes.size(); ++kill) {
    EXPECT_TRUE(outcomes[kill] == slot || outcomes[kill] == converted) << "kill after " << kill;
    newer += outcomes[kill] == converted;
  }
  // At least one killed run has to end with the converted save. Without this, a recovery that went
  // back to the old slot each time would pass.
  EXPECT_GE(newer, 1);
}

// With no version.dat the save counts as version "[undefined]", and a DEF line can name that text
// like any other version.
TEST_F(SaveConversionTest, SaveWithoutVersionIsUndefined) {
  Conv("DEF: 1 [undefined] v2\nTYPE TRIG 3\n");
  dir.Write("save/old/map1.dat", "x");
  ClearCapturedText();
  Key('N');
  EXPECT_EQ(CheckConvertSave("save\\old", "v2", 1), 2);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "Version of save (source): [undefined]"));
  Key('N');
  EXPECT_EQ(WarnSaveVersion("save\\old", "v2"), 1);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "WARNING: This save is version [undefined] but"));
  // Without a current version there is nothing to compare, so both calls return at once as if the
  // versions matched, and no key is queued for them.
  EXPECT_EQ(WarnSaveVersion("save\\old", nullptr), 1);
  EXPECT_EQ(CheckConvertSave("save\\old", nullptr, 1), 3);
}

// The exit points come off newest first: 9, then 8. The first one pushed, map 7, has to remain.
TEST_F(SaveConversionTest, BugFixRemovesUpToTwoExitPoints) {
  CGame game;
  game.PushExitMap(7, 1, 2);
  game.PushExitMap(8, 3, 4);
  game.PushExitMap(9, 5, 6);
  for (int i = 0; i < 4; ++i) Key(plat::kVkReturn);
  Key('Y');
  Key('Y');
  ClearCapturedText();
  EXPECT_EQ(game.BugFixOption(1), 1);
  auto lines = TakeCapturedLines();
  EXPECT_TRUE(Printed(lines, "Map 9 at position 5 6"));
  EXPECT_TRUE(Printed(lines, "Map 8 at position 3 4"));
  int map = 0, x = 0, y = 0;
  game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 7);
  CGame single;
  // With a single exit point the fix must refuse without asking, so no keys are queued.
  single.PushExitMap(7, 1, 2);
  single.BugFixOption(1);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "You have only 1 exit map defined; this fix does not apply to this save"));
  EXPECT_EQ(single.BugFixOption(3), 0);
}

}  // namespace
}  // namespace orvel
