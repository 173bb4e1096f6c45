// Items, payment and stored values run from scripts: a player holding 40
// gold and 5 arrows, an orc he talks to, and eight flag bytes. Each case is
// one script with markers, the lines it prints (typed replies are posted
// first) and the counts left afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/b_list.h"
#include "world/treasure_ex_table.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Plays each row of kCases against an ItemWorld of its own and compares the printed lines, then
// the player's gold, arrows and keys and the orc's credit. A row's setup changes the world first,
// its typed replies are queued next, and only then does the script run. Rows whose script stops on
// an error expect kRunFailed as their last line, straight after the one that names the failing
// script line, counted from 0.
constexpr const char* kRunFailed = "ERROR (RunScript): Could not run script";

// The expected counts in kCases start from the numbers set here: changing the gold, the arrows,
// the key limit or the price attributes shifts rows all over the table.
struct ItemWorld : ThingsWorld {
  ItemWorld() : ThingsWorld("CLIST: 2\nC: 1 2 2 1\nEND\nILIST: 8\nEND\n") {
    game.pc->attributes[kCHA] = 5;  // with INT 15: a price factor of 0.95
    game.pc->flags = std::make_unique<CBList>();
    // A stored value spans four of these bytes, so one at position 1 fits, while the rows using
    // positions 6 and 7 run past the end and must fail.
    game.pc->flags->Init(8);
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    game.PlacePCCreature();
    game.displayOn = 0;
    game.GiveInvItem(kGold, 40);
    game.GiveInvItem(kArrows, 5);
    IDef(kKey).max = 3;
    // One row lowers the held arrows to 2 charges and expects this 9 back after a take.
    IDef(kArrows).charges = 9;
    game.scriptCreature = static_cast<CCreature*>(game.creatures->GetByIndex(0));
    // Lines printed while the world was being built are dropped, or they could turn up ahead of a
    // case's own.
    TakeCapturedLines();
    ClearCapturedText();
  }
  // An item the player does not hold counts as 0, so taking all 5 arrows and never having had a
  // key are both expected as 0.
  int Count(std::uint16_t id) {
    CItem* item = game.pc->inventory->GetItem(id);
    return item ? item->count : 0;
  }
  std::int32_t Stored(int p) {
    std::uint32_t v = 0;
    game.pc->flags->GetDWord(p, &v);
    return static_cast<std::int32_t>(v);
  }
};

// Rows fill the members by position, and the last four are all int: swapping two of them still
// compiles and only shows as a wrong count.
struct Case {
  const char* name;
  std::function<void(ItemWorld&)> setup;  // may be empty
  std::vector<std::string> typed;          // lines the player types
  // The number opening a script line is its marker, and a jump to 0 means going on with the next
  // line. Scripts print b where the right path ends and no where a wrong one would lead.
  const char* script;
  // Typed replies are echoed and so belong here too: 3 appears as a line of its own, Y as YES
  // after the prompt.
  Lines expected;
  int gold, arrows, keys, credit;
};

// With the price factor applied, 20 takes 19 and leaves 21 gold, while selling at 100 brings in
// 105. Pay draws on the orc's credit first, so 50 against a credit of 20 costs 30 gold and leaves
// 10. A part payment goes into the credit, which stops at 32767: from 32760 only 7 of the 40 gold
// are taken, leaving 33.
const Case kCases[] = {
    // GiveItem
    {"give with the surplus on the ground", nullptr, {}, "10 GiveItem 6 5 -SHOW\n20 M b\n",
     {"Could not get 2 Iron key (already have 0 of 3)", "You gain: Iron key: 3", "b"}, 40, 5, 3, 0},
    {"give up to a total", nullptr, {}, "10 GiveItem 3 12 -TOTAL\n20 GiveItem 3 10 -TOTAL\n30 M b\n", {"b"}, 40, 12, 0, 0},
    // 40 held and as many again as an int holds: the count stops there.
    {"give past the largest count", nullptr, {}, "10 GiveItem 1 2147483647\n20 GiveItem 1 1\n30 M b\n", {"b"},
     2147483647, 5, 0, 0},
    {"give modified for selling and times the amount", [](ItemWorld& w) { w.game.selectedAmount = 2; }, {},
     "10 GiveItem 1 100 MODPRICE\n20 GiveItem 3 -QSA -QMULT\n30 M b\n", {"b"}, 145, 9, 0, 0},
    {"give wrong words go on", nullptr, {}, "10 GiveItem 3 -LOTS\n20 GiveItem -X\n30 M b\n",
     {"SCRIPT ERROR (GiveItem): Invalid quantity -LOTS", "SCRIPT ERROR (GiveItem): Invalid ID -X",
      "ERROR (GetInvItemObj): Could not get item: 0", "SCRIPT ERROR (GiveItem): Could not get item object 0",
      "SCRIPT ERROR: Line 1", kRunFailed},
     40, 6, 0, 0},
    {"give bad option", nullptr, {}, "10 GiveItem 3 1 -LOUD\n",
     {"SCRIPT ERROR (GiveItem): Invalid option: -LOUD", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    // TakeItem and TakeItemEx
    {"take resets the charges", [](ItemWorld& w) { w.game.pc->inventory->GetItem(kArrows)->charges = 2; }, {},
     "10 TakeItem 3 2 0\n20 CCheckItem -CHARGES 3 == 9 40\n30 M no\n40 M b\n", {"b"}, 40, 3, 0, 0},
    {"take too many jumps", nullptr, {}, "10 TakeItem 3 6 30\n20 M no\n30 TakeItem 3 6\n40 M b\n", {"b"}, 40, 5, 0, 0},
    {"take an offer below the asked", nullptr, {"3"}, "10 TakeItem 3 5 30 OFFER\n20 M no\n30 M b\n", {"3", "b"}, 40, 2, 0, 0},
    {"take an offer of nothing takes nothing", nullptr, {"0"}, "10 TakeItem 3 5 30 OFFER\n20 M no\n30 M b\n", {"0", "b"}, 40,
     5, 0, 0},
    {"take modified for buying", nullptr, {}, "10 TakeItem 1 20 0 MODPRICE\n20 M b\n", {"b"}, 21, 5, 0, 0},
    {"take bad word", nullptr, {}, "10 TakeItem 3 1 0 MORE\n",
     {"SCRIPT ERROR (TakeItem): Invalid option: MORE", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"take bad tag", nullptr, {}, "10 TakeItem 3 9 77\n",
     {"SCRIPT ERROR (TakeItem): Invalid tag 77", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"take ex all and show", nullptr, {}, "10 TakeItemEx 3 -QMAX -QSETSA -SHOW\n20 TakeItemEx 1 -QSA -Q 2\n30 M b\n",
     {"You lose: Arrows: 5", "b"}, 38, 0, 0, 0},
    {"take ex missing jumps", nullptr, {}, "10 TakeItemEx 6 -TAG 30\n20 M no\n30 M b\n", {"b"}, 40, 5, 0, 0},
    {"take ex value underrun", nullptr, {}, "10 TakeItemEx 3 -Q\n",
     {"SCRIPT ERROR (TakeItemEx -Q): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"take ex bad option", nullptr, {}, "10 TakeItemEx 3 -ALL\n",
     {"SCRIPT ERROR (TakeItemEx): Invalid option: -ALL", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    // Pay
    {"pay from credit then gold", [](ItemWorld& w) { w.game.scriptCreature->credit = 20; }, {},
     "10 Pay 50 0 -EXACT\n20 M b\n", {"You have already paid 20 of 50.", "b"}, 10, 5, 0, 0},
    {"pay within the credit", [](ItemWorld& w) { w.game.scriptCreature->credit = 20; }, {},
     "10 Pay 15 0 -EXACT -BASIC\n20 M b\n", {"b"}, 40, 5, 0, 5},
    {"pay modified price", nullptr, {}, "10 Pay 20\n20 M b\n", {"b"}, 21, 5, 0, 0},
    {"pay too much, part paid", nullptr, {"Y"}, "10 Pay 50 30 -EXACT\n20 M no\n30 M b\n",
     {"You don't have that much (costs 50, you have 40).", "Pay 40 now? YES", "b"}, 0, 5, 0, 40},
    {"pay part that would overflow the credit", [](ItemWorld& w) { w.game.scriptCreature->credit = 32760; }, {"Y"},
     "10 Pay 40000 30 -EXACT -MLOW NONE -MCREDIT NONE -MPARTIAL \"Give %d%%? \"\n30 M b\n",
     {"Give 40%? YES", "b"}, 33, 5, 0, 32767},
    {"pay check only", nullptr, {}, "10 Pay 30 0 -EXACT -CHECKONLY\n20 Pay 90 40 -BASIC\n30 M no\n40 M b\n", {"b"}, 40,
     5, 0, 0},
    {"pay bad option", nullptr, {}, "10 Pay 5 0 -CHEAP\n",
     {"SCRIPT ERROR (Pay): Invalid option: -CHEAP", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"pay message underrun", nullptr, {}, "10 Pay 5 0 -MLOW\n",
     {"SCRIPT ERROR (Pay -MLOW): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    // PMessage
    {"price lines", nullptr, {}, "10 PMessage \"Cost: \" -PRICE 100 -EXACT -NL -SELL\n20 PMessage 5%% -PRICE 100 -NL\n",
     {"Cost: 95", "5%95"}, 40, 5, 0, 0},
    {"price not above 0", nullptr, {}, "10 PMessage -PRICE 0\n",
     {"SCRIPT ERROR (PMessage -PRICE): Invalid cost 0", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"a price option last, without its number", nullptr, {}, "10 PMessage \"Cost: \" -PRICE\n",
     {"Cost: SCRIPT ERROR (PMessage -PRICE): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"a rate option last, without its rate", nullptr, {}, "10 PMessage -PMP\n",
     {"SCRIPT ERROR (PMessage -PMP): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    // CheckItem and CCheckItem
    {"check items", nullptr, {}, "10 CheckItem 3 5 30\n20 M no\n30 CheckItem 3 6 0\n40 CCheckItem 3 < 6 60\n50 M no\n60 M b\n",
     {"b"}, 40, 5, 0, 0},
    {"check the target item", [](ItemWorld& w) { w.game.scriptObject.SetItem(w.game.pc->inventory->GetItem(kArrows)); },
     {}, "10 CCheckItem 0 == 5 30\n20 M no\n30 M b\n", {"b"}, 40, 5, 0, 0},
    {"check item bad argument", nullptr, {}, "10 CCheckItem arrows 1 0\n",
     {"SCRIPT ERROR (CCheckItem): Invalid argument arrows", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"check item bad condition", nullptr, {}, "10 CCheckItem 3 =< 1 0\n",
     {"SCRIPT ERROR (CCheckItem): Unknown condition: =<", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    // Stored values and offerings
    {"offer accumulates", nullptr, {"4"}, "10 AccumOfferItem 3 2 0\n20 CheckStoredValue 2 == 4 40\n30 M no\n40 M b\n",
     {"4", "b"}, 40, 1, 0, 0},
    {"empty offer jumps", nullptr, {""}, "10 AccumOfferItem 3 2 30\n20 M no\n30 M b\n", {"", "b"}, 40, 5, 0, 0},
    {"offer to a position past the list", nullptr, {"1"}, "10 AccumOfferItem 3 7 0\n",
     {"1", "SCRIPT ERROR (AccumOfferItem): Could not get flag", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 4, 0, 0},
    {"stored values wrap and compare signed", nullptr, {},
     "10 AdjustStoredValue 1 -3\n20 CheckStoredValue 1 < 0 40\n30 M no\n40 AdjustStoredValue 1 5\n"
     "50 CheckStoredValue 1 == 2 70\n60 M no\n70 M b\n",
     {"b"}, 40, 5, 0, 0},
    {"stored value outside", nullptr, {}, "10 AdjustStoredValue 6 1\n",
     {"SCRIPT ERROR (AdjustStoredValue): Could not get flag", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"stored value bad condition", nullptr, {}, "10 CheckStoredValue 1 ~ 0 0\n",
     {"SCRIPT ERROR (CheckStoredValue): Unknown condition: ~", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
    {"treasure gives its table", [](ItemWorld& w) {
       // The file must exist before LoadTreasureExDefs reads it. Table 1 yields 5 gold, so 40
       // becomes 45; table 2 is not written, and asking for it prints an error without stopping
       // the script.
       w.dir.Write("treasureex.dat", "LIST: 2\nTABLE: 1 1\nA: 1 5\nEND\n");
       w.game.treasureExTables.reset(LoadTreasureExDefs("treasureex.dat"));
     },
     {}, "10 Treasure 1\n20 Treasure 2\n30 M b\n", {"You gain: Gold: 5", "ERROR (ApplyTreasureTableEx): Missing treasure table 2", "b"}, 45, 5, 0, 0},
    {"treasure underrun", nullptr, {}, "10 Treasure\n",
     {"SCRIPT ERROR (Treasure): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 40, 5, 0, 0},
};

class ScriptItemCommands : public KeyFixture {};

// All rows share one test, so the checks are EXPECTs: a failed row is reported under its traced
// name and the rest still run.
TEST_F(ScriptItemCommands, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop so that gold, credit and stored bytes left by one row cannot reach the
    // next.
    ItemWorld w;
    // Calling an empty std::function throws, hence the test. Setup follows the constructor so that
    // it can override starting values, such as giving the orc a credit of 20.
    if (c.setup) c.setup(w);
    // RunLines comes back only once the script has ended, so the replies must be waiting before it
    // starts.
    Replies(c.typed);
    const Lines got = w.RunLines(c.script);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(w.Count(kGold), c.gold);
    EXPECT_EQ(w.Count(kArrows), c.arrows);
    EXPECT_EQ(w.Count(kKey), c.keys);
    CCreature* orc = static_cast<CCreature*>(w.game.creatures->GetByIndex(0));
    EXPECT_EQ(orc->credit, c.credit);
  }
}

}  // namespace
}  // namespace orvel
