// classes.dat: the three sections, every keyword, the failures and their
// lines, and the level-up rule and queries on the lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "rules/classes.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/pc.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// unique_ptr skips the deleter for a null pointer, so a failed load needs no check before its
// ClassList goes out of scope.
struct ListDeleter {
  void operator()(CVPIList* list) const { FreeClassList(list); }
};
using ClassList = std::unique_ptr<CVPIList, ListDeleter>;

// Writes the text as the data file, loads one section and hands over the list. A null section
// means the classes at the top of the file. The captured text is cleared just before the load, so
// the lines a test takes afterwards come from the load. The directory object dies on return, when
// the list has already been read.
ClassList Load(const std::string& text, const char* section) {
  test::TempDir dir;
  dir.Write("DATA1/classes.dat", text);
  ClearCapturedText();
  return ClassList(LoadCreateClassListDataFile(1, section));
}

CClassDef* Def(CVPIList* list, std::uint16_t id) { return static_cast<CClassDef*>(list->GetByID(id)); }

// Several tests share this text. Its edge cases are an ATTRIB record split over two lines, a PLDDB
// value too big for a byte, a class inside a comment block, an unknown keyword and a C: line with
// nothing after it. Ids start again at 1 in each section.
const char kFull[] =
    "# Three sections in one file\n"
    "LIST: 4\n"
    "C: 1 Fighter 40 100\n"
    "LEVELTYPE: 1\n"
    "ATTRIB: 1 -1 2\n 0 0 3\n"
    "BCSTATS: 10 2 3 1 8 1\n"
    "LCSTATS: 5 1 1 0 0 1\n"
    "PLAC: 3\nPLAB: 2\nPLDDB: 260\n"
    "BSAVES: 1 2 3\nLSAVES: 1 1 1\nPLSAVES: 2 3 4\n"
    "ITEMTYPES: 2 4 5\n"
    "TRAPS: 2\n"
    "/* a block\n"
    "C: 9 Ghost 0 0\n"
    "*/\n"
    "C: 2 Mage 41 120\n"
    "SPATTRIB: 1\nSPMOD: 50 25\n"
    "SPELLS: 3 7 8 9\nSTSPELLS: 1 7\n"
    "CASTERTYPE: 1\nCASTERSAVEMOD: 2\nCASTERDURMOD: 3 2\nCPCMMAX: -5 20\n"
    "UNKNOWN: 5 5\n"
    "C:\n"
    "RACES\n"
    "LIST: 2\n"
    "C: 1 Human 0 0\nBCSTATS: 8 1 0 1 6 0\n"
    "C: 2 Elf 50 0\nATTRIB: 0 2 -1 1 0 0\n"
    "GENDER\n"
    "LIST: 2\n"
    "C: 1 Male 0 0\nC: 2 Female 0 0\n";

TEST(ClassesFile, ReadsEveryKeywordOfTheClassSection) {
  ClassList list = Load(kFull, nullptr);
  ASSERT_TRUE(list);
  // The count is the number of slots given by LIST:, not of records: only two classes are read.
  EXPECT_EQ(list->GetCount(), 4);
  const CClassDef* f = Def(list.get(), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->name.get(), "Fighter");
  EXPECT_EQ(f->tile, 40);
  EXPECT_EQ(f->xpFactor, 100);
  EXPECT_EQ(f->levelType, 1);
  // Formatted input reads on past the line end.
  const std::int16_t attrib[6] = {1, -1, 2, 0, 0, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f->attrib[i], attrib[i]) << i;
  const std::int16_t base[6] = {10, 2, 3, 1, 8, 1}, gain[6] = {5, 1, 1, 0, 0, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f->baseStats[i], base[i]);
    EXPECT_EQ(f->levelStats[i], gain[i]);
  }
  EXPECT_EQ(f->stepAC, 3);
  EXPECT_EQ(f->stepAB, 2);
  EXPECT_EQ(f->stepDDB, 4);  // the low byte of 260
  EXPECT_EQ(f->baseSaves[2], 3);
  EXPECT_EQ(f->levelSaves[1], 1);
  EXPECT_EQ(f->stepSaves[0], 2);
  EXPECT_EQ(f->stepSaves[2], 4);
  // The first number on the line is the count, so 2 4 5 gives the two types 4 and 5. SPELLS and
  // STSPELLS are read the same way.
  EXPECT_EQ(f->itemTypes, (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(f->traps, 2);
  EXPECT_EQ(Def(list.get(), 9), nullptr) << "a record inside a comment block";

  const CClassDef* m = Def(list.get(), 2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->spAttrib, 1);
  EXPECT_EQ(m->spStartPercent, 50);
  EXPECT_EQ(m->spLevelPercent, 25);
  EXPECT_EQ(m->spells, (std::vector<std::uint16_t>{7, 8, 9}));
  EXPECT_EQ(m->startSpells, (std::vector<std::uint16_t>{7}));
  EXPECT_EQ(m->casterType, 1);
  EXPECT_EQ(m->casterSaveMod, 2);
  EXPECT_EQ(m->casterDurMod[0], 3);
  EXPECT_EQ(m->casterDurMod[1], 2);
  EXPECT_EQ(m->pcmMax[0], -5);
  EXPECT_EQ(m->pcmMax[1], 20);
  // The empty C: line and the RACES line add nothing; reading stopped at
  // the races' LIST:.
  EXPECT_EQ(list->GetIDAt(2), 0);
  // The races also have a record with id 1, Human. The Fighter must still be the one found under
  // that id.
  EXPECT_EQ(Def(list.get(), 1)->name.get(), f->name.get());
  EXPECT_EQ(FindClassByName(list.get(), "Human", 5), 0);
}

TEST(ClassesFile, RacesAndGendersComeFromTheirSections) {
  ClassList races = Load(kFull, "RACES");
  ASSERT_TRUE(races);
  EXPECT_EQ(races->GetCount(), 2);
  EXPECT_STREQ(GetClassName(races.get(), 1), "Human");
  EXPECT_EQ(Def(races.get(), 1)->baseStats[CClassDef::kDmgSides], 6);
  EXPECT_EQ(Def(races.get(), 2)->tile, 50);
  EXPECT_EQ(Def(races.get(), 2)->attrib[1], 2);
  ClassList genders = Load(kFull, "GENDER");
  ASSERT_TRUE(genders);
  EXPECT_STREQ(GetClassName(genders.get(), 2), "Female");
  EXPECT_EQ(FindClassByName(genders.get(), "F", 1), 2);
}

// The third record finds both slots taken and goes into the first one, so id 1 is lost while 2 and
// 3 remain. "None" is the name given for an id that is not in the list.
TEST(ClassesFile, MoreRecordsThanTheListHoldReplaceTheEarliest) {
  ClassList list = Load("LIST: 2\nC: 1 A 0 0\nC: 2 B 0 0\nC: 3 C 0 0\n", nullptr);
  ASSERT_TRUE(list);
  EXPECT_STREQ(GetClassName(list.get(), 1), "None");
  EXPECT_STREQ(GetClassName(list.get(), 3), "C");
  EXPECT_STREQ(GetClassName(list.get(), 2), "B");
}

TEST(ClassesFile, FailuresGiveNoListAndTheirLines) {
  struct Case {
    const char* name;
    const char* text;
    const char* section;
    // What the load prints. Bad structure and bad values fail in silence, so the list is empty. A
    // bad count in a sized array prints two lines, first from the array reader and then from the
    // loader with the keyword; a missing count is reported as 0.
    Lines lines;
  } const cases[] = {
      {"no LIST:", "C: 1 A 0 0\n", nullptr, {}},
      {"LIST: without a number", "LIST: x\nC: 1 A 0 0\n", nullptr, {}},
      {"a list of no slots", "LIST: 0\n", nullptr, {}},
      {"no such section", "LIST: 2\nC: 1 A 0 0\n", "RACES", {}},
      {"value before any C:", "LIST: 2\nATTRIB: 1 1 1 1 1 1\n", nullptr, {}},
      {"value that does not convert", "LIST: 2\nC: 1 A 0 0\nPLAC: x\n", nullptr, {}},
      {"CPCMMAX: with nothing", "LIST: 2\nC: 1 A 0 0\nCPCMMAX:\n", nullptr, {}},
      {"empty ITEMTYPES:",
       "LIST: 2\nC: 1 A 0 0\nITEMTYPES: 0\n",
       nullptr,
       {"ERROR (ReadSizedByteArray): Invalid list size 0", "ERROR (LoadCreateClassList ITEMTYPES): Failed"}},
      {"SPELLS: too long",
       "LIST: 2\nC: 1 A 0 0\nSPELLS: 4096 1\n",
       nullptr,
       {"ERROR (ReadSizedWordArray): Invalid list size 4096", "ERROR (LoadCreateClassList SPELLS): Failed"}},
      {"STSPELLS: without a count",
       "LIST: 2\nC: 1 A 0 0\nSTSPELLS:\n",
       nullptr,
       {"ERROR (ReadSizedWordArray): Invalid list size 0", "ERROR (LoadCreateClassList STARTSPELLS): Failed"}},
  };
  for (const Case& c : cases) {
    ClassList list = Load(c.text, c.section);
    EXPECT_FALSE(list) << c.name;
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.name;
  }
  test::TempDir dir;
  EXPECT_EQ(LoadCreateClassListDataFile(1, nullptr), nullptr) << "missing file";
}

TEST(ClassesQueries, NamesItemTypesSpellsAndSpellPoints) {
  ClassList list = Load(kFull, nullptr);
  ASSERT_TRUE(list);
  EXPECT_STREQ(GetClassName(nullptr, 1), "None");
  EXPECT_STREQ(GetClassName(list.get(), 7), "None");
  EXPECT_EQ(FindClassByName(list.get(), "Ma", 2), 2);
  // The third argument is the number of characters to compare, so "Fx" with 1 matches Fighter just
  // as "Ma" with 2 matches Mage.
  EXPECT_EQ(FindClassByName(list.get(), "Fx", 1), 1) << "only the first character counts";
  EXPECT_EQ(FindClassByName(list.get(), "fighter", 7), 0) << "case-sensitive";
  EXPECT_EQ(FindClassByName(nullptr, "F", 1), 0);

  const CClassDef* f = Def(list.get(), 1);
  const CClassDef* m = Def(list.get(), 2);
  EXPECT_EQ(f->AllowsItemType(4), 1);
  EXPECT_EQ(f->AllowsItemType(3), 0);
  EXPECT_EQ(m->AllowsItemType(3), 1) << "no ITEMTYPES: allows all";
  EXPECT_EQ(m->HasSpell(8), 1);
  EXPECT_EQ(m->HasSpell(1), 0);
  EXPECT_EQ(f->HasSpell(7), 0);

  CPC pc;
  pc.attributes[kINT] = 15;
  pc.attributes[kWIS] = 13;
  CClassDef cls;
  pc.classDef = &cls;
  // spAttrib 1 takes INT and 2 takes WIS; the other values tried give 0. The bonus is the given
  // percentage of the attribute, rounded down: 50 percent of 15 is 7.5 and gives 7. A percentage
  // of 0 is the exception and gives the whole attribute, here 13.
  struct Case {
    std::uint8_t spAttrib, percent;
    int expected;
  } const cases[] = {{2, 0, 13}, {1, 50, 7}, {2, 50, 6}, {1, 200, 30}, {3, 100, 0}, {0, 100, 0}};
  for (const Case& c : cases) {
    cls.spAttrib = c.spAttrib;
    EXPECT_EQ(CalcClassSPBonus(&pc, c.percent), c.expected) << int(c.spAttrib) << " " << int(c.percent);
  }
}

struct LevelFixture {
  LevelFixture() {
    // The fatal ASSERT checks of gtest contain a return that a constructor does not allow, so this
    // one is an EXPECT.
    EXPECT_EQ(pc.Init(), 1);
    pc.classDef = &cls;
    pc.level = 1;
    cls.xpFactor = 100;
    cls.levelStats[CClassDef::kHP] = 5;
    cls.levelStats[CClassDef::kAB] = 1;
    cls.levelStats[CClassDef::kDmgSides] = 1;
    cls.stepAB = 2;
    cls.levelSaves[CClassDef::kFort] = 2;
    cls.stepSaves[CClassDef::kFort] = 3;
    cls.spAttrib = 2;
    cls.spLevelPercent = 50;
    // Half of 9 is 4.5, which makes 4 spell points a level.
    pc.attributes[kWIS] = 9;
    pc.creatureDef->maxHP = 10;
    pc.creature->hp = 7;
    ClearCapturedText();
  }
  // Declared before pc, so it is built first and destroyed last: the pointer pc holds to it stays
  // valid for the whole life of pc.
  CClassDef cls;
  CPC pc;
};

// With levelType 0, the experience needed is xpFactor times the next level: 100 x 3 = 300 to leave
// level 2. With levelType 1 the same step takes 1200, which is 100 x 3 x 4. One call grants at
// most one level: 40000 would pay for many, yet level 1 only becomes 2.
TEST(ClassesLevelUp, ExperienceSteps) {
  struct Case {
    std::uint8_t levelType;
    int level, xp, expectedLevel;
  } const cases[] = {
      {0, 2, 299, 2}, {0, 2, 300, 3}, {1, 2, 1199, 2}, {1, 2, 1200, 3}, {0, 1, 40000, 2}, {0, 0, 100, 1},
  };
  for (const Case& c : cases) {
    LevelFixture f;
    f.cls.levelType = c.levelType;
    f.pc.level = c.level;
    f.pc.xp = c.xp;
    // The result is 1 whether or not a level is gained, so callers must compare the level itself.
    // The 0 further down comes from an xpFactor of 0, which turns levelling off.
    EXPECT_EQ(f.cls.CheckLevelUp(&f.pc), 1);
    EXPECT_EQ(f.pc.level, c.expectedLevel) << int(c.levelType) << " " << c.level << " " << c.xp;
    const Lines lines = TakeCapturedLines();
    if (c.expectedLevel != c.level) {
      EXPECT_EQ(lines, Lines{"You have reached level " + std::to_string(c.expectedLevel) + "!"});
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
  LevelFixture none;
  none.cls.xpFactor = 0;
  none.pc.xp = 100000;
  EXPECT_EQ(none.cls.CheckLevelUp(&none.pc), 0);
  EXPECT_EQ(none.pc.level, 1);
}

// At the largest levels the experience needed is worked out without
// overflow, and a level past the int is never granted: no false level.
TEST(ClassesLevelUp, TheLargestLevelsAreNeverWrapped) {
  // With a factor of 1, level 2147483645 needs exactly the 2147483646 experience given. With a
  // factor of -1 the need is negative and an experience of 0 would meet it, so only the bound on
  // the level stops the gain.
  struct Case {
    std::int32_t factor;
    std::uint8_t levelType;
    int level, xp, expectedLevel;
  } const cases[] = {
      {100, 1, 2147483646, 0, 2147483646},           // 100 x 2^31 x (2^31 + 1) is past 64 bits
      {100, 1, 2147483646, 2147483647, 2147483646},
      {100, 0, 2147483646, 2147483647, 2147483646},  // 100 x 2^31 is past any experience
      {1, 0, 2147483645, 2147483646, 2147483646},    // needed 2^31 - 2: gained
      {-1, 0, 2147483647, 0, 2147483647},            // a negative factor, and no level above the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelFixture f;
    f.cls.xpFactor = c.factor;
    f.cls.levelType = c.levelType;
    f.pc.level = c.level;
    f.pc.xp = c.xp;
    EXPECT_EQ(f.cls.CheckLevelUp(&f.pc), 1);
    EXPECT_EQ(f.pc.level, c.expectedLevel);
    const Lines lines = TakeCapturedLines();
    if (c.expectedLevel != c.level) {
      EXPECT_EQ(lines, Lines{"You have reached level " + std::to_string(c.expectedLevel) + "!"});
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST(ClassesLevelUp, GainsFollowTheirSteps) {
  LevelFixture f;
  f.pc.xp = 1000000;
  // Levels 2 to 6: AB on 2, 4, 6; FORT on 3 and 6; HP, sides and SP every level.
  for (int level = 2; level <= 6; ++level) ASSERT_EQ(f.cls.CheckLevelUp(&f.pc), 1);
  EXPECT_EQ(f.pc.level, 6);
  EXPECT_EQ(f.pc.creatureDef->maxHP, 10 + 25);
  // Current hit points rise by the same amount as the maximum, so the hero keeps his wound of 3: 7
  // of 10 becomes 32 of 35.
  EXPECT_EQ(f.pc.creature->hp, 7 + 25);
  EXPECT_EQ(f.pc.baseAB, 3);
  EXPECT_EQ(f.pc.creatureDef->ab, 3);
  EXPECT_EQ(f.pc.baseDmgSides, 5);
  EXPECT_EQ(f.pc.creatureDef->dmgSides, 5);
  EXPECT_EQ(f.pc.creatureDef->saveFort, 4);
  EXPECT_EQ(f.pc.creatureDef->saveRef, 0);
  EXPECT_EQ(f.pc.maxSP, 5 * 4);
  EXPECT_EQ(f.pc.sp, 5 * 4);
}

// A level's AC and attack-bonus gains below 0 take the values below 0 and
// on, signed, never round to the top of the word.
TEST(ClassesLevelUp, GainsBelowZeroGoBelowZero) {
  LevelFixture f;
  f.cls.levelStats[CClassDef::kAC] = -2;
  f.cls.levelStats[CClassDef::kAB] = -3;
  // A step of 0 gives the gain at every level, so two level-ups take 6 away: baseAB goes from 1 to
  // -5 and the creature's ab from 2 to -4.
  f.cls.stepAB = 0;
  f.pc.baseAC = 1;
  f.pc.creatureDef->ac = 3;
  f.pc.baseAB = 1;
  f.pc.creatureDef->ab = 2;
  f.pc.xp = 1000000;
  for (int level = 2; level <= 3; ++level) ASSERT_EQ(f.cls.CheckLevelUp(&f.pc), 1);
  // The cast reads the stored word as signed, 65533 as -3; ArmourClass() and AttackBonus() give
  // signed values themselves.
  EXPECT_EQ(static_cast<std::int16_t>(f.pc.baseAC), -3);
  EXPECT_EQ(f.pc.creatureDef->ArmourClass(), -1);
  EXPECT_EQ(static_cast<std::int16_t>(f.pc.baseAB), -5);
  EXPECT_EQ(f.pc.creatureDef->AttackBonus(), -4);
}

}  // namespace
}  // namespace orvel
