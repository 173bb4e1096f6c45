// The position triggers of a map: which fire on a cell and in what order,
// the rules that keep one quiet, what a run leaves behind (DONE, the one
// cell a REMOVE clears, the recheck), and the state a save keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "script/trigger.h"
#include "script/trigger_list.h"
#include "tests/rules/things_world.h"
#include "world/creature.h"
#include "world/pc.h"
#include "world/q_map.h"

namespace orvel {
namespace {

using test::ThingsWorld;
using Lines = std::vector<std::string>;

// Map 1 (6 x 4) with trigger list 1 and more of a head; the player stands
// at 1 1 after a move.
struct TriggerWorld : ThingsWorld {
  explicit TriggerWorld(const std::string& list, const std::string& head1 = "", const std::string& head2 = "")
      : ThingsWorld("TRIGGERLIST: 1\n" + head1, head2) {
    dir.Write("DATA1/triglist1.dat", list);
    dir.Write("DATA1/script12.dat", "SCRIPT: 1\n1 Message \"twelve\"\nEND\n");
    dir.Write("save/Default1/.keep", "");
    game.CreateMapBufferList();
    EXPECT_EQ(game.LoadMap(1), 1);
    TakeCapturedLines();
    game.mapJustEntered = 0;
    game.lastMoveAction = 1;
    StandAt(1, 1);
  }
  void StandAt(int x, int y) {
    game.pcX = x;
    game.pcY = y;
    game.PlacePCCreature();
  }
  Lines Check() {
    game.CheckQMapTriggers(game.PCCreature());
    return TakeCapturedLines();
  }
  CTrigger* Trigger(std::uint16_t id) { return static_cast<CTrigger*>(game.triggers->GetByID(id)); }
};

// A trigger that prints its name.
std::string Said(const char* id, const char* name, const char* extra = "") {
  return std::string("T: ") + id + "\nSCRIPT: 1\n1 Message \"" + name + "\"\nEND\n" + extra;
}

TEST(TriggerChecks, CellFirstThenZonesInListOrder) {
  TriggerWorld w("LIST: 4\nZLIST: 3\n" + Said("1", "zone A", "ZONE: 0 0 2 2\n") + Said("2", "cell", "P: 1 1\n") +
                 Said("3", "zone B", "ZONE: 1 1 1 1\nZONE: 4 0 5 3\n"));
  EXPECT_EQ(w.Check(), (Lines{"cell", "zone A", "zone B"}));
  // A plain trigger fires every time; running it marks it DONE.
  EXPECT_EQ(w.Check(), (Lines{"cell", "zone A", "zone B"}));
  EXPECT_TRUE(w.Trigger(2)->flags & CTrigger::kDone);
  EXPECT_FALSE(w.Trigger(2)->flags & CTrigger::kRunning);
  w.StandAt(5, 0);
  EXPECT_EQ(w.Check(), Lines{"zone B"});
  w.StandAt(3, 3);
  EXPECT_EQ(w.Check(), Lines{});
}

// One trigger's flags, the state of the game, and whether it fires.
struct QuietCase {
  const char* flags;
  void (*setUp)(CGame&);
  bool fires;
};

TEST(TriggerChecks, RulesThatKeepATriggerQuiet) {
  const QuietCase cases[] = {
      {"", [](CGame&) {}, true},
      {"MOVEONLY\n", [](CGame& g) { g.lastMoveAction = 0; }, false},
      {"MOVEONLY\n", [](CGame& g) { g.lastMoveAction = 7; }, true},
      {"NODARK\n", [](CGame& g) { g.dark = 1; }, false},
      {"", [](CGame& g) { g.dark = 1; }, true},
      {"NOINCAP\n", [](CGame& g) { g.extraTurns = 2; }, false},
      {"NOINCAP\n", [](CGame& g) { g.PCCreature()->sleep = 3; }, false},
      {"", [](CGame& g) { g.extraTurns = 2; }, true},
      {"DONE\n", [](CGame&) {}, false},
      {"", [](CGame& g) { g.mapJustEntered = 1, g.mapLoadType = 1; }, false},
      {"IMMEDIATE\n", [](CGame& g) { g.mapJustEntered = 1, g.mapLoadType = 1; }, true},
      {"", [](CGame& g) { g.mapJustEntered = 1, g.mapLoadType = 3; }, true},
  };
  for (const QuietCase& c : cases) {
    TriggerWorld w("LIST: 1\n" + Said("1", "fired", c.flags) + "P: 1 1\n");
    c.setUp(w.game);
    EXPECT_EQ(w.Check(), c.fires ? Lines{"fired"} : Lines{}) << c.flags;
  }
}

TEST(TriggerChecks, OnceAndIncomplete) {
  TriggerWorld w("LIST: 2\n" + Said("1", "once", "ONCE\nP: 1 1\n") +
                 "T: 2 0 1\nSCRIPT: 2\n1 Message \"not yet\"\n2 BREAK INC\nEND\nREMOVE\nP: 2 1\n");
  EXPECT_EQ(w.Check(), Lines{"once"});
  EXPECT_EQ(w.Check(), Lines{});
  // Ended INC: neither DONE nor REMOVE take effect, so it fires again.
  w.StandAt(2, 1);
  EXPECT_EQ(w.Check(), Lines{"not yet"});
  EXPECT_EQ(w.Check(), Lines{"not yet"});
  EXPECT_FALSE(w.Trigger(2)->flags & CTrigger::kDone);
  EXPECT_EQ(w.game.qmap->GetTrigger(2, 1), 2);
}

TEST(TriggerChecks, RemoveClearsOnlyTheCellStoodOn) {
  TriggerWorld w("LIST: 1\n" + Said("1", "removed", "REMOVE\nZLIST: 1\nZONE: 5 3 5 3\nP: 2 1 4 3\n"));
  w.StandAt(3, 2);
  EXPECT_EQ(w.Check(), Lines{"removed"});
  EXPECT_EQ(w.Check(), Lines{});
  for (int y = 1; y <= 3; ++y)
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(w.game.qmap->GetTrigger(x, y), x == 3 && y == 2 ? 0 : 1) << x << y;
  // The zone of the same trigger keeps firing.
  w.StandAt(5, 3);
  EXPECT_EQ(w.Check(), Lines{"removed"});
  EXPECT_EQ(w.Check(), Lines{"removed"});
}

TEST(TriggerChecks, FaultsAndAbsentTriggers) {
  TriggerWorld w("LIST: 2\nT: 1 77\nP: 1 1\nT: 2\nP: 2 1\n");
  EXPECT_EQ(w.Check(), Lines{"ERROR (CheckPosTriggers): Script does not exist (incorrectly deleted after a load?)"});
  EXPECT_EQ(w.game.CheckPosTriggers(w.game.PCCreature(), 1), 0);
  EXPECT_EQ(w.game.CheckPosTriggers(w.game.PCCreature(), 9), 2);
  TakeCapturedLines();
  // A cell whose trigger id the list lacks fires nothing.
  w.game.qmap->SetTrigger(9, 3, 1, -1, -1);
  w.StandAt(3, 1);
  EXPECT_EQ(w.Check(), Lines{});
  // A map without a trigger list: the check reports 0.
  FreeTriggerList(w.game.triggers.release());
  EXPECT_EQ(w.game.CheckQMapTriggers(w.game.PCCreature()), 0);
}

TEST(TriggerChecks, TriggerTerrainAndStartStringDone) {
  TriggerWorld w("LIST: 2\nT: 1\nNPCTERRAIN: WATER\nP: 2 1\nT: 2\nP: 3 1\n");
  EXPECT_EQ(w.game.GetTriggerNPCTerrain(1), 6);
  EXPECT_EQ(w.game.GetTriggerNPCTerrain(2), 0);
  EXPECT_TRUE(w.game.CheckTriggerBlocked(2, 1, 5));   // land movers see water there
  EXPECT_FALSE(w.game.CheckTriggerBlocked(2, 1, 6));  // water movers pass
  EXPECT_FALSE(w.game.CheckTriggerBlocked(3, 1, 5));
  EXPECT_EQ(w.game.SetTriggerDone(2), 1);
  EXPECT_TRUE(w.Trigger(2)->flags & CTrigger::kDone);
  EXPECT_EQ(w.game.SetTriggerDone(5), 0);
}

// Map 1 of group 1 kept in memory when left, with a REMOVE trigger on 1 1
// to 2 1 and a zone of it over column 5 that send the player to map 2.
struct AwayWorld : TriggerWorld {
  AwayWorld()
      : TriggerWorld("LIST: 1\nZLIST: 1\nT: 1\nSCRIPT: 2\n1 Message \"away\"\n2 Teleport 2 0 0\nEND\nREMOVE\n"
                     "P: 1 1 2 1\nZONE: 5 0 5 3\n",
                     "GROUP: 1\nMBUFFER: 1\n", "GROUP: 1\n") {
    game.displayOn = 0;
  }
  CTrigger* Trigger() { return TriggerWorld::Trigger(1); }
};

TEST(TriggerChecks, ATriggerThatSendsThePlayerOffABufferedMapIsWholeOnReturn) {
  AwayWorld w;
  EXPECT_EQ(w.Check(), Lines{"away"});
  ASSERT_EQ(w.game.CurrentMapId(), 2);
  // Back on map 1 from the memory buffer: the trigger has its script, is
  // no longer running and is done; REMOVE cleared the cell it fired on.
  ASSERT_EQ(w.game.ChangeMapPos(1, 2, 1, 0), 1);
  TakeCapturedLines();
  ASSERT_NE(w.Trigger(), nullptr);
  EXPECT_NE(w.Trigger()->script, nullptr);
  EXPECT_FALSE(w.Trigger()->flags & CTrigger::kRunning);
  EXPECT_TRUE(w.Trigger()->flags & CTrigger::kDone);
  EXPECT_EQ(w.game.qmap->GetTrigger(1, 1), 0);
  EXPECT_EQ(w.game.qmap->GetTrigger(2, 1), 1);
  // It fires again from the rest of its rectangle and from its zone.
  w.game.mapJustEntered = 0;
  EXPECT_EQ(w.Check(), Lines{"away"});
  ASSERT_EQ(w.game.ChangeMapPos(1, 5, 2, 0), 1);
  TakeCapturedLines();
  w.game.mapJustEntered = 0;
  w.StandAt(5, 2);
  EXPECT_EQ(w.Check(), Lines{"away"});
  EXPECT_EQ(w.game.CurrentMapId(), 2);
}

TEST(TriggerChecks, TheExampleListSavedAfterItsTriggersFired) {
  const char* example =
      "LIST: 4\nT: 1 12 1\nP: 10 5\nT: 0\nSCRIPT: 3\n1 Message \"zone\"\n2 Message \"again\"\nEND\nMOVEONLY\n"
      "ZLIST: 2\nZONE: 0 0 4 4\nEND\n";
  TriggerWorld w(example);
  // The map is 6 x 4, so the P: line is refused and trigger 1 has no cell.
  EXPECT_EQ(w.game.qmap->GetTrigger(1, 1), 0);
  EXPECT_EQ(w.Check(), (Lines{"zone", "again"}));
  ASSERT_EQ(w.game.SaveGame(), 1);
  const char* saved = "QUILLBARROW977 DATA V1\n\nTRIGGERS: 4\nT: 0 1 0\nT: 1 2 1\n\nPOSITIONS: 6 4\n";
  EXPECT_EQ(w.dir.Read("save/Default1/trigsave1.dat"), saved);
  // Loaded again, trigger 2 is spent (DONE without ONCE still fires).
  ASSERT_EQ(w.game.LoadMapTriggers(), 1);
  TakeCapturedLines();  // the refused P: line again
  EXPECT_TRUE(w.Trigger(2)->flags & CTrigger::kDone);
  EXPECT_EQ(w.Check(), (Lines{"zone", "again"}));
}

}  // namespace
}  // namespace orvel
