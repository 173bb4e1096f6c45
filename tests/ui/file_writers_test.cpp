// Every writer of the engine with a symbolic link planted where it writes
// (in the temporary file's place or the target's) or a file of the player's
// own in the temporary file's place. The bytes must land in the target
// folder as a plain file, never reach the file the link names, and leave
// what stood beside the target as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "framework/dir_ops.h"
#include "framework/safe_file_writer.h"
#include "graphics/b_array.h"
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
  // Copies go into the save folders only, never to a name the player
  // typed: a temporary file there is one a copy cut short left, which the
  // next copy clears (a link as a link).
  bool clearsTemp = false;
};

const Writer kWriters[] = {
    {"safe writer", "out.dat",
     [] {
       CSafeFileWriter writer;
       std::FILE* f = writer.Open("out.dat");
       return f && std::fputs("new\n", f) >= 0 && writer.Commit();
     }},
    {"version file", "version.dat", [] { return SaveVersionFile("version.dat", "3"); }},
    {"cell array", "cells.til",
     [] {
       CBArray cells;
       return cells.Init(2, 2, 4) && cells.Save("cells.til");
     }},
    {"game state", "save/game.dat",
     [] {
       CGameUI ui;
       return ui.SaveGameState();
     }},
    {"help file", "help.txt",
     [] {
       CHelpWriter writer;
       return writer.Open("help.txt") && writer.Print("line") && writer.Close();
     }},
    {"player file", "pc.dat",
     [] {
       CPC pc;
       return pc.Init() && SavePC(&pc, "pc.dat");
     }},
    {"file copy", "copy.dat", [] { return CopyOneFile("source.dat", "copy.dat"); }, true},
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
      if (w.clearsTemp && *planted.suffix && !planted.link) continue;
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
      EXPECT_EQ(w.write(), 1);
      EXPECT_EQ(dir.Read(kVictim), kUntouched);
      EXPECT_FALSE(IsLink(w.target));
      EXPECT_NE(dir.Read(w.target), "");
      EXPECT_NE(dir.Read(w.target), "the player's own");
      // What stood beside the target stays as it was; the temporary file
      // the writer took in its stead is gone.
      if (!*planted.suffix || w.clearsTemp) {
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
