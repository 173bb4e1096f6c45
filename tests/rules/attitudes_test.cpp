/*
 * Checks who counts as peaceful, whom a creature may attack and when a group flees, as decided by
 * its mode, attitude bits, guard flags and group. Some rules run on a bare game; the rest place
 * creatures on a small map through AIWorld and read back their modes, positions and printed lines.
 * The check of one cell comes before the ring search over many, and a whole turn comes last.
 * Settings such as attackClosestNow and findEnemyDistNow are written straight into the game before
 * the calls that depend on them.
 */
#include <gtest/gtest.h>

#include "tests/rules/ai_world.h"

namespace orvel::test {
namespace {

constexpr std::uint8_t kPlayer = CCreature::kAttPlayer, kAll = CCreature::kAttAll,
                       kAlly = CCreature::kAttPlayerEnemies, kDefenders = CCreature::kAttDefenders;

TEST(Attitudes, PeacefulNonHostileAndAttackState) {
  struct Case {
    std::uint8_t mode, attitude;
    // The two nonHostile columns differ for the hostile modes with no attitude bits: they give 0
    // in normal play but 1 in closest mode, while the kPlayer bit keeps a creature hostile in
    // both.
    int peaceful, nonHostileNormal, nonHostileClosest;
    std::uint8_t attackState;
  } cases[] = {
      {kAINone, 0, 1, 1, 1, kAIAttack},
      {kAIStatic, 0, 1, 1, 1, kAIAttack},
      {kAIWander, kPlayer, 1, 1, 1, kAIAttack},
      {kAIMerchant, 0, 1, 1, 1, kAIAttack},
      {13, 0, 1, 1, 1, kAIAttack},
      {kAIHostile, 0, 0, 0, 1, kAIAttack},
      {kAIHostile, kPlayer, 0, 0, 0, kAIAttack},
      {kAIAttack, kAll, 0, 0, 0, kAIAttack},
      {kAIRetreat, 0, 0, 0, 1, kAIRetreat},
      {kAIEnraged, 0, 0, 0, 1, kAIEnraged},
      {kAICornered, 0, 0, 0, 1, kAIEnraged},
      {kAIOffMap, 0, 0, 0, 1, kAIAttack},
  };
  CGame game;
  for (const Case& c : cases) {
    CCreature creature;
    creature.aiMode = c.mode;
    creature.attitude = c.attitude;
    EXPECT_EQ(game.IsNPCPeaceful(&creature), c.peaceful) << int(c.mode);
    game.attackClosestNow = 0;
    EXPECT_EQ(game.IsNPCNonHostile(&creature), c.nonHostileNormal) << int(c.mode);
    game.attackClosestNow = 1;
    EXPECT_EQ(game.IsNPCNonHostile(&creature), c.nonHostileClosest) << int(c.mode);
    // Runs last because it overwrites aiMode, which the checks above read. Retreating and enraged
    // creatures keep their mode, a cornered one becomes enraged, and the other modes in the table
    // turn to kAIAttack.
    game.SetNPCAttackState(&creature);
    EXPECT_EQ(creature.aiMode, c.attackState) << int(c.mode);
  }
}

TEST(Attitudes, ProvokingMarksThePeacefulAndCountsZoomEnemies) {
  AIWorld w;
  CCreature* wanderer = w.Add(1, 1, kAIWander);
  wanderer->attitude = kAlly;
  w.game.zoomEnemyCount = 3;
  w.game.ProvokeNPC(wanderer);
  EXPECT_EQ(wanderer->aiMode, kAIAttack);
  EXPECT_EQ(wanderer->attitude, kPlayer);
  EXPECT_TRUE(wanderer->stateFlags & CCreature::kStatePeaceful);
  EXPECT_EQ(w.game.zoomEnemyCount, 4);
  CCreature* hostile = w.Add(2, 1, kAIHostile);
  // A creature that was hostile already is neither marked as peaceful nor counted again, so the 4
  // stands.
  w.game.ProvokeNPC(hostile);
  EXPECT_FALSE(hostile->stateFlags & CCreature::kStatePeaceful);
  EXPECT_EQ(w.game.zoomEnemyCount, 4);
  // The count stops at its top: it never wraps round to no battle.
  CCreature* another = w.Add(1, 2, kAIWander);
  w.game.zoomEnemyCount = 65535;
  w.game.ProvokeNPC(another);
  EXPECT_EQ(w.game.zoomEnemyCount, 65535);
  // A group, and with flag 0 the guards too; group 0 is nobody's group.
  CCreature* member = w.Add(3, 1, kAIStatic);
  member->groupId = 5;
  CCreature* guard = w.Add(4, 1, kAIStatic);
  guard->guardFlags = CCreature::kGuardDefender;
  CCreature* loner = w.Add(5, 1, kAIStatic);
  // The call returns 1 though nobody is provoked, so the result can't be read as a sign that a
  // creature changed. The loner was given no group, and group 0 must not sweep it up.
  EXPECT_EQ(w.game.ProvokeNPCGroup(0, 1), 1);
  EXPECT_EQ(loner->aiMode, kAIStatic);
  EXPECT_EQ(w.game.ProvokeNPCGroup(5, 1), 1);
  EXPECT_EQ(member->aiMode, kAIAttack);
  EXPECT_EQ(guard->aiMode, kAIStatic);
  // The member attacks already; what this call adds is the guard, picked by its guardFlags since
  // it was given no group. The loner has neither and stays put.
  EXPECT_EQ(w.game.ProvokeNPCGroup(5, 0), 1);
  EXPECT_EQ(guard->aiMode, kAIAttack);
  EXPECT_EQ(loner->aiMode, kAIStatic);
}

TEST(Attitudes, ReputationCombatModeAndMorale) {
  CGame game;
  game.mapGameData = std::make_unique<CMapGameData>();
  game.mapGameData->noRepGroup = 3;
  // Group 3 is the noRepGroup, so its -7 is dropped and the sum is -5 + 2 = -3.
  game.AddReputation(2, -5);
  game.AddReputation(3, -7);
  game.AddReputation(0, 2);
  EXPECT_EQ(game.mapGameData->pcRep, -3);

  // A map type other than 0 overrides the scenario's, and 0 defers to it. The chosen type gives
  // closest for 2, zoom for 3 and neither for 0 or 1, so {3, 2} is zoom and {1, 3} is neither.
  struct ModeCase {
    std::uint8_t mapType, scenarioType, closest, zoom;
  } modes[] = {{0, 2, 1, 0}, {0, 3, 0, 1}, {3, 2, 0, 1}, {2, 3, 1, 0}, {1, 3, 0, 0}, {0, 0, 0, 0}};
  for (const ModeCase& m : modes) {
    game.mapGameData->aiAttackType = m.mapType;
    game.aiAttackType = m.scenarioType;
    // 7 is neither of the expected results, so the call has to write both flags, even one that
    // ends at 0.
    game.attackClosestNow = game.zoomBattleNow = 7;
    game.SetCombatMode();
    EXPECT_EQ(game.attackClosestNow, m.closest) << int(m.mapType) << " " << int(m.scenarioType);
    EXPECT_EQ(game.zoomBattleNow, m.zoom) << int(m.mapType) << " " << int(m.scenarioType);
  }

  // The threshold is what is left of the group after groupRetreat percent is taken off, with a
  // part counted as a whole: 25 percent off 4 leaves 3, 50 percent off 3 leaves 1.5 and gives 2.
  struct ThresholdCase {
    std::uint8_t retreat;
    int count, threshold;
  } thresholds[] = {{25, 4, 3}, {100, 9, 0}, {0, 3, 3}, {50, 3, 2}, {25, 0, 0}, {90, 1, 1}};
  for (const ThresholdCase& t : thresholds) {
    game.groupRetreat = t.retreat;
    EXPECT_EQ(game.CalcMoraleThreshold(t.count), t.threshold) << int(t.retreat) << " " << t.count;
  }
}

TEST(Attitudes, HostileCountAndGroupRetreat) {
  AIWorld w;
  CCreature* a = w.Add(1, 1, kAIHostile);
  CCreature* gone = w.Add(2, 1, kAIHostile);
  CCreature* b = w.Add(3, 1, kAIAttack);
  CCreature* ally = w.Add(4, 1, kAIAttack);
  ally->attitude = kAlly;
  CCreature* calm = w.Add(5, 1, kAIWander);
  ASSERT_TRUE(w.game.RemoveCreature(gone));
  int count = -1;
  bool fearless = false;
  w.game.CountHostileNPCs(&count, &fearless);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(fearless);
  w.game.groupRetreat = 25;
  w.game.SetMoraleThreshold();
  EXPECT_EQ(w.game.moraleThreshold, 2);
  // Only once enough have fallen do the rest flee; allies, the peaceful and
  // the fearless hold.
  CCreatureDef brave;
  brave.combatFlags = 2;
  b->def = &brave;
  w.game.killCount = 1;
  w.game.CheckEnemyMorale();
  EXPECT_EQ(a->aiMode, kAIHostile);
  w.game.killCount = 2;
  w.game.CheckEnemyMorale();
  EXPECT_EQ(a->aiMode, kAIRetreat);
  EXPECT_EQ(b->aiMode, kAIAttack);
  EXPECT_EQ(ally->aiMode, kAIAttack);
  EXPECT_EQ(calm->aiMode, kAIWander);
  // All fearless: the threshold is left alone.
  a->def = &brave;
  w.game.moraleThreshold = 9;
  w.game.SetMoraleThreshold();
  EXPECT_EQ(w.game.moraleThreshold, 9);
  // brave was declared after the world and is destroyed before it, so both creatures go back to
  // the world's own definition rather than point at a dead object.
  b->def = w.orc;
  a->def = w.orc;
}

TEST(Attitudes, WhoIsWhoseTarget) {
  struct Case {
    const char* what;
    std::uint8_t searcherAtt, searcherGuard, searcherGroup;
    std::uint8_t otherMode, otherAtt, otherGuard, otherGroup;
    bool target;
  } cases[] = {
      {"attacks-all spares attacks-all", kAll, 0, 0, kAIHostile, kAll, 0, 0, false},
      {"attacks-all takes the peaceful", kAll, 0, 0, kAIWander, 0, 0, 0, true},
      {"defender hunter takes a guard", kDefenders, 0, 0, kAIStatic, 0, CCreature::kGuardDefender, 0, true},
      {"hostile takes an ally", kPlayer, 0, 0, kAIStatic, kAlly, 0, 0, true},
      {"target group", 0, 0, 6, kAIStatic, 0, 0, 6, true},
      {"peaceful is no target", kAlly, 0, 0, kAIWander, kPlayer, 0, 0, false},
      {"an attacks-all creature is", 0, 0, 0, kAIHostile, kAll, 0, 0, true},
      {"a defender hunter hunts a guard", 0, CCreature::kGuardDefender, 0, kAIHostile, kDefenders, 0, 0, true},
      {"an ally takes the player's enemy", kAlly, 0, 0, kAIHostile, kPlayer, 0, 0, true},
      {"strangers leave each other", 0, 0, 0, kAIHostile, kPlayer, 0, 0, false},
      {"two allies", kAlly, 0, 0, kAIHostile, kAlly, 0, 0, false},
  };
  for (const Case& c : cases) {
    AIWorld w;
    w.PC(6, 4);
    CCreature* searcher = w.Add(2, 2, kAIAttack);
    searcher->attitude = c.searcherAtt;
    searcher->guardFlags = c.searcherGuard;
    searcher->targetGroup = c.searcherGroup;
    CCreature* other = w.Add(3, 2, c.otherMode);
    other->attitude = c.otherAtt;
    other->guardFlags = c.otherGuard;
    other->groupId = c.otherGroup;
    // The 7 must survive: for a cell without the player the function leaves isPC alone, unlike
    // FindNPCTarget, which resets it to 0.
    int isPC = 7;
    EXPECT_EQ(w.game.CheckNPCTargetAt(searcher, 3, 2, &isPC) == other, c.target) << c.what;
    EXPECT_EQ(isPC, 7) << c.what;
  }
  // The player's cell answers to hostile and attacks-all searchers only.
  AIWorld w;
  w.PC(3, 2);
  CCreature* searcher = w.Add(2, 2, kAIAttack);
  int isPC = 0;
  searcher->attitude = kAlly;
  EXPECT_EQ(w.game.CheckNPCTargetAt(searcher, 3, 2, &isPC), nullptr);
  searcher->attitude = kAll;
  EXPECT_EQ(w.game.CheckNPCTargetAt(searcher, 3, 2, &isPC), w.game.PCCreature());
  EXPECT_EQ(isPC, 1);
}

// The search goes outwards by distance. At each distance the straight cells come first, then the
// square ring, walked top, right, bottom, left from its top-left corner. From (3, 2) with radius
// 2, (5, 2) is a straight cell and beats (1, 0), a corner of ring 2.
TEST(Attitudes, RingSearchOrderAndRadius) {
  // Enemies placed around a searcher at (3, 2); the first found is named.
  struct Case {
    const char* what;
    // In each row with two enemies the expected one is placed second, so the order of creation
    // alone can't give the right answer.
    std::vector<Pos> enemies;
    int radius;
    Pos found;  // (-1, -1): none
  } cases[] = {
      {"north before east", {{4, 2}, {3, 1}}, 1, {3, 1}},
      {"west before a corner", {{2, 1}, {2, 2}}, 1, {2, 2}},
      {"corners: top, right, bottom, left", {{2, 3}, {4, 3}}, 1, {4, 3}},
      {"top-left corner before top-right", {{4, 1}, {2, 1}}, 1, {2, 1}},
      {"ring 1 before distance 2", {{3, 0}, {4, 3}}, 2, {4, 3}},
      {"straight 2 before the ring at 2", {{1, 0}, {5, 2}}, 2, {5, 2}},
      {"ring 2: bottom side before left side", {{1, 1}, {4, 4}}, 2, {4, 4}},
      {"ring 2: top side from its corner", {{4, 0}, {1, 0}}, 2, {1, 0}},
      {"outside the radius", {{3, 0}}, 1, {-1, -1}},
  };
  for (const Case& c : cases) {
    AIWorld w;
    w.PC(6, 4);
    w.game.findEnemyDistNow = static_cast<std::uint16_t>(c.radius);
    CCreature* searcher = w.Add(3, 2, kAIAttack);
    searcher->attitude = kAll;
    for (const Pos& p : c.enemies) w.Add(p.x, p.y, kAIStatic);
    int isPC = 5;
    CCreature* found = w.game.FindNPCTarget(searcher, &isPC);
    EXPECT_EQ(isPC, 0) << c.what;
    const Pos where = found ? At(found) : Pos{-1, -1};
    EXPECT_EQ(where, c.found) << c.what;
  }
  // A hostile creature's own smaller radius limits the search.
  AIWorld w;
  w.PC(6, 4);
  w.game.findEnemyDistNow = 3;
  CCreature* searcher = w.Add(3, 2, kAIHostile);
  searcher->attitude = kAll;
  // The enemy at (3, 0) is 2 away: inside the game's 3 but outside this 1. Once the mode is
  // kAIAttack, the creature's own limit no longer applies and the enemy is found.
  searcher->aiDist = 1;
  w.Add(3, 0, kAIStatic);
  EXPECT_EQ(w.game.FindNPCTarget(searcher, nullptr), nullptr);
  searcher->aiMode = kAIAttack;
  EXPECT_NE(w.game.FindNPCTarget(searcher, nullptr), nullptr);
  w.game.findEnemyDistNow = 0;
  EXPECT_EQ(w.game.FindNPCTarget(searcher, nullptr), nullptr);
}

TEST(Attitudes, SearchWrapsAcrossWrappingEdges) {
  AIWorld w;
  w.PC(3, 4);
  w.game.findEnemyDistNow = 1;
  CCreature* searcher = w.Add(0, 2, kAIAttack);
  searcher->attitude = kAll;
  // One step west of x = 0 is x = 6 on this map. The player at (3, 4) is outside radius 1 and
  // can't be found instead.
  CCreature* across = w.Add(6, 2, kAIStatic);
  EXPECT_EQ(w.game.FindNPCTarget(searcher, nullptr), nullptr);
  w.SetBorder(kSlotWest, kBorderLinkWrap);
  EXPECT_EQ(w.game.FindNPCTarget(searcher, nullptr), across);
}

TEST(Attitudes, ClosestModeTurnPicksACreatureTarget) {
  AIWorld w;
  w.PC(6, 4);
  w.game.attackClosestNow = 1;
  w.game.findEnemyDistNow = 3;
  w.game.verbosity = 4;
  CCreature* ally = w.Add(1, 2, kAIAttack);
  ally->attitude = kAlly;
  CCreature* enemy = w.Add(3, 2, kAIHostile);
  enemy->attitude = kPlayer;
  // Too far for melee: the ally steps towards its enemy, not the player.
  EXPECT_EQ(w.game.NPCTurn(ally), 2);
  EXPECT_EQ(At(ally), (Pos{2, 2}));
  EXPECT_EQ(w.game.NPCTurn(ally), 2);
  // The attack's own roll and damage lines follow.
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Orc attacks Orc!");
  EXPECT_EQ(enemy->aiMode, kAIAttack);
  // Nobody in reach and no bits for the player: it waits.
  CCreature* idle = w.Add(0, 0, kAIAttack);
  // From (0, 0) with radius 1 the enemy at (3, 2) is out of reach. The turn still returns 2, as it
  // did for a step and a blow.
  idle->attitude = kAlly;
  w.game.findEnemyDistNow = 1;
  EXPECT_EQ(w.game.NPCTurn(idle), 2);
  EXPECT_EQ(At(idle), (Pos{0, 0}));
}

}  // namespace
}  // namespace orvel::test
