// Changing a folder through a journal: what the writes and removals of an
// open journal do, what the recovery makes of every state a kill can leave,
// and a commit cut short at every step.
#include <gtest/gtest.h>

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_utils.h"
#include "framework/folder_journal.h"
#include "framework/folder_swap.h"
#include "framework/last_error.h"
#include "framework/safe_file_writer.h"
#include "platform/platform.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::ReadTree;
using test::WriteTree;
using Tree = test::FileTree;

// The one folder of "save" these tests journal.
bool IsSlot(const char* name) { return strcasecmp(name, "slot") == 0; }

bool Write(const char* path, const char* text) {
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path);
  return f && std::fputs(text, f) >= 0 && writer.Commit();
}

const Tree kOld = {{"pc.dat", "old pc"}, {"map1.dat", "old map"}, {"qmstack1.dat", "old stack"}};
const Tree kNew = {{"pc.dat", "new pc"}, {"map1.dat", "new map"}, {"map2.dat", "new map 2"}};

// The change from kOld to kNew: two files rewritten, one new, one removed.
bool ChangeToNew() {
  return Write("save\\slot\\pc.dat", "new pc") && Write("save\\slot\\map1.dat", "new map") &&
         Write("save\\slot\\map2.dat", "new map 2") && RemoveJournaledFile("save\\slot\\qmstack1.dat");
}

TEST(FolderJournal, ChangesReachTheFolderOnlyWithTheCommit) {
  TempDir dir;
  WriteTree("save/slot", kOld);
  CFolderJournal journal;
  ASSERT_EQ(journal.Begin("save\\slot"), 1);
  ASSERT_TRUE(ChangeToNew());
  // Files elsewhere are written as always.
  ASSERT_TRUE(Write("save\\other.dat", "other"));
  EXPECT_EQ(ReadTree("save/slot"), kOld);
  EXPECT_EQ(dir.Read("save/other.dat"), "other");
  // A second journal on the slot joins this one; one on another folder is refused.
  {
    CFolderJournal inner, elsewhere;
    ASSERT_EQ(inner.Begin("SAVE/Slot"), 1);
    EXPECT_TRUE(Write("save\\slot\\save.dat", "inner"));
    EXPECT_EQ(inner.Commit(), 1);
    EXPECT_EQ(elsewhere.Begin("save\\other"), 0);
  }
  // The journal's own list is no file a change may write.
  EXPECT_FALSE(Write("save\\slot\\%commit", "x"));
  EXPECT_EQ(ReadTree("save/slot"), kOld);
  ASSERT_EQ(journal.Commit(), 1);
  Tree expected = kNew;
  expected["save.dat"] = "inner";
  EXPECT_EQ(ReadTree("save/slot"), expected);
  EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
}

TEST(FolderJournal, DroppedChangesLeaveTheFolderAsItWas) {
  TempDir dir;
  WriteTree("save/slot", kOld);
  {
    // Left without a commit.
    CFolderJournal journal;
    ASSERT_EQ(journal.Begin("save\\slot"), 1);
    ASSERT_TRUE(ChangeToNew());
  }
  EXPECT_EQ(ReadTree("save/slot"), kOld);
  {
    // An inner change that fails takes the whole journal with it.
    CFolderJournal journal;
    ASSERT_EQ(journal.Begin("save\\slot"), 1);
    ASSERT_TRUE(ChangeToNew());
    CFolderJournal inner;
    ASSERT_EQ(inner.Begin("save\\slot"), 1);
    inner.Abandon();
    EXPECT_EQ(journal.Commit(), 0);
  }
  EXPECT_EQ(ReadTree("save/slot"), kOld);
  EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
  // A removal drops a write staged before it, and a write a removal.
  CFolderJournal journal;
  ASSERT_EQ(journal.Begin("save\\slot"), 1);
  ASSERT_TRUE(Write("save\\slot\\map9.dat", "gone again"));
  ASSERT_EQ(RemoveJournaledFile("save\\slot\\map9.dat"), 1);
  ASSERT_EQ(RemoveJournaledFile("save\\slot\\pc.dat"), 1);
  ASSERT_TRUE(Write("save\\slot\\pc.dat", "back"));
  ASSERT_EQ(journal.Commit(), 1);
  Tree expected = kOld;
  expected["pc.dat"] = "back";
  EXPECT_EQ(ReadTree("save/slot"), expected);
}

TEST(FolderJournal, KeptChangesAreReadInPlaceAndGoInWithTheNextCommit) {
  TempDir dir;
  Tree old = kOld;
  old["save.dat"] = "old save";
  auto keepChangeToNew = [] {
    CFolderJournal journal;
    return journal.Begin("save\\slot") && ChangeToNew() && journal.Keep();
  };
  auto readsNew = [] {
    EXPECT_EQ(test::ReadAsEngine("save\\slot\\pc.dat"), "new pc");
    EXPECT_EQ(test::ReadAsEngine("save/Slot/MAP2.dat"), "new map 2");
    EXPECT_EQ(test::ReadAsEngine("save\\slot\\qmstack1.dat"), "-");
    EXPECT_EQ(FileExists("save\\slot\\qmstack1.dat"), 0);
    EXPECT_EQ(FileExists("save\\slot\\map2.dat"), 1);
    EXPECT_EQ(test::ReadAsEngine("save\\slot\\save.dat"), "old save");
  };
  // The next journal on the folder: its own write and the kept changes go
  // in together.
  auto savesWithThem = [] {
    Tree expected = kNew;
    expected["save.dat"] = "saved";
    CFolderJournal next;
    ASSERT_EQ(next.Begin("save\\slot"), 1);
    EXPECT_TRUE(Write("save\\slot\\save.dat", "saved"));
    ASSERT_EQ(next.Commit(), 1);
    EXPECT_EQ(ReadTree("save/slot"), expected);
  };
  {
    // Kept: the folder stays as it was, its readers see the changes; the
    // next journal takes them into the folder with its own.
    WriteTree("save/slot", old);
    ASSERT_TRUE(keepChangeToNew());
    EXPECT_EQ(ReadTree("save/slot"), old);
    readsNew();
    savesWithThem();
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
  }
  {
    // A journal that took them up and failed keeps them; the next commit
    // still brings them in.
    WriteTree("save/slot", old);
    ASSERT_TRUE(keepChangeToNew());
    {
      CFolderJournal failed;
      ASSERT_EQ(failed.Begin("save\\slot"), 1);
      CFolderJournal inner;
      ASSERT_EQ(inner.Begin("save\\slot"), 1);
      inner.Abandon();
      EXPECT_EQ(failed.Commit(), 0);
    }
    EXPECT_EQ(ReadTree("save/slot"), old);
    readsNew();
    savesWithThem();
  }
  {
    // A write or removal made while they are kept, outside any journal,
    // joins them: readers never find a staged copy older than the file.
    WriteTree("save/slot", old);
    ASSERT_TRUE(keepChangeToNew());
    EXPECT_TRUE(Write("save\\slot\\pc.dat", "later pc"));
    EXPECT_EQ(RemoveJournaledFile("save\\slot\\map2.dat"), 1);
    EXPECT_EQ(ReadTree("save/slot"), old);
    EXPECT_EQ(test::ReadAsEngine("save\\slot\\pc.dat"), "later pc");
    EXPECT_EQ(FileExists("save\\slot\\map2.dat"), 0);
    CFolderJournal next;
    ASSERT_EQ(next.Begin("save\\slot"), 1);
    ASSERT_EQ(next.Commit(), 1);
    EXPECT_EQ(ReadTree("save/slot"),
              (Tree{{"pc.dat", "later pc"}, {"map1.dat", "new map"}, {"save.dat", "old save"}}));
  }
  {
    // Dropped, or replaced by a folder made anew: never in the folder.
    WriteTree("save/slot", old);
    ASSERT_TRUE(keepChangeToNew());
    EXPECT_EQ(DropKeptJournal("SAVE\\SLOT"), 1);
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
    EXPECT_EQ(test::ReadAsEngine("save\\slot\\pc.dat"), "old pc");
    EXPECT_EQ(ReadTree("save/slot"), old);
    ASSERT_TRUE(keepChangeToNew());
    CFolderJournal anew;
    ASSERT_EQ(anew.Begin("save\\slot", true), 1);
    EXPECT_EQ(test::ReadAsEngine("save\\slot\\pc.dat"), "-");
    EXPECT_TRUE(Write("save\\slot\\pc.dat", "newest pc"));
    ASSERT_EQ(anew.Commit(), 1);
    EXPECT_EQ(ReadTree("save/slot"), (Tree{{"pc.dat", "newest pc"}}));
  }
  {
    // A run killed with changes kept leaves their staging folder, which
    // the next start's recovery drops.
    WriteTree("save/slot", old);
    ASSERT_TRUE(keepChangeToNew());
    const Tree stage = ReadTree("save/slot.journal.tmp");
    ASSERT_FALSE(stage.empty());
    ASSERT_EQ(DropKeptJournal("save\\slot"), 1);
    WriteTree("save/slot.journal.tmp", stage);
    EXPECT_EQ(RecoverFolders("save", IsSlot), 1);
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
    EXPECT_EQ(ReadTree("save/slot"), old);
  }
}

TEST(FolderJournal, AReplacingJournalLeavesOnlyItsOwnFiles) {
  TempDir dir;
  WriteTree("save/slot", kOld);
  dir.Write("save/slot/sub/x.dat", "x");
  CFolderJournal journal;
  ASSERT_EQ(journal.Begin("save\\slot", true), 1);
  ASSERT_TRUE(Write("save\\slot\\version.dat", "v"));
  EXPECT_EQ(ReadTree("save/slot").size(), kOld.size() + 1);
  ASSERT_EQ(journal.Commit(), 1);
  EXPECT_EQ(ReadTree("save/slot"), (Tree{{"version.dat", "v"}}));
  // A folder that is missing is made.
  fs::remove_all("save/slot");
  ASSERT_EQ(journal.Begin("save\\slot", true), 1);
  ASSERT_EQ(journal.Commit(), 1);
  EXPECT_TRUE(fs::is_directory("save/slot"));
}

TEST(FolderJournal, RecoveryLeavesTheOldOrTheNewFilesFromEveryStateAKillLeaves) {
  const std::string kList = "ORVEL FOLDER JOURNAL V1\nW pc.dat\nW map1.dat\nW map2.dat\nD qmstack1.dat\nEND\n";
  struct Case {
    const char* state;
    Tree slot;   // the folder as the kill left it
    Tree stage;  // the staging folder ("-" alone: none)
    Tree expected;
  } cases[] = {
      {"nothing under way", kOld, {{"-", ""}}, kOld},
      {"killed while the files were staged", kOld, {{"pc.dat", "new pc"}, {"map1.dat.tmp", "new"}}, kOld},
      {"killed while the list was written",
       kOld,
       {{"pc.dat", "new pc"}, {"map1.dat", "new map"}, {"map2.dat", "new map 2"}, {"%commit.tmp", kList}},
       kOld},
      {"killed right after the commit",
       kOld,
       {{"pc.dat", "new pc"}, {"map1.dat", "new map"}, {"map2.dat", "new map 2"}, {"%commit", kList}},
       kNew},
      {"killed half-way through the moves",
       {{"pc.dat", "new pc"}, {"map1.dat", "old map"}},
       {{"map1.dat", "new map"}, {"map2.dat", "new map 2"}, {"%commit", kList}},
       kNew},
      {"killed before the list went", kNew, {{"%commit", kList}}, kNew},
      {"killed before the staging folder went", kNew, {}, kNew},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteTree("save/slot", c.slot);
    if (!c.stage.count("-")) WriteTree("save/slot.journal.tmp", c.stage);
    EXPECT_EQ(RecoverFolders("save", IsSlot), 1) << c.state;
    EXPECT_EQ(ReadTree("save/slot"), c.expected) << c.state;
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp")) << c.state;
  }
}

// The running game's slot and the folders beside it, as a kill leaves them
// while a folder replacement (loading or writing a named save) is under way:
// each folder ends up one whole copy.
TEST(FolderJournal, RecoveryBesideAFolderReplacementLeavesOneWholeCopyOfEach) {
  const std::string kList = "ORVEL FOLDER JOURNAL V1\nW pc.dat\nEND\n";
  const std::string kReplace = "ORVEL FOLDER JOURNAL V1\nREPLACE\nW version.dat\nW pc.dat\nEND\n";
  const Tree kNamed = {{"pc.dat", "named pc"}, {"map1.dat", "named map"}};
  auto in = [](const std::string& folder, const Tree& tree) {
    Tree out;
    for (const auto& [name, bytes] : tree) out[folder + "/" + name] = bytes;
    return out;
  };
  auto plus = [](Tree a, const Tree& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const Tree kCommitted = in("slot.journal.tmp", {{"pc.dat", "new pc"}, {"%commit", kList}});
  Tree kOldWithNewPC = kOld;
  kOldWithNewPC["pc.dat"] = "new pc";
  struct Case {
    const char* state;
    Tree save, expected;
  } cases[] = {
      {"a committed slot change beside a named save swapped half-way",
       plus(plus(in("slot", kOld), kCommitted), plus(in("alpha.old.tmp", kOld), in("alpha.new.tmp", kNamed))),
       plus(in("slot", kOldWithNewPC), in("alpha", kNamed))},
      {"an uncommitted slot change beside a named save being copied",
       plus(plus(in("slot", kOld), in("slot.journal.tmp", {{"pc.dat", "new pc"}})),
            plus(in("alpha", kNamed), in("alpha.new.tmp", {{"pc.dat", "half"}}))),
       plus(in("slot", kOld), in("alpha", kNamed))},
      {"a named save swapped into the slot half-way, beside a slot change committed before",
       plus(kCommitted, plus(in("slot.old.tmp", kOld), in("slot.new.tmp", kNamed))), in("slot", kNamed)},
      {"a named save swapped into the slot, the old copy not yet deleted, beside a slot change committed before",
       plus(kCommitted, plus(in("slot", kNamed), in("slot.old.tmp", kOld))), in("slot", kNamed)},
      {"a swap into the slot rolled back, beside a slot change committed before",
       plus(kCommitted, in("slot.old.tmp", kOld)), in("slot", kOldWithNewPC)},
      {"a new slot committed where there was none",
       in("slot.journal.tmp", {{"version.dat", "v"}, {"pc.dat", "new pc"}, {"%commit", kReplace}}),
       in("slot", {{"version.dat", "v"}, {"pc.dat", "new pc"}})},
      {"a new slot replacing the old one half-way",
       plus(in("slot", {{"version.dat", "v"}, {"map1.dat", "old map"}}),
            in("slot.journal.tmp", {{"pc.dat", "new pc"}, {"%commit", kReplace}})),
       in("slot", {{"version.dat", "v"}, {"pc.dat", "new pc"}})},
      {"a new slot not yet committed where there was none", in("slot.journal.tmp", {{"pc.dat", "new pc"}}), {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteTree("save", c.save);
    EXPECT_EQ(RecoverFolders("save", IsSlot), 1) << c.state;
    EXPECT_EQ(ReadTree("save"), c.expected) << c.state;
  }
}

// A list of changes that is not what a commit writes is never acted on: the
// slot stays as it was, and nothing outside it is touched.
TEST(FolderJournal, ADamagedListIsRefusedAndChangesNothing) {
  const std::string kTag = "ORVEL FOLDER JOURNAL V1\n";
  const struct {
    const char* damage;
    std::string list;
  } cases[] = {
      {"cut before its end", kTag + "W pc.dat\n"},
      {"cut inside a line", kTag + "W pc.dat\nW ma"},
      {"no tag line", "W pc.dat\nEND\n"},
      {"garbage", "\x7f\x01\xfe\xff garbage\n\nEND\n"},
      {"an unknown line", kTag + "W pc.dat\nX map1.dat\nEND\n"},
      {"an empty name", kTag + "W pc.dat\nD \nEND\n"},
      {"the name ..", kTag + "W pc.dat\nD ..\nEND\n"},
      {"a name that leads out", kTag + "W pc.dat\nD ..\\outside.dat\nW ../outside.dat\nEND\n"},
      {"an absolute name", kTag + "W pc.dat\nD /outside.dat\nEND\n"},
      {"a drive", kTag + "W pc.dat\nD C:outside.dat\nEND\n"},
      {"the list's own name", kTag + "W pc.dat\nW %commit\nEND\n"},
      {"a name too long for the folder", kTag + "W pc.dat\nW " + std::string(600, 'a') + "\nEND\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("outside.dat", "outside");
    WriteTree("save/slot", kOld);
    const Tree stage = {{"pc.dat", "new pc"}, {"%commit", c.list}};
    WriteTree("save/slot.journal.tmp", stage);
    EXPECT_EQ(RecoverFolders("save", IsSlot), 0) << c.damage;
    EXPECT_EQ(ReadTree("save/slot"), kOld) << c.damage;
    EXPECT_EQ(ReadTree("save/slot.journal.tmp"), stage) << c.damage;
    EXPECT_EQ(dir.Read("outside.dat"), "outside") << c.damage;
    // Nor does a save begin on it.
    CFolderJournal journal;
    EXPECT_EQ(journal.Begin("save\\slot"), 0) << c.damage;
  }
}

// A commit lists at most 16384 changes, and the recovery reads no longer list.
TEST(FolderJournal, TheListOfChangesIsBounded) {
  TempDir dir;
  WriteTree("save/slot", kOld);
  {
    CFolderJournal journal;
    ASSERT_EQ(journal.Begin("save\\slot"), 1);
    for (int i = 1; i <= 16385; ++i) ASSERT_EQ(RemoveJournaledFile(("save\\slot\\x" + std::to_string(i)).c_str()), 1);
    ASSERT_EQ(RemoveJournaledFile("save\\slot\\pc.dat"), 1);
    EXPECT_EQ(journal.Commit(), 0);
  }
  EXPECT_EQ(ReadTree("save/slot"), kOld);
  EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
  for (const int n : {16383, 16384, 16385}) {
    std::string list = "ORVEL FOLDER JOURNAL V1\nD pc.dat\n";
    for (int i = 1; i < n; ++i) list += "D x" + std::to_string(i) + "\n";
    WriteTree("save/slot", kOld);
    WriteTree("save/slot.journal.tmp", {{"%commit", list + "END\n"}});
    EXPECT_EQ(RecoverFolders("save", IsSlot), n <= 16384 ? 1 : 0) << n;
    EXPECT_EQ(ReadTree("save/slot").count("pc.dat"), n <= 16384 ? 0u : 1u) << n;
  }
}

// Only a staging folder of a folder of the parent is a journal: names that
// lead to the parent itself or out of it, and a staging "folder" that is a
// link, are never acted on.
TEST(FolderJournal, RecoveryActsOnlyOnStagingFoldersOfItsOwn) {
  const std::string kReplace = "ORVEL FOLDER JOURNAL V1\nREPLACE\nEND\n";
  TempDir dir;
  dir.Write("outside.dat", "outside");
  WriteTree("save/slot", kOld);
  WriteTree("save/..journal.tmp", {{"%commit", kReplace}});
  WriteTree("save/...journal.tmp", {{"%commit", kReplace}});
  WriteTree("elsewhere", {{"pc.dat", "elsewhere pc"}, {"%commit", "ORVEL FOLDER JOURNAL V1\nW pc.dat\nEND\n"}});
  fs::create_directory_symlink("../elsewhere", "save/slot.journal.tmp");
  EXPECT_EQ(RecoverFolders("save", IsSlot), 1);
  EXPECT_EQ(ReadTree("save/slot"), kOld);
  EXPECT_EQ(dir.Read("outside.dat"), "outside");
  EXPECT_EQ(ReadTree("elsewhere").size(), 2u);
  EXPECT_FALSE(fs::exists(fs::symlink_status("save/slot.journal.tmp")));
  // A save then stages in a folder of its own.
  CFolderJournal journal;
  ASSERT_EQ(journal.Begin("save\\slot"), 1);
  ASSERT_TRUE(Write("save\\slot\\pc.dat", "new pc"));
  ASSERT_EQ(journal.Commit(), 1);
  EXPECT_EQ(ReadTree("save/slot").at("pc.dat"), "new pc");
  EXPECT_EQ(ReadTree("elsewhere").at("pc.dat"), "elsewhere pc");
}

// A journal never goes through a link, whatever a save folder from outside
// holds: a replacement takes a link in the folder's place away and makes
// the folder; any other list over a link, or one that would move in a link
// or a file found nowhere, is refused before anything changes. What the
// links point to stays as it was, byte for byte.
TEST(FolderJournal, LinksAreNeverFollowed) {
  const std::string kTag = "ORVEL FOLDER JOURNAL V1\n";
  const Tree kOutside = {{"victim.txt", "keep me"}, {"pc.dat", "outside pc"}, {"list.txt", kTag + "REPLACE\nEND\n"}};
  struct Link {
    const char* name;    // in the staging folder, or in the slot
    const char* target;  // a file of the outside folder
  };
  const struct {
    const char* what;
    bool slotIsLink;    // save/slot is a link to the outside folder
    const char* list;   // after the tag; null: none written
    Tree staged;
    Link stagedLink, slotLink;
    int recovered;
    EJournalLeft left;
    Tree slot;          // what the slot then holds (unless still the link)
  } cases[] = {
      {"a replacement takes a linked slot away", true, "REPLACE\nW pc.dat\nEND\n", {{"pc.dat", "new pc"}}, {}, {},
       1, EJournalLeft::kNone, {{"pc.dat", "new pc"}}},
      {"a change over a linked slot is refused", true, "W pc.dat\nEND\n", {{"pc.dat", "new pc"}}, {}, {}, 0,
       EJournalLeft::kDamaged, {}},
      {"a staged link is refused", false, "W pc.dat\nEND\n", {}, {"pc.dat", "victim.txt"}, {}, 0,
       EJournalLeft::kDamaged, kOld},
      {"a replacement moving in a link is refused", false, "REPLACE\nW pc.dat\nEND\n", {}, {"pc.dat", "victim.txt"},
       {}, 0, EJournalLeft::kDamaged, kOld},
      {"a file found in neither place is refused", false, "W gone.dat\nEND\n", {}, {}, {}, 0, EJournalLeft::kDamaged,
       kOld},
      {"a file moved in before is no fault", false, "W pc.dat\nEND\n", {}, {}, {}, 1, EJournalLeft::kNone, kOld},
      {"a linked list is refused", false, nullptr, {}, {"%commit", "list.txt"}, {}, 0, EJournalLeft::kDamaged, kOld},
      {"a removal takes a link away as a link", false, "D loot.txt\nEND\n", {}, {}, {"loot.txt", "victim.txt"}, 1,
       EJournalLeft::kNone, kOld},
      {"a replacement takes the slot's links away", false, "REPLACE\nW pc.dat\nEND\n", {{"pc.dat", "new pc"}}, {},
       {"loot.txt", "pc.dat"}, 1, EJournalLeft::kNone, {{"pc.dat", "new pc"}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteTree("outside", kOutside);
    if (c.slotIsLink) {
      fs::create_directories("save");
      fs::create_directory_symlink("../outside", "save/slot");
    } else {
      WriteTree("save/slot", kOld);
    }
    WriteTree("save/slot.journal.tmp", c.staged);
    if (c.list) dir.Write("save/slot.journal.tmp/%commit", kTag + c.list);
    if (c.stagedLink.name)
      fs::create_symlink(std::string("../../outside/") + c.stagedLink.target,
                         std::string("save/slot.journal.tmp/") + c.stagedLink.name);
    if (c.slotLink.name)
      fs::create_symlink(std::string("../../outside/") + c.slotLink.target,
                         std::string("save/slot/") + c.slotLink.name);
    std::vector<JournalLeft> left;
    EXPECT_EQ(RecoverFolders("save", IsSlot, &left), c.recovered) << c.what << ": " << gLastError;
    EXPECT_EQ(ReadTree("outside"), kOutside) << c.what;
    if (c.recovered) {
      EXPECT_TRUE(left.empty()) << c.what;
      EXPECT_FALSE(fs::exists(fs::symlink_status("save/slot.journal.tmp"))) << c.what;
    } else {
      ASSERT_EQ(left.size(), 1u) << c.what;
      EXPECT_EQ(left[0].why, c.left) << c.what;
      EXPECT_TRUE(fs::exists(fs::symlink_status("save/slot.journal.tmp"))) << c.what;
    }
    if (c.slotIsLink && !c.recovered) {
      EXPECT_TRUE(fs::is_symlink("save/slot")) << c.what;
    } else {
      EXPECT_FALSE(fs::is_symlink("save/slot")) << c.what;
      EXPECT_EQ(ReadTree("save/slot"), c.slot) << c.what;
      if (c.slotLink.name && c.recovered) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path("save/slot") / c.slotLink.name))) << c.what;
      }
    }
  }
}

// Only the journaled folders' journals are recovered: a staging folder of
// any other folder is none of the engine's, and is left alone, as is the
// folder that a link in its place leads to. A journal of this engine's own
// refuses a link in the slot's place unless it replaces the slot.
TEST(FolderJournal, OnlyJournaledFoldersAndNoLinkedOnes) {
  TempDir dir;
  const Tree kOutside = {{"victim.txt", "keep me"}};
  WriteTree("outside", kOutside);
  fs::create_directories("save");
  fs::create_directory_symlink("../outside", "save/alpha");
  WriteTree("save/alpha.journal.tmp",
            {{"%commit", "ORVEL FOLDER JOURNAL V1\nREPLACE\nW planted.txt\nEND\n"}, {"planted.txt", "planted"}});
  EXPECT_EQ(RecoverFolders("save", IsSlot), 1);
  EXPECT_EQ(ReadTree("outside"), kOutside);
  EXPECT_TRUE(fs::exists("save/alpha.journal.tmp/planted.txt"));

  fs::create_directory_symlink("../outside", "save/slot");
  CFolderJournal change;
  EXPECT_EQ(change.Begin("save\\slot"), 0);
  EXPECT_NE(std::string(gLastError).find("save\\slot is no folder of its own"), std::string::npos) << gLastError;
  CFolderJournal anew;
  ASSERT_EQ(anew.Begin("save\\slot", true), 1);
  ASSERT_TRUE(Write("save\\slot\\pc.dat", "new pc"));
  EXPECT_EQ(anew.Commit(), 1) << gLastError;
  EXPECT_FALSE(fs::is_symlink("save/slot"));
  EXPECT_EQ(ReadTree("save/slot"), (Tree{{"pc.dat", "new pc"}}));
  EXPECT_EQ(ReadTree("outside"), kOutside);
}

// A folder standing where a staged file must go (as a locked file would on
// Windows) stops the commit half-way: the folder then holds some new files
// beside old ones, and nothing may read that mix.
TEST(FolderJournal, ACommitThatCannotAllBeMadeIsReadWholeAndFinishedLater) {
  TempDir dir;
  WriteTree("save/slot", kOld);
  dir.Write("save/slot/map2.dat/in the way", "x");
  CFolderJournal journal;
  ASSERT_EQ(journal.Begin("save\\slot"), 1);
  ASSERT_TRUE(ChangeToNew());
  EXPECT_EQ(journal.Commit(), CFolderJournal::kCommittedPending);
  EXPECT_STREQ(gLastError,
               "ERROR (CFolderJournal): Could not rename save\\slot.journal.tmp\\map2.dat to save\\slot\\map2.dat");
  // Reads go through the commit: the files moved, the one still staged, the
  // one removed.
  for (const auto& [name, bytes] : kNew)
    EXPECT_EQ(test::ReadAsEngine(("save\\slot\\" + name).c_str()), bytes) << name;
  EXPECT_EQ(FileExists("save\\slot\\qmstack1.dat"), 0);
  // Nothing more is staged on it, nor begun, while it cannot be finished.
  EXPECT_FALSE(Write("save\\slot\\save.dat", "later"));
  EXPECT_EQ(RemoveJournaledFile("save\\slot\\pc.dat"), 0);
  {
    CFolderJournal next;
    EXPECT_EQ(next.Begin("save\\slot"), 0);
  }
  // Once the way is clear the next journal makes the rest first.
  fs::remove_all("save/slot/map2.dat");
  {
    CFolderJournal next;
    ASSERT_EQ(next.Begin("save\\slot"), 1);
    EXPECT_TRUE(Write("save\\slot\\save.dat", "later"));
    ASSERT_EQ(next.Commit(), 1);
  }
  Tree expected = kNew;
  expected["save.dat"] = "later";
  EXPECT_EQ(ReadTree("save/slot"), expected);
  EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));

  // Left so by an engine that ended: the recovery says why, changes
  // nothing, and finishes it once the way is clear.
  WriteTree("save/slot", kOld);
  dir.Write("save/slot/map2.dat/in the way", "x");
  ASSERT_EQ(journal.Begin("save\\slot"), 1);
  ASSERT_TRUE(ChangeToNew());
  ASSERT_EQ(journal.Commit(), CFolderJournal::kCommittedPending);
  ReleaseFolderJournal("save\\slot");
  const Tree mix = ReadTree("save/slot");
  std::vector<JournalLeft> left;
  EXPECT_EQ(RecoverFolders("save", IsSlot, &left), 0);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].folder, "save\\slot");
  EXPECT_EQ(left[0].why, EJournalLeft::kBlocked);
  EXPECT_EQ(left[0].reason, "Could not rename save\\slot.journal.tmp\\map2.dat to save\\slot\\map2.dat");
  EXPECT_EQ(ReadTree("save/slot"), mix);
  EXPECT_EQ(journal.Begin("save\\slot"), 0);
  fs::remove_all("save/slot/map2.dat");
  EXPECT_EQ(RecoverFolders("save", IsSlot), 1);
  EXPECT_EQ(ReadTree("save/slot"), kNew);
  EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
}

// What another running engine holds, kept or committed, no recovery, journal
// or folder replacement of this one touches; once that engine has gone (its
// lock with it), the journal is recovered as any a kill left.
TEST(FolderJournal, AJournalHeldByAnotherEngineIsLeftAlone) {
  const std::string kList = "ORVEL FOLDER JOURNAL V1\nW pc.dat\nEND\n";
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "committed" : "kept");
    TempDir dir;
    WriteTree("save/slot", kOld);
    WriteTree("save/other", kNew);
    Tree stage = {{"pc.dat", "new pc"}, {"%held", ""}};
    if (committed) stage["%commit"] = kList;
    WriteTree("save/slot.journal.tmp", stage);
    // The other engine's lock.
    plat::FileLock other = plat::LockFile("save\\slot.journal.tmp\\%held");
    ASSERT_TRUE(other);
    std::vector<JournalLeft> left;
    EXPECT_EQ(RecoverFolders("save", IsSlot, &left), 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].why, EJournalLeft::kHeld);
    EXPECT_EQ(left[0].reason, "save\\slot.journal.tmp is held by another running engine");
    CFolderJournal journal, anew;
    EXPECT_EQ(journal.Begin("save\\slot"), 0);
    EXPECT_EQ(anew.Begin("save\\slot", true), 0);
    EXPECT_STREQ(gLastError, "ERROR (RecoverFolderJournal): save\\slot.journal.tmp is held by another running engine");
    EXPECT_EQ(DropFolderJournal("save\\slot"), 0);
    EXPECT_EQ(ReplaceFolderWithCopy("save\\other", "save\\slot"), 0);
    EXPECT_EQ(ReadTree("save/slot"), kOld);
    EXPECT_EQ(ReadTree("save/slot.journal.tmp"), stage);
    other.reset();
    EXPECT_EQ(RecoverFolders("save", IsSlot), 1);
    Tree expected = kOld;
    if (committed) expected["pc.dat"] = "new pc";
    EXPECT_EQ(ReadTree("save/slot"), expected);
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
  }
  // A folder, a pipe or a link in the lock file's place is no other engine:
  // it is cleared (a link as a link, what it names left alone), and the
  // committed list goes in.
  for (const char* what : {"folder", "pipe", "link to a file", "link to a folder"}) {
    SCOPED_TRACE(what);
    TempDir dir;
    WriteTree("save/slot", kOld);
    WriteTree("save/slot.journal.tmp", {{"pc.dat", "new pc"}, {"%commit", kList}});
    WriteTree("elsewhere", {{"held", "untouched"}});
    if (what[0] == 'f')
      WriteTree("save/slot.journal.tmp/%held", {{"inside", "x"}});
    else if (what[0] == 'p')
      ASSERT_EQ(mkfifo("save/slot.journal.tmp/%held", 0644), 0);
    else if (std::string(what).back() == 'e')
      fs::create_symlink(fs::absolute("elsewhere/held"), "save/slot.journal.tmp/%held");
    else
      fs::create_directory_symlink(fs::absolute("elsewhere"), "save/slot.journal.tmp/%held");
    std::vector<JournalLeft> left;
    EXPECT_EQ(RecoverFolders("save", IsSlot, &left), 1) << (left.empty() ? "" : left[0].reason);
    EXPECT_TRUE(left.empty());
    Tree expected = kOld;
    expected["pc.dat"] = "new pc";
    EXPECT_EQ(ReadTree("save/slot"), expected);
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
    EXPECT_EQ(ReadTree("elsewhere"), (Tree{{"held", "untouched"}}));
  }
  // This engine's own journals are held while they last, and no longer.
  TempDir dir;
  WriteTree("save/slot", kOld);
  CFolderJournal journal;
  ASSERT_EQ(journal.Begin("save\\slot"), 1);
  EXPECT_TRUE(plat::IsFileLocked("save\\slot.journal.tmp\\%held"));
  ASSERT_TRUE(ChangeToNew());
  ASSERT_EQ(journal.Keep(), 1);
  EXPECT_TRUE(plat::IsFileLocked("save\\slot.journal.tmp\\%held"));
  EXPECT_FALSE(plat::LockFile("save\\slot.journal.tmp\\%held"));
  ReleaseFolderJournal("save\\slot");
  EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
}

// A new copy of the folder has no use for a list of changes of the old one
// that cannot be read: a replacing journal or a folder replacement drops it
// (a journal that only changes the folder does not, as shown above).
TEST(FolderJournal, AReplacementDropsADamagedList) {
  const Tree stage = {{"pc.dat", "new pc"}, {"%commit", "ORVEL FOLDER JOURNAL V1\nW pc.dat\n"}};
  {
    TempDir dir;
    WriteTree("save/slot", kOld);
    WriteTree("save/slot.journal.tmp", stage);
    CFolderJournal journal;
    ASSERT_EQ(journal.Begin("save\\slot", true), 1);
    ASSERT_TRUE(Write("save\\slot\\pc.dat", "newest pc"));
    ASSERT_EQ(journal.Commit(), 1);
    EXPECT_EQ(ReadTree("save/slot"), (Tree{{"pc.dat", "newest pc"}}));
    EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
  }
  {
    TempDir dir;
    WriteTree("save/slot", kOld);
    WriteTree("save/slot.journal.tmp", stage);
    WriteTree("save/named", kNew);
    ASSERT_EQ(ReplaceFolderWithCopy("save\\named", "save\\slot"), 1);
    EXPECT_EQ(ReadTree("save"), (Tree{{"slot/pc.dat", "new pc"}, {"slot/map1.dat", "new map"},
                                      {"slot/map2.dat", "new map 2"}, {"named/pc.dat", "new pc"},
                                      {"named/map1.dat", "new map"}, {"named/map2.dat", "new map 2"}}));
  }
}

TEST(FolderJournal, AKillOrAFailureAtAnyStepLeavesTheOldOrTheNewFiles) {
  TempDir dir;
  for (const bool sticky : {true, false}) {
    int newer = 0;
    for (long step = 0;; ++step) {
      WriteTree("save/slot", kOld);
      plat::SetFileFault(step, sticky);
      {
        CFolderJournal journal;
        if (journal.Begin("save\\slot") && ChangeToNew()) journal.Commit();
      }
      const bool failed = plat::SetFileFault(-1, false);
      // A kill leaves nothing of the journal in memory; the next start's
      // recovery.
      if (sticky) ReleaseFolderJournal("save\\slot");
      ASSERT_EQ(RecoverFolders("save", IsSlot), 1) << "step " << step;
      const Tree now = ReadTree("save/slot");
      EXPECT_TRUE(now == kOld || now == kNew) << (sticky ? "kill" : "failure") << " at step " << step;
      EXPECT_FALSE(dir.Exists("save/slot.journal.tmp"));
      if (!failed) {
        EXPECT_EQ(now, kNew);
        break;
      }
      newer += now == kNew;
      ASSERT_LT(step, 200);
    }
    // Cut short after the commit step, the change is finished.
    EXPECT_GE(newer, 1) << sticky;
  }
}

}  // namespace
}  // namespace orvel
