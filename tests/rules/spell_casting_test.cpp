// Casting: the nine effects of a readied simple spell, and complex spells
// with their points, castable list, cached scripts and result states.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rules/class_def.h"
#include "rules/complex_spell_list.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kSpark = 7;  // the spell item's definition id

// The orc stands east of the player; the spell item is readied and held.
struct SpellWorld : ThingsWorld {
  explicit SpellWorld(std::uint16_t type, int units = 2) : ThingsWorld("CLIST: 2\nC: 1 2 2 1\nEND\n") {
    CItemDef* spark = ItemDef(kSpark, "Spark", kItemSpell, kGoldTile, 0);
    spark->use = std::make_unique<CItemSpell>();
    spark->use->spellType = type;
    spark->use->dmgCount = 1;
    spark->use->dmgSides = 1;
    spark->use->dmgBonus = 1;
    Orc().maxHP = 20;
    game.pc->equip3 = kSpark;
    if (units) {
      CItem* item = NewItem(kSpark, units);
      game.pc->inventory->items->Set(kSpark, item);
    }
    game.pc->creature->hp = 10;
    game.pc->creatureDef->maxHP = 10;
    EXPECT_EQ(game.LoadMap(1), 1);
    OrcAt()->hp = 20;
    game.pcX = 1;
    game.pcY = 1;
    game.acceptCommands = 1;
    game.PlacePCCreature();
    game.displayOn = 0;
    // The orc stands still: the turns here are the spells' own.
    game.npcAIOn = 0;
    TakePrintedLines();
  }
  CItemSpell& Use() { return *IDef(kSpark).use; }
  CCreatureDef& Orc() { return *static_cast<CCreatureDef*>(game.creatureDefs->GetByIndex(1)); }
  CCreature* OrcAt() { return game.GetCreatureAt(2, 1, 0); }
  int Units() {
    const CItem* item = game.pc->inventory->GetItem(kSpark);
    return item ? item->count : 0;
  }
};

using SimpleSpells = KeyFixture;

TEST_F(SimpleSpells, DamageAndKillHitTheCreatureThatWay) {
  struct Case {
    const char* name;
    std::uint16_t type;
    int pure, verbosity;
    int hpAfter;  // -1: killed
    Lines lines;
  } cases[] = {
      // 1d1+1, plus (INT 15 + WIS 0) / 2 unless pure.
      {"pure v2", kSpellDamage, 1, 2, 18, {"CAST-Spark-EAST--HIT!!! (HP:90%)", "CMD: "}},
      {"bonus v2", kSpellDamage, 0, 2, 11, {"CAST-Spark-EAST--HIT!!! (HP:55%)", "CMD: "}},
      {"bonus v3", kSpellDamage, 0, 3, 11, {"CAST-Spark-EAST--HIT!!!", "Damage: 9  HP:55%", "CMD: "}},
      {"bonus v1", kSpellDamage, 0, 1, 11, {"CAST-Spark-EAST--HIT!!!", "CMD: "}},
      {"kill", kSpellKill, 0, 2, -1, {"CAST-Spark-EAST--HIT!!!", "Orc KILLED!", "CMD: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld w(c.type);
    w.Use().pure = static_cast<std::uint8_t>(c.pure);
    w.game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    Key(plat::kVkRight);
    EXPECT_EQ(w.game.CastSSpell(), 1);
    Lines lines = TakePrintedLines();
    // A kill may also report the experience it gave.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("WARNING (ApplyXP)", 0) == 0; });
    EXPECT_EQ(lines, c.lines);
    if (c.hpAfter < 0) {
      EXPECT_EQ(w.OrcAt(), nullptr);
    } else {
      ASSERT_NE(w.OrcAt(), nullptr);
      EXPECT_EQ(w.OrcAt()->hp, c.hpAfter);
    }
    EXPECT_EQ(w.Units(), 1);
  }
}

// The caster's bonus is signed: a weak caster (INT + WIS below 0) or a
// scenario's PCATTRIBMOD below 0 lowers the damage, which never goes below
// 0, so a bolt never heals.
TEST_F(SimpleSpells, AWeakCastersDamageStopsAtNothing) {
  struct Case {
    const char* name;
    int intelligence, wisdom, attribMod;
    int hpAfter;
    const char* damage;
  } cases[] = {
      // 1d1+1 + (INT + WIS) / 2 + PCATTRIBMOD.
      {"a scenario modifier of -5", 15, 0, -5, 16, "Damage: 4  HP:80%"},
      {"a goblin's wits", -20, -10, 0, 20, "Damage: 0  HP:100%"},
      {"the lowest modifier", 15, 0, -32768, 20, "Damage: 0  HP:100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld w(kSpellDamage);
    w.game.pc->attributes[kINT] = static_cast<std::int16_t>(c.intelligence);
    w.game.pc->attributes[kWIS] = static_cast<std::int16_t>(c.wisdom);
    w.game.pcAttribMod = static_cast<std::int16_t>(c.attribMod);
    w.game.verbosity = 3;
    Key(plat::kVkRight);
    EXPECT_EQ(w.game.CastSSpell(), 1);
    EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark-EAST--HIT!!!", c.damage, "CMD: "}));
    ASSERT_NE(w.OrcAt(), nullptr);
    EXPECT_EQ(w.OrcAt()->hp, c.hpAfter);
  }
}

TEST_F(SimpleSpells, AMissOrACancelledTarget) {
  SpellWorld w(kSpellDamage);
  Key(plat::kVkDown);
  EXPECT_EQ(w.game.CastSSpell(), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark-SOUTH--MISS", "CMD: "}));
  EXPECT_EQ(w.Units(), 1);  // a miss uses the unit
  Key('Q');
  EXPECT_EQ(w.game.CastSSpell(), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark-NOTHING!", "CMD: "}));
  EXPECT_EQ(w.Units(), 1);  // nothing cast, nothing used
}

TEST_F(SimpleSpells, NothingReadiedOrNothingLeft) {
  SpellWorld none(kSpellLight);
  none.game.pc->equip3 = 0;
  EXPECT_EQ(none.game.CastSSpell(), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-None", "CMD: "}));
  SpellWorld empty(kSpellLight, 0);
  EXPECT_EQ(empty.game.CastSSpell(), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark", "NO SPELL!", "CMD: "}));
  // A readied definition that is gone, or one without its use record.
  SpellWorld gone(kSpellLight);
  gone.game.pc->equip3 = 99;
  EXPECT_EQ(gone.game.CastSSpell(), 0);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-", "Error (CastSSpell): Could not complete spell", "CMD: "}));
  SpellWorld bare(kSpellLight);
  bare.IDef(kSpark).use.reset();
  EXPECT_EQ(bare.game.CastSSpell(), 0);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark", "Error (CastSSpell): Could not complete spell", "CMD: "}));
  EXPECT_EQ(bare.Units(), 2);
}

TEST(SimpleSpellEffects, LightPlacesAndScripts) {
  struct Case {
    const char* name;
    std::uint16_t type;
    int dark, power;
    Lines lines;
    int lightPoints;
  } cases[] = {
      // 1d1+1 points of light, one of them burnt by the turn.
      {"light", kSpellLight, 1, 0, {"CAST-Spark", "CMD: "}, 1},
      // The map is lit for the cast, and the turn finds it dark again.
      {"light too weak", kSpellLight, 3, 2, {"CAST-Spark", "NO EFFECT!", "IT'S DARK!", "CMD: "}, 0},
      {"light strong enough", kSpellLight, 3, 3, {"CAST-Spark", "CMD: "}, 1},
      {"no way up", kSpellTeleportUp, 0, 0, {"CAST-Spark", "NO EFFECT!", "CMD: "}, 0},
      {"no way down", kSpellTeleportDown, 0, 0, {"CAST-Spark", "NO EFFECT!", "CMD: "}, 0},
      {"no way back", kSpellExit, 0, 0, {"CAST-Spark", "NO EFFECT!", "CMD: "}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld w(c.type);
    w.game.mapGameData->dark = static_cast<std::uint8_t>(c.dark);
    w.Use().lightPower = static_cast<std::uint16_t>(c.power);
    EXPECT_EQ(w.game.CastSSpell(), 1);
    EXPECT_EQ(TakePrintedLines(), c.lines);
    EXPECT_EQ(w.game.lightPoints, c.lightPoints);
    EXPECT_EQ(w.Units(), 1);
  }
}

TEST(SimpleSpellEffects, TeleportsChangeTheMap) {
  {
    SCOPED_TRACE("up");
    SpellWorld w(kSpellTeleportUp);
    w.game.mapGameData->upMap = 2;
    EXPECT_EQ(w.game.CastSSpell(), 1);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.pcX, 1);
    EXPECT_EQ(w.game.pcY, 1);
    EXPECT_EQ(w.Units(), 1);
  }
  {
    SCOPED_TRACE("back");
    SpellWorld w(kSpellExit);
    w.game.returnPoints[0] = {2, 3, 2};
    EXPECT_EQ(w.game.CastSSpell(), 1);
    EXPECT_EQ(w.game.CurrentMapId(), 2);
    EXPECT_EQ(w.game.pcX, 3);
    EXPECT_EQ(w.game.pcY, 2);
    EXPECT_EQ(w.game.returnPoints[0].map, 0);
  }
  {
    SCOPED_TRACE("random");
    SpellWorld w(kSpellTeleportRandom);
    SetRandomSeed(3);
    EXPECT_EQ(w.game.CastSSpell(), 1);
    EXPECT_EQ(w.game.CurrentMapId(), 1);
    // Somewhere the player may stand: land, and not the orc's cell.
    EXPECT_LT(w.game.pcX, 4);
    EXPECT_FALSE(w.game.pcX == 2 && w.game.pcY == 1);
    EXPECT_EQ(w.Units(), 1);
  }
}

TEST_F(SimpleSpells, RemovingAMapObjectChangesItsTile) {
  SpellWorld w(kSpellRemoveMapObj, 3);
  w.Use().value1 = kTerrainLand;
  w.Use().value2 = kWater;
  w.Use().value3 = kOrcTile;  // the first-person tile
  // The cell north is land: it becomes the overhead tile.
  Key(plat::kVkUp);
  w.game.needRedraw = 0;
  EXPECT_EQ(w.game.CastSSpell(), 1);
  EXPECT_EQ(w.game.mapTiles[1], kWater);
  EXPECT_EQ(w.game.needRedraw, 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark-NORTH", "CMD: "}));
  // Another terrain is left alone, and the unit is still used.
  w.game.mapTiles[1] = kLand;
  w.Use().value1 = kTerrainWater;
  Key(plat::kVkUp);
  EXPECT_EQ(w.game.CastSSpell(), 1);
  EXPECT_EQ(w.game.mapTiles[1], kLand);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Spark-NORTH", "NO EFFECT!", "CMD: "}));
  EXPECT_EQ(w.Units(), 1);
}

TEST_F(SimpleSpells, AScriptSpellRunsItsScript) {
  SpellWorld w(kSpellScript);
  w.Use().value1 = 4;
  w.dir.Write("DATA1/script4.dat", "SCRIPT: 1\n1 CMessage \"a light!\" -NL\n");
  EXPECT_EQ(w.game.CastSSpell(), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST-Sparka light!", "CMD: "}));
  EXPECT_EQ(w.Units(), 1);
  // A script that cannot be run fails the spell and keeps the unit.
  w.Use().value1 = 5;
  EXPECT_EQ(w.game.CastSSpell(), 0);
  Lines lines = TakePrintedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[lines.size() - 2], "Error (CastSSpell): Could not complete spell");
  EXPECT_EQ(w.Units(), 1);
}

// A caster whose class keeps its own list knows spells 1 to 3 and has 10 of
// 10 points; spell 2 costs more than that.
struct CasterWorld : SpellWorld {
  CClassDef mage;
  CasterWorld() : SpellWorld(kSpellLight) {
    mage.casterType = 1;
    game.pc->classDef = &mage;
    game.pc->spells = {1, 2, 3};
    game.pc->maxSP = 10;
    game.pc->sp = 10;
    dir.Write("DATA1/cspells.dat",
              "LIST: 3\nSPELL: 1 \"Zap\"\nSP: 4\nREFID: 3\nBVALUE: 7\nSPELL: 2 \"Storm\"\nSP: 12\nREFID: 4\n"
              "SPELL: 3 \"Fizzle\"\nSP: 1\nREFID: 5\n");
    game.cspells.reset(LoadCSpellList(1));
    // The spell's value is the script flag while it runs.
    Script(3, "1 CCheckFlag SFLAG 7 3\n2 CMessage \"no flag\" -NL\n3 CMessage \"zap!\" -NL\n");
  }
  ~CasterWorld() { game.pc->classDef = nullptr; }
  void Script(int refId, const std::string& body) {
    int count = 1;
    for (char ch : body) count += ch == '\n';
    dir.Write("DATA1/script-spell-" + std::to_string(refId) + ".dat", "SCRIPT: " + std::to_string(count) + "\n" + body);
  }
};

class ComplexSpells : public KeyFixture {
 protected:
  // Casts with the answer typed at "WHICH? ".
  int Cast(CasterWorld& w, const std::string& answer) {
    Type(answer);
    Key(plat::kVkReturn);
    return w.game.CastCSpell();
  }
};

TEST_F(ComplexSpells, ACastRunsTheScriptOnceLoadedAndPays) {
  CasterWorld w;
  EXPECT_EQ(Cast(w, "1"), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST:", "1: Zap (4 SP)", "2: Fizzle (1 SP)", "WHICH? 1", "zap!", "CMD: "}));
  EXPECT_EQ(w.game.pc->sp, 6);
  EXPECT_EQ(w.game.sFlag, 0);
  // The script is kept: with its file gone the spell still works.
  std::remove("DATA1/script-spell-3.dat");
  EXPECT_EQ(Cast(w, "1"), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST:", "1: Zap (4 SP)", "2: Fizzle (1 SP)", "WHICH? 1", "zap!", "CMD: "}));
  EXPECT_EQ(w.game.pc->sp, 2);
  // The list shows what the maximum allows; the points left decide.
  EXPECT_EQ(Cast(w, "1"), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST:", "1: Zap (4 SP)", "2: Fizzle (1 SP)",
                                       "WHICH? 1", "NOT ENOUGH SP! (requires 4, have 2)", "CMD: "}));
  EXPECT_EQ(w.game.pc->sp, 2);
}

TEST_F(ComplexSpells, RefusalsAndFailuresCostNothing) {
  struct Case {
    const char* name;
    const char* answer;
    const char* script;  // the body of Fizzle's script, or none
    Lines tail;          // after the list
  } cases[] = {
      {"nothing typed", "", nullptr, {"WHICH? ", "NONE!", "CMD: "}},
      {"no such number", "3", nullptr, {"WHICH? 3", "NONE!", "CMD: "}},
      {"no script file", "2", nullptr,
       {"WHICH? 2", "ERROR (CastCSpell): Could not load script DATA1\\script-spell-5.dat",
        "Error (CastCSpell): Could not complete spell", "CMD: "}},
      {"script ends in ERROR", "2", "1 BREAK ERROR\n", {"WHICH? 2", "Error (CastCSpell): Could not complete spell", "CMD: "}},
      {"script ends in ABORT", "2", "1 BREAK ABORT\n", {"WHICH? 2", "CMD: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CasterWorld w;
    if (c.script) w.Script(5, c.script);
    EXPECT_EQ(Cast(w, c.answer), 1);
    Lines expected{"CAST:", "1: Zap (4 SP)", "2: Fizzle (1 SP)"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(TakePrintedLines(), expected);
    EXPECT_EQ(w.game.pc->sp, 10);
  }
}

TEST_F(ComplexSpells, TheKnownSpellsComeFromTheCasterOrTheClass) {
  CasterWorld w;
  // Another kind of caster casts from the class's list.
  w.mage.casterType = 0;
  w.mage.spells = {3};
  w.Script(5, "1 CMessage \"fizz\" -NL\n");
  EXPECT_EQ(Cast(w, "1"), 1);
  Lines lines = TakePrintedLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "1: Fizzle (1 SP)");
  EXPECT_EQ(w.game.pc->sp, 9);
  w.mage.spells.clear();
  EXPECT_EQ(w.game.CastCSpell(), 1);
  EXPECT_EQ(TakePrintedLines(), (Lines{"CAST:", "You do not know any spells!", "CMD: "}));
}

TEST_F(ComplexSpells, AutoPauseIsArmedAgainOnEveryWayOut) {
  CasterWorld w;
  CTextDisplay* display = AttachDisplay(60, 20, 100);
  w.game.textDisplay = display;
  w.game.textPause = 1;
  for (bool knows : {false, true}) {
    SCOPED_TRACE(knows);
    if (!knows) w.game.pc->spells.clear();
    display->SetAutoPause(true);
    if (knows) {
      Type("9");
      Key(plat::kVkReturn);
    }
    EXPECT_EQ(w.game.CastCSpell(), 1);
    EXPECT_EQ(display->GetAutoPause(), 1);
    w.game.pc->spells = {1, 2, 3};
  }
  w.game.textDisplay = nullptr;
}

TEST_F(ComplexSpells, InABattleOrAfterOneEndedNoTurnPasses) {
  {
    SCOPED_TRACE("zoom battle");
    CasterWorld w;
    w.Script(5, "1 CMessage \"fizz\" -NL\n");
    w.game.zoomBattleNow = 1;
    w.game.needRedraw = 0;
    EXPECT_EQ(Cast(w, "2"), 1);
    const Lines lines = TakePrintedLines();
    EXPECT_EQ(lines, (Lines{"CAST:", "1: Zap (4 SP)", "2: Fizzle (1 SP)", "WHICH? 2", "fizz", "CMD: "}));
    EXPECT_EQ(w.game.pc->sp, 9);
  }
  {
    SCOPED_TRACE("battle ended by the script");
    CasterWorld w;
    w.Script(5, "1 CMessage \"fizz\" -NL\n");
    // As a kill that ends a zoom battle leaves it.
    w.game.statusRefresh = 1;
    EXPECT_EQ(Cast(w, "2"), 1);
    EXPECT_EQ(TakePrintedLines(), (Lines{"CAST:", "1: Zap (4 SP)", "2: Fizzle (1 SP)", "WHICH? 2", "fizz"}));
    EXPECT_EQ(w.game.statusRefresh, 0);
    EXPECT_EQ(w.game.pc->sp, 9);
  }
}

}  // namespace
}  // namespace orvel
