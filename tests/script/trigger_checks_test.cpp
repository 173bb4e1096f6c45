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
#include "rules/random_enc_table.h"
#include "tests/graphics/map_fixture.h"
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

// Map 1 of group 1, kept in one of the ways a map can be kept, with an
// encounter table that has two encounters alive and four triggers whose
// scripts take the player away: a ONCE trap on 1 1 and a REMOVE gate over
// 2 1 to 3 1 that teleport to map 2; a ONCE boomerang on 1 2 that teleports
// to map 3, whose start script sends the player straight back; a ONCE
// REMOVE ambush over 2 2 to 3 2 that begins a zoom-map battle on map 2.
struct KeptWorld : ThingsWorld {
  explicit KeptWorld(const std::string& keeping)
      : ThingsWorld("TRIGGERLIST: 1\nENCTABLE: 1\nENCCOUNT: 2\nAIATTACKTYPE: ZOOM\n" + keeping, "GROUP: 1\n") {
    std::vector<std::uint16_t> cells(24, test::kLand);
    dir.Write("DATA1/3.map", test::MapFileBytes(6, 4, cells));
    dir.Write("DATA1/map3.dat", "GROUP: 1\nSTARTSCRIPT: 13\n");
    dir.Write("DATA1/script13.dat", "SCRIPT: 1\n1 Teleport 1 0 0\n");
    dir.Write("DATA1/enctab1.dat", "ENCTABLE: 1 1 0 3\nENC: 1 CREATURE 2\n");
    dir.Write("DATA1/zoommapdef0.dat", "DEFS: 1\nE:\nMAP: 2\n");
    dir.Write("DATA1/triglist1.dat",
              "LIST: 4\n"
              "T: 1\nSCRIPT: 2\n1 Message \"trap\"\n2 Teleport 2 0 0\nEND\nONCE\nP: 1 1\n"
              "T: 2\nSCRIPT: 2\n1 Message \"gate\"\n2 Teleport 2 0 0\nEND\nREMOVE\nP: 2 1 3 1\n"
              "T: 3\nSCRIPT: 2\n1 Message \"boomerang\"\n2 Teleport 3 0 0\nEND\nONCE\nP: 1 2\n"
              "T: 4\nSCRIPT: 2\n1 Message \"ambush\"\n2 EnterZM\nEND\nONCE\nREMOVE\nP: 2 2 3 2\n");
    dir.Write("save/Default1/.keep", "");
    game.CreateMapBufferList();
    game.displayOn = 0;
    EXPECT_EQ(game.LoadMap(1), 1);
    TakeCapturedLines();
  }
  // The player on x y of the current map after a move.
  Lines Check(int x, int y) {
    game.mapJustEntered = 0;
    game.lastMoveAction = 1;
    game.pcX = x;
    game.pcY = y;
    game.PlacePCCreature();
    game.CheckQMapTriggers(game.PCCreature());
    Lines lines = TakeCapturedLines();
    ClearCapturedText();
    return lines;
  }
  void Back(int x, int y) {
    EXPECT_EQ(game.ChangeMapPos(1, x, y, 0), 1);
    TakeCapturedLines();
  }
  int EncountersAlive() const { return game.encTable ? game.encTable->GetEncCount() : -1; }
};

// A trigger whose script takes the player off its map is spent (DONE, its
// REMOVE cell cleared, one encounter fewer) wherever the map's state went:
// into a save, the folder or memory. A map that keeps nothing forgets it.
TEST(TriggerChecks, ATriggerThatLeavesItsMapIsSpentWhereverTheMapIsKept) {
  const struct {
    const char* how;
    const char* keeping;
    bool kept;
  } cases[] = {
      {"saved", "SAVE: 1\n", true},
      {"saved, in the group buffer folder", "SAVE: 1\nGROUP: 1\nFBUFFER: 1\n", true},
      {"saved, held in memory only at a buffering change", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 1\n", true},
      {"held in memory", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\n", true},
      {"not kept", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    KeptWorld w(c.keeping);
    const Lines none, trap{"trap"}, gate{"gate"}, boomerang{"boomerang"}, ambush{"ambush"};
    EXPECT_EQ(w.Check(1, 1), trap);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    w.Back(1, 1);
    EXPECT_EQ(w.Check(1, 1), c.kept ? none : trap);
    w.Back(1, 1);

    EXPECT_EQ(w.Check(2, 1), gate);
    w.Back(2, 1);
    EXPECT_EQ(w.game.qmap->GetTrigger(2, 1), c.kept ? 0 : 2);
    EXPECT_EQ(w.game.qmap->GetTrigger(3, 1), 2);
    EXPECT_EQ(w.EncountersAlive(), c.kept ? 1 : 2);

    // Back on map 1 while the trigger still runs: it is spent in the list
    // that map 1 came back with.
    EXPECT_EQ(w.Check(1, 2), boomerang);
    EXPECT_EQ(w.game.CurrentMapId(), 1);
    EXPECT_EQ(w.Check(1, 2), c.kept ? none : boomerang);
    if (w.game.CurrentMapId() != 1) w.Back(1, 2);

    EXPECT_EQ(w.Check(2, 2), ambush);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.ReturnFromZoomMap(), 1);
    TakeCapturedLines();
    EXPECT_EQ(w.game.CurrentMapId(), 1);
    EXPECT_EQ(w.game.qmap->GetTrigger(2, 2), c.kept ? 0 : 4);
    EXPECT_EQ(w.game.qmap->GetTrigger(3, 2), 4);
    EXPECT_EQ(w.EncountersAlive(), c.kept ? 0 : 2);
    EXPECT_EQ(w.Check(3, 2), c.kept ? none : ambush);
  }
}

// The next save, made on the map the triggers sent the player to, writes
// map 1's triggers spent (the trap DONE, the gate DONE with its cell gone)
// and one encounter fewer, however map 1 was kept.
TEST(TriggerChecks, TheNextSaveKeepsATriggerSpentAwayFromItsMap) {
  const char* const savedState =
      "QUILLBARROW977 DATA V1\n\nTRIGGERS: 4\nT: 0 1 1\nT: 1 2 1\nREMOVE\nT: 2 3 0\nT: 3 4 0\nREMOVE\n\n"
      "POSITIONS: 6 4\nP: 1 1 1\nP: 3 1 2\nP: 1 2 3\nP: 2 2 4\nP: 3 2 4\n";
  for (const char* keeping : {"SAVE: 1\n", "SAVE: 1\nGROUP: 1\nFBUFFER: 1\n",
                              "SAVE: 1\nGROUP: 1\nMBUFFER: 1\nUSECBUFFERING: 1\n", "SAVE: 1\nGROUP: 1\nMBUFFER: 1\n"}) {
    SCOPED_TRACE(keeping);
    KeptWorld w(keeping);
    EXPECT_EQ(w.Check(1, 1), Lines{"trap"});
    w.Back(2, 1);
    EXPECT_EQ(w.Check(2, 1), Lines{"gate"});
    ASSERT_EQ(w.game.CurrentMapId(), 2);
    ASSERT_EQ(w.game.SaveGame(), 1);
    EXPECT_EQ(w.dir.Read("save/Default1/trigsave1.dat"), savedState);
    EXPECT_TRUE(w.dir.Read("save/Default1/map1.dat").find("\nENCCOUNT: 1\n") != std::string::npos);
  }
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
