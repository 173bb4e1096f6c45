// A step's terrain cost: any cost above 0 owes that many turns and slows the
// step; a cost of 0 is an ordinary step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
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

}  // namespace
}  // namespace orvel
