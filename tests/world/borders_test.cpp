// Cells beyond the map's edge, the map start string, the cell tests and the
// return-map stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "tests/world/map_game_fixture.h"
#include "world/creature.h"
#include "world/keyword_tables.h"
#include "world/q_map.h"

namespace orvel {
namespace {

using test::MapGame;

// An empty string stands for no captured line, so a test can expect "" where a call should print
// nothing. Tests call TakeCapturedLines beforehand and drop the result, which keeps earlier output
// from being read as the answer.
std::string LastLine() {
  auto lines = TakeCapturedLines();
  return lines.empty() ? std::string() : lines.back();
}

TEST(Borders, RegionsFollowColumnsThenRows) {
  struct Case {
    int x, y, region;
  };
  // On a 10 x 20 map the cells inside are x 0 to 9 and y 0 to 19. Regions run clockwise from 1
  // above the top edge: 2 is the top right corner, 3 the right side, and so on to 8 at the top
  // left. The first case, x = 12, shows that a cell need not touch the edge to count.
  const Case cases[] = {{12, 15, 3}, {5, -1, 1}, {10, -1, 2}, {10, 20, 4}, {5, 20, 5},
                        {-1, 20, 6}, {-1, 4, 7}, {-1, -1, 8}};
  MapGame g(10, 20);
  g.SetBorders(kBorderLinkExit);
  for (const Case& c : cases) {
    CBorderLink* link = nullptr;
    int region = 0, x = c.x, y = c.y;
    EXPECT_EQ(g.game.GetBorderRegion(&link, &region, &x, &y), 1);
    EXPECT_EQ(region, c.region) << c.x << "," << c.y;
    EXPECT_NE(link, nullptr);
    // With exit links the position is left as given; wrap links rewrite it, as the next test
    // shows.
    EXPECT_EQ(x, c.x);
  }
  CBorderLink* link = nullptr;
  // The region starts at 9 so that the 0 expected below must have been written by the call, even
  // though the cell is inside the map.
  int region = 9, x = 3, y = 3;
  EXPECT_NE(g.game.GetBorderRegion(&link, &region, &x, &y), 0);
  EXPECT_EQ(region, 0);
  EXPECT_EQ(link, nullptr);
  // Index 1 is the east side, and 4 has no border record, so null comes back.
  EXPECT_EQ(g.game.GetBorderRecord(1), g.Map().GetBorder(kSlotEast));
  EXPECT_EQ(g.game.GetBorderRecord(4), nullptr);
}

TEST(Borders, WrapMapsOntoTheOppositeEdge) {
  MapGame g(10, 10);
  g.SetBorders(kBorderLinkWrap);
  CBorderLink* link = nullptr;
  int region = 0, x = -1, y = 4;
  g.game.GetBorderRegion(&link, &region, &x, &y);
  EXPECT_EQ(region, 7);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 4);
  // A corner wraps in both directions at once: 10 becomes 0 for x and for y.
  x = 10, y = 10;
  g.game.GetBorderRegion(&link, &region, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(Borders, AdjacentCellAheadWrapsOrIsRefusedAtTheEdge) {
  struct Case {
    std::uint8_t linkKind;
    bool anyBorder;
    int result, x;
    const char* line;
  };
  // The step goes from column 0 to the west. A wrap link turns it into column 9, while an exit
  // link and a missing border are refused with the same message.
  const Case cases[] = {{kBorderLinkWrap, true, 1, 9, ""},
                        {kBorderLinkExit, true, 0, -1, "NOT HERE!"},
                        {kBorderLinkExit, false, 0, -1, "NOT HERE!"}};
  for (const Case& c : cases) {
    MapGame g(10, 10);
    if (c.anyBorder) g.SetBorders(c.linkKind);
    g.game.displayMode = 2;  // the cell ahead, without a direction key
    g.game.facing = 3;
    g.game.pcX = 0;
    g.game.pcY = 4;
    // The start value -1 equals column 0 minus one, so a refused step reads -1 whether or not the
    // call wrote x.
    int x = -1, y = -1;
    TakeCapturedLines();
    EXPECT_EQ(g.game.AskAdjacentCell(&x, &y), c.result);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(LastLine(), c.line);
  }
  // Away from the edge no border is needed. Facing 1 adds one to x, so the expected 1 relies on
  // the player starting in column 0.
  MapGame inside(10, 10);
  inside.game.displayMode = 2;
  inside.game.facing = 1;
  int x = 0, y = 0;
  EXPECT_EQ(inside.game.AskAdjacentCell(&x, &y), 1);
  EXPECT_EQ(x, 1);
}

// A map whose creatures have the given list ids, each on its own cell.
void AddCreatures(MapGame& g, const std::vector<int>& ids) {
  // Replaces any earlier list. Each id is also used as the column in row 2 and added to 40 for the
  // tile, so id 5 stands at (5, 2) with tile 45; ids have to fit the six list slots. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  g.game.creatures = std::make_unique<CVPList>();
  g.game.creatures->Init(6);
  for (int id : ids) {
    auto* c = new CCreature;
    c->listId = static_cast<std::uint16_t>(id);
    c->x = static_cast<std::int16_t>(id);
    c->y = 2;
    g.game.creatures->Set(id, c);
    ASSERT_TRUE(g.game.PlaceOnCell(c->x, c->y, 40 + id, 0, kObjCreature, id));
  }
}

// Ids start at 1, and a removed creature leaves a null slot behind, so the slots are tested one by
// one instead of trusting GetCount.
int CreatureCount(const CGame& game) {
  int n = 0;
  for (int i = 1; i <= game.creatures->GetCount(); ++i) n += game.creatures->Get(i) != nullptr;
  return n;
}

TEST(MapStartString, ConditionsChooseWhatIsDone) {
  struct Case {
    const char* text;
    int entry;
    int result;
    int creaturesLeft;
    const char* line;
  };
  // N holds at entry 0, O at 255 and S at 2; E does not hold at 0. The rows with two letters fit a
  // rule where the letter nearest the command decides: at entry 2, "N S CRA" removes the
  // creatures. An unknown word ends the call with 0 before the CRA behind it is carried out.
  const Case cases[] = {
      {"E CRA", 0, 1, 3, ""},
      {"N CRA", 0, 1, 0, ""},
      {"O CRA", 255, 1, 0, ""},
      {"N S CRA", 2, 1, 0, ""},
      {"S N TD 4", 2, 1, 3, ""},
      {"X CRA", 0, 0, 3, "ERROR (ProcessMapStartString): Invalid option: X"},
      {"N TD", 0, 0, 3, "ERROR (ProcessMapStartString TD): Missing param"},
      {"", 0, 1, 3, ""},
  };
  for (const Case& c : cases) {
    MapGame g(10, 10);
    // The gap between 2 and 5 makes CRA pass over empty list slots.
    AddCreatures(g, {1, 2, 5});
    TakeCapturedLines();
    EXPECT_EQ(g.game.ProcessMapStartString(c.text, c.entry), c.result) << c.text;
    EXPECT_EQ(CreatureCount(g.game), c.creaturesLeft) << c.text;
    EXPECT_EQ(LastLine(), c.line) << c.text;
    // Removal must clear the overlay and the cell as well as the list; the id serves as the column
    // here.
    if (c.creaturesLeft == 0) {
      for (int id : {1, 2, 5}) EXPECT_EQ(g.Overlay(id, 2), 0);
      EXPECT_TRUE(g.game.qmap->IsCellEmpty(5, 2));
    }
  }
}

// CRA takes each creature's own entry off its cell: an item lying on top of
// it stays there, the only thing left in the cell.
TEST(MapStartString, RemovedCreaturesLeaveTheItemsOnThem) {
  MapGame g(10, 10);
  AddCreatures(g, {1, 3});
  // Placed after creature 1, the item is the top entry, so code that simply took the top off the
  // cell would remove the wrong object.
  ASSERT_TRUE(g.game.PlaceOnCell(1, 2, 60, 0, kObjItem, 7));
  TakeCapturedLines();
  EXPECT_EQ(g.game.ProcessMapStartString("N CRA", 0), 1);
  EXPECT_EQ(CreatureCount(g.game), 0);
  const CQMapEntry* top = g.game.qmap->GetTop(1, 2, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, kObjItem);
  EXPECT_EQ(top->id, 7);
  EXPECT_EQ(g.game.qmap->GetBelow(top), nullptr);
  EXPECT_TRUE(g.game.qmap->IsCellEmpty(3, 2));
  EXPECT_EQ(LastLine(), "");
}

TEST(MapStartString, MissingTriggerIsReported) {
  MapGame g(10, 10);
  g.game.triggers = std::make_unique<CVPIList>();
  // The list exists but slot 4 is empty, so the error comes from the lookup of the trigger.
  g.game.triggers->Init(4, 0);
  TakeCapturedLines();
  EXPECT_EQ(g.game.ProcessMapStartString("S TD 4", 2), 0);
  EXPECT_EQ(LastLine(), "ERROR (ProcessMapStartString TD): Invalid trigger 4");
  // N does not hold at entry 2, so the same missing trigger is not looked up and the call
  // succeeds.
  EXPECT_EQ(g.game.ProcessMapStartString("N TD 4", 2), 1);
}

TEST(MapStartString, WordsPastTheSixtyFourthAreIgnored) {
  MapGame g(10, 10);
  std::string text;
  for (int i = 0; i < 64; ++i) text += "N ";
  // BOGUS is word 65. Were it read, it would be an invalid option and the result 0.
  text += "BOGUS";
  TakeCapturedLines();
  EXPECT_EQ(g.game.ProcessMapStartString(text.c_str(), 1), 1);
  EXPECT_EQ(LastLine(), "");
}

TEST(ReturnStack, ThreeLevelsPushedAndPopped) {
  CGame game;
  int map = -1, x = -1, y = -1;
  game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 0);
  game.PushExitMap(1, 1, 1);
  game.PushExitMap(2, 2, 2);
  game.PushExitMap(3, 3, 3);
  game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 3);
  game.PopExitMap();
  game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 2);
  // Slot 0 holds the oldest point, and a pop resets the slot it frees to map 0, the value that
  // also means an empty stack.
  EXPECT_EQ(game.returnPoints[0].map, 1);
  EXPECT_EQ(game.returnPoints[2].map, 0);
  game.PushExitMap(3, 3, 3);
  // A fourth push adds no level: the newest point ends up in slot 2, and three pops are enough to
  // empty the stack.
  game.PushExitMap(4, 4, 4);
  EXPECT_EQ(game.returnPoints[2].map, 4);
  EXPECT_EQ(game.returnPoints[2].x, 4);
  game.PopExitMap();
  game.PopExitMap();
  game.PopExitMap();
  game.GetExitMap(&map, &x, &y);
  EXPECT_EQ(map, 0);
  EXPECT_EQ(game.GetExitMapBuffer(), nullptr);
}

TEST(CellTests, EmptyAndInvisibleObjectsDoNotBlock) {
  MapGame g(10, 10);
  int empty = -1, terrain = -1;
  EXPECT_FALSE(g.game.CheckQMapBlocked(&empty, 3, 3, 2, 1, &terrain));
  EXPECT_EQ(empty, 1);
  AddCreatures(g, {1});
  // The same creature blocks or lets pass depending on the two numbers after the position: 2, 1
  // and 4, 0 block, while 2, 0 does not.
  EXPECT_TRUE(g.game.CheckQMapBlocked(&empty, 1, 2, 2, 1, &terrain));
  EXPECT_EQ(empty, 0);
  EXPECT_TRUE(g.game.CheckQMapBlocked(&empty, 1, 2, 4, 0, &terrain));
  // A creature without a definition has no tile to block with.
  EXPECT_FALSE(g.game.CheckQMapBlocked(&empty, 1, 2, 2, 0, &terrain));
  EXPECT_FALSE(g.game.CheckTriggerBlocked(1, 2, 2));
  EXPECT_NE(g.game.GetCellTopObject(1, 2, kObjCreature, 0), nullptr);
  EXPECT_EQ(g.game.GetCellTopObject(1, 2, kObjItem, 0), nullptr);
  EXPECT_EQ(g.game.GetCellTopObject(-1, 2, 0, 1), nullptr);
}

TEST(CellTests, QualityMapTakesTheMapSize) {
  // The unequal sides would reveal a swapped width and height.
  MapGame g(7, 3);
  int w = 0, h = 0;
  g.game.qmap->GetSize(&w, &h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(g.game.GetMapTile(2, 1), 10);
  EXPECT_EQ(g.game.GetTileResolved(2, 1), 10);
  EXPECT_EQ(g.game.GetTileResolved(-1, 1), 0);
}

}  // namespace
}  // namespace orvel
