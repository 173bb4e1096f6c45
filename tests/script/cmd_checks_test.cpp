// Trigger commands over map 1 (6 x 4) with trigger list 1: trigger 2 sits on
// the player's cell 1 1 and prints "fired"; trigger 3 is in the list on no
// cell. Each case is one script with markers, the lines it prints and the
// cell triggers afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/vpi_list.h"
#include "script/trigger.h"
#include "tests/rules/things_world.h"
#include "world/q_map.h"

namespace orvel {
namespace {

using test::ThingsWorld;
using Lines = std::vector<std::string>;

struct CheckWorld : ThingsWorld {
  CheckWorld() : ThingsWorld("TRIGGERLIST: 1\n") {
    dir.Write("DATA1/triglist1.dat",
              "LIST: 4\nT: 2\nSCRIPT: 1\n1 Message \"fired\"\nEND\nP: 1 1\n"
              "T: 3\nSCRIPT: 1\n1 Message \"three\"\nEND\n");
    dir.Write("save/Default1/.keep", "");
    EXPECT_EQ(game.LoadMap(1), 1);
    TakeCapturedLines();
    ClearCapturedText();
    game.pcX = 1;
    game.pcY = 1;
    game.PlacePCCreature();
  }
  CTrigger* Trigger(std::uint16_t id) { return static_cast<CTrigger*>(game.triggers->GetByID(id)); }
  int Cell(int x, int y) { return game.qmap->GetTrigger(x, y); }
};

struct Case {
  const char* name;
  const char* script;
  Lines expected;
  std::function<void(CheckWorld&)> check;
};

Lines Fail(const char* text, int line) {
  return {text, "SCRIPT ERROR: Line " + std::to_string(line), "ERROR (RunScript): Could not run script"};
}

const Case kCases[] = {
    {"placed, fired, checked done and removed",
     "10 CheckTriggerDone 2 30\n20 M ready\n30 Trigger 2\n40 CheckTriggerDone 2 60\n50 M never\n"
     "60 RemoveTrigger PC\n70 Trigger 2\n80 PlaceTriggers 3 4 2\n90 M end\n",
     {"ready", "fired", "fired", "end"},
     [](CheckWorld& w) {
       EXPECT_EQ(w.Cell(1, 1), 0);
       EXPECT_EQ(w.Cell(4, 2), 3);
       EXPECT_TRUE(w.Trigger(2)->flags & CTrigger::kDone);
     }},
    {"DONE set and cleared", "10 SetTrigger 3 DONE 1\n20 CheckTriggerDone 3 40\n30 M never\n"
     "40 SetTrigger 3 DONE 0\n50 CheckTriggerDone 3 70\n60 M cleared\n70 M end\n",
     {"cleared", "end"}, [](CheckWorld& w) { EXPECT_FALSE(w.Trigger(3)->flags & CTrigger::kDone); }},
    {"a trigger not in the list counts as done", "10 CheckTriggerDone 99 30\n20 M never\n30 M end\n", {"end"},
     nullptr},
    {"rectangle placed and one cell removed",
     "10 PlaceTriggers 3 0 2 2 3\n20 RemoveTrigger 1 3\n30 RemoveTrigger 0 0\n40 M end\n", {"end"},
     [](CheckWorld& w) {
       EXPECT_EQ(w.Cell(0, 2), 3);
       EXPECT_EQ(w.Cell(2, 3), 3);
       EXPECT_EQ(w.Cell(1, 3), 0);
       EXPECT_EQ(w.Cell(1, 1), 2);
     }},
    {"cells off the map are left alone", "10 RemoveTrigger 6 1\n20 RemoveTrigger -1 -1\n30 M end\n", {"end"},
     [](CheckWorld& w) { EXPECT_EQ(w.Cell(1, 1), 2); }},
    {"placing off the map", "10 PlaceTriggers 3 6 0\n20 M never\n",
     Fail("SCRIPT ERROR (PlaceTriggers): Could not set trigger at 6 0", 0), nullptr},
    {"four place arguments", "10 PlaceTriggers 3 0 0 1\n",
     Fail("SCRIPT ERROR (PlaceTriggers): Argument underrun", 0), nullptr},
    {"remove with x alone", "10 RemoveTrigger 1\n", Fail("SCRIPT ERROR (RemoveTrigger): Argument underrun", 0),
     [](CheckWorld& w) { EXPECT_EQ(w.Cell(1, 1), 2); }},
    {"set an unknown trigger", "10 SetTrigger 99 DONE 1\n",
     Fail("SCRIPT ERROR (SetTrigger): Trigger 99 undefined", 0), nullptr},
    {"set something other than DONE", "10 SetTrigger 3 ONCE 1\n",
     Fail("SCRIPT ERROR (SetTrigger): Invalid option: ONCE", 0),
     [](CheckWorld& w) { EXPECT_FALSE(w.Trigger(3)->flags & CTrigger::kDone); }},
    {"check done without a tag", "10 CheckTriggerDone 2\n",
     Fail("SCRIPT ERROR (CheckTriggerDone): Argument underrun", 0), nullptr},
    {"run a trigger without an id", "10 Trigger\n", Fail("SCRIPT ERROR (Trigger): Argument underrun", 0), nullptr},
    {"cell checks run on demand", "10 CheckTriggers\n20 M end\n", {"fired", "end"}, nullptr},
};

TEST(CmdChecks, TriggerCommands) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CheckWorld w;
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

}  // namespace
}  // namespace orvel
