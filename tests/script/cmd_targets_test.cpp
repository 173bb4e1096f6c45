// Healing, target, effect and value commands run from scripts over map 1
// (6 x 4, land in columns 0 to 3, water in 4 and 5) with the player at 1 1
// (100 hit points at most) and an orc at 2 1: each case is a script with
// markers, the keys pressed before it, the lines it prints and what it left.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/random.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "tests/script/script_cases.h"
#include "world/power_context.h"

namespace orvel {
namespace {

using namespace test;

// The values match the Windows virtual-key codes of these keys. Down is missing because no case
// presses it.
constexpr std::uint32_t kLeft = 37, kUp = 38, kRight = 39, kEsc = 27, kSpace = 32;

// The Table test builds a new one for every case, so each starts with the same position, hit
// points and orc whatever the case before it did.
struct TargetWorld : ThingsWorld {
  // Points at the creature on the map and does not own it. A case that kills or removes the orc
  // must not read it afterwards, so those checks ask GetByIndex(0) or GetCreatureAt instead.
  CCreature* orc = nullptr;
  // The list text puts one creature on the map: id 1, made from definition 2, at 2 1. The scripts
  // use both numbers, as in RemoveMapObj Creature 1 and MakeMapObj Creature 2 2 1.
  TargetWorld() : ThingsWorld("CLIST: 4\nC: 1 2 2 1\nEND\n") {
    // Comes first, because the orc is there to be fetched only once the map is loaded. It is an
    // EXPECT since gtest's ASSERT macros return from the function, which a constructor does not
    // allow.
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    // The maximum belongs to the definition and the current hit points to the creature. Heal
    // prints them as current/maximum, for example (50/100).
    game.pc->creatureDef->maxHP = 100;
    game.PlacePCCreature();
    Me().hp = 100;
    game.displayOn = 0;
    orc = static_cast<CCreature*>(game.creatures->GetByIndex(0));
    // Takes and drops what loading and placing printed, so that expected holds only what the
    // script prints.
    TakeCapturedLines();
  }
  CCreature& Me() { return *game.PCCreature(); }
  // The script object slot is given a plain pointer, so the item itself stays in held and lives on
  // after the script has run.
  void HoldItem() {
    held.reset(game.CreateItem(kGold));
    game.scriptObject.SetItem(held.get());
  }
  std::unique_ptr<CItem> held;
  // Puts the player aboard a new ship, replacing any earlier vehicle. The reference lets a case
  // change more, such as def->hp, the ship's maximum. With -MAXP 50 and a maximum of 40 the limit
  // comes out as 19, so a ship at 15 healed by 10 gains only 4.
  CVehicle& Board(int hp) {
    game.pc->vehicle.reset(game.CreateVehicle(kShip));
    game.pc->vehicle->hp = static_cast<std::int16_t>(hp);
    return *game.pc->vehicle;
  }
};

// One script run: setup on a fresh world, then the keys, the script, the comparison of its lines
// and last the check. Setup and check may be null.
struct Case {
  const char* name;
  std::function<void(TargetWorld&)> setup;
  // Sent before the script starts, so that a selecting command finds its answer waiting. The
  // NOZOOM cases send none, because they are refused before any choice.
  std::vector<std::uint32_t> keys;
  const char* script;
  // The whole output in order; one line more or less fails the case. SelectTarget does not end the
  // line after a chosen direction, so the next marker joins it, as in -EASTchosen, while
  // SelectCreateAlly gives -WEST and made as two lines.
  Lines expected;
  // Looks at state that the printed lines do not show, such as the chosen cell or the current
  // creature.
  std::function<void(TargetWorld&)> check;
};

// Scripts show their path by markers: M prints its text, and a tag is the number of the script
// line to jump to. In the first case CheckState INC 40 skips the marker no only if Heal MAX left
// the state INC. Percentages are pinned where they come out below the exact value: 50% of 100
// heals 49, taking 1 to 50. Plain healing stops at the maximum and EXTRA at 32767, so 32760 plus
// 100 gains only 7.
const Case kCases[] = {
    // Heal
    {"max at full health", nullptr, {}, "10 Heal MAX\n20 CheckState INC 40\n30 M no\n40 M inc\n",
     {"No effect", "inc"}, nullptr},
    {"no effect quietly", nullptr, {}, "10 Heal MAX SKIPNE\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"inc"},
     nullptr},
    {"half of 100 is 49", [](TargetWorld& w) { w.Me().hp = 1; }, {}, "10 Heal 50%\n", {"Gained 49 HP (50/100)"},
     nullptr},
    {"one percent is at least 1",
     [](TargetWorld& w) {
       // 1% of 20 is 0.2, less than one hit point; the case expects a gain of 1 all the same, so 1
       // becomes 2.
       w.game.pc->creatureDef->maxHP = 20;
       w.Me().hp = 1;
     },
     {}, "10 Heal 1%\n", {"Gained 1 HP (2/20)"}, nullptr},
    {"a count alone", [](TargetWorld& w) { w.Me().hp = 1; }, {}, "10 Heal 3d\n", {"Gained 3 HP (4/100)"}, nullptr},
    {"dice with a base", [](TargetWorld& w) { w.Me().hp = 1; }, {}, "10 Heal 0d6+7\n", {"Gained 7 HP (8/100)"},
     nullptr},
    {"no number", [](TargetWorld& w) { w.Me().hp = 1; }, {}, "10 Heal lots\n", {"No effect"}, nullptr},
    {"up to the maximum", [](TargetWorld& w) { w.Me().hp = 95; }, {}, "10 Heal 10\n20 Heal 10\n",
     {"Gained 5 HP (100/100)", "No effect"}, nullptr},
    {"extra beyond it", [](TargetWorld& w) { w.Me().hp = 95; }, {}, "10 Heal 10 EXTRA\n20 Heal MAX\n",
     {"Gained 10 HP (105/100)", "No effect"}, nullptr},
    {"extra never wraps", [](TargetWorld& w) { w.Me().hp = 32760; }, {}, "10 Heal 100 EXTRA\n20 Heal 100 EXTRA\n",
     {"Gained 7 HP (32767/100)", "No effect"}, [](TargetWorld& w) { EXPECT_EQ(w.Me().hp, 32767); }},
    // The largest int: summed wide, then held at the maximum or, with EXTRA,
    // at the largest hit points.
    {"the largest heal", [](TargetWorld& w) { w.Me().hp = 1; }, {},
     "10 Heal 2147483647\n20 Heal 1\n30 Heal 2147483647 EXTRA\n",
     {"Gained 99 HP (100/100)", "No effect", "Gained 32667 HP (32767/100)"}, nullptr},
    {"heal word", nullptr, {}, "10 Heal 5 MORE\n", Fail("SCRIPT ERROR (Heal): Unknown option: MORE"), nullptr},
    {"heal underrun", nullptr, {}, "10 Heal\n", Fail("SCRIPT ERROR (Heal): Argument underrun"), nullptr},
    // HealVehicle
    {"no vehicle jumps", nullptr, {}, "10 HealVehicle PC 5 -ITAG 30\n20 M no\n30 CheckState NORM 50\n40 M bad\n50 M ok\n",
     {"No effect", "ok"}, nullptr},
    {"half of 40 computes as 19", [](TargetWorld& w) { w.Board(15); }, {}, "10 HealVehicle PC 10 -MAXP 50\n",
     {"Ship gained 4 HP (19/40)"}, nullptr},
    {"vehicle max and extra", [](TargetWorld& w) { w.Board(35); }, {},
     "10 HealVehicle PC MAX\n20 HealVehicle PC 3 -EXTRA\n30 HealVehicle PC 3\n",
     {"Ship gained 5 HP (40/40)", "Ship gained 3 HP (43/40)", "No effect"}, nullptr},
    {"vehicle max above the largest hit points", [](TargetWorld& w) { w.Board(5).def->hp = 40000; }, {},
     "10 HealVehicle PC MAX\n", {"Ship gained 32762 HP (32767/40000)"},
     [](TargetWorld& w) { EXPECT_EQ(w.game.pc->vehicle->hp, 32767); }},
    {"vehicle amount", [](TargetWorld& w) { w.Board(5); }, {}, "10 HealVehicle PC none\n",
     Fail("SCRIPT ERROR (HealVehicle): Invalid amount: 0"), nullptr},
    {"vehicle word", nullptr, {}, "10 HealVehicle SHIP 5\n", Fail("SCRIPT ERROR (HealVehicle): Invalid vehicle: SHIP"),
     nullptr},
    {"vehicle options first", nullptr, {}, "10 HealVehicle SHIP 5 -FAST\n",
     Fail("SCRIPT ERROR (HealVehicle): Invalid option: -FAST"), nullptr},
    {"itag underrun", nullptr, {}, "10 HealVehicle PC 5 -ITAG\n",
     Fail("SCRIPT ERROR (HealVehicle -ITAG): Argument underrun"), nullptr},
    {"maxp underrun", nullptr, {}, "10 HealVehicle PC 5 -MAXP\n",
     Fail("SCRIPT ERROR (HealVehicle -MAXP): Argument underrun"), nullptr},
    {"itag missing", nullptr, {}, "10 HealVehicle PC 5 -ITAG N99\n",
     With({"No effect"}, Fail("SCRIPT ERROR (HealVehicle): Invalid tag N99")), nullptr},
    // Cure and GiveSP
    {"cure without poison", nullptr, {}, "10 Cure\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"No effect", "inc"},
     nullptr},
    {"cure", [](TargetWorld& w) {
       // Both fields start above zero and the check adds them: had Cure cleared poison alone, the
       // sum would be 2 and not 0.
       w.Me().poison = 3;
       w.Me().poisonStep = 2;
     },
     {}, "10 Cure\n", {"You are cured!"},
     [](TargetWorld& w) { EXPECT_EQ(w.Me().poison + w.Me().poisonStep, 0); }},
    {"no spell points", nullptr, {}, "10 GiveSP 5\n20 CheckState INC 40\n30 M no\n40 M inc\n", {"inc"}, nullptr},
    {"no spell points shown", nullptr, {}, "10 GiveSP MAX -SHOWNE\n", {"No effect"}, nullptr},
    {"spell points up to the maximum",
     [](TargetWorld& w) {
       // With room for 5, GiveSP 10 gains 5 and stops at 20. The second line has -EXTRA and adds
       // its full 10, giving 30/20.
       w.game.pc->maxSP = 20;
       w.game.pc->sp = 15;
     },
     {}, "10 GiveSP 10\n20 GiveSP 10 -EXTRA\n", {"Gained 5 SP (20/20)", "Gained 10 SP (30/20)"}, nullptr},
    {"the largest spell points",
     [](TargetWorld& w) {
       // The same start with the largest int. The first line still gains 5, and -EXTRA then stops
       // at 65535, the top of an unsigned 16-bit value: 65535 - 20 = 65515. Hit points stop at
       // 32767 instead.
       w.game.pc->maxSP = 20;
       w.game.pc->sp = 15;
     },
     {}, "10 GiveSP 2147483647\n20 GiveSP 2147483647 -EXTRA\n", {"Gained 5 SP (20/20)", "Gained 65515 SP (65535/20)"},
     nullptr},
    {"sp option", nullptr, {}, "10 GiveSP 5 -MORE\n", Fail("SCRIPT ERROR (GiveSP): Invalid option: -MORE"), nullptr},
    // CheckCondition
    {"wounded and not poisoned", [](TargetWorld& w) { w.Me().hp = 99; }, {},
     "10 CheckCondition POISONED N30\n20 CheckCondition WOUNDED N40\n30 M no\n40 M wounded\n", {"wounded"}, nullptr},
    {"condition type", nullptr, {}, "10 CheckCondition HUNGRY N30\n",
     Fail("SCRIPT ERROR (CheckCondition): Invalid type \"HUNGRY\""), nullptr},
    {"condition tag", [](TargetWorld& w) { w.Me().poison = 1; }, {}, "10 CheckCondition POISONED N30\n",
     Fail("SCRIPT ERROR (CheckCondition): Invalid tag N30"), nullptr},
    // SelectTarget and SelectTargetEx
    {"cancelled: ABORT at the tag", nullptr, {kEsc},
     "10 SelectTarget 30\n20 M no\n30 CheckState ABORT 50\n40 M bad\n50 M abort\n", {"-NOTHING!", "abort"}, nullptr},
    {"an adjacent cell", nullptr, {kRight}, "10 SelectTarget 30\n20 M chosen\n30 M end\n", {"-EASTchosen", "end"},
     [](TargetWorld& w) { EXPECT_EQ(w.game.scriptObjX * 10 + w.game.scriptObjY, 21); }},
    {"no zoom, the first tag without ABORT", [](TargetWorld& w) { w.game.zoomBattleNow = 1; }, {},
     "10 SelectTarget 30 0 NOZOOM\n20 M no\n30 CheckState NORM 50\n40 M bad\n50 M ok\n", {"-NOT HERE!", "ok"}, nullptr},
    {"no zoom, the second tag", [](TargetWorld& w) { w.game.zoomBattleNow = 1; }, {},
     "10 SelectTarget 20 0 NOZOOM 30\n20 M no\n30 M ok\n", {"-NOT HERE!", "ok"}, nullptr},
    {"ranged in the first-person view", [](TargetWorld& w) { w.game.displayMode = 2; }, {}, "10 SelectTarget 20 4\n",
     Fail("SCRIPT ERROR (SelectTarget): Range unsupported for FP"), nullptr},
    {"ranged Ex in the first-person view", [](TargetWorld& w) { w.game.displayMode = 2; }, {},
     "10 SelectTargetEx -RANGE 4\n", Fail("SCRIPT ERROR (SelectTarget): Range unsupported for FP"), nullptr},
    {"fp mode: ahead", [](TargetWorld& w) { w.game.displayMode = 2; }, {kUp},
     "10 SelectTargetEx -FPMODE 1 -TAG 30\n20 M chosen\n30 M end\n", {"-AHEADchosen", "end"},
     [](TargetWorld& w) { EXPECT_EQ(w.game.scriptObjX * 10 + w.game.scriptObjY, 10); }},
    {"fp mode: here", [](TargetWorld& w) { w.game.displayMode = 2; }, {kSpace},
     "10 SelectTargetEx -FPMODE 1 -TAG 30\n20 M chosen\n30 M end\n", {"-HEREchosen", "end"},
     [](TargetWorld& w) { EXPECT_EQ(w.game.scriptObjX * 10 + w.game.scriptObjY, 11); }},
    {"fp mode: left is nothing", [](TargetWorld& w) { w.game.displayMode = 2; }, {kLeft},
     "10 SelectTargetEx -FPMODE 1 -TAG 30\n20 M chosen\n30 CheckState ABORT 50\n40 M no\n50 M abort\n",
     {"-NOTHING!", "abort"}, nullptr},
    {"ex no zoom", [](TargetWorld& w) { w.game.zoomBattleNow = 1; }, {}, "10 SelectTargetEx -NOZOOM 77 -BAD\n",
     With({"-NOT HERE!"}, Fail("SCRIPT ERROR (SelectTargetEx -NOZOOM): Invalid tag 77")), nullptr},
    {"ex option", nullptr, {}, "10 SelectTargetEx -BAD\n", Fail("SCRIPT ERROR (SelectTargetEx): Invalid option: -BAD"),
     nullptr},
    {"ex fpmode underrun", nullptr, {}, "10 SelectTargetEx -FPMODE\n",
     Fail("SCRIPT ERROR (SelectTargetEx -FPMODE): Argument underrun"), nullptr},
    {"ex abort tag", nullptr, {kEsc}, "10 SelectTargetEx -TAG 77\n",
     With({"-NOTHING!"}, Fail("SCRIPT ERROR (SelectTargetEx): Invalid tag 77")), nullptr},
    // The creature on the target cell
    {"attack target: the orc", [](TargetWorld& w) { w.game.scriptObjX = 2, w.game.scriptObjY = 1; }, {},
     "10 SetAttackTargetCreature 30\n20 M orc\n30 M end\n", {"orc", "end"},
     [](TargetWorld& w) { EXPECT_EQ(w.game.scriptCreature, w.orc); }},
    {"attack target: nobody", [](TargetWorld& w) { w.game.scriptObjX = 3, w.game.scriptObjY = 3; }, {},
     "10 SetAttackTargetCreature 30\n20 M orc\n30 M end\n", {"--MISS", "end"}, nullptr},
    {"damage needs dice", nullptr, {}, "10 DamageSelectedTarget 5\n",
     Fail("SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"5\""), nullptr},
    {"damage exactly", [](TargetWorld& w) { w.game.scriptObjX = 2, w.game.scriptObjY = 1; }, {},
     "10 DamageSelectedTarget 0d0+2\n", {"--HIT!!! (60% Orc)"}, [](TargetWorld& w) { EXPECT_EQ(w.orc->hp, 3); }},
    // A blow of more than 16 bits kills; it does not wrap round to 25537.
    {"the big blow", [](TargetWorld& w) { w.game.scriptObjX = 2, w.game.scriptObjY = 1, w.orc->hp = 1; }, {},
     "10 DamageSelectedTarget 0d0+40000\n20 M end\n", {"--HIT!!! (0% Orc)", "Orc KILLED!", "WARNING (ApplyXP): Could not check level up (no class)", "end"},
     [](TargetWorld& w) { EXPECT_EQ(w.game.creatures->GetByIndex(0), nullptr); }},
    {"damage off the map", [](TargetWorld& w) { w.game.scriptObjX = -1; }, {}, "10 DamageSelectedTarget 1d4\n",
     {"--MISS"}, nullptr},
    {"damage option", nullptr, {}, "10 DamageSelectedTarget 1d4 -EFFECT\n",
     Fail("SCRIPT ERROR (DamageSelectedTarget -EFFECT): Argument underrun"), nullptr},
    {"effect on nobody", [](TargetWorld& w) { w.game.scriptObjX = 3, w.game.scriptObjY = 3; }, {},
     "10 DoEffectSelectedTarget 4 -QUIET\n20 M end\n", {"end"}, nullptr},
    {"effect that is missing", [](TargetWorld& w) { w.game.scriptObjX = 2, w.game.scriptObjY = 1; }, {},
     "10 DoEffectSelectedTarget 4\n",
     With({"--HIT!!!"}, Fail("SCRIPT ERROR (DoEffectSelectedTarget): Effect 4 failed")), nullptr},
    {"effect options", nullptr, {}, "10 DoEffectSelectedTarget 4 -SAVEMOD\n",
     Fail("SCRIPT ERROR (DoEffectSelectedTarget -SAVEMOD): Argument underrun"), nullptr},
    {"effect word", nullptr, {}, "10 DoEffectSelectedTarget 4 -LOUD\n",
     Fail("SCRIPT ERROR (DoEffectSelectedTarget): Invalid option: -LOUD"), nullptr},
    {"player effect missing", nullptr, {}, "10 Effect 9\n",
     With({"ERROR (DoEffect): Effect 9 undefined"}, Fail("SCRIPT ERROR (Effect): Effect 9 failed")), nullptr},
    // Allies
    {"creatures do not fight each other", nullptr, {}, "10 SelectCreateAlly LAND 30\n20 M no\n30 M end\n",
     {"-NOT HERE!", "end"}, nullptr},
    {"an ally, made from a hostile definition", [](TargetWorld& w) {
       // Without this flag SelectCreateAlly prints -NOT HERE! and jumps to its tag, as the case
       // before this one shows.
       w.game.attackClosestNow = 1;
       // The orc's definition is number 2, the one named by C2 and CreateAlly 2, so this change
       // and the next also apply to the ally.
       w.orc->def->moveClass = kTerrainLand;
       w.orc->def->aiMode = kAIHostile;
     },
     {kLeft},
     "10 SelectCreateAlly C2 40\n20 CreateAlly 2 -SETTARGET -SETHOSTILE\n30 M made\n40 M end\n",
     {"-WEST", "made", "end"},
     [](TargetWorld& w) {
       // The player stands at 1 1 and the key was Left, so the ally belongs at 0 1.
       CCreature* ally = w.game.GetCreatureAt(0, 1, 0);
       ASSERT_NE(ally, nullptr);
       EXPECT_EQ(w.game.scriptCreature, ally);
       // The whole mask is compared, so a further attitude flag would fail too. The hostile mode
       // is expected in aiMode and does not change the ally's side.
       EXPECT_EQ(ally->attitude, CCreature::kAttPlayerEnemies | CCreature::kAttGiven);
       EXPECT_EQ(ally->aiMode, kAIHostile);
     }},
    {"no ally into water", [](TargetWorld& w) {
       w.game.attackClosestNow = 1;
       // From column 3 the Right key points at column 4, which is water. The script then jumps to
       // 40 without printing made.
       w.game.pcX = 3;
     },
     {kRight}, "10 SelectCreateAlly LAND 40\n30 M made\n40 M end\n", {"-EAST-BLOCKED!", "end"}, nullptr},
    {"ally class", [](TargetWorld& w) { w.game.attackClosestNow = 1; }, {}, "10 SelectCreateAlly C9 40\n",
     Fail("SCRIPT ERROR (SelectCreateAlly): Could not get creature 9"), nullptr},
    {"ally off the map", [](TargetWorld& w) { w.game.scriptObjX = 6; }, {}, "10 CreateAlly 2\n",
     Fail("SCRIPT ERROR (CreateAlly): Failed to create and apply creature to map"), nullptr},
    {"ally option", nullptr, {}, "10 CreateAlly 2 -NPC\n", Fail("SCRIPT ERROR (CreateAlly -NPC): Argument underrun"),
     nullptr},
    // ScriptVal
    {"the current creature as target object", [](TargetWorld& w) { w.game.scriptCreature = w.orc; }, {},
     "10 ScriptVal -GETCREATUREVAL -SETTARGETVAL\n20 ScriptVal -SETDEF 90 0\n30 ScriptVal -GETDEF 90 1 "
     "-SETCREATUREVAL\n40 ScriptVal -GETDEF 90 0 -SETCREATUREVAL -CREATURETOPOS\n90 Def a b\n",
     {},
     [](TargetWorld& w) {
       EXPECT_EQ(w.game.scriptObject.GetKind(), ScriptObjectSlot::Kind::kCreature);
       EXPECT_EQ(w.game.scriptCreature, w.orc);
       // Column times ten plus row packs both coordinates into one number: the orc at 2 1 gives
       // 21. This is unambiguous while the row stays below 10.
       EXPECT_EQ(w.game.scriptObjX * 10 + w.game.scriptObjY, 21);
     }},
    {"a forged or stale handle is none", [](TargetWorld& w) { w.game.scriptCreature = w.orc; }, {},
     "10 ScriptVal -GETCREATUREVAL -SETDEF 90 0\n20 Anger ID 1\n"
     "30 ScriptVal -GETDEF 90 1 -SETCREATUREVAL\n90 Def a REF:1\n",
     {}, [](TargetWorld& w) { EXPECT_EQ(w.game.scriptCreature, nullptr); }},
    // The creature is removed and another made in its slot (often at its
    // very address): the handle names neither.
    {"a handle of a removed creature is none", [](TargetWorld& w) { w.game.scriptCreature = w.orc; }, {},
     "10 ScriptVal -GETCREATUREVAL -SETDEF 90 0\n20 RemoveMapObj Creature 1 -DELETE\n30 MakeMapObj Creature 2 2 1\n"
     "40 ScriptVal -GETDEF 90 0 -SETCREATUREVAL\n90 Def a b\n",
     {}, [](TargetWorld& w) {
       EXPECT_NE(w.game.GetCreatureAt(2, 1, 0), nullptr);
       // The setup had the orc here, so null means that the old handle was looked up and found no
       // creature, not even the new one on the same cell.
       EXPECT_EQ(w.game.scriptCreature, nullptr);
     }},
    {"an item is no creature", [](TargetWorld& w) {
       // Starts as the orc, so the null in the check can only come from the command.
       w.game.scriptCreature = w.orc;
       w.HoldItem();
     },
     {},
     "10 ScriptVal -GETTARGETVAL -SETCREATUREVAL\n", {},
     [](TargetWorld& w) { EXPECT_EQ(w.game.scriptCreature, nullptr); }},
    {"setdef to no def line", nullptr, {}, "10 ScriptVal -SETDEF 10 0\n",
     Fail("SCRIPT ERROR (ScriptVal -SETDEF): Failed to set def command line 10 arg 0 to REF:0"), nullptr},
    {"getdef past the line", nullptr, {}, "10 ScriptVal -GETDEF 90 2\n90 Def a b\n",
     Fail("SCRIPT ERROR (ScriptVal -GETDEF): Failed to get value from def command line 90 arg 2"), nullptr},
    {"array index underrun", nullptr, {}, "10 ScriptVal -GETARRAYVAL\n",
     Fail("SCRIPT ERROR (ScriptVal -GETARRAYVAL): Argument underrun"), nullptr},
    {"scriptval option", nullptr, {}, "10 ScriptVal -GETALL\n", Fail("SCRIPT ERROR (ScriptVal): Invalid option: -GETALL"),
     nullptr},
};

// Adds nothing of its own; it names the suite and brings in Key() from the fixture.
class ScriptTargetCommands : public KeyFixture {};

TEST_F(ScriptTargetCommands, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TargetWorld w;
    // Calling an empty std::function throws, hence the tests here and before check.
    if (c.setup) c.setup(w);
    for (std::uint32_t key : c.keys) Key(key);
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

// A power's context: its elements by index, checked; none outside it.
TEST_F(ScriptTargetCommands, ArrayValues) {
  TargetWorld w;
  CPowerContext context;
  // The one element this test fills; the scripts below reach it by index 0.
  context.refs[CPowerContext::kTarget] = w.orc;
  const struct {
    const char* script;
    CCreature* expected;
  } cases[] = {
      {"10 ScriptVal -GETARRAYVAL 0 -SETCREATUREVAL\n", w.orc},
      {"10 ScriptVal -GETARRAYVAL 1 -SETCREATUREVAL\n", nullptr},
      {"10 ScriptVal -GETARRAYVAL 2 -SETCREATUREVAL\n", nullptr},
      {"10 ScriptVal -GETARRAYVAL -1 -SETCREATUREVAL\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    w.game.scriptObject.SetPowerContext(&context);
    // The player is neither the orc nor null, so a command that changed nothing would fail in
    // every row.
    w.game.scriptCreature = &w.Me();
    // An index outside the array is not a script error: it prints nothing and yields no creature.
    EXPECT_EQ(w.RunLines(c.script), Lines{});
    EXPECT_EQ(w.game.scriptCreature, c.expected);
  }
  // The context is declared after the world and so destroyed before it. Clearing the slot keeps
  // the game from holding a pointer to a dead object while it is taken down.
  w.game.scriptObject.Clear();
}

}  // namespace
}  // namespace orvel
