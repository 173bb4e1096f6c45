// Scripts run inside a map's set-up, a trigger check or a map change may
// change the map again: the rule goes on only with what is still there, and
// a second map change waits until the first has its new map in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/game_ui_control.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/def_records.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Maps 1 and 2 of the things world with the given heads; location
// definition 1 is a door that is used when stood on. The player stands at
// 1 1 of map 1.
struct MapsWorld : ThingsWorld {
  CGameUIControl control;
  MapsWorld(const std::string& map1, const std::string& map2) : ThingsWorld(map1, map2) {
    game.locationDefs = std::make_unique<CVPList>();
    game.locationDefs->Init(1);
    auto* door = new CLocationDef;
    door->id = 1;
    door->SetName("Door");
    door->kind = kLocKindNormal;
    door->locType = kLocTypeNormal;
    door->trigger = 1;
    game.locationDefs->Set(1, door);
    game.uiControl = &control;
    game.pc->creatureDef->SetName("Hero");
    game.pc->creatureDef->maxHP = 10;
    game.pc->creature->hp = 10;
    dir.Write("save/Default1/.keep", "");
    EXPECT_EQ(game.LoadMap(1), 1);
    game.displayOn = 0;
    game.acceptCommands = 1;
    game.mapJustEntered = 0;
    game.pcX = 1;
    game.pcY = 1;
    game.PlacePCCreature();
    TakePrintedLines();
  }
};

class NestedMaps : public KeyFixture {};

// A trigger that takes the player to another map ends the checks of the cell
// left: the arrival cell's trigger fires with the next checks, once.
TEST_F(NestedMaps, ATriggerThatTakesThePlayerAwayEndsTheChecksOfTheCellLeft) {
  MapsWorld w("LLIST: 1\nL: 1 1 1 1; <NULL> 2 1 1 255\nEND\n", "TRIGGERLIST: 2\n");
  w.dir.Write("DATA1/triglist2.dat", "LIST: 1\nT: 1\nSCRIPT: 1\n1 Message \"map 2's cell\"\nEND\nP: 1 1\n");
  w.game.RunPositionTriggers();
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_FALSE(Printed(TakePrintedLines(), "map 2's cell"));
  w.game.RunPositionTriggers();
  EXPECT_EQ(TakePrintedLines(), Lines{"map 2's cell"});
}

// A start encounter's script run by a map's set-up cannot move the player
// off the map half set up.
TEST_F(NestedMaps, AScriptOfAMapsSetUpCannotChangeTheMap) {
  MapsWorld w("", "ENCTABLE: 1\n");
  w.dir.Write("DATA1/enctab1.dat", "ENCTABLE: 1 1 100 1\nENC: 1 SCRIPT 9\nFILL\n");
  w.dir.Write("DATA1/script9.dat", "SCRIPT: 1\n1 Teleport 1 0 0\n");
  ASSERT_EQ(w.game.LoadMap(2), 1);
  EXPECT_TRUE(Printed(TakePrintedLines(), "ERROR (ChangeMapPos): A map change is already in progress"));
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.mapChanging, 0);
}

// Teleport -EXIT takes its place off the exit-map stack before the new map's
// start script, which here moves on and pushes a place of its own.
TEST_F(NestedMaps, TeleportExitKeepsThePlaceTheStartScriptPushes) {
  MapsWorld w("", "STARTSCRIPT: 6\n");
  w.dir.Write("DATA1/script6.dat", "SCRIPT: 2\n1 Teleport 0 4 1\n2 Teleport 0 -1 -1 -ENTER\n");
  w.game.PushExitMap(2, 3, 2);
  w.RunLines("1 Teleport 0 -1 -1 -EXIT\n");
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.returnPoints[0].map, 2);
  EXPECT_EQ(w.game.returnPoints[0].x, 4);
  EXPECT_EQ(w.game.returnPoints[0].y, 1);
  EXPECT_EQ(w.game.returnPoints[1].map, 0);
}

}  // namespace
}  // namespace orvel
