// The vehicle commands with the keys a player presses: the weapon of the
// boarded vehicle, boarding (a second craft stored in the cargo or the
// inventory) and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kCannon = 7;

class VehicleCommands : public KeyFixture {
 protected:
  static Lines Printed() { return TakePrintedLines(); }
};

struct ShipWorld : ThingsWorld {
  ShipWorld() {
    EXPECT_EQ(game.LoadMap(1), 1);
    game.acceptCommands = 1;
    // Nothing to draw on: the turns redraw nothing.
    game.displayOn = 0;
    game.pc->creatureDef->SetName("Ann");
    game.pc->creatureDef->maxHP = 30;
    game.pc->creature->hp = 30;
    game.pcX = 4;
    game.pcY = 1;
    // A cannon firing bolts at the next cell; half the base damage bonus.
    CItemDef* cannon = ItemDef(kCannon, "Cannon", kItemWeapon, kArrowTile, 0);
    cannon->abBonus = 100;
    cannon->dmgCount = 1;
    cannon->dmgSides = 1;
    cannon->dmgBonus = 1;
    cannon->range = 1;
    cannon->ndMult = 50;
    cannon->ammoClass = 2;
    cannon->attackDelay = 1;
    IDef(kBolts).ammoClass = 2;
    VDef(kShip).weapon = kCannon;
    game.pc->baseDmgBonus = 3;
    TakeCapturedLines();
  }
};

TEST_F(VehicleCommands, FireNeedsTheWeaponAndItsAmmunition) {
  ShipWorld w;
  struct Case {
    const char* what;
    void (*setUp)(ShipWorld&);
    Lines printed;
  } cases[] = {
      {"on foot", [](ShipWorld&) {}, {"FIRE WHAT?", "CMD: "}},
      {"no ammunition readied",
       [](ShipWorld& s) { ASSERT_EQ(s.game.BoardVehicle(s.game.CreateVehicle(kShip)), 1); },
       {"FIRE ", "Ammo not readied!", "CMD: "}},
      {"the wrong ammunition", [](ShipWorld& s) { s.game.pc->vehicle->ammo = kArrows; },
       {"FIRE ", "Ammo not readied!", "CMD: "}},
      {"none in the cargo", [](ShipWorld& s) { s.game.pc->vehicle->ammo = kBolts; },
       {"FIRE ", "Out of ammo!", "CMD: "}},
  };
  for (const Case& c : cases) {
    c.setUp(w);
    TakeCapturedLines();
    EXPECT_EQ(w.game.Fire(), 1) << c.what;
    EXPECT_EQ(Printed(), c.printed) << c.what;
  }
}

TEST_F(VehicleCommands, FireShootsWithTheWeaponsValuesAndRestoresTheOwn) {
  ShipWorld w;
  ASSERT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
  w.game.pc->vehicle->ammo = kBolts;
  w.Cargo().Add(w.NewItem(kBolts, 2), 0);
  CCreature* orc = w.game.CreateApplyCreature(2, 5, 1, 0);
  ASSERT_NE(orc, nullptr);
  orc->aiMode = kAIStatic;
  orc->hp = 50;
  w.game.verbosity = 3;
  CCreatureDef& own = *w.game.pc->creatureDef;
  own.ab = 4;
  own.dmgBonus = 9;
  own.range = 2;
  TakeCapturedLines();

  // A cancelled direction shoots nothing and uses no bolt.
  Key(plat::kVkEscape);
  EXPECT_EQ(w.game.Fire(), 1);
  EXPECT_EQ(w.Cargo().CountDef(kBolts), 2);
  Printed();

  Key(plat::kVkRight);
  SeedForRoll(50);
  EXPECT_EQ(w.game.Fire(), 1);
  const Lines lines = Printed();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("FIRE DIRECT-", 0), 0u) << lines[0];
  // Attack bonus 0 + 100; damage 1d1 + 50 x 3 / 100 + 1.
  EXPECT_TRUE(test::Printed(lines, "Roll: 50  Modified: 150"));
  EXPECT_EQ(orc->hp, 47);
  EXPECT_EQ(w.Cargo().CountDef(kBolts), 1);
  EXPECT_EQ(own.ab, 4);
  EXPECT_EQ(own.dmgBonus, 9);
  EXPECT_EQ(own.range, 2);
  EXPECT_EQ(w.game.vehicleWeaponFiring, 0);

  // The last bolt leaves the cargo for good (the sanitizer run finds it
  // leaked otherwise); the next shot has none.
  Key(plat::kVkRight);
  SeedForRoll(50);
  EXPECT_EQ(w.game.Fire(), 1);
  EXPECT_EQ(orc->hp, 44);
  int position = 0;
  EXPECT_EQ(w.Cargo().FindDef(&position, kBolts), nullptr);
  EXPECT_EQ(w.Cargo().weight, 0);
  Printed();
  EXPECT_EQ(w.game.Fire(), 1);
  EXPECT_EQ(Printed(), (Lines{"FIRE ", "Out of ammo!", "CMD: "}));
}

TEST_F(VehicleCommands, BoardAndLeaveAShip) {
  ShipWorld w;
  EXPECT_EQ(w.game.Xit(), 1);
  EXPECT_EQ(Printed(), (Lines{"X-IT WHAT?", "CMD: "}));
  EXPECT_EQ(w.game.Board(), 1);
  EXPECT_EQ(Printed(), (Lines{"BOARD WHAT?", "CMD: "}));

  CVehicle* ship = w.game.CreateApplyVehicle(kShip, 4, 1);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(w.game.Board(), 1);
  EXPECT_EQ(Printed().front(), "BOARD Ship");
  EXPECT_EQ(w.game.pc->vehicle.get(), ship);
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), nullptr);
  EXPECT_EQ(w.At<CVehicle>(w.game.vehicles, 1), nullptr);

  // Not while something else lies on the cell.
  CItem* gold = w.game.CreateApplyItem(kGold, 4, 1);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(w.game.Xit(), 1);
  EXPECT_EQ(Printed(), (Lines{"X-IT NOT HERE!", "CMD: "}));
  EXPECT_EQ(w.game.pc->vehicle.get(), ship);
  w.game.RemoveMapObject(kObjItem, gold->listId, 1);

  EXPECT_EQ(w.game.Xit(), 1);
  EXPECT_EQ(Printed().front(), "X-IT");
  EXPECT_EQ(w.game.pc->vehicle, nullptr);
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), ship);
}

TEST_F(VehicleCommands, ASecondCraftStoresThePortableOne) {
  ShipWorld w;
  w.VDef(kSkiff).itemDef = kSkiffItem;
  CVehicle* skiff = w.game.CreateApplyVehicle(kSkiff, 4, 1);
  ASSERT_NE(skiff, nullptr);
  ASSERT_EQ(w.game.Board(), 1);
  ASSERT_EQ(w.game.pc->vehicle.get(), skiff);
  CVehicle* ship = w.game.CreateApplyVehicle(kShip, 4, 1);
  ASSERT_NE(ship, nullptr);
  Printed();

  const Lines menu{"BOARD Ship", "Store craft:", "I: Inventory", "C: Cargo"};
  Key('Q');
  EXPECT_EQ(w.game.Board(), 1);
  Lines lines = Printed();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), menu);
  EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), (Lines{"Where? NONE", "Aborted!", "CMD: "}));
  EXPECT_EQ(w.game.pc->vehicle.get(), skiff);

  // The skiff goes into the ship's cargo as a one-unit item that holds it.
  Key('C');
  EXPECT_EQ(w.game.Board(), 1);
  lines = Printed();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[4], "Where? CARGO");
  EXPECT_EQ(w.game.pc->vehicle.get(), ship);
  ASSERT_NE(ship->cargo, nullptr);
  int position = 0;
  CItem* stored = ship->cargo->FindDef(&position, kSkiffItem);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->count, 1);
  EXPECT_EQ(stored->GetVehicle(), skiff);
  EXPECT_EQ(w.game.GetVehicleAt(4, 1, 0), nullptr);

  // The ship has no portable form: another craft cannot be boarded from it.
  ASSERT_NE(w.game.CreateApplyVehicle(kSkiff, 4, 1), nullptr);
  Printed();
  EXPECT_EQ(w.game.Board(), 1);
  EXPECT_EQ(Printed(), (Lines{"BOARD Skiff", "", "THINK AGAIN Ann", "CMD: "}));
  EXPECT_EQ(w.game.pc->vehicle.get(), ship);
}

}  // namespace
}  // namespace orvel
