#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::TempDir;

// Whether the file opens (it is closed again).
bool Opens(const char* path, const char* mode) {
  std::FILE* f = plat::OpenFile(path, mode);
  if (f) std::fclose(f);
  return f != nullptr;
}

// A file service tried on a path, by what it does.
struct Service {
  const char* what;
  std::function<bool()> service;
};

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

// Save folders come from outside: no service reaches anything through a
// link in the save folder, at any depth and in any spelling of the path,
// and what the links point to stays byte for byte as it was. A link as the
// last part can be removed or written over, never followed; the data set
// may be reached through links.
TEST(SaveFolderLinks, NoServiceGoesThroughALink) {
  TempDir dir;
  dir.Write("outside/victim.txt", "keep me");
  dir.Write("outside/sub/deep.txt", "deep");
  ASSERT_TRUE(plat::MakeDir("outside\\empty"));
  dir.Write("save/Default1/pc.dat", "hero");
  ASSERT_EQ(symlink("../outside", "save/linked"), 0);
  ASSERT_EQ(symlink("../../outside/victim.txt", "save/Default1/loot.txt"), 0);
  ASSERT_EQ(symlink("outside", "DATA1"), 0);
  std::filesystem::copy_file(PLAIN_LIBRARY, "outside/plain.so");
  std::filesystem::copy_file(PLAIN_LIBRARY, "save/Default1/plain.so");
  const test::FileTree outside = test::ReadTree("outside");
  const std::string here = dir.path();
  std::vector<plat::DirEntry> entries;
  plat::FileStamp stamp;
  const Service refused[] = {
      {"read", [&] { return Opens("save\\linked\\victim.txt", "rb"); }},
      {"read as text", [&] { return Opens("save\\linked\\victim.txt", "r"); }},
      {"read another case", [&] { return Opens("SAVE\\LINKED\\Victim.TXT", "rb"); }},
      {"read from .", [&] { return Opens(".\\save\\linked\\victim.txt", "rb"); }},
      {"read absolute", [&] { return Opens((here + "/save/linked/victim.txt").c_str(), "rb"); }},
      {"read by way of ..", [&] { return Opens("DATA1\\..\\save\\linked\\victim.txt", "rb"); }},
      {"read with .. inside", [&] { return Opens("save\\Default1\\..\\Default1\\pc.dat", "rb"); }},
      {"read a linked file", [&] { return Opens("save\\Default1\\loot.txt", "rb"); }},
      {"write", [&] { return Opens("save\\linked\\new.txt", "wb"); }},
      {"write over", [&] { return Opens("save\\linked\\victim.txt", "wb"); }},
      {"append", [&] { return Opens("save\\linked\\victim.txt", "ab"); }},
      {"write a linked file", [&] { return Opens("save\\Default1\\loot.txt", "wb"); }},
      {"update a linked file", [&] { return Opens("save\\Default1\\loot.txt", "r+b"); }},
      {"list", [&] { return plat::ListDir("save\\linked", entries); }},
      {"list below", [&] { return plat::ListDir("save\\linked\\sub", entries); }},
      {"copy a linked file", [&] { return plat::CopyFile("save\\Default1\\loot.txt", "save\\Default1\\c.txt"); }},
      {"copy from below", [&] { return plat::CopyFile("save\\linked\\victim.txt", "save\\Default1\\c.txt"); }},
      {"copy to below", [&] { return plat::CopyFile("save\\Default1\\pc.dat", "save\\linked\\pc.dat"); }},
      {"rename from below", [&] { return plat::RenameFile("save\\linked\\victim.txt", "save\\v.txt"); }},
      {"rename to below", [&] { return plat::RenameFile("save\\Default1\\pc.dat", "save\\linked\\pc.dat"); }},
      {"rename a link into place", [&] { return plat::RenameFile("save\\linked", "save\\Default2"); }},
      {"remove below", [&] { return plat::RemoveFile("save\\linked\\victim.txt"); }},
      {"make a folder below", [&] { return plat::MakeDir("save\\linked\\new"); }},
      {"remove a folder below", [&] { return plat::RemoveDir("save\\linked\\empty"); }},
      {"remove a link as a folder", [&] { return plat::RemoveDir("save\\linked"); }},
      {"create", [&] {
         std::FILE* f = plat::CreateFileExclusive("save\\linked\\new.txt");
         if (f) std::fclose(f);
         return f != nullptr;
       }},
      {"lock", [&] { return plat::LockFile("save\\linked\\held") != nullptr; }},
      {"sync", [&] { return plat::SyncFolder("save\\linked"); }},
      {"is a folder", [&] { return plat::IsDirectory("save\\linked"); }},
      {"is a folder below", [&] { return plat::IsDirectory("save\\linked\\sub"); }},
      {"exists below", [&] { return plat::PathExists("save\\linked\\victim.txt"); }},
      {"kind below", [&] { return plat::GetPathKind("save\\linked\\victim.txt") != plat::PathKind::kNone; }},
      {"stamp of a linked file", [&] { return plat::GetFileStamp("save\\Default1\\loot.txt", stamp); }},
      {"load a library below", [&] { return plat::LoadLibrary("save\\linked\\plain.so") != nullptr; }},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(c.service()) << c.what;
    EXPECT_EQ(test::ReadTree("outside"), outside) << c.what;
  }
  EXPECT_FALSE(Opens("save\\linked\\victim.txt", "rb"));
  EXPECT_NE(plat::SystemErrorText().find("link"), std::string::npos) << plat::SystemErrorText();
  EXPECT_FALSE(dir.Exists("outside/new.txt"));
  EXPECT_FALSE(dir.Exists("outside/new"));
  EXPECT_FALSE(dir.Exists("outside/held"));
  EXPECT_TRUE(dir.Exists("outside/empty"));

  // A link itself is there, and can be written over or taken away.
  EXPECT_TRUE(plat::PathExists("save\\linked"));
  EXPECT_EQ(plat::GetPathKind("save\\linked"), plat::PathKind::kLink);
  EXPECT_TRUE(plat::CopyFile("save\\Default1\\pc.dat", "save\\Default1\\loot.txt"));
  EXPECT_EQ(dir.Read("save/Default1/loot.txt"), "hero");
  EXPECT_TRUE(plat::RemoveFile("save\\linked"));
  EXPECT_EQ(test::ReadTree("outside"), outside);
  // The real folders of the save folder, and a linked data set, serve as ever.
  EXPECT_TRUE(Opens("save\\default1\\PC.DAT", "rb"));
  EXPECT_TRUE(plat::ListDir("save\\Default1", entries));
  void* library = plat::LoadLibrary("save\\Default1\\plain.so");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(plat::GetLibrarySymbol(library, "PlainLibraryValue"), nullptr);
  EXPECT_TRUE(Opens("DATA1\\victim.txt", "rb"));
  EXPECT_TRUE(plat::IsDirectory("DATA1\\sub"));
}

// Which spellings of a path lie in the save folder, on either system: the
// part below the working folder starts where the table says (npos: the path
// is not in the save folder).
TEST(SaveFolderLinks, EverySpellingOfTheSaveFolderIsKnown) {
  constexpr std::size_t kNo = std::string_view::npos;
  const struct {
    const char* path;
    const char* cwd;
    std::size_t start;
  } cases[] = {
      {"save\\Default1\\pc.dat", "", 0},      {"SAVE\\x", "", 0},
      {"save", "", 0},                        {"save\\", "", 0},
      {".\\save\\x", "", 0},                  {"DATA1\\..\\save\\x", "", 0},
      {"save\\..\\DATA1\\x", "", 0},          {"..\\save\\x", "", kNo},
      {"saved\\x", "", kNo},                  {"DATA1\\save\\x", "", kNo},
      {"save.\\x", "", 0},                    {"save .\\x", "", 0},
      {"/w/game/save/x", "/w/game", 7},       {"/w/game/save/x", "/w/game/", 7},
      {"/w/gamesave/x", "/w/game", kNo},      {"/w/other/save/x", "/w/game", kNo},
      {"/save/x", "/", 1},                    {"C:\\work\\save\\x", "C:\\work", 7},
      {"c:\\WORK\\Save\\x", "C:\\work", 7},   {"C:save\\x", "C:\\work", 2},
      {"c:.\\save\\x", "C:\\work", 2},        {"D:save\\x", "C:\\work", kNo},
      {"C:save\\x", "", kNo},                 {"C:\\save\\x", "C:\\work", kNo},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::SaveFolderStart(c.path, c.cwd, true), c.start) << c.path << " in " << c.cwd;
}

// The save folder itself may be no link either; paths that merely start
// alike are no part of it.
TEST(SaveFolderLinks, TheSaveFolderItselfIsChecked) {
  TempDir dir;
  dir.Write("outside/pc.dat", "keep");
  dir.Write("saved/pc.dat", "mine");
  ASSERT_EQ(symlink("outside", "save"), 0);
  std::vector<plat::DirEntry> entries;
  EXPECT_EQ(plat::OpenFile("save\\pc.dat", "rb"), nullptr);
  EXPECT_FALSE(plat::ListDir("save", entries));
  EXPECT_FALSE(plat::MakeDir("save\\Default1"));
  EXPECT_FALSE(plat::IsDirectory("save"));
  EXPECT_TRUE(plat::PathExists("save"));
  EXPECT_FALSE(dir.Exists("outside/Default1"));
  std::FILE* f = plat::OpenFile("saved\\pc.dat", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(plat::RemoveFile("save"));
  EXPECT_EQ(dir.Read("outside/pc.dat"), "keep");
}

// Whether the entry watched by the inotify descriptor fd was opened since
// the last call.
bool OpenedSince(int fd) {
  alignas(inotify_event) char events[4096];
  bool opened = false;
  while (read(fd, events, sizeof events) > 0) opened = true;
  return opened;
}

// Only a plain file of the save folder opens (a pipe would never end, a
// device may act on an open), and what is none is never opened at all: the
// walk's own look at it refuses it first. The watch sees every open.
void ExpectNeverOpened(const char* path, const char* name) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, name, IN_OPEN), 0);
  const Service services[] = {
      {"read", [&] { return Opens(path, "rb"); }},
      {"read as text", [&] { return Opens(path, "r"); }},
      {"write", [&] { return Opens(path, "wb"); }},
      {"update", [&] { return Opens(path, "r+b"); }},
      {"append", [&] { return Opens(path, "ab"); }},
      {"copy from", [&] { return plat::CopyFile(path, "save\\copy"); }},
      {"lock", [&] { return plat::LockFile(path) != nullptr; }},
      {"is locked", [&] { return plat::IsFileLocked(path); }},
  };
  for (const auto& c : services) {
    EXPECT_FALSE(c.service()) << c.what;
    EXPECT_FALSE(OpenedSince(watch)) << c.what << ": opened";
  }
  EXPECT_EQ(plat::GetPathKind(path), plat::PathKind::kSpecial);
  EXPECT_FALSE(OpenedSince(watch));
  EXPECT_FALSE(std::filesystem::exists("save/copy"));
  // The watch does see an open.
  const int fd = open(name, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_TRUE(OpenedSince(watch));
  close(watch);
}

TEST(SaveFolderLinks, APipeIsNeverOpened) {
  TempDir dir;
  std::filesystem::create_directory("save");
  ASSERT_EQ(mkfifo("save/pipe", 0600), 0);
  ExpectNeverOpened("save\\pipe", "save/pipe");
}

TEST(SaveFolderLinks, ADeviceIsNeverOpened) {
  TempDir dir;
  std::filesystem::create_directory("save");
  // The null device's numbers; only a process with leave to make devices
  // can make one.
  if (mknod("save/device", S_IFCHR | 0600, makedev(1, 3)) != 0)
    GTEST_SKIP() << "no device can be made here: " << std::strerror(errno);
  ExpectNeverOpened("save\\device", "save/device");
}

// A path there holding ".." is refused, not read with the ".." dropped nor
// worked out: each target below is there either way, so only a refusal
// opens nothing.
TEST(SaveFolderLinks, ADotDotIsRefusedNotSkipped) {
  TempDir dir;
  for (const char* folder : {"save", "save/Default1"}) {
    dir.Write(std::string(folder) + "/pc.dat", "hero");
    dir.Write(std::string(folder) + "/sub/x", "x");
    dir.Write(std::string(folder) + "/held", "");
  }
  const test::FileTree before = test::ReadTree("save");
  std::vector<plat::DirEntry> entries;
  plat::FileStamp stamp;
  const Service refused[] = {
      {"read", [&] { return Opens("save\\Default1\\..\\pc.dat", "rb"); }},
      {"read as text", [&] { return Opens("save\\Default1\\..\\pc.dat", "r"); }},
      {"read below", [&] { return Opens("save\\Default1\\..\\sub\\x", "rb"); }},
      {"exists", [&] { return plat::PathExists("save\\Default1\\..\\pc.dat"); }},
      {"kind", [&] { return plat::GetPathKind("save\\Default1\\..\\pc.dat") != plat::PathKind::kNone; }},
      {"stamp", [&] { return plat::GetFileStamp("save\\Default1\\..\\pc.dat", stamp); }},
      {"is a folder", [&] { return plat::IsDirectory("save\\Default1\\..\\sub"); }},
      {"list", [&] { return plat::ListDir("save\\Default1\\..\\sub", entries); }},
      {"copy from", [&] { return plat::CopyFile("save\\Default1\\..\\pc.dat", "save\\copy.dat"); }},
      {"lock", [&] { return plat::LockFile("save\\Default1\\..\\held") != nullptr; }},
      {"rename", [&] { return plat::RenameFile("save\\Default1\\..\\pc.dat", "save\\moved.dat"); }},
      {"remove", [&] { return plat::RemoveFile("save\\Default1\\..\\pc.dat"); }},
      {"remove a tree", [&] { return plat::RemoveTree("save\\Default1\\..\\sub"); }},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(c.service()) << c.what;
    EXPECT_EQ(plat::SystemErrorText(), std::strerror(EINVAL)) << c.what;
    EXPECT_EQ(test::ReadTree("save"), before) << c.what;
  }
}

// A file of the save folder above the size any save reaches is refused, as
// one that cannot be opened, read or copied; one of that size still opens,
// and elsewhere any size does. The files are sparse: a few KB on the disk.
TEST(SaveFolderLinks, AFileAboveTheSaveSizeIsRefused) {
  TempDir dir;
  const std::uint64_t bound = plat::kMaxSaveFileSize;
  const struct {
    const char* path;
    std::uint64_t size;
    bool opens;
  } cases[] = {
      {"save/below.dat", bound - 1, true},
      {"save/at.dat", bound, true},
      {"save/above.dat", bound + 1, false},
      {"save/huge.dat", std::uint64_t{3} << 30, false},
      {"DATA1/above.dat", bound + 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    dir.Write(c.path, "QUILLBARROW977 DATA V1\n");
    std::filesystem::resize_file(c.path, c.size);
    std::FILE* f = plat::OpenFile(c.path, "rb");
    EXPECT_EQ(f != nullptr, c.opens);
    if (f) std::fclose(f);
    if (c.opens) continue;
    EXPECT_EQ(plat::OpenFile(c.path, "r"), nullptr);
    EXPECT_EQ(plat::OpenFile(c.path, "r+b"), nullptr);
    EXPECT_FALSE(plat::CopyFile(c.path, "save\\copy.dat"));
    EXPECT_FALSE(std::filesystem::exists("save/copy.dat"));
    // Written anew, it is no longer kept whole.
    f = plat::OpenFile(c.path, "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(std::filesystem::file_size(c.path), 0u);
  }
}

// A 24-bit bitmap of one pixel.
std::string OnePixelBmp(unsigned char red, unsigned char green, unsigned char blue) {
  std::string b(58, '\0');
  auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, 58, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 1, 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, 4, 4);
  b[54] = static_cast<char>(blue);
  b[55] = static_cast<char>(green);
  b[56] = static_cast<char>(red);
  return b;
}

// A bitmap of the save folder is read from the file the walk opened: a
// folder on its way swapped for a link while it loads is never followed.
TEST(SaveFolderLinks, ABitmapLoadsFromTheFileTheWalkOpened) {
  TempDir dir;
  dir.Write("outside/pic.bmp", OnePixelBmp(255, 0, 0));
  dir.Write("save/flip/pic.bmp", OnePixelBmp(0, 0, 255));
  ASSERT_EQ(symlink("../outside", "save/other"), 0);
  std::atomic<bool> done{false};
  std::thread swapper([&done] {
    while (!done) renameat2(AT_FDCWD, "save/flip", AT_FDCWD, "save/other", RENAME_EXCHANGE);
  });
  int loaded = 0, outsideSeen = 0;
  for (int i = 0; i < 3000; ++i) {
    plat::Bitmap bitmap;
    if (!plat::LoadBitmapFile("save\\flip\\pic.bmp", bitmap)) continue;
    ++loaded;
    if (bitmap.pixels.size() == 1 && bitmap.pixels[0] != 0x0000FFu) ++outsideSeen;
  }
  done = true;
  swapper.join();
  EXPECT_GT(loaded, 0);
  EXPECT_EQ(outsideSeen, 0);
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
