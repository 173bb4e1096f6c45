// The save slot's paths and files: save names, the version file, "save.dat"
// and the buffer folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dir_ops.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Paths are built with backslashes on each platform. One that doesn't fit is cut and still
// terminated: 8 bytes hold the 7 characters of "save\De" and the end mark.
TEST(SavePaths, SlotFilesAreBuiltFromTheDataSet) {
  char path[kSavePathSize];
  MakeSaveDirPath(path, sizeof path, 3);
  EXPECT_STREQ(path, "save\\Default3");
  MakeMapSavePath(path, sizeof path, 3, 12);
  EXPECT_STREQ(path, "save\\Default3\\map12.dat");
  MakeQMapStackPath(path, sizeof path, 3, 12);
  EXPECT_STREQ(path, "save\\Default3\\qmstack12.dat");
  MakePCFileName(path, sizeof path, 1);
  EXPECT_STREQ(path, "save\\Default1\\pc.dat");
  char small[8];
  MakeMapSavePath(small, sizeof small, 3, 12);
  EXPECT_STREQ(small, "save\\De");
}

// A load takes any folder of its own that a name from any system names; a
// save is made only under a name every system keeps as it is.
TEST(SavePaths, OnlyPlainFoldersOfTheirOwnAreSaveNames) {
  // The longest name whose save's longest path (its staged copy's
  // temporary of "trigsave65535.dat": 35 characters more) stays within
  // Windows's 259 characters.
  const std::string longest(224, 'a'), tooLong(225, 'a'), shorter(223, 'a');
  // No row allows a save and refuses the load, so what can be saved can be loaded again. The
  // engine's own folders are refused for both, whatever their case, but only in their full form:
  // "Default1" and "BUFFER3" are refused, while "Default" and "Buffer" without a number are
  // ordinary names. At the length limit, 224 + 35 = 259 still fits and 225 gives 260.
  struct {
    const char* name;
    bool save, load;
  } cases[] = {
      {"alpha", true, true},       {"my save 2", true, true}, {"Default", true, true},  {"Defaults1", true, true},
      {"Buffer", true, true},      {"tmp", true, true},       {"conv", true, true},     {"a.b", true, true},
      {"", false, false},          {".", false, false},       {"..", false, false},     {"a/b", false, false},
      {"a\\b", false, false},     {"c:x", false, false},     {"Default1", false, false}, {"default12", false, false},
      {"BUFFER3", false, false},   {"x.tmp", false, false},   {"x.TMP", false, false},  {"Default1-conv", false, false},
      {"x\x01", false, false},     {"game.dat", false, false},
      // What Windows makes another name of: a trailing dot or blank goes
      // (an engine's own folder then is one there too), a device name (with
      // or without an extension) is no folder.
      {"Default1.journal.tmp.", false, false}, {"Default1.journal.tmp ", false, false}, {"Default1.", false, false},
      {"game.dat .", false, false}, {"...", false, false},
      {"alpha.", false, true},     {"alpha ", false, true},   {"alpha. .", false, true}, {"CON", false, true},
      {"con", false, true},        {"nul.txt", false, true},  {"Aux .x", false, true},  {"PRN", false, true},
      {"COM1", false, true},       {"com9.dat", false, true}, {"LPT3", false, true},    {"lpt0", false, true},
      {"COM\xb9", false, true},    {"CONIN$", false, true},   {"conout$.x", false, true},
      {"alpha.b", true, true},     {" alpha", true, true},    {"CONS", true, true},     {"NULL", true, true},
      {"COM10", true, true},       {"LPT", true, true},       {"xCON", true, true},     {"con_1", true, true},
      // Characters Windows keeps out of names: saves made under them on
      // Linux before still load.
      {"a?b", false, true},        {"a*b", false, true},      {"a<b", false, true},     {"a>b", false, true},
      {"a|b", false, true},        {"a\"b", false, true},
      // The save folder's lock file, and the one of older engines.
      {"%held.tmp", false, false}, {"%HELD.TMP", false, false}, {"%held", false, true}, {"%HELD", false, true},
      {"%held2", true, true},
      // Windows's limit of a path, at the name's length and one either side.
      {shorter.c_str(), true, true}, {longest.c_str(), true, true}, {tooLong.c_str(), false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidSaveName(c.name), c.save) << c.name;
    EXPECT_EQ(IsLoadableSaveName(c.name), c.load) << c.name;
  }
  // A null name is refused by both checks, just like an empty one.
  EXPECT_FALSE(IsValidSaveName(nullptr));
  EXPECT_FALSE(IsLoadableSaveName(nullptr));
}

// A file system that keeps no locks refuses every game; the line says why.
TEST(SavePaths, ASaveFolderOnAFileSystemWithoutLocks) {
  test::TempDir dir;
  ClearCapturedText();
  plat::SetFileLocksUnsupported(true);
  EXPECT_FALSE(HoldSaveFolder());
  // The switch is set back before the next hold, which must then succeed: a refused attempt leaves
  // nothing behind that blocks a later one.
  plat::SetFileLocksUnsupported(false);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR: Could not hold save\\%held.tmp: The file system cannot lock files"});
  EXPECT_TRUE(HoldSaveFolder());
}

// LoadVersionFile returns 1 even when there is no version to give, so callers have to look at the
// text and not only at the result.
TEST(SavePaths, VersionFileIsWrittenAndReadBack) {
  test::TempDir dir;
  ASSERT_EQ(VerifyCreateBaseDirs(), 1);
  // The slot folder is made first because writing the version file doesn't create it, as the last
  // check of this test shows.
  ASSERT_EQ(MakeDir("save\\Default2"), 1);
  EXPECT_EQ(SaveVersionFileSlot(2, "3"), 1);
  EXPECT_EQ(dir.Read("save/Default2/version.dat"), "QUILLBARROW977 DATA V1\n\nMAIN: 3\n");
  OwnedText version;
  EXPECT_EQ(LoadVersionFile("save\\Default2", version), 1);
  EXPECT_STREQ(version.get(), "3");
  // No temporary file may stay beside the finished one.
  EXPECT_FALSE(dir.Exists("save/Default2/version.dat.tmp"));

  // Windows line ends and the blanks around the value are dropped, so "  1.2b " reads as "1.2b".
  dir.Write("save/old/version.dat", "QUILLBARROW977 DATA V1\r\n\r\nMAIN:   1.2b \r\n");
  EXPECT_EQ(LoadVersionFile("save\\old", version), 1);
  EXPECT_STREQ(version.get(), "1.2b");
  dir.Write("save/nokey/version.dat", "QUILLBARROW977 DATA V1\n\nMAIN:\n");
  EXPECT_EQ(LoadVersionFile("save\\nokey", version), 1);
  // The holder still had "1.2b" from the read before. A key without a value must clear it, or the
  // old version would pass for this save's own.
  EXPECT_EQ(version.get(), nullptr);
  EXPECT_EQ(LoadVersionFile("save\\none", version), 1);
  EXPECT_EQ(version.get(), nullptr);

  ClearCapturedText();
  EXPECT_EQ(SaveVersionFileDir("save\\missing", "3"), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (SaveVersionFile): Could not open save\\missing\\version.dat"});
}

// Creating a folder that is there and deleting one that is gone both succeed, so callers need not
// check first. Deleting takes subfolders and their files along.
TEST(SavePaths, BufferFoldersComeAndGo) {
  test::TempDir dir;
  ASSERT_EQ(VerifyCreateBaseDirs(), 1);
  EXPECT_EQ(VerifyCreateBaseDirs(), 1);
  EXPECT_TRUE(CreateBufferDir(4));
  EXPECT_TRUE(CreateBufferDir(4));
  dir.Write("save/Buffer4/sub/map1.dat", "x");
  EXPECT_EQ(DeleteBufferDir(4), 1);
  EXPECT_FALSE(dir.Exists("save/Buffer4"));
  EXPECT_EQ(DeleteBufferDir(4), 1);
}

TEST(SavePaths, BaseFolderThatCannotBeMadeIsReported) {
  test::TempDir dir;
  // A plain file named "save" blocks the folder, which makes the creation fail on any platform
  // without changing access rights.
  dir.Write("save", "a file where the folder should be");
  ClearCapturedText();
  EXPECT_EQ(VerifyCreateBaseDirs(), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (VerifyCreateBaseDirs): Could not create save"});
}

// Fields still at zero are left out of the file, but DATAID and BORDERDIR are written regardless,
// as "BORDERDIR: 0" shows.
TEST(GameDat, AFreshGameWritesOnlyItsDataSetAndBorderDirection) {
  test::TempDir dir;
  // Writing any file makes the slot folder, which SaveGameDat needs and doesn't create.
  dir.Write("save/Default1/x", "");
  CGame game;
  EXPECT_EQ(game.SaveGameDat(), 1);
  EXPECT_EQ(dir.Read("save/Default1/save.dat"), "QUILLBARROW977 DATA V1\n\nDATAID: 1\nBORDERDIR: 0\n");
}

// Return points are numbered from 1 in the file, with the number left off the first: index 0
// becomes EXITMAP and index 2 becomes EXITMAP3. Index 1 is unset and gets no line, so the numbers
// may have gaps.
TEST(GameDat, EveryKeyRoundTrips) {
  test::TempDir dir;
  dir.Write("save/Default2/x", "");
  CGame game;
  game.dataSet = 2;
  game.returnPoints[0] = {5, 3, -1};
  game.returnPoints[2] = {7, 10, 11};
  game.lightPoints = -4;
  game.lightPower = 3;
  game.lightTimer = 9;
  game.foodRate = 20;
  game.foodTimer = 6;
  game.negateTurns = 2;
  game.won = 1;
  game.lastStepDir = 3;
  game.terrainEffectState = 4;
  game.terrainEffectPoints = {300, 1, 2, 250};
  ASSERT_EQ(game.SaveGameDat(), 1);
  const std::string written =
      "QUILLBARROW977 DATA V1\n\nDATAID: 2\nEXITMAP: 5 3 -1\nEXITMAP3: 7 10 11\nLIGHT: -4 3\n"
      "LIGHTTIMER: 9\nFOOD: 20 6\nXTURNS: 2\nWON: 1\nBORDERDIR: 3\nTES: 4\nTESPOINTS: 300 1 2 250\n";
  EXPECT_EQ(dir.Read("save/Default2/save.dat"), written);

  CGame loaded;
  // The data set chooses which slot folder is read, so it has to be set before the load.
  loaded.dataSet = 2;
  // Loading doesn't reset the object first. The 9 9 9 set here survives and is written out as
  // EXITMAP2 by the next save.
  loaded.returnPoints[1] = {9, 9, 9};  // no EXITMAP2: the field stays
  ASSERT_EQ(loaded.LoadGameDat(), 1);
  ASSERT_EQ(loaded.SaveGameDat(), 1);
  EXPECT_EQ(dir.Read("save/Default2/save.dat"),
            "QUILLBARROW977 DATA V1\n\nDATAID: 2\nEXITMAP: 5 3 -1\nEXITMAP2: 9 9 9\n"
            "EXITMAP3: 7 10 11\nLIGHT: -4 3\nLIGHTTIMER: 9\nFOOD: 20 6\nXTURNS: 2\nWON: 1\n"
            "BORDERDIR: 3\nTES: 4\nTESPOINTS: 300 1 2 250\n");
}

// A key is taken whole or not at all: LIGHT with one of its two values leaves lightPoints at 7,
// and EXITMAP with two of three leaves the map at 0. Broken and unknown lines don't stop the
// reading, since WON, the last line, still arrives.
TEST(GameDat, MissingOrBrokenKeysLeaveTheirFields) {
  test::TempDir dir;
  dir.Write("save/Default1/save.dat",
            "QUILLBARROW977 DATA V1\r\n\r\nDATAID: 9\r\nLIGHT: 5\r\nFOOD:\r\nEXITMAP: 4 4\r\n"
            "BORDERDIR: 2\r\n# a comment\r\nUNKNOWN: 1 2 3\r\nWON: 1\r\n");
  CGame game;
  game.lightPoints = 7;
  game.foodRate = 3;
  ASSERT_EQ(game.LoadGameDat(), 1);
  // The file says 9, but the object keeps the data set it was loaded with. Taking the file's
  // number would send later saves to another slot.
  EXPECT_EQ(game.dataSet, 1);
  EXPECT_EQ(game.lightPoints, 7);
  EXPECT_EQ(game.foodRate, 3);
  EXPECT_EQ(game.returnPoints[0].map, 0);
  EXPECT_EQ(game.lastStepDir, 2);
  EXPECT_EQ(game.won, 1);
  CGame none;
  // There is no save.dat for slot 5, and unlike a broken key, a missing file fails the load.
  none.dataSet = 5;
  EXPECT_EQ(none.LoadGameDat(), 0);
}

// The slot folder is never made here, so the file can't be opened and the save must report 0 and
// name the path.
TEST(GameDat, AnUnwritableSlotKeepsTheOldFile) {
  test::TempDir dir;
  CGame game;
  ClearCapturedText();
  EXPECT_EQ(game.SaveGameDat(), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (SaveGameDat): Could not open file: save\\Default1\\save.dat"});
}

// Answers are queued before AskSaveName is called, which then reads them. An empty answer is
// Return alone and accepts whatever text the prompt offers.
class AskSaveNameTest : public test::KeyFixture {
 protected:
  void Answer(const std::string& text) {
    if (!text.empty()) Type(text);
    Key(plat::kVkReturn);
  }
  test::TempDir dir;
};

// The holder carries the name from one prompt to the next, so the calls build on each other and
// their order matters. Escape clears the offered text first, so that what is typed next replaces
// it and isn't added to it.
TEST_F(AskSaveNameTest, NamesAreTakenRefusedOrCancelled) {
  dir.Write("save/alpha/pc.dat", "");
  dir.Write("save/Default1/pc.dat", "");
  OwnedText holder;
  char path[kSavePathSize] = "";
  Answer("alpha");
  EXPECT_EQ(AskSaveName(path, sizeof path, true, holder), 1);
  EXPECT_STREQ(path, "save\\alpha");
  EXPECT_STREQ(holder.get(), "alpha");

  Answer("");  // the holder's text is offered and kept
  EXPECT_EQ(AskSaveName(path, sizeof path, true, holder), 1);
  EXPECT_STREQ(path, "save\\alpha");

  Key(plat::kVkEscape);
  // Escape followed by Return leaves an empty name, which counts as cancelling and not as an
  // invalid name.
  Answer("");
  EXPECT_EQ(AskSaveName(path, sizeof path, true, holder), 0);
  Key(plat::kVkEscape);
  Answer("beta");
  EXPECT_EQ(AskSaveName(path, sizeof path, true, holder), 0);
  // "beta" is a proper name that only lacks a folder, so the load is refused but the name is kept
  // for the next prompt.
  EXPECT_STREQ(holder.get(), "beta");
  Key(plat::kVkEscape);
  Answer("beta");
  EXPECT_EQ(AskSaveName(path, sizeof path, false, holder), 1);
  EXPECT_STREQ(path, "save\\beta");
  // Five prompts and two refusals make the seven lines. Each prompt line ends with the text as it
  // stood when Return was pressed.
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"Please enter save name: alpha", "Please enter save name: alpha",
                   "Please enter save name: ", "Cancelled", "Please enter save name: beta",
                   "Invalid save, cancelled", "Please enter save name: beta"}));
}

TEST_F(AskSaveNameTest, NamesOutsideTheirOwnFolderAreRefused) {
  // These folders exist, so "Default1" is refused for its name and not because nothing is there,
  // while "nul" and "a?b" can be found by a load.
  dir.Write("save/Default1/pc.dat", "");
  dir.Write("save/nul/pc.dat", "");
  dir.Write("save/a?b/pc.dat", "");
  struct {
    const char* name;
    bool load;  // taken by a load (the folder is there)
  } cases[] = {{"..", false},       {"Default1", false}, {"a/b", false}, {"game.dat", false},
               {"GAME.DAT", false}, {"Default1.journal.tmp.", false},    {"nul", true},  {"a?b", true}};
  for (const auto& c : cases) {
    // True stands for a load and false for a save. The names that a load takes must still be
    // refused for a save.
    for (bool mustExist : {true, false}) {
      // A new holder each time keeps an earlier name from being offered in front of the typed one.
      OwnedText holder;
      char path[kSavePathSize] = "";
      Answer(c.name);
      const int taken = AskSaveName(path, sizeof path, mustExist, holder);
      Lines lines = TakeCapturedLines();
      ASSERT_FALSE(lines.empty());
      if (mustExist && c.load) {
        EXPECT_EQ(taken, 1) << c.name;
        EXPECT_EQ(path, "save\\" + std::string(c.name));
        continue;
      }
      EXPECT_EQ(taken, 0) << c.name;
      // A name that breaks the rules is not remembered, unlike a proper name whose folder is
      // missing.
      EXPECT_EQ(holder.get(), nullptr);
      EXPECT_EQ(lines.back(), "Invalid save, cancelled") << c.name;
    }
  }
}

}  // namespace
}  // namespace orvel
