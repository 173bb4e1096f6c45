// Vehicles: made and placed, boarding and leaving with the player's tile,
// movement class, defence and timers, forced boarding, the escape-craft
// choice and the readied ammunition, with the keys a player would press.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

TEST(Vehicles, MadeAndPlacedOrRefused) {
  ThingsWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  CVehicle* ship = w.game.CreateApplyVehicle(kShip, 4, 2);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->listId, 1);
  EXPECT_EQ(ship->hp, 40);
  EXPECT_EQ(w.Overlay(4, 2), kShipTile);
  EXPECT_EQ(w.game.GetVehicleAt(4, 2, 0), ship);
  TakeCapturedLines();
  EXPECT_EQ(w.game.CreateApplyVehicle(9, 1, 1), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (SetUpVehicle): Could not get definition 9",
                                        "ERROR (CreateApplyVehicle): Could not create vehicle object"}));
  EXPECT_EQ(w.game.CreateVehicle(9), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (SetUpVehicle): Could not get definition 9",
                                        "ERROR (CreateVehicle): Could not create vehicle object"}));
  CVehicle* loose = w.game.CreateVehicle(kSkiff);
  ASSERT_NE(loose, nullptr);
  ASSERT_EQ(w.game.PlaceVehicle(loose, 5, 3), 1);
  EXPECT_EQ(loose->listId, 2);
  EXPECT_EQ(w.game.GetVehicleAt(5, 3, 0), loose);
  EXPECT_EQ(w.Overlay(5, 3), kSkiffTile);
  CGame bare;
  EXPECT_EQ(bare.CreateVehicle(kSkiff), nullptr);
  EXPECT_EQ(TakeCapturedLines().front(), "ERROR (SetUpVehicle): Undefined vehicle definition list");
}

TEST(Vehicles, BoardingRescalesTheTimersAndLeavingRestoresThem) {
  ThingsWorld w;
  w.game.food = 10;
  w.game.lightRate[0] = 2;
  w.game.lightRate[1] = 5;
  w.game.poisonRate[0] = 2;
  w.game.poisonRate[1] = 1;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.game.foodRate, 10);
  EXPECT_EQ(w.game.lightTimerState[2], 4);
  EXPECT_EQ(w.game.poisonTimerState[2], 20);
  w.game.foodTimer = 6;
  w.game.pcAttribMod = 1;
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
  CPC& pc = *w.game.pc;
  EXPECT_EQ(w.game.foodRate, 5);
  EXPECT_EQ(w.game.foodTimer, 3);
  EXPECT_EQ(w.game.lightTimerState[2], 2);
  EXPECT_EQ(w.game.poisonTimerState[2], 10);
  EXPECT_EQ(pc.creatureDef->moveClass, kTerrainWater);
  EXPECT_EQ(pc.creatureDef->tile, kShipTile);
  EXPECT_EQ(w.game.pcTile, kShipTile);
  EXPECT_EQ(w.game.GetPCMoveClass(), kTerrainWater);
  EXPECT_EQ(pc.vehicleAC, 2 + 1 + (15 + 12) / 2);
  EXPECT_EQ(w.game.stepSound, 4);

  // The second vehicle: the ship stays behind on the player's cell; the
  // skiff gives no defence.
  w.game.pcX = 4;
  w.game.pcY = 1;
  CVehicle* ship = pc.vehicle.get();
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kSkiff)), 1);
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), ship);
  EXPECT_EQ(w.Overlay(4, 1), kShipTile);
  EXPECT_EQ(pc.vehicle->defId, kSkiff);
  EXPECT_EQ(pc.vehicleAC, -1);
  EXPECT_EQ(w.game.foodRate, 10);
  EXPECT_EQ(w.game.foodTimer, 6);
  EXPECT_EQ(w.game.pcTile, kSkiffTile);

  // Leaving: the walker's own tile, class and the base rates.
  std::unique_ptr<CVehicle> left;
  ASSERT_EQ(w.game.ExitVehicle(&left), 1);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->defId, kSkiff);
  EXPECT_EQ(pc.vehicle, nullptr);
  EXPECT_EQ(pc.creatureDef->moveClass, kTerrainLand);
  EXPECT_EQ(pc.creatureDef->tile, kWalkerTile);
  EXPECT_EQ(w.game.pcTile, kWalkerTile);
  EXPECT_EQ(pc.vehicleAC, -1);
  EXPECT_EQ(w.game.stepSound, 2);
  EXPECT_EQ(w.game.foodRate, 10);
  EXPECT_EQ(w.game.foodTimer, 6);
  EXPECT_EQ(w.game.ExitVehicle(), 0);
}

TEST(Vehicles, LeavingUsesTheBaseRateOfNow) {
  ThingsWorld w;
  w.game.food = 10;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  w.game.foodTimer = 6;
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
  EXPECT_EQ(w.game.foodRate, 5);
  w.game.food = 8;
  ASSERT_EQ(w.game.ExitVehicle(), 1);
  EXPECT_EQ(w.game.foodRate, 8);
  EXPECT_EQ(w.game.foodTimer, 5);  // 3 x 8 / 5 + 0.5
}

TEST(Vehicles, ForceBoardOnlyWhereTheWalkerCannotStand) {
  struct Case {
    int x;            // the ship's and the player's column
    bool aboard;      // already in a vehicle
    bool shipThere;
    int result;
    bool boards;
  } cases[] = {
      {4, false, true, 2, true},    // a ship on water
      {1, false, true, 1, false},   // a ship on land
      {4, true, true, 1, false},    // in a vehicle already
      {4, false, false, 1, false},  // nothing to board
  };
  for (const Case& c : cases) {
    ThingsWorld w;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.pcX = c.x;
    w.game.pcY = 2;
    CVehicle* ship = c.shipThere ? w.game.CreateApplyVehicle(kShip, c.x, 2) : nullptr;
    if (c.aboard) {
      ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kSkiff)), 1);
    }
    EXPECT_EQ(w.game.ForceBoard(), c.result) << c.x;
    EXPECT_EQ(w.game.pc->vehicle.get() == ship && ship, c.boards) << c.x;
    if (c.boards) {
      EXPECT_EQ(w.At<CVehicle>(w.game.vehicles, 1), nullptr);
      EXPECT_EQ(w.game.GetVehicleAt(c.x, 2, 0), nullptr);
      EXPECT_EQ(w.Overlay(c.x, 2), 0);
    }
  }
}

// The keys a player presses at the prompts.
class VehicleKeys : public KeyFixture {
 protected:
  void Answer(const std::string& text) {
    if (!text.empty()) Type(text);
    Key(plat::kVkReturn);
  }
};

TEST_F(VehicleKeys, EscapeCraftFromInventoryOrCargo) {
  ThingsWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  CPC& pc = *w.game.pc;
  // Nothing to escape in: 3 at once, no question.
  EXPECT_EQ(w.game.BoardSecondaryCraft(1), 3);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"0 (or <RETURN>): Select none", "Vehicles in standard inventory:", "None"}));

  CItem* held = pc.inventory->GetOrCreateItem(kSkiffItem, kSkiffItem);
  held->count = 1;
  held->SetVehicle(w.game.CreateVehicle(kSkiff));
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
  w.Cargo().Add(w.NewItem(kSkiffItem, 1, "Dinghy"), 0);
  w.Cargo().Add(w.NewItem(kArrows, 5), 0);
  const Lines menu{"0 (or <RETURN>): Select none", "Vehicles in standard inventory:", "1: Skiff (Skiff)",
                   "Vehicles in cargo:", "2: 1 Skiff (Dinghy)"};
  // A number past the list asks again; nothing typed chooses none.
  w.game.pcX = 4;
  w.game.pcY = 1;
  Answer("5");
  EXPECT_EQ(w.game.BoardSecondaryCraft(2), 2);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5), menu);
  EXPECT_EQ(lines.back(), "INVALID SELECTION");
  Answer("");
  EXPECT_EQ(w.game.BoardSecondaryCraft(2), 3);
  TakeCapturedLines();

  // The player's own change: the dinghy leaves the cargo, the ship stays on
  // the cell.
  CVehicle* ship = pc.vehicle.get();
  Answer("2");
  EXPECT_EQ(w.game.BoardSecondaryCraft(2), 1);
  TakeCapturedLines();
  ASSERT_NE(pc.vehicle, nullptr);
  EXPECT_STREQ(pc.vehicle->GetName(), "Dinghy");
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), ship);
  EXPECT_EQ(ship->cargo->CountDef(kSkiffItem), 0);
  EXPECT_EQ(ship->cargo->CountDef(kArrows), 5);
  EXPECT_EQ(w.game.needRedraw, 1);

  // The dinghy is lost on land: the skiff cannot float there.
  w.game.pcX = 1;
  Answer("1");
  EXPECT_EQ(w.game.BoardSecondaryCraft(1), 2);
  EXPECT_EQ(TakeCapturedLines().back(), "NOT HERE!");
  // On water the held skiff is boarded and the dinghy is gone.
  w.game.pcX = 5;
  Answer("1");
  EXPECT_EQ(w.game.BoardSecondaryCraft(1), 1);
  TakeCapturedLines();
  EXPECT_STREQ(pc.vehicle->GetName(), "Skiff");
  EXPECT_EQ(held->count, 0);
  EXPECT_FALSE(held->HasObject());
  EXPECT_EQ(w.game.GetVehicleAt(5, 1, 0), nullptr);
}

// A wreck on the world map costs one turn more; turns owed at the top of
// their byte stay there rather than wrap to none.
TEST_F(VehicleKeys, AWreckAddsATurnHeldWithinTheByte) {
  for (const auto& [owed, after] : {std::pair{0, 1}, std::pair{255, 255}}) {
    SCOPED_TRACE(owed);
    ThingsWorld w;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
    w.game.pc->vehicle->hp = 0;
    w.game.extraTurns = static_cast<std::uint8_t>(owed);
    w.game.CheckPCVehicle();
    EXPECT_EQ(TakeCapturedLines().front(), "Your Ship has been destroyed!");
    EXPECT_EQ(w.game.extraTurns, after);
  }
}

TEST_F(VehicleKeys, TheEscapeCraftListGivesTheAutoPauseBack) {
  ThingsWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  CTextDisplay* display = AttachDisplay(40, 10, 20);
  w.game.textDisplay = display;
  w.game.textPause = 1;
  display->SetAutoPause(true);
  // Nothing to choose: the list ends before its question.
  EXPECT_EQ(w.game.BoardSecondaryCraft(1), 3);
  EXPECT_EQ(display->GetAutoPause(), 1);
}

TEST_F(VehicleKeys, AmmunitionReadiedFromCargo) {
  ThingsWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.game.ReadyVehicleAmmo(), 0);  // on foot
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
  TakeCapturedLines();
  EXPECT_EQ(w.game.ReadyVehicleAmmo(), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"You have no cargo"}));
  // At the head: arrows, then bolts, gold and arrows again.
  w.Cargo().Add(w.NewItem(kArrows, 3), 0);
  w.Cargo().Add(w.NewItem(kGold, 9), 0);
  w.Cargo().Add(w.NewItem(kBolts, 5), 0);
  w.Cargo().Add(w.NewItem(kArrows, 10), 0);
  CVehicle& ship = *w.game.pc->vehicle;
  struct Case {
    const char* typed;
    int ammo;
    const char* last;  // null: nothing after the prompt
  } cases[] = {
      {"2", kBolts, "Bolts ready."},
      {"7", kBolts, nullptr},
      {"", kBolts, nullptr},
      {"1", kArrows, "Arrows ready."},
      {"0", 0, "No ammo ready."},
  };
  for (const Case& c : cases) {
    Answer(c.typed);
    EXPECT_EQ(w.game.ReadyVehicleAmmo(), 1);
    Lines lines = TakeCapturedLines();
    ASSERT_GE(lines.size(), 3u) << c.typed;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), (Lines{"0: Unready", "1: Arrows", "2: Bolts"})) << c.typed;
    if (c.last) {
      EXPECT_EQ(lines.back(), c.last) << c.typed;
    } else {
      EXPECT_EQ(lines.size(), 4u) << c.typed;
    }
    EXPECT_EQ(ship.ammo, c.ammo) << c.typed;
  }
}

}  // namespace
}  // namespace orvel
