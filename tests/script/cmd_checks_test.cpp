// Trigger commands over map 1 (6 x 4) with trigger list 1: trigger 2 sits on
// the player's cell 1 1 and prints "fired"; trigger 3 is in the list on no
// cell; trigger 4 swaps in list 2 (trigger 5) and prints "after". Each case
// is one script with markers, the lines it prints and the cell triggers
// afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/vpi_list.h"
#include "script/trigger.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using test::ThingsWorld;
using Lines = std::vector<std::string>;

// The trigger cases and the check and setting cases both run on this world. The constructor's
// order matters: the list files must be on disk before LoadMap reads them, the lines printed by
// loading must be dropped before a script runs, and the player is placed last, on the cell of
// trigger 2, so that commands addressing PC have a trigger to act on.
struct CheckWorld : ThingsWorld {
  CheckWorld() : ThingsWorld("TRIGGERLIST: 1\n") {
    // In each entry the number after SCRIPT: equals the count of script lines before END, so keep
    // the two in step when adding a line. Only trigger 3 is marked ONCE, so a set done flag stops
    // it from running again but does not stop trigger 2. Trigger 6 tests its own script type and
    // prints which way the test went.
    dir.Write("DATA1/triglist1.dat",
              "LIST: 5\nT: 2\nSCRIPT: 1\n1 Message \"fired\"\nEND\nP: 1 1\n"
              "T: 3\nONCE\nSCRIPT: 1\n1 Message \"three\"\nEND\n"
              "T: 4\nSCRIPT: 2\n1 Util -TRIGGERLIST 2\n2 Message \"after\"\nEND\n"
              "T: 6\nSCRIPT: 3\n1 CheckScriptType TRIGGER 3\n2 M \"not a trigger\"\n3 M \"a trigger\"\nEND\n");
    // List 2 shares no trigger id with list 1, so after a swap a lookup of trigger 2 or 4 finds
    // nothing and a lookup of trigger 5 succeeds.
    dir.Write("DATA1/triglist2.dat", "LIST: 4\nT: 5\nSCRIPT: 1\n1 Message \"five\"\nEND\n");
    dir.Write("save/Default1/.keep", "");
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is recorded here and the constructor carries on.
    EXPECT_EQ(game.LoadMap(1), 1);
    // RunLines results are compared whole, so anything printed while loading has to be taken away
    // first.
    TakeCapturedLines();
    ClearCapturedText();
    // The coordinates are set before PlacePCCreature, which puts the creature on the map at them.
    // A case that moves the player repeats the same two steps.
    game.pcX = 1;
    game.pcY = 1;
    game.PlacePCCreature();
  }
  // Reads the list in play at the time of the call, so after a swap it searches the new one. The
  // result is null for an id the list lacks; a check that reads flags through it must name a
  // trigger that is still there.
  CTrigger* Trigger(std::uint16_t id) { return static_cast<CTrigger*>(game.triggers->GetByID(id)); }
  // Gives the id of the trigger on the cell, or 0 where there is none.
  int Cell(int x, int y) { return game.qmap->GetTrigger(x, y); }
};

// The expected lines are the entire output in order, error lines included. The check may be null
// when the output alone settles the case.
struct Case {
  const char* name;
  const char* script;
  Lines expected;
  std::function<void(CheckWorld&)> check;
};

Lines Fail(const char* text, int line) {
  return {text, "SCRIPT ERROR: Line " + std::to_string(line), "ERROR (RunScript): Could not run script"};
}

// The first case goes through a whole life. Trigger 2 is not done, so marker 10 does not jump and
// "ready" is printed. Marker 30 runs it and marks it done, so marker 40 jumps to 60 past "never".
// Its cell is then cleared, yet marker 70 still prints "fired", because Trigger finds it by id in
// the list and not on the map.
const Case kCases[] = {
    {"placed, fired, checked done and removed",
     "10 CheckTriggerDone 2 30\n20 M ready\n30 Trigger 2\n40 CheckTriggerDone 2 60\n50 M never\n"
     "60 RemoveTrigger PC\n70 Trigger 2\n80 PlaceTriggers 3 4 2\n90 M end\n",
     {"ready", "fired", "fired", "end"},
     [](CheckWorld& w) {
       // RemoveTrigger PC clears the cell the player stands on, here 1 1.
       EXPECT_EQ(w.Cell(1, 1), 0);
       // With one pair of coordinates PlaceTriggers fills a single cell.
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
       // The rectangle runs from 0 2 to 2 3 with both corners included, six cells in all. One of
       // them, 1 3, is then cleared, and clearing 0 0, which holds no trigger, is not an error.
       EXPECT_EQ(w.Cell(0, 2), 3);
       EXPECT_EQ(w.Cell(2, 3), 3);
       EXPECT_EQ(w.Cell(1, 3), 0);
       // Row 1 lies outside the rectangle, so trigger 2 keeps its cell.
       EXPECT_EQ(w.Cell(1, 1), 2);
     }},
    {"cells off the map are left alone", "10 RemoveTrigger 6 1\n20 RemoveTrigger -1 -1\n30 M end\n", {"end"},
     [](CheckWorld& w) { EXPECT_EQ(w.Cell(1, 1), 2); }},
    {"placing off the map", "10 PlaceTriggers 3 6 0\n20 M never\n",
     Fail("SCRIPT ERROR (PlaceTriggers): Setting ID 3 onto qualities map failed (6 0 -1 -1)", 0), nullptr},
    {"four place arguments", "10 PlaceTriggers 3 0 0 1\n",
     Fail("SCRIPT ERROR (PlaceTriggers): Argument underrun", 0), nullptr},
    {"remove with x alone", "10 RemoveTrigger 1\n", Fail("SCRIPT ERROR (RemoveTrigger): Argument underrun", 0),
     [](CheckWorld& w) { EXPECT_EQ(w.Cell(1, 1), 2); }},
    {"set an unknown trigger", "10 SetTrigger 99 DONE 1\n",
     Fail("SCRIPT ERROR (SetTrigger): Invalid trigger", 0), nullptr},
    {"set something other than DONE", "10 SetTrigger 3 ONCE 1\n",
     Fail("SCRIPT ERROR (SetTrigger): Unknown type: ONCE", 0),
     [](CheckWorld& w) { EXPECT_FALSE(w.Trigger(3)->flags & CTrigger::kDone); }},
    {"check done without a tag", "10 CheckTriggerDone 2\n",
     Fail("SCRIPT ERROR (CheckTriggerDone): Argument underrun", 0), nullptr},
    {"run a trigger without an id", "10 Trigger\n", Fail("SCRIPT ERROR (Trigger): Argument underrun", 0), nullptr},
    {"run a trigger the list lacks", "10 Trigger 99\n", Fail("SCRIPT ERROR (Trigger): Invalid trigger 99", 0),
     nullptr},
    {"a done ONCE trigger is skipped quietly", "10 Trigger 3\n20 SetTrigger 3 DONE 1\n30 Trigger 3\n40 M end\n",
     {"three", "end"}, nullptr},
    {"check done jumps to a missing line", "10 CheckTriggerDone 99 999\n",
     Fail("SCRIPT ERROR (CheckTriggerDone): Invalid tag 999", 0), nullptr},
    {"a trigger's script runs as a trigger", "10 Trigger 6\n20 CheckScriptType TRIGGER 40\n30 M plain\n40 M end\n",
     {"a trigger", "plain", "end"}, nullptr},
    {"trigger list swapped from a plain script",
     "10 Util -TRIGGERLIST 2\n20 Trigger 5\n30 CheckTriggerDone 2 50\n40 M never\n50 M end\n", {"five", "end"}, [](CheckWorld& w) { EXPECT_EQ(w.Trigger(2), nullptr); }},
    // The old list stays until trigger 4 returns; list 2 is in play for the
    // rest of its script and after.
    {"a trigger swaps out its own list", "10 Trigger 4\n20 Trigger 5\n30 CheckTriggerDone 5 50\n40 M never\n50 M end\n",
     {"after", "five", "end"},
     [](CheckWorld& w) {
       // The swap is also recorded in the map's game data, not just in the loaded list.
       EXPECT_EQ(w.game.mapGameData->triggerList, 2);
       EXPECT_EQ(w.Trigger(4), nullptr);
       // The list set aside while trigger 4 was still running must be released by the end of the
       // script, or it would pile up with each swap.
       EXPECT_TRUE(w.game.retiredTriggerLists.empty());
     }},
    {"util without a value", "10 Util -TRIGGERLIST\n",
     Fail("SCRIPT ERROR (Util -TRIGGERLIST): Argument underrun", 0), nullptr},
    {"cell checks run on demand", "10 CheckTriggers\n20 M end\n", {"fired", "end"}, nullptr},
};

// Each case gets a world of its own, since the scripts move triggers, set done flags and swap
// lists, and none of that may reach the next case.
TEST(CmdChecks, TriggerCommands) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CheckWorld w;
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    // A null check becomes an empty std::function, which tests false and must not be called.
    if (c.check) c.check(w);
  }
}

// A map without a trigger list: every trigger command but CheckTriggers fails.
TEST(CmdChecks, NoTriggerList) {
  // Tag 30 in the first script names no line. That does not show, because the command looks for
  // the trigger list before it deals with the jump.
  const struct {
    const char* script;
    const char* line;
  } kLines[] = {
      {"10 CheckTriggerDone 2 30\n", "SCRIPT ERROR (CheckTriggerDone): Trigger list undefined"},
      {"10 RemoveTrigger PC\n", "SCRIPT ERROR (RemoveTrigger): Trigger list undefined"},
      {"10 SetTrigger 2 DONE 1\n", "SCRIPT ERROR (SetTrigger): Trigger list undefined"},
      {"10 PlaceTriggers 2 1 1\n", "SCRIPT ERROR (PlaceTriggers): Trigger list undefined"},
      {"10 Trigger 2\n", "SCRIPT ERROR (Trigger): Trigger list undefined"},
  };
  for (const auto& c : kLines) {
    SCOPED_TRACE(c.script);
    // The plain world is used here because CheckWorld would give the map its trigger list.
    ThingsWorld w;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    TakeCapturedLines();
    EXPECT_EQ(w.RunLines(c.script), Fail(c.line, 0));
  }
}

// Checks and settings over the same map, with the ship (definition 1, 40 hit
// points) and the player on foot at 1 1 unless a case moves them.
struct SetCase {
  const char* name;
  // Runs after the world is built and before the script, and may be null. An ASSERT inside it
  // leaves only the setup function, so the script and the check still run after it fails.
  std::function<void(CheckWorld&)> setup;
  const char* script;
  Lines expected;
  std::function<void(CheckWorld&)> check;
};

// Creates a vehicle of the ship definition and puts it on the map at the cell. Cases that change
// the definition do so before calling this.
CVehicle* Ship(CheckWorld& w, int x, int y) { return w.game.CreateApplyVehicle(test::kShip, x, y); }

// A check jumps to its tag when the condition holds, so a line printed between the two shows that
// it did not. Tags may be written as 30 or N30. In the first case level 5 passes ">= 5" and skips
// "low", but fails "> 5" and prints "not above".
const SetCase kSetCases[] = {
    {"level five on", [](CheckWorld& w) { w.game.pc->level = 5; },
     "10 Check LEVEL >= 5 30\n20 M low\n30 Check LEVEL > 5 50\n40 M \"not above\"\n50 M end\n",
     {"not above", "end"}, nullptr},
    {"level four", [](CheckWorld& w) { w.game.pc->level = 4; }, "10 Check LEVEL >= 5 30\n20 M low\n30 M end\n",
     {"low", "end"}, nullptr},
    {"first person", [](CheckWorld& w) { w.game.displayMode = 2; }, "10 Check FP == 1 30\n20 M overhead\n30 M end\n",
     {"end"}, nullptr},
    {"overhead", nullptr, "10 Check FP == 1 30\n20 M overhead\n30 M end\n", {"overhead", "end"}, nullptr},
    {"values of the game", [](CheckWorld& w) {
       w.game.mapGameData->pcRep = -3;
       // Above 65536 on purpose: the low 16 bits of 70000 are 4464, so a value cut to a word would
       // fail the test and print "xp".
       w.game.pc->xp = 70000;
       // Makes DIR != 2 the one condition in the script that fails, which is why "dir" is the only
       // line before "end".
       w.game.facing = 2;
     },
     "10 Check REP == -3 N20\n15 M rep\n20 Check XP > 65536 N30\n25 M xp\n30 Check DIR != 2 N40\n35 M dir\n"
     "40 Check CREDIT == 0 N50\n45 M credit\n50 Check NOWINDMAP == 1 N60\n55 M wind\n60 M end\n",
     {"dir", "end"}, nullptr},
    {"a credit read as signed", [](CheckWorld& w) {
       // With a script creature set, CREDIT is read from it. The case before has none and reads 0.
       w.game.scriptCreature = w.game.CreateApplyCreature(2, 0, 0, 0);
       ASSERT_NE(w.game.scriptCreature, nullptr);
       // All 16 bits set, which read as a signed word is -1.
       w.game.scriptCreature->credit = 65535;
     },
     "10 Check CREDIT == -1 30\n20 M never\n30 M end\n", {"end"}, nullptr},
    {"a tile the set holds", nullptr,
     "10 Check TILEDEFINED == 1 30 7\n20 M never\n30 Check TILEDEFINED == 0 50 99\n40 M never\n50 M end\n",
     {"end"}, nullptr},
    {"tile without its id", nullptr, "10 Check TILEDEFINED == 1 30\n",
     Fail("SCRIPT ERROR (Check -TILEDEFINED): Argument underrun", 0), nullptr},
    {"type words are exact", nullptr, "10 Check level >= 1 30\n", Fail("SCRIPT ERROR (Check): Unknown type: level", 0),
     nullptr},
    {"an unknown condition", nullptr, "10 Check LEVEL =< 1 30\n",
     Fail("SCRIPT ERROR (Check): Unknown condition: =<", 0), nullptr},
    {"check jumps to a missing line", nullptr, "10 Check LEVEL == 0 N99\n",
     Fail("SCRIPT ERROR (Check): Invalid tag N99", 0), nullptr},
    {"check underrun", nullptr, "10 Check LEVEL == 0\n", Fail("SCRIPT ERROR (Check): Argument underrun", 0), nullptr},

    {"on foot: negated NONE and HASHP hold not", nullptr,
     "10 CheckVehicle PC !NONE HASHP 30\n20 M \"on foot\"\n30 M end\n", {"on foot", "end"}, nullptr},
    {"aboard: negated NONE jumps at once", [](CheckWorld& w) { w.game.BoardVehicle(w.game.CreateVehicle(test::kShip)); },
     "10 CheckVehicle PC !NONE HASHP 30\n20 M \"on foot\"\n30 M end\n", {"end"}, nullptr},
    {"hit points by percentage truncate", [](CheckWorld& w) {
       // With 49 of 100 hit points the test for 50% still jumps, while the test for a plain 50
       // does not. The two forms therefore differ just below the limit and cannot be swapped for
       // each other.
       w.VDef(test::kShip).hp = 100;
       Ship(w, 1, 1)->hp = 49;
     },
     "10 CheckVehicle CPOS HP 50% 30\n20 M short\n30 CheckVehicle CPOS HP 50 50\n40 M \"below 50\"\n50 M end\n",
     {"below 50", "end"}, nullptr},
    {"type and definition", [](CheckWorld& w) {
       // One condition that holds is enough to jump. In the first check type 2, definition 2 and
       // NONE all fail, so "none" is printed; in the second, !VTYPE 3 fails but DEFID 1 holds.
       w.VDef(test::kShip).vehicleType = 3;
       Ship(w, 1, 1);
     },
     "10 CheckVehicle CPOS VTYPE 2 DEFID 2 NONE 30\n20 M none\n30 CheckVehicle CPOS !VTYPE 3 DEFID 1 50\n40 M never\n"
     "50 M end\n",
     {"none", "end"}, nullptr},
    {"the current vehicle is only a cargo vehicle", [](CheckWorld& w) {
       // The register holds an item here, so CURRENT counts as no vehicle and NONE holds.
       w.game.scriptObject.SetItem(w.game.CreateApplyItem(test::kArrows, 2, 2));
     },
     "10 CheckVehicle CURRENT NONE 30\n20 M never\n30 M end\n", {"end"}, nullptr},
    {"the current cargo vehicle", [](CheckWorld& w) { w.game.scriptObject.SetCargoVehicle(Ship(w, 4, 1)); },
     "10 CheckVehicle CURRENT NONE 30\n20 CheckVehicle CURRENT DEFID 1 40\n30 M never\n40 M end\n", {"end"},
     nullptr},
    {"a cargo vehicle gone with its map clears the register", [](CheckWorld& w) {
       w.game.scriptObject.SetCargoVehicle(Ship(w, 4, 1));
       // Leaving map 1 takes the ship with it while the register was set to it. The script must
       // then see NONE, and the register must be empty afterwards.
       ASSERT_EQ(w.game.LoadMap(2), 1);
       TakeCapturedLines();
     },
     "10 CheckVehicle CURRENT NONE 30\n20 M never\n30 M end\n", {"end"},
     [](CheckWorld& w) { EXPECT_TRUE(w.game.scriptObject.IsEmpty()); }},
    {"force boarding on water", [](CheckWorld& w) {
       // The display is off, and the redraw asked for by boarding is still waiting when the check
       // looks at it.
       w.game.displayOn = 0;
       // Only the column changes; the row stays 1 from the world's constructor, which puts the
       // player on the ship's cell 4 1.
       w.game.pcX = 4;
       w.game.PlacePCCreature();
       Ship(w, 4, 1);
     },
     "10 CheckVehicle PC -FORCEBOARD !NONE 30\n20 M never\n30 M end\n", {"end"},
     [](CheckWorld& w) {
       ASSERT_NE(w.game.pc->vehicle, nullptr);
       EXPECT_EQ(w.game.needRedraw, 1);
     }},
    {"no forced boarding on land", [](CheckWorld& w) { Ship(w, 1, 1); },
     "10 CheckVehicle PC -FORCEBOARD !NONE 30\n20 M \"on foot\"\n30 M end\n", {"on foot", "end"},
     [](CheckWorld& w) { EXPECT_EQ(w.game.pc->vehicle, nullptr); }},
    {"the vehicle left at the zoom map", [](CheckWorld& w) {
       // The pointer takes ownership of the skiff, which is on no map cell. A plain PC test does
       // not see it; the same test after -INCZM does.
       w.game.zoomLeftVehicle.reset(w.game.CreateVehicle(test::kSkiff));
     },
     "10 CheckVehicle PC DEFID 2 30\n20 CheckVehicle PC -INCZM DEFID 2 40\n30 M never\n40 M end\n", {"end"}, nullptr},
    {"an unknown vehicle word", nullptr, "10 CheckVehicle BOAT NONE 30\n",
     Fail("SCRIPT ERROR (CheckVehicle): Invalid vehicle: BOAT", 0), nullptr},
    {"a test without its value", nullptr, "10 CheckVehicle PC VTYPE 30\n",
     Fail("SCRIPT ERROR (CheckVehicle -VTYPE): Argument underrun", 0), nullptr},
    {"an unknown test", nullptr, "10 CheckVehicle PC -FAST 30\n",
     Fail("SCRIPT ERROR (CheckVehicle): Invalid option: -FAST", 0), nullptr},
    {"vehicle jump to a missing line", nullptr, "10 CheckVehicle PC NONE 999\n",
     Fail("SCRIPT ERROR (CheckVehicle): Invalid tag 999", 0), nullptr},

    {"script and load types", [](CheckWorld& w) { w.game.mapLoadType = 2; },
     "10 CheckScriptType TRIGGER 30\n20 CheckScriptType NONE 40\n30 M never\n40 CheckMapLoadType LOADGAME 60\n"
     "50 CheckMapLoadType STARTGAME 70\n60 M never\n70 M end\n",
     {"end"}, nullptr},
    {"an unknown script type", nullptr, "10 CheckScriptType conv 30\n",
     Fail("SCRIPT ERROR (CheckScriptType): Unknown type: conv", 0), nullptr},
    {"an unknown load type", nullptr, "10 CheckMapLoadType ZOOM 30\n",
     Fail("SCRIPT ERROR (CheckMapLoadType): Unknown type: ZOOM", 0), nullptr},
    {"load type jump to a missing line", nullptr, "10 CheckMapLoadType NONE 999\n",
     Fail("SCRIPT ERROR (CheckMapLoadType): Invalid tag 999", 0), nullptr},

    {"turn delays", [](CheckWorld& w) { w.game.extraTurns = 10; },
     "10 Set PCDELAYMIN 5\n20 M step\n30 Set PCDELAY+ 250\n", {"step"},
     [](CheckWorld& w) { EXPECT_EQ(w.game.extraTurns, 255); }},  // 10 + 250 stops at the byte's top
    // The signed value is added: a delay of 5 and -1 owes 4 turns, not 255.
    {"a delay lowered", [](CheckWorld& w) { w.game.extraTurns = 5; }, "10 Set PCDELAY+ -1\n", {},
     [](CheckWorld& w) { EXPECT_EQ(w.game.extraTurns, 4); }},
    {"a delay lowered past 0", [](CheckWorld& w) { w.game.extraTurns = 5; }, "10 Set PCDELAY+ -300\n", {},
     [](CheckWorld& w) { EXPECT_EQ(w.game.extraTurns, 0); }},
    // A minimum only ever raises the count, held within its byte.
    {"a delay minimum past the byte", [](CheckWorld& w) { w.game.extraTurns = 10; }, "10 Set PCDELAYMIN 300\n",
     {}, [](CheckWorld& w) { EXPECT_EQ(w.game.extraTurns, 255); }},
    {"a delay minimum past the byte never lowers", [](CheckWorld& w) { w.game.extraTurns = 100; },
     "10 Set PCDELAYMIN 300\n", {}, [](CheckWorld& w) { EXPECT_EQ(w.game.extraTurns, 255); }},
    {"a delay minimum below 0", [](CheckWorld& w) { w.game.extraTurns = 10; }, "10 Set PCDELAYMIN -1\n", {},
     [](CheckWorld& w) { EXPECT_EQ(w.game.extraTurns, 10); }},
    {"the zoom enemy count outside and inside a battle", nullptr,
     "10 Set ZMENEMIESC+ 3\n20 Set SAVEBMAP 1\n30 Set ENCTAB 7\n40 Set EGTABLE 258\n50 Set ZMSTARTSCRIPT 9\n", {},
     [](CheckWorld& w) {
       // A count of 0 means no battle is running, and adding 3 must leave it so.
       EXPECT_EQ(w.game.zoomEnemyCount, 0);
       EXPECT_EQ(w.game.mapTilesChanged, 1);
       EXPECT_EQ(w.game.mapGameData->encTable, 7);
       // Only the low byte is kept: 258 - 256 = 2.
       EXPECT_EQ(w.game.mapGameData->egTable, 2);
       EXPECT_EQ(w.game.mapGameData->zmStartScript, 9);
     }},
    // The signed number is added, the count of a running battle held
    // within 1 and the top of its word.
    {"battle enemies", [](CheckWorld& w) { w.game.zoomEnemyCount = 2; }, "10 Set ZMENEMIESC+ 259\n", {},
     [](CheckWorld& w) { EXPECT_EQ(w.game.zoomEnemyCount, 261); }},
    {"battle enemies lowered", [](CheckWorld& w) { w.game.zoomEnemyCount = 3; }, "10 Set ZMENEMIESC+ -1\n", {},
     [](CheckWorld& w) { EXPECT_EQ(w.game.zoomEnemyCount, 2); }},
    {"battle enemies lowered to the last", [](CheckWorld& w) { w.game.zoomEnemyCount = 3; },
     "10 Set ZMENEMIESC+ -300\n", {}, [](CheckWorld& w) { EXPECT_EQ(w.game.zoomEnemyCount, 1); }},
    {"battle enemies at the top", [](CheckWorld& w) { w.game.zoomEnemyCount = 65000; },
     "10 Set ZMENEMIESC+ 1000\n", {}, [](CheckWorld& w) { EXPECT_EQ(w.game.zoomEnemyCount, 65535); }},
    {"hit points never below 0", nullptr, "10 Set PCHP -5\n", {},
     [](CheckWorld& w) { EXPECT_EQ(w.game.PCCreature()->hp, 0); }},
    {"a lower spell-point maximum takes the points with it", [](CheckWorld& w) {
       w.game.pc->maxSP = 10;
       w.game.pc->sp = 3;
     },
     "10 Set PCSPM 5\n", {},
     [](CheckWorld& w) {
       EXPECT_EQ(w.game.pc->maxSP, 5);
       // The points move by the change in the maximum, 5 - 10 = -5. That would make 3 - 5 = -2, so
       // they are held at 0.
       EXPECT_EQ(w.game.pc->sp, 0);
     }},
    {"a higher maximum adds the difference", [](CheckWorld& w) {
       w.game.pc->maxSP = 10;
       w.game.pc->sp = 3;
     },
     "10 Set PCSPM 20\n", {},
     [](CheckWorld& w) {
       EXPECT_EQ(w.game.pc->maxSP, 20);
       // The maximum rose by 10, and so did the points: 3 + 10 = 13.
       EXPECT_EQ(w.game.pc->sp, 13);
     }},
    {"an unknown setting", nullptr, "10 Set PCDELAYMAX 3\n", Fail("SCRIPT ERROR (Set): Unknown type: PCDELAYMAX", 0),
     nullptr},

    {"redraw switches", nullptr, "10 SetRedraw 0 -CORE\n20 SetRedraw 2 -NOW\n", {},
     [](CheckWorld& w) {
       // Set to 0 by the first line; the second, with value 2 and -NOW, leaves the switch as it
       // is.
       EXPECT_EQ(w.game.displayOn, 0);
       EXPECT_EQ(w.game.needRedraw, 1);
     }},
    {"redraw on again", [](CheckWorld& w) { w.game.displayOn = 0; },
     "10 SetRedraw 1 -CORE\n20 SetRedraw 0\n30 NeedRedraw\n", {},
     [](CheckWorld& w) {
       // Only the form with -CORE moves this switch: the plain SetRedraw 0 that follows does not
       // turn it off again.
       EXPECT_EQ(w.game.displayOn, 1);
       EXPECT_EQ(w.game.needRedraw, 1);
     }},
    {"an unknown redraw option", nullptr, "10 SetRedraw 1 -LATER\n",
     Fail("SCRIPT ERROR (SetRedraw): Invalid option: -LATER", 0), nullptr},
    {"a fixed view", [](CheckWorld& w) {
       w.game.displayOn = 0;
       // Set beforehand so that the check can tell that SetView released the lock.
       w.game.screenLock = 1;
     },
     "10 SetView 3 2\n", {},
     [](CheckWorld& w) {
       int x = 0, y = 0;
       w.display.GetCenterPos(&x, &y);
       // Column and row are packed into one number, 3 * 10 + 2. This is unambiguous because both
       // stay below 10 on a 6 x 4 map.
       EXPECT_EQ(x * 10 + y, 32);
       EXPECT_EQ(w.game.fixedView, 1);
       EXPECT_EQ(w.game.screenLock, 0);
     }},
    {"the view back on the player", [](CheckWorld& w) { w.game.displayOn = 0; }, "10 SetView 3 2\n20 SetView PC\n",
     {}, [](CheckWorld& w) {
       int x = 0, y = 0;
       w.display.GetCenterPos(&x, &y);
       // Column 1 and row 1, the player's own cell, which also ends the fixed view.
       EXPECT_EQ(x * 10 + y, 11);
       EXPECT_EQ(w.game.fixedView, 0);
     }},
    {"a view off the map", nullptr, "10 SetView 9 9\n",
     Fail("SCRIPT ERROR (SetView): Failed to change view position to 9 9", 0), nullptr},
    {"a view without its row", nullptr, "10 SetView 3\n", Fail("SCRIPT ERROR (SetView): Argument underrun", 0),
     nullptr},
    {"turn results", nullptr, "10 TurnResults\n20 TurnResults -DEATH -WIN\n30 M end\n40 TurnResults -LOSE\n",
     {"end", "SCRIPT ERROR (TurnResults): Invalid option: -LOSE", "SCRIPT ERROR: Line 3",
      "ERROR (RunScript): Could not run script"},
     nullptr},
};

// The light's points as given, held at the top of their signed word: a
// small light and the largest one alike.
TEST(CmdChecks, SetLightSourceGivesItsPointsHeld) {
  // The values lie on both sides of the limit 32767 and well past it. Kept as a bare 16-bit word,
  // 40000 would turn into -25536 and 65536 into 0.
  struct Case {
    const char* points;
    int held;
  } cases[] = {{"3", 3}, {"32766", 32766}, {"32767", 32767}, {"32768", 32767}, {"40000", 32767}, {"65536", 32767}};
  for (const Case& c : cases) {
    // A new world for each value, so the points left by one light cannot pass for the next one's.
    ThingsWorld w;
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.RunLines(std::string("10 SetLightSource ") + c.points + "\n");
    EXPECT_EQ(w.game.lightPoints, c.held) << c.points;
  }
}

TEST(CmdChecks, ChecksAndSettings) {
  for (const SetCase& c : kSetCases) {
    SCOPED_TRACE(c.name);
    CheckWorld w;
    // A known value other than 0, so that "Set PCHP -5" has to bring the hit points down to 0 to
    // pass. It is set before the setup, which may still change it.
    w.game.PCCreature()->hp = 10;
    if (c.setup) c.setup(w);
    // A mismatch does not end the loop, so the state check and the remaining cases still run and
    // report under their own names.
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

}  // namespace
}  // namespace orvel
