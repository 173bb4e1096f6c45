#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "framework/text_output.h"
#include "framework/vpi_list.h"
#include "graphics/tile_map.h"
#include "shell/game_ui_control.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// A game with a player and nothing else: no map, no displays.
struct PlayerGame {
  CGame game;
  CGameUIControl control;
  PlayerGame() {
    game.uiControl = &control;
    game.pc = std::make_unique<CPC>();
    EXPECT_EQ(game.pc->Init(), 1);
    game.pc->creatureDef->SetName("Ann");
    game.pc->creatureDef->maxHP = 100;
    game.pc->creature->hp = 100;
    game.acceptCommands = 1;
    // Nothing printed before, not even an unfinished prompt, belongs to the case.
    ClearCapturedText();
  }
  CCreature& me() { return *game.pc->creature; }
  void Board(float timeFactor) {
    vehicleDef.timeFactor = timeFactor;
    game.pc->vehicle = std::make_unique<CVehicle>();
    game.pc->vehicle->def = &vehicleDef;
  }
  CVehicleDef vehicleDef;
};

TEST(PlayerTimers, RatesRescaleAndReduce) {
  PlayerGame p;
  CGame& g = p.game;
  // Food: rate 10, 6 turns counted; a vehicle at 0.5 halves both; leaving restores.
  g.food = 10;
  g.SetFoodRate();
  EXPECT_EQ(g.foodRate, 10);
  g.foodTimer = 6;
  p.Board(0.5f);
  g.SetFoodRate();
  EXPECT_EQ(g.foodRate, 5);
  EXPECT_EQ(g.foodTimer, 3);
  g.pc->vehicle.reset();
  g.SetFoodRate();
  EXPECT_EQ(g.foodRate, 10);
  EXPECT_EQ(g.foodTimer, 6);
  // A map's own FOOD: wins; -1 leaves the scenario's.
  g.mapGameData = std::make_unique<CMapGameData>();
  g.mapGameData->food = 4;
  EXPECT_EQ(g.GetBaseTimerRate(), 4);
  g.mapGameData->food = -1;
  EXPECT_EQ(g.GetBaseTimerRate(), 10);

  struct LightCase {
    std::uint8_t rate, points;
    float factor;  // 0: on foot
    std::uint8_t reducedRate, reducedPoints, scaled;
  } cases[] = {
      {2, 5, 0, 4, 1, 4},    // 20 and 5 reduce to 4 and 1
      {3, 2, 0, 15, 1, 15},  // 30 and 2 reduce to 15 and 1
      {2, 5, 0.5f, 4, 1, 2},
      {30, 1, 0, 255, 1, 255},  // 300 stays at the byte's top, 255
  };
  for (const LightCase& c : cases) {
    g.lightRate[0] = c.rate;
    g.lightRate[1] = c.points;
    g.pc->vehicle.reset();
    if (c.factor > 0) p.Board(c.factor);
    g.SetLightRate();
    EXPECT_EQ(g.lightTimerState[0], c.reducedRate) << int(c.rate) << " " << int(c.points);
    EXPECT_EQ(g.lightTimerState[1], c.reducedPoints) << int(c.rate) << " " << int(c.points);
    EXPECT_EQ(g.lightTimerState[2], c.scaled) << int(c.rate) << " " << int(c.points);
  }
}

TEST(PlayerTimers, LightBurnsOnePointEveryFourTurns) {
  PlayerGame p;
  CGame& g = p.game;
  g.food = 10;
  g.lightRate[0] = 2;
  g.lightRate[1] = 5;
  g.SetLightRate();
  g.lightPoints = 3;
  std::vector<int> seen;
  for (int turn = 0; turn < 8; ++turn) {
    g.DoLightTurn();
    seen.push_back(g.lightPoints);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 3, 2, 2, 2, 2, 1}));
}

TEST(WorldTurn, StarvationDamageAndDeath) {
  {
    PlayerGame p;
    p.game.foodRate = 1;
    p.game.noFoodDamage = 50;
    p.game.DoFoodTurn();
    EXPECT_EQ(p.me().hp, 51);
    EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"Starvation damage: 49"});
  }
  {
    PlayerGame p;
    p.game.foodRate = 1;
    p.game.noFoodDamage = 0;
    p.game.DoTurn();
    EXPECT_EQ(p.me().hp, 0);
    std::vector<std::string> lines = TakeCapturedLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ann is dead!"), lines.end());
    EXPECT_EQ(p.game.acceptCommands, 0);
    EXPECT_EQ(p.control.endMenuPending, 1);
    EXPECT_EQ(p.control.saveAllowed, 1);
  }
  {
    // 1 percent of 30 is the minimum of 1; damage past the hit points leaves 0.
    PlayerGame p;
    p.game.pc->creatureDef->maxHP = 30;
    p.me().hp = 1;
    p.game.foodRate = 1;
    p.game.noFoodDamage = 1;
    p.game.DoFoodTurn();
    EXPECT_EQ(p.me().hp, 0);
    p.game.noFoodDamage = 200;
    p.me().hp = 5;
    p.game.DoFoodTurn();
    EXPECT_EQ(p.me().hp, 0);
  }
}

// Without food, a rate of 3 starves the hero on every third turn: the timer
// starts again at each hunger, so the turns between stay fed.
TEST(WorldTurn, HungerComesEveryRateTurns) {
  PlayerGame p;
  p.game.foodRate = 3;
  p.game.noFoodDamage = 1;  // 1 of 100 hit points a hunger
  std::vector<int> hp;
  for (int turn = 0; turn < 7; ++turn) {
    p.game.DoFoodTurn();
    hp.push_back(p.me().hp);
  }
  EXPECT_EQ(hp, (std::vector<int>{100, 100, 99, 99, 99, 98, 98}));
}

// The wind is considered every second turn: the turn after a look passes
// it by, whatever the dice.
TEST(WorldTurn, TheWindIsConsideredEverySecondTurn) {
  PlayerGame p;
  p.game.windNow = 1;
  p.game.windCountdown = 0;
  for (int turn = 0; turn < 6; ++turn) {
    p.game.DoWindTurn();
    EXPECT_EQ(p.game.windCountdown, turn % 2 == 0 ? 1 : 0) << "turn " << turn;
  }
}

TEST(WorldTurn, TurnLoopingAsksAfterTheNinthTurn) {
  PlayerGame p;
  p.game.extraTurns = 12;
  p.game.DoTurn();
  std::vector<std::string> lines = TakeCapturedLines();
  // No key can be read here, so the question is answered "NO" and the loop goes on.
  int asked = 0;
  for (const std::string& line : lines)
    if (line == "Turn looping has reached 8; quit? NO") ++asked;
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(p.game.extraTurns, 0);
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");
  EXPECT_EQ(p.game.acceptCommands, 1);
}

TEST(WorldTurn, NegatedTimeSkipsFoodForItsTurns) {
  PlayerGame p;
  p.game.foodRate = 1;
  p.game.noFoodDamage = 10;
  p.game.negateTurns = 2;
  p.game.DoTurn();
  p.game.DoTurn();
  EXPECT_EQ(p.me().hp, 100);
  p.game.DoTurn();
  EXPECT_EQ(p.me().hp, 91);
}

TEST(Movement, TerrainBlockingRules) {
  PlayerGame p;
  CGame& g = p.game;
  g.terrainGroups = std::make_unique<CVPIList>();
  g.terrainGroups->Init(2, 0);
  auto* group = new CSizedArray;
  auto* classes = static_cast<std::uint16_t*>(group->Alloc(2, sizeof(std::uint16_t)));
  classes[0] = 5;
  classes[1] = 6;
  g.terrainGroups->AddRing(1000, group);
  struct Case {
    int terrain, moveClass, blocked;
  } cases[] = {
      {5, 0, 1},    {5, 1, 1},    {1, 3, 0},    {0, 5, 0},    {2, 5, 0},   {1, 5, 1},
      {6, 2, 0},    {5, 5, 0},    {6, 5, 1},    {6, 1000, 0}, {7, 1000, 1}, {7, 1001, 1},
      {12, 12, 0},  {12, 13, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.CheckTerrainBlocked(c.terrain, c.moveClass), c.blocked) << c.terrain << " " << c.moveClass;
  FreeCVPIListSizedArrays(g.terrainGroups.release());
}

TEST(Movement, StepDirectionsAndWind) {
  PlayerGame p;
  CGame& g = p.game;
  EXPECT_EQ(g.GetStepDir(1, -1), 0);
  EXPECT_EQ(g.GetStepDir(1, 1), 1);
  EXPECT_EQ(g.GetStepDir(-1, 1), 2);
  EXPECT_EQ(g.GetStepDir(-1, -1), 0);
  EXPECT_EQ(g.GetStepDir(-1, 0), 3);
  EXPECT_EQ(g.GetStepDir(0, 0), 255);
  g.windNow = 5;  // calm
  EXPECT_EQ(g.CheckWindBlocked(1, 0), 1);
  EXPECT_EQ(g.CheckWindBlocked(0, 0), 0);
  g.windNow = 2;  // from the east: a headwind for a step east
  EXPECT_EQ(g.CheckWindBlocked(2, 1), 1);
  EXPECT_EQ(g.CheckWindBlocked(1, 1), 0);
  EXPECT_EQ(g.CheckWindSlowed(1, 1), 1);
  EXPECT_EQ(g.CheckWindSlowed(3, 1), 1);
  EXPECT_EQ(g.CheckWindSlowed(2, 1), 0);
  EXPECT_EQ(g.CheckWindSlowed(1, 0), 0);
}

TEST(Movement, CollisionShiftErrors) {
  PlayerGame p;
  CGame& g = p.game;
  int x = 1, y = 1;
  EXPECT_EQ(g.CollisionShift(&x, &y, 0), 1);
  EXPECT_EQ(g.CollisionShift(&x, &y, 9), 0);
  EXPECT_EQ(g.CollisionShift(nullptr, &y, 1), 0);
  EXPECT_EQ(g.BorderCollisionShift(x, y, 1, 6), 0);
  EXPECT_EQ(g.BorderCollisionShift(x, y, 9, 1), 0);
  EXPECT_EQ(g.BorderCollisionShift(x, y, 1, 4), 1);
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"ERROR (CollisionShift): Invalid type 9",
                                      "ERROR (CollisionShift): Position parameters are required",
                                      "ERROR (BorderCollisionShift): Invalid border 6",
                                      "ERROR (BorderCollisionShift): Invalid type 9"}));
}

TEST(Movement, OffMapCellsResolveThroughTheBorders) {
  PlayerGame p;
  CGame& g = p.game;
  // A 3 x 2 map, tiles 1..6 by cell.
  std::uint16_t tiles[6] = {1, 2, 3, 4, 5, 6};
  g.mapTiles = tiles;
  g.mapWidth = 3;
  g.mapHeight = 2;
  g.tileMap = std::make_unique<CTileMap>();
  auto wrap = std::make_unique<CBorderLink>();
  wrap->displayKind = kBorderShowWrap;
  CBorderLink* wrapRecord = g.tileMap->AdoptBorder(std::move(wrap));
  g.tileMap->SetBorder(kSlotEast, wrapRecord);
  auto echo = std::make_unique<CBorderLink>();
  echo->displayKind = kBorderShowEcho;
  CBorderLink* echoRecord = g.tileMap->AdoptBorder(std::move(echo));
  g.tileMap->SetBorder(kSlotNorth, echoRecord);
  g.tileMap->SetBorder(kSlotNorthEast, echoRecord);
  struct Case {
    int x, y, tile, result, wx, wy;
  } cases[] = {
      {1, 1, 5, 0, 1, 1},
      {4, 1, 5, 0, 1, 1},   // east, wrapped
      {10, 0, 2, 0, 1, 0},  // more than one map width off: still on the map
      {2, -1, 3, 1, 2, -1},  // north echoes its edge
      {3, -1, 0, 1, 3, -1},  // a corner echoes nothing
      {-1, 0, 0, 1, -1, 0},  // west has no record
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y, tile = -1;
    EXPECT_EQ(g.ResolveOffMapPos(&x, &y, &tile), c.result) << c.x << "," << c.y;
    EXPECT_EQ(tile, c.tile) << c.x << "," << c.y;
    EXPECT_EQ(x, c.wx) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wy) << c.x << "," << c.y;
  }
  g.mapTiles = nullptr;
}

TEST(Movement, BorderKindsThatCannotBeCrossed) {
  PlayerGame p;
  CGame& g = p.game;
  g.mapWidth = 3;
  g.mapHeight = 3;
  CBorderLink odd;
  odd.linkKind = 7;
  int x = -1, y = 1;
  EXPECT_EQ(g.BorderMove(x, y, &odd, 3, 1), 0);
  CBorderLink link;
  link.linkKind = kBorderLinkLink;  // to map 0
  EXPECT_EQ(g.BorderMove(x, y, &link, 3, 1), 0);
  CBorderLink blocked;
  blocked.message = "A wall of fog.";
  EXPECT_EQ(g.BorderMove(x, y, &blocked, 3, 1), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"", "ERROR (BorderMove): Invalid border type 7", "",
                                                           "ERROR (BorderMove): Link map undefined", "",
                                                           "A wall of fog."}));
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");
  // A WRAP border puts a cell any distance off back onto the map.
  CBorderLink wrap;
  wrap.linkKind = kBorderLinkWrap;
  x = -7;
  y = 4;
  EXPECT_EQ(g.BorderMove(x, y, &wrap, 3, 1), 2);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
}

}  // namespace
}  // namespace orvel
