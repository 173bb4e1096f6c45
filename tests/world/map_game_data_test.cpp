// Map game data: the head of a map file read, written back in its fixed
// order, and read again from the save slot.
#include <gtest/gtest.h>

#include <string>

#include "framework/text_facade.h"
#include "tests/support/temp_dir.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

constexpr const char* kTag = "QUILLBARROW977 DATA V1\n\n";

// Path names are relative to the temporary folder, so the file must be read back before the folder
// object goes out of scope.
std::string SaveToText(const CMapGameData& d) {
  test::TempDir dir;
  EXPECT_EQ(SaveMapGameDat(&d, "out.dat"), 1);
  return dir.Read("out.dat");
}

// A data-set head and the bytes the save writes for it.
struct RoundTrip {
  const char* head;
  const char* saved;
};

// The order of the saved lines does not follow the input, unknown keywords are dropped, and a
// later line replaces an earlier one, as INITDONE: 0 does after INITDONE: 1. Most fields at zero
// leave no line, but FOOD: 0 is written. A byte field cuts 300 to 44, and a signed one turns 254
// into 254 - 256 = -2.
TEST(MapGameData, HeadsAreWrittenBackInTheirFixedForm) {
  const RoundTrip cases[] = {
      {"NOVM\n", "NOVM\n"},
      {"NOVM: 3\n", "NOVM: 3\n"},
      {"UPMAP: EXIT\n", "UPMAP: EXIT\n"},
      {"UPMAP: 12\n", "UPMAP: 12\n"},
      {"FOOD: 0\n", "FOOD: 0\n"},
      {"DARK: 2\n", "DARK: 2\n"},
      {"", ""},
      {"DOWNMAP: 4\nUPMAP: ENTER\n", "UPMAP: ENTER\nDOWNMAP: 4\n"},
      {"EXITOBJ: 7 9\n", "EXITMAP: 7 0 0\n"},
      {"EXITMAP: 3 4 5\n", "EXITMAP: 3 4 5\n"},
      {"BSTART:   N CRA\n", "BSTART: N CRA\n"},
      {"BSTART:          N\n", "BSTART:   N\n"},
      {"NOGROUPRETREAT\nDOTRIGGERS\nZMCBACK\nRANGEDRETREAT\n",
       "RANGEDRETREAT\nZMCBACK\nDOTRIGGERS\nNOGROUPRETREAT\n"},
      {"INITDONE: 1\nNOEXITMAPISC: 1\nINITDONE: 0\n", "NOEXITMAPISC: 1\n"},
      {"PCREP: -5\nCRTURN: 3\nENCCOUNT: 70000\n", "ENCCOUNT: 70000\nCRTURN: 3\nPCREP: -5\n"},
      {"AIATTACKTYPE: 2\nSECURITY: 40\nUNKNOWN: 9\nGROUP: 6\nSAVE: 1\n",
       "AIATTACKTYPE: 2\nSECURITY: 40\nSAVE: 1\nGROUP: 6\n"},
      {"WIND: 300\n", "WIND: 44\n"},
      {"AIATTACKTYPE: -1\nSECURITY: +7\n", ""},
      {"TURNSCRIPT: 8\nSTARTSCRIPT: 2\nEXITSCRIPT: 3\nENCTABLE: 1\nTRIGGERLIST: 5\n",
       "ENCTABLE: 1\nTRIGGERLIST: 5\nSTARTSCRIPT: 2\nEXITSCRIPT: 3\nTURNSCRIPT: 8\n"},
      {"ZMSTARTSCRIPT: 9\nZMCWOS: 2\nZMWALL: 5\nZMFLOOR: 4\n",
       "ZMFLOOR: 4\nZMWALL: 5\nZMCWOS: 2\nZMSTARTSCRIPT: 9\n"},
      // The exit cell and the zoom-map margin are signed: written back so,
      // their bits kept.
      {"EXITMAP: 3 -1 -2\n", "EXITMAP: 3 -1 -2\n"},
      {"EXITMAP: 3 65535 4\n", "EXITMAP: 3 -1 4\n"},
      {"ZMCWOS: -2\n", "ZMCWOS: -2\n"},
      {"ZMCWOS: 254\n", "ZMCWOS: -2\n"},
  };
  for (const RoundTrip& c : cases) {
    test::TempDir dir;
    // The CLIST: line ends the head, so nothing after the case's own lines can reach the data.
    dir.Write("DATA1/map1.dat", std::string("QUILLBARROW977\n") + c.head + "CLIST: 0\n");
    auto data = LoadMapGameDatDataMap(1, 1);
    ASSERT_TRUE(data) << c.head;
    ASSERT_EQ(SaveMapGameDat(data.get(), "out.dat"), 1);
    // The save closes the head with a blank line, which is there even when no field was written.
    EXPECT_EQ(dir.Read("out.dat"), std::string(kTag) + c.saved + "\n") << c.head;
  }
}

// Carriage returns and a comment line in the middle must not disturb the values around them. A map
// link holds either a keyword or a number: EXIT goes to upType and leaves upMap at 0, while 12
// goes to downMap. NOVM without a number stores kNoVMAlways.
TEST(MapGameData, KeywordsAndNumbersAreStoredInTheirFields) {
  test::TempDir dir;
  dir.Write("DATA1/map2.dat",
            "UPMAP: EXIT\r\nDOWNMAP: 12\r\nFOOD: -1\r\nEXITMAP: 7 2 3\r\nNOVM\r\n"
            "# comment\r\nCRTURN: -2\r\n");
  auto d = LoadMapGameDatDataMap(1, 2);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->upType, ParseLocationType("EXIT"));
  EXPECT_EQ(d->upMap, 0);
  EXPECT_EQ(d->downMap, 12);
  EXPECT_EQ(d->food, -1);
  EXPECT_EQ(d->exitMap, 7);
  EXPECT_EQ(d->exitX, 2);
  EXPECT_EQ(d->exitY, 3);
  EXPECT_EQ(d->noVM, kNoVMAlways);
  EXPECT_EQ(d->crTurn, -2);
}

// WIND: stands before CLIST: and is read. DARK: and SAVE: come after it, so both fields keep their
// 0 although the lines are well formed.
TEST(MapGameData, ObjectListSectionEndsTheHead) {
  test::TempDir dir;
  dir.Write("DATA1/map3.dat", "WIND: 2\nCLIST: 1\nDARK: 3\nILIST: 0\nSAVE: 1\n");
  auto d = LoadMapGameDatDataMap(1, 3);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->wind, 2);
  EXPECT_EQ(d->dark, 0);
  EXPECT_EQ(d->save, 0);
}

TEST(MapGameData, MissingFileGivesNull) {
  test::TempDir dir;
  EXPECT_FALSE(LoadMapGameDatDataMap(1, 9));
  EXPECT_FALSE(LoadMapGameDatSave(1, 9));
}

// An include inside an included file is refused, but reading goes on behind it: WIND: 4 still
// arrives from common.dat and FOOD: 3 from the map. The secret file really exists one folder up,
// so save would be 1 if the path with .. were followed.
TEST(MapGameData, IncludeIsOneLevelAndStaysInTheDataSet) {
  test::TempDir dir;
  dir.Write("DATA1/common.dat", "DARK: 1\nGINCLUDE: deeper.dat\nWIND: 4\n");
  dir.Write("DATA1/deeper.dat", "SAVE: 1\n");
  dir.Write("secret.dat", "SAVE: 1\n");
  dir.Write("DATA1/map4.dat", "GINCLUDE: common.dat\nFOOD: 3\n");
  dir.Write("DATA1/map5.dat", "GINCLUDE: ../secret.dat\nGINCLUDE: /etc/passwd\nFOOD: 2\n");
  ClearCapturedText();
  auto d = LoadMapGameDatDataMap(1, 4);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->dark, 1);
  EXPECT_EQ(d->wind, 4);
  EXPECT_EQ(d->food, 3);
  EXPECT_EQ(d->save, 0);
  auto lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (Include): Cannot include from an include");

  auto e = LoadMapGameDatDataMap(1, 5);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->save, 0);
  EXPECT_EQ(e->food, 2);
  lines = TakeCapturedLines();
  ASSERT_GE(lines.size(), 2u);
  // Each refused include logs one line, so the last two lines belong to map 5 in the order of its
  // includes.
  EXPECT_EQ(lines[lines.size() - 2], "ERROR (Include): Could not open file DATA1\\../secret.dat");
  EXPECT_EQ(lines.back(), "ERROR (Include): Could not open file DATA1\\/etc/passwd");
  // Loading by name appends the extension and is held to the same folder as an include.
  EXPECT_FALSE(LoadMapGameDatDataNamed(1, "../secret"));
}

TEST(MapGameData, SavedFlagsSurviveTheSaveSlot) {
  test::TempDir dir;
  dir.Write("DATA1/town.dat", "NOGROUPRETREAT\nBSTART: N TD 4\n");
  // The save does not create missing folders, so a placeholder file makes the slot folder first.
  dir.Write("save/Default1/.keep", "");
  auto d = LoadMapGameDatDataNamed(1, "town");
  ASSERT_TRUE(d);
  // Sets a flag that the data file lacks, so the check below sees both a flag that was read and
  // one added in memory.
  d->flags |= kMapInitDone;
  ASSERT_EQ(SaveMapGameDat(d.get(), "save\\Default1\\map6.dat"), 1);
  auto back = LoadMapGameDatSave(1, 6);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->flags, kMapNoGroupRetreat | kMapInitDone);
  EXPECT_STREQ(back->bStart.get(), "N TD 4");
}

// The folder is missing, so the save has to return 0 and name the path it was given. Writing the
// same data afterwards yields just the tag and the closing blank line, which shows that the failed
// attempt left no field changed.
TEST(MapGameData, UnwritableTargetReportsAndKeepsNothing) {
  test::TempDir dir;
  CMapGameData d;
  ClearCapturedText();
  EXPECT_EQ(SaveMapGameDat(&d, "nofolder\\map1.dat"), 0);
  auto lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (SaveMapGameDat): Could not open file: nofolder\\map1.dat");
  EXPECT_EQ(SaveToText(d), std::string(kTag) + "\n");
}

}  // namespace
}  // namespace orvel
