// Tile maps from MAPSET.dat and plain cell files, and the saving of changed maps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/map_set_loader.h"
#include "graphics/tile_map.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using test::MapFileBytes;
using test::Numbered;
using test::TempDir;

// One row of the table: the MAPSET.dat text to write, the map to ask for, and what the load must
// return and print. lines is compared as a whole, so both the wording and the order of the
// messages count, and an empty list demands silence.
struct ErrorCase {
  const char* name;
  const char* mapSet;  // null: no MAPSET.dat
  std::uint16_t mapId;
  // Return value of LoadCreateMap. It also fixes the pointer: the test expects a map exactly when
  // this is 1.
  int result;
  std::vector<std::string> lines;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of a dump of the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Every case has DATA1\1.map (3 x 3) and DATA1\t2.map (2 x 2) beside it.
const ErrorCase kErrorCases[] = {
    {"NoMapSetNoFile", nullptr, 7, 0, {"ERROR: Could not load DATA1\\7.map"}},
    {"NoEntryNoFile", "M: 1\n", 7, 0,
     {"ERROR (LoadCreateMapMS): Could not load DATA1\\7.map", "ERROR: Could not load DATA1\\7.map"}},
    {"BStartWithoutBorder", "M: 1\nBSTART: 3 4\n", 1, 1,
     {"ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined"}},
    {"BorderKeywordsWithoutBorder", "M: 1\nBMESSAGE: \"x\"\nDOTRIGGERS\nCRFIRSTTURN\nBCSHIFT: 2\n", 1, 1,
     {"ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, DOTRIGGERS): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, CRFIRSTTURN): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, BCSHIFT): Can't set border entry; border not defined"}},
    {"TemplateSizeMismatch", "M: 1\nTEMPLATE: t2\n", 1, 1,
     {"ERROR (LoadCreateMapMS, TEMPLATE): Template dims 2 2 2 do not match 3 3 2"}},
    {"TemplateMissing", "M: 1\nTEMPLATE: none\nTEMPLATE:\n", 1, 1,
     {"ERROR (LoadCreateMapMS, TEMPLATE): Could not load none",
      "ERROR (LoadCreateMapMS, TEMPLATE): Missing file param"}},
    {"TemplateOutsideDataSet", "M: 1\nTEMPLATE: ../DATA1/t2\nTEMPLATE: /etc/passwd\n", 1, 1,
     {"ERROR (LoadCreateMapMS, TEMPLATE): Could not load ../DATA1/t2",
      "ERROR (LoadCreateMapMS, TEMPLATE): Could not load /etc/passwd"}},
    {"MissingMapId", "M:\nM: 1\n", 1, 1, {"ERROR (LoadCreateMapMS, M): Missing map ID"}},
    {"MapNameNotLoadedFallsBackToPlain", "M: 1 nothere\n", 1, 1,
     {"ERROR (LoadCreateMapMS, M): Could not load DATA1\\nothere.map"}},
    {"MapNameOutsideDataSet", "M: 7 ../DATA1/1\n", 7, 0,
     {"ERROR (LoadCreateMapMS, M): Could not load DATA1\\../DATA1/1.map",
      "ERROR: Could not load DATA1\\7.map"}},
    {"InvalidRegionWords", "M: 1\nB: N X ALLX ; FILL 3 ; WRAP\n", 1, 1,
     {"ERROR (LoadCreateMapMS, B): Invalid border X", "ERROR (LoadCreateMapMS, B): Invalid border ALLX"}},
    {"InvalidDrbSide", "M: 1\nDRB: Q 1 2\nDOTRIGGERS\n", 1, 1,
     {"ERROR (LoadCreateMapMS, DRB): Invalid border Q",
      "ERROR (LoadCreateMapMS, DOTRIGGERS): Can't set border entry; border not defined"}},
    {"UDKeywordsWithoutBorder", "M: 1\nUDBMAP: 3\nUDBSTART: 1 1\nUDBEXIT\nUDCBUFFERING\n", 1, 1,
     {"ERROR (LoadCreateMapMS, UDBMAP): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBSTART): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBEXIT): Can't set UD border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDCBUFFERING): Can't set UD border entry; border not defined"}},
    {"InvalidUDWords", "M: 1\nUDB: U X\nUDBG: Q 5\n", 1, 1,
     {"ERROR (LoadCreateMapMS, UDB): Invalid UD border X", "ERROR (LoadCreateMapMS, UDB): Invalid UD border  Q 5"}},
    {"ShiftMissingParameter", "M: 1\nB: N ; ; \nBCSHIFT:\nBCSHIFT: ALL\n", 1, 1,
     {"ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter",
      "ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter"}},
    {"CrLfLineEnds", "M: 1\r\nBSTART: 3 4\r\nUDBEXIT\r\n", 1, 1,
     {"ERROR (LoadCreateMapMS, BSTART): Can't set border entry; border not defined",
      "ERROR (LoadCreateMapMS, UDBEXIT): Can't set UD border entry; border not defined"}},
    {"GameDataOutsideDataSet", "M: 1\nGAMEDAT: ../x.dat\n", 1, 1,
     {"ERROR (LoadCreateMapMS, GAMEDAT): Could not load ../x.dat"}},
    {"OtherEntriesIgnored", "B: N ; FILL 1 ; WRAP\nBSTART: 1 1\nM: 5\nBSTART: 1 1\nM: 1\n", 1, 1,
     {}},
};

// The fixture holds nothing; the test body makes its own TempDir, so files of one case are not
// left for the next.
class MapSetErrors : public testing::TestWithParam<ErrorCase> {};

// A bad keyword line does not fail the load: it prints its error and the map still comes back with
// 1. The rows that expect 0 ask for map 7, which has no cell file here. NoEntryNoFile prints two
// lines because LoadCreateMapMS reports first and the plain loader then tries DATA1\7.map and
// reports again.
TEST_P(MapSetErrors, PrintsTheLinesAndGivesTheResult) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  dir.Write("DATA1/1.map", MapFileBytes(3, 3, Numbered(3, 3, 1)));
  // The 2 x 2 size is deliberate: TemplateSizeMismatch lays this file over the 3 x 3 map. The file
  // also exists for TemplateOutsideDataSet, so ../DATA1/t2 is refused for its name and not because
  // nothing is there.
  dir.Write("DATA1/t2.map", MapFileBytes(2, 2, Numbered(2, 2, 1)));
  // A null mapSet writes no file at all, which is a different case from a MAPSET.dat without a
  // matching entry.
  if (c.mapSet) dir.Write("DATA1/MAPSET.dat", c.mapSet);
  // Captured text outlives a single test, so it is emptied here; otherwise earlier output would be
  // compared with this row's lines.
  ClearCapturedText();
  std::unique_ptr<CTileMap> map;
  EXPECT_EQ(LoadCreateMap(map, 1, c.mapId), c.result);
  EXPECT_EQ(map != nullptr, c.result == 1);
  EXPECT_EQ(TakeCapturedLines(), c.lines);
}

// The case name becomes part of the test name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, MapSetErrors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(MapSet, ReadsEveryKeywordOfTheEntry) {
  TempDir dir;
  dir.Write("DATA1/town.map", MapFileBytes(4, 3, Numbered(4, 3, 10)));
  // The entry for map 2 runs from its M line to the next M line. Both FP lines lie outside it, and
  // the second "M: 2" names a file that does not exist, so reading on would show up as an error
  // line or a changed displayMode. Border keywords act on the record of the latest B or DRB line,
  // which makes the order of these lines part of the test.
  dir.Write("DATA1/MAPSET.dat",
            "# maps\n"
            "M: 1 other\n"
            "FP\n"
            "M: 2 town; 3 1 2\n"
            "B: N S ; FILL 12 ; WRAP\n"
            "BSTART: 1 2\n"
            "B: E ; ECHO ; LINK 9 4 5 3\n"
            "BMESSAGE: \"A wall of fog.\"\n"
            "BCSHIFT: 4\n"
            "CRFIRSTTURN\n"
            "B: W ; NONE ; EXIT 6 -1 0\n"
            "B: NE SE SW NW ; WRAP ; LINKWRAP 8 -2 3\n"
            "DRB: W 7 8\n"
            "ALTSTART: 3 4\n"
            "BCSHIFT: ALL 2\n"
            "DR\n"
            "GAMEDAT: towndata.dat\n"
            "UDB: U D\n"
            "UDBMAP: 30\n"
            "UDBSTART: 5 6\n"
            "UDCBUFFERING\n"
            "UDBG: D EXIT\n"
            "M: 2 ignored\n"
            "FP\n");
  ClearCapturedText();
  std::unique_ptr<CTileMap> map;
  // ASSERT stops the test here on failure, because everything below dereferences map.
  ASSERT_EQ(LoadCreateMap(map, 1, 2), 1);
  EXPECT_TRUE(TakeCapturedLines().empty());
  EXPECT_EQ(map->mapId, 2);
  EXPECT_EQ(map->Width(), 4);
  EXPECT_EQ(map->Height(), 3);
  EXPECT_EQ(map->displayMode, 0);  // FP of another entry and after the end
  // The three numbers after the semicolon in "M: 2 town; 3 1 2" are start column, start row and
  // facing.
  EXPECT_EQ(map->startX, 3);
  EXPECT_EQ(map->startY, 1);
  EXPECT_EQ(map->startFacing, 2);
  EXPECT_EQ(map->altStartX, 3);
  EXPECT_EQ(map->altStartY, 4);
  // "ALTSTART: 3 4" gives no third number, so the facing stays unset.
  EXPECT_EQ(map->altStartFacing, kNoFacing);
  // "BCSHIFT: ALL 2" sets the map's own shift, while the earlier "BCSHIFT: 4" went to the east
  // record checked below.
  EXPECT_EQ(map->borderShift, 2);
  EXPECT_EQ(map->flags, kMapLockSmall | kMapMorale);
  EXPECT_STREQ(map->GetGameDataName(), "towndata.dat");

  CBorderLink* north = map->GetBorder(kSlotNorth);
  ASSERT_TRUE(north);
  // One B line makes one record for all the sides it names, so the BSTART that follows it holds
  // for north and south together.
  EXPECT_EQ(north, map->GetBorder(kSlotSouth));
  EXPECT_EQ(north->displayKind, kBorderShowFill);
  EXPECT_EQ(north->fillTile, 12);
  EXPECT_EQ(north->linkKind, kBorderLinkWrap);
  EXPECT_EQ(north->startX, 1);
  EXPECT_EQ(north->startY, 2);

  CBorderLink* east = map->GetBorder(kSlotEast);
  ASSERT_TRUE(east);
  EXPECT_EQ(east->displayKind, kBorderShowEcho);
  // "LINK 9 4 5 3" is read as target map 9, cell (4, 5) and arrival facing 3.
  EXPECT_EQ(east->linkKind, kBorderLinkLink);
  EXPECT_EQ(east->targetMap, 9);
  EXPECT_EQ(east->targetX, 4);
  EXPECT_EQ(east->targetY, 5);
  EXPECT_EQ(east->arrivalFacing, 3);
  EXPECT_STREQ(east->GetMessage(), "A wall of fog.");
  EXPECT_EQ(east->borderShift, 4);
  EXPECT_EQ(east->flags, kBorderCrFirstTurn);
  EXPECT_EQ(east->startX, 3);  // the map's start as read so far
  EXPECT_EQ(east->startY, 1);

  // The EXIT record of "B: W" lost its slot to the DRB line (and is still freed).
  CBorderLink* west = map->GetBorder(kSlotWest);
  ASSERT_TRUE(west);
  EXPECT_EQ(west->linkKind, kBorderLinkExit);
  EXPECT_EQ(west->flags, kBorderDoTriggers);
  EXPECT_EQ(west->targetX, -1);
  EXPECT_EQ(west->targetY, 0);
  EXPECT_EQ(west->arrivalFacing, 3);
  // The "B: W" line also asked for an exit with -1 0, so kind and target cannot tell the two
  // records apart. The start 7 8 comes from the DRB line, and shows which record holds the slot.
  EXPECT_EQ(west->startX, 7);
  EXPECT_EQ(west->startY, 8);

  for (int slot : {kSlotNorthEast, kSlotSouthEast, kSlotSouthWest, kSlotNorthWest}) {
    CBorderLink* corner = map->GetBorder(slot);
    ASSERT_TRUE(corner);
    // Pointer equality shows that the four corners hold one record, not four equal copies.
    EXPECT_EQ(corner, map->GetBorder(kSlotNorthEast));
    EXPECT_EQ(corner->displayKind, kBorderShowWrap);
    EXPECT_EQ(corner->linkKind, kBorderLinkLinkWrap);
    EXPECT_EQ(corner->targetMap, 8);
    EXPECT_EQ(corner->targetX, -2);
    EXPECT_EQ(corner->targetY, 3);
    // "LINKWRAP 8 -2 3" stops after the cell, and the missing fourth number leaves no facing.
    EXPECT_EQ(corner->arrivalFacing, kNoFacing);
  }

  CUDBorder* up = map->GetUpBorder();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->targetMap, 30);
  EXPECT_EQ(up->startX, 5);
  EXPECT_EQ(up->startY, 6);
  EXPECT_EQ(up->buffering, 1);
  CUDBorder* down = map->GetDownBorder();
  ASSERT_TRUE(down);
  // "UDB: U D" covers both directions, then "UDBG: D EXIT" gives down a record of its own. That is
  // why down has no start, although "UDBSTART: 5 6" came earlier, and why up keeps its values.
  EXPECT_NE(down, up);
  EXPECT_EQ(down->exitFlag, 1);
  EXPECT_EQ(down->startX, -1);
}

TEST(MapSet, AllRegionsShareOneRecordAndAnErrorResumesOnTheLine) {
  TempDir dir;
  dir.Write("DATA1/1.map", MapFileBytes(3, 3, Numbered(3, 3, 1)));
  dir.Write("DATA1/MAPSET.dat",
            "M: 1\n"
            "BMESSAGE: FP\n"  // no border yet: the error, then FP of the same line
            "B: ALL ; ECHO ; EXIT 4 0 1 2\n"
            "BMESSAGE: \"<NULL>\"\n"
            "BMESSAGE: \"Edge.\"\n");
  ClearCapturedText();
  std::unique_ptr<CTileMap> map;
  ASSERT_EQ(LoadCreateMap(map, 1, 1), 1);
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{
                "ERROR (LoadCreateMapMS, BMESSAGE): Can't set border entry; border not defined"});
  // Proof that reading went on after the failed BMESSAGE: the word FP behind it was taken as a
  // keyword of its own.
  EXPECT_EQ(map->displayMode, kMapModeFirstPerson);
  CBorderLink* all = map->GetBorder(0);
  ASSERT_TRUE(all);
  for (int slot = 0; slot < kBorderSlots; ++slot) EXPECT_EQ(map->GetBorder(slot), all);
  // Of the two later BMESSAGE lines the last one wins.
  EXPECT_STREQ(all->GetMessage(), "Edge.");
  EXPECT_EQ(all->linkKind, kBorderLinkExit);
  EXPECT_EQ(all->arrivalFacing, 2);
  EXPECT_EQ(map->startX, -1);
  EXPECT_EQ(map->startFacing, kNoFacing);
}

TEST(MapSet, WithoutAnEntryTheDataSetFileGivesDefaults) {
  TempDir dir;
  dir.Write("DATA1/4.map", MapFileBytes(2, 2, {1, 2, 3, 4}));
  dir.Write("DATA1/MAPSET.dat", "M: 1\nFP\n");
  std::unique_ptr<CTileMap> map;
  // LoadCreateMapMS is called directly, so success here cannot come from the fallback in
  // LoadCreateMap.
  ASSERT_EQ(LoadCreateMapMS(map, 1, 4), 1);
  EXPECT_EQ(map->mapId, 4);
  EXPECT_EQ(map->startX, -1);
  EXPECT_EQ(map->startY, -1);
  EXPECT_EQ(map->displayMode, 0);
  for (int slot = 0; slot < kBorderSlots; ++slot) EXPECT_EQ(map->GetBorder(slot), nullptr);
  // Without MAPSET.dat the plain loader reads the same file.
  dir.Write("DATA1/MAPSET.dat", "");
  std::remove("DATA1/MAPSET.dat");
  // map still holds the result of the first load; the loader is handed a filled pointer and has to
  // replace it.
  ASSERT_EQ(LoadCreateMap(map, 1, 4), 1);
  EXPECT_EQ(map->Width(), 2);
}

TEST(MapSet, AMapOfOtherCellsIsNoMap) {
  TempDir dir;
  // The two data bytes agree with the sizes 1 2 1, so the length is right. What differs is the
  // cell: one byte instead of the two that a tile id takes.
  dir.Write("DATA1/3.map", "QUILLBARROW977 B1 V1\n1 2 1\n<Data>\nab");
  ClearCapturedText();
  std::unique_ptr<CTileMap> map;
  EXPECT_EQ(LoadCreateMap(map, 1, 3), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR: Could not load DATA1\\3.map"});
}

TEST(MapSet, SavedCellsLoadFirstAndTheTemplateIsLaidOverThemAgain) {
  TempDir dir;
  dir.Write("DATA1/field.map", MapFileBytes(3, 1, {1, 1, 1}));
  dir.Write("DATA1/over.map", MapFileBytes(3, 1, {0, 9, 0}));
  // The entry takes its cells from field.map, but the saved copy is found by map id, as 5.map.
  dir.Write("DATA1/MAPSET.dat", "M: 5 field 0 0 1\nTEMPLATE: over\n");
  dir.Write("save/Default1/5.map", MapFileBytes(3, 1, {4, 5, 6}));
  std::unique_ptr<CTileMap> map;
  ASSERT_EQ(LoadCreateMap(map, 1, 5), 1);
  const auto* ids = reinterpret_cast<const std::uint16_t*>(map->cells->GetBuffer());
  // The saved 4 5 6 replace the 1 1 1 of field.map, then the template 0 9 0 goes on top. Its zeros
  // leave a cell alone and its 9 overwrites the saved 5, which gives 4 9 6.
  EXPECT_EQ(std::vector<std::uint16_t>(ids, ids + 3), (std::vector<std::uint16_t>{4, 9, 6}));
}

// A map whose tiles changed in play is read back from its saved copy also
// when MAPSET.dat has no entry for it, or there is no MAPSET.dat at all.
TEST(MapSet, SavedCellsLoadFirstForAMapWithoutAnEntry) {
  struct {
    const char* name;
    const char* mapSet;  // null: no MAPSET.dat
  } cases[] = {{"no MAPSET.dat", nullptr}, {"no entry", "M: 1 field\n"}};
  for (const auto& c : cases) {
    // A new folder per pass keeps the MAPSET.dat of one case away from the other.
    TempDir dir;
    dir.Write("DATA1/5.map", MapFileBytes(3, 1, {1, 1, 1}));
    if (c.mapSet) dir.Write("DATA1/MAPSET.dat", c.mapSet);
    dir.Write("save/Default1/5.map", MapFileBytes(3, 1, {4, 5, 6}));
    std::unique_ptr<CTileMap> map;
    ASSERT_EQ(LoadCreateMap(map, 1, 5), 1) << c.name;
    const auto* ids = reinterpret_cast<const std::uint16_t*>(map->cells->GetBuffer());
    EXPECT_EQ(std::vector<std::uint16_t>(ids, ids + 3), (std::vector<std::uint16_t>{4, 5, 6})) << c.name;
    EXPECT_EQ(map->startX, -1) << c.name;
  }
}

TEST(SaveMap, WritesTheCellFileByteForByteAndLoadsBackEqual) {
  TempDir dir;
  // Writing any file creates the slot folder, which SaveMap needs to find; the test below shows it
  // failing without one.
  dir.Write("save/Default3/keep", "");
  // 0x0102 and 0xA0B0 have unequal bytes, so a swapped byte order would show; 0 and 0xFFFF are the
  // ends of the range.
  const std::vector<std::uint16_t> ids = {0x0102, 0xA0B0, 7, 0xFFFF, 0, 300};
  auto map = test::MakeMap(3, 2, ids, 0, 0);
  map->mapId = 12;
  char path[64];
  ASSERT_EQ(GetSavedMapPath(path, sizeof path, 3, 12), 1);
  EXPECT_STREQ(path, "save\\Default3\\12.map");
  ASSERT_EQ(SaveMap(map.get(), 3), 1);
  EXPECT_EQ(dir.Read("save/Default3/12.map"), MapFileBytes(3, 2, ids));
  EXPECT_FALSE(dir.Exists("save/Default3/12.map.tmp"));

  // No cell file exists in DATA3, neither nofile.map nor 12.map, so the cells can come only from
  // the saved copy.
  dir.Write("DATA3/MAPSET.dat", "M: 12 nofile\n");
  std::unique_ptr<CTileMap> back;
  ASSERT_EQ(LoadCreateMap(back, 3, 12), 1);
  ASSERT_EQ(back->Width(), 3);
  ASSERT_EQ(back->Height(), 2);
  const auto* loaded = reinterpret_cast<const std::uint16_t*>(back->cells->GetBuffer());
  EXPECT_EQ(std::vector<std::uint16_t>(loaded, loaded + 6), ids);
}

TEST(SaveMap, ReportsAMissingArrayAndAFailedWrite) {
  TempDir dir;
  ClearCapturedText();
  // A default map has no cell array yet, so SaveMap stops before it gets to a path or a file.
  CTileMap empty;
  empty.mapId = 4;
  EXPECT_EQ(SaveMap(&empty, 1), 0);
  auto map = test::MakeMap(1, 1, {5}, 0, 0);
  map->mapId = 4;
  EXPECT_EQ(SaveMap(map.get(), 1), 0);  // no save slot folder
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"ERROR (SaveMap): Could not get map array for map 4",
                                      "ERROR (SaveMap): Could not save map save\\Default1\\4.map"}));
}

// Regions count clockwise from 1 at north to 8 at north-west, and 0 is inside the map. Width and
// height are the first values outside: at width 40, x 39 is inside and x 40 is east.
TEST(TileMap, BorderRegionsAndSharedRecords) {
  // A 40 x 20 map: (-1, 25) south-west, (-1, 15) west.
  EXPECT_EQ(BorderRegion(-1, 25, 40, 20), 6);
  EXPECT_EQ(BorderRegion(-1, 15, 40, 20), 7);
  EXPECT_EQ(BorderRegion(5, -1, 40, 20), 1);
  EXPECT_EQ(BorderRegion(40, -1, 40, 20), 2);
  EXPECT_EQ(BorderRegion(40, 0, 40, 20), 3);
  EXPECT_EQ(BorderRegion(40, 20, 40, 20), 4);
  EXPECT_EQ(BorderRegion(0, 20, 40, 20), 5);
  EXPECT_EQ(BorderRegion(-1, -1, 40, 20), 8);
  EXPECT_EQ(BorderRegion(39, 19, 40, 20), 0);

  CTileMap map;
  // The map takes ownership, and the returned pointer is for looking only; it must not be followed
  // after FreeBorders.
  CBorderLink* shared = map.SetAllBorders(std::make_unique<CBorderLink>());
  CBorderLink foreign;
  map.SetBorder(kSlotEast, &foreign);  // not the map's: refused
  EXPECT_EQ(map.GetBorder(kSlotEast), shared);
  map.FreeBorders();
  for (int slot = 0; slot < kBorderSlots; ++slot) EXPECT_EQ(map.GetBorder(slot), nullptr);
  EXPECT_EQ(map.CreateArray() != nullptr, true);
  // A second call gives null and does not replace the array that is already there.
  EXPECT_EQ(map.CreateArray(), nullptr);
}

// A name passes if it stays below the folder it is joined to. Empty names, a leading slash or
// backslash, a drive prefix and a ".." component fail. Only a whole component counts, so "..town"
// is an ordinary name.
TEST(MapSet, FolderRelativeNames) {
  EXPECT_TRUE(IsFolderRelativeName("town"));
  EXPECT_TRUE(IsFolderRelativeName("maps\\town"));
  EXPECT_TRUE(IsFolderRelativeName("..town"));
  EXPECT_FALSE(IsFolderRelativeName(""));
  EXPECT_FALSE(IsFolderRelativeName("/etc/passwd"));
  EXPECT_FALSE(IsFolderRelativeName("\\x"));
  EXPECT_FALSE(IsFolderRelativeName("C:x"));
  EXPECT_FALSE(IsFolderRelativeName("a\\..\\..\\b"));
  EXPECT_FALSE(IsFolderRelativeName(".."));
}

}  // namespace
}  // namespace orvel
