// Player advancement run from scripts: a level-5 player of a class with
// CASTERDURMOD 1 2 and CPCMMAX 10 0, two morale categories and STR 2. Each
// case is one script with markers, the lines it prints and what it left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/sized_array.h"
#include "rules/class_def.h"
#include "rules/complex_spell_list.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

Lines Fail(const char* text, int line) {
  return {text, "SCRIPT ERROR: Line " + std::to_string(line), "ERROR (RunScript): Could not run script"};
}

// The world of one case. The player points to the mage class kept here, and a case may change that
// class or set the pointer to null to test a player without one.
struct AdvanceWorld : ThingsWorld {
  CClassDef mage;

  AdvanceWorld() {
    EXPECT_EQ(game.LoadMap(1), 1);
    game.displayOn = 0;
    // At level 5 this pair makes the class modifier 2, which -CAMOD multiplies by the use maximum:
    // 2 points with -UM 3 become 2 + 2 * 3 = 8.
    mage.casterDurMod[0] = 1;
    mage.casterDurMod[1] = 2;
    // The cap that -CAMAX PC takes from the class. A player who already has 10 points gets nothing
    // more and the script jumps.
    mage.pcmMax[0] = 10;
    // With 100 here the experience given is added unchanged: "Give XP 50" adds 50. The cases on
    // the 32-bit limits rely on this, where a second 2147483647 leaves the total at INT32_MAX.
    mage.xpFactor = 100;
    CPC& pc = *game.pc;
    pc.classDef = &mage;
    pc.level = 5;
    // Low on purpose: "Give STR -3" would lead to -1, and the result is held at 1.
    pc.attributes[kSTR] = 2;
    pc.moraleCategories = std::make_unique<CSizedArray>();
    // Two 16-bit counters, so 0 and 1 are the valid categories and the case with category 2 gets
    // the range error.
    EXPECT_TRUE(pc.moraleCategories->Alloc(2, sizeof(std::int16_t)));
    // Drops what the setup printed, so that a case compares just the lines of its own script.
    TakeCapturedLines();
  }
  CPC& PC() { return *game.pc; }
  // Spells 4, 7, 9 and 12 costing 5, 10, 3 and 40 points, all of the class;
  // 30 spell points; spell 9 known.
  void Spells() {
    // Builds the game's spell list, then what the class may learn and what the player has. A case
    // that wants other values must change them after this call, because it overwrites them.
    game.cspells = std::make_unique<CComplexSpellList>();
    game.cspells->spells = std::make_unique<CVPList>();
    // The size has to reach the highest id used below, 12.
    game.cspells->spells->Init(12);
    // With 30 spell points the first three are affordable. Spell 12 at 40 is not, which gives the
    // too costly result, 4.
    const std::pair<int, int> costs[] = {{4, 5}, {7, 10}, {9, 3}, {12, 40}};
    for (auto [id, cost] : costs) {
      auto* spell = new CComplexSpell;
      spell->spCost = static_cast<std::uint8_t>(cost);
      game.cspells->spells->Set(id, spell);
    }
    // The class may learn all four, so a refusal comes from cost or from the spell being known,
    // unless a case shortens this list.
    mage.spells = {4, 7, 9, 12};
    PC().maxSP = 30;
    PC().spells = {9};
    // A value that none of the expected results uses (they are 0, 1, 3 and 4), so a flag the
    // command did not write can be told from one it did.
    game.sFlag = 99;
  }
  // The ids in the order they were learned, each followed by a space, so spell 7 given after 9
  // reads "9 7 ". A spell given twice shows twice.
  std::string Known() {
    std::string out;
    for (std::uint16_t id : PC().spells) out += std::to_string(id) + " ";
    return out;
  }
  // The modifiers as "group:points/useMax" in list order.
  std::string Mods() {
    std::string out;
    // The list is created on first use. A missing list and an empty one both read as "", so a
    // check need not tell them apart.
    if (!PC().pointMods) return out;
    for (const CPointCounterMod* n = PC().pointMods->GetHead(); n; n = n->next)
      out += std::to_string(n->group) + ":" + std::to_string(n->points) + "/" + std::to_string(n->useMax) + " ";
    return out;
  }
  // The list must exist before it can be passed on, hence the create call first. Setups use a
  // different group for each entry, as one group holds one modifier. The cap counts over groups:
  // with 6 points in group 2 and a cap of 10, a grant of 9 to group 3 is cut to 4.
  void Mod(std::uint16_t group, std::int16_t points, std::uint8_t useMax) {
    CheckCreatePointCMList(&PC().pointMods);
    AddReplacePointCM(PC().pointMods.get(), kModAll, group, points, useMax);
  }
  // The resistance entries as "kind:resId:amount:tag" from the head.
  std::string Res() {
    // New entries go in at the head, so a grant reads backwards: the pool, added first, comes
    // last. Kind 2 is a -DEF entry and kind 3 a -POOL. The chance is left out, so the case that
    // needs it reads the head entry: 300 keeps its low 8 bits, 300 - 256 = 44.
    std::string out;
    if (!PC().resistances) return out;
    for (const CPCResEntry* e = PC().resistances->GetHead(); e; e = e->next)
      out += std::to_string(e->kind) + ":" + std::to_string(e->resId) + ":" + std::to_string(e->amount) + ":" +
             std::to_string(e->repItemOrTRID) + " ";
    return out;
  }
};

// One row of the table. "M word" prints a marker, and a jump skips the marker on the line after
// the command, so the printed markers show which way the script went.
struct Case {
  const char* name;
  std::function<void(AdvanceWorld&)> setup;  // may be empty
  const char* script;
  Lines expected;
  std::function<void(AdvanceWorld&)> check;  // may be empty
};

// The last number of GivePCMB is a ceiling for the total, with 0 for none: 5 points are added
// first, then 9 with a ceiling of 7 add just 2. For the Give and Remove commands -TAGNE names the
// line to jump to when nothing was added or removed.
const Case kCases[] = {
    // GivePCMB
    {"morale points", nullptr, "10 GivePCMB 1 5 0\n20 GivePCMB 1 9 7\n",
     {"You have gained 5 points of morale (category 1)", "You have gained 2 points of morale (category 1)"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.PC().moraleTotal, 7); }},
    {"a category out of range", nullptr, "10 GivePCMB 2 5 0\n",
     {"ERROR (CPCMorale::Add): Category out of range (selection 2, range 0-1)", "SCRIPT ERROR: Line 0",
      "ERROR (RunScript): Could not run script"},
     nullptr},
    {"morale underrun", nullptr, "10 GivePCMB 1 5\n", Fail("SCRIPT ERROR (GivePCMB): Argument underrun", 0), nullptr},
    // GivePointCM
    {"a plain modifier", nullptr, "10 GivePointCM\n", {},
     [](AdvanceWorld& w) {
       // The values without options: group 0, 1 point and a use maximum of 1.
       EXPECT_EQ(w.Mods(), "0:1/1 ");
       EXPECT_EQ(w.PC().pointMods->GetHead()->type, kModAll);
     }},
    {"the class modifier scaled by the use maximum", nullptr, "10 GivePointCM -GR 4 -PTS 2 -UM 3 -CAMOD -TYPE AC\n",
     {}, [](AdvanceWorld& w) {
       // 2 points plus the class modifier 2 for each of the 3 uses.
       EXPECT_EQ(w.Mods(), "4:8/3 ");
       EXPECT_EQ(w.PC().pointMods->GetHead()->type, kModAC);
     }},
    {"a cap already reached jumps", [](AdvanceWorld& w) { w.Mod(2, 10, 1); },
     "10 GivePointCM -GR 3 -CAMAX PC -TAGNE 30\n20 M added\n30 M b\n", {"b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), "2:10/1 "); }},
    {"room under the cap", [](AdvanceWorld& w) { w.Mod(2, 6, 1); },
     "10 GivePointCM -GR 3 -PTS 9 -CAMAX 10 -TAGNE 30\n20 M added\n30 M b\n", {"added", "b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), "2:6/1 3:4/1 "); }},
    {"no points jumps", nullptr, "10 GivePointCM -PTS -3 -TAGNE N30\n20 M added\n30 M b\n", {"b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), ""); }},
    {"a group's stronger modifier is kept", [](AdvanceWorld& w) { w.Mod(2, 3, 5); },
     "10 GivePointCM -GR 2 -PTS 4 -UM 2 -TAGNE 30\n20 M replaced\n30 M b\n", {"b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), "2:3/5 "); }},
    {"no class: the class values are 0", [](AdvanceWorld& w) { w.PC().classDef = nullptr; },
     "10 GivePointCM -PTS 2 -CAMOD -CAMAX PC\n", {}, [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), "0:2/1 "); }},
    {"a missing value", nullptr, "10 GivePointCM -PTS 2 -TYPE\n",
     Fail("SCRIPT ERROR (GivePointCM -TYPE): Argument underrun", 0), nullptr},
    {"an unknown modifier option", nullptr, "10 GivePointCM -MANY\n",
     Fail("SCRIPT ERROR (GivePointCM): Invalid option: -MANY", 0), nullptr},
    {"a jump to a missing line", nullptr, "10 GivePointCM -PTS 0 -TAGNE 99\n",
     Fail("SCRIPT ERROR (GivePointCM): Invalid tag 99", 0), nullptr},
    // RemovePointCM
    {"the first penalty within the bound", [](AdvanceWorld& w) {
       // The bound is -4. The search goes in list order, passes over -6 as too strong and removes
       // -2, the first penalty within the bound. It stops there, so the -1 stays although it would
       // fit as well.
       w.Mod(1, -6, 1);
       w.Mod(2, -2, 1);
       w.Mod(3, -1, 1);
     },
     "10 RemovePointCM -PTS -4 -TAGNE 30\n20 M removed\n30 M b\n", {"removed", "b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), "1:-6/1 3:-1/1 "); }},
    {"every bonus", [](AdvanceWorld& w) {
       // The sign after -NOMAX chooses the side. With 1 both bonuses go, 6 and 1, whatever their
       // size, and the penalty between them stays.
       w.Mod(1, 6, 1);
       w.Mod(2, -2, 1);
       w.Mod(3, 1, 1);
     },
     "10 RemovePointCM -NOMAX 1\n", {}, [](AdvanceWorld& w) { EXPECT_EQ(w.Mods(), "2:-2/1 "); }},
    {"nothing to remove jumps", nullptr, "10 RemovePointCM -NOMAX -1 -TAGNE 30\n20 M removed\n30 M b\n", {"b"},
     nullptr},
    {"remove without its value", nullptr, "10 RemovePointCM -NOMAX\n",
     Fail("SCRIPT ERROR (RemovePointCM -NOMAX): Argument underrun", 0), nullptr},
    // GiveCSpells, GiveCSpellsEx and CheckSPCost
    {"a known spell: the result flag after the test is never read", [](AdvanceWorld& w) { w.Spells(); },
     "10 GiveCSpells -ID 9 -VERIFY -GIVE -RESULTFLAG\n", {},
     [](AdvanceWorld& w) {
       // Options are carried out as they are read. The known spell ends the command at -VERIFY,
       // before -RESULTFLAG is reached, so the 99 from the setup is still there. The next case
       // puts the flag first and gets 3.
       EXPECT_EQ(w.game.sFlag, 99);
       // The spell is not added a second time. GiveCSpellsEx with -GIVE makes no such test, and
       // its case expects "9 9 5 ".
       EXPECT_EQ(w.Known(), "9 ");
     }},
    {"a known spell with the result flag first", [](AdvanceWorld& w) { w.Spells(); },
     "10 GiveCSpells -RESULTFLAG -ID 9 -VERIFY -GIVE\n", {}, [](AdvanceWorld& w) { EXPECT_EQ(w.game.sFlag, 3); }},
    {"an inverted tag for a spell the class may not learn", [](AdvanceWorld& w) {
       // Called before the class list is cut to spell 4, since it would set all four again. Spell
       // 7 is then refused, and the inverted tag !30 jumps on a refusal where a plain tag jumps on
       // success.
       w.Spells();
       w.mage.spells = {4};
     },
     "10 GiveCSpells -ID 7 -TAG !30 -VERIFY -GIVE -RESULTFLAG\n20 M given\n30 M b\n", {"b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Known(), "9 "); }},
    {"an inverted tag for a spell it may learn", [](AdvanceWorld& w) { w.Spells(); },
     "10 GiveCSpells -RESULTFLAG -ID 7 -TAG !30 -VERIFY -GIVE\n20 M given\n30 M b\n", {"given", "b"},
     [](AdvanceWorld& w) {
       EXPECT_EQ(w.Known(), "9 7 ");
       // 1 stands for a spell that was given. The other cases show 3 for one already known and 4
       // for one too costly.
       EXPECT_EQ(w.game.sFlag, 1);
     }},
    {"too costly", [](AdvanceWorld& w) { w.Spells(); }, "10 GiveCSpells -RESULTFLAG -ID 12 -VERIFY -TAG 30\n20 M b\n25 BREAK\n30 M no\n",
     {"b"}, [](AdvanceWorld& w) { EXPECT_EQ(w.game.sFlag, 4); }},
    {"no spell list: the result stays", nullptr, "10 GiveCSpells -RESULTFLAG -ID 7 -VERIFY -GIVE\n", {},
     [](AdvanceWorld& w) { EXPECT_TRUE(w.PC().spells.empty()); }},
    {"given in order until one is known", [](AdvanceWorld& w) { w.Spells(); },
     "10 GiveCSpellsEx -RESULTFLAG 4 9 12 -BAD\n", {},
     [](AdvanceWorld& w) {
       // Spell 4 is learned, and then 9 is found to be known and ends the command. The 12 and the
       // wrong option -BAD after it are not reached, so no error is printed.
       EXPECT_EQ(w.Known(), "9 4 ");
       EXPECT_EQ(w.game.sFlag, 3);
     }},
    {"given without the tests", [](AdvanceWorld& w) { w.Spells(); }, "10 GiveCSpellsEx -GIVE 9 5 -TAG 30\n20 M no\n30 M b\n",
     {"b"}, [](AdvanceWorld& w) { EXPECT_EQ(w.Known(), "9 9 5 "); }},
    {"tested only", [](AdvanceWorld& w) { w.Spells(); }, "10 GiveCSpellsEx -VERIFY 4 7 -RESULTFLAG\n", {},
     [](AdvanceWorld& w) {
       // -VERIFY runs the tests without giving, so the list is unchanged.
       EXPECT_EQ(w.Known(), "9 ");
       // 0 is the result of a passed test with nothing given, as opposed to the 1 of a spell that
       // was learned.
       EXPECT_EQ(w.game.sFlag, 0);
     }},
    {"an id that reads 0", [](AdvanceWorld& w) { w.Spells(); }, "10 GiveCSpellsEx 4 four\n",
     Fail("SCRIPT ERROR (GiveCSpellsEx): ID undefined", 0), [](AdvanceWorld& w) { EXPECT_EQ(w.Known(), "9 4 "); }},
    {"an unknown spell option", nullptr, "10 GiveCSpellsEx -ALL\n",
     Fail("SCRIPT ERROR (GiveCSpellsEx): Invalid option: -ALL", 0), nullptr},
    {"verify without an id", nullptr, "10 GiveCSpells -VERIFY\n",
     Fail("SCRIPT ERROR (GiveCSpells -VERIFY): ID undefined", 0), nullptr},
    {"a cost within the spell points", [](AdvanceWorld& w) { w.Spells(); },
     "10 CheckSPCost 4 <= SPM 30\n20 M no\n30 CheckSPCost 4 <= SPM 50 -MULT 2 -MULT 3\n40 M no\n"
     "50 CheckSPCost 4 > 30 70 -MULT 6\n60 M b\n65 BREAK\n70 M no\n",
     {"b"}, nullptr},
    // A maximum above 32767 is a count, held at the top of the signed
    // comparison, never read as below 0.
    {"a cost within a maximum past 32767", [](AdvanceWorld& w) {
       // The maximum is raised after this call, which sets it to 30.
       w.Spells();
       // Read as a signed 16-bit number, 40000 would be -25536 and both comparisons would fail.
       // Held at 32767 they pass: the cost is 40 in the first, and 40 * 255 = 10200 in the second.
       w.PC().maxSP = 40000;
     },
     "10 CheckSPCost 12 <= SPM 30\n20 M no\n30 CheckSPCost 12 < SPM 50 -MULT 255\n40 M no\n50 M b\n", {"b"},
     nullptr},
    {"a cost of no spell", [](AdvanceWorld& w) { w.Spells(); }, "10 CheckSPCost 5 >= 0 30\n20 M b\n25 BREAK\n30 M no\n", {"b"},
     nullptr},
    {"a cost condition unknown", [](AdvanceWorld& w) { w.Spells(); }, "10 CheckSPCost 4 =< 5 30\n",
     Fail("SCRIPT ERROR (CheckSPCost): Unknown condition: =<", 0), nullptr},
    {"a cost jump to a missing line", [](AdvanceWorld& w) { w.Spells(); }, "10 CheckSPCost 4 < 6 999\n",
     Fail("SCRIPT ERROR (CheckSPCost): Invalid tag 999", 0), nullptr},
    {"a multiplier without its value", [](AdvanceWorld& w) { w.Spells(); }, "10 CheckSPCost 4 < 6 30 -MULT\n",
     Fail("SCRIPT ERROR (CheckSPCost -MULT): Argument underrun", 0), nullptr},
    // GivePCRes
    {"a pool with two entries", nullptr,
     "10 GivePCRes -TRID 3 -POOL 10 -DEF 12 50 1 -DEF 13 50 1 -TAGNE 40\n20 M added\n40 M b\n", {"added", "b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Res(), "2:13:1:3 2:12:1:3 3:0:10:3 "); }},
    {"blocked by a stronger entry of the same grant", [](AdvanceWorld& w) {
       // The list is created by the first grant, so a setup that adds an entry directly has to
       // create it first.
       CheckCreatePCResList(&w.PC().resistances);
       // Resistance 12 with chance 90 and amount 4, under the same tag 3 that the script grants
       // with. It beats the new chance of 50, and that blocks the whole grant: neither the pool
       // nor the entry for 13 is added.
       w.PC().resistances->AddPDef(12, 90, 4, 3, nullptr);
     },
     "10 GivePCRes -TRID 3 -POOL 10 -DEF 12 50 1 -DEF 13 50 1 -TAGNE 40\n20 M added\n40 M b\n", {"b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Res(), "2:12:4:3 "); }},
    {"the class modifier and a cap for an entry without a pool", nullptr,
     "10 GivePCRes -CAMOD -CAMAX 30 -DEF 7 60 9\n", {},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Res(), "2:7:6:0 "); }},
    {"a chance read by its low 8 bits", nullptr, "10 GivePCRes -DEF 12 300 5\n", {},
     [](AdvanceWorld& w) { EXPECT_EQ(w.PC().resistances->GetHead()->chance, 44); }},
    {"a chance out of range", nullptr, "10 GivePCRes -DEF 12 101 5\n",
     Fail("ERROR (GivePCRes -DEF): Chance 101 out of range", 0), nullptr},
    {"a pool of nothing", nullptr, "10 GivePCRes -POOL 0\n", Fail("ERROR (GivePCRes -POOL): Points 0 invalid", 0),
     nullptr},
    {"a definition short of values", nullptr, "10 GivePCRes -DEF 12 50\n",
     Fail("SCRIPT ERROR (GivePCRes -DEF): Argument underrun", 0), nullptr},
    // PCRes
    {"charge-based entries removed", [](AdvanceWorld& w) {
       CheckCreatePCResList(&w.PC().resistances);
       // The tag 0 marks an entry that no grant owns, and its amount is a number of charges. This
       // is the kind -REMOVEDEFS takes away.
       w.PC().resistances->AddPDef(12, 90, 4, 0, nullptr);
     },
     "10 PCRes -REMOVEDEFS -TAGNE 15\n12 M removed\n15 M b\n", {"removed", "b"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.Res(), ""); }},
    {"none to remove jumps", nullptr, "10 PCRes -REMOVEDEFS -TAGNE 15\n12 M removed\n15 M b\n", {"b"}, nullptr},
    {"an unknown resistance option", nullptr, "10 PCRes -ALL\n", Fail("SCRIPT ERROR (PCRes): Invalid option: -ALL", 0),
     nullptr},
    // Give
    {"experience shown first", nullptr, "10 Give XP 50 -SHOW\n", {"You gain 50 XP"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.PC().xp, 50); }},
    {"strength never below 1", nullptr, "10 Give STR -3\n20 Give CHA 2147483647\n", {},
     [](AdvanceWorld& w) { EXPECT_EQ(w.PC().attributes[kSTR], 1); }},
    {"reputation stops at the 16-bit limits", [](AdvanceWorld& w) { w.game.mapGameData->pcRep = 32767; },
     "10 Give REP 2\n20 Give REP -2147483648\n", {},
     [](AdvanceWorld& w) { EXPECT_EQ(w.game.mapGameData->pcRep, -32768); }},
    {"experience held to 32 bits both ways", nullptr,
     "10 Give XP 2147483647\n20 Give XP 2147483647\n", {"You have reached level 6!", "You have reached level 7!"},
     [](AdvanceWorld& w) { EXPECT_EQ(w.PC().xp, INT32_MAX); }},
    {"experience never wraps upwards from below", [](AdvanceWorld& w) { w.PC().xp = -5; },
     "10 Give XP -2147483648\n", {}, [](AdvanceWorld& w) { EXPECT_EQ(w.PC().xp, INT32_MIN); }},
    {"an experience option", nullptr, "10 Give XP 5 -LOUD\n", Fail("SCRIPT ERROR (Give XP): Invalid option: -LOUD", 0),
     [](AdvanceWorld& w) { EXPECT_EQ(w.PC().xp, 0); }},
    {"an unknown kind", nullptr, "10 Give LUCK 5\n", Fail("SCRIPT ERROR (Give): Unknown type: LUCK", 0), nullptr},
    {"give underrun", nullptr, "10 Give XP\n", Fail("SCRIPT ERROR (Give): Argument underrun", 0), nullptr},
};

// No fixture is needed, as none of these scripts asks for a reply.
TEST(CmdAdvancement, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, because the scripts change the level, the experience, the spells
    // and the class values that later rows start from.
    AdvanceWorld w;
    // A nullptr in the table is an empty std::function, which throws when called.
    if (c.setup) c.setup(w);
    // A mismatch does not end the loop. The check below still runs and can show what state the
    // failed script left.
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

}  // namespace
}  // namespace orvel
