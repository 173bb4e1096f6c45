// Every writer of the engine with a symbolic link planted where it writes
// (in the temporary file's place or the target's) or a file in the
// temporary file's place. The bytes must land in the target folder as a
// plain file and never reach the file the link names. Beside a file the
// player named, what stood there stays as it was and a link in the target's
// place is refused; beside the engine's own files a temporary file is one
// a write cut short left, and goes (a link as a link).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/dir_ops.h"
#include "framework/safe_file_writer.h"
#include "graphics/b_array.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "tests/support/temp_dir.h"
#include "ui/help_writer.h"
#include "world/pc.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

constexpr const char* kVictim = "elsewhere/victim";
constexpr const char* kUntouched = "untouched";

struct Writer {
  const char* name;
  const char* target;  // relative to the working folder
  std::function<int()> write;
  bool named = false;  // a file the player named
};

const Writer kWriters[] = {
    {"safe writer", "out.dat",
     [] {
       CSafeFileWriter writer;
       std::FILE* f = writer.Open("out.dat");
       return f && std::fputs("new\n", f) >= 0 && writer.Commit();
     }},
    {"safe writer, named file", "named.dat",
     [] {
       CSafeFileWriter writer;
       std::FILE* f = writer.Open("named.dat", false, CSafeFileWriter::Target::kNamedFile);
       return f && std::fputs("new\n", f) >= 0 && writer.Commit();
     },
     true},
    {"version file", "version.dat", [] { return SaveVersionFile("version.dat", "3"); }},
    {"cell array", "cells.til",
     [] {
       CBArray cells;
       return cells.Init(2, 2, 4) && cells.Save("cells.til");
     }},
    {"cell array, named file", "image.til",
     [] {
       CBArray cells;
       return cells.Init(2, 2, 4) && cells.Save("image.til", CSafeFileWriter::Target::kNamedFile);
     },
     true},
    {"game state", "save/game.dat",
     [] {
       CGameUI ui;
       return ui.SaveGameState();
     }},
    {"help file", "help.txt",
     [] {
       CHelpWriter writer;
       return writer.Open("help.txt") && writer.Print("line") && writer.Close();
     },
     true},
    {"player file", "pc.dat",
     [] {
       CPC pc;
       return pc.Init() && SavePC(&pc, "pc.dat");
     }},
    {"file copy", "copy.dat", [] { return CopyOneFile("source.dat", "copy.dat"); }},
};

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string LinkTarget(const std::string& path) {
  char buffer[512];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

// What is planted beside the target or in its place before the write.
struct Planted {
  const char* suffix;  // after the target's name
  bool link;           // a link to the victim, else a file of the player's
};

TEST(FileWriters, NoWriterFollowsALinkOrRemovesAFileItDidNotMake) {
  for (const Writer& w : kWriters) {
    for (const Planted planted : {Planted{".tmp", true}, Planted{".tmp", false}, Planted{"", true}}) {
      test::TempDir dir;
      dir.Write(kVictim, kUntouched);
      dir.Write("save/.keep", "");
      dir.Write("source.dat", "copied\n");
      const std::string name = std::string(w.target) + planted.suffix;
      const std::string victim = dir.path() + "/" + kVictim;
      if (planted.link)
        ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0);
      else
        dir.Write(name, "the player's own");
      SCOPED_TRACE(std::string(w.name) + (planted.link ? ", link at " : ", file at ") + name);
      const bool linkedNamedTarget = w.named && !*planted.suffix;
      // A link the player named is refused, never replaced.
      EXPECT_EQ(w.write(), linkedNamedTarget ? 0 : 1);
      EXPECT_EQ(dir.Read(kVictim), kUntouched);
      if (linkedNamedTarget) {
        EXPECT_EQ(LinkTarget(w.target), victim);
      } else {
        EXPECT_FALSE(IsLink(w.target));
        EXPECT_NE(dir.Read(w.target), "");
        EXPECT_NE(dir.Read(w.target), "the player's own");
      }
      // Beside a named file what stood there stays as it was; the engine's
      // own clear it. The temporary file a writer took is gone either way.
      if (!*planted.suffix || !w.named) {
        EXPECT_FALSE(dir.Exists(std::string(w.target) + ".tmp"));
      } else if (planted.link) {
        EXPECT_EQ(LinkTarget(name), victim);
      } else {
        EXPECT_EQ(dir.Read(name), "the player's own");
      }
      EXPECT_FALSE(dir.Exists(std::string(w.target) + ".1.tmp"));
    }
  }
}

// The names in the folder that end in ".tmp".
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
  }
  return found;
}

TEST(FileWriters, ASaveAfterManyKilledWritesSucceedsAndLeavesNoTemporary) {
  test::TempDir dir;
  dir.Write("save/Default1/pc.dat", "old\n");
  constexpr const char* kTarget = "save\\Default1\\pc.dat";
  for (int kill = 0; kill < 20; ++kill) {
    CSafeFileWriter writer;
    if (std::FILE* f = writer.Open(kTarget)) std::fputs("cut short\n", f);
    // Killed before the rename: nothing more reaches the disk, and what the
    // write had made stays behind.
    plat::SetFileFault(0, true);
    writer.Commit();
    plat::SetFileFault(-1, false);
  }
  CPC pc;
  ASSERT_EQ(pc.Init(), 1);
  EXPECT_EQ(SavePC(&pc, kTarget), 1);
  EXPECT_NE(dir.Read("save/Default1/pc.dat"), "old\n");
  EXPECT_EQ(Temporaries("save/Default1"), std::vector<std::string>{});
}

TEST(FileWriters, AFolderCopyIntoALinkIsRefused) {
  test::TempDir dir;
  dir.Write("from/a.dat", "a");
  dir.Write("elsewhere/keep", "");
  ASSERT_EQ(symlink((dir.path() + "/elsewhere").c_str(), "to"), 0);
  EXPECT_EQ(ACopyDir("from", "to"), 0);
  EXPECT_FALSE(dir.Exists("elsewhere/a.dat"));
  // Inside a real target, a link in a file's place is replaced, not followed.
  dir.Write("real/.keep", "");
  ASSERT_EQ(symlink((dir.path() + "/elsewhere/keep").c_str(), "real/a.dat"), 0);
  EXPECT_EQ(ACopyDir("from", "real"), 1);
  EXPECT_EQ(dir.Read("elsewhere/keep"), "");
  EXPECT_FALSE(IsLink("real/a.dat"));
  EXPECT_EQ(dir.Read("real/a.dat"), "a");
}

}  // namespace
}  // namespace orvel
