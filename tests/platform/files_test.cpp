#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;

TEST(PathMapping, BackslashesAndCaseFolding) {
  TempDir dir;
  dir.Write("Data1/Map1.DAT", "x");
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {
      {"Data1\\Map1.DAT", "Data1/Map1.DAT"},
      {"DATA1\\map1.dat", "Data1/Map1.DAT"},
      {"data1/MAP1.dat", "Data1/Map1.DAT"},
      {"DATA1\\missing.dat", "Data1/missing.dat"},
      {"NONE\\map1.dat", "NONE/map1.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::MapPath(c.given), c.expected) << c.given;
}

TEST(PathMapping, TextReadsSeeCrlfAsLf) {
  TempDir dir;
  dir.Write("a.txt", "one\r\ntwo\r\nthree\rx\n");
  std::FILE* f = plat::OpenFile("A.TXT", "r");
  ASSERT_NE(f, nullptr);
  char buf[64] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "one\ntwo\nthree\rx\n");
  f = plat::OpenFile("a.txt", "rb");
  ASSERT_NE(f, nullptr);
  n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(n, 18u) << "binary reads stay byte-exact";
}

// A pipe that nothing writes to reads as empty in either mode, instead of
// holding the open for ever (the alarm ends a test that would hang).
TEST(PathMapping, APipeNoOneWritesToReadsAsEmpty) {
  TempDir dir;
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  alarm(10);
  for (const char* mode : {"rb", "r"}) {
    std::FILE* f = plat::OpenFile("pipe", mode);
    ASSERT_NE(f, nullptr) << mode;
    char buf[8];
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 0u) << mode;
    std::fclose(f);
  }
  alarm(0);
}

// What a path itself is, never what a link in its place names.
TEST(PathKinds, EachKindOfEntry) {
  TempDir dir;
  dir.Write("file", "x");
  dir.Write("Folder/inside", "x");
  ASSERT_EQ(symlink("file", "link"), 0);
  ASSERT_EQ(symlink("Folder", "folder link"), 0);
  ASSERT_EQ(symlink("nothing", "dangling"), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  const struct {
    const char* path;
    plat::PathKind kind;
  } cases[] = {
      {"file", plat::PathKind::kFile},         {"FILE", plat::PathKind::kFile},
      {"folder", plat::PathKind::kFolder},     {"folder\\inside", plat::PathKind::kFile},
      {"link", plat::PathKind::kLink},         {"folder link", plat::PathKind::kLink},
      {"dangling", plat::PathKind::kLink},     {"pipe", plat::PathKind::kSpecial},
      {"/dev/null", plat::PathKind::kSpecial}, {"missing", plat::PathKind::kNone},
      {"", plat::PathKind::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::GetPathKind(c.path), c.kind) << c.path;
  EXPECT_EQ(plat::GetPathKind(nullptr), plat::PathKind::kNone);
}

TEST(PathMapping, EmptyOrNullPathOpensNothing) {
  EXPECT_EQ(plat::OpenFile(nullptr, "r"), nullptr);
  EXPECT_EQ(plat::OpenFile("", "r"), nullptr);
}

TEST(PathMapping, NestedFoldersFoldAndNewNamesKeepTheirCase) {
  TempDir dir;
  dir.Write("Save/Default1/PC.dat", "p");
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {
      {"save\\default1\\pc.dat", "Save/Default1/PC.dat"},
      {"SAVE\\DEFAULT1\\New.dat", "Save/Default1/New.dat"},
      {"save\\Default2\\pc.dat", "Save/Default2/pc.dat"},
      {"save\\", "Save/"},
      {".\\save\\default1", "./Save/Default1"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::MapPath(c.given), c.expected) << c.given;
}

TEST(PathMapping, SeveralCaseMatchesPickTheFirstByName) {
  TempDir dir;
  dir.Write("map1.DAT", "a");
  dir.Write("MAP1.dat", "b");
  dir.Write("Map1.dat", "c");
  EXPECT_EQ(plat::MapPath("map1.dat"), "MAP1.dat");
}

TEST(FileCopy, RefusesFoldersAndCopiesOntoItself) {
  TempDir dir;
  dir.Write("a.txt", "keep me");
  dir.Write("sub/x.txt", "x");
  EXPECT_FALSE(plat::CopyFile("a.txt", "A.TXT"));  // the same file by another case
  EXPECT_EQ(dir.Read("a.txt"), "keep me");
  EXPECT_FALSE(plat::CopyFile("sub", "copy"));
  EXPECT_FALSE(dir.Exists("copy"));
  EXPECT_NE(plat::SystemErrorText(), "");
  EXPECT_TRUE(plat::CopyFile("a.txt", "b.txt"));
  EXPECT_EQ(dir.Read("b.txt"), "keep me");
  EXPECT_EQ(plat::OpenFile("sub", "r"), nullptr);  // a folder is no file
  EXPECT_EQ(plat::OpenFile("SUB", "rb"), nullptr);
}

TEST(ExclusiveCreate, NothingOfThatNameMayExist) {
  TempDir dir;
  dir.Write("file", "keep");
  dir.Write("folder/x", "");
  dir.Write("victim", "keep");
  ASSERT_EQ(symlink("victim", "to-victim"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  for (const char* name : {"file", "folder", "to-victim", "dangling", "FILE"}) {
    EXPECT_EQ(plat::CreateFileExclusive(name), nullptr) << name;
  }
  EXPECT_EQ(dir.Read("victim"), "keep");
  EXPECT_EQ(dir.Read("file"), "keep");
  EXPECT_FALSE(dir.Exists("nowhere"));
  std::FILE* f = plat::CreateFileExclusive("folder\\new");
  ASSERT_NE(f, nullptr);
  std::fputs("a\n", f);
  std::fclose(f);
  EXPECT_EQ(dir.Read("folder/new"), "a\n");
}

// A flush puts the bytes out (the file reads whole while still open), and a
// folder sync takes the engine's path forms; a missing folder cannot be synced.
TEST(Durability, FlushAndFolderSync) {
  TempDir dir;
  dir.Write("Saves/old", "");
  std::FILE* f = plat::CreateFileExclusive("saves\\new");
  ASSERT_NE(f, nullptr);
  std::fputs("whole\n", f);
  EXPECT_TRUE(plat::FlushFile(f));
  EXPECT_EQ(dir.Read("Saves/new"), "whole\n");
  std::fclose(f);
  EXPECT_TRUE(plat::SyncFolder("saves"));
  EXPECT_TRUE(plat::SyncFolder("."));
  EXPECT_FALSE(plat::SyncFolder("no-such-folder"));
  EXPECT_FALSE(plat::SyncFolder("saves\\old"));  // a file, not a folder
}

// A lock is seen by every other lock on the file, this process's too; it
// is made where missing, never through a link, and goes with its handle.
TEST(FileLocks, OneHolderAtATime) {
  TempDir dir;
  dir.Write("Stage/x", "");
  EXPECT_FALSE(plat::IsFileLocked("stage\\held"));
  plat::FileLock lock = plat::LockFile("stage\\held");
  ASSERT_TRUE(lock);
  EXPECT_TRUE(dir.Exists("Stage/held"));
  EXPECT_TRUE(plat::IsFileLocked("STAGE\\held"));
  EXPECT_FALSE(plat::LockFile("stage\\held"));
  lock.reset();
  EXPECT_FALSE(plat::IsFileLocked("stage\\held"));
  EXPECT_TRUE(plat::LockFile("stage\\held"));
  ASSERT_EQ(symlink("x", "Stage/link"), 0);
  EXPECT_FALSE(plat::LockFile("stage\\link"));
  EXPECT_FALSE(plat::LockFile("stage"));
  EXPECT_FALSE(plat::LockFile("none\\held"));
}

TEST(FileFaults, TheNthChangeFailsAndStickyOnesStayFailed) {
  TempDir dir;
  dir.Write("r.txt", "x");
  plat::SetFileFault(2, false);
  EXPECT_TRUE(plat::MakeDir("a"));
  EXPECT_TRUE(plat::MakeDir("b"));
  EXPECT_FALSE(plat::MakeDir("c"));  // the third
  EXPECT_TRUE(plat::MakeDir("d"));
  plat::SetFileFault(1, true);
  EXPECT_TRUE(plat::RenameFile("a", "a2"));
  EXPECT_FALSE(plat::RemoveDir("b"));
  EXPECT_FALSE(plat::RemoveDir("d"));
  EXPECT_EQ(plat::CreateFileExclusive("f"), nullptr);
  EXPECT_EQ(plat::OpenFile("g", "wb"), nullptr);
  std::FILE* read = plat::OpenFile("r.txt", "rb");  // reading changes nothing
  ASSERT_NE(read, nullptr);
  std::fclose(read);
  plat::SetFileFault(-1, false);
  EXPECT_TRUE(plat::RemoveDir("b"));
  EXPECT_FALSE(dir.Exists("c"));
  EXPECT_FALSE(dir.Exists("f"));
}

}  // namespace
}  // namespace orvel
