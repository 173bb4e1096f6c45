// The player record at game load, the values derived from its attributes
// and the clamp of the template's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/b_list.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "rules/class_def.h"
#include "rules/pc_attributes.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/pc.h"
#include "world/point_counter_mod_list.h"
#include "framework/sized_array.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

TEST(PCAttributes, AddPerLevelCountsWholeSteps) {
  struct {
    int level, step, increment, expected;
  } cases[] = {{7, 3, 5, 10}, {7, 0, 2, 14}, {0, 3, 5, 0}, {-2, 0, 5, 0}, {2, 3, 5, 0}, {6, 3, -1, -2}};
  for (const auto& c : cases) {
    int value = 0;
    AddPerLevel(value, c.level, c.step, c.increment);
    EXPECT_EQ(value, c.expected) << c.level << " " << c.step;
  }
}

// A game whose player has a class and a race in the game's lists.
struct ClassedGame {
  ClassedGame() {
    game.classes = std::make_unique<CVPIList>();
    game.classes->Init(4, 0);
    game.races = std::make_unique<CVPIList>();
    game.races->Init(4, 0);
    race.baseStats[CClassDef::kAC] = 1;
    race.baseStats[CClassDef::kAB] = 2;
    race.baseStats[CClassDef::kDDB] = 3;
    race.baseSaves[0] = 50;  // a race gives no saves
    cls.baseStats[CClassDef::kAC] = 2;
    cls.baseStats[CClassDef::kAB] = 1;
    cls.levelStats[CClassDef::kAC] = 1;
    cls.stepAC = 2;
    cls.baseSaves[CClassDef::kRef] = 1;
    cls.baseSaves[CClassDef::kFort] = 2;
    cls.baseSaves[CClassDef::kWill] = 3;
    cls.levelSaves[CClassDef::kWill] = 1;
    game.classes->Append(2, &cls);
    game.races->Append(1, &race);
    game.ccABMult = 1.5f;
    game.ccDDBMult = 0.5f;
    game.ccSaveMod = 2;
    game.ccWeightMult = 3;
    game.pc = std::make_unique<CPC>();
    EXPECT_EQ(game.pc->Init(), 1);
    CPC& pc = *game.pc;
    pc.classId = 2;
    pc.classDef = &cls;
    pc.raceId = 1;
    pc.level = 5;
    const std::int16_t attributes[kAttributeCount] = {10, 12, 14, 8, 9, 11};
    for (int i = 0; i < kAttributeCount; ++i) pc.attributes[i] = attributes[i];
    pc.creatureDef->ac = 100;
    pc.creatureDef->ab = 100;
    pc.creatureDef->dmgBonus = 100;
  }
  // The records are the fixture's, not the game's to free.
  ~ClassedGame() {
    game.classes->RemoveAt(0);
    game.races->RemoveAt(0);
  }
  CClassDef cls, race;
  CGame game;
};

TEST(PCAttributes, ResetAttribValsRecomputesFromClassRaceAndLevel) {
  ClassedGame g;
  ASSERT_EQ(g.game.ResetAttribVals(), 1);
  const CPC& pc = *g.game.pc;
  const CCreatureDef& d = *pc.creatureDef;
  // AC 1 + 2 + CON 14, plus 1 for every second of 5 levels.
  EXPECT_EQ(pc.baseAC, 19);
  EXPECT_EQ(d.ac, 119);
  // AB truncate(12 x 1.5) + 2 + 1; damage truncate(10 x 0.5) + 3.
  EXPECT_EQ(pc.baseAB, 21);
  EXPECT_EQ(d.ab, 121);
  EXPECT_EQ(pc.baseDmgBonus, 8);
  EXPECT_EQ(d.dmgBonus, 108);
  EXPECT_EQ(d.saveRef, 1 + 2 + 12);
  EXPECT_EQ(d.saveFort, 2 + 14 + 2);
  EXPECT_EQ(d.saveWill, 3 + 9 + 2 + 5);
  EXPECT_EQ(pc.capacity, 72000);
  EXPECT_EQ(pc.vehicleAC, -1);

  ASSERT_EQ(g.game.ResetAttribVals(), 1);
  EXPECT_EQ(d.ac, 119);
  EXPECT_EQ(d.ab, 121);
  EXPECT_EQ(d.dmgBonus, 108);
  EXPECT_EQ(d.saveWill, 19);
}

// A saved level as large as 100,000 with a save gained (or lost) every
// level, or a large attribute change: the saves stop at their limits
// instead of wrapping.
TEST(PCAttributes, SavesStopAtTheirLimits) {
  ClassedGame g;
  g.cls.levelSaves[CClassDef::kRef] = -1;
  g.game.pc->level = 100000;
  ASSERT_EQ(g.game.ResetAttribVals(), 1);
  CCreatureDef& d = *g.game.pc->creatureDef;
  EXPECT_EQ(d.saveRef, -32768);
  EXPECT_EQ(d.saveFort, 2 + 14 + 2);
  EXPECT_EQ(d.saveWill, 32767);
  d.saveFort = 32000;
  ASSERT_EQ(g.game.AdjustAttrib(kCON, 30000), 1);
  EXPECT_EQ(d.saveFort, 32767);
  ASSERT_EQ(g.game.AdjustAttrib(kDEX, -30000), 1);
  EXPECT_EQ(d.saveRef, -32768);
}

TEST(PCAttributes, ResetAttribValsChangesNothingWithoutItsRecords) {
  ClassedGame g;
  g.game.pc->raceId = 3;
  ClearCapturedText();
  EXPECT_EQ(g.game.ResetAttribVals(), 0);
  g.game.pc->classDef = nullptr;
  EXPECT_EQ(g.game.ResetAttribVals(), 0);
  EXPECT_EQ(g.game.pc->baseAC, 0);
  EXPECT_EQ(g.game.pc->creatureDef->ac, 100);
  g.game.pc.reset();
  EXPECT_EQ(g.game.ResetAttribVals(), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"ERROR (ResetAttribVals): Could not get race object 3",
                   "ERROR (ResetAttribVals): Could not get PC class object",
                   "ERROR (ResetAttribVals): Could not get PC object"}));
}

TEST(PCAttributes, CreatePCBindsItsClassAndFillsTheGaps) {
  test::TempDir dir;
  dir.Write("save/Default1/pc.dat",
            "QUILLBARROW977 DATA V1\n\n!GENERAL\nDEF: 9 5\n\n!CHARACTER\nTYPE: 2 1 1\n");
  ClassedGame g;
  g.game.pc.reset();
  ASSERT_EQ(g.game.CreatePC(), 1);
  EXPECT_EQ(g.game.pc->classDef, &g.cls);
  EXPECT_EQ(g.game.pcTile, 9);
  ASSERT_TRUE(g.game.pc->flags);
  EXPECT_EQ(g.game.pc->flags->GetCount(), 0);

  dir.Write("save/Default1/pc.dat", "QUILLBARROW977 DATA V1\n\n!CHARACTER\nTYPE: 0 1 1\n");
  ASSERT_EQ(g.game.CreatePC(), 1);
  ASSERT_TRUE(g.game.pc->classDef);
  EXPECT_STREQ(g.game.pc->classDef->name.get(), "None");

  dir.Write("save/Default1/pc.dat", "QUILLBARROW977 DATA V1\n\n!CHARACTER\nTYPE: 7 1 1\n");
  ASSERT_EQ(g.game.CreatePC(), 1);
  EXPECT_EQ(g.game.pc->classDef, nullptr);

  std::remove("save/Default1/pc.dat");
  ClearCapturedText();
  ASSERT_EQ(g.game.CreatePC(), 1);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "WARNING (Create PC): Could not load PC");
  EXPECT_EQ(g.game.pc->baseMoveClass, 5);
}

TEST(PCAttributes, ClampSecStatsKeepsTheBaseValuesPlayable) {
  struct {
    int ac, ab, count, sides, bonus;
    int wantAC, wantAB, wantBonus;
  } cases[] = {
      {-2, 3, 2, 6, -3, 0, 3, -2}, {4, -1, 2, 0, -3, 4, 0, 0}, {0, 0, 2, 6, -1, 0, 0, -1},
      {5, 5, 1, 4, 2, 5, 5, 2},    {1, 1, 0, 6, -4, 1, 1, 0},
  };
  CGame game;
  for (const auto& c : cases) {
    CPC pc;
    pc.baseAC = static_cast<std::uint16_t>(c.ac);
    pc.baseAB = static_cast<std::uint16_t>(c.ab);
    pc.baseDmgCount = static_cast<std::uint16_t>(c.count);
    pc.baseDmgSides = static_cast<std::uint16_t>(c.sides);
    pc.baseDmgBonus = static_cast<std::int16_t>(c.bonus);
    game.ClampSecStats(&pc);
    EXPECT_EQ(pc.baseAC, c.wantAC);
    EXPECT_EQ(pc.baseAB, c.wantAB);
    EXPECT_EQ(pc.baseDmgBonus, c.wantBonus) << c.bonus << " " << c.count << "d" << c.sides;
  }
}

// Each derived value moves by truncate(new x mult) - truncate(old x mult),
// not by truncate(change x mult).
TEST(PCAttributes, AdjustAttribMovesDerivedValuesByTheTruncatedDifference) {
  struct {
    int attribute, start, change;
    int ddb, ab, ac, ref, fort, will, capacity;
  } cases[] = {
      // STR 5 -> 4 at 0.5: 2 - 2, the damage base stays; capacity (14 + 4) x 3.
      {kSTR, 5, -1, 0, 0, 0, 0, 0, 0, 54000},
      // STR 5 -> 6: 3 - 2 = 1 although truncate(1 x 0.5) would be 0.
      {kSTR, 5, 1, 1, 0, 0, 0, 0, 0, 60000},
      // DEX 12 -> 13 at 1.5: 19 - 18 = 1, while 14 gives 21 - 18 = 3.
      {kDEX, 12, 1, 0, 1, 0, 1, 0, 0, 72000},
      {kDEX, 12, 2, 0, 3, 0, 2, 0, 0, 72000},
      // Lowered below 1, it stops at 1 and moves by the real difference.
      {kCON, 14, -20, 0, 0, -13, 0, -13, 0, 33000},
      {kWIS, 9, 4, 0, 0, 0, 0, 0, 4, 72000},
      {kINT, 8, 3, 0, 0, 0, 0, 0, 0, 72000},
      {kCHA, 11, -2, 0, 0, 0, 0, 0, 0, 72000},
  };
  for (const auto& c : cases) {
    ClassedGame g;
    CPC& pc = *g.game.pc;
    CCreatureDef& d = *pc.creatureDef;
    pc.attributes[c.attribute] = static_cast<std::int16_t>(c.start);
    pc.capacity = 72000;
    ASSERT_EQ(g.game.AdjustAttrib(c.attribute, c.change), 1);
    const int expected = std::max(1, c.start + c.change);
    EXPECT_EQ(pc.attributes[c.attribute], expected);
    EXPECT_EQ(d.dmgBonus, 100 + c.ddb) << c.attribute << " " << c.change;
    EXPECT_EQ(pc.baseDmgBonus, c.ddb);
    EXPECT_EQ(d.ab, 100 + c.ab) << c.attribute << " " << c.change;
    EXPECT_EQ(pc.baseAB, c.ab);
    EXPECT_EQ(static_cast<std::int16_t>(d.ac), 100 + c.ac);
    EXPECT_EQ(static_cast<std::int16_t>(d.saveRef), c.ref);
    EXPECT_EQ(static_cast<std::int16_t>(d.saveFort), c.fort);
    EXPECT_EQ(static_cast<std::int16_t>(d.saveWill), c.will);
    EXPECT_EQ(pc.capacity, c.capacity) << c.attribute << " " << c.change;
    EXPECT_EQ(pc.vehicleAC, -1);  // on foot it stays -1
  }
}

// The capacity of the largest attributes and multiplier stays in int.
TEST(PCAttributes, CarryingCapacityStaysInInt) {
  EXPECT_EQ(CarryingCapacity(10, 14, 3), 72000);
  EXPECT_EQ(CarryingCapacity(32767, 32767, 65535), INT32_MAX);
  EXPECT_EQ(CarryingCapacity(-32768, -32768, 65535), INT32_MIN);
}

TEST(PCAttributes, AdjustAttribStopsAtAChangeOfTheWrongSign) {
  ClassedGame g;
  CPC& pc = *g.game.pc;
  g.game.ccDDBMult = -1.0f;  // raising STR would lower the damage base
  ClearCapturedText();
  EXPECT_EQ(g.game.AdjustAttrib(kSTR, 2), 0);
  EXPECT_EQ(pc.attributes[kSTR], 12);  // the attribute keeps its new value
  EXPECT_EQ(pc.creatureDef->dmgBonus, 100);
  EXPECT_EQ(g.game.AdjustAttrib(kSTR, -1), 0);
  // A raise past the signed 16-bit attribute stops at its top: nothing
  // changes, so nothing goes the wrong way.
  pc.attributes[kDEX] = 32767;
  EXPECT_EQ(g.game.AdjustAttrib(kDEX, 1), 1);
  EXPECT_EQ(g.game.AdjustAttrib(kDEX, 2147483647), 1);
  EXPECT_EQ(pc.attributes[kDEX], 32767);
  EXPECT_EQ(g.game.AdjustAttrib(6, 1), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (AdjustAttrib STR): Invalid DDB increase -2",
                                        "ERROR (AdjustAttrib STR): Invalid DDB decrease 1",
                                        "ERROR (AdjustAttrib): Invalid type 6"}));
}

TEST(PCAttributes, VehicleDefenceFollowsIntelligenceAndDexterity) {
  ClassedGame g;
  CPC& pc = *g.game.pc;
  pc.vehicleAC = 0;
  g.game.pcAttribMod = 3;
  ASSERT_EQ(g.game.AdjustAttrib(kINT, 2), 1);
  EXPECT_EQ(pc.vehicleAC, (10 + 12) / 2 + 3);
  ASSERT_EQ(g.game.AdjustAttrib(kDEX, 1), 1);
  EXPECT_EQ(pc.vehicleAC, (10 + 13) / 2 + 3);
}

// CCSAVEMOD and PCATTRIBMOD are signed amounts: a hard scenario's -3 and -5
// lower the saves and the vehicle defence.
TEST(PCAttributes, TheScenarioModifiersAreSigned) {
  struct Case {
    int saveMod, attribMod;
  } const cases[] = {{2, 3}, {-3, -5}, {-32768, -32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saveMod);
    ClassedGame g;
    g.game.ccSaveMod = static_cast<std::int16_t>(c.saveMod);
    g.game.pcAttribMod = static_cast<std::int16_t>(c.attribMod);
    g.game.pc->vehicleAC = 0;
    ASSERT_EQ(g.game.ResetAttribVals(), 1);
    const CCreatureDef& d = *g.game.pc->creatureDef;
    // The class's base save + CCSAVEMOD + DEX, CON and WIS, the will save
    // gaining 1 a level.
    EXPECT_EQ(d.saveRef, 1 + c.saveMod + 12);
    EXPECT_EQ(d.saveFort, 2 + c.saveMod + 14);
    EXPECT_EQ(d.saveWill, 3 + c.saveMod + 9 + 5);
    // (INT + DEX) / 2 + PCATTRIBMOD, on foot.
    EXPECT_EQ(g.game.pc->vehicleAC, (8 + 12) / 2 + c.attribMod);
  }
}

// Every roll but AC spends morale first; the point modifiers of the kind
// (and ALL ones, except for AC) add what they give.
TEST(PCAttributes, GetPCModifierSpendsMoraleAndPointModifiers) {
  ClassedGame g;
  CPC& pc = *g.game.pc;
  pc.moraleCategories = std::make_unique<CSizedArray>();
  ASSERT_TRUE(pc.moraleCategories->Alloc(1, sizeof(std::int16_t)));
  pc.MoraleValues()[0] = 25;
  pc.moraleTotal = 25;
  ASSERT_EQ(CheckCreatePointCMList(&pc.pointMods), 1);
  AddReplacePointCM(pc.pointMods.get(), kModAll, 1, 4, 3);
  AddReplacePointCM(pc.pointMods.get(), kModAC, 2, -5, 2);
  EXPECT_EQ(g.game.GetPCModifier(kModAC), -2);  // no morale, no ALL
  EXPECT_EQ(pc.moraleTotal, 25);
  EXPECT_EQ(g.game.GetPCModifier(kModAB), 2 + 3);
  EXPECT_EQ(pc.moraleTotal, 23);
  EXPECT_EQ(g.game.GetPCModifier(kModWill), 2 + 1);  // the ALL bonus runs out
  EXPECT_EQ(pc.pointMods->GetCount(), 1);
  // The trap roll's modifier type 0 spends morale and takes ALL bonuses too.
  AddReplacePointCM(pc.pointMods.get(), kModAll, 3, 2, 5);
  EXPECT_EQ(g.game.GetPCModifier(0), 2 + 2);
  g.game.pc.reset();
  EXPECT_EQ(g.game.GetPCModifier(kModAB), 0);
}

TEST(PCAttributes, TrapSkillIsTheClassOne) {
  ClassedGame g;
  EXPECT_EQ(g.game.GetPCTrapSkill(), 0);
  g.cls.traps = 4;
  EXPECT_EQ(g.game.GetPCTrapSkill(), 4);
  g.game.pc->classDef = nullptr;
  EXPECT_EQ(g.game.GetPCTrapSkill(), 0);
}

}  // namespace
}  // namespace orvel
