// Replacing a whole folder: what the recovery makes of every state a kill
// can leave, and the replacements themselves under a failure.
#include <gtest/gtest.h>

#include <string>

#include "framework/folder_swap.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;

// What "<folder>/pc.dat" holds, or "-" when there is no such folder.
std::string Holds(const TempDir& dir, const std::string& folder) {
  return dir.Exists(folder) ? dir.Read(folder + "/pc.dat") : "-";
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
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("save/other/pc.dat", "other");
    for (auto [folder, content] : {std::pair{"save/alpha", c.target}, std::pair{"save/alpha.old.tmp", c.aside},
                                   std::pair{"save/alpha.new.tmp", c.staged}})
      if (std::string(content) != "-") dir.Write(std::string(folder) + "/pc.dat", content);
    EXPECT_EQ(RecoverFolderSwaps("save"), 1) << c.state;
    EXPECT_EQ(Holds(dir, "save/alpha"), c.expected) << c.state;
    EXPECT_FALSE(dir.Exists("save/alpha.old.tmp")) << c.state;
    EXPECT_FALSE(dir.Exists("save/alpha.new.tmp")) << c.state;
    EXPECT_EQ(Holds(dir, "save/other"), "other") << c.state;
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
