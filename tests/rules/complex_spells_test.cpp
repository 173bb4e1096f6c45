// cspells.dat, the castable list and its selection, and the spell values a
// script prints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "rules/complex_spell_list.h"
#include "tests/rules/things_world.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Taking the lines also empties the capture, so each call returns only what was printed since the
// last one.
Lines Printed() { return test::TakePrintedLines(); }

// Writes the text as the data file, then clears the capture so that a following Printed() holds
// only the loader's own output. The caller owns the returned list, which is null when the load
// fails.
std::unique_ptr<CComplexSpellList> Load(const test::TempDir& dir, const std::string& text) {
  dir.Write("DATA1/cspells.dat", text);
  ClearCapturedText();
  return std::unique_ptr<CComplexSpellList>(LoadCSpellList(1));
}

TEST(ComplexSpellList, LoadsSpellsAndPassesOverTheRest) {
  test::TempDir dir;
  // Mixes CRLF line ends, a # line and an unknown NOTE: key among the real ones; none of them may
  // print anything or stop the load.
  auto list = Load(dir,
                   "QUILLBARROW977\r\n# the spells\r\nLIST: 4\r\nSPELL: 2 \"Fire Bolt\"\r\nSP: 300\r\n"
                   "REFID: 65535\r\nBVALUE: 258\r\nNOTE: passed over\r\nSPELL: 4 \"Heal\"\r\nSP: 3\r\n"
                   "SPELL: 4 \"Greater Heal\"\r\nREFID: 7\r\n");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Printed(), Lines{});
  const CComplexSpell* bolt = list->GetSpell(2);
  ASSERT_NE(bolt, nullptr);
  EXPECT_STREQ(bolt->name.get(), "Fire Bolt");
  // 300 - 256 = 44. BVALUE 258 is cut the same way to 2, while REFID keeps 65535 whole.
  EXPECT_EQ(bolt->spCost, 44);  // the low byte
  EXPECT_EQ(bolt->refId, 65535);
  EXPECT_EQ(bolt->bValue, 2);
  // A second SPELL: line of an id starts that spell afresh.
  const CComplexSpell* heal = list->GetSpell(4);
  ASSERT_NE(heal, nullptr);
  EXPECT_STREQ(heal->name.get(), "Greater Heal");
  // The first spell 4 had cost 3, so 0 shows that nothing carries over from the replaced entry.
  EXPECT_EQ(heal->spCost, 0);
  EXPECT_EQ(heal->refId, 7);
  // LIST: 4 allows ids 1 to 4. Ids 0 and 5 fall outside, 1 and 3 are inside but were never
  // defined, and all four give null.
  for (int id : {0, 1, 3, 5}) EXPECT_EQ(list->GetSpell(id), nullptr) << id;
  EXPECT_EQ(list->GetCachedScript(), nullptr);
  EXPECT_EQ(list->GetCachedRefId(), 0);
}

TEST(ComplexSpellList, EveryFaultFailsTheWholeLoad) {
  // Each text has one fault: a missing or negative list size, a key without a usable value, a name
  // without quotes, an id outside 1 to 2, or a value key before any SPELL: line.
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"SPELL: 1 \"A\"\n", "ERROR (LoadCSpellList): Could not get list"},
      {"LIST: -1\n", "ERROR (LoadCSpellList): Could not get list"},
      {"LIST: 2\nSPELL:\n", "ERROR (LoadCSpellList SPELL): Could not read line"},
      {"LIST: 2\nSPELL: 1\n", "ERROR (LoadCSpellList SPELL): Argument underrun"},
      {"LIST: 2\nSPELL: 1 Bare\n", "ERROR (LoadCSpellList SPELL): Argument underrun"},
      {"LIST: 2\nSPELL: 0 \"Zero\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list"},
      {"LIST: 2\nSPELL: 3 \"Three\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list"},
      {"LIST: 2\nSP: 4\nSPELL: 1 \"A\"\n", "ERROR (LoadCSpellList SP): Spell object not defined"},
      {"LIST: 2\nSPELL: 1 \"A\"\nSP:\n", "ERROR (LoadCSpellList SP): Could not read line"},
      {"LIST: 2\nSPELL: 1 \"A\"\nSP: many\n", "ERROR (LoadCSpellList SP): Argument underrun"},
      {"LIST: 2\nREFID: 4\n", "ERROR (LoadCSpellList REFID): Spell object not defined"},
      {"LIST: 2\nSPELL: 1 \"A\"\nREFID:\n", "ERROR (LoadCSpellList REFID): Could not read line"},
      {"LIST: 2\nSPELL: 1 \"A\"\nREFID: x\n", "ERROR (LoadCSpellList REFID): Argument underrun"},
      {"LIST: 2\nBVALUE: 4\n", "ERROR (LoadCSpellList BVALUE): Spell object not defined"},
      {"LIST: 2\nSPELL: 1 \"A\"\nBVALUE:\n", "ERROR (LoadCSpellList BVALUE): Could not read line"},
      {"LIST: 2\nSPELL: 1 \"A\"\nSPELL: 2 \"B\"\nBVALUE: -\n", "ERROR (LoadCSpellList BVALUE): Argument underrun"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(Load(dir, c.text), nullptr) << c.text;
    // Comparing with exactly one line also shows that loading stops at the first fault, even when
    // valid lines follow it.
    EXPECT_EQ(Printed(), Lines{c.line}) << c.text;
  }
}

TEST(ComplexSpellList, AMissingFileIsNoTableAndNoError) {
  test::TempDir dir;
  // Called directly because Load() would create the file. Null alone would look like a failed
  // load; the empty output tells the two apart.
  EXPECT_EQ(LoadCSpellList(1), nullptr);
  EXPECT_EQ(Printed(), Lines{});
}

// Spells 3, 7 and 9 cost 5, 12 and 4; 10 points leave 7 out, and the known
// ids also name a spell the list lacks and ids beyond it.
struct Castable : ::testing::Test {
  // Must stay declared before list, whose initializer writes into this directory; members are
  // initialized in declaration order.
  test::TempDir dir;
  // Ward costs 10 and would be affordable, but 8 is not among the known ids, so it must never be
  // listed.
  std::unique_ptr<CComplexSpellList> list = Load(
      dir,
      "LIST: 9\nSPELL: 3 \"Spark\"\nSP: 5\nSPELL: 7 \"Storm\"\nSP: 12\nSPELL: 9 \"Glow\"\nSP: 4\n"
      "SPELL: 8 \"Ward\"\nSP: 10\n");
  // The positions matter: spells 3, 7 and 9 sit at indexes 0, 2 and 4, which
  // GetCastableCSpellIndex returns.
  const std::uint16_t known[6] = {3, 5, 7, 0, 9, 300};
};

TEST_F(Castable, ListsAndPicksTheSpellsWithinThePoints) {
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ListCastableCSpells(list.get(), known, 6, 10), 2);
  EXPECT_EQ(Printed(), (Lines{"1: Spark (5 SP)", "2: Glow (4 SP)"}));
  // n is the 1-based number shown in the printed list, while index is the 0-based place in known.
  // With 10 points, choice 2 is Glow at index 4.
  struct Pick {
    int n;
    const char* name;
    int index;
  } picks[] = {{1, "Spark", 0}, {2, "Glow", 4}, {3, nullptr, -1}, {0, nullptr, -1}, {-1, nullptr, -1}};
  for (const Pick& p : picks) {
    const CComplexSpell* spell = GetCastableCSpell(list.get(), known, 6, 10, p.n);
    // A null spell becomes an empty string, so a wrong pick fails the comparison instead of
    // dereferencing null.
    EXPECT_EQ(std::string(spell ? spell->name.get() : ""), std::string(p.name ? p.name : "")) << p.n;
    EXPECT_EQ(GetCastableCSpellIndex(list.get(), known, 6, 10, p.n), p.index) << p.n;
  }
  // The cost may equal the points.
  EXPECT_EQ(ListCastableCSpells(list.get(), known, 6, 12), 3);
  EXPECT_EQ(Printed(), (Lines{"1: Spark (5 SP)", "2: Storm (12 SP)", "3: Glow (4 SP)"}));
  // Storm now takes number 2 and pushes Glow to 3, yet Glow's index in known is still 4.
  EXPECT_EQ(GetCastableCSpellIndex(list.get(), known, 6, 12, 3), 4);
}

TEST_F(Castable, NothingWithoutAListOrIds) {
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ListCastableCSpells(nullptr, known, 6, 10), 0);
  EXPECT_EQ(ListCastableCSpells(list.get(), nullptr, 6, 10), 0);
  EXPECT_EQ(ListCastableCSpells(list.get(), known, 0, 10), 0);
  EXPECT_EQ(ListCastableCSpells(list.get(), known, -2, 10), 0);
  // 3 points are fewer than the cheapest known spell costs, which is 4.
  EXPECT_EQ(ListCastableCSpells(list.get(), known, 6, 3), 0);
  // Covers all five calls above: a null or empty input is not reported as an error either.
  EXPECT_EQ(Printed(), Lines{});
  EXPECT_EQ(GetCastableCSpell(nullptr, known, 6, 10, 1), nullptr);
  EXPECT_EQ(GetCastableCSpellIndex(list.get(), known, 0, 10, 1), -1);
}

TEST(ComplexSpellList, ScriptsPrintTheNameAndCost) {
  test::ThingsWorld w;
  const std::string script = "1 CMessage \"[\" -SPELLNAME 2 \"] \" -SPCOST 2 \" [\" -SPELLNAME 5 \"] \" -SPCOST 5 -NL\n";
  // With no list loaded, a name prints as empty and a cost as 0.
  EXPECT_EQ(w.RunLines(script), Lines{"[] 0 [] 0"});
  // release() passes ownership to the game, so the list has a single owner.
  w.game.cspells.reset(Load(w.dir, "LIST: 4\nSPELL: 2 \"Fire Bolt\"\nSP: 6\n").release());
  ASSERT_NE(w.game.cspells, nullptr);
  // The same script now finds spell 2, while id 5 lies beyond LIST: 4 and still prints an empty
  // name and 0.
  EXPECT_EQ(w.RunLines(script), Lines{"[Fire Bolt] 6 [] 0"});
}

}  // namespace
}  // namespace orvel
