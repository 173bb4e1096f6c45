// Combat and zoom-map commands run from scripts over a 7 x 5 world map with
// the player at 1 2 and two orcs, and a 5 x 5 zoom map 2 that the only
// zoom-map definition chooses: each case is a script with markers, the lines
// it prints and what it left; the battle case enters, fills, retreats from
// and leaves a battle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "rules/enemy_groups.h"
#include "tests/rules/ai_world.h"
#include "tests/script/script_cases.h"
#include "world/creature.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using namespace test;

// Checks the script commands that test for combat, count enemies, and start, fill and end a
// battle, by running short scripts and comparing both the printed lines and the fields left in the
// game. The world struct writes the data files, loads map 1 and adds three creatures, and both
// tests build on that state. The table keeps to one script per case, while the battle test runs
// two scripts in one world, because the second needs the map that the first left waiting. Within a
// battle the order matters: enter, place enemies, set the retreat, then exit.
struct ZoomCmdWorld : AIWorld {
  CCreature* calm = nullptr;
  CCreature* ally = nullptr;
  // Matched by the CheckZM cases: 6 must fail as PTerrain, while ETerrain accepts 65542, whose low
  // word is 6 (65542 - 65536), and TTile accepts 7.
  ZMScriptSubject subject{5, 6, 7};
  ZoomCmdWorld() {
    // The 25 cells are the 5 x 5 of the map file below, so the two sizes must change together.
    std::vector<std::uint16_t> cells(25, kGround);
    dir.Write("DATA1/2.map", MapFileBytes(5, 5, cells));
    dir.Write("DATA1/map2.dat", "AIATTACKTYPE: 1\n");
    dir.Write("DATA1/zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 2\n");
    // Table 3 holds creature 2 only, so VerifyRE with -ID 2 jumps and with -ID 4 falls through. No
    // table 8 is written, which the load error case relies on.
    dir.Write("DATA1/enctab3.dat", "ENCTABLE: 1 1 100 1\nENC: 1 CREATURE 2\n");
    // The world map waits in the memory buffer during a battle.
    dir.Write("DATA1/map1.dat", "SAVE: 1\nGROUP: 3\nMBUFFER: 1\n");
    // This list is where map 1 waits while a battle runs; the battle test reads it back through
    // GetExitMapBuffer.
    game.CreateMapBufferList();
    EXPECT_EQ(game.LoadMap(1), 1);
    PC(1, 2);
    // The order of the three Add calls matters, as scripts name these creatures by number: 1 is
    // calm, 2 the ally and 3 the hostile one. CheckCombat 259 reaches the hostile one too, since
    // 259 - 256 = 3.
    calm = Add(3, 2, kAIStatic);
    ally = Add(4, 2, kAIStatic);
    // This attitude is what keeps the creature out of the InitZMEnemies COUNT result.
    ally->attitude = CCreature::kAttPlayerEnemies;
    Add(5, 2, kAIHostile);
    game.displayOn = 0;
    // Drops whatever the set-up printed, so that the first script's result holds its own lines
    // only.
    TakeCapturedLines();
  }
  // Writes the body to s.dat, runs it and returns what it printed. Each call overwrites the file
  // but keeps the game's state, so a later script can go on from an earlier one.
  Lines RunLines(const std::string& body) {
    // Starting at 1 covers a last line without a newline. A body that ends in one gets a header
    // count one higher than its lines: "10 EnterZM\n" gives 2.
    int count = 1;
    for (char ch : body) count += ch == '\n';
    dir.Write("DATA1/s.dat", "SCRIPT: " + std::to_string(count) + "\n" + body);
    game.RunScript("s.dat", 0);
    Lines lines = TakeCapturedLines();
    ClearCapturedText();
    return lines;
  }
};

// A case gives its name, script, expected lines, a check run afterwards and a preparation run
// beforehand; the last two may be left out. In the scripts the tag after a check is the line it
// jumps to when the check holds, and GOTO 0 stops the run from falling into the branch below.
// Wrong branches print "no" or "bad", so a wrong jump shows up in the lines. Where a preparation
// sets scriptValueA to 9, the later 0 proves that the command wrote it.
const ScriptCase<ZoomCmdWorld> kCases[] = {
    {"combat: calm, hostile, 8-bit id, empty slot",
     "10 CheckCombat 1 90\n20 CheckCombat 259 40\n30 M no\n40 CheckCombat 9 90\n50 M ok\n60 GOTO 0\n90 M bad\n",
     {"ok"}},
    {"combat: the current creature", "10 CheckCombat 0 20\n",
     Fail("SCRIPT ERROR (CheckCombat): Current creature undefined")},
    {"combat tag", "10 CheckCombat 3 77\n", Fail("SCRIPT ERROR (CheckCombat): Invalid tag 77")},
    {"zoom: no battle runs", "10 CheckZoom ACTIVE 90\n20 CheckZoom !ACTIVE 40\n30 M no\n40 CheckZoom ATTACKTYPE 90\n"
     "50 M ok\n60 GOTO 0\n90 M bad\n",
     {"ok"}},
    {"zoom type", "10 CheckZoom !active 20\n", Fail("SCRIPT ERROR (CheckZoom): Invalid type \"active\"")},
    {"zm without a subject", "10 CheckZM TTile 7 20\n", Fail("SCRIPT ERROR (CheckZM): Script target object undefined")},
    {"zm values", "10 CheckZM PTerrain 6 90\n20 CheckZM ETerrain 65542 40\n30 M no\n40 CheckZM TTile 7 60\n50 M no\n"
     "55 GOTO 0\n60 M ok\n65 GOTO 0\n90 M bad\n",
     {"ok"}, nullptr, [](ZoomCmdWorld& w) { w.game.scriptObject.SetZoomMapSubject(&w.subject); }},
    {"zm type", "10 CheckZM tTile 7 20\n", Fail("SCRIPT ERROR (CheckZM): Invalid type \"tTile\""), nullptr,
     [](ZoomCmdWorld& w) { w.game.scriptObject.SetZoomMapSubject(&w.subject); }},
    {"init: allies left out", "10 InitZMEnemies COUNT -CREATURE 2 -TYPECOUNT 0\n", {},
     [](ZoomCmdWorld& w) {
       // Of the three added creatures the ally is skipped, which leaves the calm and the hostile
       // one.
       EXPECT_EQ(w.game.zoomEnemyCount, 2);
       // A -TYPECOUNT of 0 ends up as 1, whereas the 3 in the next case is kept.
       EXPECT_EQ(w.game.zoomCounterA, 1);
       // The script gets the count back through this value.
       EXPECT_EQ(w.game.scriptValueA, 2);
     }},
    {"init: type count", "10 InitZMEnemies 4 -TYPECOUNT 3\n", {},
     [](ZoomCmdWorld& w) {
       EXPECT_EQ(w.game.zoomEnemyCount, 4);
       EXPECT_EQ(w.game.zoomCounterA, 3);
     }},
    // The count is the battle's word: -1 is 65535 enemies, a battle that runs, never 0.
    {"init: the count's low word", "10 InitZMEnemies -1\n", {},
     [](ZoomCmdWorld& w) {
       EXPECT_EQ(w.game.zoomEnemyCount, 65535);
       EXPECT_EQ(w.game.zoomCounterB, 65535);
     }},
    {"init: the count's low word past a word", "10 InitZMEnemies 65539\n", {},
     [](ZoomCmdWorld& w) { EXPECT_EQ(w.game.zoomEnemyCount, 3); }},
    {"init option", "10 InitZMEnemies 4 -TYPECOUNT\n", Fail("SCRIPT ERROR (InitZMEnemies -TYPECOUNT): Argument underrun")},
    {"create: nothing chosen", "10 CreateZMEnemies -NOCDFTYPE 5\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"inc"},
     [](ZoomCmdWorld& w) { EXPECT_EQ(w.game.scriptValueA, 0); },
     [](ZoomCmdWorld& w) { w.game.scriptValueA = 9; }},
    {"create: a type dropped", "10 CreateZMEnemies -CTYPE 2 -NOCDFTYPE 5\n20 CheckState INC 40\n30 M no\n40 M inc\n",
     {"inc"}, nullptr, [](ZoomCmdWorld& w) { w.orc->type2 = 5; }},
    {"create: etab after a type", "10 CreateZMEnemies -CTYPE 12 -ETAB 3\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -ETAB): Creature type already defined")},
    {"create: odd positions", "10 CreateZMEnemies -POS 1 2 3\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -POS): Low or uneven number of args: 3")},
    {"create: a minus ends the list", "10 CreateZMEnemies -POS 1 -2\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -POS): Low or uneven number of args: 1")},
    {"create: positions once", "10 CreateZMEnemies -POS 1 2 -POSDEF 90\n90 Def 1 2\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -POSDEF): Pos list only allowed once")},
    {"create: def line", "10 CreateZMEnemies -POSDEF 90\n90 Def 1 2 3\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -POSDEF): Low or uneven number of args: 3")},
    {"create: def tag", "10 CreateZMEnemies -POSDEF 91\n90 Def 1 2\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -POSDEF): Invalid DEF tag 91")},
    {"create: edge", "10 CreateZMEnemies -POS 1 2 -DIRPOS NE\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -DIRPOS): Invalid dir: NE")},
    {"create: no waiting map", "10 CreateZMEnemies -EGTAB OMAP\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -EGTAB OMAP): Could not get map from buffer")},
    {"create: drop needs a type", "10 CreateZMEnemies -CTYPE 2 -NOCDFTYPE 256\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Given value 0 invalid")},
    {"create: drop needs a definition", "10 CreateZMEnemies -CTYPE 9 -NOCDFTYPE 1\n",
     Fail("SCRIPT ERROR (CreateZMEnemies -NOCDFTYPE): Could not get def object for creature 9")},
    {"create option", "10 CreateZMEnemies -MANY\n", Fail("SCRIPT ERROR (CreateZMEnemies): Invalid option: -MANY")},
    {"verify: the map's table", "10 VerifyRE 30\n20 M none\n25 GOTO 0\n30 M table\n", {"none"}},
    {"verify: not", "10 VerifyRE 30 -NOT\n20 M none\n25 GOTO 0\n30 M not\n", {"not"}},
    {"verify: a table file with a match",
     "10 VerifyRE 30 -ETAB 3 -ID 2\n20 M no\n25 GOTO 0\n30 VerifyRE 50 -ETAB 3 -ID 4\n40 M ok\n45 GOTO 0\n50 M bad\n",
     {"ok"}},
    {"verify: table 0", "10 VerifyRE 30 -ETAB 0\n", Fail("SCRIPT ERROR (VerifyRE -ETAB): Invalid value 0")},
    {"verify: a table that is not there", "10 VerifyRE 30 -ETAB 8\n",
     Fail("SCRIPT ERROR (VerifyRE -ETAB): Could not load table 8")},
    {"verify option", "10 VerifyRE 30 -ALL\n", Fail("SCRIPT ERROR (VerifyRE): Invalid option: -ALL")},
    {"exit map buffer", "10 CheckExitMapBuffer ETAB 0 20\n",
     Fail("SCRIPT ERROR (CheckExitMapBuffer): Could not get map from buffer")},
    {"enter where it is off", "10 EnterZM\n", Fail("SCRIPT ERROR (EnterZM): ZM not enabled on this map")},
    {"enter option", "10 EnterZM -FAST\n", Fail("SCRIPT ERROR (EnterZM): Invalid option: -FAST"), nullptr,
     [](ZoomCmdWorld& w) { w.game.zoomBattleNow = 1; }},
    {"retreat without an exit map", "10 SetZMRetreat -CREATURE 2\n",
     Fail("SCRIPT ERROR (SetZMRetreat -CREATURE): Could not get exit map")},
    {"retreat type", "10 SetZMRetreat -CREATURE 9\n",
     With({"ERROR (SetUpCreature): Could not get definition 9"},
          Fail("SCRIPT ERROR (SetZMRetreat -CREATURE): Could not create creature object for type 9"))},
    {"retreat option", "10 SetZMRetreat -ALL\n", Fail("SCRIPT ERROR (SetZMRetreat): Invalid option: -ALL")},
};

TEST(ScriptZoomCommands, Table) { RunScriptCases(kCases); }

TEST(ScriptZoomCommands, AScriptedBattle) {
  ZoomCmdWorld w;
  w.dir.Write("DATA1/egroup0.dat", "GROUP: 1 1\nP: 2\n");
  w.orc->eGroup = 1;
  // Without this EnterZM stops with "ZM not enabled on this map".
  w.game.zoomBattleNow = 1;
  // -POS takes x y pairs, so 1 1 3 1 means two enemies, at 1 1 and 3 1. SetZMRetreat comes after
  // EnterZM because it fails when there is no exit map.
  EXPECT_EQ(w.RunLines("10 EnterZM\n20 CreateZMEnemies -CTYPE 2 -POS 1 1 3 1\n30 CheckZoom ACTIVE 50\n40 M no\n"
                       "45 GOTO 0\n50 M battle\n60 SetZMRetreat -CREATURE TARGET\n"),
            Lines{"battle"});
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_NE(w.game.GetCreatureAt(1, 1, 0), nullptr);
  EXPECT_NE(w.game.GetCreatureAt(3, 1, 0), nullptr);
  // One for each position pair; the commands that follow leave the value alone.
  EXPECT_EQ(w.game.scriptValueA, 2);
  // Read while the battle still runs, because x and y are needed after ExitZM to find the
  // retreated creature. Starting at 0 makes a call that fills in nothing fail the map check.
  int map = 0, x = 0, y = 0;
  w.game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 1);
  // An ASSERT, as the next line goes through this pointer.
  ASSERT_NE(w.game.GetExitMapBuffer(), nullptr);
  EXPECT_EQ(w.game.GetExitMapBuffer()->mapGameData->encTable, 0);
  EXPECT_EQ(w.RunLines("10 CheckExitMapBuffer ETAB 0 30\n20 M no\n25 GOTO 0\n30 ExitZM\n40 M back\n"),
            Lines{"back"});
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  // The creature given to SetZMRetreat now stands on map 1, at the exit position saved above.
  CCreature* retreated = w.game.GetCreatureAt(x, y, 0);
  ASSERT_NE(retreated, nullptr);
  EXPECT_TRUE(retreated->stateFlags & CCreature::kStateNoGroupRewards);
  // The game holds the creature's list id here, so the two must agree.
  EXPECT_EQ(w.game.encGroup, retreated->listId);
}

}  // namespace
}  // namespace orvel
