// Inventory rules: the maximum quantity, the weight limit with its
// bookkeeping and self-repair, giving with the surplus on the ground,
// currency, and taking up a portable vehicle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;

// Units of a definition lying on a cell.
int GroundCount(ThingsWorld& w, int x, int y, std::uint16_t defId) {
  int total = 0;
  // Walks from the top entry of the cell downwards and adds up counts, since one item on the
  // ground can stand for several units.
  for (CQMapEntry* e = w.game.qmap->GetTop(x, y, 0); e; e = w.game.qmap->GetBelow(e))
    if (CItem* item = w.game.GetQMapItem(e); item && item->defId == defId) total += item->count;
  return total;
}

// Puts the player on cell 1, 1 of a loaded map, since surplus items fall where the player stands
// and the tests count them there. The lines printed by loading are dropped.
struct InventoryWorld : ThingsWorld {
  InventoryWorld() {
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    TakeCapturedLines();
  }
  CItem* Inv(std::uint16_t defId) { return game.GetInvItemObj(defId); }
};

TEST(InventoryRules, GivingOverTheLimitsPutsTheSurplusOnTheGround) {
  struct Case {
    const char* name;
    int max, held, offered;
    int encumbrance, capacity, carried, unitWeight;
    const char* line;
    int ground, inInventory, carriedAfter;
  };
  // A max of 0 sets no limit. In the heavy row 500 of capacity is left, room for two units of 200,
  // so three of five fall. In the third row the maximum leaves 2 over and the weight leaves 4:
  // four fall, though the line printed names the maximum and 2.
  const Case cases[] = {
      {"max", 3, 2, 4, 0, 0, 0, 1000, "Could not get 3 Arrows (already have 2 of 3)", 3, 3, 0},
      {"heavy", 0, 0, 5, 1, 10000, 9500, 200, "Could not get 3 Arrows (too heavy)", 3, 2, 9900},
      {"both, the larger surplus", 4, 0, 6, 1, 10000, 9600, 200, "Could not get 2 Arrows (already have 0 of 4)", 4,
       2, 10000},
      {"fits", 0, 1, 5, 1, 10000, 0, 1000, nullptr, 0, 6, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryWorld w;
    w.IDef(kArrows).max = c.max;
    w.IDef(kArrows).weight = c.unitWeight;
    w.game.encumbranceOn = static_cast<std::uint8_t>(c.encumbrance);
    w.game.pc->capacity = c.capacity;
    w.game.pc->weight = c.carried;
    // Set directly, without touching the carried weight, which is why the last row ends at 5000
    // for five new units and not at 6000.
    w.Inv(kArrows)->count = c.held;
    // The result is 1 even when part of the gift lands on the ground.
    EXPECT_EQ(w.game.GiveInvItem(kArrows, c.offered), 1);
    auto lines = TakeCapturedLines();
    if (c.line) {
      EXPECT_TRUE(Printed(lines, c.line)) << (lines.empty() ? "" : lines[0]);
    } else {
      EXPECT_TRUE(lines.empty());
    }
    EXPECT_EQ(GroundCount(w, 1, 1, kArrows), c.ground);
    EXPECT_EQ(w.Inv(kArrows)->count, c.inInventory);
    EXPECT_EQ(w.game.pc->weight, c.carriedAfter);
  }
}

TEST(InventoryRules, CurrencyHasNoWeightAndNoLimit) {
  InventoryWorld w;
  w.game.encumbranceOn = 1;
  w.game.pc->capacity = 1000;
  // The player is already at full capacity, so a currency with any weight at all would be refused.
  w.game.pc->weight = 1000;
  EXPECT_EQ(w.game.GiveInvItem(kGold, 5000), 1);
  EXPECT_EQ(w.Inv(kGold)->count, 5000);
  EXPECT_EQ(w.game.pc->weight, 1000);
  EXPECT_EQ(GroundCount(w, 1, 1, kGold), 0);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST(InventoryRules, ApplyRefusesAndLeavesEverythingAsItWas) {
  InventoryWorld w;
  EXPECT_EQ(w.game.ApplyIncInvItem(nullptr, 1, 0, nullptr), nullptr);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "ERROR (ApplyIncInvItem): Item object param may not be empty"));

  CItem* arrows = w.Inv(kArrows);
  w.IDef(kArrows).max = 5;
  arrows->count = 4;
  // 4 + 3 is 2 above the maximum of 5. Unlike GiveInvItem, this call takes all or nothing, so the
  // one unit that would fit is not added.
  EXPECT_EQ(w.game.ApplyIncInvItem(arrows, 3, 0, nullptr), nullptr);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "Could not get 2 Arrows (already have 4 of 5)"));
  EXPECT_EQ(arrows->count, 4);

  w.IDef(kArrows).max = 0;
  w.game.encumbranceOn = 1;
  w.game.pc->capacity = 5000;
  w.game.pc->weight = 4000;
  // Two units of 1000 would make 6000 of 5000. A single one, tried next, reaches the capacity
  // exactly and is accepted.
  EXPECT_EQ(w.game.ApplyIncInvItem(arrows, 2, 0, nullptr), nullptr);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "Too heavy!"));
  EXPECT_EQ(w.game.pc->weight, 4000);
  EXPECT_EQ(w.game.ApplyIncInvItem(arrows, 1, 0, nullptr), arrows);
  EXPECT_EQ(arrows->count, 5);
  EXPECT_EQ(w.game.pc->weight, 5000);
}

TEST(InventoryRules, OverMaxParameterErrorsGiveZero) {
  InventoryWorld w;
  EXPECT_EQ(w.game.OverMaxInvItem(nullptr, 2), 0);
  EXPECT_EQ(w.game.OverMaxInvItem(w.Inv(kArrows), 0), 0);
  auto lines = TakeCapturedLines();
  EXPECT_TRUE(Printed(lines, "ERROR (OverMaxInvItem): Missing item object parameter"));
  EXPECT_TRUE(Printed(lines, "ERROR (OverMaxInvItem): Quantity parameter out of range (0)"));
}

TEST(InventoryRules, AVehicleItemGetsItsCraft) {
  InventoryWorld w;
  CItem* skiff = w.Inv(kSkiffItem);
  ASSERT_EQ(w.game.ApplyIncInvItem(skiff, 1, 0, nullptr), skiff);
  ASSERT_NE(skiff->GetVehicle(), nullptr);
  EXPECT_EQ(skiff->GetVehicle()->defId, kSkiff);
  // A definition naming no vehicle definition: the item is refused.
  w.IDef(kSkiffItem).refId = 9;
  CItem* empty = w.Inv(kSkiffItem);
  // The item still has the craft made above. It has to go, or there would be nothing to create and
  // the bad reference would not be noticed.
  empty->SetVehicle(nullptr);
  TakeCapturedLines();
  EXPECT_EQ(w.game.ApplyIncInvItem(empty, 1, 0, nullptr), nullptr);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "ERROR (Inventory): Could not create vehicle: 9"));
  // This 1 comes from the first, successful call; the refused one added nothing.
  EXPECT_EQ(empty->count, 1);
}

TEST(InventoryRules, RemovalLowersTheWeightAndRepairsIt) {
  InventoryWorld w;
  w.game.encumbranceOn = 1;
  w.game.pc->capacity = 10000;
  CItem* arrows = w.Inv(kArrows);
  ASSERT_NE(w.game.ApplyIncInvItem(arrows, 3, 0, nullptr), nullptr);
  EXPECT_EQ(w.game.pc->weight, 3000);
  // Asking for more than is held removes nothing, rather than emptying the slot.
  EXPECT_EQ(w.game.DecInvItem(arrows, 4), 0);
  EXPECT_EQ(arrows->count, 3);
  EXPECT_EQ(w.game.DecInvItem(arrows, 2), 1);
  EXPECT_EQ(arrows->count, 1);
  EXPECT_EQ(w.game.pc->weight, 1000);
  // Inconsistent data: the weight is rebuilt from the inventory.
  w.game.pc->weight = 500;
  TakeCapturedLines();
  // 500 - 1000 gives the -500 in the message. The unit is taken from the count before the rebuild,
  // so the new total is 0 and not 1000.
  EXPECT_EQ(w.game.UseOneInvItem(arrows), 1);
  EXPECT_EQ(arrows->count, 0);
  EXPECT_EQ(w.game.pc->weight, 0);
  EXPECT_TRUE(Printed(TakeCapturedLines(),
                      "ERROR (VerifyWeight): Inventory weight has attempted to drop to -500; recalculating"));
  // The emptied item stays in its slot.
  EXPECT_EQ(w.Inv(kArrows), arrows);
  // A rebuilt total above the capacity is not believed.
  arrows->count = 20;
  w.game.pc->weight = 0;
  w.game.RemoveInvItemUnits(arrows, 1);
  // Again the weight would fall below 0. The rebuild finds 19 units of 1000, above the capacity of
  // 10000, and 0 is used instead.
  EXPECT_EQ(w.game.pc->weight, 0);
  EXPECT_TRUE(Printed(TakeCapturedLines(),
                      "ERROR (VerifyWeight): Inventory weight 19000 greater than maximum of 10000; using 0"));
  EXPECT_EQ(arrows->count, 19);
}

TEST(InventoryRules, PickingUpAVehicleAtTheMaximumLeavesItOnTheMap) {
  InventoryWorld w;
  w.game.pcX = 4;
  CVehicle* skiff = w.game.CreateApplyVehicle(kSkiff, 4, 1);
  ASSERT_NE(skiff, nullptr);
  w.VDef(kSkiff).itemDef = kSkiffItem;
  w.IDef(kSkiffItem).max = 1;
  // One skiff is already held of at most one, so the vehicle has no room in the inventory.
  w.Inv(kSkiffItem)->count = 1;
  TakeCapturedLines();
  // The result is 1 although nothing was taken; only the map and the item show the refusal.
  EXPECT_EQ(w.game.PickUpVehicle(skiff), 1);
  auto lines = TakeCapturedLines();
  EXPECT_TRUE(Printed(lines, "Skiff"));
  EXPECT_TRUE(Printed(lines, "Could not get 1 Skiff (already have 1 of 1)"));
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), skiff);
  EXPECT_EQ(w.Inv(kSkiffItem)->GetVehicle(), nullptr);
}

TEST(InventoryRules, PickingUpAVehicleTakesItOffTheMap) {
  InventoryWorld w;
  w.game.pcX = 4;
  CVehicle* skiff = w.game.CreateApplyVehicle(kSkiff, 4, 1);
  ASSERT_NE(skiff, nullptr);
  // Read before the pickup, which takes the vehicle off the list. Ids in the list start at 1 and
  // GetByIndex at 0, hence the - 1 below.
  const int listId = skiff->listId;
  w.VDef(kSkiff).itemDef = kSkiffItem;
  w.game.PickUpVehicle(skiff);
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), nullptr);
  EXPECT_EQ(w.game.vehicles->GetByIndex(listId - 1), nullptr);
  // The very same object moves from the map to the item; no new craft is made.
  EXPECT_EQ(w.Inv(kSkiffItem)->GetVehicle(), skiff);
  EXPECT_EQ(w.Inv(kSkiffItem)->count, 1);
  // A vehicle naming no item cannot be taken.
  CVehicle* ship = w.game.CreateApplyVehicle(kShip, 4, 1);
  TakeCapturedLines();
  EXPECT_EQ(w.game.PickUpVehicle(ship), 1);
  EXPECT_TRUE(Printed(TakeCapturedLines(), "WHAT?"));
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), ship);
}

TEST(InventoryRules, FoodEatenKeepsTheSlot) {
  InventoryWorld w;
  // Gold serves as the food here: the call takes a unit from an item that is not food as well.
  CItem* gold = w.Inv(kGold);
  gold->count = 1;
  EXPECT_EQ(w.game.UseFoodUnit(gold), 1);
  EXPECT_EQ(gold->count, 0);
  EXPECT_EQ(w.Inv(kGold), gold);
  EXPECT_EQ(w.game.UseFoodUnit(nullptr), 0);
}

}  // namespace
}  // namespace orvel
