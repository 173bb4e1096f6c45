// Replacing a whole folder: what the recovery makes of every state a kill
// can leave, and the replacements themselves under a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/folder_swap.h"
#include "platform/platform.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// What "<folder>/pc.dat" holds, or "-" when there is no such folder; a link
// there is "=link", a plain file "=file".
std::string Holds(const TempDir& dir, const std::string& folder) {
  const fs::file_status st = fs::symlink_status(folder);
  if (fs::is_symlink(st)) return "=link";
  if (fs::is_regular_file(st)) return "=file";
  return dir.Exists(folder) ? dir.Read(folder + "/pc.dat") : "-";
}

// Makes folder hold content as Holds tells it: "=link" a link to the
// folder "outside", "=file" a plain file.
void Make(const TempDir& dir, const std::string& folder, const std::string& content) {
  if (content == "-") return;
  if (content == "=link") {
    fs::create_directories(fs::path(folder).parent_path());
    fs::create_directory_symlink("../outside", folder);
  } else if (content == "=file") {
    dir.Write(folder, "a file");
  } else {
    dir.Write(folder + "/pc.dat", content);
  }
}

TEST(FolderSwap, RecoveryLeavesOneWholeCopyFromEveryStateAKillLeaves) {
  struct Case {
    const char* state;
    const char* target;  // what each folder holds, "-" for none
    const char* aside;
    const char* staged;
    const char* expected;
  } cases[] = {
      {"nothing cut short", "old", "-", "-", "old"},
      {"killed while the new copy was made", "old", "-", "half", "old"},
      {"a first save killed while it was made", "-", "-", "half", "-"},
      {"killed between the two renames", "-", "old", "new", "new"},
      {"killed after the old one went aside, none staged", "-", "old", "-", "old"},
      {"killed while the old one was deleted", "new", "half", "-", "new"},
      // Save folders come from outside: a link or a file under a copy's name
      // is no copy, and goes as what it is, never renamed into place.
      {"a link set aside, no slot", "-", "=link", "-", "-"},
      {"a link set aside beside the slot", "old", "=link", "-", "old"},
      {"a link staged, the old one aside", "-", "old", "=link", "old"},
      {"a link staged beside the slot", "old", "-", "=link", "old"},
      {"a file set aside", "old", "=file", "-", "old"},
      {"a file staged, no slot", "-", "-", "=file", "-"},
      {"a link in the slot's place, the old one aside", "=link", "old", "-", "old"},
      {"a link in the slot's place, nothing cut short", "=link", "-", "-", "=link"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("save/other/pc.dat", "other");
    dir.Write("outside/pc.dat", "outside");
    const test::FileTree outside = test::ReadTree("outside");
    Make(dir, "save/alpha", c.target);
    Make(dir, "save/alpha.old.tmp", c.aside);
    Make(dir, "save/alpha.new.tmp", c.staged);
    EXPECT_EQ(RecoverFolderSwaps("save"), 1) << c.state;
    EXPECT_EQ(Holds(dir, "save/alpha"), c.expected) << c.state;
    EXPECT_EQ(Holds(dir, "save/alpha.old.tmp"), "-") << c.state;
    EXPECT_EQ(Holds(dir, "save/alpha.new.tmp"), "-") << c.state;
    EXPECT_EQ(Holds(dir, "save/other"), "other") << c.state;
    EXPECT_EQ(test::ReadTree("outside"), outside) << c.state;
  }
}

// A replacement takes a link (or a file) in the target's place away as it
// is, and puts a real folder there; what the link led to stays as it was.
TEST(FolderSwap, AReplacementTakesALinkInTheTargetsPlaceAway) {
  for (const char* standing : {"=link", "=file"}) {
    TempDir dir;
    dir.Write("outside/pc.dat", "outside");
    dir.Write("save/beta/pc.dat", "new");
    Make(dir, "save/alpha", standing);
    EXPECT_EQ(ReplaceFolderWithCopy("save\\beta", "save\\alpha"), 1) << standing;
    EXPECT_EQ(Holds(dir, "save/alpha"), "new") << standing;
    EXPECT_EQ(dir.Read("outside/pc.dat"), "outside") << standing;
    EXPECT_EQ(Holds(dir, "save/alpha.old.tmp"), "-") << standing;
  }
}

TEST(FolderSwap, AFailedStepKeepsTheOldFolder) {
  TempDir dir;
  dir.Write("save/alpha/pc.dat", "old");
  dir.Write("new/pc.dat", "new");
  // Each single failure in turn: the old copy stays until the swap is done.
  for (long step = 0;; ++step) {
    plat::SetFileFault(step, false);
    const int result = ReplaceFolderWithCopy("new", "save\\alpha");
    const bool failed = plat::SetFileFault(-1, false);
    if (!failed) {
      EXPECT_EQ(result, 1);
      break;
    }
    ASSERT_EQ(RecoverFolderSwaps("save"), 1);
    const std::string now = Holds(dir, "save/alpha");
    EXPECT_TRUE(now == (result ? "new" : "old")) << "step " << step << ": " << now;
    if (result) dir.Write("save/alpha/pc.dat", "old");
    ASSERT_LT(step, 100);
  }
  EXPECT_EQ(Holds(dir, "save/alpha"), "new");
  EXPECT_EQ(ReplaceFolderWithCopy("missing", "save\\alpha"), 0);
  EXPECT_EQ(Holds(dir, "save/alpha"), "new");
  EXPECT_EQ(ReplaceFolder("save\\alpha", nullptr), 1);
  EXPECT_TRUE(dir.Exists("save/alpha"));
  EXPECT_FALSE(dir.Exists("save/alpha/pc.dat"));
}

}  // namespace
}  // namespace orvel
