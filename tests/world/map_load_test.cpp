// Making a map current from the data set and the save slot, moving between
// maps, and writing the current map back into the save slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "graphics/tile_map.h"
#include "platform/platform.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

// Compares whole lines, so a message with extra text around it does not count. Where the line
// stands among the others, and how often it was printed, is not checked.
bool Printed(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Maps 1 (6 x 4, one creature, dark, with a turn script) and 2 (5 x 5).
struct LoadWorld {
  // Members are destroyed in reverse order, so the game goes first, then the display it points to,
  // and the folder last.
  test::TempDir dir;
  CMDisplay display;
  CGame game;
  // head1 goes in front of the creature list of map 1's data file, so each test can choose the
  // map's keywords. Map 2 gets no data file at all, just its tiles.
  LoadWorld(const std::string& head1 = "DARK: 1\nTURNSCRIPT: 5\n") {
    dir.Write("DATA1/1.map", test::MapFileBytes(6, 4, test::Numbered(6, 4, 1)));
    dir.Write("DATA1/2.map", test::MapFileBytes(5, 5, test::Numbered(5, 5, 1)));
    // Creature 1 is made from def 2 and stands at 3,1. The tests look for it there in the quality
    // map and the overlay.
    dir.Write("DATA1/map1.dat", head1 + "CLIST: 2\nC: 1 2 3 1\n");
    dir.Write("save/Default1/version.dat", "");
    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.creatureDefs = std::make_unique<CVPList>();
    game.creatureDefs->Init(4);
    auto* def = new CCreatureDef;
    def->id = 2;
    def->SetName("Orc");
    def->maxHP = 5;
    // Tile 7 is the value the overlay must hold at the creature's cell, so a check for 7 at 3,1
    // shows that the creature was drawn.
    def->tile = 7;
    game.creatureDefs->Set(2, def);
  }
  int Overlay(int x, int y) const {
    // Starts at 0, so a cell that GetCell does not fill in reads as 0 and not as a leftover value.
    std::uint16_t id = 0;
    display.GetOverlayArray()->GetCell(&id, x, y);
    return id;
  }
};

TEST(MapLoad, NewMapIsBuiltFromItsFiles) {
  LoadWorld w;
  // Empties the captured output first, so the lines taken after the load are the load's own.
  TakeCapturedLines();
  ASSERT_EQ(w.game.LoadMap(1), 1);
  auto lines = TakeCapturedLines();
  // The head names turn script 5, but the fixture writes no script file. That gives a warning and
  // the load still returns 1.
  EXPECT_TRUE(Printed(lines, "WARNING: Could not set turn script"));
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ(w.game.mapWidth, 6);
  EXPECT_EQ(w.game.mapHeight, 4);
  EXPECT_EQ(w.game.displayMode, 1);
  EXPECT_EQ(w.game.dark, 1);
  EXPECT_EQ(w.display.GetDark(), 1);
  EXPECT_EQ(w.Overlay(3, 1), 7);
  ASSERT_NE(w.game.qmap->GetTop(3, 1, kObjCreature), nullptr);
  EXPECT_TRUE(w.game.mapGameData->flags & kMapInitDone);
  EXPECT_EQ(w.game.mapJustEntered, 1);
  EXPECT_EQ(w.game.pcX, 0);
  // Map id 0 is refused, and the refusal must leave map 1 current.
  EXPECT_EQ(w.game.LoadMap(0), 0);
  EXPECT_EQ(w.game.CurrentMapId(), 1);
}

TEST(MapLoad, DarknessFollowsTheLightPower) {
  struct Case {
    int points, power, dark;
  };
  // The map asks for a light of 2. Points without power, or power without points, leave it dark: 5
  // points at power 1 are too weak, 0 points at power 2 give no light, and 5 points at power 2
  // light it.
  const Case cases[] = {{0, 0, 1}, {5, 1, 1}, {5, 2, 0}, {0, 2, 1}};
  for (const Case& c : cases) {
    LoadWorld w("DARK: 2\n");
    w.game.lightPoints = static_cast<std::int16_t>(c.points);
    w.game.lightPower = static_cast<std::int16_t>(c.power);
    ASSERT_EQ(w.game.LoadMap(1), 1);
    EXPECT_EQ(w.game.dark, c.dark) << c.points << " " << c.power;
  }
}

TEST(MapLoad, TeleportsThatCannotHappenLeaveThePlayerInPlace) {
  LoadWorld w("");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  w.game.pcX = 2;
  w.game.pcY = 3;
  TakeCapturedLines();
  // Map 9 has no files in the fixture, so the change fails at the load and the player must still
  // be on map 1.
  EXPECT_EQ(w.game.ChangeMapPos(9, 1, 1, 0), 0);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "ERROR (ChangeMapPos): Could not load map 9"));
  // Map 2 is 5 cells wide, so x 40 cannot be on it. The target's size has to be known before map 1
  // is given up.
  EXPECT_EQ(w.game.ChangeMapPos(2, 40, 1, 0), 0);
  EXPECT_EQ(TakeCapturedLines().back(), "ERROR (ChangeMapPos): Position 40,1 is outside map 2");
  // The same check on the current map: it is 6 wide, its columns run from 0 to 5, and 6 is the
  // first one outside.
  EXPECT_EQ(w.game.ChangeMapPos(1, 6, 1, 0), 0);
  // Set by hand to look like a change under way. The target 1,1 on map 2 is a valid one, so the
  // flag alone causes this refusal.
  w.game.mapChanging = 1;
  EXPECT_EQ(w.game.ChangeMapPos(2, 1, 1, 0), 0);
  EXPECT_EQ(TakeCapturedLines().back(), "ERROR (ChangeMapPos): A map change is already in progress");
  w.game.mapChanging = 0;
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ(w.game.pcX, 2);
  EXPECT_EQ(w.game.pcY, 3);
  // The creature is still in the quality map, so the refused changes did not tear down the objects
  // of map 1.
  ASSERT_NE(w.game.qmap->GetTop(3, 1, kObjCreature), nullptr);
}

TEST(MapLoad, ChangeOnTheSameMapAndToAnother) {
  LoadWorld w("");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  w.game.pcX = 2;
  w.game.facing = 1;
  // A coordinate of -1 keeps the player's own: x stays 2 while y becomes 2.
  EXPECT_EQ(w.game.ChangeMapPos(1, -1, 2, 0), 1);
  EXPECT_EQ(w.game.pcX, 2);
  EXPECT_EQ(w.game.pcY, 2);
  // x 4 is the last column of the 5 wide map 2, so the edge itself is accepted. The facing set
  // above has to survive the move.
  EXPECT_EQ(w.game.ChangeMapPos(2, 4, 1, 0), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.pcX, 4);
  EXPECT_EQ(w.game.pcY, 1);
  EXPECT_EQ(w.game.facing, 1);
  EXPECT_EQ(w.game.mapLoadType, 3);
  EXPECT_EQ(w.game.needRedraw, 1);
  EXPECT_EQ(w.game.mapWidth, 5);
  EXPECT_EQ(w.game.dark, 0);
  // The flag must be down again after a successful change, or the next one would be refused as
  // already in progress.
  EXPECT_EQ(w.game.mapChanging, 0);
  int x = 0, y = 0;
  w.display.GetCenterPos(&x, &y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 1);
}

TEST(MapLoad, EveryMapLoadPrintsItsDebugLineOnce) {
  LoadWorld w("");
  TakeCapturedLines();
  // A global switch, turned on just around the two loads and set back to 0 so that later tests do
  // not print debug lines.
  gDebugMessages = 1;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.game.ChangeMapPos(2, 1, 1, 0), 1);
  gDebugMessages = 0;
  std::vector<std::string> loads;
  // Keeps lines that begin with the loading text and drops those about game data, which share the
  // beginning. One load is direct and one goes through ChangeMapPos, so a line printed by both
  // layers would show up twice.
  for (const std::string& line : TakeCapturedLines())
    if (line.rfind("DBG: Loading map ", 0) == 0 && line.find("game data") == std::string::npos) loads.push_back(line);
  EXPECT_EQ(loads, (std::vector<std::string>{"DBG: Loading map 1", "DBG: Loading map 2"}));
}

TEST(MapLoad, ExitMapBecomesTheFirstReturnPoint) {
  // The three numbers are map, x and y. Map 7 has no files here, so the return point is recorded
  // without that map being loaded.
  LoadWorld w("EXITMAP: 7 2 3\n");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.game.returnPoints[0].map, 7);
  EXPECT_EQ(w.game.returnPoints[0].x, 2);
  EXPECT_EQ(w.game.returnPoints[0].y, 3);
}

TEST(MapLoad, SavedMapIsReadFromTheSaveSlotFirst) {
  LoadWorld w("WIND: 3\nNOGROUPRETREAT\n");
  w.game.windEnabled = 1;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.game.windNow, 3);
  // Nothing in DATA1 gives a paused creature, so a value of 1 in the second game can come from
  // nowhere but the saved file, where it is the CRTURN line.
  w.game.pausedCreature = 1;
  ASSERT_EQ(w.game.SaveMapFile(), 1);
  std::string saved = w.dir.Read("save/Default1/map1.dat");
  // Searching backwards from position 0 matches at the start of the text or not at all, so this
  // pins the file's first lines and their order. INITDONE was added by the first load.
  EXPECT_EQ(saved.rfind("QUILLBARROW977 DATA V1\n\nINITDONE: 1\nWIND: 3\nCRTURN: 1\nNOGROUPRETREAT\n\n", 0), 0u)
      << saved;
  EXPECT_NE(saved.find("CLIST: "), std::string::npos) << saved;

  CGame other;
  CMDisplay display;
  other.ohDisplay = &display;
  // The defs are not in the map files, so the second game borrows the first one's list. It is
  // handed back at the end, so that w.game owns it again when both are destroyed.
  other.creatureDefs = std::move(w.game.creatureDefs);
  ASSERT_EQ(other.LoadMap(1), 1);
  EXPECT_TRUE(other.mapGameData->flags & kMapNoGroupRetreat);
  EXPECT_EQ(other.pausedCreature, 1);
  ASSERT_NE(other.qmap->GetTop(3, 1, kObjCreature), nullptr);
  w.game.creatureDefs = std::move(other.creatureDefs);
}

// A door a script opened stays open after the game is saved and loaded
// again, on a map that has no MAPSET.dat entry.
TEST(MapLoad, TilesAScriptChangedOnAPlainMapStayAfterALoad) {
  LoadWorld w("");
  // Script 6 puts tile 99 at x 2, y 1 and then sets SAVEBMAP, after which the save below writes
  // the map's tiles to the slot as 1.map.
  w.dir.Write("DATA1/script6.dat", "SCRIPT: 3\n1 AlterTiles 99 2 1\n2 Set SAVEBMAP 1\n");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.game.RunScript(6, kScriptStart), 1);
  ASSERT_EQ(w.game.SaveCurrentMap(), 1);
  ASSERT_TRUE(w.dir.Exists("save/Default1/1.map"));

  CGame other;
  CMDisplay display;
  other.ohDisplay = &display;
  other.creatureDefs = std::move(w.game.creatureDefs);
  ASSERT_EQ(other.LoadMap(1), 1);
  // Tiles are stored row by row, so x 2, y 1 on the 6 wide map is index 1 * 6 + 2 = 8. The
  // neighbour at index 7 must equal the first game's, so the rest of the row was not shifted.
  EXPECT_EQ(other.mapTiles[1 * other.mapWidth + 2], 99);
  EXPECT_EQ(other.mapTiles[1 * other.mapWidth + 1], w.game.mapTiles[1 * w.game.mapWidth + 1]);
  w.game.creatureDefs = std::move(other.creatureDefs);
}

TEST(MapLoad, FirstPersonMapWithoutThatViewIsShownFromAbove) {
  LoadWorld w("");
  // The last two arguments are the start position. An x of -1 is not refused as outside the map,
  // and the player ends at x 0, y 2.
  auto record = test::MakeMap(4, 4, test::Numbered(4, 4, 1), -1, 2);
  record->displayMode = kMapModeFirstPerson;
  record->startFacing = 2;
  ASSERT_EQ(w.game.InstallMapRecord(std::move(record)), 1);
  EXPECT_EQ(w.game.displayMode, 1);
  EXPECT_EQ(w.game.pcX, 0);
  EXPECT_EQ(w.game.pcY, 2);
  EXPECT_EQ(w.game.facing, 2);
  EXPECT_EQ(w.game.mapWidth, 4);
}

TEST(MapLoad, MapStartingOutsideItselfIsRefusedBeforeAnythingChanges) {
  LoadWorld w("");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  // Start x 9 lies outside a map 4 cells wide, which makes the record invalid although its tiles
  // are fine.
  auto record = test::MakeMap(4, 4, test::Numbered(4, 4, 1), 9, 1);
  record->mapId = 3;
  TakeCapturedLines();
  EXPECT_EQ(w.game.InstallMapRecord(std::move(record)), 0);
  EXPECT_EQ(TakeCapturedLines().back(), "ERROR (InstallMapRecord): Start position 9,1 is outside map 3");
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  // The display keeps a pointer to the tile map. If the old map were replaced before the start
  // position is checked, that pointer and the overlay would no longer belong to map 1.
  EXPECT_EQ(w.display.GetMap(), w.game.tileMap.get());
  EXPECT_EQ(w.Overlay(3, 1), 7);
}

TEST(MapLoad, NestedReturnPointsAreSavedAndReadBack) {
  LoadWorld w("EXITMAP: 7 2 3\n");
  ASSERT_EQ(w.game.LoadMap(1), 1);
  // The map's own EXITMAP already fills the first place, so the two pushes become the second and
  // third, saved as EXITMAP2 and EXITMAP3.
  w.game.PushExitMap(1, 4, 5);
  w.game.PushExitMap(2, 0, 1);
  ASSERT_EQ(w.game.SaveGameDat(), 1);
  std::string saved = w.dir.Read("save/Default1/save.dat");
  EXPECT_NE(saved.find("EXITMAP: 7 2 3\nEXITMAP2: 1 4 5\nEXITMAP3: 2 0 1\n"), std::string::npos) << saved;
  CGame back;
  ASSERT_EQ(back.LoadGameDat(), 1);
  int map = 0, x = 0, y = 0;
  // GetExitMap reads the newest point without removing it: 2 0 1 comes first, and after one pop
  // the point below it, 1 4 5.
  back.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 2);
  back.PopExitMap();
  back.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 1);
  EXPECT_EQ(x, 4);
}

// The one decision of how a map is kept, from the way it is left and its
// data: saved to the slot, held in memory (left pending for the next set-up)
// or in the group buffer folder, its own files kept beside the slot. A map
// that no store of its group can hold is saved as one that is not buffered;
// a battle's own zoom map is kept nowhere, any other map with a battle
// count is an ordinary one.
TEST(MapLoad, LeavingKeepsTheMapAsItsDataAndTheWayItIsLeftSay) {
  // Both heads put the map in group 2, so a folder buffer has to appear as save/Buffer2. They
  // differ in where that group keeps its maps.
  const std::string kMemory = "GROUP: 2\nMBUFFER: 1\n", kFolder = "GROUP: 2\nFBUFFER: 1\n";
  struct Case {
    std::string head;
    bool buffering, force, zoomMap;
    int battleCount;
    bool saved, inMemory, inFolder;
  };
  const Case cases[] = {
      // USECBUFFERING 0, 1 and 2 in a group whose memory holds them.
      {"USECBUFFERING: 0\n" + kMemory, true, false, false, 0, true, true, false},
      {"USECBUFFERING: 1\n" + kMemory, true, false, false, 0, false, true, false},
      {"USECBUFFERING: 1\n" + kMemory, true, true, false, 0, true, true, false},
      {"USECBUFFERING: 1\n" + kMemory, false, false, false, 0, true, false, false},
      {"USECBUFFERING: 2\n" + kMemory, true, false, false, 0, false, true, false},
      {"USECBUFFERING: 2\n" + kMemory, false, false, false, 0, true, true, false},
      // The group buffer folder: the lists there, the head and trigger state
      // kept beside the slot (read back in its place below).
      {"USECBUFFERING: 1\n" + kFolder, true, false, false, 0, false, false, true},
      {"USECBUFFERING: 1\n" + kFolder, false, false, false, 0, true, false, false},
      // No store of the group can keep it: saved, not buffered.
      {"USECBUFFERING: 1\nMBUFFER: 1\n", true, false, false, 0, true, false, false},
      {"USECBUFFERING: 2\nMBUFFER: 1\n", true, false, false, 0, true, false, false},
      {"USECBUFFERING: 1\nGROUP: 2\n", true, false, false, 0, true, false, false},
      {"USECBUFFERING: 1\n", true, false, false, 0, true, false, false},
      // A battle count on an ordinary map; the battle's own zoom map.
      {"USECBUFFERING: 0\n", false, false, false, 1, true, false, false},
      {"USECBUFFERING: 0\n" + kMemory, true, false, false, 1, true, true, false},
      {"USECBUFFERING: 0\n" + kMemory, true, false, true, 1, false, false, false},
      {"USECBUFFERING: 0\n", false, false, true, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head + " buffering " + std::to_string(c.buffering) + " force " + std::to_string(c.force) +
                 " zoom " + std::to_string(c.zoomMap) + " count " + std::to_string(c.battleCount));
    // Every case carries SAVE: 1. The world after the loop has no such line and must write nothing
    // to the slot, even when buffering and force are both asked for.
    LoadWorld w("SAVE: 1\n" + c.head);
    w.game.CreateMapBufferList();
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.pc = std::make_unique<CPC>();
    ASSERT_EQ(w.game.pc->Init(), 1);
    w.game.acceptCommands = 1;
    w.game.zoomEnemyCount = static_cast<std::uint16_t>(c.battleCount);
    w.game.zoomBattleMapVisit = c.zoomMap;
    // MapExitBy turns the two flags and the map's data into a decision, and LeaveMap carries it
    // out. The battle fields have to be set before this call to count.
    EXPECT_EQ(w.game.LeaveMap(w.game.MapExitBy(c.buffering, c.force)), 1);
    EXPECT_EQ(w.dir.Exists("save/Default1/map1.dat"), c.saved);
    EXPECT_EQ(w.game.memoryBufferPending != 0, c.inMemory);
    EXPECT_EQ(w.dir.Exists("save/Buffer2/map1.dat"), c.inFolder);
    // What the set-up reads back in place of the slot's file: the head the
    // player left, INITDONE set.
    const auto head = w.game.ReadMapGameData(1, nullptr);
    ASSERT_NE(head, nullptr);
    // A map held just in memory has written no file, so its head still comes from DATA1 and lacks
    // the flag.
    EXPECT_EQ((head->flags & kMapInitDone) != 0, c.saved || c.inFolder);
    // Kept writes live outside the fixture's folder. Dropping them stops the next case, which uses
    // the same map and slot, from reading this one's head.
    DropKeptSlotWrites(1);
  }
  LoadWorld unsaved("");
  ASSERT_EQ(unsaved.game.LoadMap(1), 1);
  EXPECT_EQ(unsaved.game.LeaveMap(unsaved.game.MapExitBy(true, true)), 1);
  EXPECT_FALSE(unsaved.dir.Exists("save/Default1/map1.dat"));
}

TEST(MapLoad, MapIsWrittenIntoItsGroupBuffer) {
  LoadWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_TRUE(CreateBufferDir(2));
  ASSERT_EQ(w.game.SaveMapToGroupBuffer(2), 1);
  std::string saved = w.dir.Read("save/Buffer2/map1.dat");
  EXPECT_EQ(saved.rfind("QUILLBARROW977 DATA V1\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("CLIST: "), std::string::npos) << saved;
  // The text before the semicolon is the placement as in the data file. The creature's state
  // follows it, starting with its hit points.
  EXPECT_NE(saved.find("C: 1 2 3 1;"), std::string::npos) << saved;
}

// A buffer file is written in one pass: a write that fails at any step
// leaves the file the map had before, whole, never a part of the new one.
TEST(MapLoad, AFailedWriteIntoTheGroupBufferLeavesTheFileBeforeWhole) {
  LoadWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_TRUE(CreateBufferDir(2));
  ASSERT_EQ(w.game.SaveMapToGroupBuffer(2), 1);
  const std::string before = w.dir.Read("save/Buffer2/map1.dat");
  auto* orc = static_cast<CCreature*>(w.game.creatures->Get(1));
  ASSERT_NE(orc, nullptr);
  // Changes what the next save will write, so the new file can be told from the old one.
  orc->hp = 3;
  TakeCapturedLines();
  // Makes the first file step fail, then the second, and so on, until a save runs through without
  // reaching the armed fault.
  for (long step = 0;; ++step) {
    plat::SetFileFault(step, false);
    const int saved = w.game.SaveMapToGroupBuffer(2);
    // Disarms the fault and tells whether it was hit. This comes before the read below, which
    // could otherwise fail in its place.
    const bool failed = plat::SetFileFault(-1, false);
    const std::string now = w.dir.Read("save/Buffer2/map1.dat");
    if (!failed) {
      EXPECT_EQ(saved, 1);
      EXPECT_NE(now, before);
      EXPECT_NE(now.find("C: 1 2 3 1; 3 "), std::string::npos) << now;
      break;
    }
    EXPECT_EQ(saved, 0) << "step " << step;
    EXPECT_EQ(now, before) << "step " << step;
    // Ends the test if the fault is still being hit at step 20, so the loop cannot run for ever.
    ASSERT_LT(step, 20);
  }
  TakeCapturedLines();
}

TEST(MapLoad, LeavingWithoutGameDataIsNothing) {
  // A game that never loaded a map has nothing to keep, and leaving it counts as success, not as
  // an error.
  CGame game;
  EXPECT_EQ(game.LeaveMap(game.MapExitBy(false)), 1);
}

}  // namespace
}  // namespace orvel
