// Readying and wearing: the combat values of the player's own creature
// definition as weapons, ammunition, shields and armour come and go.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/equipment.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Readies, wears and takes off items through DoReady and DoWear and compares the player's combat
// values after the steps. These ids are the places of the items in the definition table that
// EquipGame builds afresh for each test. The natural attack is held twice, as base values in the
// CPC and as current values in its creature definition; weapons are worked out from the first and
// written to the second. Tests chain several steps on one fixture, so each expected value depends
// on what is still equipped.
enum : std::uint16_t { kSword = 1, kAxe, kShield, kBow, kArrows, kMail, kBolts };

struct EquipGame {
  EquipGame() {
    game.itemDefs = std::make_unique<CVPList>();
    // Ids 8 and 9 stay empty. Tests use 8 either for an extra definition of their own or as a slot
    // value that names nothing.
    game.itemDefs->Init(9);
    Weapon(kSword, "Sword", 2, 1, 8, 3, 0);
    CItemDef& axe = Weapon(kAxe, "Axe", 1, 2, 6, 2, 0);
    axe.itemFlags |= CItemDef::kFlagTwoHanded;
    axe.ndMult = 50;
    // The bow and the arrows share ammunition class 1 and the bolts have class 2, which gives a
    // matching and a mismatched pair.
    CItemDef& bow = Weapon(kBow, "Bow", 1, 1, 6, 0, 1);
    bow.range = 4;
    bow.attackDelay = 2;
    bow.rangeFX = 3;
    Def(kShield, "Buckler", kItemShield).acBonus = 2;
    CItemDef& arrows = Def(kArrows, "Arrows", kItemAmmo);
    arrows.ammoClass = 1;
    arrows.abBonus = 1;
    arrows.dmgBonus = 1;
    arrows.range = 2;
    arrows.effect = 9;
    CItemDef& bolts = Def(kBolts, "Bolts", kItemAmmo);
    bolts.ammoClass = 2;
    bolts.dmgBonus = 5;
    CItemDef& mail = Def(kMail, "Mail", kItemArmor);
    mail.itemFlags |= CItemDef::kFlagArmor;
    mail.acBonus = 5;
    game.pc = std::make_unique<CPC>();
    EXPECT_EQ(game.pc->Init(), 1);
    CPC& pc = *game.pc;
    // These must agree with the creature definition's values below; otherwise taking a weapon away
    // would not lead back to the starting values.
    pc.baseAB = 4;
    pc.baseDmgCount = 1;
    pc.baseDmgSides = 3;
    pc.baseDmgBonus = 6;
    CCreatureDef& d = *pc.creatureDef;
    d.ac = 10;
    d.ab = 4;
    d.dmgCount = 1;
    d.dmgSides = 3;
    d.dmgBonus = 6;
    // Drops whatever the setup printed, so that a test can compare the captured lines exactly.
    ClearCapturedText();
  }
  CItemDef& Def(std::uint16_t id, const char* name, std::uint8_t kind) {
    auto* def = new CItemDef;
    def->id = id;
    def->SetName(name);
    def->kind = kind;
    // The table holds this same object, so a change made through the returned reference or through
    // D is what the game reads next.
    game.itemDefs->Set(id, def);
    return *def;
  }
  CItemDef& Weapon(std::uint16_t id, const char* name, int ab, int count, int sides, int bonus, int ammoClass) {
    CItemDef& w = Def(id, name, kItemWeapon);
    w.itemFlags |= CItemDef::kFlagWeapon;
    w.abBonus = static_cast<std::uint16_t>(ab);
    w.dmgCount = static_cast<std::uint16_t>(count);
    w.dmgSides = static_cast<std::uint16_t>(sides);
    w.dmgBonus = static_cast<std::int16_t>(bonus);
    w.ammoClass = static_cast<std::uint8_t>(ammoClass);
    return w;
  }
  CItemDef* D(std::uint16_t id) { return static_cast<CItemDef*>(game.itemDefs->Get(id)); }
  // AC, AB, dice, damage base, range, delay, missile effect, attack effect.
  std::vector<int> Values() {
    // These are the stored fields as they are; the test with values below 0 asks ArmourClass() and
    // AttackBonus() for AC and attack bonus instead.
    const CCreatureDef& d = *game.pc->creatureDef;
    return {d.ac, d.ab, d.dmgCount, d.dmgSides, d.dmgBonus, d.range, d.attackDelay, d.rangeFX, d.arEffect};
  }
  CGame game;
};

using V = std::vector<int>;

TEST(Equipment, WeaponsReplaceTheNaturalAttackAndUnreadyingRestoresIt) {
  EquipGame g;
  const V natural = g.Values();
  ASSERT_EQ(g.game.DoReady(g.D(kSword), kSlotWeapon), 1);
  // Attack bonus 4 + 2 = 6, and damage base 6 + 3 = 9 with the sword's own dice of 1 and 8.
  EXPECT_EQ(g.Values(), (V{10, 6, 1, 8, 9, 0, 0, 0, 0}));
  // NDMULT 50 keeps half the damage base 6: 3 + 2.
  ASSERT_EQ(g.game.DoReady(g.D(kAxe), kSlotWeapon), 1);
  // The attack bonus is 4 + 1 = 5, not 6 + 1: a new weapon starts from the natural values and not
  // from those of the weapon it replaces.
  EXPECT_EQ(g.Values(), (V{10, 5, 2, 6, 5, 0, 0, 0, 0}));
  ASSERT_EQ(g.game.DoReady(g.D(kBow), kSlotWeapon), 1);
  EXPECT_EQ(g.Values(), (V{10, 5, 1, 6, 6, 4, 2, 3, 0}));
  EXPECT_EQ(g.game.pc->ammoClass, 1);
  ASSERT_EQ(g.game.DoReady(nullptr, kSlotWeapon), 1);
  EXPECT_EQ(g.Values(), natural);
  EXPECT_EQ(g.game.pc->weapon, 0);
  EXPECT_EQ(g.game.pc->ammoClass, 0);
  EXPECT_STREQ(g.game.GetSlotItemName(kSlotWeapon), "Hands");
}

// A natural damage bonus below 0 stays signed through readying and
// unreadying; the kept share truncates toward zero.
TEST(Equipment, ANegativeDamageBonusStaysNegative) {
  EquipGame g;
  // Both copies are set, since the base value feeds the sum for each weapon and the other is the
  // current value it replaces.
  g.game.pc->baseDmgBonus = -3;
  g.game.pc->creatureDef->dmgBonus = -3;
  CItemDef& knife = g.Weapon(kBolts + 1, "Knife", 0, 1, 4, -2, 0);
  // The order matters little to the sums, since each starts again from -3, but the last row must
  // follow a weapon to show the way back. Rounding the axe's -1.5 down to -2 would give 0 instead
  // of 1.
  const struct {
    CItemDef* weapon;
    int bonus;
  } cases[] = {
      {g.D(kAxe), 1},      // -3 x 50 / 100 = -1, plus 2
      {g.D(kSword), 0},    // -3 + 3
      {&knife, -5},        // -3 - 2
      {nullptr, -3},       // the natural attack again
  };
  for (const auto& c : cases) {
    ASSERT_EQ(g.game.DoReady(c.weapon, kSlotWeapon), 1);
    EXPECT_EQ(g.Values()[4], c.bonus) << (c.weapon ? c.weapon->name.get() : "none");
  }
}

// Bonuses below 0 (a file's -3 is its 16 bits) lower the AC and attack
// bonus, below 0 too, and each step back undoes its own step exactly.
TEST(Equipment, BonusesBelowZeroLowerTheValuesAndComeOffExactly) {
  EquipGame g;
  CCreatureDef& d = *g.game.pc->creatureDef;
  d.ac = 1;
  CItemDef& rags = g.Def(kBolts + 1, "Rags", kItemArmor);
  rags.itemFlags |= CItemDef::kFlagArmor;
  // Stored as 65533. Only reading it back as a signed 16-bit number gives -3 again.
  rags.acBonus = static_cast<std::uint16_t>(-3);
  g.D(kShield)->acBonus = static_cast<std::uint16_t>(-2);
  g.D(kSword)->abBonus = static_cast<std::uint16_t>(-7);
  g.D(kArrows)->abBonus = static_cast<std::uint16_t>(-2);
  using Step = std::function<int()>;
  // Each row builds on the ones before. The rags take AC from 1 to -2 and the buckler to -4. The
  // sword makes the attack bonus 4 - 7 = -3, and the bow gives 4 + 1 = 5 because the sword's -7
  // has gone. The mail replaces the rags: -2 + 3 + 5 = 6.
  const struct {
    const char* name;
    Step step;
    int ac, ab;
  } steps[] = {
      {"rags", [&] { return g.game.DoWear(&rags); }, -2, 4},
      {"buckler", [&] { return g.game.DoReady(g.D(kShield), kSlotShield); }, -4, 4},
      {"sword", [&] { return g.game.DoReady(g.D(kSword), kSlotWeapon); }, -4, -3},
      {"bow", [&] { return g.game.DoReady(g.D(kBow), kSlotWeapon); }, -4, 5},
      {"arrows", [&] { return g.game.DoReady(g.D(kArrows), kSlotAmmo); }, -4, 3},
      {"no arrows", [&] { return g.game.DoReady(nullptr, kSlotAmmo); }, -4, 5},
      {"no weapon", [&] { return g.game.DoReady(nullptr, kSlotWeapon); }, -4, 4},
      {"no buckler", [&] { return g.game.DoReady(nullptr, kSlotShield); }, -2, 4},
      {"mail", [&] { return g.game.DoWear(g.D(kMail)); }, 6, 4},
      {"no armour", [&] { return g.game.DoWear(nullptr); }, 1, 4},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(s.step(), 1);
    EXPECT_EQ(d.ArmourClass(), s.ac);
    EXPECT_EQ(d.AttackBonus(), s.ab);
  }
  EXPECT_EQ(d.ac, 1);
  EXPECT_EQ(d.ab, 4);
}

// The player's sums stop at the signed 16-bit limits.
TEST(Equipment, TheSumsStopAtTheirLimits) {
  EquipGame g;
  CCreatureDef& d = *g.game.pc->creatureDef;
  d.ac = 32000;
  g.D(kMail)->acBonus = 5000;
  ASSERT_EQ(g.game.DoWear(g.D(kMail)), 1);
  // 32000 + 5000 would be 37000, beyond the signed 16-bit range.
  EXPECT_EQ(d.ac, 32767);
  ASSERT_EQ(g.game.DoWear(nullptr), 1);
  // The full 5000 is taken off the limited sum, which gives 27767. The 4233 cut off at the limit
  // does not come back, so AC does not return to 32000.
  EXPECT_EQ(d.ac, 32767 - 5000);
}

TEST(Equipment, AmmunitionAddsOnlyToAWeaponOfItsClass) {
  EquipGame g;
  const V natural = g.Values();
  // Arrows without a bow: the slot is set, the attack is not.
  ASSERT_EQ(g.game.DoReady(g.D(kArrows), kSlotAmmo), 1);
  EXPECT_EQ(g.game.pc->ammo, kArrows);
  EXPECT_EQ(g.game.pc->ammoClass2, 1);
  EXPECT_EQ(g.Values(), natural);
  ASSERT_EQ(g.game.DoReady(g.D(kBow), kSlotWeapon), 1);
  // The arrows already in their slot count as soon as a weapon of their class arrives: attack
  // bonus 4 + 1 + 1, damage base 6 + 0 + 1, range 4 + 2, and attack effect 9.
  EXPECT_EQ(g.Values(), (V{10, 6, 1, 6, 7, 6, 2, 3, 9}));
  // Bolts of another class: the bow shoots without them.
  ASSERT_EQ(g.game.DoReady(g.D(kBolts), kSlotAmmo), 1);
  // The arrows' share comes off and the bolts' damage bonus of 5 is not added.
  EXPECT_EQ(g.Values(), (V{10, 5, 1, 6, 6, 4, 2, 3, 0}));
  // Puts matching arrows back first, so that emptying the slot has something to undo.
  ASSERT_EQ(g.game.DoReady(g.D(kArrows), kSlotAmmo), 1);
  ASSERT_EQ(g.game.DoReady(nullptr, kSlotAmmo), 1);
  EXPECT_EQ(g.Values(), (V{10, 5, 1, 6, 6, 4, 2, 3, 0}));
  EXPECT_EQ(g.game.pc->ammo, 0);
  EXPECT_EQ(g.game.pc->ammoClass2, 0);
}

TEST(Equipment, ShieldsArmourAndTwoHands) {
  EquipGame g;
  ASSERT_EQ(g.game.DoReady(g.D(kShield), kSlotShield), 1);
  ASSERT_EQ(g.game.DoWear(g.D(kMail)), 1);
  // 10 + 2 for the buckler + 5 for the mail.
  EXPECT_EQ(g.Values()[0], 17);
  // A two-handed weapon puts the shield away.
  ASSERT_EQ(g.game.DoReady(g.D(kAxe), kSlotWeapon), 1);
  EXPECT_EQ(g.game.pc->shield, 0);
  // Putting the shield away must also take its 2 off the AC, leaving 10 + 5.
  EXPECT_EQ(g.Values()[0], 15);
  // And a shield puts the two-handed weapon away.
  ASSERT_EQ(g.game.DoReady(g.D(kShield), kSlotShield), 1);
  EXPECT_EQ(g.game.pc->weapon, 0);
  EXPECT_EQ(g.Values(), (V{17, 4, 1, 3, 6, 0, 0, 0, 0}));
  ASSERT_EQ(g.game.DoReady(g.D(kShield), kSlotShield), 1);  // again: no double AC
  EXPECT_EQ(g.Values()[0], 17);
  EXPECT_STREQ(g.game.GetSlotItemName(kSlotShield), "Buckler");
  ASSERT_EQ(g.game.DoReady(nullptr, kSlotShield), 1);
  ASSERT_EQ(g.game.DoWear(nullptr), 1);
  EXPECT_EQ(g.Values()[0], 10);
  EXPECT_STREQ(g.game.GetSlotItemName(kSlotArmour), "Skin");
  EXPECT_STREQ(g.game.GetSlotItemName(kSlotShield), "None");
  EXPECT_STREQ(g.game.GetSlotItemName(kSlotSpell), "None");
  EXPECT_STREQ(g.game.GetSlotItemName(3), "None");
}

TEST(Equipment, MissingDefinitionsAndBadSlots) {
  EquipGame g;
  g.game.pc->shield = 8;  // slots naming no definition
  g.game.pc->armour = 8;
  // Readying the two-handed axe has to put shield 8 away first, and that definition cannot be
  // found, so the call fails. DoWear fails in the same way over the old armour 8.
  EXPECT_EQ(g.game.DoReady(g.D(kAxe), kSlotWeapon), 0);
  EXPECT_EQ(g.game.DoWear(g.D(kMail)), 0);
  EXPECT_EQ(g.game.DoReady(g.D(kSword), 5), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (Ready): Could not get definition object (8)",
                                        "ERROR (DoWear): Could not get definition object (8)",
                                        "ERROR (DoReady): Invalid type (5)"}));
  // The failed calls leave the AC untouched.
  EXPECT_EQ(g.Values()[0], 10);
  EXPECT_STREQ(g.game.GetItemDefName(0), "None");
  EXPECT_STREQ(g.game.GetItemDefName(kMail), "Mail");
  // The n-th definition of a selection.
  EXPECT_EQ(g.game.GetNthItemDef(20, 3), g.D(kShield));
  EXPECT_EQ(g.game.GetNthItemDef(7, 1), g.D(kMail));
  // Counting starts at 1 and follows the ids: the arrows, 5, are the first ammunition and the
  // bolts, 7, the second.
  EXPECT_EQ(g.game.GetNthItemDef(kItemAmmo, 2), g.D(kBolts));
  EXPECT_EQ(g.game.GetNthItemDef(6, 4), nullptr);
}

}  // namespace
}  // namespace orvel
