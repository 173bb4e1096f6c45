// Random-encounter tables (file, draw, counts) and the encounters they put
// on a map: start encounters, the turn's check, free cells, creature draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/random_enc_table.h"
#include "tests/rules/ai_world.h"
#include "world/creature.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/q_map.h"

namespace orvel::test {
namespace {

std::unique_ptr<CRandomEncTable> LoadTable(const TempDir& dir, const std::string& text, int* result = nullptr) {
  dir.Write("DATA1/enctab1.dat", text);
  std::unique_ptr<CRandomEncTable> table;
  int r = LoadRandomEncTableDataFile(table, 1, 1);
  if (result) *result = r;
  return table;
}

TEST(RandomEncTable, FileKeysAndRefusals) {
  TempDir dir;
  ClearCapturedText();
  // The header may stand anywhere; keys before any ENC: are ignored.
  auto t = LoadTable(dir,
                     "TCAP: WATER\nTEMPDEF\nENC: 10 CREATURE 2\nTCAP: WATER\n# note\nENC: 30 TRIGGER 4\nTEMPDEF\n"
                     "ENC: 60 6 9\nFILL\nAGRO: 260\nENCTABLE: 5 3 40 2\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Capacity(), 5);
  EXPECT_EQ(t->frequency, 3);
  EXPECT_EQ(t->chance, 40);
  EXPECT_EQ(t->maxCount, 2);
  EXPECT_EQ(t->count, 3);
  EXPECT_EQ(t->totalWeight, 100);
  EXPECT_EQ(t->fill, 1);
  EXPECT_EQ(t->agro, 4);  // the low byte
  struct Want {
    int total, kind, id, moveClass, flags;
  } want[] = {{10, kObjCreature, 2, kTerrainWater, 0}, {40, kObjTrigger, 4, 0, 1}, {100, kObjScript, 9, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const CRandomEncEntry* e = t->Entry(i);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->runningTotal, want[i].total) << i;
    EXPECT_EQ(e->kind, want[i].kind) << i;
    EXPECT_EQ(e->id, want[i].id) << i;
    EXPECT_EQ(e->moveClass, want[i].moveClass) << i;
    EXPECT_EQ(e->flags, want[i].flags) << i;
  }
  EXPECT_EQ(TakeCapturedLines(), Lines{});

  // A full table refuses the third entry, whose weight then does not count.
  t = LoadTable(dir, "ENCTABLE: 2 1 100 5\nENC: 10 CREATURE 2\nENC: 20 CREATURE 2\nENC: 40 CREATURE 2\n");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->count, 2);
  EXPECT_EQ(t->totalWeight, 30);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (Random encounter table loader): Could not add entry"});

  // No header, or a capacity that is none or huge: nothing is made.
  struct Bad {
    const char* text;
    Lines lines;
  } bad[] = {
      {"ENC: 10 CREATURE 2\n", {}},
      {"ENCTABLE:5 1 1 1\n", {}},
      {"ENCTABLE: 0 1 1 1\n", {"ERROR (Random encounter table loader): Invalid table size 0"}},
      {"ENCTABLE: -3 1 1 1\n", {"ERROR (Random encounter table loader): Invalid table size -3"}},
      {"ENCTABLE: 2000000000 1 1 1\n", {"ERROR (Random encounter table loader): Invalid table size 2000000000"}},
  };
  for (const Bad& b : bad) {
    int result = -1;
    EXPECT_FALSE(LoadTable(dir, b.text, &result)) << b.text;
    EXPECT_EQ(result, 0) << b.text;
    EXPECT_EQ(TakeCapturedLines(), b.lines) << b.text;
  }
  std::unique_ptr<CRandomEncTable> none;
  EXPECT_EQ(LoadRandomEncTableDataFile(none, 1, 8), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
}

TEST(RandomEncTable, DrawByWeightFrequencyCapAndChance) {
  TempDir dir;
  auto t = LoadTable(dir, "ENCTABLE: 4 3 50 2\nENC: 10 1 1\nENC: 30 1 2\nENC: 60 1 3\n");
  ASSERT_TRUE(t);
  // The forced draw: 1..10 the first, 11..40 the second, 41..100 the third.
  for (unsigned seed = 1; seed < 60; ++seed) {
    SetRandomSeed(seed);
    const int r = 1 + NextRandomValue() % 100;
    SetRandomSeed(seed);
    t->encCount = 0;
    const CRandomEncEntry* e = t->Roll(CRandomEncTable::kRollForced);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, r <= 10 ? 1 : r <= 40 ? 2 : 3) << r;
    EXPECT_EQ(t->encCount, 1);
  }
  // Frequency 3: two calls pass without a random number, the third tries.
  t->encCount = 0;
  SetRandomSeed(5);
  EXPECT_EQ(t->Roll(CRandomEncTable::kRollTurn), nullptr);
  EXPECT_EQ(t->Roll(CRandomEncTable::kRollTurn), nullptr);
  const int first = NextRandomValue();
  SetRandomSeed(5);
  EXPECT_EQ(NextRandomValue(), first);
  // The cap: modes 0 and 1 draw nothing, the forced mode goes above it.
  t->encCount = 2;
  t->freqCounter = 2;
  EXPECT_EQ(t->Roll(CRandomEncTable::kRollTurn), nullptr);
  EXPECT_EQ(t->Roll(CRandomEncTable::kRollStart), nullptr);
  EXPECT_NE(t->Roll(CRandomEncTable::kRollForced), nullptr);
  EXPECT_EQ(t->encCount, 3);
  // Chance 0 never draws, but spends its percent roll.
  t->chance = 0;
  t->frequency = 0;
  t->encCount = 0;
  SetRandomSeed(9);
  NextRandomValue();
  const int second = NextRandomValue();
  SetRandomSeed(9);
  EXPECT_EQ(t->Roll(CRandomEncTable::kRollTurn), nullptr);
  EXPECT_EQ(NextRandomValue(), second);
  // Counting down stops at 0; setting outside the limits says so and sets.
  EXPECT_EQ(t->DecEncCount(), 0);
  ClearCapturedText();
  t->SetEncCount(7);
  EXPECT_EQ(t->GetEncCount(), 7);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (SetEncCount): Value outside limits (7 not in 0-2)"});
  // Weights all 0: the draw from 1 to 0 is an error answered 0, the first entry wins.
  auto zero = LoadTable(dir, "ENCTABLE: 2 1 100 5\nENC: 0 1 4\nENC: 0 1 5\n");
  ASSERT_TRUE(zero);
  const CRandomEncEntry* e = zero->Roll(CRandomEncTable::kRollForced);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id, 4);
  EXPECT_EQ(TakeCapturedLines().size(), 1u);
  // The lowest frequency a file can give tries every turn, as 0 and 1 do.
  auto lowest = LoadTable(dir, "ENCTABLE: 1 -2147483648 100 5\nENC: 10 1 6\n");
  ASSERT_TRUE(lowest);
  EXPECT_EQ(lowest->frequency, INT32_MIN);
  const CRandomEncEntry* every = lowest->Roll(CRandomEncTable::kRollTurn);
  ASSERT_NE(every, nullptr);
  EXPECT_EQ(every->id, 6);
}

// The AI world's map with an encounter table of one orc entry.
struct EncWorld : AIWorld {
  explicit EncWorld(const std::string& table,
                    const std::vector<std::string>& rows = {".......", ".......", ".......", ".......", "......."})
      : AIWorld(rows) {
    dir.Write("DATA1/enctab1.dat", table);
    game.mapGameData->encTable = 1;
    ClearCapturedText();
  }
  int Alive() const {
    int n = 0;
    for (int i = 0; i < game.creatures->GetCount(); ++i) n += game.creatures->GetByIndex(i) != nullptr;
    return n;
  }
};

TEST(RandomEncounters, StartEncountersOnlyOnTheFirstVisit) {
  EncWorld w("ENCTABLE: 2 1 100 3\nFILL\nAGRO: 4\nENC: 1 CREATURE 2\n");
  w.game.mapGameData->flags &= static_cast<std::uint8_t>(~kMapInitDone);
  ASSERT_EQ(w.game.InitRandomEncTable(), 1);
  EXPECT_EQ(w.Alive(), 3);
  EXPECT_EQ(w.game.CurrentEncCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* c = static_cast<CCreature*>(w.game.creatures->GetByIndex(i));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->listId, i + 1);
    EXPECT_EQ(c->aiDist, 4);
    EXPECT_EQ((Pos{c->homeX, c->homeY}), At(c));
    EXPECT_EQ(w.game.GetCreatureAt(c->x, c->y, 0), c);
    EXPECT_FALSE(c->x == w.game.pcX && c->y == w.game.pcY);
  }
  // A visited map keeps its saved count and gets no new start encounters.
  w.game.mapGameData->flags |= kMapInitDone;
  w.game.mapGameData->encCount = 2;
  ASSERT_EQ(w.game.InitRandomEncTable(), 1);
  EXPECT_EQ(w.Alive(), 3);
  EXPECT_EQ(w.game.CurrentEncCount(), 2);
  // Without a table number the table goes.
  w.game.mapGameData->encTable = 0;
  EXPECT_EQ(w.game.InitRandomEncTable(), 1);
  EXPECT_EQ(w.game.encTable, nullptr);
  EXPECT_EQ(w.game.CurrentEncCount(), 2);
  // A missing table file fails the set-up step.
  w.game.mapGameData->encTable = 6;
  EXPECT_EQ(w.game.InitRandomEncTable(), 0);
}

TEST(RandomEncounters, TurnCheckCapsAtTheAliveCount) {
  EncWorld w("ENCTABLE: 2 1 100 3\nENC: 1 CREATURE 2\n");
  ASSERT_EQ(w.game.InitRandomEncTable(), 1);
  for (int turn = 1; turn <= 5; ++turn) {
    EXPECT_EQ(w.game.CheckRandomEnc(), 1) << turn;
    EXPECT_EQ(w.Alive(), turn < 3 ? turn : 3) << turn;
  }
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  // One of them dies: the next turn brings another.
  auto* c = static_cast<CCreature*>(w.game.creatures->GetByIndex(1));
  ASSERT_TRUE(w.game.RemoveCreature(c));
  EXPECT_EQ(w.game.CurrentEncCount(), 2);
  EXPECT_EQ(w.game.CheckRandomEnc(), 1);
  EXPECT_EQ(w.Alive(), 3);
  // The free slot was taken again.
  EXPECT_NE(w.game.creatures->GetByIndex(1), nullptr);
}

TEST(RandomEncounters, TempDefScriptAndTriggerEntries) {
  {
    EncWorld w("ENCTABLE: 2 1 100 3\nENC: 1 CREATURE 2\nTEMPDEF\n");
    ASSERT_EQ(w.game.InitRandomEncTable(), 1);
    EXPECT_EQ(w.game.CheckRandomEnc(), 1);
    auto* c = static_cast<CCreature*>(w.game.creatures->GetByIndex(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hidden, 1);
    EXPECT_TRUE(c->stateFlags & CCreature::kStateTempDef);
    EXPECT_EQ(c->def, nullptr);
    EXPECT_EQ(w.game.GetCreatureAt(c->x, c->y, 0), nullptr);
  }
  {
    // A script is drawn, counted and counted down again.
    EncWorld w("ENCTABLE: 2 1 100 3\nENC: 1 SCRIPT 5\n");
    w.dir.Write("DATA1/script5.dat", "SCRIPT: 1\n1 Message \"A shout in the distance.\"\n");
    ASSERT_EQ(w.game.InitRandomEncTable(), 1);
    EXPECT_EQ(w.game.CheckRandomEnc(), 1);
    EXPECT_EQ(w.game.CurrentEncCount(), 0);
    EXPECT_EQ(TakeCapturedLines(), Lines{"A shout in the distance."});
  }
  {
    // A trigger without a trigger list, or missing from it.
    EncWorld w("ENCTABLE: 2 1 100 3\nENC: 1 TRIGGER 1\nTCAP: LAND\n");
    ASSERT_EQ(w.game.InitRandomEncTable(), 1);
    EXPECT_EQ(w.game.CheckRandomEnc(), 0);
    EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (GenerateRandomEnc): Trigger list undefined"});
    w.dir.Write("DATA1/triglist1.dat", "LIST: 2\nT: 0\nSCRIPT: 1\n1 Message \"Boo\"\nEND\nT: 0\nSCRIPT: 1\n1 Message \"x\"\nEND\n");
    w.game.mapGameData->triggerList = 1;
    ASSERT_EQ(w.game.LoadMapTriggers(), 1);
    EXPECT_EQ(w.game.CheckRandomEnc(), 1);
    int cells = 0;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) cells += w.game.qmap->GetTrigger(x, y) == 1;
    EXPECT_EQ(cells, 1);
    EXPECT_EQ(w.game.CurrentEncCount(), 1);
    w.dir.Write("DATA1/enctab1.dat", "ENCTABLE: 2 1 100 3\nENC: 1 TRIGGER 9\n");
    ASSERT_EQ(w.game.InitRandomEncTable(), 1);
    EXPECT_EQ(w.game.CheckRandomEnc(), 0);
    EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (GenerateRandomEnc): Trigger 9 undefined"});
  }
}

TEST(RandomEncounters, FreeCellsAndAFullMap) {
  // 5 x 4, walls everywhere but one cell: the scan after ten tries finds it.
  EncWorld w("ENCTABLE: 2 1 100 3\nENC: 1 CREATURE 2\n", {"#####", "#####", "####.", "#####"});
  w.PC(0, 0);
  for (unsigned seed = 1; seed <= 5; ++seed) {
    SetRandomSeed(seed);
    int x = -1, y = -1;
    ASSERT_EQ(w.game.GetRandomFreePos(&x, &y, kTerrainLand), 1);
    EXPECT_EQ((Pos{x, y}), (Pos{4, 2}));
  }
  // The first encounter takes it; after that the map is full. The error is
  // said once, the draw is not counted, and later turns pass quietly.
  ASSERT_EQ(w.game.InitRandomEncTable(), 1);
  EXPECT_EQ(w.game.CheckRandomEnc(), 1);
  EXPECT_EQ(w.game.CurrentEncCount(), 1);
  EXPECT_EQ(w.game.CheckRandomEnc(), 0);
  EXPECT_EQ(TakeCapturedLines(),
            Lines{"ERROR (GenerateRandomEnc): Could not generate random location for Orc (terrain 5)"});
  EXPECT_EQ(w.game.CurrentEncCount(), 1);
  for (int turn = 0; turn < 4; ++turn) EXPECT_EQ(w.game.CheckRandomEnc(), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(w.game.CurrentEncCount(), 1);
  EXPECT_EQ(w.Alive(), 1);
  // A map of one cell has none to give.
  AIWorld one({"."});
  int x = 0, y = 0;
  EXPECT_EQ(one.game.GetRandomFreePos(&x, &y, 0), 0);
}

TEST(RandomEncounters, CreatureDrawForATerrain) {
  EncWorld w("ENCTABLE: 2 1 100 1\nENC: 1 CREATURE 2\n");
  ASSERT_EQ(w.game.InitRandomEncTable(), 1);
  w.game.encTable->encCount = 1;
  // A table drawn by number leaves the map's table and count alone.
  w.dir.Write("DATA1/enctab7.dat", "ENCTABLE: 3 1 100 1\nENC: 5 TRIGGER 3\nENC: 5 CREATURE 2\n");
  CRandomEncTable* own = w.game.encTable.get();
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SetRandomSeed(seed);
    EXPECT_EQ(w.game.GetRandomEncCreatureFrom(7, kTerrainLand), kOrc) << seed;
    EXPECT_EQ(w.game.GetRandomEncCreatureFrom(7, kTerrainWater), 0) << seed;
  }
  EXPECT_EQ(w.game.encTable.get(), own);
  EXPECT_EQ(w.game.CurrentEncCount(), 1);
  ClearCapturedText();
  EXPECT_EQ(w.game.GetRandomEncCreatureFrom(8, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (GetRandomEncCreature): Could not load table 8"});
  EXPECT_EQ(w.game.GetRandomEncCreature(nullptr, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (GetRandomEncCreature): Missing param"});
  // Matching: kind 1 takes kind-0 entries too; an id narrows it.
  w.dir.Write("DATA1/enctab1.dat", "ENCTABLE: 3 1 100 1\nENC: 1 TRIGGER 3\nENC: 1 0 2\n");
  ASSERT_EQ(w.game.InitRandomEncTable(), 1);
  const CRandomEncEntry* m = w.game.GetRandomEncMatch(w.game.encTable.get(), kObjCreature, 0, kTerrainLand);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->id, kOrc);
  EXPECT_EQ(w.game.GetRandomEncMatch(w.game.encTable.get(), kObjCreature, 3, 0), nullptr);
  EXPECT_EQ(w.game.GetRandomEncMatch(w.game.encTable.get(), kObjTrigger, 3, 0), w.game.encTable->Entry(0));
}

}  // namespace
}  // namespace orvel::test
