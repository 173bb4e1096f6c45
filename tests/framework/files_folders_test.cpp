// Folder copy and delete, the folder listing, copying what a folder lacks and
// the case-insensitive lookup that every open goes through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "framework/dir_iterator.h"
#include "framework/dir_ops.h"
#include "framework/file_utils.h"
#include "framework/last_error.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

std::string ReadAll(const char* path, const char* mode) {
  std::FILE* f = FOpenChecked(path, mode);
  if (!f) return "<none>";
  std::string s;
  int c;
  while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

TEST(FilesFolders, CopyDirCopiesATreeOverwritingAndKeepingOthers) {
  test::TempDir dir;
  dir.Write("src/a.dat", "new a");
  dir.Write("src/sub/b.dat", "b");
  dir.Write("src/sub/deeper/c.dat", "c");
  dir.Write("dst/a.dat", "old a");
  dir.Write("dst/keep.dat", "keep");
  // The copy merges into the target: dst/sub does not exist yet and is made on the way, while
  // files known only to the target stay.
  EXPECT_EQ(ACopyDir("src", "dst"), 1);
  EXPECT_EQ(dir.Read("dst/a.dat"), "new a");
  EXPECT_EQ(dir.Read("dst/keep.dat"), "keep");
  EXPECT_EQ(dir.Read("dst/sub/b.dat"), "b");
  EXPECT_EQ(dir.Read("dst/sub/deeper/c.dat"), "c");
}

TEST(FilesFolders, CopyDirFromAMissingSourceMakesTheEmptyTarget) {
  test::TempDir dir;
  // A missing source is no error here, in contrast to CopyMissingFiles, which returns 0 for one.
  EXPECT_EQ(ACopyDir("nothing", "made"), 1);
  EXPECT_TRUE(dir.Exists("made"));
}

TEST(FilesFolders, DeleteDirRemovesATreeButNeverFollowsALink) {
  test::TempDir dir;
  dir.Write("outside/precious.dat", "keep me");
  dir.Write("tree/a.dat", "a");
  dir.Write("tree/sub/b.dat", "b");
  // The target is an absolute path, so the link really leads to the outside folder and a delete
  // that followed it would remove precious.dat.
  ASSERT_EQ(symlink((dir.path() + "/outside").c_str(), (dir.path() + "/tree/sub/link").c_str()), 0);
  ASSERT_EQ(symlink((dir.path() + "/outside/precious.dat").c_str(),
                    (dir.path() + "/tree/filelink").c_str()),
            0);
  EXPECT_EQ(ADeleteDir("tree"), 1);
  EXPECT_FALSE(dir.Exists("tree"));
  EXPECT_EQ(dir.Read("outside/precious.dat"), "keep me");

  // A link given as the folder itself goes as a link.
  ASSERT_EQ(symlink((dir.path() + "/outside").c_str(), (dir.path() + "/alias").c_str()), 0);
  EXPECT_EQ(ADeleteDir("alias"), 1);
  EXPECT_FALSE(dir.Exists("alias"));
  EXPECT_EQ(dir.Read("outside/precious.dat"), "keep me");
}

TEST(FilesFolders, DeleteDirOfAMissingFolderFailsWithTheRmdirText) {
  test::TempDir dir;
  // The text outlives the call that set it, so it is cleared to prove that the failure below wrote
  // it.
  gLastError[0] = '\0';
  EXPECT_EQ(ADeleteDir("save\\Default9"), 0);
  EXPECT_STREQ(gLastError, "ERROR (ADeleteDir): _rmdir system function failed");
}

TEST(FilesFolders, PlainFileOperations) {
  test::TempDir dir;
  dir.Write("a.txt", "x");
  EXPECT_EQ(CopyOneFile("a.txt", "b.txt"), 1);
  EXPECT_EQ(dir.Read("b.txt"), "x");
  EXPECT_EQ(RenameFile("b.txt", "c.txt"), 1);
  EXPECT_FALSE(dir.Exists("b.txt"));
  EXPECT_EQ(RemoveFile("c.txt"), 1);
  // Removing a file that is already gone counts as a failure.
  EXPECT_EQ(RemoveFile("c.txt"), 0);
  EXPECT_EQ(MakeDir("save"), 1);
  EXPECT_EQ(MakeDir("save"), 0);  // exists already
  // Makes one level at a time: a missing parent is not created.
  EXPECT_EQ(MakeDir("no\\such\\parent"), 0);
  EXPECT_EQ(CopyOneFile("missing", "d.txt"), 0);
}

TEST(FilesFolders, DirIteratorListsPlainFilesOnly) {
  test::TempDir dir;
  dir.Write("f/one.dat", "1");
  dir.Write("f/two.til", "2");
  dir.Write("f/sub/three.dat", "3");
  CDirIterator it;
  EXPECT_EQ(it.Open("missing"), 0);
  // A failed Open leaves an iterator that can still be asked and simply has no files.
  EXPECT_EQ(it.NextFile(), nullptr);
  ASSERT_EQ(it.Open("f"), 1);
  // A set, because a folder lists its entries in no fixed order.
  std::set<std::string> names;
  while (const char* name = it.NextFile()) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"one.dat", "two.til"}));
  // The end is stable: asking again gives 0, both before and after Close.
  EXPECT_EQ(it.Next(), 0);
  it.Close();
  EXPECT_EQ(it.Next(), 0);
}

TEST(FilesFolders, CopyMissingFilesLeavesWhatTheTargetHas) {
  test::TempDir dir;
  dir.Write("old/pc.dat", "old pc");
  dir.Write("old/map1.dat", "old map");
  dir.Write("old/sub/x.dat", "x");
  dir.Write("new/PC.DAT", "new pc");  // same file to a case-blind eye
  // Names are compared ignoring case, so PC.DAT already stands for pc.dat and is left alone.
  // Subfolders are passed over, and the target must exist, as the absent one below shows.
  EXPECT_EQ(CopyMissingFiles("old", "new"), 1);
  EXPECT_EQ(dir.Read("new/PC.DAT"), "new pc");
  EXPECT_FALSE(dir.Exists("new/pc.dat"));
  EXPECT_EQ(dir.Read("new/map1.dat"), "old map");
  EXPECT_FALSE(dir.Exists("new/sub"));
  EXPECT_EQ(CopyMissingFiles("old", "absent"), 0);
  EXPECT_EQ(CopyMissingFiles("absent", "new"), 0);
}

// A copy in the save folder never follows a link, and never passes one
// over: a linked file or folder on either side fails the copy, and what the
// link leads to is neither read into the copy nor changed.
TEST(FilesFolders, CopiesInTheSaveFolderNeverGoThroughALink) {
  const struct {
    const char* what;
    const char* link;    // made in the save folder
    const char* target;  // relative to the link's folder
    std::function<int()> copy;
  } cases[] = {
      {"a tree with a linked file", "save/beta/loot.txt", "../../outside/secret.txt",
       [] { return ACopyDir("save\\beta", "save\\copy"); }},
      {"a tree with a linked folder", "save/beta/sub", "../../outside",
       [] { return ACopyDir("save\\beta", "save\\copy"); }},
      {"a linked tree", "save/linked", "../outside", [] { return ACopyDir("save\\linked", "save\\copy"); }},
      {"missing files with a linked file", "save/beta/loot.txt", "../../outside/secret.txt",
       [] { return CopyMissingFiles("save\\beta", "save\\copy"); }},
      {"missing files of a linked folder", "save/linked", "../outside",
       [] { return CopyMissingFiles("save\\linked", "save\\copy"); }},
      {"one linked file", "save/beta/loot.txt", "../../outside/secret.txt",
       [] { return CopyOneFile("save\\beta\\loot.txt", "save\\copy\\loot.txt"); }},
  };
  // A new folder for each case, so that links and partly made copies do not reach the next one.
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.Write("outside/secret.txt", "secret");
    dir.Write("save/beta/pc.dat", "pc");
    dir.Write("save/copy/keep.dat", "keep");
    // The link path is resolved from the working folder, but its target from the folder holding
    // the link: from save/beta, ../../outside leads to outside beside save.
    ASSERT_EQ(symlink(c.target, c.link), 0) << c.what;
    // The whole copy has to report failure, not just leave out the link. Nothing is asserted about
    // pc.dat, so an ordinary file may or may not have been copied by then.
    EXPECT_EQ(c.copy(), 0) << c.what;
    EXPECT_EQ(dir.Read("outside/secret.txt"), "secret") << c.what;
    EXPECT_FALSE(dir.Exists("save/copy/loot.txt")) << c.what;
    EXPECT_FALSE(dir.Exists("save/copy/secret.txt")) << c.what;
    EXPECT_FALSE(dir.Exists("save/copy/sub")) << c.what;
    EXPECT_EQ(dir.Read("save/copy/keep.dat"), "keep") << c.what;
  }
}

// A link is told by itself, never by what it points to, in the save folder
// and out of it, with or without a separator after it.
TEST(FilesFolders, LinksAreToldFromRealFolders) {
  test::TempDir dir;
  dir.Write("real/file.dat", "");
  dir.Write("save/Default1/pc.dat", "");
  // The target is resolved from the folder of the link, so save/to_folder points to save/real,
  // which does not exist; it must be recognised as a link all the same.
  for (const char* link : {"to_folder", "save/to_folder"}) ASSERT_EQ(symlink("real", link), 0);
  ASSERT_EQ(symlink("real/file.dat", "to_file"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);
  const struct {
    const char* path;
    // Never both true: a link to a folder is no real folder. Plain files and missing paths give
    // false for both.
    bool link, realFolder;
  } cases[] = {
      {"to_folder", true, false},   {"to_folder\\", true, false},    {"To_Folder", true, false},
      {"to_file", true, false},     {"dangling", true, false},        {"save\\to_folder", true, false},
      {"save\\to_folder\\", true, false}, {"real", false, true},  {"real\\", false, true},
      {"real\\file.dat", false, false},    {"save\\Default1", false, true}, {"missing", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLinkPath(c.path), c.link) << c.path;
    EXPECT_EQ(IsRealFolder(c.path), c.realFolder) << c.path;
  }
}

TEST(FilesFolders, OpenFindsNamesIgnoringCaseAndReadsCrlfAsLf) {
  test::TempDir dir;
  dir.Write("Data1/Main.CFG", "A: 1\r\nB: 2\r\n");
  // Mode "r" turns CRLF into LF, while "rb" below returns the bytes as stored.
  EXPECT_EQ(ReadAll("DATA1\\main.cfg", "r"), "A: 1\nB: 2\n");
  EXPECT_EQ(ReadAll("data1\\MAIN.cfg", "rb"), "A: 1\r\nB: 2\r\n");
  EXPECT_EQ(ReadAll("DATA1\\other.cfg", "r"), "<none>");
  EXPECT_EQ(FOpenChecked("", "r"), nullptr);
  EXPECT_EQ(FOpenChecked(nullptr, "r"), nullptr);
  EXPECT_EQ(FileExists("DATA1\\MAIN.CFG"), 1);
  // A folder counts as existing too.
  EXPECT_EQ(FileExists("data1"), 1);
  EXPECT_EQ(FileExists("DATA2"), 0);
  long length = -1;
  EXPECT_EQ(GetFileLength(&length, "DATA1\\main.cfg"), 1);
  // The length counts stored bytes, two lines of 6 with their carriage returns, though reading in
  // mode "r" yields 10 characters.
  EXPECT_EQ(length, 12);
  EXPECT_EQ(GetFileLength(&length, "DATA1\\none"), 0);
}

TEST(FilesFolders, EntryPathsFitTheirBufferOrAreRefused) {
  struct Case {
    std::size_t folderLength;
    int result;
  };
  // folder + "\\" + 10-character name + the zero in 512 characters.
  const Case cases[] = {{499, 1}, {500, 1}, {501, 0}};
  for (const Case& c : cases) {
    char out[512];
    std::string folder(c.folderLength, 'f');
    EXPECT_EQ(JoinFolderPath(out, sizeof out, folder.c_str(), "name.dat12"), c.result)
        << c.folderLength;
    if (c.result) {
      EXPECT_EQ(std::string(out), folder + "\\name.dat12");
    }
  }
  test::TempDir dir;
  std::string deep = "a";
  // Each level adds a separator and 200 letters, so the path grows to 1 + 3 * 201 = 604
  // characters. No single name is over 200, which makes the whole path the thing that is too long.
  for (int i = 0; i < 3; ++i) deep += "/" + std::string(200, 'd');
  dir.Write(deep + "/x.dat", "x");
  gLastError[0] = '\0';
  EXPECT_EQ(ACopyDir("a", "b"), 0);
  EXPECT_STREQ(gLastError, "ERROR (ACopyDir): Path too long");
}

TEST(FilesFolders, FileExtension) {
  // No dot gives null, while a dot at the very end gives an empty string; with several dots the
  // last one decides.
  EXPECT_EQ(GetFileExtension("noext"), nullptr);
  EXPECT_STREQ(GetFileExtension("a.b.til"), "til");
  EXPECT_STREQ(GetFileExtension("trailing."), "");
}

}  // namespace
}  // namespace orvel
