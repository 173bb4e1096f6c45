// Actions, stores and cargo run from scripts, over map 1 (land in columns 0
// to 3, water in 4 and 5) with the player at 1 1 holding 40 gold, a sword
// (7) and mail (8), an orc at 2 1 and the ship (cargo capacity 10 units of
// arrows) at 4 1. Each case is one script with markers, the lines it prints
// (typed replies are posted first) and what it left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// The closing line of a run stopped by an error. Fail puts it last, so a case whose script goes on
// after an error message has to spell out its lines without it.
constexpr const char* kRunFailed = "ERROR (RunScript): Could not run script";
// The scripts name these items by number, as in "Ready 7" and "Wear 8", so a change here must be
// made in the script texts too.
constexpr std::uint16_t kSword = 7, kMail = 8;

Lines Fail(const char* text, int line) { return {text, "SCRIPT ERROR: Line " + std::to_string(line), kRunFailed}; }

// The world of one case. The game holds plain pointers to viewMap and npc once a case installs
// them, and members of this struct are destroyed before the ThingsWorld base.
struct ActionWorld : ThingsWorld {
  CBArraySet viewFrames;
  CMDisplay viewMap;
  CNPCDef npc;
  // The vehicle made by the constructor, which the game's map holds. It must not be used after a
  // case loads another map.
  CVehicle* ship = nullptr;

  // The steps depend on each other: items are defined before they are given, and the map is loaded
  // before the player, the ship and the script creature are set on it.
  ActionWorld() : ThingsWorld("CLIST: 2\nC: 1 2 2 1\nEND\nILIST: 8\nEND\nVLIST: 4\nEND\n") {
    ItemDef(kSword, "Sword", kItemWeapon, kGoldTile, 0);
    ItemDef(kMail, "Mail", kItemArmor, kGoldTile, 0);
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and GoogleTest
    // does not allow that in a constructor.
    EXPECT_EQ(game.LoadMap(1), 1);
    // The position is written before PlacePCCreature so that pcX, pcY and the player's creature
    // start out in agreement. The move cases check one or the other afterwards.
    game.pcX = 1;
    game.pcY = 1;
    game.PlacePCCreature();
    game.displayOn = 0;
    // The base for the gold sums in the checks: 45 after a pile of 5, 70 after a sale for 30 and
    // 144 after one for 104.
    game.GiveInvItem(kGold, 40);
    game.GiveInvItem(kSword, 1);
    game.GiveInvItem(kMail, 1);
    ship = game.CreateApplyVehicle(kShip, 4, 1);
    // Look takes its text from this creature, so the cases change its definition, give it an NPC
    // definition or set the pointer to null.
    game.scriptCreature = static_cast<CCreature*>(game.creatures->GetByIndex(0));
    // Drops what the setup printed, so that the expected lines of a case hold just what its script
    // prints.
    TakeCapturedLines();
    ClearCapturedText();
  }
  // An item that is not held has no entry in the inventory, so null counts as 0 and a check can
  // ask for any id.
  int Count(std::uint16_t id) {
    CItem* item = game.pc->inventory->GetItem(id);
    return item ? item->count : 0;
  }
  int CargoCount(std::uint16_t id) { return GetVehicleCargoCount(ship, id); }
  // Arrows then bolts: the newest entry is listed first.
  void LoadCargo(int arrows, int bolts) {
    // A count of 0 makes no entry at all, which keeps the menu numbers predictable: LoadCargo(2,
    // 5) gives "1: 5 Bolts" and "2: 2 Arrows", while LoadCargo(1, 0) gives the single entry "1: 1
    // Arrows".
    if (arrows) game.GiveCargo(ship, kArrows, arrows);
    if (bolts) game.GiveCargo(ship, kBolts, bolts);
    TakeCapturedLines();
  }
  bool CellEmpty(int x, int y) { return game.GetCellTopObject(x, y, 0, 0) == nullptr; }
};

// One row of the table. In a script "M word" prints the word, and jumps name the label of a line.
// A marker such as "no" stands on the path that must not be taken, so its absence from the
// expected lines is part of the test.
struct Case {
  const char* name;
  std::function<void(ActionWorld&)> setup;  // may be empty
  std::vector<std::string> typed;            // lines the player types; one capital letter is a key
  const char* script;
  // A prompt and its reply form one line, as in "Which? 1". The keys Y and N show as YES and NO,
  // and a prompt without text leaves just the reply.
  Lines expected;
  std::function<void(ActionWorld&)> check;  // may be empty
};

const Case kCases[] = {
    // Move
    {"a step north by its first letter", nullptr, {}, "10 Move Nowhere\n20 M b\n", {"b"},
     [](ActionWorld& w) {
       // The script says "Nowhere", which is taken as north by its capital N: row 1 becomes row 0.
       // The later case with "back" shows that small letters are refused.
       EXPECT_EQ(w.game.pcY, 0);
       EXPECT_EQ(w.game.PCCreature()->y, 0);
       // The directions are recorded as numbers: 1 here for north, 2 for east and 4 for west in
       // the cases below. BACK reads this field to find the opposite way.
       EXPECT_EQ(w.game.lastMoveAction, 1);
       // A plain move asks for the triggers to be looked at again. The next passing case gives
       // -NOTRIG and expects 0.
       EXPECT_EQ(w.game.triggerRecheck, 1);
     }},
    {"back in small letters", nullptr, {}, "10 Move back\n", Fail("SCRIPT ERROR (Move): Invalid direction back", 0),
     nullptr},
    {"back after a move up is no shift", [](ActionWorld& w) { w.game.lastMoveAction = 5; }, {},
     "10 Move BACK -SIMPLE -NOTRIG\n20 M b\n", {"b"},
     [](ActionWorld& w) {
       // Column and row in one number: 11 is column 1, row 1, the starting cell. The last move was
       // 5, which has no opposite on the map, so BACK changes nothing.
       EXPECT_EQ(w.game.pcX * 10 + w.game.pcY, 11);
       // The failed lookup still overwrites the 5, so a second BACK would not see the old move.
       EXPECT_EQ(w.game.lastMoveAction, 0);
       EXPECT_EQ(w.game.triggerRecheck, 0);
     }},
    {"back after a step east", [](ActionWorld& w) { w.game.lastMoveAction = 2; }, {}, "10 Move BACK -SIMPLE\n", {},
     [](ActionWorld& w) {
       // The last move was 2, east, so BACK goes west from column 1 to column 0 and records 4.
       EXPECT_EQ(w.game.pcX, 0);
       EXPECT_EQ(w.game.lastMoveAction, 4);
     }},
    {"a shift off the map leaves INC", [](ActionWorld& w) { w.game.pcX = 0; }, {},
     "10 Move W -SIMPLE\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"inc"},
     [](ActionWorld& w) { EXPECT_EQ(w.game.pcX, 0); }},
    {"a step into water leaves INC", [](ActionWorld& w) {
       // Column 3 is the last land column and row 2 keeps the ship at 4 1 out of the way, so the
       // step meets bare water at 4 2. The case after this one makes a -SIMPLE shift from 3 1 to 4
       // 1, which nothing blocks.
       w.game.pcX = 3;
       w.game.pcY = 2;
     },
     {},
     "10 Move E\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"inc"}, [](ActionWorld& w) { EXPECT_EQ(w.game.pcX, 3); }},
    {"a shift is not blocked", [](ActionWorld& w) { w.game.pcX = 3; }, {}, "10 Move E -SIMPLE\n", {},
     [](ActionWorld& w) { EXPECT_EQ(w.game.PCCreature()->x, 4); }},
    {"a locked view moves the locked cell", [](ActionWorld& w) {
       // With the lock on, the shift south moves the locked cell from 1 1 to 1 2, read as 12 in
       // the check. The last column and row of 4 leave room for it.
       w.game.screenLock = 1;
       w.game.lockCol = w.game.lockRow = 1;
       w.game.lastLockCol = w.game.lastLockRow = 4;
     },
     {}, "10 Move S -SIMPLE\n", {}, [](ActionWorld& w) { EXPECT_EQ(w.game.lockCol * 10 + w.game.lockRow, 12); }},
    {"an unknown move option", nullptr, {}, "10 Move N -FAST\n", Fail("SCRIPT ERROR (Move): Invalid option: -FAST", 0),
     nullptr},
    {"move underrun", nullptr, {}, "10 Move\n", Fail("SCRIPT ERROR (Move): Argument underrun", 0), nullptr},
    // Pass and Win
    {"pass limits", nullptr, {}, "10 Pass 32\n", Fail("SCRIPT ERROR (Pass): Argument out of range (32)", 0), nullptr},
    {"pass none", nullptr, {}, "10 Pass 0\n", Fail("SCRIPT ERROR (Pass): Argument out of range (0)", 0), nullptr},
    {"win", nullptr, {}, "10 Win\n", {}, [](ActionWorld& w) { EXPECT_EQ(w.game.won, 1); }},
    // Look
    {"the creature's description", [](ActionWorld& w) { w.game.scriptCreature->def->description.reset(AllocString("A green orc.")); },
     {}, "10 Look\n", {"[A green orc.]"}, nullptr},
    {"an NPC description first", [](ActionWorld& w) {
       // Both descriptions are set, so the single expected line proves that the NPC's text is
       // preferred to that of the creature's kind.
       w.game.scriptCreature->def->description.reset(AllocString("A green orc."));
       w.npc.description.reset(AllocString("Grak, the cook."));
       // A plain pointer to a member of this ActionWorld. The check sets it back to null before
       // the world is torn down.
       w.game.scriptCreature->npcDef = &w.npc;
     },
     {}, "10 Look\n", {"[Grak, the cook.]"}, [](ActionWorld& w) { w.game.scriptCreature->npcDef = nullptr; }},
    {"nothing to look at", [](ActionWorld& w) { w.game.scriptCreature = nullptr; }, {}, "10 Look\n20 M b\n", {"b"},
     nullptr},
    // View
    {"no view map here: only the jump", nullptr, {}, "10 View -ITAG !40\n20 M no\n40 M b\n", {"b"}, nullptr},
    {"not here for a weak power", [](ActionWorld& w) {
       // Without a view map display View does no more than its jump, as the case before this one
       // shows, so the power test needs one installed.
       w.game.viewMapDisplay = &w.viewMap;
       w.game.mapGameData->noVM = 3;
     },
     {}, "10 View -VERIFY -ITAG 40 -POWER 2\n20 M no\n40 View -VERIFY -ITAG 60 -POWER 3\n50 M b\n55 BREAK\n60 M no\n",
     {"NOT HERE!", "b"}, nullptr},
    {"objects made while the view map is open", [](ActionWorld& w) {
       // The frames are set up first, then handed to the display with the tiles, and the display
       // is sized last, before the game gets to see it.
       w.viewFrames.Init(2, 2, 4, 4, 0);
       w.viewMap.SetTileSet(&w.tiles, &w.viewFrames);
       w.viewMap.Init(0, 0, 6, 4, 1);
       w.game.viewMapDisplay = &w.viewMap;
     },
     {}, "10 View\n20 MakeMapObj Creature 2 0 2\n30 M b\n", {"b"},
     [](ActionWorld& w) {
       // The numbers after Creature in the script are the id 2, column 0 and row 2.
       EXPECT_NE(w.game.GetCreatureAt(0, 2, 0), nullptr);
       // Two null arrays would also compare equal, so the next check proves sharing just when this
       // one holds. ASSERT leaves the lambda, not the whole table.
       ASSERT_NE(w.display.GetOverlayArray(), nullptr);
       // Both displays must use the one overlay array, or an object made while the view map is
       // open would show on one of them and be missing from the other.
       EXPECT_EQ(w.viewMap.GetOverlayArray(), w.display.GetOverlayArray());
     }},
    {"view jump to a missing line", nullptr, {}, "10 View -ITAG !99\n", Fail("SCRIPT ERROR (View): Invalid tag 99", 0),
     nullptr},
    {"view without a power", nullptr, {}, "10 View -POWER\n", Fail("SCRIPT ERROR (View -POWER): Argument underrun", 0),
     nullptr},
    {"an unknown view option", nullptr, {}, "10 View -ZOOM\n", Fail("SCRIPT ERROR (View): Invalid option: -ZOOM", 0),
     nullptr},
    // Ready and Wear
    {"ready and unready", nullptr, {}, "10 Ready 7\n20 M a\n30 Ready NS\n40 Ready 6\n50 M b\n", {"a", "b"},
     [](ActionWorld& w) { EXPECT_EQ(w.game.pc->weapon, kSword); }},
    {"unready the weapon", [](ActionWorld& w) { w.game.DoReady(&w.IDef(kSword), 6); }, {}, "10 Ready NW\n", {},
     [](ActionWorld& w) { EXPECT_EQ(w.game.pc->weapon, 0); }},
    {"an item not held does nothing", nullptr, {}, "10 Ready 5\n20 Wear 7\n30 M b\n", {"b"},
     [](ActionWorld& w) { EXPECT_EQ(w.game.pc->armour, 0); }},
    {"wear and take off", nullptr, {}, "10 Wear 8\n20 M a\n", {"a"},
     [](ActionWorld& w) { EXPECT_EQ(w.game.pc->armour, kMail); }},
    {"ready underrun", nullptr, {}, "10 Ready\n", Fail("SCRIPT ERROR (Ready): Argument underrun", 0), nullptr},
    {"buy with a wrong option names Teleport", nullptr, {}, "10 Buy 1 -STEAL\n",
     Fail("SCRIPT ERROR (Teleport): Invalid option: -STEAL", 0), nullptr},
    // Get
    {"get a pile of gold", [](ActionWorld& w) { w.game.CreateApplyItem(kGold, 1, 1)->count = 5; }, {}, "10 Get\n", {},
     [](ActionWorld& w) {
       // The 40 held plus the pile of 5, which is taken as a whole.
       EXPECT_EQ(w.Count(kGold), 45);
       EXPECT_TRUE(w.CellEmpty(1, 1));
     }},
    {"arrows beyond the maximum: nothing taken", [](ActionWorld& w) {
       // The limit is 6 and the pile is 10 with none held, so 10 - 6 = 4 are too many. Get then
       // refuses the whole pile and does not take the 6 that would fit.
       w.IDef(kArrows).max = 6;
       w.game.CreateApplyItem(kArrows, 0, 1)->count = 10;
     },
     {}, "10 Get -POS 0 1\n20 CheckState INC 40\n30 M no\n40 M inc\n",
     {"Could not get 4 Arrows (already have 0 of 6)", "inc"},
     [](ActionWorld& w) {
       EXPECT_EQ(w.Count(kArrows), 0);
       // The refused pile stays on the map, and the script sees the failure through the INC state.
       EXPECT_FALSE(w.CellEmpty(0, 1));
     }},
    {"get a portable vehicle", [](ActionWorld& w) {
       // An item definition on the vehicle's kind is what makes it portable: Get removes the skiff
       // from the map and gives this item in its place.
       w.VDef(kSkiff).itemDef = kSkiffItem;
       w.game.CreateApplyVehicle(kSkiff, 5, 2);
     },
     {},
     "10 Get -POS 5 2\n", {},
     [](ActionWorld& w) {
       EXPECT_EQ(w.Count(kSkiffItem), 1);
       EXPECT_TRUE(w.CellEmpty(5, 2));
     }},
    {"an empty cell leaves INC", nullptr, {}, "10 Get -POS 0 0\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"inc"},
     nullptr},
    {"the ship is not portable", nullptr, {}, "10 Get -POS 4 1\n",
     Fail("SCRIPT ERROR (Get): Could not get vehicle object", 0), nullptr},
    {"a creature is no thing to get", nullptr, {}, "10 Get -POS 2 1\n", Fail("SCRIPT ERROR (Get): Invalid type 1", 0),
     nullptr},
    {"get names CMessage for a wrong option", nullptr, {}, "10 Get -ALL\n",
     Fail("SCRIPT ERROR (CMessage): Invalid option: -ALL", 0), nullptr},
    {"get a cell without its row", nullptr, {}, "10 Get -POS 1\n", Fail("SCRIPT ERROR (Get -POS): Argument underrun", 0),
     nullptr},
    // SelectAmount
    {"an amount", nullptr, {"5"}, "10 SelectAmount 30 \"Take %d of 5%%? \"\n20 M b\n30 M none\n",
     {"Take %d of 5%? 5", "b", "none"}, [](ActionWorld& w) { EXPECT_EQ(w.game.selectedAmount, 5); }},
    {"no amount jumps", nullptr, {"0"}, "10 SelectAmount 30\n20 M b\n30 M none\n", {"0", "none"},
     [](ActionWorld& w) { EXPECT_EQ(w.game.selectedAmount, 0); }},
    // UseContainer
    {"not a container", [](ActionWorld& w) { w.game.CreateApplyItem(kKey, 0, 0); }, {}, "10 UseContainer 1\n",
     Fail("SCRIPT ERROR (UseContainer): Item 1 is not a container", 0), nullptr},
    {"no such map item", nullptr, {}, "10 UseContainer 3 -NOTAKE\n",
     Fail("SCRIPT ERROR (UseContainer): Could not get item object 3", 0), nullptr},
    {"an unknown container option", nullptr, {}, "10 UseContainer 1 -SHAKE\n",
     Fail("SCRIPT ERROR (UseContainer): Invalid option: -SHAKE", 0), nullptr},
    // GiveCargo
    {"cargo loaded", [](ActionWorld& w) { w.game.selectedAmount = 2; }, {"1"}, "10 GiveCargo 3 3 40 -QMULT\n20 M b\n30 BREAK\n40 M no\n",
     {"1: Ship 0/10 (3E 0N)", "Which? 1", "b"}, [](ActionWorld& w) { EXPECT_EQ(w.CargoCount(kArrows), 6); }},
    {"no room jumps", nullptr, {"1"}, "10 GiveCargo 3 11 40\n20 M no\n40 M b\n",
     {"1: Ship 0/10 (3E 0N)", "Which? 1", "There is not enough room", "b"}, [](ActionWorld& w) { EXPECT_EQ(w.CargoCount(kArrows), 0); }},
    // As GiveItem, a quantity below 1 gives nothing: no stack of negative
    // weight widens the cargo's room.
    {"a quantity below 1 gives nothing", nullptr, {"1", "1"},
     "10 GiveCargo 3 -100000 40\n20 GiveCargo 3 0 40\n30 M b\n35 BREAK\n40 M no\n",
     {"1: Ship 0/10 (3E 0N)", "Which? 1", "1: Ship 0/10 (3E 0N)", "Which? 1", "b"},
     [](ActionWorld& w) {
       // Both quantities ask for a vehicle first and then go on to the next line. They do not take
       // the jump to 40, which is kept for a lack of room or of a vehicle.
       EXPECT_EQ(w.CargoCount(kArrows), 0);
       // The hold may not have been created yet, and a null hold counts as empty here. If there is
       // one, its weight must be exactly 0.
       EXPECT_TRUE(!w.ship->cargo || w.ship->cargo->weight == 0);
     }},
    {"no vehicle chosen jumps", nullptr, {"2"}, "10 GiveCargo 3 1 40\n20 M no\n40 M b\n", {"1: Ship 0/10 (3E 0N)", "Which? 2", "b"}, nullptr},
    {"no cargo vehicles here", [](ActionWorld& w) { w.VDef(kShip).cargoCap = 0; }, {},
     "10 GiveCargo 3 1 40\n20 M no\n40 M b\n", {"You have no vehicles here!", "b"}, nullptr},
    {"cargo option", nullptr, {}, "10 GiveCargo 3 1 40 -ALL\n", Fail("SCRIPT ERROR (GiveCargo): Invalid option: -ALL", 0),
     nullptr},
    // SelectCargo and SellSelectedCargo
    {"bolts chosen by id, sold in part", [](ActionWorld& w) { w.LoadCargo(2, 5); }, {"1", "1", "3", "Y"},
     "10 SelectCargo 5 30 0 40\n20 M none\n30 M bolts\n35 SellSelectedCargo 10 90 -EXACT\n40 M sold\n90 M end\n",
     {"1: Ship 7/10 (3E 0N)", "Which? 1", "0: None", "1: 5 Bolts", "2: 2 Arrows", "Which? 1", "bolts", "How many (you have 5)? 3",
      "One of those is worth 10, so for 3 that is 30.  Sell? YES", "sold", "end"},
     [](ActionWorld& w) {
       EXPECT_EQ(w.CargoCount(kBolts), 2);
       // 40 held plus 3 at 10 each. With -EXACT the price in the script is the price per unit.
       EXPECT_EQ(w.Count(kGold), 70);
       // A sale clears the selection, both the vehicle and the entry number, so another sale needs
       // a new SelectCargo.
       EXPECT_TRUE(w.game.scriptObject.IsEmpty());
       EXPECT_EQ(w.game.scriptValueA, 0);
       // 2 arrows and 2 bolts are left, each weighing 1000.
       EXPECT_EQ(w.ship->cargo->weight, 4000);
     }},
    {"any other entry by id 0, sold whole at the selling price", [](ActionWorld& w) { w.LoadCargo(1, 5); }, {"1", "2", "Y"},
     "10 SelectCargo 5 30 0 40\n30 M bolts\n40 SellSelectedCargo 100 90\n50 M sold\n90 M end\n",
     {"1: Ship 6/10 (3E 0N)", "Which? 1", "0: None", "1: 5 Bolts", "2: 1 Arrows", "Which? 2",
      "One of those is worth 104, so for 1 that is 104.  Sell? YES", "sold", "end"},
     [](ActionWorld& w) {
       EXPECT_EQ(w.CargoCount(kArrows), 0);
       // 40 plus 104. Without -EXACT the 100 in the script is turned into the selling price, here
       // 104. An entry of one unit is sold without asking how many.
       EXPECT_EQ(w.Count(kGold), 144);
     }},
    {"none chosen", [](ActionWorld& w) { w.LoadCargo(1, 0); }, {"1", "0"}, "10 SelectCargo 0 40\n20 M none\n30 BREAK\n40 M b\n",
     {"1: Ship 1/10 (3E 0N)", "Which? 1", "0: None", "1: 1 Arrows", "Which? 0", "none"},
     [](ActionWorld& w) { EXPECT_TRUE(w.game.scriptObject.IsEmpty()); }},
    {"no pair matches", [](ActionWorld& w) { w.LoadCargo(1, 0); }, {"1", "1"}, "10 SelectCargo 5 40\n20 M none\n30 BREAK\n40 M b\n",
     {"1: Ship 1/10 (3E 0N)", "Which? 1", "0: None", "1: 1 Arrows", "Which? 1", "none"},
     [](ActionWorld& w) { EXPECT_EQ(w.game.scriptValueA, 0); }},
    {"an empty hold chooses nothing", nullptr, {"1"}, "10 SelectCargo 0 40\n20 M none\n30 BREAK\n40 M b\n", {"1: Ship 0/10 (3E 0N)", "Which? 1", "none"},
     nullptr},
    {"a replacement prompt and a refusal", [](ActionWorld& w) {
       // The selection is set by hand, in place of running SelectCargo. The custom prompt fills
       // its first three %d with unit price, quantity and total, 10, 1 and 10; the %s and the
       // fourth %d stay as typed, and %% becomes one percent sign.
       w.LoadCargo(1, 0);
       w.game.scriptObject.SetCargoVehicle(w.ship);
       // The entry number counts from 1, in the order of the menu.
       w.game.scriptValueA = 1;
     },
     {"N"}, "10 SellSelectedCargo 10 40 -EXACT -MPROMPT \"%d each, %d for %d %s 5%%? %d \"\n20 M sold\n40 M kept\n",
     {"10 each, 1 for 10 %s 5%? %d NO", "kept"}, [](ActionWorld& w) { EXPECT_EQ(w.CargoCount(kArrows), 1); }},
    {"an amount chosen since cannot sell units that are not there", [](ActionWorld& w) {
       // SelectAmount stores 9 while the hold has 2 arrows. The sale asks for its own number, and
       // 9 is refused there again, so the jump to 40 is taken and both arrows stay.
       w.LoadCargo(2, 0);
       w.game.scriptObject.SetCargoVehicle(w.ship);
       w.game.scriptValueA = 1;
     },
     {"9", "9"}, "10 SelectAmount 0\n20 SellSelectedCargo 10 40 -EXACT\n30 M sold\n40 M kept\n",
     {"9", "How many (you have 2)? 9", "You don't have that many!", "kept"},
     [](ActionWorld& w) { EXPECT_EQ(w.CargoCount(kArrows), 2); }},
    {"the selection is only a cargo vehicle", [](ActionWorld& w) {
       // The entry number is valid but the selected object is the gold stack in the inventory. The
       // kind of object alone must be enough to refuse the sale.
       w.game.scriptObject.SetItem(w.game.pc->inventory->GetItem(kGold));
       w.game.scriptValueA = 1;
     },
     {}, "10 SellSelectedCargo 10 40\n", Fail("SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run", 0),
     nullptr},
    {"a vehicle gone since clears the selection", [](ActionWorld& w) {
       // The ship is loaded and selected while it exists, and then leaving map 1 takes it away
       // behind the selection.
       w.LoadCargo(2, 0);
       w.game.scriptObject.SetCargoVehicle(w.ship);
       ASSERT_EQ(w.game.LoadMap(2), 1);
       // The lines printed while loading map 2 are not part of the script's output.
       TakeCapturedLines();
       // Set last, so that the entry number is in place when the script starts and the missing
       // vehicle is the one thing that can fail.
       w.game.scriptValueA = 1;
     },
     {}, "10 SellSelectedCargo 10 40\n", Fail("SCRIPT ERROR (SellSelectedCargo): SelectCargo has not been run", 0),
     [](ActionWorld& w) { EXPECT_TRUE(w.game.scriptObject.IsEmpty()); }},
    {"an entry gone since", [](ActionWorld& w) {
       w.LoadCargo(2, 0);
       w.game.scriptObject.SetCargoVehicle(w.ship);
       w.game.scriptValueA = 2;
     },
     {}, "10 SellSelectedCargo 10 40\n20 M b\n",
     {"SCRIPT ERROR (SellSelectedCargo): Could not decrement quantity of item 2", "b"}, nullptr},
    {"the prompt option's odd name", nullptr, {}, "10 SellSelectedCargo 10 40 -MPROMPT\n",
     Fail("SCRIPT ERROR (SellSelectedCargo -MCREDIT): Argument underrun", 0), nullptr},
    {"select underrun", nullptr, {}, "10 SelectCargo 5\n", Fail("SCRIPT ERROR (SelectCargo): Argument underrun", 0),
     nullptr},
};

// The key fixture is needed because some cases answer prompts.
class ScriptActionCommands : public KeyFixture {};

TEST_F(ScriptActionCommands, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that gold, cargo, changed definitions and selections do not
    // carry over and the rows can be reordered.
    ActionWorld w;
    // A nullptr in the table becomes an empty std::function, and calling one throws, hence the
    // test here and before the check.
    if (c.setup) c.setup(w);
    // Must come after the setup and before RunLines, which needs the replies while the script is
    // still running.
    Replies(c.typed);
    // EXPECT lets the check and the remaining cases run after a mismatch, and the trace above
    // names the case that failed.
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

}  // namespace
}  // namespace orvel
