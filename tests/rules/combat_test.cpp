// The attack roll with its criticals, the damage and its messages, kills,
// retreat at low health, unlocking doors and looking at a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/equipment.h"
#include "rules/g_effect.h"
#include "rules/turn_rules.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"
#include "world/objdefs_loader.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kDoor = 7, kDoorTile = 26, kBrassKey = 8;

// The orc stands east of the player, on a heap of gold; a door lies south.
const char* const kArena =
    "CLIST: 2\nC: 1 2 2 1\nEND\n"
    "ILIST: 4\nI: 1 1 2 1; 25\nI: 2 7 1 2\nEND\n"
    "VLIST: 2\nV: 1 1 4 1\nEND\n";

struct Arena : ThingsWorld {
  Arena() : ThingsWorld(kArena) {
    AddTile(kDoorTile, kTerrainNone);
    ItemDef(kDoor, "Oak door", kItemDoor, kDoorTile, 0);
    CCreatureDef& orc = Orc();
    orc.maxHP = 20;
    orc.ac = 10;
    orc.ab = 0;
    orc.dmgCount = 2;
    orc.dmgSides = 1;
    orc.dmgBonus = 1;
    orc.xp = 10;
    orc.description = MakeText("A green brute");
    CCreatureDef& me = *game.pc->creatureDef;
    me.SetName("Hero");
    me.maxHP = 10;
    me.ab = 5;
    me.dmgCount = 2;
    me.dmgSides = 1;
    me.dmgBonus = 1;
    game.pc->creature->hp = 10;
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    game.acceptCommands = 1;
    game.PlacePCCreature();
    // Nothing is drawn: the turns need no display.
    game.displayOn = 0;
    TakeCapturedLines();
    ClearCapturedText();
  }
  CCreatureDef& Orc() { return *static_cast<CCreatureDef*>(game.creatureDefs->GetByIndex(1)); }
  CCreature* OrcAt() { return game.GetCreatureAt(2, 1, 0); }
  // An item made on top of the cell whose look runs the script.
  CItem* LookScriptItem(std::uint16_t defId, int x, int y, std::uint16_t script) {
    CItem* item = game.CreateApplyItem(defId, x, y);
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    item->itemFlags |= CItem::kLookScript;
    item->refId = script;
    EXPECT_EQ(game.GetItemAt(x, y, 0), item);
    return item;
  }
  // Printed lines with the unfinished one, which the prompt may start.
  Lines Printed() {
    Lines lines = TakeCapturedLines();
    std::string partial = CapturedPartialLine();
    if (!partial.empty()) lines.push_back(partial);
    ClearCapturedText();
    return lines;
  }
};

struct RollCase {
  const char* name;
  int roll;
  int orcAC;
  int verbosity;
  int hpAfter;
  Lines lines;
};

TEST(Attack, RollsCriticalsDamageAndMessages) {
  const RollCase cases[] = {
      // 2 x (2 x 1 + 1) for the critical hit, 2d1+1 for a plain one.
      {"critical hit v2", 100, 10, 2, 14, {"--CRITICAL HIT!!! (70% Orc)"}},
      {"critical hit v3", 100, 10, 3, 14, {"--CRITICAL HIT!!! (Orc)", "Roll: 100  Modified: 0", "Damage: 6  HP: 70%"}},
      {"critical hit v1", 100, 10, 1, 14, {"--HIT!!!"}},
      {"critical hit v4", 100, 10, 4, 14, {" -- Orc", "CRITICAL HIT!", "Roll: 100  Modified: 0", "Damage: 6  HP: 70%"}},
      {"hit v2", 50, 10, 2, 17, {"--HIT!!! (85% Orc)"}},
      {"hit v3", 50, 10, 3, 17, {"--HIT!!! (Orc)", "Roll: 50  Modified: 55", "Damage: 3  HP: 85%"}},
      {"hit at the armour class", 50, 55, 2, 17, {"--HIT!!! (85% Orc)"}},
      {"miss v2", 50, 56, 2, 20, {"--MISS (Orc)"}},
      {"miss v3", 50, 56, 3, 20, {"--MISS (Orc)", "Roll: 50  Modified: 55"}},
      // A 1 misses whatever the armour class.
      {"critical miss v2", 1, 0, 2, 20, {"--CRITICAL MISS!!! (Orc)"}},
      {"critical miss v3", 1, 0, 3, 20, {"--CRITICAL MISS!!! (Orc)", "Roll: 1  Modified: 0"}},
      {"critical miss v1", 1, 0, 1, 20, {"--MISS"}},
      // A 100 hits whatever the armour class.
      {"critical hit on armour 500", 100, 500, 2, 14, {"--CRITICAL HIT!!! (70% Orc)"}},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    Arena w;
    w.Orc().ac = static_cast<std::uint16_t>(c.orcAC);
    w.game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    SeedForRoll(c.roll);
    EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
    ASSERT_NE(w.OrcAt(), nullptr);
    EXPECT_EQ(w.OrcAt()->hp, c.hpAfter);
    EXPECT_EQ(w.Printed(), c.lines);
  }
}

// The Ghost of objdefs.dat with AC 40000: the armour class is held at 32767,
// so only a critical hits it, never every blow.
TEST(Attack, AGhostOfArmourPastTheSignedRangeIsHitOnlyByACritical) {
  Arena w;
  w.dir.Write("DATA1/objdefs.dat", "CLIST: 1\nC: 1 \"Ghost\" 4 0 LAND STATIC 3000 40000 0 0 0 0 3 0\nEND\n");
  CVPList* loaded = nullptr;
  ASSERT_EQ(LoadCreateDefs(&loaded, 'C', 1), 1);
  const std::unique_ptr<CVPList, void (*)(CVPList*)> owned(loaded, FreeCreatureDefList);
  CopyCreatureDef(static_cast<const CCreatureDef*>(loaded->GetByIndex(0)), &w.Orc());
  const struct {
    int roll;
    const char* line;
  } cases[] = {{2, "--MISS (Ghost)"}, {99, "--MISS (Ghost)"}, {100, "--CRITICAL HIT!!! (99% Ghost)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roll);
    w.OrcAt()->hp = 3000;
    w.Printed();
    SeedForRoll(c.roll);
    EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
    EXPECT_EQ(w.Printed(), Lines{c.line});
  }
}

TEST(Attack, ACriticalHitDoublesTheMostTheDiceCanGive) {
  Arena w;
  CCreatureDef& me = *w.game.pc->creatureDef;
  me.dmgCount = 2;
  me.dmgSides = 6;
  me.dmgBonus = 1;
  w.Orc().maxHP = 100;
  w.OrcAt()->hp = 100;
  w.game.verbosity = 3;
  SeedForRoll(100);
  w.game.PCAttackAt(2, 1, 0);
  EXPECT_TRUE(Printed(w.Printed(), "Damage: 26  HP: 74%"));
}

// The largest dice a script can give: the doubled most they make is held
// at the int range and kills, where it wrapped to a heal.
TEST(Attack, ACriticalHitOfTheLargestDiceKills) {
  Arena w;
  CCreatureDef& me = *w.game.pc->creatureDef;
  me.dmgCount = me.dmgSides = me.dmgBonus = 65535;
  SeedForRoll(100);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  EXPECT_TRUE(Printed(w.Printed(), "Orc KILLED!"));
  EXPECT_EQ(w.OrcAt(), nullptr);
}

// A hero weakened below his dice (a damage bonus under minus their count,
// as a lowered STR leaves it) hits for nothing: neither a plain hit nor a
// critical one heals the orc above its maximum.
TEST(Attack, AHitBelowZeroDoesNoDamage) {
  for (const int roll : {50, 100}) {
    SCOPED_TRACE(roll);
    Arena w;
    w.game.pc->creatureDef->dmgBonus = -10;
    w.game.verbosity = 3;
    SeedForRoll(roll);
    EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
    ASSERT_NE(w.OrcAt(), nullptr);
    EXPECT_EQ(w.OrcAt()->hp, 20);
    EXPECT_TRUE(Printed(w.Printed(), "Damage: 0  HP: 100%"));
  }
}

TEST(Attack, AKillRemovesTheCreatureAndCountsForTheWin) {
  Arena w;
  w.OrcAt()->hp = 3;
  w.game.winMode = kWinKill;
  w.game.winTarget = 2;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  EXPECT_EQ(w.Printed(), (Lines{"--HIT!!! (0% Orc)", "Orc KILLED!",
                                "WARNING (ApplyXP): Could not check level up (no class)"}));
  EXPECT_EQ(w.OrcAt(), nullptr);
  EXPECT_EQ(w.game.creatures->GetByIndex(0), nullptr);
  EXPECT_EQ(w.game.won, 1);
  EXPECT_EQ(w.game.killCount, 1);
  EXPECT_EQ(w.game.pc->xp, 10);
  EXPECT_EQ(w.game.needRedraw, 1);
  // The gold it stood on is on top again.
  EXPECT_NE(w.game.GetItemAt(2, 1, 0), nullptr);
}

TEST(Attack, AnAllysKillCountsButAStrangersDoesNot) {
  for (bool ally : {true, false}) {
    SCOPED_TRACE(ally ? "ally" : "stranger");
    Arena w;
    w.game.winMode = kWinKill;
    w.game.winTarget = 2;
    CCreature friendly;
    friendly.def = &w.Orc();
    friendly.attitude = ally ? 8 : 0;
    CCreature* orc = w.OrcAt();
    orc->hp = 0;
    w.game.verbosity = 1;
    EXPECT_EQ(w.game.CheckNPCHealth(orc, &friendly), 2);
    EXPECT_EQ(w.game.won, ally ? 1 : 0);
    EXPECT_EQ(w.game.pc->xp, ally ? 10 : 0);
    EXPECT_EQ(w.OrcAt(), nullptr);
    // Terse: only the player's own kill says so.
    const Lines expected = ally ? Lines{"--EXP.+10", "WARNING (ApplyXP): Could not check level up (no class)"} : Lines{};
    EXPECT_EQ(w.Printed(), expected);
  }
}

TEST(Attack, NoEvilXPForAProvokedPeacefulCreature) {
  Arena w;
  w.game.optionBits |= kOptNoEvilXP;
  w.OrcAt()->stateFlags |= CCreature::kStatePeaceful;
  w.OrcAt()->hp = 0;
  w.game.CheckNPCHealth(w.OrcAt(), nullptr);
  EXPECT_EQ(w.game.pc->xp, 0);
}

TEST(Attack, RetreatAtLowHealth) {
  struct Case {
    int retreatType, hp;
    bool fearless;
    bool retreats;
  } cases[] = {{1, 5, false, true}, {1, 6, false, false}, {0, 10, false, true},
               {0, 11, false, false}, {0, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    Arena w;
    w.game.aiRetreatType = static_cast<std::uint8_t>(c.retreatType);
    if (c.fearless) w.Orc().combatFlags |= 2;
    CCreature* orc = w.OrcAt();
    orc->hp = static_cast<std::int16_t>(c.hp);
    orc->aiMode = kAIHostile;
    EXPECT_EQ(w.game.CheckNPCHealth(orc, nullptr), 2);
    EXPECT_EQ(orc->aiMode, c.retreats ? kAIRetreat : kAIHostile);
    EXPECT_EQ(orc->attitude & 1, c.retreats ? 1 : 0);
  }
}

TEST(Attack, AShipTakesTheBlowsAgainstItsDefence) {
  Arena w;
  w.game.pc->vehicle.reset(w.game.CreateVehicle(kShip));
  w.game.pc->vehicleAC = 12;
  w.game.pc->creatureDef->ac = 90;
  CCreature* orc = w.OrcAt();
  CCreature* me = w.game.PCCreature();
  w.game.verbosity = 3;
  // 12 hits the ship's defence of 12 though the player's own is 90.
  SeedForRoll(12);
  EXPECT_EQ(w.game.DoAttack(orc, me), 1);
  EXPECT_EQ(w.Printed(), (Lines{"HIT!!!", "Damage: 3  HP: 37/40"}));
  EXPECT_EQ(w.game.pc->vehicle->hp, 37);
  EXPECT_EQ(me->hp, 10);
  SeedForRoll(11);
  w.game.DoAttack(orc, me);
  EXPECT_EQ(w.Printed(), (Lines{"MISS"}));
  // On foot the player takes it.
  w.game.pc->vehicle.reset();
  w.game.pc->vehicleAC = -1;
  w.game.pc->creatureDef->ac = 10;
  SeedForRoll(50);
  w.game.DoAttack(orc, me);
  EXPECT_EQ(w.Printed(), (Lines{"HIT!!!", "Damage: 3  HP: 7/10"}));
  w.game.verbosity = 2;
  SeedForRoll(50);
  w.game.DoAttack(orc, me);
  EXPECT_EQ(w.Printed(), (Lines{"HIT!!! (D:3)"}));
  EXPECT_EQ(me->hp, 4);
  EXPECT_EQ(w.game.DoAttack(nullptr, me), 0);
}

// An armour and a weapon whose bonuses are below 0 take the player's AC and
// attack bonus below 0: the player is easier to hit and hits worse, and
// taking them off gives back exactly what they took.
TEST(Attack, BonusesBelowZeroTakeThePlayersValuesBelowZero) {
  Arena w;
  CCreatureDef& me = *w.game.pc->creatureDef;
  me.ac = 1;
  me.ab = 1;
  w.game.pc->baseAB = 1;
  CItemDef* rags = w.ItemDef(kBrassKey, "Cursed rags", kItemArmor, 0, 0);
  rags->itemFlags |= CItemDef::kFlagArmor;
  rags->acBonus = static_cast<std::uint16_t>(-3);  // ARMOR: -3
  CItemDef club;
  club.id = 9;  // not in the list: readying it needs no look-up
  club.itemFlags |= CItemDef::kFlagWeapon;
  club.abBonus = static_cast<std::uint16_t>(-3);
  club.dmgCount = 2;
  club.dmgSides = 1;
  club.dmgBonus = 1;
  ASSERT_EQ(w.game.DoWear(rags), 1);
  ASSERT_EQ(w.game.DoReady(&club, kSlotWeapon), 1);
  EXPECT_EQ(me.ArmourClass(), -2);
  EXPECT_EQ(me.AttackBonus(), -2);
  w.game.verbosity = 3;
  CCreature* orc = w.OrcAt();
  CCreature* hero = w.game.PCCreature();
  // The orc's attack bonus of 0 and a roll of 2 reach an AC of -2.
  SeedForRoll(2);
  EXPECT_EQ(w.game.DoAttack(orc, hero), 1);
  EXPECT_EQ(w.Printed(), (Lines{"HIT!!!", "Damage: 3  HP: 7/10"}));
  // 50 - 2 is 48: short of an AC of 49, enough for 48.
  w.Orc().ac = 49;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  EXPECT_EQ(w.Printed(), (Lines{"--MISS (Orc)", "Roll: 50  Modified: 48"}));
  w.Orc().ac = 48;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  EXPECT_EQ(w.Printed(), (Lines{"--HIT!!! (Orc)", "Roll: 50  Modified: 48", "Damage: 3  HP: 85%"}));
  ASSERT_EQ(w.game.DoWear(nullptr), 1);
  ASSERT_EQ(w.game.DoReady(nullptr, kSlotWeapon), 1);
  EXPECT_EQ(me.ac, 1);
  EXPECT_EQ(me.ab, 1);
}

TEST(Attack, AnEffectAfterTheHitThatFailsIsReported) {
  Arena w;
  w.game.pc->creatureDef->arEffect = 9;
  SeedForRoll(50);
  EXPECT_EQ(w.game.DoAttack(w.game.PCCreature(), w.OrcAt()), 1);
  EXPECT_TRUE(Printed(w.Printed(), "ERROR (DoAttack): Effect 9 failed"));
  // Not after a kill.
  w.OrcAt()->hp = 1;
  SeedForRoll(50);
  w.game.DoAttack(w.game.PCCreature(), w.OrcAt());
  EXPECT_FALSE(Printed(w.Printed(), "ERROR (DoAttack): Effect 9 failed"));
}

TEST(Attack, OutOfReachOfARangedPlayerAllRetreat) {
  for (bool canReach : {false, true}) {
    SCOPED_TRACE(canReach);
    Arena w;
    w.game.mapGameData->rangedRetreat = 1;
    w.game.pc->creatureDef->range = 3;
    w.Orc().moveClass = canReach ? kTerrainLand : kTerrainWater;
    CCreature* orc = w.OrcAt();
    orc->aiMode = kAIHostile;
    orc->hp = 15;
    EXPECT_EQ(w.game.CheckNPCHealth(orc, nullptr), 2);
    EXPECT_EQ(orc->aiMode, canReach ? kAIHostile : kAIRetreat);
  }
}

TEST(Attack, UnattackableTargetsAndRefusals) {
  Arena w;
  // A creature that only moves an effect is missed.
  w.Orc().defFlags |= 1;
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  EXPECT_EQ(w.Printed(), (Lines{"--MISS"}));
  EXPECT_EQ(w.OrcAt()->hp, 20);
  EXPECT_EQ(w.game.ProvokeNPCAt(2, 1, 0), nullptr);
  EXPECT_EQ(w.Printed(), (Lines{"--MISS"}));
  EXPECT_EQ(w.game.ProvokeNPCAt(2, 1, 1), nullptr);
  EXPECT_EQ(w.Printed(), Lines{});
  w.Orc().defFlags = 0;
  EXPECT_EQ(w.game.ProvokeNPCAt(2, 1, 1), w.OrcAt());
  // Empty air.
  w.game.verbosity = 4;
  EXPECT_EQ(w.game.PCAttackAt(0, 0, 0), 2);
  EXPECT_EQ(w.Printed(), (Lines{" -- NOTHING!"}));
  // Paralysed arms: no attack, the prompt.
  w.game.verbosity = 2;
  w.game.PCCreature()->armsParalysis = 1;
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 1);
  EXPECT_EQ(w.Printed(), (Lines{" -- NOTHING!", "Can't attack (arms paralyzed)", "CMD: "}));
  w.game.PCCreature()->armsParalysis = 0;
  // A weapon that needs arrows.
  w.game.pc->ammoClass = 3;
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 1);
  EXPECT_EQ(w.Printed(), (Lines{" -- NOTHING!", "Ammo not readied!", "CMD: "}));
  w.game.pc->ammoClass2 = 3;
  w.game.pc->ammo = kArrows;
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 1);
  EXPECT_EQ(w.Printed(), (Lines{" -- NOTHING!", "Out of ammo!", "CMD: "}));
  CItem* arrows = w.game.pc->inventory->GetOrCreateItem(kArrows, kArrows);
  arrows->count = 2;
  SeedForRoll(50);
  EXPECT_EQ(w.game.PCAttackAt(2, 1, 0), 2);
  EXPECT_EQ(arrows->count, 1);
}

TEST(Unlock, DoorsKeysAndRefusals) {
  struct Case {
    const char* name;
    std::uint16_t doorKey;  // the door's own key, 0 any key
    int keysHeld;
    Lines lines;
    bool opened;
    int keysLeft;
    int brassHeld = 0, brassLeft = 0;  // a second kind of key, listed after the iron one
  } cases[] = {
      {"any key, used up", 0, 2, {}, true, 1},
      {"its own key, kept", kKey, 1, {"Unlocked with Iron key"}, true, 1},
      {"no key", 0, 0, {"NO KEY!", "CMD: "}, false, 0},
      {"not its key", kKey, 0, {"NO KEY WILL FIT!", "CMD: "}, false, 0},
      {"a used-up key hides no other key", 0, 0, {}, true, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena w;
    w.ItemDef(kBrassKey, "Brass Key", kItemKey, kKeyTile, 0);
    w.IDef(kDoor).refId = c.doorKey;
    CItem* key = w.game.pc->inventory->GetOrCreateItem(kKey, kKey);
    key->count = c.keysHeld;
    CItem* brass = w.game.pc->inventory->GetOrCreateItem(kBrassKey, kBrassKey);
    brass->count = c.brassHeld;
    EXPECT_EQ(w.game.UnlockAt(1, 2), 1);
    Lines lines = w.Printed();
    if (c.opened) {
      // The turn passes and prompts.
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), "CMD: ");
      lines.pop_back();
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(w.game.GetItemAt(1, 2, 0) == nullptr, c.opened);
    EXPECT_EQ(w.game.items->GetByIndex(1) == nullptr, c.opened);
    EXPECT_EQ(key->count, c.keysLeft);
    EXPECT_EQ(brass->count, c.brassLeft);
  }
}

TEST(Unlock, NothingToUnlockAndTheLockedDoorTile) {
  Arena w;
  // Gold is no door; neither is bare land.
  w.game.UnlockAt(2, 1);
  EXPECT_EQ(w.Printed(), (Lines{"NOTHING TO UNLOCK THERE!", "CMD: "}));
  w.game.UnlockAt(0, 0);
  EXPECT_EQ(w.Printed(), (Lines{"NOTHING TO UNLOCK THERE!", "CMD: "}));
  // A land tile whose effect is a locked door takes no key.
  CGEffect locked;
  locked.type = 3;
  w.game.effects = std::make_unique<CVPList>();
  w.game.effects->Init(4);
  w.game.effects->Set(1, &locked);
  w.tiles.GetByID(kLand)->value = 1;
  w.game.UnlockAt(0, 0);
  EXPECT_EQ(w.Printed(), (Lines{"NO KEY WILL FIT!", "CMD: "}));
  w.game.effects->Set(1, nullptr);
  w.tiles.GetByID(kLand)->value = 0;
}

TEST(Look, CreaturesItemsAndTheGround) {
  Arena w;
  CCreature* orc = w.OrcAt();
  orc->hp = 10;
  orc->aiMode = kAIStatic;
  EXPECT_EQ(w.game.LOOK(2, 1), 1);
  EXPECT_EQ(w.Printed(),
            (Lines{"Orc", "A green brute", "HP: 50%", "Behavior: Staying in place", "-- Gold (25)", "CMD: "}));
  // Conditions replace the behaviour.
  orc->attitude = 8;
  orc->sleep = 4;
  orc->legsParalysis = 1;
  w.game.LOOK(2, 1);
  EXPECT_EQ(w.Printed(), (Lines{"Orc", "A green brute", "HP: 50%", "Ally", "Sleeping", "Movement immobilized",
                                "-- Gold (25)", "CMD: "}));
  // A hidden item is not shown: the ground's name is.
  w.IDef(kDoor).itemFlags |= CItemDef::kFlagHidden;
  w.tiles.GetByID(kLand)->SetName("Grass");
  w.game.LOOK(1, 2);
  EXPECT_EQ(w.Printed(), (Lines{"Grass", "CMD: "}));
  w.game.encumbranceOn = 1;
  w.IDef(kGold).weight = 20;
  ASSERT_TRUE(w.game.RemoveCreature(orc));
  w.game.LOOK(2, 1);
  EXPECT_EQ(w.Printed(), (Lines{"Gold (25)", "Weight: 0.5", "CMD: "}));
  // 3,000,000 units of weight 1 weigh more than an int holds.
  w.IDef(kGold).weight = 1000;
  w.game.GetItemAt(2, 1, 0)->count = 3000000;
  w.game.LOOK(2, 1);
  EXPECT_EQ(w.Printed(), (Lines{"Gold (3000000)", "Weight: 3e+06", "CMD: "}));
  w.game.dark = 1;
  w.game.LOOK(2, 1);
  EXPECT_EQ(w.Printed(), (Lines{"DARKNESS!", "CMD: "}));
}

TEST(Look, AVehicleShowsItsHitPoints) {
  Arena w;
  w.VDef(kShip).description = MakeText("A tall ship");
  w.game.GetVehicleAt(4, 1, 0)->hp = 30;
  w.game.LOOK(4, 1);
  EXPECT_EQ(w.Printed(), (Lines{"Ship", "A tall ship", "HP: 30/40", "CMD: "}));
}

TEST(Look, ALookScriptWithoutItsNumberIsAnError) {
  Arena w;
  w.game.GetItemAt(1, 2, 0)->itemFlags |= CItem::kLookScript;
  EXPECT_EQ(w.game.LOOK(1, 2), 0);
  EXPECT_EQ(w.Printed(), (Lines{"Oak door", "ERROR (LOOK): Script ID missing"}));
}

TEST(Look, ALookScriptThatLeavesTheMapEndsTheLook) {
  Arena w;
  w.dir.Write("DATA1/script9.dat", "SCRIPT: 2\n10 Message \"The mirror pulls you in.\"\n20 Teleport 2 2 2\n");
  // A mirror with a look script lies on the door, which the look would come
  // to next on the map the script leaves.
  ASSERT_NE(w.LookScriptItem(kGold, 1, 2, 9), nullptr);
  EXPECT_EQ(w.game.LOOK(1, 2), 1);
  const Lines said = w.Printed();
  EXPECT_EQ(w.game.tileMap->mapId, 2);
  EXPECT_TRUE(std::find(said.begin(), said.end(), "The mirror pulls you in.") != said.end());
  EXPECT_TRUE(std::find(said.begin(), said.end(), "Oak door") == said.end());
}

// A key with a look script lies on a chest, which lies on the door. The
// script takes away what lies below the key: the look goes on with the
// next thing still in the cell.
TEST(Look, ALookScriptThatRemovesWhatLiesBelowGoesOnWithTheRest) {
  const struct {
    const char* name;
    const char* removes;  // the script's lines after its message
    Lines lines;
  } kCases[] = {
      {"the chest", "2 RemoveMapObj Item 3 -DELETE\n", {"Iron key", "The key glints.", "-- Oak door", "CMD: "}},
      {"the chest and the door", "2 RemoveMapObj Item 3 -DELETE\n3 RemoveMapObj Item 2 -DELETE\n",
       {"Iron key", "The key glints.", "CMD: "}},
      {"nothing", "", {"Iron key", "The key glints.", "-- Chest", "-- Oak door", "CMD: "}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Arena w;
    w.dir.Write("DATA1/script9.dat", std::string("SCRIPT: 3\n1 Message \"The key glints.\"\n") + c.removes);
    CItem* chest = w.game.CreateApplyItem(kChest, 1, 2);
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->listId, 3);
    ASSERT_NE(w.LookScriptItem(kKey, 1, 2, 9), nullptr);
    EXPECT_EQ(w.game.LOOK(1, 2), 1);
    EXPECT_EQ(w.Printed(), c.lines);
  }
}

// A bell with a look script lies on a pebble, which lies on the door. The
// script takes the pebble away and makes a gem on the cell, which takes the
// pebble's list id and its slot of the cell entries: the look goes on with
// the door alone, and neither the gem nor the bell above is listed again.
TEST(Look, ALookScriptThatReplacesWhatLiesBelowGoesOnWithWhatIsLeft) {
  Arena w;
  w.IDef(kKey).SetName("Bell");
  w.IDef(kArrows).SetName("Pebble");
  w.IDef(kBolts).SetName("Gem");
  w.dir.Write("DATA1/script9.dat",
              "SCRIPT: 3\n1 Message \"The bell rings.\"\n2 RemoveMapObj Item 3 -DELETE\n3 MakeMapObj Item 5 1 2\n");
  CItem* pebble = w.game.CreateApplyItem(kArrows, 1, 2);
  ASSERT_NE(pebble, nullptr);
  ASSERT_EQ(pebble->listId, 3);
  ASSERT_NE(w.LookScriptItem(kKey, 1, 2, 9), nullptr);
  EXPECT_EQ(w.game.LOOK(1, 2), 1);
  EXPECT_EQ(w.Printed(), (Lines{"Bell", "The bell rings.", "-- Oak door", "CMD: "}));
  const CItem* gem = w.game.GetItemAt(1, 2, 0);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->defId, kBolts);
  EXPECT_EQ(gem->listId, 3);
}

// A bell (4) with a look script lies on a pebble (3), which lies on the
// door. The script moves the bell away, moves the pebble above the bell,
// moves the hero on the map or ends the game: each thing of the cell is
// looked at once, in the order the look found them, and a game that ended
// prints no more and no prompt.
TEST(Look, ALookScriptThatMovesThingsOrEndsTheGame) {
  const struct {
    const char* name;
    const char* script;  // the lines after the bell's message
    Lines lines;
    int heroX = 1, heroY = 1;
  } kCases[] = {
      {"the bell moves itself away", "2 MoveMapObj Item 4 3 3\n",
       {"Bell", "The bell rings.", "-- Pebble", "-- Oak door", "CMD: "}},
      {"the bell moves the pebble above itself", "2 MoveMapObj Item 3 1 2\n",
       {"Bell", "The bell rings.", "-- Pebble", "-- Oak door", "CMD: "}},
      {"the bell moves the hero on the map", "2 Teleport 0 3 3\n",
       {"Bell", "The bell rings.", "-- Pebble", "-- Oak door", "CMD: "}, 3, 3},
      {"the bell wins the game", "2 Win\n3 TurnResults -WIN\n", {"Bell", "The bell rings.", "You have won!"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Arena w;
    w.IDef(kKey).SetName("Bell");
    w.IDef(kArrows).SetName("Pebble");
    int lines = 2;
    for (const char* p = c.script; *p; ++p) lines += *p == '\n';
    w.dir.Write("DATA1/script9.dat",
                "SCRIPT: " + std::to_string(lines) + "\n1 Message \"The bell rings.\"\n" + c.script);
    CItem* pebble = w.game.CreateApplyItem(kArrows, 1, 2);
    ASSERT_NE(pebble, nullptr);
    ASSERT_EQ(pebble->listId, 3);
    CItem* bell = w.LookScriptItem(kKey, 1, 2, 9);
    ASSERT_NE(bell, nullptr);
    ASSERT_EQ(bell->listId, 4);
    EXPECT_EQ(w.game.LOOK(1, 2), 1);
    EXPECT_EQ(w.Printed(), c.lines);
    EXPECT_EQ(w.game.pcX, c.heroX);
    EXPECT_EQ(w.game.pcY, c.heroY);
  }
}

// The commands, with direction keys.
using CombatKeys = KeyFixture;

TEST_F(CombatKeys, CommandsReadTheirDirection) {
  Arena w;
  ASSERT_NE(w.OrcAt(), nullptr);
  Key(plat::kVkRight);
  SeedForRoll(50);
  EXPECT_EQ(w.game.AttackOH(), 1);
  Lines lines = w.Printed();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "ATTACK--EAST--HIT!!! (85% Orc)");
  EXPECT_EQ(w.game.missSound, 4);
  EXPECT_EQ(w.game.hitSound, 5);
  // A cancelled direction spends nothing.
  Key('Q');
  EXPECT_EQ(w.game.AttackOH(), 1);
  EXPECT_EQ(w.Printed(), (Lines{"ATTACK--NOTHING!", "CMD: "}));
  Key(plat::kVkSpace);
  EXPECT_EQ(w.game.UnlockOH(), 1);
  EXPECT_EQ(w.Printed(), (Lines{"UNLOCK DIRECTION-NOT HERE!", "CMD: "}));
  Key(plat::kVkSpace);
  EXPECT_EQ(w.game.LookOH(), 1);
  EXPECT_EQ(w.Printed(), (Lines{"LOOK -- HERE -- NOTHING!", "CMD: "}));
  // First person, facing east: ahead is the orc, behind is nothing.
  w.game.facing = 1;
  Key(plat::kVkUp);
  w.game.LookFP();
  lines = w.Printed();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "LOOK -- AHEAD -- Orc");
  Key(plat::kVkDown);
  w.game.LookFP();
  EXPECT_EQ(w.Printed(), (Lines{"LOOK -- NOTHING!", "CMD: "}));
  w.game.facing = 2;
  w.game.UnlockFP();
  EXPECT_EQ(w.Printed(), (Lines{"UNLOCK", "NO KEY!", "CMD: "}));
}

}  // namespace
}  // namespace orvel
