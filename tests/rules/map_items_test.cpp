// Items on the map: a map file's items on their cells under the creatures,
// making and finding items, where items may lie, overflow into cargo and
// onto the ground, the security check of a map change, charges and locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using test::Printed;
using test::ThingsWorld;
using namespace test;

const char* const kMapWithThings =
    "CLIST: 2\nC: 1 2 3 1\nEND\n"
    "ILIST: 6\nI: 1 1 3 1; 25\nI: 2 3 2 2; 12\nISTATEOFF\nI: 3 9 1 1\nI: 4 1 1 2; 2\nEND\n"
    "VLIST: 2\nV: 1 1 4 1\nEND\n";

TEST(MapItems, FileItemsLieOnTheirCellsUnderCreatures) {
  ThingsWorld w(kMapWithThings);
  ASSERT_EQ(w.game.LoadMap(1), 1);
  auto lines = TakeCapturedLines();
  EXPECT_TRUE(Printed(lines, "ERROR (ApplyItemList): Could not get definition 9"));
  // The creature is shown over the gold it stands on; both are in the stack.
  EXPECT_EQ(w.Overlay(3, 1), kOrcTile);
  CQMapEntry* top = w.game.qmap->GetTop(3, 1, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, kObjCreature);
  ASSERT_NE(w.game.qmap->GetBelow(top), nullptr);
  EXPECT_EQ(w.game.qmap->GetBelow(top)->kind, kObjItem);
  // Only the top of a stack is found.
  EXPECT_EQ(w.game.GetItemAt(3, 1, 0), nullptr);
  CItem* gold = w.game.GetQMapItem(w.game.qmap->GetBelow(top));
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->count, 25);
  EXPECT_EQ(gold->listId, 1);
  EXPECT_EQ(gold->def, &w.IDef(kGold));
  EXPECT_EQ(w.Overlay(1, 2), kGoldTile);
  // An item off the map is bound but not shown.
  EXPECT_EQ(w.Overlay(2, 2), 0);
  EXPECT_EQ(w.game.GetItemAt(2, 2, 0), nullptr);
  EXPECT_NE(w.At<CItem>(w.game.items, 2)->def, nullptr);
  // The vehicle of the list, with its hit points from the definition.
  EXPECT_EQ(w.Overlay(4, 1), kShipTile);
  CVehicle* ship = w.game.GetVehicleAt(4, 1, 0);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->hp, 40);
  // The creature leaves: the gold shows again.
  ASSERT_TRUE(w.game.RemoveCreature(w.game.GetCreatureAt(3, 1, 0)));
  EXPECT_EQ(w.Overlay(3, 1), kGoldTile);
  EXPECT_EQ(w.game.GetItemAt(3, 1, 0), gold);
}

TEST(MapItems, MadeOnTheMapOrLooseAndFailingCleanly) {
  ThingsWorld w(kMapWithThings);
  ASSERT_EQ(w.game.LoadMap(1), 1);
  TakeCapturedLines();
  CItem* arrows = w.game.CreateApplyItem(kArrows, 0, 3);
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(arrows->listId, 5);
  EXPECT_EQ(w.Overlay(0, 3), kArrowTile);
  EXPECT_EQ(w.game.GetItemAt(0, 3, 0), arrows);
  w.game.pcX = 2;
  w.game.pcY = 3;
  ASSERT_EQ(w.game.CreateGroundItem(kBolts, 7), 1);
  EXPECT_EQ(w.game.GetItemAt(2, 3, 0)->count, 7);
  EXPECT_EQ(w.Overlay(2, 3), kBoltTile);

  EXPECT_EQ(w.game.CreateApplyItem(77, 0, 0), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (SetUpItem): Could not get definition 77",
                                                           "ERROR (CreateApplyItem): Could not create item object"}));
  EXPECT_EQ(w.Overlay(0, 0), 0);
  CItem* loose = w.game.CreateItem(kGold);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->listId, 0);
  delete loose;
  EXPECT_EQ(w.game.CreateItem(0), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (SetUpItem): Could not get definition 0",
                                                           "ERROR (CreateItem): Could not create item object"}));
}

TEST(MapItems, WhereAnItemMayLie) {
  ThingsWorld w(kMapWithThings);
  ASSERT_EQ(w.game.LoadMap(1), 1);
  struct Case {
    int x, y;
    std::uint16_t cap;
    int blocked;
  } cases[] = {
      {3, 1, 0, 1},  // a creature on top
      {4, 1, 0, 1},  // a vehicle on top
      {1, 2, 0, 0},  // an item on top
      {0, 0, 0, 0},  // empty land, the player's own class
      {5, 0, 0, 1},  // water blocks a walker's class
      {5, 0, kTerrainAll, 0},
      {5, 0, kTerrainWater, 0},
      {0, 0, kTerrainWater, 1},
  };
  for (const Case& c : cases) {
    w.game.itemTerrainCap = c.cap;
    EXPECT_EQ(w.game.CheckItemPosBlocked(c.x, c.y), c.blocked) << c.x << "," << c.y << " cap " << c.cap;
  }
}

TEST(MapItems, OverflowGoesToCargoThenGroundOrIsLost) {
  ThingsWorld w(kMapWithThings);
  ASSERT_EQ(w.game.LoadMap(1), 1);
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
  w.game.pcX = 2;
  w.game.pcY = 3;
  // 4 of the 10 kilograms of cargo are taken: 6 arrows fit.
  ASSERT_NE(w.game.CreateContainerItem(&w.Cargo(), 10000, kBolts, 4), nullptr);
  TakeCapturedLines();
  ASSERT_EQ(w.game.PlaceOverflowItem(&w.IDef(kArrows), 10), 1);
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"6 Arrows placed in cargo", "4 Arrows placed on the ground"}));
  EXPECT_EQ(w.Cargo().CountDef(kArrows), 6);
  EXPECT_EQ(w.Cargo().weight, 10000);
  EXPECT_EQ(w.game.GetItemAt(2, 3, 0)->count, 4);
  // Cargo full, on water (blocked for the walker): lost.
  w.game.pcX = 5;
  ASSERT_EQ(w.game.PlaceOverflowItem(&w.IDef(kArrows), 3), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"3 Arrows have been lost"}));
  EXPECT_EQ(w.game.GetItemAt(5, 3, 0), nullptr);
  // Weightless gold always fits.
  ASSERT_EQ(w.game.PlaceOverflowItem(&w.IDef(kGold), 30), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"30 Gold placed in cargo"}));
  EXPECT_EQ(w.game.PlaceOverflowItem(nullptr, 3), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (PlaceOverflowItem): Missing param(s)"}));
  // On foot, without a vehicle on the cell: the ground.
  std::unique_ptr<CVehicle> left;
  ASSERT_EQ(w.game.ExitVehicle(&left), 1);
  w.game.pcX = 0;
  ASSERT_EQ(w.game.PlaceOverflowItem(&w.IDef(kArrows), 2), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"2 Arrows placed on the ground"}));
}

TEST(ItemSecurity, MapValueContainerAndRoll) {
  struct Case {
    int map;        // the map's SECURITY:
    int container;  // the container's SECURITY:, -1 none
    int roll;       // 0: no roll is made
    int expected;   // 1 kept, 2 lost
    const char* warning;
  } cases[] = {
      {101, -1, 0, 1, nullptr},  {102, -1, 0, 2, nullptr},   {102, 101, 0, 1, nullptr},
      {50, 102, 0, 2, nullptr},  {101, 102, 0, 1, nullptr},  {0, -1, 24, 1, nullptr},
      {0, -1, 25, 2, nullptr},   {0, 0, 44, 1, nullptr},     {0, 0, 45, 2, nullptr},
      {90, 0, 99, 1, nullptr},   {90, 0, 100, 2, nullptr},   {0, -1, 1, 1, nullptr},
      {2, -1, 1, 1, nullptr},    {150, -1, 99, 1, "WARNING (CheckItemSecurity): Invalid map target value 150, using 100"},
      {10, 120, 99, 1, "WARNING (CheckItemSecurity): Invalid container modifier 120, using 100"},
      {10, 30, 39, 1, nullptr},  {10, 30, 40, 2, nullptr},
  };
  for (const Case& c : cases) {
    ThingsWorld w;
    w.game.mapGameData = std::make_unique<CMapGameData>();
    w.game.mapGameData->security = static_cast<std::uint8_t>(c.map);
    std::unique_ptr<CItem> chest;
    if (c.container >= 0) {
      w.IDef(kChest).security = static_cast<std::uint8_t>(c.container);
      chest.reset(w.NewItem(kChest, 1));
    }
    std::unique_ptr<CItem> gold(w.NewItem(kGold, 5));
    gold->itemFlags = CItem::kSecCheck;
    if (c.roll) SeedForRoll(c.roll);
    TakeCapturedLines();
    EXPECT_EQ(w.game.CheckItemSecurity(gold.get(), chest.get()), c.expected)
        << c.map << " " << c.container << " " << c.roll;
    auto lines = TakeCapturedLines();
    EXPECT_EQ(lines, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
        << c.map << " " << c.container << " " << c.roll;
    // Tested once: a kept item loses its mark.
    EXPECT_EQ(gold->itemFlags & CItem::kSecCheck, c.expected == 1 ? 0 : CItem::kSecCheck);
  }
}

// Map 1 is left for map 2, which holds marked and unmarked items and a
// marked chest; map 2's SECURITY: decides.
TEST(ItemSecurity, CheckedWhenAMapIsEnteredAndOnlyAfterLeavingOne) {
  const std::string map2Items =
      "ILIST: 4\nI: 1 1 1 1; 5\nSECCHECK\nI: 2 1 2 1; 6\nI: 3 2 3 1; 1\nSECCHECK\n"
      "INV: 0; 1 3 4\nSECCHECK\nINVEX: 2 5 2\nEND\nEND\n";
  struct Case {
    const char* map1;
    const char* map2;
    bool markedKept;
  } cases[] = {
      {"", "SECURITY: UNSAFE\n", false},
      {"", "SECURITY: SAFE\n", true},
      {"NOEXITMAPISC: 1\n", "SECURITY: UNSAFE\n", true},
  };
  for (const Case& c : cases) {
    ThingsWorld w(c.map1, std::string(c.map2) + map2Items);
    ASSERT_EQ(w.game.LoadMap(1), 1);
    gDebugMessages = 1;
    TakeCapturedLines();
    ASSERT_EQ(w.game.ChangeMapPos(2, 0, 0, 0), 1);
    auto lines = TakeCapturedLines();
    gDebugMessages = 0;
    EXPECT_EQ(w.game.itemSecurityPending, 0);
    EXPECT_EQ(w.game.GetItemAt(1, 1, 0) != nullptr, c.markedKept) << c.map1 << c.map2;
    EXPECT_EQ(w.Overlay(1, 1), c.markedKept ? kGoldTile : 0);
    EXPECT_EQ(w.At<CItem>(w.game.items, 1) != nullptr, c.markedKept);
    EXPECT_EQ(Printed(lines, "DBG: Security check indicated removing item 1 (Gold)"), !c.markedKept);
    // Unmarked items stay; the chest always stays and only its marked
    // contents can go.
    EXPECT_NE(w.game.GetItemAt(2, 1, 0), nullptr);
    CItem* chest = w.game.GetItemAt(3, 1, 0);
    ASSERT_NE(chest, nullptr);
    CIContainer* contents = chest->GetContainer();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->CountDef(kArrows), c.markedKept ? 4 : 0);
    EXPECT_EQ(contents->CountDef(kBolts), 2);
    EXPECT_EQ(Printed(lines, "DBG: Security check indicated removing container item 0 (Arrows)"), !c.markedKept);
    for (const std::string& line : lines) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    const bool chestTested = std::string(c.map1).empty();
    EXPECT_EQ(chest->itemFlags & CItem::kSecCheck, chestTested ? 0 : CItem::kSecCheck);
  }
}

TEST(ItemCharges, GivingByTypeNeedsAHeldKind) {
  ThingsWorld w;
  EXPECT_EQ(w.game.GiveItemByGID(kItemCurrency, 5), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (GiveItemByGID): Failed"}));
  CItem* gold = w.game.pc->inventory->GetOrCreateItem(kGold, kGold);
  gold->count = 2;
  EXPECT_EQ(w.game.GiveItemByGID(kItemCurrency, -1), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (GiveItemByGID): Failed"}));
  EXPECT_EQ(w.game.GiveItemByGID(kItemCurrency, 0), 1);
  EXPECT_EQ(gold->count, 2);
}

TEST(ItemCharges, ChargesThenUnits) {
  ThingsWorld w;
  CItemDef& wand = w.IDef(kBolts);
  wand.charges = 3;
  std::unique_ptr<CItem> item(w.NewItem(kBolts, 2));
  EXPECT_EQ(item->charges, 3);
  w.game.UseItemCharge(item.get());
  w.game.UseItemCharge(item.get());
  EXPECT_EQ(item->charges, 1);
  EXPECT_EQ(item->count, 2);
  w.game.UseItemCharge(item.get());  // the last charge: a unit is used, the charges refill
  EXPECT_EQ(item->charges, 3);
  EXPECT_EQ(item->count, 1);
  EXPECT_EQ(w.game.HasItemCharges(item.get(), 3), 1);
  EXPECT_EQ(w.game.HasItemCharges(item.get(), 4), 0);
  EXPECT_EQ(w.game.UseItemCharges(item.get(), 4), 0);
  EXPECT_EQ(w.game.UseItemCharges(item.get(), 2), 1);
  EXPECT_EQ(item->charges, 1);
  // The target takes charges and the owned craft; the source is reset.
  std::unique_ptr<CItem> skiff(w.NewItem(kSkiffItem, 1, "Dinghy"));
  std::unique_ptr<CItem> other(w.NewItem(kGold, 1));
  skiff->charges = 2;
  CVehicle* craft = skiff->GetVehicle();
  w.game.TransferItemCharges(skiff.get(), other.get());
  EXPECT_EQ(other->GetVehicle(), craft);
  EXPECT_EQ(other->charges, 2);
  EXPECT_FALSE(skiff->HasObject());
  EXPECT_EQ(skiff->charges, 0);
  // Without USECHARGES nothing is spent.
  wand.useCharges = 0;
  EXPECT_EQ(w.game.UseItemCharges(item.get(), 1), 0);
  w.game.UseItemCharge(item.get());
  EXPECT_EQ(item->charges, 1);
}

TEST(ItemLocks, KeyScriptAndTrapBeforeTaking) {
  ThingsWorld w;
  std::unique_ptr<CItem> chest(w.NewItem(kChest, 1));
  // Nothing on it: go on.
  EXPECT_EQ(w.game.PreprocessGetContainer(chest.get()), 2);
  // Locked without the key and without a trap: refused, no question.
  chest->refType = 2;
  chest->refId2 = kKey;
  EXPECT_EQ(w.game.PreprocessGetContainer(chest.get()), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"Locked!  No key will fit."}));
  // A trap named by the item that the effect table does not hold.
  chest->refType = 1;
  chest->refId2 = 12;
  EXPECT_EQ(w.game.PreprocessGetContainer(chest.get()), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (PreprocessGetContainer): Trap 12 undefined"}));
}

using ItemLockKeys = KeyFixture;

TEST_F(ItemLockKeys, TheKeyOpensATrappedLockAsksFirst) {
  ThingsWorld w;
  std::unique_ptr<CItem> chest(w.NewItem(kChest, 1));
  chest->refType = 2;
  chest->refId2 = kKey;
  // The key held: unlocked, after a key press.
  CItem* key = w.game.pc->inventory->GetOrCreateItem(kKey, kKey);
  key->count = 1;
  Key('A');
  EXPECT_EQ(w.game.PreprocessGetContainer(chest.get()), 2);
  std::vector<std::string> lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Locked!  Unlocked with Iron key");
  // No key and a trap on the chest's kind: the lock may be bypassed; no
  // refuses.
  key->count = 0;
  w.IDef(kChest).effect = 12;
  CPower trapRecord;
  w.game.effects = std::make_unique<CVPList>();
  w.game.effects->Init(16);
  w.game.effects->Set(12, &trapRecord);
  Key('N');
  EXPECT_EQ(w.game.PreprocessGetContainer(chest.get()), 1);
  lines = TakeCapturedLines();
  EXPECT_EQ(lines, (std::vector<std::string>{"Locked!  No key will fit.", "Bypass lock? NO"}));
  w.game.effects.reset();
}

}  // namespace
}  // namespace orvel
