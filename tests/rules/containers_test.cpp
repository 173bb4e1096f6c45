// Containers without the menu's keys: cargo given all or nothing, the
// refusals of a vehicle without cargo room, the security marks of an
// opened container and the weight of a capacity-0 container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using namespace orvel::test;
using Lines = std::vector<std::string>;

TEST(Containers, GiveCargoIsAllOrNothing) {
  ThingsWorld w;
  CVehicle* ship = w.game.CreateVehicle(kShip);  // cargo capacity 10 units
  std::unique_ptr<CVehicle> owned(ship);
  EXPECT_EQ(w.game.GiveCargo(ship, kArrows, 8), 1);
  EXPECT_EQ(w.game.GiveCargo(ship, kArrows, 3), 2);
  EXPECT_EQ(ship->cargo->CountDef(kArrows), 8);
  EXPECT_EQ(ship->cargo->weight, 8000);
  EXPECT_EQ(w.game.GiveCargo(ship, kGold, 50), 1);  // weightless
  EXPECT_EQ(w.game.GiveCargo(ship, 7, 1), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"There is not enough room", "ERROR (GiveCargo): Failed"}));
  // Without a cargo capacity nothing is refused for room, but the cargo
  // menu stays closed.
  CVehicle* skiff = w.game.CreateVehicle(kSkiff);
  std::unique_ptr<CVehicle> owned2(skiff);
  EXPECT_EQ(w.game.GiveCargo(skiff, kArrows, 40), 1);
  EXPECT_EQ(skiff->cargo->weight, 0);
  EXPECT_EQ(w.game.UseVehicleContainer(skiff), 1);
  EXPECT_EQ(w.game.UseVehicleContainer(nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"You may not store items here.", "ERROR (UseVehicleContainer): Missing parameter"}));
}

TEST(Containers, CreateContainerItemRespectsTheCapacity) {
  ThingsWorld w;
  CIContainer bag;
  ASSERT_TRUE(bag.Init());
  EXPECT_NE(w.game.CreateContainerItem(&bag, 3000, kArrows, 3), nullptr);
  EXPECT_EQ(w.game.CreateContainerItem(&bag, 3000, kArrows, 1), nullptr);
  EXPECT_EQ(w.game.CreateContainerItem(nullptr, 0, kArrows, 1), nullptr);
  EXPECT_EQ(bag.weight, 3000);
  // Capacity 0 takes anything and leaves the weight alone.
  EXPECT_NE(w.game.CreateContainerItem(&bag, 0, kArrows, 30), nullptr);
  EXPECT_EQ(bag.weight, 3000);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (CreateContainerItem): Failed to create 1 Arrows",
                                        "ERROR (CreateContainerItem): Missing container object"}));
}

// Opening a container item makes its contents; off a safe map the container
// is marked for the security check (the menu ends at once without keys).
TEST(Containers, OpeningMarksForSecurityOffSafeMaps) {
  struct {
    int mapSecurity, itemSecurity;
    bool marked;
  } cases[] = {{0, 0, true}, {101, 0, false}, {0, 101, false}, {50, 102, true}};
  for (const auto& c : cases) {
    ThingsWorld w;
    w.game.mapGameData = std::make_unique<CMapGameData>();
    w.game.mapGameData->security = static_cast<std::uint8_t>(c.mapSecurity);
    w.IDef(kChest).security = static_cast<std::uint8_t>(c.itemSecurity);
    std::unique_ptr<CItem> chest(w.NewItem(kChest, 1));
    EXPECT_EQ(w.game.UseItemContainer(chest.get(), nullptr), 1);
    ASSERT_NE(chest->GetContainer(), nullptr);
    EXPECT_EQ((chest->itemFlags & CItem::kSecCheck) != 0, c.marked) << c.mapSecurity << " " << c.itemSecurity;
  }
  ThingsWorld w;
  EXPECT_EQ(w.game.UseItemContainer(nullptr, nullptr), 0);
  EXPECT_EQ(w.game.UseContainer(nullptr, 0, false, nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"ERROR (UseItemContainer): Missing parameter", "ERROR (UseContainer): Missing parameter"}));
}

// Two stacks whose sum an int cannot hold are not combined: the combine
// fails as one whose charges cannot be merged does and leaves both as they
// were (a sum at the top still combines).
using ContainerKeys = KeyFixture;

TEST_F(ContainerKeys, ACombineTooLargeToHoldIsRefused) {
  const struct {
    std::int32_t first, second;
    bool combined;
  } cases[] = {{2000000000, 2000000000, false}, {2000000000, 147483648, false}, {2000000000, 147483647, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    ThingsWorld w;
    w.IDef(kArrows).charges = 5;
    CIContainer bag;
    ASSERT_TRUE(bag.Init());
    CItem* second = w.game.CreateContainerItem(&bag, 0, kArrows, c.second);
    CItem* first = w.game.CreateContainerItem(&bag, 0, kArrows, c.first);
    ASSERT_TRUE(first && second);
    first->charges = 2;
    second->charges = 4;
    TakeCapturedLines();
    for (const char* typed : {"1", "2"}) {
      Type(typed);
      Key(plat::kVkReturn);
    }
    EXPECT_EQ(w.game.CombineContainerItem(&bag), c.combined ? 1 : 0);
    const Lines lines = TakePrintedLines();
    if (c.combined) {
      ASSERT_EQ(bag.GetNth(nullptr, 0, 2), nullptr);
      EXPECT_EQ(bag.GetNth(nullptr, 0, 1), second);
      EXPECT_EQ(second->count, 2147483647);
      EXPECT_EQ(second->charges, 1);  // used 1 + 3 = 4 of 5
    } else {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), "ERROR (CombineContainerItem): Failed to combine item charges");
      EXPECT_EQ(bag.GetNth(nullptr, 0, 1), first);
      EXPECT_EQ(bag.GetNth(nullptr, 0, 2), second);
      EXPECT_EQ(first->count, c.first);
      EXPECT_EQ(second->count, c.second);
      EXPECT_EQ(first->charges, 2);
      EXPECT_EQ(second->charges, 4);
    }
  }
}

}  // namespace
}  // namespace orvel
