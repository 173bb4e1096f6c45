// Iterator commands run from scripts over map 1 (6 x 4, land in columns 0 to
// 3, water in 4 and 5) with the player at 1 1 and an orc at 2 1: each case is
// a script with markers, the lines it prints and what it left behind; the
// walks list the target cells one SetTarget line at a time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/rules/things_world.h"
#include "tests/script/script_cases.h"
#include "world/script_object_slot.h"

namespace orvel {
namespace {

using namespace test;
using Cells = std::vector<std::pair<int, int>>;
using Kind = ScriptObjectSlot::Kind;

// Two tests drive the iterator and the target cell that the game keeps between script runs. Walks
// steps circles and lines through Walk, one short script per step, and compares the cells in
// order; Table hands single scripts to RunScriptCases, some with a setup beforehand or a check of
// the game afterwards. Both lean on scriptObject, a slot that holds one thing at a time, be it a
// circle, a line or an item, so starting a line displaces a circle and a step works only on its
// own kind.
struct IterWorld : ThingsWorld {
  IterWorld() : ThingsWorld("CLIST: 2\nC: 1 2 2 1\nEND\n") {
    // EXPECT, because gtest's ASSERT cannot be used in a constructor; a failed load is reported
    // and the set-up goes on.
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    game.displayOn = 0;
    TakeCapturedLines();
  }
  // The slot gets a bare pointer while held keeps ownership, so iterator commands must leave the
  // item alone; rows compare the slot with held afterwards to see that they did.
  CItem* HoldItem() {
    CItem* item = game.CreateItem(kGold);
    held.reset(item);
    game.scriptObject.SetItem(item);
    return item;
  }
  // The target cells one SetTarget line gives until it jumps.
  Cells Walk(const std::string& start, const char* step) {
    EXPECT_EQ(RunLines(start), Lines{});
    Cells cells;
    // The map has 24 cells, so a walk that visits each at most once ends well within 100 steps;
    // the bound keeps an endless one from hanging the test.
    for (int n = 0; n < 100; ++n) {
      // While cells remain, the step falls through to GOTO 0, which ends the script with nothing
      // printed; after the last cell it jumps to 30 and prints end. Each pass is a new script, so
      // the iterator has to outlive the run.
      const Lines got = RunLines(std::string("10 ") + step + " 30\n20 GOTO 0\n30 M end\n");
      if (got == Lines{"end"}) return cells;
      EXPECT_EQ(got, Lines{});
      cells.emplace_back(game.scriptObjX, game.scriptObjY);
    }
    ADD_FAILURE() << "the walk did not end";
    return cells;
  }
  std::unique_ptr<CItem> held;
};

// One world serves the whole test, so the player's position and the target cell carry over from
// walk to walk and the order matters.
TEST(ScriptIteratorCommands, Walks) {
  IterWorld w;
  w.game.pcX = 0;
  w.game.pcY = 0;
  // At the corner only three neighbours lie on the map.
  EXPECT_EQ(w.Walk("10 StartCircleIterator PC 1\n", "SetTargetCircleIterator"), (Cells{{1, 0}, {1, 1}, {0, 1}}));
  // The step that found no more cells has freed the circle itself, without an EndCircleIterator.
  EXPECT_TRUE(w.game.scriptObject.IsEmpty());
  // Around the target cell, rings 1 and 2 on the map, the centre never.
  w.game.scriptObjX = 5;
  w.game.scriptObjY = 3;
  // TARGET fixes the centre at the start, although every step then moves the target cell. Ring 1
  // comes before ring 2, each clockwise. The cell 3 1 is on the map, two away both across and up,
  // yet is not listed: ring 2 leaves that corner out.
  EXPECT_EQ(w.Walk("10 StartCircleIterator TARGET 2\n", "SetTargetCircleIterator"),
            (Cells{{4, 2}, {5, 2}, {4, 3}, {4, 1}, {5, 1}, {3, 3}, {3, 2}}));
  // "MAP" eastward on a map whose border does not wrap ends at the edge.
  w.game.pcX = 0;
  w.game.pcY = 2;
  // Without -NOSTART the start cell comes first, and the water in columns 4 and 5 does not stop
  // the line.
  EXPECT_EQ(w.Walk("10 StartSLineIterator PC EAST MAP\n", "SetTargetSLineIterator"),
            (Cells{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
  // The distance counts steps and not cells: 2 from row 2 reaches rows 1 and 0, with the start
  // left out.
  EXPECT_EQ(w.Walk("10 StartSLineIterator PC N 2 -NOSTART\n", "SetTargetSLineIterator"), (Cells{{0, 1}, {0, 0}}));
  EXPECT_EQ(w.Walk("10 StartSLineIterator PC S MAP -NOSTART\n", "SetTargetSLineIterator"), (Cells{{0, 3}}));
  // A line ended is freed: the next step has no iterator.
  EXPECT_EQ(w.RunLines("10 SetTargetSLineIterator 20\n20 M end\n"),
            Fail("SCRIPT ERROR (SetTargetSLineIterator): Iterator not created"));
}

// Rows are filled by position: name, script, expected lines, a check run after the script and a
// setup run before it, so a row with only a setup passes nullptr ahead of it. The second argument
// of Fail is the failing script line counted from 0.
TEST(ScriptIteratorCommands, Table) {
  // A radius is cut to 8 bits before its range check, so 257 becomes 1 and passes, while 0 and 6
  // are refused. FXCircleIterator reaches further: 8 passes and fails only for want of an option,
  // 9 is refused. Rows for a missing marker make sure the jump is due, by stepping the circle to
  // its end or by giving extra turns before CheckIncap, which otherwise goes on to the next line.
  const ScriptCase<IterWorld> cases[] = {
      {"rings 1 to 3 meet the orc once",
       "10 StartCircleIterator PC 3\n20 SetTargetCircleIterator 70\n30 CheckTarget 50 -CREATURE\n40 GOTO 20\n"
       "50 CheckTarget 60 -POS 2 1 -CILOS\n55 GOTO 0\n60 M orc\n65 GOTO 20\n70 M done\n",
       {"orc", "done"}, [](IterWorld& w) { EXPECT_TRUE(w.game.scriptObject.IsEmpty()); }},
      {"-CILOS on ring 1 jumps before the options after it",
       "10 StartCircleIterator PC 1\n20 SetTargetCircleIterator 90\n30 CheckTarget 50 -CILOS -CREATURE -POS 9 9\n"
       "40 M no\n45 GOTO 0\n50 M yes\n55 GOTO 0\n90 M empty\n",
       {"yes"}},
      {"-CILOS beyond ring 1 tests the options after it",
       "10 StartCircleIterator PC 2\n20 SetTargetCircleIterator 90\n25 CheckTarget 30 -POS 0 3\n"
       "27 GOTO 20\n30 CheckTarget 50 -CILOS -POS 9 9\n40 M no\n45 GOTO 0\n50 M yes\n"
       "90 M empty\n",
       {"no"}},
      {"no option always jumps", "10 CheckTarget 30\n20 M no\n30 M yes\n", {"yes"}},
      {"the first option that fails ends it",
       "10 StartSLineIterator PC N 1\n20 SetTargetSLineIterator 90\n30 CheckTarget 50 -PC -VIEW UNBLOCKED\n"
       "35 CheckTarget 60 -PC -VIEW BLOCKED\n40 M no\n45 GOTO 0\n50 M yes\n55 GOTO 35\n60 M no\n90 M empty\n",
       {"yes", "no"}},
      {"-CILOS without a circle", "10 StartSLineIterator PC N 1\n20 CheckTarget 30 -CILOS\n30 M no\n",
       Fail("SCRIPT ERROR (CheckTarget): Iterator not created", 1)},
      {"-VIEW underrun", "10 CheckTarget 30 -VIEW\n", Fail("SCRIPT ERROR (CheckTarget -VIEW): Argument underrun")},
      {"-POS underrun", "10 CheckTarget 30 -POS 1\n", Fail("SCRIPT ERROR (CheckTarget -POS): Argument underrun")},
      {"bad option", "10 CheckTarget 30 -NEAR\n", Fail("SCRIPT ERROR (CheckTarget): Invalid option: -NEAR")},
      {"bad tag", "10 CheckTarget 77\n", Fail("SCRIPT ERROR (CheckTarget): Invalid tag 77")},
      {"CheckTarget underrun", "10 CheckTarget\n", Fail("SCRIPT ERROR (CheckTarget): Argument underrun")},
      {"radius 6", "10 StartCircleIterator PC 6\n", Fail("SCRIPT ERROR (StartCircleIterator): Invalid range 6")},
      {"radius 0", "10 StartCircleIterator PC 0\n", Fail("SCRIPT ERROR (StartCircleIterator): Invalid range 0")},
      {"radius wraps to 8 bits", "10 StartCircleIterator PC 257\n", {},
       [](IterWorld& w) { EXPECT_EQ(w.game.scriptObject.GetKind(), Kind::kCircleIterator); }},
      {"position in lower case", "10 StartCircleIterator pc 1\n",
       Fail("SCRIPT ERROR (StartCircleIterator): Invalid position pc")},
      {"start underrun", "10 StartCircleIterator PC\n", Fail("SCRIPT ERROR (StartCircleIterator): Argument underrun")},
      {"step without a circle", "10 SetTargetCircleIterator 20\n20 M end\n",
       Fail("SCRIPT ERROR (SetTargetCircleIterator): Iterator not created")},
      {"step underrun", "10 StartCircleIterator PC 1\n20 SetTargetCircleIterator\n",
       Fail("SCRIPT ERROR (SetTargetCircleIterator): Argument underrun", 1)},
      {"the end jump to a missing tag", "10 StartCircleIterator PC 1\n20 SetTargetCircleIterator 77\n30 GOTO 20\n",
       Fail("SCRIPT ERROR (SetTargetCircleIterator): Invalid tag 77", 1)},
      {"a line replaces the circle",
       "10 StartCircleIterator PC 1\n20 StartSLineIterator TARGET W 3\n30 SetTargetCircleIterator 40\n40 M x\n",
       Fail("SCRIPT ERROR (SetTargetCircleIterator): Iterator not created", 2)},
      {"ending without an iterator", "10 EndCircleIterator\n20 EndCircleIterator 5\n30 M ok\n", {"ok"}},
      {"ending frees the circle", "10 StartCircleIterator PC 2\n20 EndCircleIterator\n", {},
       [](IterWorld& w) { EXPECT_TRUE(w.game.scriptObject.IsEmpty()); }},
      {"ending leaves an item alone", "10 EndCircleIterator\n20 SetTargetSLineIterator 30\n30 M x\n",
       Fail("SCRIPT ERROR (SetTargetSLineIterator): Iterator not created", 1),
       [](IterWorld& w) { EXPECT_EQ(w.game.scriptObject.GetItem(), w.held.get()); },
       [](IterWorld& w) { w.HoldItem(); }},
      {"a held item is no circle", "10 SetTargetCircleIterator 20\n20 M x\n",
       Fail("SCRIPT ERROR (SetTargetCircleIterator): Iterator not created"),
       [](IterWorld& w) { EXPECT_EQ(w.game.scriptObject.GetItem(), w.held.get()); },
       [](IterWorld& w) { w.HoldItem(); }},
      {"line direction", "10 StartSLineIterator PC X 3\n",
       Fail("SCRIPT ERROR (StartSLineIterator): Invalid direction X")},
      {"line distance", "10 StartSLineIterator PC N 0\n",
       Fail("SCRIPT ERROR (StartSLineIterator): Invalid distance 0")},
      {"line position", "10 StartSLineIterator HERE N 2\n",
       Fail("SCRIPT ERROR (StartSLineIterator): Invalid position HERE")},
      {"line option", "10 StartSLineIterator PC N 2 -FAR\n",
       Fail("SCRIPT ERROR (StartSLineIterator): Invalid option: -FAR")},
      {"line underrun", "10 StartSLineIterator PC N\n", Fail("SCRIPT ERROR (StartSLineIterator): Argument underrun")},
      {"FX radius 9", "10 FXCircleIterator PC 9 -TILE 1\n", Fail("SCRIPT ERROR (FXCircleIterator): Invalid range 9")},
      {"FX needs an option", "10 FXCircleIterator PC 8\n", Fail("SCRIPT ERROR (FXCircleIterator): Argument underrun")},
      {"FX position", "10 FXCircleIterator ME 2 -TILE 1\n",
       Fail("SCRIPT ERROR (FXCircleIterator): Invalid position ME")},
      {"FX tile underrun", "10 FXCircleIterator PC 2 -TILE\n",
       Fail("SCRIPT ERROR (FXCircleIterator -TILE): Argument underrun")},
      {"FX sound underrun", "10 FXCircleIterator PC 2 -SOUND\n",
       Fail("SCRIPT ERROR (FXCircleIterator -SOUND): Argument underrun")},
      {"FX option", "10 FXCircleIterator PC 2 -COLOR\n", Fail("SCRIPT ERROR (FXCircleIterator): Invalid option: -COLOR")},
      {"FXEx colour needs three", "10 FXCircleIteratorEx TARGET 2 -COLOR 1 2\n",
       Fail("SCRIPT ERROR (FXCircleIteratorEx -COLOR): Argument underrun")},
      {"FXEx radius", "10 FXCircleIteratorEx TARGET 0 -FXTYPE 1\n",
       Fail("SCRIPT ERROR (FXCircleIteratorEx): Invalid range 0")},
      {"FXEx mask underrun", "10 FXCircleIteratorEx TARGET 1 -FTYPE\n",
       Fail("SCRIPT ERROR (FXCircleIteratorEx -FTYPE): Argument underrun")},
      {"FXEx option", "10 FXCircleIteratorEx TARGET 1 -BLINK\n",
       Fail("SCRIPT ERROR (FXCircleIteratorEx): Invalid option: -BLINK")},
      {"awake and unhurried", "10 CheckIncap 30\n20 M no\n25 GOTO 0\n30 M yes\n", {"no"}},
      {"extra turns", "10 CheckIncap 30\n20 M no\n25 GOTO 0\n30 M yes\n", {"yes"}, nullptr,
       [](IterWorld& w) { w.game.extraTurns = 2; }},
      {"asleep", "10 CheckIncap 30\n20 M no\n25 GOTO 0\n30 M yes\n", {"yes"}, nullptr,
       [](IterWorld& w) { w.game.pc->creature->sleep = 4; }},
      {"incap bad tag", "10 CheckIncap 30\n", Fail("SCRIPT ERROR (CheckIncap): Invalid tag 30"),
       nullptr, [](IterWorld& w) { w.game.extraTurns = 1; }},
      {"incap underrun", "10 CheckIncap\n", Fail("SCRIPT ERROR (CheckIncap): Argument underrun")},
  };
  // The rows count on starting without leftovers: "radius wraps to 8 bits" ends with its circle
  // still in the slot, and "step without a circle" further down expects none.
  RunScriptCases(cases);
}

}  // namespace
}  // namespace orvel
