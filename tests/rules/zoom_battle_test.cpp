// Zoom-map battles entered and left in a tiny world: entry refused before
// the world map is left, a failed entry that brings the player back with the
// group's survivors, the survivors a retreat stores, and the escape-craft
// search after a forced retreat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "rules/enemy_groups.h"
#include "script/script_line.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/ai_world.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/item.h"
#include "world/map_object.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel::test {
namespace {

// The AI world (map 1) with zoom map 2 of the given size, one definition
// file choosing it, and the orc's pack of two.
struct ZoomWorld : AIWorld {
  explicit ZoomWorld(int zoomSide) {
    std::vector<std::uint16_t> cells(static_cast<std::size_t>(zoomSide * zoomSide), kGround);
    dir.Write("DATA1/2.map", MapFileBytes(zoomSide, zoomSide, cells));
    dir.Write("DATA1/map2.dat", "AIATTACKTYPE: 1\n");
    dir.Write("DATA1/zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 2\n");
    dir.Write("DATA1/egroup0.dat", "GROUP: 1 1\nP: 2\n");
    orc->eGroup = 1;
    orc->aiMode = kAIHostile;
    PC(1, 2);
    wolf = Add(2, 2, 3);
    ClearCapturedText();
  }
  // A stored record of one survivor for the orc's group.
  void StoreSurvivor() {
    auto* info = new ZMEncInfo;
    info->total = 2;
    info->specs = new CVPList;
    info->specs->Init(1);
    int pos = 0;
    info->specs->AddFree(&pos, new ZMEncSpec{kOrc, 1});
    game.encGroup = wolf->listId;
    game.StoreZMEncInfo(info);
  }
  // As the attack starts it, without the redraw this world cannot do.
  int Enter(CCreature* c, int attacker) {
    game.encGroup = c->listId;
    CZMEnterOptions quiet;
    quiet.fromScript = 1;
    return game.DoStaticZoomMap(c->x, c->y, c->defId, 0, attacker, 0, &quiet);
  }
  int StoredFor(std::uint16_t group) const {
    if (!game.zmEncList) return -1;
    for (CVPILinkedListNode* n = game.zmEncList->GetHead(); n; n = n->next)
      if (n->id == group) return SumSpecs(static_cast<ZMEncInfo*>(n->pointer)->specs);
    return -1;
  }
  CCreature* wolf = nullptr;
};

TEST(ZoomBattle, ATooSmallZoomMapIsRefusedBeforeTheWorldMapIsLeft) {
  ZoomWorld w(3);
  w.StoreSurvivor();
  const std::uint32_t serial = w.game.mapSerial;
  EXPECT_EQ(w.game.StartZoomMap(w.wolf->x, w.wolf->y, w.wolf, 1), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (DoStaticZoomMap): Zoom map 2 is too small for its enemies",
                                        "ERROR (DoStaticZoomMap): Failed to create map"}));
  EXPECT_EQ(w.game.mapSerial, serial);
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{1, 2}));
  EXPECT_EQ(w.game.zoomEnemyCount, 0);
  EXPECT_EQ(w.StoredFor(w.wolf->listId), 1);
  int map = 0, x = 0, y = 0;
  w.game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 0);
}

TEST(ZoomBattle, AnEntryThatFailsAfterLeavingBringsThePlayerBack) {
  ZoomWorld w(5);
  w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
  w.game.mapGameData->save = 1;
  w.StoreSurvivor();
  // A display too small to lock fails the entry once the zoom map is in.
  CMDisplay tiny;
  tiny.Init(0, 0, 2, 2, 1);
  tiny.SetTileSet(&w.tiles, nullptr);
  w.game.optionBits |= kOptZMScreenLock;
  w.game.ohDisplay = &tiny;
  EXPECT_EQ(w.game.StartZoomMap(w.wolf->x, w.wolf->y, w.wolf, 1), 0);
  const Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (DoStaticZoomMap): Failed to create map");
  w.game.ohDisplay = &w.display;
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{1, 2}));
  EXPECT_EQ(w.game.zoomEnemyCount, 0);
  // The group's creature and its survivors are still there.
  CCreature* again = w.game.GetCreatureAt(2, 2, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(w.StoredFor(again->listId), 1);
}

TEST(ZoomBattle, AZoomMapUnderHalfTheViewIsLockedAndTheBattleStarts) {
  ZoomWorld w(5);
  // An 11 x 11 view over the 5 x 5 zoom map: the view stops at the map's
  // last cell (4, 4) and the whole map is on the screen.
  ASSERT_EQ(w.display.Init(0, 0, 11, 11, 1), 1);
  w.game.optionBits |= kOptZMScreenLock;
  ASSERT_EQ(w.Enter(w.wolf, 1), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.zoomEnemyCount, 2);
  int x = -1, y = -1;
  w.display.GetCenterPos(&x, &y);
  EXPECT_EQ((Pos{x, y}), (Pos{4, 4}));
  EXPECT_EQ(w.game.screenLock, 1);
  EXPECT_EQ(w.game.fixedView, 1);
  // The player at (2, 3), shown at the centre cell (5, 5) less the offset.
  EXPECT_EQ((Pos{w.game.lockCol, w.game.lockRow}), (Pos{3, 4}));
}

TEST(ZoomBattle, ADeepGroupLeavesTheHerosStartCellFree) {
  ZoomWorld w(5);
  // Seven in rows of three from the top: the third row is the player's.
  w.dir.Write("DATA1/egroup0.dat", "GROUP: 1 1\nP: 7\n");
  ASSERT_EQ(w.Enter(w.wolf, 1), 1);
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{2, 3}));
  EXPECT_EQ(w.game.zoomEnemyCount, 7);
  std::vector<Pos> placed;
  for (int i = 1; i <= w.game.creatures->GetCount(); ++i)
    if (const auto* c = static_cast<const CCreature*>(w.game.creatures->GetByIndex(i - 1))) placed.push_back(At(c));
  // Rows of 3 from (2, 1), three deep: the player's cell (2, 3) is the
  // deepest row's first place, passed over; the row goes on -1, +1, the next
  // rows 0, +1, -1 and 0, -1 as they would with it taken.
  EXPECT_EQ(placed, (std::vector<Pos>{{1, 3}, {3, 3}, {2, 2}, {3, 2}, {1, 2}, {2, 1}, {1, 1}}));
  EXPECT_EQ(w.game.GetCreatureAt(2, 3, 0), nullptr);
}

TEST(ZoomBattle, EntryPlacesThePackAndARetreatStoresTheSurvivors) {
  ZoomWorld w(5);
  w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
  w.game.mapGameData->save = 1;
  const std::uint16_t group = w.wolf->listId;
  ClearCapturedText();
  ASSERT_EQ(w.Enter(w.wolf, 1), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  // The player at the bottom edge's start, the pack in a row from the top's.
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{2, 3}));
  ASSERT_NE(w.game.GetCreatureAt(2, 1, 0), nullptr);
  ASSERT_NE(w.game.GetCreatureAt(1, 1, 0), nullptr);
  EXPECT_EQ(w.game.zoomEnemyCount, 2);
  EXPECT_EQ(w.game.zoomCounterA, 1);
  EXPECT_EQ(w.game.zoomCounterB, 2);
  EXPECT_EQ(w.game.encGroup, group);
  // One falls; the player leaves over the edge: no threat can reach the
  // cell once the other is gone too, so take it off as well and retreat
  // forced, keeping one in the record.
  CCreature* first = w.game.GetCreatureAt(2, 1, 0);
  ASSERT_TRUE(w.game.RemoveCreature(first));
  ++w.game.killCount;
  ClearCapturedText();
  ASSERT_EQ(w.game.ZoomRetreat(1), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{1, 2}));
  EXPECT_EQ(w.game.zoomEnemyCount, 0);
  // (This world cannot redraw, which the return only reports.)
  EXPECT_EQ(TakeCapturedLines().front(), "The orc group chases you!");
  EXPECT_EQ(w.StoredFor(group), 1);
  // The next battle with the group has exactly the one survivor.
  CCreature* orc = w.game.GetCreatureAt(2, 2, 0);
  ASSERT_NE(orc, nullptr);
  ASSERT_EQ(w.Enter(orc, 2), 1);
  EXPECT_EQ(w.game.zoomEnemyCount, 1);
  EXPECT_EQ(w.game.zoomCounterB, 2);
  EXPECT_EQ(w.StoredFor(group), -1);
}

// However the player leaves the zoom map the battle is over: no battle runs
// on the world map and the next attack there starts one.
TEST(ZoomBattle, EveryWayOffTheZoomMapEndsTheBattle) {
  const struct {
    const char* way;
    void (*leave)(ZoomWorld&);
  } kWays[] = {
      {"victory", [](ZoomWorld& w) { w.game.killCount = w.game.zoomEnemyCount, w.game.ZoomAttackResult(0); }},
      {"retreat", [](ZoomWorld& w) { w.game.ZoomRetreat(1); }},
      {"ExitZM",
       [](ZoomWorld& w) {
         w.dir.Write("DATA1/s.dat", "SCRIPT: 1\n1 ExitZM\n");
         w.game.RunScript("s.dat", 0);
       }},
      {"a teleport", [](ZoomWorld& w) { w.game.ChangeMapPos(1, 1, 2, 0); }},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.way);
    ZoomWorld w(5);
    w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
    w.game.mapGameData->save = 1;
    CCreature* next = w.Add(0, 0, kAIHostile);
    ASSERT_EQ(w.Enter(w.wolf, 1), 1);
    ASSERT_EQ(w.game.zoomEnemyCount, 2);
    way.leave(w);
    EXPECT_EQ(w.game.CurrentMapId(), 1);
    EXPECT_EQ(w.game.zoomEnemyCount, 0);
    next = w.game.GetCreatureAt(0, 0, 0);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(w.Enter(next, 1), 1);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.zoomEnemyCount, 2);
  }
}

TEST(ZoomBattle, AGroupPastItsMoraleWithdrawsWhenThePlayerRetreats) {
  for (const bool disband : {true, false}) {
    SCOPED_TRACE(disband ? "disbands" : "chases");
    ZoomWorld w(5);
    w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
    w.game.mapGameData->save = 1;
    const std::uint16_t group = w.wolf->listId;
    ASSERT_EQ(w.Enter(w.wolf, 1), 1);
    w.game.aiBits = disband ? kAIDoGroupDisband : 0;
    w.game.moraleThreshold = 1;
    w.game.killCount = 1;
    ClearCapturedText();
    ASSERT_EQ(w.game.ZoomRetreat(1), 1);
    EXPECT_EQ(TakeCapturedLines().front(),
              disband ? "The orc group also withdraws" : "The orc group chases you!");
    EXPECT_EQ(w.game.GetCreatureAt(2, 2, 0) != nullptr, !disband);
    EXPECT_EQ(w.StoredFor(group), disband ? -1 : 2);
  }
}

TEST(ZoomBattle, ADynamicMapPutsAnEnemyFromBehindOnTheBottomEdge) {
  ZoomWorld w(5);
  // Floor 1 everywhere, 7 x 6, walls of tile 2 in the corners.
  w.dir.Write("DATA1/dynmapdef0.dat", "DEFS: 1 7 6\nFLOOR: 1\nWALL: 2\nE:\nTILE: 1\nDTYPE: 5\n");
  w.game.mapGameData->save = 1;
  w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
  // The wolf stands behind the player, who faces north.
  w.game.facing = 0;
  ASSERT_TRUE(w.game.RemoveCreature(w.wolf));
  w.wolf = w.Add(1, 3, kAIHostile);
  w.game.encGroup = w.wolf->listId;
  ClearCapturedText();
  ASSERT_EQ(w.game.StartDynamicZoomMap(w.wolf->x, w.wolf->y, kOrc, 2), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 0);
  EXPECT_EQ(w.game.mapWidth * 100 + w.game.mapHeight, 706);
  // The player at the top edge's start, the pack in a row at the bottom's.
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{3, 1}));
  EXPECT_NE(w.game.GetCreatureAt(3, 4, 0), nullptr);
  EXPECT_NE(w.game.GetCreatureAt(4, 4, 0), nullptr);
  EXPECT_EQ(w.game.zoomEnemyCount, 2);
  EXPECT_EQ(w.game.zoomBattleNow, 0);
  std::uint16_t corner = 0;
  w.game.tileMap->GetArray()->GetCell(&corner, 6, 5);
  EXPECT_EQ(corner, kWall);
  // Victory once both are down: back on the world map where the fight began.
  w.game.killCount = 2;
  EXPECT_EQ(w.game.ZoomAttackResult(0), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{1, 2}));
  EXPECT_EQ(w.game.zoomEnemyCount, 0);
  EXPECT_EQ(w.game.GetCreatureAt(1, 3, 0), nullptr);
}

TEST(ZoomBattle, ItemsLeftOnTheZoomMapComeBackUnlessTheCellRefusesThem) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "carried");
    ZoomWorld w(5);
    w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
    w.game.mapGameData->save = 1;
    auto* coin = new CItemDef;
    coin->SetName("Coin");
    coin->tile = kWalkerTile;
    w.game.itemDefs = std::make_unique<CVPList>();
    w.game.itemDefs->Init(1);
    w.game.itemDefs->Set(1, coin);
    ASSERT_EQ(w.Enter(w.wolf, 1), 1);
    ASSERT_NE(w.game.CreateApplyItem(1, 0, 0), nullptr);
    ASSERT_NE(w.game.CreateApplyItem(1, 4, 4), nullptr);
    // Items lie where the player can walk; a water-only rule refuses land.
    w.game.itemTerrainCap = refused ? kTerrainWater : kTerrainLand;
    w.game.killCount = w.game.zoomEnemyCount;
    ASSERT_EQ(w.game.ZoomAttackResult(0), 1);
    EXPECT_EQ(w.game.CurrentMapId(), 1);
    int onCell = 0;
    for (int i = 0; i < w.game.items->GetCount(); ++i)
      if (auto* item = static_cast<CItem*>(w.game.items->GetByIndex(i)))
        onCell += item->x == w.game.pcX && item->y == w.game.pcY;
    EXPECT_EQ(onCell, refused ? 0 : 2);
    EXPECT_EQ(w.game.GetItemAt(w.game.pcX, w.game.pcY, 0) != nullptr, !refused);
  }
}

TEST(ZoomBattle, GroupSizeFromTheScenarioDiceAndTheMoraleThreshold) {
  ZoomWorld w(5);
  w.orc->eGroup = 0;
  w.game.zoomEnemies = ZoomEnemyDice{2, 6, 0};
  int low = 99, high = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SetRandomSeed(seed);
    ZoomEnemyPlan plan;
    ASSERT_EQ(w.game.PlanZoomEnemies(kOrc, 0, nullptr, &plan), 1);
    EXPECT_EQ(plan.specs, nullptr);
    low = std::min(low, plan.count);
    high = std::max(high, plan.count);
  }
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 12);
  // Dice that come to nothing still bring one enemy.
  w.game.zoomEnemies = ZoomEnemyDice{0, 0, 0};
  ZoomEnemyPlan one;
  ASSERT_EQ(w.game.PlanZoomEnemies(kOrc, 0, nullptr, &one), 1);
  EXPECT_EQ(one.count, 1);
  // A missing definition plans nothing.
  EXPECT_EQ(w.game.PlanZoomEnemies(9, 0, nullptr, &one), 0);
  // The threshold comes from the starting count, unless the kind is fearless.
  ASSERT_EQ(w.game.SetZoomMapCombat(8, nullptr, nullptr, w.orc), 1);
  EXPECT_EQ(w.game.moraleThreshold, w.game.CalcMoraleThreshold(8));
  EXPECT_NE(w.game.moraleThreshold, 0);
  EXPECT_EQ(w.game.zoomCounterA, 1);
  EXPECT_EQ(w.game.findEnemyDistNow, 6);
  w.orc->combatFlags |= 2;
  ASSERT_EQ(w.game.SetZoomMapCombat(8, nullptr, nullptr, w.orc), 1);
  EXPECT_EQ(w.game.moraleThreshold, 0);
}

TEST(ZoomBattle, AForcedRetreatStillLooksForAnEscapeCraft) {
  CVehicleDef boat;  // outlives the world, whose player ends up aboard
  ZoomWorld w(5);
  boat.SetName("Boat");
  boat.hp = 20;
  boat.moveClass = kTerrainLand;
  w.game.PushExitMap(1, 3, 3);
  w.game.zoomEnemyCount = 2;
  w.game.encGroup = 0;
  w.game.zoomLeftVehicle = std::make_unique<CVehicle>();
  w.game.zoomLeftVehicle->def = &boat;
  w.game.zoomLeftVehicle->hp = 0;
  w.game.extraTurns = 0;
  ClearCapturedText();
  w.game.CheckPCVehicle();
  const Lines lines = TakeCapturedLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Your Boat has been destroyed!");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Checking for escape craft..."), lines.end());
  EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{3, 3}));
  EXPECT_EQ(w.game.zoomEnemyCount, 0);
  EXPECT_EQ(w.game.zoomLeftVehicle, nullptr);
  // No craft to board: the player goes down with the wreck, one turn on.
  EXPECT_EQ(w.game.PCCreature()->hp, 0);
  EXPECT_EQ(w.game.extraTurns, 1);
}

// An ambush on a cell of the world map, a trigger that fires only after a
// move: the battle it leads to, begun by its own script or by a creature
// in the same turn, is no move. Back from the victory, a turn spent
// without a step (an attack at nothing) starts no new battle; stepping off
// the cell and onto it again springs the ambush again.
TEST(ZoomBattle, AMoveOnlyAmbushWaitsForAStepAfterTheBattle) {
  const struct {
    const char* way;
    const char* script;  // the trigger's
    bool wolf;           // a wolf east of the cell attacks in the creature pass
  } kWays[] = {
      {"the trigger's script", "SCRIPT: 3\n1 Message \"Ambush!\"\n2 EnterZM\n3 InitZMEnemies 1\nEND\n", false},
      {"a creature in the pass", "SCRIPT: 1\n1 Message \"Ambush!\"\nEND\n", true},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.way);
    ZoomWorld w(5);
    w.dir.Write("DATA1/map1.dat", "AIATTACKTYPE: ZOOM\nTRIGGERLIST: 1\n");
    w.dir.Write("DATA1/triglist1.dat", std::string("LIST: 1\nT: 1\n") + way.script + "MOVEONLY\nP: 2 2\n");
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.displayOn = 0;  // nothing is drawn
    w.game.pc->creatureDef->maxHP = 10;
    w.game.pc->creature->hp = 10;
    w.game.npcAIOn = 1;
    w.game.mapJustEntered = 0;
    w.PC(1, 2);
    w.game.PlacePCCreature();
    if (way.wolf) {
      CCreature* wolf = w.Add(3, 2, kAIHostile);
      wolf->aiDist = 1;  // waits until the player is beside it
    }
    const auto ambushes = [] {
      const Lines lines = TakeCapturedLines();
      ClearCapturedText();
      return std::count(lines.begin(), lines.end(), "Ambush!");
    };
    const auto win = [&w] {
      ASSERT_EQ(w.game.CurrentMapId(), 2);
      ASSERT_NE(w.game.zoomEnemyCount, 0);
      w.game.killCount = w.game.zoomEnemyCount;
      w.game.ZoomAttackResult(1);
      ASSERT_EQ(w.game.CurrentMapId(), 1);
    };
    ClearCapturedText();
    EXPECT_EQ(w.game.MoveDir(1, 0, "EAST"), 1);
    EXPECT_EQ(ambushes(), 1);
    win();
    EXPECT_EQ((Pos{w.game.pcX, w.game.pcY}), (Pos{2, 2}));
    EXPECT_EQ(ambushes(), 0);
    EXPECT_EQ(w.game.DoTurn(), 1);
    EXPECT_EQ(ambushes(), 0);
    EXPECT_EQ(w.game.CurrentMapId(), 1);
    EXPECT_EQ(w.game.zoomEnemyCount, 0);
    EXPECT_EQ(w.game.MoveDir(-1, 0, "WEST"), 1);
    EXPECT_EQ(ambushes(), 0);
    EXPECT_EQ(w.game.MoveDir(1, 0, "EAST"), 1);
    EXPECT_EQ(ambushes(), 1);
    if (!way.wolf) win();  // the wolf is gone with the first battle's victory
  }
}

// The player's answer to the retreat question.
class ZoomRetreatKeys : public KeyFixture {};

TEST_F(ZoomRetreatKeys, NoAndAnEscapeWithoutAThreat) {
  ZoomWorld w(5);
  w.dir.Write("DATA1/map1.dat", "SAVE: 1\n");
  w.game.mapGameData->save = 1;
  ASSERT_EQ(w.Enter(w.wolf, 1), 1);
  // No: the player stays, no time passes.
  Key('N');
  EXPECT_EQ(w.game.ZoomRetreat(0), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 2);
  EXPECT_EQ(w.game.zoomEnemyCount, 2);
  // Yes, with enemies that cannot come onto the player's cell: no roll, and
  // the retreat succeeds.
  w.orc->moveClass = kTerrainWater;
  ClearCapturedText();
  Key('Y');
  EXPECT_EQ(w.game.ZoomRetreat(0), 1);
  EXPECT_EQ(w.game.CurrentMapId(), 1);
  for (const std::string& line : TakeCapturedLines()) {
    EXPECT_EQ(line.find("escape route"), std::string::npos) << line;
  }
  EXPECT_EQ(w.game.zoomEnemyCount, 0);
}

// The escape weights are summed wide: creatures of 4,000,000 experience a
// step away weigh more than those further off, and a sum past the int is
// held at its top instead of wrapping to an easy escape.
TEST_F(ZoomRetreatKeys, EscapeWeightsOfGreatFoesAreSummedWide) {
  const struct {
    std::int32_t xp;
    int target;
  } cases[] = {
      // D = 9 - 2 = 7, K = 150: w = xp + 5, then w + ((7 - d) x 150 x w / 100) / 6
      // for the foe at d 1 (10,000,012) and the one at d 5 (6,000,007).
      {4000000, 10 + 10000012 + 6000007},
      {2147483647, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xp);
    ZoomWorld w(9);
    ASSERT_EQ(w.Enter(w.wolf, 1), 1);
    w.orc->xp = c.xp;
    w.game.retreatCheckXP = 1;
    w.game.verbosity = 3;
    // The turn a failed escape costs leaves the hero standing.
    w.game.pc->creatureDef->maxHP = 100;
    w.game.PCCreature()->hp = 100;
    std::vector<CCreature*> foes;
    for (int i = 0; i < w.game.creatures->GetCount(); ++i)
      if (auto* foe = static_cast<CCreature*>(w.game.creatures->GetByIndex(i))) foes.push_back(foe);
    ASSERT_EQ(foes.size(), 2u);
    foes[0]->x = foes[1]->x = static_cast<std::int16_t>(w.game.pcX);
    foes[0]->y = static_cast<std::int16_t>(w.game.pcY - 1);
    foes[1]->y = static_cast<std::int16_t>(w.game.pcY - 5);
    ToggleDebugMessages();
    // The first seed whose roll is neither critical.
    unsigned seed = 1;
    for (SetRandomSeed(seed); RandomInt(1, 100) % 99 == 1; SetRandomSeed(++seed)) {
    }
    SetRandomSeed(seed);
    Key('Y');
    ClearCapturedText();
    EXPECT_EQ(w.game.ZoomRetreat(0), 1);
    int target = -1;
    for (const std::string& line : TakeCapturedLines()) {
      int r = 0, m = 0;
      if (std::sscanf(line.c_str(), "DBG: Retreat roll: %d  Modified: %d  Target: %d", &r, &m, &target) == 3) break;
    }
    ToggleDebugMessages();
    EXPECT_EQ(target, c.target);
    EXPECT_EQ(w.game.CurrentMapId(), 2);  // no escape
  }
}

}  // namespace
}  // namespace orvel::test
