// Treasure: inline tables read and written back exactly, SELECT weights,
// nesting limits, the loaders of both table files and the gain lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/treasure_table.h"
#include "tests/rules/things_world.h"
#include "world/treasure_ex_table.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Reads the inline table at the start of text; *next gets the keyword that
// follows it, so a test sees that the reader stayed in step.
CTreasureExTable* ReadInline(const TempDir& dir, const std::string& text, std::string* next) {
  // Both this file and written.dat go through plain relative names, so dir has to be the working
  // directory while these helpers run. The NEXT line is a sentinel: a loader that stops early or
  // reads past END hands back some other word.
  dir.Write("table.dat", text + "NEXT\n");
  CDataFileReader reader;
  EXPECT_EQ(reader.Open("table.dat"), 1);
  // The keyword is taken off here because the loader starts at the arguments behind it: the slot
  // count and the optional type word.
  EXPECT_STREQ(reader.NextKeyword(), "TRTAB:");
  CTreasureExTable* table = LoadTreasureExTable(&reader);
  const char* word = reader.NextKeyword();
  *next = word ? word : "";
  // Null when the loader refused the table; otherwise the caller owns it and gives it back with
  // FreeTreasureExTable.
  return table;
}

std::string Written(const TempDir& dir, const CTreasureExTable* table) {
  // Binary mode keeps line ends as plain \n on each platform, which the exact comparison needs.
  // The name is passed without its colon, yet the expected text has one, so the writer adds it.
  std::FILE* f = std::fopen("written.dat", "wb");
  EXPECT_EQ(SaveTreasureExTable(f, table, "TRTAB"), 1);
  // Closing flushes the buffered text; reading the file before this could miss its end.
  std::fclose(f);
  return dir.Read("written.dat");
}

TEST(InlineTreasure, WrittenBackExactly) {
  TempDir dir;
  const char* const tables[] = {
      "TRTAB: 3 SELECT\nE: 10 1 0 0 5\nE: 20 3 0 0 1\nE: 70 6 1 4 0\nEND\n",
      "TRTAB: 5\nA: 1 25\nE: 50 3 2 6 1\nS: 0 4 0 0 2\nEND\n",  // two slots left empty
      "TRTAB: 1\nEND\n",
  };
  // The declared size must survive as well as the entries: the second table comes back as 5 with
  // only two slots used, not as 2, and the third keeps its size of 1 without an entry.
  for (const char* text : tables) {
    std::string next;
    CTreasureExTable* table = ReadInline(dir, text, &next);
    ASSERT_NE(table, nullptr) << text;
    EXPECT_EQ(next, "NEXT");
    EXPECT_EQ(Written(dir, table), text);
    FreeTreasureExTable(table);
  }
}

TEST(InlineTreasure, BrokenTablesGiveNoneAndKeepTheListInStep) {
  TempDir dir;
  // A size that is zero or left out gives no table without a word; the other cases each say one
  // line. The two SELECT weights add up to 30000 + 2768 = 32768, one past the limit.
  struct Case {
    const char* text;
    Lines said;
  } cases[] = {
      {"TRTAB: 0\nE: 10 1 0 0 5\nEND\n", {}},
      {"TRTAB:\nA: 1 1\nEND\n", {}},
      {"TRTAB: 2 SELECT\nE: 0 1 0 0 1\nEND\n", {"ERROR (Add): Invalid chance for SELECT"}},
      {"TRTAB: 2 SELECT\nE: 30000 1 0 0 1\nE: 2768 1 0 0 1\nEND\n",
       {"ERROR (Add): Chances for SELECT add up to more than 32767"}},
      {"TRTAB: 1\nA: 1 1\nA: 2 1\nEND\n", {"ERROR (Add): Too many entries (increase table size)"}},
      {"TRTAB: 2\nTABLE: 1 2\nEND\n", {"ERROR (LoadTreasureExDefs): List not defined"}},
      {"TRTAB: 2 BIG\nA: 1 1\nEND\n", {"ERROR (LoadTreasureExDefs): Invalid table type: BIG"}},
      {"TRTAB: 40000\nA: 1 1\nEND\n", {"ERROR (LoadTreasureExDefs): Could not init table"}},
  };
  for (const Case& c : cases) {
    // Drops whatever an earlier case left in the capture, so that the comparison below sees this
    // case alone.
    TakeCapturedLines();
    std::string next;
    EXPECT_EQ(ReadInline(dir, c.text, &next), nullptr) << c.text;
    EXPECT_EQ(next, "NEXT") << c.text;
    EXPECT_EQ(TakeCapturedLines(), c.said) << c.text;
  }
  // A 32767 sum is still taken.
  std::string next;
  // 30000 + 2767 = 32767, the largest sum allowed, so together with the 32768 case above this pins
  // the limit from both sides.
  CTreasureExTable* table = ReadInline(dir, "TRTAB: 2 SELECT\nE: 30000 1 0 0 1\nE: 2767 1 0 0 1\nEND\n", &next);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->total, 32767);
  FreeTreasureExTable(table);
}

// A new TABLE line closes the table before it, and END closes the whole file. The first case shows
// the latter: id 9 does not fit a list of 2 and would fail just as id 3 does, but it stands behind
// END and is not read.
TEST(TreasureDefs, ExtendedFileLoadsOrFails) {
  TempDir dir;
  struct Case {
    const char* text;
    bool loads;
    const char* message;
  } cases[] = {
      {"LIST: 2\nTABLE: 1 2\nA: 1 5\nTABLE: 2 1 SELECT\nE: 5 1 0 0 1\nEND\nTABLE: 9 1\n", true, nullptr},
      {"TABLE: 1 2\n", false, "ERROR (LoadTreasureExDefs): Could not get list"},
      {"LIST: 2\nA: 1 5\n", false, "ERROR (LoadTreasureExDefs): Table not defined"},
      {"LIST: 2\nTABLE: 3 1\n", false, "ERROR (LoadTreasureExDefs): Could not add table to list"},
      {"LIST: 2\nTABLE: 1 0\n", false, "ERROR (LoadTreasureExDefs): Invalid syntax in TABLE command"},
      {"LIST: 2\nTABLE: 1 1 0\n", false, "ERROR (LoadTreasureExDefs): Invalid table type: 0"},
      {"LIST: 2\nTABLE: 1 1\nA:\n", false, "ERROR (LoadTreasureExDefs): Invalid syntax for entry"},
  };
  for (const Case& c : cases) {
    dir.Write("treasureex.dat", c.text);
    TakeCapturedLines();
    CVPList* list = LoadTreasureExDefs("treasureex.dat");
    EXPECT_EQ(list != nullptr, c.loads) << c.text;
    Lines said = TakeCapturedLines();
    if (c.message) {
      // Only a failure inside the body adds the closing line.
      Lines expected{c.message};
      if (std::string(c.message).find("get list") == std::string::npos)
        expected.push_back("ERROR (LoadTreasureExDefs): Failed");
      EXPECT_EQ(said, expected) << c.text;
    }
    // The failing cases pass null here, so the release function has to accept it.
    FreeTreasureExList(list);
  }
}

// Unlike the extended loader, this one reports by status and hands the list out through a pointer,
// and a failure says a single line with no closing one. A size of 99999 is reported as a syntax
// error, just like a size that is no number.
TEST(TreasureDefs, OldFileLoadsOrFails) {
  TempDir dir;
  struct Case {
    const char* text;
    const char* message;  // null: loads
  } cases[] = {
      {"LIST: 2\nTABLE: 2 2\nE: 50 0 1 1 6 0\nE: 100 0 3 0 0 4\n", nullptr},
      {"LIST: x\n", "ERROR (LoadTreasureDefs): Invalid syntax in LIST command"},
      {"LIST: 99999\n", "ERROR (LoadTreasureDefs): Invalid syntax in LIST command"},
      {"TABLE: 1 2\n", "ERROR (LoadTreasureDefs): List not defined"},
      {"LIST: 2\nTABLE: 1\n", "ERROR (LoadTreasureDefs): Invalid syntax in TABLE command"},
      {"LIST: 2\nTABLE: 3 1\n", "ERROR (LoadTreasureDefs): Could not add table to list"},
      {"LIST: 2\nE: 50 0 1 1 6 0\n", "ERROR (LoadTreasureDefs): Table not defined"},
      {"LIST: 2\nTABLE: 1 1\nE: 50 0 1 1 6 0\nE: 50 0 1 1 6 0\n", "ERROR (LoadTreasureDefs): Could not add entry to table"},
      {"LIST: 2\nTABLE: 1 1\nE: 50 1 1 6\n", "ERROR (LoadTreasureDefs): Could not read entry"},
  };
  for (const Case& c : cases) {
    dir.Write("treasure.dat", c.text);
    TakeCapturedLines();
    CVPList* list = nullptr;
    // Status and pointer must agree: 1 comes with a list, 0 leaves the pointer null.
    EXPECT_EQ(LoadTreasureDefs(&list, "treasure.dat"), c.message ? 0 : 1) << c.text;
    EXPECT_EQ(list != nullptr, !c.message) << c.text;
    if (c.message) {
      EXPECT_EQ(TakeCapturedLines(), (Lines{c.message})) << c.text;
    }
    FreeTreasureList(list);
  }
}

// A game whose treasure tables come from text.
struct TreasureGame {
  ThingsWorld w;
  TreasureGame() {
    w.dir.Write("DATA1/map1.dat", "");
    EXPECT_EQ(w.game.LoadMap(1), 1);
    w.game.pcX = 1;
    w.game.pcY = 1;
    // Gives the player a gold item that still counts 0 units, so the gold totals in the tests are
    // exactly what the treasure added.
    w.game.pc->inventory->GetOrCreateItem(kGold, kGold);
    TakeCapturedLines();
  }
  // Runs before w and its game are destroyed, so the lists are taken out of their owners and go
  // through their own release functions first. Where a test loaded no such list, release gives
  // null.
  ~TreasureGame() {
    FreeTreasureExList(w.game.treasureExTables.release());
    FreeTreasureList(w.game.treasureTables.release());
  }
  void Ex(const std::string& text) {
    w.dir.Write("treasureex.dat", "LIST: 4\n" + text);
    // The old list is released by its own function before the new one is stored; reset then finds
    // an empty owner and has nothing to delete.
    FreeTreasureExList(w.game.treasureExTables.release());
    w.game.treasureExTables.reset(LoadTreasureExDefs("treasureex.dat"));
    ASSERT_NE(w.game.treasureExTables, nullptr);
  }
  void Old(const std::string& text) {
    w.dir.Write("treasure.dat", "LIST: 4\n" + text);
    CVPList* list = nullptr;
    ASSERT_EQ(LoadTreasureDefs(&list, "treasure.dat"), 1);
    // Reached only after a good load: the assertion above leaves the helper on failure, and the
    // list already in the game stays.
    FreeTreasureList(w.game.treasureTables.release());
    w.game.treasureTables.reset(list);
  }
  std::int32_t Count(std::uint16_t id) { return w.game.pc->inventory->GetCount(id); }
};

TEST(Treasure, SelectWeightsPickByTheirRunningTotals) {
  TreasureGame t;
  t.Ex("TABLE: 1 3 SELECT\nE: 10 1 0 0 1\nE: 20 3 0 0 1\nE: 70 6 0 0 1\n");
  // The weights 10, 20 and 70 give running totals of 10, 30 and 100, and a roll takes the first
  // entry whose total it does not exceed. Roll 10 is still gold, 11 is arrows, 30 is still arrows
  // and 31 is the key. Both ends of each range are tried.
  struct Case {
    int roll;
    std::uint16_t item;
  } cases[] = {{1, kGold}, {10, kGold}, {11, kArrows}, {30, kArrows}, {31, kKey}, {100, kKey}};
  for (const Case& c : cases) {
    // Taken anew for each case, since the items of earlier rolls stay in the inventory.
    const std::int32_t before = t.Count(c.item);
    // Leaves the generator just before the wanted d100 roll, so nothing may draw a random number
    // between this and DoTreasure. The weights sum to 100 to match that die.
    SeedForRoll(c.roll);
    EXPECT_EQ(t.w.game.DoTreasure(1, nullptr, 0), 1);
    EXPECT_EQ(t.Count(c.item), before + 1) << c.roll;
  }
}

TEST(Treasure, NestingStopsAtSixtyFourLevels) {
  TreasureGame t;
  // Table 1 calls itself without end. Table 2 calls table 3 50000 times, which calls table 4 50000
  // times: only a few levels deep, but 2,500,000,000 calls if nothing stopped them. An S entry
  // with chance 0 is still followed here.
  t.Ex("TABLE: 1 1\nS: 0 1 0 0 1\nTABLE: 2 1\nS: 0 3 0 0 50000\nTABLE: 3 1\nS: 0 4 0 0 50000\nTABLE: 4 1\nA: 0 1\n");
  EXPECT_EQ(t.w.game.DoTreasure(1, nullptr, 0), 0);
  Lines said = TakeCapturedLines();
  // One line in all: the levels that unwind after the cut-off do not repeat the error.
  EXPECT_EQ(said, (Lines{"ERROR (ApplyTreasureTableEx): Too many recursive calls"}));
  // Wide nesting is cut off too, at a bounded number of calls.
  EXPECT_EQ(t.w.game.DoTreasure(2, nullptr, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (ApplyTreasureTableEx): Too many recursive calls"}));
}

TEST(Treasure, GainLinesByKindAndVerbosity) {
  TreasureGame t;
  t.Ex("TABLE: 1 2\nA: 1 5\nA: 6 0\nTABLE: 2 1\nA: 1 7\nTABLE: 3 1\nE: 0 0 0 0 1\n");
  // The kind picks the wording only at verbosity 1; at 2, kind 3 also gets the plain gain lines.
  // Kind 2 shows gold with at least two digits, so 7 becomes 07 and none becomes 00. Table 0
  // counts as an empty treasure, while 4 fits the list but was not defined and is an error.
  struct Case {
    std::uint16_t table;
    int kind;
    std::uint8_t verbosity;
    Lines said;
    std::string partial;
  } cases[] = {
      {1, 0, 2, {"You gain: Gold: 5", "You gain: Iron key"}, ""},  // A: with amount 0 gives 1
      {1, 0, 1, {"You gain: Gold", "You gain: Iron key"}, ""},
      {1, 3, 1, {"It contains gold! (5)", "It contains an item (Iron key)"}, ""},
      {2, 2, 1, {"--GOLD+07"}, ""},
      {3, 2, 1, {"--GOLD+00"}, ""},
      {3, 3, 1, {"It is empty! "}, ""},
      {3, 3, 2, {"You gain: Nothing!"}, ""},
      {0, 3, 2, {"You gain: Nothing!"}, ""},
      {4, 0, 2, {"ERROR (ApplyTreasureTableEx): Missing treasure table 4"}, ""},
  };
  for (const Case& c : cases) {
    t.w.game.verbosity = c.verbosity;
    t.w.game.DoTreasure(c.table, nullptr, c.kind);
    // The cast makes the verbosity print as a number; a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(TakeCapturedLines(), c.said) << c.table << " kind " << c.kind << " v" << int(c.verbosity);
    ClearCapturedText();
  }
  // The cases share one player, so the gold adds up: three runs of table 1 give 5 each and one run
  // of table 2 gives 7, 22 in all.
  EXPECT_EQ(t.Count(kGold), 5 + 5 + 5 + 7);
}

// The terse kill line's gold is summed wide and held at the top of its int:
// two gains of 2,000,000,000 never show a gold sum below 0.
TEST(Treasure, TheTerseKillGoldIsHeldAtTheTop) {
  // The first sum, 4,000,000,000, is cut to the top; the second reaches 2147483647 exactly; the
  // third ends one below and must show unchanged.
  const struct {
    const char* table;
    const char* line;
  } cases[] = {
      {"TABLE: 1 2\nA: 1 2000000000\nA: 1 2000000000\n", "--GOLD+2147483647"},
      {"TABLE: 1 2\nA: 1 2000000000\nA: 1 147483647\n", "--GOLD+2147483647"},
      {"TABLE: 1 2\nA: 1 2000000000\nA: 1 147483646\n", "--GOLD+2147483646"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    TreasureGame t;
    t.Ex(c.table);
    t.w.game.verbosity = 1;
    EXPECT_EQ(t.w.game.DoTreasure(1, nullptr, 2), 1);
    EXPECT_EQ(TakeCapturedLines(), (Lines{c.line}));
    ClearCapturedText();
  }
}

TEST(Treasure, OldTablesServeOnlyWithoutTheExtendedList) {
  TreasureGame t;
  // The last number is the fixed amount, so the first entry gives 4 gold for certain. In this old
  // format chance 0 means the entry does not come up: no arrows are reported.
  t.Old("TABLE: 2 2\nE: 100 0 1 0 0 4\nE: 0 0 3 0 0 4\n");
  EXPECT_EQ(t.w.game.DoTreasure(2, nullptr, 0), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"You gain: Gold: 4"}));
  t.w.game.verbosity = 1;
  EXPECT_EQ(t.w.game.DoTreasure(2, nullptr, 2), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"--GOLD+04"}));
  EXPECT_EQ(t.w.game.DoTreasure(3, nullptr, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"", "ERROR (ApplyTreasure): Missing treasure table 3"}));
  // Once an extended list exists the old one is not asked, not even for an id the extended list
  // lacks: table 2 worked above and is now missing.
  t.Ex("TABLE: 1 1\nA: 1 1\n");
  EXPECT_EQ(t.w.game.DoTreasure(2, nullptr, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (ApplyTreasureTableEx): Missing treasure table 2"}));
  // Two successful runs of 4 each; the failed calls added nothing.
  EXPECT_EQ(t.Count(kGold), 8);
}

TEST(Treasure, AnInlineTableIsUsedBeforeTheId) {
  TreasureGame t;
  t.Ex("TABLE: 1 1\nA: 1 9\n");
  TempDir& dir = t.w.dir;
  std::string next;
  CTreasureExTable* table = ReadInline(dir, "TRTAB: 1\nA: 6 2\nEND\n", &next);
  ASSERT_NE(table, nullptr);
  // Table 1 of the game would give 9 gold, so two keys and no gold show that the id was ignored.
  EXPECT_EQ(t.w.game.DoTreasure(1, table, 3), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"You gain: Iron key: 2"}));
  EXPECT_EQ(t.Count(kGold), 0);
  // DoTreasure only borrows the inline table, so it is still the test's to release.
  FreeTreasureExTable(table);
}

}  // namespace
}  // namespace orvel
