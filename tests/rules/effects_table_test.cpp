// The effect table file: keywords, failures and the search by type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/effects_table.h"
#include "tests/support/temp_dir.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

using test::TempDir;

// Runs small effect table texts through LoadEffectTableDataFile and checks the result, the table
// built and the lines printed, and then tries GetEffectByGID on one such table. Apart from the
// missing-file test, each test goes through Load, which writes the text to a temporary directory,
// loads it and collects the output in a Loaded. Loaded owns the table and frees it in its
// destructor, so pointers got from At and PowerAt may be used only while that Loaded is alive.
struct Loaded {
  int result = 0;
  CVPList* table = nullptr;
  std::vector<std::string> lines;
  // Runs after failed and empty loads too, when table is still null, so FreeEffectTable has to
  // accept null.
  ~Loaded() { FreeEffectTable(table); }
  // Null stands both for no table and for an id without a record, so a test that must tell them
  // apart checks table first.
  CGEffect* At(int id) const { return table ? static_cast<CGEffect*>(table->Get(id)) : nullptr; }
  CPower* PowerAt(int id) const { return At(id) ? At(id)->GetPower() : nullptr; }
};

void Load(const std::string& text, Loaded* out) {
  TempDir dir;
  dir.Write("DATA1/effects.dat", text);
  // Empties the capture before loading, so that lines holds only what this load printed.
  TakeCapturedLines();
  out->result = LoadEffectTableDataFile(&out->table, 1);
  out->lines = TakeCapturedLines();
}

TEST(EffectTable, CommentsOnlyOrEmptyGiveSuccessWithoutTable) {
  // The LIST: inside the block comment is the catch: if it were read, a table would be made and
  // the null check would fail.
  for (const char* text : {"", "# nothing\n/* a block\nLIST: 4\n*/ end\n"}) {
    Loaded l;
    Load(text, &l);
    EXPECT_EQ(l.result, 1) << text;
    EXPECT_EQ(l.table, nullptr) << text;
  }
}

TEST(EffectTable, MissingFileFails) {
  TempDir dir;
  // A marker that is not null and is never dereferenced: finding it unchanged afterwards shows
  // that a missing file leaves the caller's pointer alone.
  CVPList* table = reinterpret_cast<CVPList*>(&dir);
  EXPECT_EQ(LoadEffectTableDataFile(&table, 1), 0);
  EXPECT_EQ(table, reinterpret_cast<CVPList*>(&dir));
}

TEST(EffectTable, RecordKeywords) {
  Loaded l;
  Load("LIST: 6\n"
       "DEF: 3 LDOOR\nPOWER: DAMAGE \"Fire\" 7\n"
       "DEF: 4 USE\nMULTI: 1 2 3\nMESSAGE: \"A well.\"\nTRAPMULTI\n"
       "DEF: 5 GET\nSCRIPT: 9\n"
       "DEF: 6 UD\nREFID: 12\nMESSAGE: \"<NULL>\"\n"
       "DEF: 2 WHATEVER\n",
       &l);
  ASSERT_EQ(l.result, 1);
  ASSERT_NE(l.table, nullptr);
  // The count is the size given by LIST:, not the number of records: five ids are defined here and
  // id 1 stays empty.
  EXPECT_EQ(l.table->GetCount(), 6);
  EXPECT_EQ(l.At(1), nullptr);
  ASSERT_NE(l.At(3), nullptr);
  // The record was opened as LDOOR; the POWER: line after it changes the type. MULTI: does the
  // same to the USE record below.
  EXPECT_EQ(l.At(3)->type, kEffectPower);
  ASSERT_NE(l.PowerAt(3), nullptr);
  EXPECT_EQ(l.PowerAt(3)->powerType, kPowerDamage);
  EXPECT_EQ(l.PowerAt(3)->id, 3);
  EXPECT_STREQ(l.PowerAt(3)->message.get(), "Fire");
  CGEffect* use = l.At(4);
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->type, kEffectMulti);
  ASSERT_NE(use->GetList(), nullptr);
  ASSERT_EQ(use->GetList()->GetCount(), 3);
  EXPECT_EQ(use->GetList()->GetAt(2), 3);
  EXPECT_STREQ(use->message.get(), "A well.");
  EXPECT_EQ(use->flags, CGEffect::kFlagTrapMulti);
  EXPECT_EQ(l.At(5)->type, kEffectGet);
  EXPECT_EQ(l.At(5)->hasScript, 1);
  // SCRIPT: and REFID: share refId; hasScript tells which of the two filled it.
  EXPECT_EQ(l.At(5)->refId, 9);
  EXPECT_EQ(l.At(6)->hasScript, 0);
  EXPECT_EQ(l.At(6)->refId, 12);
  // The quoted word <NULL> means no message, so the pointer stays null instead of holding that
  // text.
  EXPECT_EQ(l.At(6)->message, nullptr);
  // An unknown type word does not fail the load; the record is kept with type 0.
  EXPECT_EQ(l.At(2)->type, 0);
}

TEST(EffectTable, PowerKeywords) {
  Loaded l;
  Load("LIST: 12\nDEF: 12 POWER\nPOWER: POISON \"Venom\"\n"
       "SAVE: 300\nRESITEM: 7 2\nRESREPITEM: 8\nRID\nDAMAGE: 2 6 1\nFREQUENCY: 3\nTURNRATE: x\n"
       "DURATION: 500\nPLEVEL: 4\nFX: 5 6\nRIFX: 2 3\nCHANCE: 50\nRANGE: 9\nCHECKLOS\n"
       "SAVETYPE: WILL\nPMESSAGE: \"You feel ill.\"\nWPARAM: 10 12\nMODTYPE: REF\nSAVERED: 99\nSAVERED: 100\n"
       "DOINITIALFX\nDOSAVE\nSAVE:\nPSCRIPT: 0\n",
       &l);
  ASSERT_EQ(l.result, 1);
  CPower* p = l.PowerAt(12);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->powerType, kPowerPoison);
  // Only the low 8 bits are kept: 300 becomes 44. The later SAVE: without a number does not reset
  // it.
  EXPECT_EQ(p->save, 300 & 0xFF);
  EXPECT_EQ(p->resItem, 7);
  EXPECT_EQ(p->resCount, 2);
  EXPECT_EQ(p->resRepItem, 8);
  // RID takes no argument; the value is the effect's own id.
  EXPECT_EQ(p->resistId, 12);
  EXPECT_EQ(p->dmgCount, 2);
  EXPECT_EQ(p->dmgSides, 6);
  EXPECT_EQ(p->dmgBonus, 1);
  EXPECT_EQ(p->frequency, 3);
  EXPECT_EQ(p->turnRate, 0);
  EXPECT_EQ(p->duration, 500);
  EXPECT_EQ(p->pLevel, 4);
  EXPECT_EQ(p->fx1, 5);
  EXPECT_EQ(p->fx2, 6);
  EXPECT_EQ(p->resFx1, 2);
  EXPECT_EQ(p->resFx2, 3);
  EXPECT_EQ(p->chance, 50);
  EXPECT_EQ(p->range, 9);
  EXPECT_EQ(p->checkLOS, 1);
  EXPECT_EQ(p->saveType, kSaveWill);
  EXPECT_STREQ(p->pMessage.get(), "You feel ill.");
  // The two params end at 99 and 5, not at the 10 and 12 of WPARAM:, because MODTYPE: and SAVERED:
  // come later and write to the same fields. The refused SAVERED: 100 leaves the 99 in place.
  EXPECT_EQ(p->param1, 99);
  EXPECT_EQ(p->param2, 5);
  EXPECT_EQ(p->powerFlags, 3);
  // The comparison is exact, so it also shows that PSCRIPT: 0 and the unreadable TURNRATE: print
  // nothing.
  EXPECT_EQ(l.lines, std::vector<std::string>{"ERROR (LoadEffectTable): Invalid save reduction 100"});
}

TEST(EffectTable, PowerKeywordsFillTheLatestPower) {
  Loaded l;
  Load("LIST: 3\nDEF: 1 POWER\nPOWER: DAMAGE \"Hit\"\nDEF: 2 COUNTER\nDAMAGE: 1 4 2\n", &l);
  ASSERT_EQ(l.result, 1);
  // DAMAGE: stands under DEF: 2, but effect 2 has no power, so its 4 sides go to the power of
  // effect 1.
  EXPECT_EQ(l.PowerAt(1)->dmgSides, 4);
  EXPECT_EQ(l.At(2)->GetPower(), nullptr);
}

TEST(EffectTable, PScriptThatCannotLoadIsReported) {
  Loaded l;
  // Only effects.dat is written to the directory, so script 4 cannot be found. The load still
  // succeeds and the power stays, without content.
  Load("LIST: 2\nDEF: 2 POWER\nPOWER: SCRIPT \"Odd\"\nPSCRIPT: 4\n", &l);
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(l.PowerAt(2)->ContentKind(), CPower::Content::kNone);
  EXPECT_EQ(l.lines,
            std::vector<std::string>{"ERROR (LoadEffectTable): Could not load external script 4 (effect 2)"});
}

TEST(EffectTable, FailuresDiscardTheTable) {
  // Valid ids run from 1 to the LIST: count, so 0 and 3 lie just outside a list of 2. The second
  // text shows that comment lines count towards the reported line number.
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"DEF: 1 POWER\n", "ERROR (LoadEffectTable): DEF: before LIST: (line 1)"},
      {"LIST: 2\n# a comment\nMESSAGE: \"x\"\n", "ERROR (LoadEffectTable): MESSAGE: before any DEF: (line 3)"},
      {"LIST: 2\nDEF: 1 POWER\nSAVE: 3\n", "ERROR (LoadEffectTable): SAVE: before any POWER: (line 3)"},
      {"LIST: 2\nDEF: 3 POWER\n", "ERROR (LoadEffectTable): DEF: id 3 outside 1 to 2 (line 2)"},
      {"LIST: 2\nDEF: 0 POWER\n", "ERROR (LoadEffectTable): DEF: id 0 outside 1 to 2 (line 2)"},
  };
  for (const auto& c : cases) {
    Loaded l;
    Load(c.text, &l);
    EXPECT_EQ(l.result, 0) << c.text;
    EXPECT_EQ(l.table, nullptr) << c.text;
    EXPECT_EQ(l.lines, std::vector<std::string>{c.line}) << c.text;
  }
}

// A power keyword whose power went with a later DEF: or MULTI: of its effect
// fills nothing; the rest of the table loads.
TEST(EffectTable, APowerReplacedBeforeItsKeywordsLeavesTheTableWhole) {
  // The power of effect 1 is lost in three ways: by a second DEF: of its id, by MULTI:, and by a
  // second LIST:. After that LIST: even MESSAGE: passes silently, although it fails when no DEF:
  // has come at all.
  const char* cases[] = {
      "LIST: 3\nDEF: 1 POWER\nPOWER: DAMAGE \"Hit\"\nDEF: 1 USE\nDAMAGE: 1 4 2\nDEF: 2 POWER\n"
      "POWER: DAMAGE \"Burn\"\nSAVE: 3\n",
      "LIST: 3\nDEF: 1 POWER\nPOWER: DAMAGE \"Hit\"\nMULTI: 2\nDAMAGE: 1 4 2\nIDRANGE: 5 6\nDEF: 2 POWER\n"
      "POWER: DAMAGE \"Burn\"\nSAVE: 3\n",
      "LIST: 3\nDEF: 1 POWER\nPOWER: DAMAGE \"Hit\"\nLIST: 3\nDAMAGE: 1 4 2\nMESSAGE: \"x\"\nDEF: 2 POWER\n"
      "POWER: DAMAGE \"Burn\"\nSAVE: 3\n",
  };
  for (const char* text : cases) {
    Loaded l;
    Load(text, &l);
    ASSERT_EQ(l.result, 1) << text;
    EXPECT_EQ(l.lines, std::vector<std::string>{}) << text;
    ASSERT_NE(l.PowerAt(2), nullptr) << text;
    EXPECT_EQ(l.PowerAt(2)->save, 3) << text;
    // The orphaned DAMAGE: 1 4 2 must not be saved up for the next power; 4 sides here would mean
    // that it was.
    EXPECT_EQ(l.PowerAt(2)->dmgSides, 0) << text;
  }
  Loaded multi;
  Load(cases[1], &multi);
  EXPECT_EQ(multi.At(1)->type, kEffectMulti);
}

TEST(EffectTable, StrayIdRangeReadsOnAndEmptyKeywordsAreIgnored) {
  Loaded l;
  // IDRANGE: finds no number and reading goes on with POWER: on the same line. The second DEF: 1
  // then replaces the record together with its power, so a second text is needed to see that the
  // power was made.
  Load("LIST: 2\nDEF: 1 POWER\nIDRANGE: POWER: THEFT \"Thief\"\nSAVE:\nDEF: 1 BOARD\nDEF: 2 GET\n", &l);
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(l.At(1)->type, kEffectBoard);
  EXPECT_EQ(l.At(1)->GetPower(), nullptr);
  Loaded m;
  Load("LIST: 2\nDEF: 1 POWER\nIDRANGE: POWER: THEFT \"Thief\"\nIDRANGE: 10 12\n", &m);
  ASSERT_EQ(m.result, 1);
  ASSERT_NE(m.PowerAt(1), nullptr);
  EXPECT_EQ(m.PowerAt(1)->powerType, kPowerTheft);
  EXPECT_EQ(m.PowerAt(1)->param1, 10);
  EXPECT_EQ(m.PowerAt(1)->param2, 12);
}

// MULTI: takes at most 256 ids, each a signed decimal number kept in 16
// bits; a longer list keeps its first 256 with the word-list reader's line,
// and the table still loads. However long its line, the lines after it keep
// their numbers.
TEST(EffectTable, MultiTakesAtMost256IdsAndTheLinesAfterItCount) {
  auto ids = [](int n) {
    std::string words;
    // Each word brings its own leading blank, so the list can follow MULTI: directly. Values wrap
    // after 1000, far beyond the 256 that first() has to match.
    for (int i = 0; i < n; ++i) words += " " + std::to_string(1 + i % 1000);
    return words;
  };
  auto first = [](int n) {
    std::vector<std::uint16_t> values;
    for (int i = 0; i < n; ++i) values.push_back(static_cast<std::uint16_t>(1 + i));
    return values;
  };
  const std::string kTooMany = "ERROR (LoadCreateWORDArrayOpenFile): Array exceeds max size (256)";
  // In the last row -1 becomes 65535 and 70000 becomes 70000 - 65536 = 4464. The largest number
  // gives 65535 and not its own low bits, 59391, as a stop at 2147483647 before the cut to 16 bits
  // would.
  const struct {
    std::string words;
    std::vector<std::uint16_t> values;
    std::vector<std::string> lines;
  } cases[] = {
      {ids(255), first(255), {}},
      {ids(256), first(256), {}},
      {ids(257), first(256), {kTooMany}},
      {ids(100000), first(256), {kTooMany}},
      {" -1 -32768 70000 99999999999", {65535, 32768, 4464, 65535}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.substr(0, 40));
    const std::string text = "LIST: 2\nDEF: 1 MULTI\nMULTI:" + c.words + "\nDEF: 2 GET\n";
    Loaded l;
    Load(text, &l);
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.lines, c.lines);
    ASSERT_NE(l.At(1), nullptr);
    const CWORDList* list = l.At(1)->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<std::uint16_t>(list->Data(), list->Data() + list->GetCount()), c.values);
    ASSERT_NE(l.At(2), nullptr);
    EXPECT_EQ(l.At(2)->type, kEffectGet);

    Loaded failed;
    Load(text + "DEF: 9 USE\n", &failed);
    EXPECT_EQ(failed.result, 0);
    std::vector<std::string> lines = c.lines;
    lines.push_back("ERROR (LoadEffectTable): DEF: id 9 outside 1 to 2 (line 5)");
    EXPECT_EQ(failed.lines, lines);
  }
}

TEST(EffectTable, GetEffectByGIDSearchesOneLevel) {
  Loaded l;
  // Effect 4 lists 5 and 6; effect 7 lists 4 and an id 9 that has no record. The door, 6, can be
  // reached from 7 only through 4, which is a second level.
  Load("LIST: 7\nDEF: 5 GET\nDEF: 6 LDOOR\nDEF: 4 MULTI\nMULTI: 5 6\nDEF: 7 MULTI\nMULTI: 4 9\n", &l);
  ASSERT_EQ(l.result, 1);
  CGEffect* found = l.At(1);
  EXPECT_EQ(GetEffectByGID(&found, l.At(4), kEffectLDoor, l.table), 1);
  EXPECT_EQ(found, l.At(6));
  EXPECT_EQ(GetEffectByGID(&found, l.At(5), kEffectGet, l.table), 1);
  EXPECT_EQ(found, l.At(5));
  // Not finding anything is still a success. The pointer held effect 5 before the call, so null
  // shows that it was cleared.
  EXPECT_EQ(GetEffectByGID(&found, l.At(7), kEffectLDoor, l.table), 1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(GetEffectByGID(&found, nullptr, kEffectLDoor, l.table), 1);
  EXPECT_EQ(found, nullptr);
  TakeCapturedLines();
  EXPECT_EQ(GetEffectByGID(nullptr, l.At(4), kEffectLDoor, l.table), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (GetEffectByGID): Missing param(s)"});
  // A MULTI effect made by hand has no list; this is an error with result 0, unlike a search
  // without a match.
  CGEffect bare;
  bare.type = kEffectMulti;
  EXPECT_EQ(GetEffectByGID(&found, &bare, kEffectLDoor, l.table), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (GetEffectByGID): MULTI effect missing list"});
}

}  // namespace
}  // namespace orvel
