// Map-object commands that need a current creature or the debug lines, run
// over a small map with orcs in slots 1 to 3: each case is one script, the
// lines it prints and the creatures left in their slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

constexpr const char* kRunFailed = "ERROR (RunScript): Could not run script";

TEST(ScriptMapObjectCommands, CurrentCreatureAndDebugLines) {
  struct Case {
    const char* name;
    int current;  // slot of the script creature, 0 none
    bool debug;
    const char* script;
    Lines expected;
    const char* slots;  // "x" for a creature in slots 1 to 3, "-" for none
  } cases[] = {
      {"range from 0 removes the current creature first", 3, false,
       "10 RemoveMapObj Creature 0-2 -DELETE\n20 CheckCreatureEx 0 GONE N40\n30 M no\n40 M b\n", {"b"}, "---"},
      // The current creature is the one in slot 2: once it has gone, the slot
      // is empty and only -FAILOK passes over it (slot 1 is hidden, kept).
      {"current creature then its own slot", 2, false, "10 RemoveMapObj Creature 0-2 -FAILOK\n20 M b\n", {"b"}, "x-x"},
      {"current creature then its own slot fails", 2, false, "10 RemoveMapObj Creature 0-2\n",
       {"SCRIPT ERROR (RemoveMapObj): Could not remove object 2", "SCRIPT ERROR: Line 0", kRunFailed}, "x-x"},
      {"no current object of another kind", 1, false, "10 RemoveMapObj Item 0\n",
       {"SCRIPT ERROR (RemoveMapObj): Removal of current object unsupported for type Item", "SCRIPT ERROR: Line 0",
        kRunFailed},
       "xxx"},
      {"no current creature for any kind", 0, false, "10 RemoveMapObj Item 0\n",
       {"SCRIPT ERROR (RemoveMapObj): Could not get creature 0", "SCRIPT ERROR: Line 0", kRunFailed}, "xxx"},
      {"taken cells with debug lines", 0, true,
       "10 MakeMapObj Creature 2 1 0\n20 CheckState INC 40\n30 M no\n40 MakeMapObj Vehicle 1 2 0\n"
       "50 MakeMapObj Location 1 3 0\n60 MakeMapObj Item 1 1 0\n70 CheckState INC 90\n80 M no\n90 M b\n",
       {"DBG (MakeMapObj Creature): Could not complete operation, 1 0 not empty",
        "DBG (MakeMapObj Vehicle): Could not complete operation, 2 0 not empty",
        "DBG (MakeMapObj Location): Could not complete operation, 3 0 not empty",
        "DBG (MakeMapObj Item): Could not complete operation, 1 0 not empty", "b"},
       "xxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThingsWorld w("CLIST: 3\nC: 1 2 1 0\nC: 2 2 2 0\nC: 3 2 3 0\nEND\n");
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.displayOn = 0;
    if (c.current) w.game.scriptCreature = w.At<CCreature>(w.game.creatures, c.current);
    gDebugMessages = c.debug ? 1 : 0;
    TakeCapturedLines();
    const Lines got = w.RunLines(c.script);
    gDebugMessages = 0;
    EXPECT_EQ(got, c.expected);
    std::string slots;
    for (int id = 1; id <= 3; ++id) slots += w.At<CCreature>(w.game.creatures, id) ? 'x' : '-';
    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ(w.game.scriptCreature == nullptr, c.current == 0 || slots[c.current - 1] == '-');
  }
}

}  // namespace
}  // namespace orvel
