// Creature tests run from scripts over a small map with one orc in slot 1 of
// two: each case is one script with markers and the lines it prints.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

constexpr const char* kRunFailed = "ERROR (RunScript): Could not run script";

TEST(ScriptCreatureCommands, Table) {
  struct Case {
    const char* name;
    const char* script;
    Lines expected;
  } cases[] = {
      {"gone and not gone", "10 CheckCreature GONE 1 30\n20 CheckCreature !GONE 1 40\n30 M no\n40 CheckCreature GONE 2 60\n"
       "50 M no\n60 M b\n", {"b"}},
      {"retreating", "10 CheckCreature RETREAT 1 30\n20 M no\n30 M b\n", {"b"}},
      {"bad type", "10 CheckCreature BAD 1 10\n", {"SCRIPT ERROR (CheckCreature): Invalid type \"BAD\"",
       "SCRIPT ERROR: Line 0", kRunFailed}},
      {"bad tag", "10 CheckCreature GONE 2 77\n", {"SCRIPT ERROR (CheckCreature): Invalid tag 77",
       "SCRIPT ERROR: Line 0", kRunFailed}},
      {"underrun", "10 CheckCreature GONE 2\n", {"SCRIPT ERROR (CheckCreature): Argument underrun",
       "SCRIPT ERROR: Line 0", kRunFailed}},
      {"no script creature is gone", "10 CheckCreatureEx 0 GONE N30\n20 M no\n30 M b\n", {"b"}},
      {"first condition that holds", "10 CheckCreatureEx 1 DEFID 3 TYPE 4 MET N30\n20 M no\n30 M b\n", {"b"}},
      {"none holds", "10 CheckCreatureEx 1 MET FEARLESS PC !RETREAT 30\n20 M b\n25 GOTO 0\n30 M no\n", {"b"}},
      {"value before the tag", "10 CheckCreatureEx 1 DEFID 30\n", {"SCRIPT ERROR (CheckCreatureEx TYPE): Argument underrun",
       "SCRIPT ERROR: Line 0", kRunFailed}},
      {"bad condition", "10 CheckCreatureEx 1 WHAT 30\n", {"SCRIPT ERROR (CheckCreatureEx): Invalid condition: WHAT",
       "SCRIPT ERROR: Line 0", kRunFailed}},
      {"bad text tag", "10 CheckCreatureEx 1 !PC N99\n", {"SCRIPT ERROR (CheckCreatureEx): Invalid tag N99",
       "SCRIPT ERROR: Line 0", kRunFailed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThingsWorld w("CLIST: 2\nC: 1 2 2 1\nEND\n");
    static_cast<CCreatureDef*>(w.game.creatureDefs->GetByIndex(1))->type2 = 4;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.displayOn = 0;
    CCreature* orc = static_cast<CCreature*>(w.game.creatures->GetByIndex(0));
    ASSERT_NE(orc, nullptr);
    orc->aiMode = kAIRetreat;
    TakeCapturedLines();
    const Lines got = w.RunLines(c.script);
    EXPECT_EQ(got, c.expected);
  }
}

// Effects the scripts cannot see for themselves: attack-target flags and the
// battle's enemy count, hit points held in range, the script's target item, a
// target cell outside the map, and a long range past the end of the list.
TEST(ScriptCreatureCommands, Changes) {
  struct Case {
    const char* name;
    std::function<void(ThingsWorld&, CCreature&)> setup;
    const char* script;
    Lines expected;
    std::function<void(ThingsWorld&, CCreature&)> check;
  } cases[] = {
      {"target flags keep the given mark",
       [](ThingsWorld& w, CCreature& c) {
         c.attitude = CCreature::kAttGiven;
         w.game.zoomEnemyCount = 3;
       },
       "10 SetCreature 1 -TARGET PC -TARGET PCENEMIES -TARGET SETALLY\n"
       "20 SetCreature 1 -TARGET NOTPCENEMIES -TARGET SETENEMY\n",
       {},
       [](ThingsWorld& w, CCreature& c) {
         EXPECT_EQ(c.attitude, CCreature::kAttGiven | CCreature::kAttPlayer);
         EXPECT_EQ(w.game.zoomEnemyCount, 4);
       }},
      // The count of the running battle never wraps round to 0 (no battle).
      {"one more enemy at the top of the count", [](ThingsWorld& w, CCreature&) { w.game.zoomEnemyCount = 65535; },
       "10 SetCreature 1 -TARGET SETENEMY\n", {},
       [](ThingsWorld& w, CCreature&) { EXPECT_EQ(w.game.zoomEnemyCount, 65535); }},
      {"an ally outside a battle", nullptr, "10 SetCreature 1 -TARGET SETENEMY -TARGET SETALLY -TARGET NOTPC\n", {},
       [](ThingsWorld& w, CCreature& c) {
         EXPECT_EQ(c.attitude, CCreature::kAttPlayerEnemies);
         EXPECT_EQ(w.game.zoomEnemyCount, 0);
       }},
      {"hit points stop at the largest value", [](ThingsWorld&, CCreature& c) { c.hp = 32767; },
       "10 SetCreature 1 -HP +1 -GROUP 300 -BEHAVIOR MERCHANT\n", {},
       [](ThingsWorld&, CCreature& c) {
         EXPECT_EQ(c.hp, 32767);
         EXPECT_EQ(c.groupId, 44);
         EXPECT_EQ(c.aiMode, kAIMerchant);
       }},
      // Hit points set past the signed range are held, as the "+" of them
      // is: 40000 is a hale creature, never one far below 0.
      {"hit points set past their range", nullptr, "10 SetCreature 1 -HP 40000\n", {},
       [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.hp, 32767); }},
      {"hit points set at their top", nullptr, "10 SetCreature 1 -HP 32767\n", {},
       [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.hp, 32767); }},
      {"hit points set below their range", nullptr, "10 SetCreature 1 -HP -32769\n", {},
       [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.hp, -32768); }},
      {"hit points set below 0", nullptr, "10 SetCreature 1 -HP -3\n", {},
       [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.hp, -3); }},
      // "+" adds the signed number and the counter stays within 0 to 255.
      {"the delay counter moved either way", [](ThingsWorld&, CCreature& c) { c.delay = 5; },
       "10 SetCreature 1 -DELAY +-1\n", {}, [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.delay, 4); }},
      {"the delay counter held at 0", [](ThingsWorld&, CCreature& c) { c.delay = 5; },
       "10 SetCreature 1 -DELAY +-6\n", {}, [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.delay, 0); }},
      // "MIN" raises the counter only, to at most 255.
      {"a delay minimum past the byte", [](ThingsWorld&, CCreature& c) { c.delay = 100; },
       "10 SetCreature 1 -DELAY MIN300\n", {}, [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.delay, 255); }},
      {"a delay minimum below 0", [](ThingsWorld&, CCreature& c) { c.delay = 5; }, "10 SetCreature 1 -DELAY MIN-1\n",
       {}, [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.delay, 5); }},
      {"the delay counter held at 255", [](ThingsWorld&, CCreature& c) { c.delay = 250; },
       "10 SetCreature 1 -DELAY +10\n", {}, [](ThingsWorld&, CCreature& c) { EXPECT_EQ(c.delay, 255); }},
      {"options before a failing one stay", [](ThingsWorld&, CCreature& c) { c.hp = 4; },
       "10 SetCreature 1 -HP +-6 -TGROUP 9 -HP\n",
       {"SCRIPT ERROR (SetCreature -HP): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed},
       [](ThingsWorld&, CCreature& c) {
         EXPECT_EQ(c.hp, 0);
         EXPECT_EQ(c.targetGroup, 9);
       }},
      {"the target item",
       [](ThingsWorld& w, CCreature&) {
         w.game.pc->inventory->items->Set(kKey, w.NewItem(kKey, 1));
         w.game.scriptObject.SetItem(w.game.pc->inventory->GetItem(kKey));
         w.IDef(kKey).charges = 6;
       },
       "10 SetItem TARGET -CHARGES 4 -QUANTITY 2\n20 CCheckItem -CHARGES 0 == 4 40\n30 M no\n40 SetItem TARGET "
       "-CHARGES MAX\n50 M b\n",
       {"b"},
       [](ThingsWorld& w, CCreature&) {
         const CItem* key = w.game.pc->inventory->GetItem(kKey);
         EXPECT_EQ(key->charges, 6);
         EXPECT_EQ(key->count, 2);
       }},
      // The target cell lies outside the map: the rectangle keeps to the map,
      // so the creature in the last column is still met.
      {"target start outside the map",
       [](ThingsWorld& w, CCreature& c) {
         w.game.scriptObjX = 40;
         w.game.scriptObjY = -7;
         c.homeX = 0;
         c.homeY = 3;
       },
       "10 MoveMapObj Creature 1 5 2\n20 SetMapCreatures RESETPOS TARGET\n", {},
       [](ThingsWorld&, CCreature& c) {
         EXPECT_EQ(c.x, 0);
         EXPECT_EQ(c.y, 3);
       }},
      {"target end outside the map",
       [](ThingsWorld& w, CCreature&) {
         w.game.scriptObjX = 900;
         w.game.scriptObjY = 900;
       },
       "10 SetMapCreatures SHIFTPOS 0 1 0 0 TARGET\n", {},
       [](ThingsWorld&, CCreature& c) {
         // Met again on each row below it, it walks to the last row.
         EXPECT_EQ(c.x, 2);
         EXPECT_EQ(c.y, 3);
       }},
      {"a long range past the list", nullptr, "10 CheckCreatures 1-60000 SKIPGONE ENEMY N99\n20 M b\n",
       {"ERROR (CVPList::Get): Position out of range: 2", "b"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThingsWorld w("CLIST: 2\nC: 1 2 2 1\nEND\n");
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.displayOn = 0;
    CCreature* orc = w.At<CCreature>(w.game.creatures, 1);
    ASSERT_NE(orc, nullptr);
    if (c.setup) c.setup(w, *orc);
    TakeCapturedLines();
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w, *orc);
  }
}

}  // namespace
}  // namespace orvel
