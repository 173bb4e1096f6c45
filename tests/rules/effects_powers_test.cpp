// Powers applied to the player and to creatures, poison and sleep through the
// turn, and the terrain effect's delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "rules/effects_table.h"
#include "rules/g_effect.h"
#include "rules/power_rules.h"
#include "rules/resistances.h"
#include "rules/turn_rules.h"
#include "shell/game_ui_control.h"
#include "tests/rules/things_world.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"

namespace orvel {
namespace {

using test::ThingsWorld;

// Saves: the player's WILL is -200 (every save fails, however far below 1)
// unless a case sets it; FORT +200 always saves.
const char kTable[] =
    "LIST: 21\n"
    "DEF: 1 POWER\nPOWER: DAMAGE \"Fire\"\nDAMAGE: 2 1 3\nFX: 0 5\n"
    "DEF: 2 POWER\nPOWER: DAMAGE \"Acid\"\nDAMAGE: 2 1 3\nSAVE: 50\nSAVERED: 50\n"
    "DEF: 3 POWER\nPOWER: DAMAGE \"Spit\"\nDAMAGE: 0 0 9\nSAVE: 50\nSAVERED: 50\n"
    "PMESSAGE: \"Spat for %d (100%% %s)\"\n"
    "DEF: 4 POWER\nPOWER: POISON \"Venom\"\nDAMAGE: 0 0 3\n"
    "DEF: 5 POWER\nPOWER: LPARALYZE \"Web\"\nDURATION: 260\n"
    "DEF: 6 POWER\nPOWER: APARALYZE \"Glue\"\nDURATION: 4\nSAVE: 50\n"
    "DEF: 7 POWER\nPOWER: STUN \"Daze\"\nDURATION: 6\n"
    "DEF: 8 POWER\nPOWER: THEFT \"Thief\"\nIDRANGE: 1 3\n"
    "DEF: 9 POWER\nPOWER: DAMAGE \"Frost\"\nDAMAGE: 0 0 4\nRESITEM: 5 2\nRESREPITEM: 3\n"
    "DEF: 10 POWER\nPOWER: SLEEPEX \"Doze\"\nSAVE: 90\n"
    "DEF: 11 POWER\nPOWER: SLEEP \"Slumber\"\nSAVE: 90\n"
    "DEF: 12 POWER\nPOWER: PENALTY \"Curse\"\nDURATION: 3\nPLEVEL: 2\nWPARAM: 7 0\nMODTYPE: AC\n"
    "DEF: 13 POWER\nPOWER: HEALSELF \"Mend\"\nDAMAGE: 0 0 10\n"
    "DEF: 14 POWER\nPOWER: TRANSFERHP \"Drain\"\nDAMAGE: 0 0 10\n"
    "DEF: 15 POWER\nPOWER: 42 \"Odd\"\n"
    "DEF: 16 POWER\nPOWER: DAMAGE \"Lava\"\nDAMAGE: 0 0 1\nFREQUENCY: 2\n"
    "DEF: 17 LDOOR\n"
    "DEF: 18 POWER\nPOWER: DARKNESS \"Gloom\"\n"
    "DEF: 20 POWER\nPOWER: DAMAGE \"Shock\"\nDAMAGE: 0 0 2\nRID: 30\n"
    "DEF: 21 POWER\nPOWER: SCRIPT \"Hex\"\nPSCRIPT: 9\n";

struct PowerWorld : ThingsWorld {
  CGameUIControl control;
  PowerWorld() {
    dir.Write("DATA1/effects.dat", kTable);
    dir.Write("DATA1/script9.dat", "Power script\nSCRIPT: 1\n10 Message \"The hex takes hold.\"\n");
    CVPList* table = nullptr;
    EXPECT_EQ(LoadEffectTableDataFile(&table, 1), 1);
    game.effects.reset(table);
    game.uiControl = &control;
    game.acceptCommands = 1;
    game.pc->creatureDef->SetName("Ann");
    game.pc->creatureDef->maxHP = 100;
    me().hp = 100;
    game.pc->creatureDef->saveFort = 200;
    game.pc->creatureDef->saveWill = -200;
    orc.id = 2;
    orc.SetName("Orc");
    orc.maxHP = 40;
    foe.InitFromDef(2, &orc);
    foe.hp = 30;
    TakeCapturedLines();
  }
  CCreature& me() { return *game.pc->creature; }
  CPower* Power(int id) { return game.GetEffectPower(static_cast<std::uint16_t>(id)); }
  int Do(int id, CCreature* source = nullptr) { return game.DoEffect(static_cast<std::uint16_t>(id), source); }
  CItem* Hold(std::uint16_t id, int n) {
    CItem* item = game.pc->inventory->GetOrCreateItem(id, id);
    item->count = n;
    return item;
  }
  CCreatureDef orc;
  CCreature foe;
};

using Lines = std::vector<std::string>;

// The power of effect 1 of an effects.dat of its own, read from the lines
// after its DEF: line.
struct OwnPower {
  OwnPower(ThingsWorld& w, const std::string& lines) {
    w.dir.Write("DATA1/own.dat", "LIST: 1\nDEF: 1 POWER\n" + lines);
    EXPECT_EQ(LoadEffectTable(&table, "DATA1\\own.dat", 1), 1);
  }
  ~OwnPower() { FreeEffectTable(table); }
  CPower* Get() const { return static_cast<CGEffect*>(table->GetByIndex(0))->GetPower(); }
  CVPList* table = nullptr;
};

TEST(PlayerPowers, TypesWithoutSavesAndTheirMessages) {
  PowerWorld w;
  EXPECT_EQ(w.Do(1), 1);
  EXPECT_EQ(w.me().hp, 95);
  EXPECT_EQ(w.Do(5), 1);
  EXPECT_EQ(w.me().legsParalysis, 255);  // 260 turns held at a byte's top
  EXPECT_EQ(w.Do(7), 1);
  EXPECT_EQ(w.game.extraTurns, 6);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Fire causes 5 damage!", "Legs paralyzed!", "Stunned!"}));
  EXPECT_EQ(w.Do(15), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (DoPower): Undefined power 42"});
  EXPECT_EQ(w.Do(17), 1);
  EXPECT_EQ(w.Do(19), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (DoEffect): Effect 19 undefined"});
  EXPECT_EQ(w.game.DoEffect(static_cast<CGEffect*>(nullptr), nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (DoEffect): Effect undefined"});
  // Darkness acts only on a dark map.
  EXPECT_EQ(w.Do(18), 1);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST(PlayerPowers, SavesEvadeFailOrHalveTheDamage) {
  PowerWorld w;
  // FORT +200 saves: SAVERED 50 halves 5 to 2, and 9 to 4 in the custom text.
  EXPECT_EQ(w.Do(2), 1);
  EXPECT_EQ(w.me().hp, 98);
  EXPECT_EQ(w.Do(3), 1);
  EXPECT_EQ(w.me().hp, 94);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Acid partially evaded! (50% damage)", "Acid causes 2 damage!",
                                        "Spit partially evaded! (50% damage)", "Spat for 4 (100% %s)"}));
  // WILL -200: a save below 1 is a failed save, and the power takes hold.
  EXPECT_EQ(w.Do(6), 3);
  EXPECT_EQ(w.me().armsParalysis, 4);
  // A save above the target evades.
  w.me().armsParalysis = 0;
  w.game.pc->creatureDef->saveWill = 200;
  EXPECT_EQ(w.Do(6), 1);
  EXPECT_EQ(w.me().armsParalysis, 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Arms paralyzed!", "Glue evaded!"}));
  // Only a save that cannot be made fails the power.
  w.Power(6)->saveType = 7;
  EXPECT_EQ(w.Do(6), 0);
  EXPECT_EQ(w.me().armsParalysis, 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (GetPowerSave): Invalid save type (7)"});
  w.Power(6)->saveType = 0;
  // A failed save that is still above 0 applies the power: result 3.
  w.game.pc->creatureDef->saveWill = 0;
  SetRandomSeed(test::SeedForRoll(20));
  EXPECT_EQ(w.Do(6), 3);
  EXPECT_EQ(w.me().armsParalysis, 4);
}

TEST(PlayerPowers, GetPowerSaveRollsAndReports) {
  PowerWorld w;
  w.game.pc->creatureDef->saveWill = -10;
  SetRandomSeed(test::SeedForRoll(5));
  EXPECT_EQ(w.game.GetPowerSave(w.Power(6), kSaveWill, &w.me(), false), -5);
  w.game.verbosity = 3;
  SetRandomSeed(test::SeedForRoll(40));
  EXPECT_EQ(w.game.GetPowerSave(w.Power(6), kSaveRef, &w.me(), false), 40);
  EXPECT_EQ(w.game.GetPowerSave(w.Power(6), 7, &w.me(), false), std::nullopt);
  EXPECT_EQ(w.game.GetPowerSave(nullptr, 1, &w.me(), false), std::nullopt);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Save: R  Roll: 40  Modified: 40",
                                        "ERROR (GetPowerSave): Invalid save type (7)",
                                        "ERROR (GetPowerSave): Missing parameter"}));
}

// Damage cut or raised by a percentage is worked out wide: at most the top
// of an int, at least 1.
TEST(PlayerPowers, ScaledDamageIsWorkedOutWide) {
  struct Case {
    int damage, percent, expected;
  };
  const Case cases[] = {
      {5, 50, 2},        {9, 50, 4},          {1, 1, 1}, {-5, 50, 1},
      {32769, 65535, 21475164},  // the product passes the int range
      {3309517, 65535, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    EXPECT_EQ(ScaleDamage(c.damage, c.percent), c.expected);
  }
  // WPARAM 65535 on a DAMAGE power whose save the player and the orc make:
  // 32,769 points at 65,535 percent.
  PowerWorld w;
  w.orc.saveFort = 200;
  const OwnPower blast(w, "POWER: DAMAGE \"Blast\"\nDAMAGE: 2 1 32767\nSAVE: 50\nWPARAM: 65535 0\n");
  EXPECT_EQ(w.game.DoPower(blast.Get(), nullptr), 1);
  EXPECT_EQ(w.me().hp, 0);
  EXPECT_EQ(w.game.DoPowerNPC(blast.Get(), &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.foe.hp, 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Blast partially evaded! (65535% damage)", "Blast causes 21475164 damage!",
                                        "Blast partially evaded by Orc! (65535% damage)",
                                        "Blast causes 21475164 damage to Orc!"}));
}

TEST(PlayerPowers, DamageGoesToABoardedVehicleWithHitPoints) {
  PowerWorld w;
  w.game.pc->vehicle.reset(w.game.CreateVehicle(test::kShip));
  w.game.pc->vehicle->hp = 3;
  EXPECT_EQ(w.Do(1), 1);
  EXPECT_EQ(w.game.pc->vehicle->hp, 0);
  EXPECT_EQ(w.me().hp, 100);
  EXPECT_EQ(w.Do(1), 1);
  EXPECT_EQ(w.me().hp, 95);
}

TEST(PlayerPowers, ResistanceItemIsUsedUpAndReplaced) {
  PowerWorld w;
  CItem* bolts = w.Hold(test::kBolts, 3);
  EXPECT_EQ(w.Do(9), 2);
  EXPECT_EQ(bolts->count, 1);
  ASSERT_NE(w.game.pc->inventory->GetItem(test::kArrows), nullptr);
  EXPECT_EQ(w.game.pc->inventory->GetItem(test::kArrows)->count, 2);
  EXPECT_EQ(w.me().hp, 100);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Frost resisted by Bolts"});
  // One unit is not enough for a count of 2.
  EXPECT_EQ(w.Do(9), 1);
  EXPECT_EQ(w.me().hp, 96);
}

TEST(PlayerPowers, ListResistancesByItemCharmAndCharges) {
  PowerWorld w;
  w.game.pc->resistances = std::make_unique<CPCResList>();
  CPCResEntry* charges = w.game.pc->resistances->AddHead();
  charges->resId = 30;
  charges->kind = kPCResPDef;
  charges->chance = 100;
  charges->amount = 2;
  EXPECT_EQ(w.Do(20), 2);
  EXPECT_EQ(w.Do(20), 2);
  // Its last charge used, the entry is gone.
  EXPECT_EQ(w.game.pc->resistances->GetHead(), nullptr);
  EXPECT_EQ(w.Do(20), 1);
  EXPECT_EQ(w.me().hp, 98);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Shock resisted by charge-based resistance",
                                        "Shock resisted by charge-based resistance", "Shock causes 2 damage!"}));
  // An item entry resists while the item is held, by its chance.
  w.game.pc->resistances->AddItemEntry(30, 50, test::kKey, 0, 0);
  EXPECT_EQ(w.Do(20), 1);
  w.Hold(test::kKey, 1);
  w.game.verbosity = 3;
  SetRandomSeed(test::SeedForRoll(30));
  EXPECT_EQ(w.Do(20), 2);
  SetRandomSeed(test::SeedForRoll(51));
  EXPECT_EQ(w.Do(20), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Shock causes 2 damage!", "Resist roll (%): 30", "Shock resisted by Iron key",
                                        "Resist roll (%): 51", "Shock causes 2 damage!"}));
}

// Pooled charges: each use draws the entry's points from the pool; a pool
// too low to pay is emptied and goes with the entries drawing on it.
TEST(PlayerPowers, PooledResistanceSpendsThePool) {
  PowerWorld w;
  CPCResList& list = *(w.game.pc->resistances = std::make_unique<CPCResList>());
  CPCResEntry* pool = list.AddPPool(5);
  list.AddPDef(30, 100, 2, 0, pool);
  list.AddPDef(31, 100, 1, 0, pool);
  EXPECT_EQ(w.Do(20), 2);
  EXPECT_EQ(w.Do(20), 2);
  EXPECT_EQ(pool->amount, 1);
  EXPECT_EQ(w.Do(20), 1);  // 1 point left, 2 needed
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Shock resisted by charge-based resistance",
                                        "Shock resisted by charge-based resistance", "Shock causes 2 damage!"}));
}

// A use that costs points below 0 (pc.dat and GivePCRes allow them) adds to
// the pool, which stops at its 16-bit top instead of wrapping to a pool too
// low to pay.
TEST(PlayerPowers, ACostBelowZeroFillsThePoolUpToItsTop) {
  PowerWorld w;
  CPCResList& list = *(w.game.pc->resistances = std::make_unique<CPCResList>());
  CPCResEntry* pool = list.AddPPool(32765);
  list.AddPDef(30, 100, -5, 0, pool);
  list.AddPDef(31, 100, -5, 0, pool);
  EXPECT_EQ(w.Do(20), 2);
  EXPECT_EQ(pool->amount, 32767);
  EXPECT_EQ(w.Do(20), 2);
  EXPECT_EQ(pool->amount, 32767);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Shock resisted by charge-based resistance",
                                        "Shock resisted by charge-based resistance"}));
}

// A power's script runs as a POWER script, kept for the next use, with the
// power context as its target object only while it runs.
TEST(PlayerPowers, ScriptPowersRunTheirScriptWithTheContext) {
  PowerWorld w;
  CItem* held = w.Hold(test::kKey, 1);
  w.game.scriptObject.SetItem(held);
  EXPECT_EQ(w.Do(21, &w.foe), 1);
  EXPECT_EQ(w.game.DoEffectNPC(21, &w.foe, nullptr, 0), 1);
  EXPECT_TRUE(w.game.scriptObject.IsEmpty());
  EXPECT_EQ(w.game.scriptType, 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"The hex takes hold.", "The hex takes hold."}));
}

TEST(PlayerPowers, PoisonTakesOnceAndHurtsEveryTurn) {
  PowerWorld w;
  EXPECT_EQ(w.Do(4), 1);
  EXPECT_EQ(w.me().poison, 4);
  EXPECT_EQ(w.Do(4), 4);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Poison!"});
  // Without a poison rate the damage comes every turn.
  w.game.poisonRate[0] = 0;
  w.game.poisonTimerState[1] = 1;
  for (int turn = 0; turn < 3; ++turn) w.game.DoConditionTurn(&w.me());
  EXPECT_EQ(w.me().hp, 91);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Poison damage: 3", "Poison damage: 3", "Poison damage: 3"}));
  // A multiplier of 0 still reports the (empty) damage each turn.
  w.game.poisonTimerState[1] = 0;
  w.game.DoConditionTurn(&w.me());
  EXPECT_EQ(w.me().hp, 91);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Poison damage: 0"});
}

// A creature's own POWER: line has no effect id, and a poison is held by its
// effect id: the message comes, the poison does not (EPOWER: names one).
TEST(PlayerPowers, ACreaturesOwnPoisonPowerDoesNotTakeHold) {
  PowerWorld w;
  CPower own;
  own.powerType = kPowerPoison;
  own.dmgBonus = 3;
  EXPECT_EQ(w.game.DoPower(&own, &w.foe), 1);
  EXPECT_EQ(w.me().poison, 0);
  w.game.poisonRate[0] = 0;
  w.game.poisonTimerState[1] = 1;
  for (int turn = 0; turn < 3; ++turn) w.game.DoConditionTurn(&w.me());
  EXPECT_EQ(w.me().hp, 100);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Poison!"});
}

TEST(PlayerPowers, SleepThroughTheTurnsAndWaking) {
  PowerWorld w;
  // SLEEPEX: the sleep runs through the turn loop until a save of 90 wakes.
  w.game.pc->creatureDef->saveWill = 0;
  SetRandomSeed(test::SeedForRoll(10));
  EXPECT_EQ(w.Do(10), 3);
  EXPECT_EQ(w.me().sleep, 10);
  EXPECT_EQ(w.me().sleepSave, 90);
  EXPECT_TRUE(w.game.pc->pcFlags & kPCAsleep);
  TakeCapturedLines();
  SetRandomSeed(test::SeedForRoll(10));
  w.game.DoConditionTurn(&w.me());
  EXPECT_EQ(w.me().sleepTurns, 1);
  SetRandomSeed(test::SeedForRoll(95));
  w.game.DoConditionTurn(&w.me());
  EXPECT_EQ(w.me().sleep, 0);
  EXPECT_FALSE(w.game.pc->pcFlags & kPCAsleep);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"You are asleep!", "You are asleep!", "You wake up!"}));
  // Already asleep: nothing.
  w.me().sleep = 10;
  EXPECT_EQ(w.Do(11), 1);
  w.me().sleep = 0;
  // SLEEP: world turns pass until a new save wakes the player.
  w.game.pc->creatureDef->saveWill = -10;
  // The first save must fail (roll - 10 < 90).
  SetRandomSeed(test::SeedForRoll(50));
  const int result = w.Do(11);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(w.me().sleep, 0);
  const Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "You are asleep!");
  // Every night ends with waking (or the 64-turn limit).
  int asleep = 0;
  for (const std::string& l : lines) asleep += l == "You are asleep!";
  EXPECT_GE(asleep, 1);
  EXPECT_LE(asleep, 64);
  if (asleep < 64) {
    EXPECT_EQ(lines.back(), "You wake up!");
  }
}

TEST(PlayerPowers, SleepEndsAfterSixtyFourTurns) {
  PowerWorld w;
  // No save can reach 90.
  w.game.pc->creatureDef->saveWill = -99;
  SetRandomSeed(test::SeedForRoll(100));
  EXPECT_EQ(w.Do(11), 3);
  EXPECT_EQ(w.me().sleep, 0);
  const Lines lines = TakeCapturedLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "You are asleep!"), 64);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "You wake up!"), 0);
}

TEST(PlayerPowers, TheftFindsTheOneHeldItem) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    PowerWorld w;
    CItem* arrows = w.Hold(test::kArrows, 1);
    SetRandomSeed(seed);
    EXPECT_EQ(w.Do(8, &w.foe), 1);
    EXPECT_EQ(arrows->count, 0);
    EXPECT_EQ(TakeCapturedLines(), Lines{"Orc stole Arrows!"});
  }
  PowerWorld w;
  w.game.verbosity = 1;
  w.Hold(test::kGold, 1);
  EXPECT_EQ(w.Do(8, &w.foe), 1);
  w.Hold(test::kChest, 1);
  EXPECT_EQ(w.Do(8), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"A Orc stole something!", "Chest was stolen!"}));
}

TEST(PlayerPowers, PenaltyAddsThenKeepsItsModifier) {
  PowerWorld w;
  EXPECT_EQ(w.Do(12), 1);
  ASSERT_NE(w.game.pc->pointMods, nullptr);
  CPointCounterMod* mod = w.game.pc->pointMods->GetHead();
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->group, 7);
  EXPECT_EQ(mod->points, -6);
  EXPECT_EQ(mod->useMax, 2);
  EXPECT_EQ(mod->type, ParseModType("AC"));
  EXPECT_EQ(w.Do(12), 4);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Curse!"});
}

// DURATION 200 x PLEVEL 200 is a penalty of 40,000 points: it stops at the
// lowest a modifier holds and takes up to 200 from every roll.
TEST(PlayerPowers, ALargePenaltyStopsAtTheLowest) {
  PowerWorld w;
  const OwnPower curse(w, "POWER: PENALTY \"Doom\"\nDURATION: 200\nPLEVEL: 200\nWPARAM: 9 0\n");
  EXPECT_EQ(w.game.DoPower(curse.Get(), nullptr), 1);
  ASSERT_NE(w.game.pc->pointMods, nullptr);
  const CPointCounterMod* mod = w.game.pc->pointMods->GetHead();
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->points, -32768);
  EXPECT_EQ(mod->useMax, 200);
  EXPECT_EQ(mod->type, kModAll);
  EXPECT_EQ(w.game.GetPCModifier(kModWill), -200);
  EXPECT_EQ(w.game.pc->pointMods->GetHead()->points, -32568);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Doom!"});
}

TEST(PlayerPowers, HealAndTransferNeedAUser) {
  PowerWorld w;
  EXPECT_EQ(w.Do(13), 0);
  EXPECT_EQ(w.Do(14), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (DoPower/HEALSELF): No user defined",
                                        "ERROR (DoPower/TRANSFERHP): No user defined"}));
  EXPECT_EQ(w.Do(13, &w.foe), 1);
  EXPECT_EQ(w.foe.hp, 40);
  w.foe.hp = 35;
  EXPECT_EQ(w.Do(14, &w.foe), 1);
  EXPECT_EQ(w.foe.hp, 40);
  EXPECT_EQ(w.me().hp, 95);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Orc heals 10 damage!", "Drain transfers 5 HP to Orc!"}));
}

// A power whose dice roll below 0 (a bonus below minus the dice) does
// nothing: its damage heals no one and its healing hurts no one.
TEST(PlayerPowers, ARollBelowZeroNeitherHurtsNorHeals) {
  PowerWorld w;
  w.dir.Write("DATA1/weak.dat",
              "LIST: 3\n"
              "DEF: 1 POWER\nPOWER: DAMAGE \"Bite\"\nDAMAGE: 1 2 -10\n"
              "DEF: 2 POWER\nPOWER: HEALSELF \"Mend\"\nDAMAGE: 1 2 -10\n"
              "DEF: 3 POWER\nPOWER: TRANSFERHP \"Drain\"\nDAMAGE: 1 2 -10\n");
  CVPList* table = nullptr;
  ASSERT_EQ(LoadEffectTable(&table, "DATA1\\weak.dat", 1), 1);
  FreeEffectTable(w.game.effects.release());
  w.game.effects.reset(table);
  w.me().hp = 50;
  CCreature rat;
  rat.InitFromDef(2, &w.orc);
  rat.hp = 20;
  EXPECT_EQ(w.Do(1), 1);
  EXPECT_EQ(w.Do(2, &w.foe), 1);
  EXPECT_EQ(w.Do(3, &w.foe), 1);
  EXPECT_EQ(w.game.DoEffectNPC(1, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.game.DoEffectNPC(3, &w.foe, &rat, 0), 1);
  EXPECT_EQ(w.me().hp, 50);
  EXPECT_EQ(w.foe.hp, 30);
  EXPECT_EQ(rat.hp, 20);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"Bite causes 0 damage!", "Orc heals 0 damage!", "Drain transfers 0 HP to Orc!",
                   "Bite causes 0 damage to Orc!", "Drain transfers 0 HP from Orc to Orc!"}));
}

// A power's DURATION is a word, its turns a byte: past 255 they are held
// there (300 turns are never 44, nor 256 none), on the player and on a
// creature, before a creature's duration modifier is added.
TEST(Powers, TurnsPastAByteAreHeldAt255) {
  const struct {
    int duration, turns, creatureTurns;
  } cases[] = {{254, 254, 255}, {255, 255, 255}, {256, 255, 255}, {300, 255, 255}, {65535, 255, 255}, {4, 4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    PowerWorld w;
    w.Power(5)->duration = CheckedCast<std::uint16_t>(c.duration);
    w.Power(7)->duration = CheckedCast<std::uint16_t>(c.duration);
    EXPECT_EQ(w.Do(5), 1);
    EXPECT_EQ(w.me().legsParalysis, c.turns);
    EXPECT_EQ(w.Do(7), 1);
    EXPECT_EQ(w.game.extraTurns, c.turns);
    w.orc.saveWill = -200;
    EXPECT_EQ(w.game.DoEffectNPC(5, &w.foe, nullptr, 0, 1), 1);
    EXPECT_EQ(w.foe.legsParalysis, c.creatureTurns);
    EXPECT_EQ(w.game.DoEffectNPC(7, &w.foe, nullptr, 0, -300), 1);
    EXPECT_EQ(w.foe.delay, 0);
  }
}

TEST(CreaturePowers, TypesOnACreature) {
  PowerWorld w;
  EXPECT_EQ(w.game.DoEffectNPC(1, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.foe.hp, 25);
  EXPECT_EQ(w.game.DoEffectNPC(4, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.foe.poison, 4);
  // Options raise the save target and the duration.
  w.orc.saveWill = -200;
  EXPECT_EQ(w.game.DoEffectNPC(7, &w.foe, nullptr, 2), 1);
  EXPECT_EQ(w.foe.delay, 8);
  EXPECT_EQ(w.game.DoEffectNPC(17, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.game.DoEffectNPC(19, &w.foe, nullptr, 0), 0);
  EXPECT_EQ(w.game.DoPowerNPC(nullptr, &w.foe, nullptr, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Fire causes 5 damage to Orc!", "Orc has been poisoned!",
                                        "Orc has been stunned!", "ERROR (DoPowerNPC): No power defined"}));
  // A creature save at or above the target evades.
  w.orc.saveWill = 200;
  EXPECT_EQ(w.game.DoEffectNPC(6, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.game.DoEffectNPC(11, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.foe.sleep, 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Glue evaded by Orc!", "Slumber evaded by Orc!"}));
  // A creature whose resistance group holds the power's resistance id.
  CVPList* groups = new CVPList;
  groups->Init(2);
  auto* group = new CResistanceGroup;
  group->count = 1;
  group->pairs.reset(new CResistancePair[1]{{30, 100}});
  groups->Set(2, group);
  w.game.resistanceGroups.reset(groups);
  w.orc.resistance = 2;
  EXPECT_EQ(w.game.DoEffectNPC(20, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.game.DoEffectNPC(1, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Shock resisted by Orc", "Fire causes 5 damage to Orc!"}));
  FreeResistanceGroups(w.game.resistanceGroups.release());
  w.orc.saveWill = 0;
  SetRandomSeed(test::SeedForRoll(10));
  EXPECT_EQ(w.game.DoEffectNPC(11, &w.foe, nullptr, 0), 1);
  EXPECT_EQ(w.foe.sleep, 11);
  EXPECT_EQ(w.foe.sleepSave, 90);
}

// With the resistance groups of the data set.
TEST(TileEffects, TheGameLoadsAndFreesTheTable) {
  ThingsWorld w;
  w.dir.Write("DATA1/effects.dat", kTable);
  w.dir.Write("DATA1/resistance.dat", "LIST: 3\nRG: 3 1\nIMMUNE: 30\n");
  w.game.dataSet = 1;
  w.game.LoadDefinitions();
  ASSERT_NE(w.game.effects, nullptr);
  EXPECT_EQ(w.game.effects->GetCount(), 21);
  EXPECT_NE(FindGroupResistance(w.game.resistanceGroups.get(), 3, 30), nullptr);
  ASSERT_NE(w.game.GetEffectPower(4), nullptr);
  EXPECT_EQ(w.game.GetEffectPower(4)->powerType, kPowerPoison);
  w.game.FreeDefinitions();
  EXPECT_EQ(w.game.effects, nullptr);
  EXPECT_EQ(w.game.resistanceGroups, nullptr);
  EXPECT_EQ(w.game.GetEffect(4), nullptr);
}

TEST(TileEffects, TheTileValueNamesTheEffect) {
  PowerWorld w;
  w.tiles.GetByID(test::kWater)->value = 16;
  ASSERT_EQ(w.game.LoadMap(1), 1);
  EXPECT_EQ(w.game.GetTileEffectIDAt(4, 0), 16);
  EXPECT_EQ(w.game.GetTileEffectAt(4, 0), w.game.GetEffect(16));
  EXPECT_EQ(w.game.GetTileEffectAt(0, 0), nullptr);
  EXPECT_EQ(w.game.GetTileEffectAt(9, 0), nullptr);
  EXPECT_EQ(w.game.GetTileEffect(test::kWater), w.game.GetEffect(16));
  EXPECT_EQ(w.game.GetTileEffect(0), nullptr);
  EXPECT_EQ(w.game.GetEffectRecPower(w.game.GetEffect(17)), nullptr);
  EXPECT_TRUE(w.game.HasEffect(17));
  EXPECT_FALSE(w.game.HasEffect(19));
  EXPECT_FALSE(w.game.IsTrapMultiEffect(16));
}

TEST(TerrainEffect, FrequencyTwoActsEveryThirdTurn) {
  PowerWorld w;
  std::vector<int> hits;
  for (int turn = 1; turn <= 7; ++turn) {
    const int before = w.me().hp;
    EXPECT_GE(w.game.DoTerrainEffect(16, &w.me()), 1);
    if (w.me().hp != before) hits.push_back(turn);
  }
  EXPECT_EQ(hits, (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(w.game.DoTerrainEffect(19, &w.me()), 0);
  EXPECT_EQ(TakeCapturedLines().back(), "ERROR (DoTerrainEffect): No effect defined");
  EXPECT_EQ(w.game.DoTerrainEffect(17, &w.me()), 1);
}

}  // namespace
}  // namespace orvel
