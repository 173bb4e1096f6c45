// SwapCreatureID over a small map: what the lists and the cells hold after
// a swap, a move to an empty slot and the refusals.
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

// Script ids count from 1 and list positions from 0, so id 1 reads position 0. An empty slot gives
// null.
CCreature* Slot(ThingsWorld& w, int id) { return static_cast<CCreature*>(w.game.creatures->GetByIndex(id - 1)); }
// The id of the cell's creature entry, wherever it lies in the stack.
int CellId(ThingsWorld& w, int x, int y) {
  // Walks from the top entry down and stops at the first creature, so an item above it does not
  // hide it. A cell without a creature gives -1.
  for (const CQMapEntry* e = w.game.qmap->GetTop(x, y, 0); e; e = w.game.qmap->GetBelow(e))
    if (e->kind == kObjCreature) return e->id;
  return -1;
}

TEST(ScriptFlowCommands, SwapCreatureID) {
  struct Case {
    const char* name;
    const char* script;
    Lines expected;
    // Null where the printed lines are the whole expectation.
    std::function<void(ThingsWorld&, CCreature*, CCreature*)> check;  // the creatures first in slots 1 and 2
    // Runs on the loaded map before the script. What it prints is dropped with the loading output.
    std::function<void(ThingsWorld&)> setUp = nullptr;
  } cases[] = {
      {"two creatures swap",
       "10 SwapCreatureID 1 2\n",
       {},
       [](ThingsWorld& w, CCreature* a, CCreature* b) {
         EXPECT_EQ(Slot(w, 1), b);
         EXPECT_EQ(Slot(w, 2), a);
         EXPECT_EQ(a->listId, 2);
         EXPECT_EQ(b->listId, 1);
         // Creature a still stands on 0 0, and only the id in its cell entry changes from 1 to 2.
         EXPECT_EQ(CellId(w, 0, 0), 2);
         EXPECT_EQ(CellId(w, 3, 2), 1);
       }},
      {"an empty slot takes the creature",
       "10 SwapCreatureID 1 3\n",
       {},
       [](ThingsWorld& w, CCreature* a, CCreature* b) {
         // Slot 3 was empty, so the exchange leaves slot 1 empty in return.
         EXPECT_EQ(Slot(w, 1), nullptr);
         EXPECT_EQ(Slot(w, 3), a);
         EXPECT_EQ(Slot(w, 2), b);
         EXPECT_EQ(a->listId, 3);
         EXPECT_EQ(CellId(w, 0, 0), 3);
       }},
      {"an id outside the list changes nothing",
       "10 SwapCreatureID 1 9\n",
       {"ERROR (CVPList::Get): Position out of range: 8", "SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to 9",
        "SCRIPT ERROR: Line 0", kRunFailed},
       [](ThingsWorld& w, CCreature* a, CCreature*) {
         // Id 9 is position 8 in a list of three, so the refusal comes before either slot or cell
         // is touched.
         EXPECT_EQ(Slot(w, 1), a);
         EXPECT_EQ(a->listId, 1);
         EXPECT_EQ(CellId(w, 0, 0), 1);
       }},
      {"both ids outside",
       "10 SwapCreatureID 0 9\n",
       {"ERROR (CVPList::Get): Position out of range: -1", "ERROR (CVPList::Get): Position out of range: 8",
        "SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to 9",
        "SCRIPT ERROR (SwapCreatureID): Could not set creature 2 to 0", "SCRIPT ERROR: Line 0", kRunFailed},
       nullptr},
      {"a creature without its cell entry is renumbered, then the command fails",
       "10 SwapCreatureID 1 2\n",
       {"SCRIPT ERROR (SwapCreatureID): Could not change position of creature 2", "SCRIPT ERROR: Line 0", kRunFailed},
       [](ThingsWorld& w, CCreature* a, CCreature* b) {
         // The slots are exchanged and a's cell entry becomes 2 before the missing entry of b is
         // noticed. Nothing is rolled back.
         EXPECT_EQ(Slot(w, 1), b);
         EXPECT_EQ(b->listId, 1);
         EXPECT_EQ(CellId(w, 0, 0), 2);
         EXPECT_EQ(CellId(w, 3, 2), -1);
         (void)a;
       },
       [](ThingsWorld& w) {
         // Takes creature 2 off the map but leaves it in the list.
         int depth = 0;
         ASSERT_NE(w.game.qmap->RemoveObject(&depth, 3, 2, kObjCreature, 2, true), 0);
       }},
      {"a creature under an item is renumbered in its own entry",
       "10 SwapCreatureID 1 2\n",
       {},
       [](ThingsWorld& w, CCreature* a, CCreature* b) {
         EXPECT_EQ(a->listId, 2);
         EXPECT_EQ(b->listId, 1);
         EXPECT_EQ(CellId(w, 0, 0), 2);
         EXPECT_EQ(CellId(w, 3, 2), 1);
         // The item on top keeps its own id.
         const CQMapEntry* top = w.game.qmap->GetTop(3, 2, 0);
         ASSERT_NE(top, nullptr);
         EXPECT_EQ(top->kind, kObjItem);
         // Item and creature both had id 2 in this cell, so an update that matched the id without
         // the kind would have changed the item.
         EXPECT_EQ(top->id, 2);
       },
       [](ThingsWorld& w) { ASSERT_NE(w.game.qmap->Add(3, 2, kObjItem, 2), nullptr); }},
      {"underrun", "10 SwapCreatureID 1\n",
       {"SCRIPT ERROR (SwapCreatureID): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 1 starts on cell 0 0, slot 2 on cell 3 2, and slot 3 stays empty for the move.
    ThingsWorld w("CLIST: 3\nC: 1 2 0 0\nC: 2 2 3 2\nEND\n");
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.displayOn = 0;
    // Taken before the script runs, so the checks can follow each object to its new slot.
    CCreature* a = Slot(w, 1);
    CCreature* b = Slot(w, 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    if (c.setUp) c.setUp(w);
    TakeCapturedLines();
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w, a, b);
  }
}

}  // namespace
}  // namespace orvel
