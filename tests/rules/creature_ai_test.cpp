#include <gtest/gtest.h>

#include "rules/g_effect.h"
#include "rules/resistances.h"
#include "tests/rules/ai_world.h"
#include "world/vehicle.h"

namespace orvel::test {
namespace {

TEST(CreatureAI, EachBehaviourTakesItsStep) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    Pos from, pc;
    std::uint8_t moveType, diagonal;
    Pos expected;
    int result;
    std::uint8_t modeAfter;
  } cases[] = {
      {"static stays", kAIStatic, {1, 1}, {5, 3}, 1, 1, {1, 1}, 2, kAIStatic},
      {"inactive stays", kAIInactive, {1, 1}, {5, 3}, 1, 1, {1, 1}, 2, kAIInactive},
      {"follow goes diagonal", kAIFollow, {1, 1}, {5, 3}, 1, 1, {2, 2}, 2, kAIFollow},
      {"follow x first without diagonals", kAIFollow, {1, 1}, {5, 3}, 1, 0, {2, 1}, 2, kAIFollow},
      {"follow straight down", kAIFollow, {3, 0}, {3, 4}, 1, 0, {3, 1}, 2, kAIFollow},
      {"hostile in reach attacks", kAIHostile, {1, 1}, {3, 1}, 1, 0, {2, 1}, 2, kAIAttack},
      {"retreat moves away", kAIRetreat, {3, 2}, {4, 2}, 1, 0, {2, 2}, 2, kAIRetreat},
      {"cornered retreats", kAICornered, {3, 2}, {3, 3}, 1, 0, {3, 1}, 2, kAIRetreat},
      {"enraged closes in", kAIEnraged, {0, 0}, {0, 3}, 1, 0, {0, 1}, 2, kAIEnraged},
      {"player's own mode is an error", kAIPlayer, {1, 1}, {5, 3}, 1, 0, {1, 1}, 0, kAIPlayer},
      {"left the map is an error", kAIOffMap, {1, 1}, {5, 3}, 1, 0, {1, 1}, 0, kAIOffMap},
      {"no behaviour is an error", kAINone, {1, 1}, {5, 3}, 1, 0, {1, 1}, 0, kAINone},
  };
  for (const Case& c : cases) {
    AIWorld w;
    w.PC(c.pc.x, c.pc.y);
    w.game.moveTypeNow = c.moveType;
    w.game.diagonalNow = c.diagonal;
    CCreature* orc = w.Add(c.from.x, c.from.y, c.mode);
    ASSERT_NE(orc, nullptr);
    EXPECT_EQ(w.game.NPCTurn(orc), c.result) << c.what;
    EXPECT_EQ(At(orc), c.expected) << c.what;
    EXPECT_EQ(orc->aiMode, c.modeAfter) << c.what;
    if (!(c.expected == c.from)) {
      EXPECT_EQ(w.game.GetCreatureAt(c.expected.x, c.expected.y, 0), orc) << c.what;
      EXPECT_EQ(w.game.GetCreatureAt(c.from.x, c.from.y, 0), nullptr) << c.what;
    }
  }
}

TEST(CreatureAI, WanderersStayNearHomeAndIdleByChance) {
  AIWorld w;
  w.PC(6, 4);
  CCreature* orc = w.Add(3, 2, kAIWander);
  orc->aiDist = 1;
  w.game.aiNoWanderFreq = 0;  // every turn a step
  SetRandomSeed(7);
  for (int turn = 0; turn < 30; ++turn) {
    Pos before = At(orc);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(std::abs(orc->x - before.x) + std::abs(orc->y - before.y), 1) << "turn " << turn;
    EXPECT_LE(std::abs(orc->x - 3), 1);
    EXPECT_LE(std::abs(orc->y - 2), 1);
  }
  // With a large idle frequency it mostly stands still.
  w.game.aiNoWanderFreq = 200;
  int moves = 0;
  for (int turn = 0; turn < 50; ++turn) {
    Pos before = At(orc);
    w.game.NPCTurn(orc);
    if (!(At(orc) == before)) ++moves;
  }
  EXPECT_LT(moves, 10);
}

TEST(CreatureAI, StepsRespectWallsThePlayerAndTheEdges) {
  AIWorld w({".......", "..#....", ".......", ".......", "......."});
  w.PC(3, 0);
  CCreature* orc = w.Add(2, 2, kAIFollow);
  // Straight north is the wall; without side-steps the default style is stuck.
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  EXPECT_EQ(At(orc), (Pos{3, 2}));  // east first, then north
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  EXPECT_EQ(At(orc), (Pos{3, 1}));
  // A follower next to the player stays: the player's cell is blocked.
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  EXPECT_EQ(At(orc), (Pos{3, 1}));
  EXPECT_EQ(w.game.NPCMove(orc, 3, 0), 0);  // the player's cell
  EXPECT_EQ(w.game.NPCMove(orc, 2, 1), 0);  // the wall
  EXPECT_EQ(w.game.NPCMove(orc, 3, 1), 0);  // its own cell
  w.Add(4, 1, kAIStatic);
  EXPECT_EQ(w.game.NPCMove(orc, 4, 1), 0);  // another creature
  EXPECT_EQ(w.game.CheckCreaturePosBlocked(kTerrainLand, 4, 1), 1);
  EXPECT_EQ(w.game.CheckCreaturePosBlocked(kTerrainLand, 3, 0), 1);
  EXPECT_EQ(w.game.CheckCreaturePosBlocked(kTerrainLand, 2, 1), 1);
  EXPECT_EQ(w.game.CheckCreaturePosBlocked(kTerrainLand, 5, 3), 0);
  // Off a map without border records nobody moves.
  CCreature* edge = w.Add(0, 4, kAIStatic);
  EXPECT_EQ(w.game.NPCMove(edge, -1, 4), 0);
  EXPECT_EQ(w.game.NPCMove(edge, 0, 5), 0);
  EXPECT_EQ(At(edge), (Pos{0, 4}));
}

TEST(CreatureAI, PathStylesAroundAWall) {
  // A wall in column 2 from row 1 to 3 between the creature and the player.
  const std::vector<std::string> rows = {".......", "..#....", "..#....", "..#....", "......."};
  {
    // Style 4 side-steps, remembers the side and keeps going until it is past.
    AIWorld w(rows);
    w.PC(5, 2);
    w.game.moveTypeNow = 4;
    CCreature* orc = w.Add(1, 2, kAIFollow);
    SetRandomSeed(3);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    ASSERT_EQ(orc->x, 1);
    const int side = orc->y - 2;
    ASSERT_TRUE(side == 1 || side == -1);
    EXPECT_EQ(orc->aiDir, side < 0 ? 1 : 3);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{1, 2 + 2 * side}));
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{2, 2 + 2 * side}));
    EXPECT_EQ(orc->aiDir, 0);
    for (int turn = 0; turn < 6; ++turn) EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_GE(orc->x, 3);  // past the wall
  }
  {
    // Style 5 does not side-step past a blocking terrain, style 6 does.
    AIWorld w(rows);
    w.PC(5, 2);
    w.game.moveTypeNow = 5;
    CCreature* orc = w.Add(1, 2, kAIFollow);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{1, 2}));
    w.game.moveTypeNow = 6;
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(orc->x, 1);
    EXPECT_EQ(std::abs(orc->y - 2), 1);
    EXPECT_EQ(orc->aiDir, 2);  // horizontal first next time
  }
  {
    // Style 3 side-steps, style 2 does not.
    AIWorld w(rows);
    w.PC(5, 2);
    w.game.moveTypeNow = 2;
    CCreature* orc = w.Add(1, 2, kAIFollow);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{1, 2}));
    w.game.moveTypeNow = 3;
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(orc->x, 1);
    EXPECT_EQ(std::abs(orc->y - 2), 1);
  }
}

TEST(CreatureAI, InvalidRememberedSideStepIsAnError) {
  AIWorld w({".......", "..#....", "..#....", "..#....", "......."});
  w.PC(5, 2);
  w.game.moveTypeNow = 4;
  CCreature* orc = w.Add(1, 2, kAIFollow);
  orc->aiDir = 9;
  EXPECT_EQ(w.game.NPCTurn(orc), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (NPCMoveAI4): Invalid alt dir 9"});
}

TEST(CreatureAI, RetreatLeavesTheMapOrTurnsOnItsPursuer) {
  {
    // Type 1: off a non-wrapping edge it leaves, and the pass removes it.
    AIWorld w;
    w.SetBorder(kSlotWest, kBorderLinkExit);
    w.game.aiRetreatType = 1;
    w.PC(2, 2);
    CCreature* orc = w.Add(0, 2, kAIRetreat);
    EXPECT_EQ(w.game.ProcessNPCs(1), 2);
    EXPECT_EQ(w.game.creatures->Get(1), nullptr);
    EXPECT_EQ(w.game.GetCreatureAt(0, 2, 0), nullptr);
    EXPECT_EQ(w.game.killCount, 1);
    // No class to check a level against: the experience is still counted.
    EXPECT_EQ(TakeCapturedLines(),
              (Lines{"Orc retreated!", "WARNING (ApplyXP): Could not check level up (no class)"}));
    (void)orc;
  }
  {
    // Type 1 boxed in a corner: cornered.
    AIWorld w({".#.....", "##.....", ".......", ".......", "......."});
    w.game.aiRetreatType = 1;
    w.PC(1, 2);
    CCreature* orc = w.Add(0, 0, kAIRetreat);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{0, 0}));
    EXPECT_EQ(orc->aiMode, kAICornered);
  }
  {
    // Type 0: stays at the edge and turns enraged on the third retreat turn.
    AIWorld w;
    w.SetBorder(kSlotWest, kBorderLinkExit);
    w.PC(2, 2);
    CCreature* orc = w.Add(0, 2, kAIRetreat);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(orc->aiMode, kAIRetreat);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(orc->aiMode, kAIEnraged);
    EXPECT_EQ(At(orc), (Pos{0, 2}));
  }
}

TEST(CreatureAI, WrappingEdgesGiveTheShorterWay) {
  AIWorld w;
  w.SetBorder(kSlotWest, kBorderLinkWrap);
  w.SetBorder(kSlotEast, kBorderLinkWrap);
  w.PC(5, 2);
  CCreature* orc = w.Add(0, 2, kAIFollow);
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  EXPECT_EQ(At(orc), (Pos{6, 2}));
  EXPECT_EQ(w.game.GetCreatureAt(6, 2, 0), orc);
}

TEST(CreatureAI, HostileRadiusDelayAndMerchant) {
  {
    AIWorld w;
    w.PC(5, 2);
    CCreature* orc = w.Add(1, 2, kAIHostile);
    orc->aiDist = 3;
    orc->groupId = 4;
    CCreature* friendOrc = w.Add(1, 4, kAIStatic);
    friendOrc->groupId = 4;
    EXPECT_EQ(w.game.NPCTurn(orc), 2);  // 4 away: ignored
    EXPECT_EQ(orc->aiMode, kAIHostile);
    w.PC(4, 2);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(orc->aiMode, kAIAttack);
    EXPECT_EQ(friendOrc->aiMode, kAIAttack);  // the group is provoked
    EXPECT_EQ(At(orc), (Pos{2, 2}));
  }
  {
    // An attack delay of 3 skips three turns after each attack.
    AIWorld w;
    w.orc->attackDelay = 3;
    w.game.verbosity = 1;
    w.PC(2, 2);
    CCreature* orc = w.Add(1, 2, kAIAttack);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(orc->delay, 3);
    w.PC(4, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{1, 2}));
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_EQ(At(orc), (Pos{2, 2}));
  }
  {
    // Diagonal melee only with diagonal moves on; messages by verbosity.
    AIWorld w;
    w.PC(2, 2);
    CCreature* orc = w.Add(1, 1, kAIAttack);
    w.game.verbosity = 4;
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    EXPECT_NE(At(orc), (Pos{1, 1}));  // moved instead of attacking
    EXPECT_EQ(TakeCapturedLines(), Lines{});
    w.game.diagonalNow = 1;
    orc = w.Add(3, 3, kAIAttack);
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    // The attack's own roll and damage lines follow.
    Lines lines = TakeCapturedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Orc attacks you!");
    w.game.verbosity = 1;
    EXPECT_EQ(w.game.NPCTurn(orc), 2);
    lines = TakeCapturedLines();
    EXPECT_TRUE(lines.empty() || lines.front() != "Orc attacks you!");
  }
  {
    // A merchant with the player two cells straight in front stays put.
    AIWorld w;
    w.PC(3, 3);
    CCreature* merchant = w.Add(3, 1, kAIMerchant);
    EXPECT_EQ(w.game.NPCTurn(merchant), 2);
    EXPECT_EQ(At(merchant), (Pos{3, 1}));
    // Away from home it walks back.
    w.PC(2, 3);
    merchant->homeX = 4;
    merchant->homeY = 1;
    EXPECT_EQ(w.game.NPCTurn(merchant), 2);
    EXPECT_EQ(At(merchant), (Pos{4, 1}));
  }
}

TEST(CreatureAI, MerchantStepsBehindItsCounter) {
  // Tile 3 carries effect 1, a counter; it stands at (3, 2) between the
  // merchant at (2, 1) and a customer at (4, 2).
  AIWorld w;
  auto* counterTile = new CTile;
  counterTile->terrainClass = kTerrainLand;
  counterTile->value = 1;
  w.tiles.Add(3, counterTile);
  w.game.mapTiles[3 + 2 * w.game.mapWidth] = 3;
  w.game.effects = std::make_unique<CVPList>();
  w.game.effects->Init(2);
  auto* counter = new CGEffect;
  counter->type = kEffectCounter;
  w.game.effects->Set(1, counter);
  EXPECT_EQ(w.game.CheckCounterTile(4, 3, 2, 1), 1);
  EXPECT_EQ(w.game.CheckCounterTile(0, 3, 2, 1), 0);
  // Two across and one down, with the counter between: the merchant goes to
  // its home column on the customer's row instead of home.
  w.PC(4, 2);
  CCreature* merchant = w.Add(2, 1, kAIMerchant);
  merchant->homeY = 0;
  EXPECT_EQ(w.game.NPCTurn(merchant), 2);
  EXPECT_EQ(At(merchant), (Pos{2, 2}));
  // Without the counter it goes home.
  AIWorld plain;
  plain.PC(4, 2);
  CCreature* other = plain.Add(2, 1, kAIMerchant);
  other->homeY = 0;
  EXPECT_EQ(plain.game.NPCTurn(other), 2);
  EXPECT_EQ(At(other), (Pos{2, 0}));
  w.game.effects->FreeContents<CGEffect>();
}

TEST(CreatureAI, MoveEffectCreaturesStepOntoThePlayer) {
  AIWorld w;
  w.orc->defFlags = 1;  // MOVEEFFECT
  w.PC(3, 2);
  CCreature* orc = w.Add(2, 2, kAIFollow);
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  EXPECT_EQ(At(orc), (Pos{3, 2}));
  // The test has no display to redraw; the script's absence is what counts.
  const Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (NPCMove): Move effect undefined script");
}

// A move-effect script that deletes its own creature's definition and then
// fails: the failure line still names the script.
TEST(CreatureAI, MoveEffectScriptMayDeleteItsDefinition) {
  AIWorld w;
  w.orc->defFlags = 1;  // MOVEEFFECT
  w.orc->refId = 9;
  w.dir.Write("DATA1/script9.dat", "SCRIPT: 2\n1 DeleteCreatureDef 2\n2 Test\n");
  w.PC(3, 2);
  CCreature* orc = w.Add(2, 2, kAIFollow);
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  const Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (NPCMove): Failed to run move effect script 9");
}

// A move-effect script that deletes the creature stepping onto the player:
// the path that stepped it (each path style) touches it no more.
TEST(CreatureAI, MoveEffectScriptMayDeleteTheCreature) {
  for (std::uint8_t moveType : {1, 4, 5}) {
    AIWorld w;
    w.game.moveTypeNow = moveType;
    w.orc->defFlags = 1;  // MOVEEFFECT
    w.orc->refId = 9;
    w.dir.Write("DATA1/script9.dat", "SCRIPT: 1\n1 RemoveMapObj Creature 1 -DELETE\n");
    w.PC(3, 2);
    CCreature* orc = w.Add(2, 2, kAIFollow);
    EXPECT_EQ(w.game.NPCTurn(orc), 2) << int{moveType};
    EXPECT_EQ(w.game.creatures->GetByIndex(0), nullptr) << int{moveType};
  }
}

TEST(CreatureAI, BlockedAttackersHitTheParkedVehicle) {
  AIWorld w({".......", ".......", "...#...", ".......", "......."});
  CVehicleDef boat;
  boat.SetName("Boat");
  boat.hp = 20;
  w.game.zoomLeftVehicle = std::make_unique<CVehicle>();
  w.game.zoomLeftVehicle->def = &boat;
  w.game.zoomLeftVehicle->hp = 20;
  w.orc->dmgCount = 1;
  w.orc->dmgSides = 1;
  w.orc->dmgBonus = 2;  // always 3
  w.game.verbosity = 3;
  CCreature* orc = w.Add(2, 2, kAIAttack);
  EXPECT_EQ(w.game.NPCAttackVehicle(orc, 1, 0), 1);
  EXPECT_EQ(w.game.zoomLeftVehicle->hp, 17);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Orc ATTACKS Boat"}));
  EXPECT_EQ(CapturedPartialLine(), "Damage: 3  HP: 17/20");
  ClearCapturedText();
  // Nothing blocks the way: nothing is hit; an ally never hits it.
  EXPECT_EQ(w.game.NPCAttackVehicle(orc, -1, 0), 1);
  orc->attitude = CCreature::kAttPlayerEnemies;
  EXPECT_EQ(w.game.NPCAttackVehicle(orc, 1, 0), 1);
  EXPECT_EQ(w.game.zoomLeftVehicle->hp, 17);
  // The turn does it when the map allows it and the creature cannot move.
  orc->attitude = 0;
  w.game.mapGameData->aiAttackMapVehicle = 1;
  w.game.moveTypeNow = 5;
  w.game.verbosity = 4;
  w.PC(5, 2);
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  EXPECT_EQ(At(orc), (Pos{2, 2}));
  EXPECT_EQ(w.game.zoomLeftVehicle->hp, 14);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Orc attacks Boat!", ""}));
  EXPECT_EQ(CapturedPartialLine(), "Damage: 3  HP: 14/20");
  ClearCapturedText();
  w.game.zoomLeftVehicle.reset();
}

TEST(CreatureAI, StatSheet) {
  AIWorld w;
  w.orc->ac = 4;
  w.orc->ab = 2;
  w.orc->dmgCount = 1;
  w.orc->dmgSides = 6;
  w.orc->dmgBonus = 1;
  w.orc->range = 3;
  CCreature* orc = w.Add(1, 1, kAIStatic);
  orc->hp = 4;
  orc->delay = 2;
  EXPECT_EQ(w.game.ShowCreatureStats(orc), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"NAME: Orc", "Condition: GOOD", "Delay: 2", "HP: 4/5",
                                        "AC: 4  Attack: 2 (1d6+1)", "Range: 3  Delay: 0", "Saves: 0 0 0", ""}));
  // A resistance group: its number, then its pairs.
  w.dir.Write("DATA1/resistance.dat", "QUILLBARROW977\nLIST: 4\nRG: 2 3\nE: 5 40\nIMMUNE: 6 7\n");
  w.game.resistanceGroups.reset(LoadResistanceListDataFile(1));
  ASSERT_TRUE(w.game.resistanceGroups);
  w.orc->resistance = 2;
  TakeCapturedLines();
  EXPECT_EQ(w.game.ShowCreatureStats(orc), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"NAME: Orc", "Condition: GOOD", "Delay: 2", "HP: 4/5",
                                        "AC: 4  Attack: 2 (1d6+1)", "Range: 3  Delay: 0", "Saves: 0 0 0",
                                        "Resistance: 2", "5: 40, 6: 100, 7: 100", ""}));
}

TEST(CreatureAI, SpecialPowersBeforeTheAttack) {
  AIWorld w;
  auto heal = std::make_unique<CPower>();
  heal->powerType = kPowerHealSelf;
  heal->chance = 100;
  heal->dmgCount = 1;
  heal->dmgSides = 1;
  heal->dmgBonus = 1;  // always 2
  w.orc->power = std::move(heal);
  w.PC(2, 2);
  CCreature* orc = w.Add(1, 2, kAIAttack);
  // At full health the power waits and the creature attacks instead.
  orc->hp = 5;
  w.game.verbosity = 4;
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Orc attacks you!");
  ClearCapturedText();
  orc->hp = 2;
  EXPECT_EQ(w.game.NPCTurn(orc), 2);
  lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Orc uses a power!");
  EXPECT_EQ(orc->hp, 4);
  ClearCapturedText();
  // Zoom-battle mode uses no powers.
  w.game.zoomBattleNow = 1;
  orc->hp = 2;
  w.game.NPCTurn(orc);
  EXPECT_EQ(orc->hp, 2);
  ClearCapturedText();
}

TEST(CreatureAI, WindStopsOrSlowsSailingCreatures) {
  AIWorld w;
  CCreature* orc = w.Add(3, 2, kAIStatic);
  w.orc->wind = 2;  // stopped by a headwind
  w.game.windNow = 2;  // blowing against steps east
  EXPECT_EQ(w.game.NPCMove(orc, 4, 2), 0);
  EXPECT_EQ(w.game.NPCMove(orc, 3, 1), 1);
  w.orc->wind = 1;  // slowed by a headwind
  EXPECT_EQ(w.game.NPCMove(orc, 4, 1), 1);
  EXPECT_EQ(orc->delay, 1);
  w.game.windNow = 5;  // a storm: no sailing at all
  EXPECT_EQ(w.game.NPCMove(orc, 4, 2), 0);
  w.orc->wind = 0;
  EXPECT_EQ(w.game.NPCMove(orc, 4, 2), 1);
  EXPECT_EQ(orc->delay, 1);
}

}  // namespace
}  // namespace orvel::test
