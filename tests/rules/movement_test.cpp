// A step's terrain cost: any cost above 0 owes that many turns and slows the
// step; a cost of 0 is an ordinary step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/tile_map.h"
#include "rules/terrain_group_table.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;

TEST(Movement, ATerrainCostAboveZeroSlowsTheStep) {
  constexpr int kGroup = 1000;  // a terrain group, whose steps the table prices
  struct Case {
    int cost;
    int owed;
    bool slow;
  } cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {255, 255, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    ThingsWorld w;
    w.tiles.GetByID(kLand)->terrainClass = kGroup;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.pc->creatureDef->moveClass = kGroup;
    w.game.pcX = 1;
    w.game.pcY = 1;
    auto table = std::make_unique<CTerrainGroupTable>();
    table->groups.resize(1);
    table->groups[0].key = kGroup;
    table->groups[0].entries.push_back(CTerrainEntry{static_cast<std::uint16_t>(kGroup),
                                                     static_cast<std::uint8_t>(c.cost)});
    w.game.terrainInfo = std::move(table);
    w.game.extraTurns = 0;
    w.game.slowTurns = 0;
    ClearCapturedText();
    EXPECT_EQ(w.game.PCMove(1, 0), 2);
    EXPECT_EQ(w.game.pcX, 2);
    EXPECT_EQ(w.game.extraTurns, c.owed);
    EXPECT_EQ(w.game.slowTurns, c.owed);
    const std::string said = CapturedPartialLine();
    EXPECT_EQ(said.find("--SLOW MOVEMENT!") != std::string::npos, c.slow) << said;
  }
}

// Flying steps onto every cell of the map, the edge ones too; only a step
// past the edge goes to the border of that side: here none leads anywhere,
// except, where a case says so, the north and south ones, which wrap.
TEST(Movement, FlightReachesTheEdgeCellsAndStopsPastThem) {
  struct Case {
    int x, y, dx, dy;
    bool wrapNorthSouth;
    int toX, toY;
  } cases[] = {
      {1, 1, -1, 0, false, 0, 1}, {0, 1, -1, 0, false, 0, 1}, {4, 1, 1, 0, false, 5, 1},
      {5, 1, 1, 0, false, 5, 1},  {2, 1, 0, -1, false, 2, 0}, {2, 0, 0, -1, false, 2, 0},
      {2, 2, 0, 1, false, 2, 3},  {2, 3, 0, 1, false, 2, 3},
      // In the corner columns the step north or south still takes its own side.
      {0, 0, 0, -1, true, 0, 3},  {5, 3, 0, 1, true, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " by " << c.dx << "," << c.dy);
    ThingsWorld w;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    if (c.wrapNorthSouth) {
      ASSERT_NE(w.game.tileMap, nullptr);
      auto wrap = std::make_unique<CBorderLink>();
      wrap->linkKind = kBorderLinkWrap;
      CBorderLink* record = w.game.tileMap->AdoptBorder(std::move(wrap));
      w.game.tileMap->SetBorder(kSlotNorth, record);
      w.game.tileMap->SetBorder(kSlotSouth, record);
    }
    w.game.pcX = c.x;
    w.game.pcY = c.y;
    w.game.FlightStep(c.dx, c.dy);
    EXPECT_EQ(w.game.pcX, c.toX);
    EXPECT_EQ(w.game.pcY, c.toY);
  }
}

// A border that links to a place on another map brings the hero there; a
// place off that map is brought to its nearest edge cell, each side's at
// its last cell and one past it.
TEST(Movement, ALinkedBorderArrivesOnTheOtherMapsNearestCell) {
  struct Case {
    int bx, by;
    int toX, toY;
  } cases[] = {
      {2, 3, 2, 3}, {2, 4, 2, 3}, {9, 9, 5, 3}, {5, 1, 5, 1}, {6, 1, 5, 1}, {0, 0, 0, 0}, {-1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.bx << "," << c.by);
    ThingsWorld w;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    ASSERT_NE(w.game.tileMap, nullptr);
    auto link = std::make_unique<CBorderLink>();
    link->linkKind = kBorderLinkLink;
    link->targetMap = 2;
    link->targetX = c.bx;
    link->targetY = c.by;
    w.game.tileMap->SetBorder(kSlotEast, w.game.tileMap->AdoptBorder(std::move(link)));
    w.game.pcX = 5;
    w.game.pcY = 1;
    w.game.FlightStep(1, 0);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.pcX, c.toX);
    EXPECT_EQ(w.game.pcY, c.toY);
  }
}

// A collision shift tries the eight neighbours in its type's order: with
// the first k of them blocked, the next one is taken.
TEST(Movement, ACollisionShiftTriesTheNeighboursInItsTypesOrder) {
  enum Dir { N, E, S, W, NE, NW, SE, SW };
  const int kDx[] = {0, 1, 0, -1, 1, -1, 1, -1}, kDy[] = {-1, 0, 1, 0, -1, -1, 1, 1};
  const Dir kOrder[8][8] = {
      {S, W, E, SW, SE, N, NW, NE}, {W, N, S, NW, SW, E, NE, SE}, {N, E, W, NE, NW, S, SE, SW},
      {E, S, N, SE, NE, W, SW, NW}, {S, E, W, SE, SW, N, NE, NW}, {W, S, N, SW, NW, E, SE, NE},
      {N, W, E, NW, NE, S, SW, SE}, {E, N, S, NE, SE, W, NW, SW},
  };
  ThingsWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  const int cx = 2, cy = 1;  // every neighbour on the map, and land
  for (int type = 1; type <= 8; ++type) {
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", " << k << " blocked");
      for (int i = 0; i < 8; ++i) {
        const Dir d = kOrder[type - 1][i];
        w.game.mapTiles[(cx + kDx[d]) + (cy + kDy[d]) * w.game.mapWidth] = i < k ? kWater : kLand;
      }
      int x = cx, y = cy;
      EXPECT_EQ(w.game.CollisionShift(&x, &y, type), 1);
      const Dir want = kOrder[type - 1][k];
      EXPECT_EQ(x, cx + kDx[want]);
      EXPECT_EQ(y, cy + kDy[want]);
    }
  }
}

}  // namespace
}  // namespace orvel
