// Creature tests run from scripts over a small map with one orc in slot 1 of
// two: each case is one script with markers and the lines it prints.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvel
