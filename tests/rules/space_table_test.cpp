// space.dat and the vehicle lists: the objects read from the file and found
// again by map and by coordinates; the vehicles of a map listed by kind and
// chosen by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "platform/platform.h"
#include "rules/space_table.h"
#include "rules/vehicle_choice.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// An E: line becomes an object only when it has at least four values, and X: is no object line, so
// four of the six lines after LIST: are left.
TEST(SpaceTable, ObjectsOfTheLinesWithMoreThanThreeValues) {
  TempDir dir;
  dir.Write("DATA1/space.dat",
            "QUILLBARROW977 DATA V1\n"
            "LIST: 5\n"
            "E: 1 2 3\n"
            "E: 1 2 3 1\n"
            "X: 9 9 9 1 \"Skipped\" 4\n"
            "E: -5 6 7 2 \"Red Sun\" 0\n"
            "E: 0 0 0 1 \"<NULL>\" 9\n"
            "E: 4 4 4 1 \"Moon\" 9\r\n");
  SpaceTable table = LoadSpaceTable(1);
  ASSERT_NE(table, nullptr);
  int objects = 0;
  // Slots are tested for null instead of relying on GetCount, because LIST: 5 asks for more room
  // than the file fills.
  for (int i = 0; i < table->GetCount(); ++i) objects += table->GetByIndex(i) != nullptr;
  EXPECT_EQ(objects, 4);

  // Four values: no name, landing map 0.
  CSpaceObject* bare = FindSpaceObjectAt(table.get(), 1, 2, 3);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->name, nullptr);
  EXPECT_EQ(bare->kind, CSpaceObject::kOrbit);
  EXPECT_EQ(bare->landingMap, 0);
  // Red Sun lands on map 0 too; the search gives the first match in file order, which is the bare
  // object.
  EXPECT_EQ(FindSpaceObjectByMap(table.get(), 0), bare);

  CSpaceObject* sun = FindSpaceObjectAt(table.get(), -5, 6, 7);
  ASSERT_NE(sun, nullptr);
  EXPECT_STREQ(sun->name.get(), "Red Sun");
  EXPECT_EQ(sun->kind, CSpaceObject::kHit);
  // The first of two objects that land on map 9; "<NULL>" names none.
  CSpaceObject* nine = FindSpaceObjectByMap(table.get(), 9);
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->xeno, 0);
  EXPECT_EQ(nine->name, nullptr);
  // These searches use the X: line's coordinates 9 9 9 and its map 4, so a hit would mean that
  // line had been read.
  EXPECT_EQ(FindSpaceObjectAt(table.get(), 9, 9, 9), nullptr);
  EXPECT_EQ(FindSpaceObjectByMap(table.get(), 4), nullptr);
}

// A list too small for its E: lines is refused whole, not cut short: with LIST: 1 the second line
// finds no room, and the caller gets null instead of a table holding only "A".
TEST(SpaceTable, AFullListOrNoFileGivesNone) {
  TempDir dir;
  dir.Write("DATA1/space.dat", "LIST: 1\nE: 1 1 1 1 \"A\" 1\nE: 2 2 2 1 \"B\" 2\n");
  EXPECT_EQ(LoadSpaceTable(1), nullptr);
  EXPECT_EQ(LoadSpaceTable(2), nullptr);
  // One entry would be no trouble here, so the null comes from the size given in LIST: itself.
  dir.Write("DATA3/space.dat", "LIST: 99999999\nE: 1 1 1 1 \"A\" 1\n");
  EXPECT_EQ(LoadSpaceTable(3), nullptr);
  TakeCapturedLines();
}

class VehicleChoice : public KeyFixture {};

// Kind 1 shows hit points against the definition's hp, kind 2 cargo in thousands (1500 of 20000
// prints as 1.5/20), and kind 0 neither. Directions count from the position passed in: the skiff
// at (1, 3) seen from (4, 1) is 3W 2S.
TEST_F(VehicleChoice, ListedByKindWithWhereTheyLie) {
  ThingsWorld w;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  w.VDef(kSkiff).hp = 5;
  CVehicle* ship = w.game.CreateApplyVehicle(kShip, 4, 1);
  CVehicle* skiff = w.game.CreateApplyVehicle(kSkiff, 1, 3);
  ASSERT_TRUE(ship && skiff);
  skiff->hp = 3;
  w.game.GetVehicleContainer(ship)->weight = 1500;
  w.VDef(kShip).cargoCap = 20000;
  // An hp of 0 in the definition keeps the ship out of kind 1, which then lists the skiff alone.
  w.VDef(kShip).hp = 0;
  TakeCapturedLines();
  CVPList* list = w.game.vehicles.get();
  struct Case {
    int kind;
    Lines lines;
  } cases[] = {
      {1, {"1: Skiff 3/5 (3W 2S)"}},
      {2, {"1: Ship 1.5/20 (0W 0N)"}},
      {0, {"1: Ship (0W 0N)", "2: Skiff (3W 2S)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListNearVehicles(list, c.kind, 4, 1), static_cast<int>(c.lines.size())) << c.kind;
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.kind;
  }
  // A number is a place in the list of that kind: the skiff is 2 under kind 0 but 1 under kind 1.
  // GetNthNearVehicle must filter as ListNearVehicles does, or a typed number would pick another
  // vehicle.
  EXPECT_EQ(GetNthNearVehicle(list, 0, 2), skiff);
  EXPECT_EQ(GetNthNearVehicle(list, 1, 1), skiff);
  EXPECT_EQ(GetNthNearVehicle(list, 1, 2), nullptr);
  EXPECT_EQ(ListNearVehicles(nullptr, 0, 0, 0), 0);

  // Chosen by number; 0, a number past the list or nothing choose none.
  struct Choice {
    const char* typed;
    CVehicle* chosen;
  } choices[] = {{"2", skiff}, {"0", nullptr}, {"3", nullptr}, {"", nullptr}};
  for (const Choice& c : choices) {
    if (*c.typed) Type(c.typed);
    Key(plat::kVkReturn);
    // Starts at -1 so that the 0 expected for an empty answer proves the number was written.
    int number = -1;
    EXPECT_EQ(ChooseVehicle(list, 0, 4, 1, &number), c.chosen) << c.typed;
    // The typed number comes back even when it chooses nothing: "3" gives null and 3.
    EXPECT_EQ(number, std::atoi(c.typed)) << c.typed;
    Lines lines = TakePrintedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Which? ", 0), 0u) << c.typed;
  }
  // With no cargo room the ship leaves kind 2 and the list is empty. The call then returns before
  // its question, so no key is queued for it, and the number pointer may be null.
  w.VDef(kShip).cargoCap = 0;
  EXPECT_EQ(ChooseVehicle(list, 2, 0, 0, nullptr), nullptr);
  EXPECT_EQ(TakePrintedLines(), (Lines{"You have no vehicles here!"}));
}

}  // namespace
}  // namespace orvel
