// The player's attributes are signed: one below 1 (from a template, a class
// modifier or a script) lowers what each rule derives from it, with integer
// halving and division truncated toward zero, instead of counting as a
// number near 65,536.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/random.h"
#include "framework/vp_list.h"
#include "rules/classes.h"
#include "rules/g_effect.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;

using SignedAttributes = KeyFixture;

// The roll and the modified roll of "Find/disarm trap roll: R  Modified: M";
// a critical roll prints no such line.
bool TrapRoll(const std::vector<std::string>& lines, int* roll, int* modified) {
  for (const std::string& line : lines)
    if (std::sscanf(line.c_str(), "Find/disarm trap roll: %d  Modified: %d", roll, modified) == 2) return true;
  return false;
}

TEST_F(SignedAttributes, EachRuleReadsThemSigned) {
  constexpr int kTrap = 12;
  struct Case {
    const char* name;
    std::vector<std::pair<EPCAttribute, int>> attributes;
    std::function<double(ThingsWorld&)> read;
    double expected;
  };
  auto boarded = [](ThingsWorld& w) {
    w.game.pcAttribMod = 1;
    EXPECT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
    return w.game.pc->vehicleAC;
  };
  auto spellPoints = [](std::uint8_t spAttrib, std::uint8_t percent) {
    return [spAttrib, percent](ThingsWorld& w) {
      static CClassDef cls;
      cls.spAttrib = spAttrib;
      w.game.pc->classDef = &cls;
      return static_cast<double>(CalcClassSPBonus(w.game.pc.get(), percent));
    };
  };
  // Skill x (level + 1) + INT / 10 + DEX / 5 added to the roll (or the
  // modified roll itself); the trap's save of 255 is never reached, so the
  // trap goes off.
  auto trapRoll = [&](std::int32_t level, bool modifiedRoll) {
    return [&, level, modifiedRoll](ThingsWorld& w) {
      static CClassDef cls;
      cls.traps = 1;
      w.game.pc->classDef = &cls;
      w.game.pc->level = level;
      w.game.verbosity = 3;
      auto* trap = new CGEffect;
      trap->type = kEffectPower;
      auto power = std::make_unique<CPower>();
      power->save = 255;
      trap->SetPower(std::move(power));
      w.game.effects = std::make_unique<CVPList>();
      w.game.effects->Init(16);
      w.game.effects->Set(kTrap, trap);
      Key('A');  // for a pause, should the trap be disarmed
      int roll = 0, modified = 0;
      for (unsigned seed = 1; seed < 50; ++seed) {
        SetRandomSeed(seed);
        TakeCapturedLines();
        w.game.SpringOrDisarmTrap(kTrap);
        if (TrapRoll(TakeCapturedLines(), &roll, &modified)) break;
      }
      w.game.effects->FreeContents<CGEffect>();
      w.game.effects.reset();
      return static_cast<double>(modifiedRoll ? modified : modified - roll);
    };
  };
  const Case cases[] = {
      // The ship's AC 2 + pcAttribMod 1 + (INT + DEX) / 2.
      {"vehicle defence on boarding", {{kINT, -3}, {kDEX, 12}}, boarded, 2 + 1 + 9 / 2},
      {"vehicle defence, both below 0", {{kINT, -3}, {kDEX, -4}}, boarded, 2 + 1 + (-7) / 2},
      {"vehicle defence after a change",
       {{kINT, -3}, {kDEX, 12}},
       [&](ThingsWorld& w) {
         boarded(w);
         EXPECT_EQ(w.game.AdjustAttrib(kDEX, 1), 1);
         return static_cast<double>(w.game.pc->vehicleAC);
       },
       2 + 1 + 10 / 2},
      // 1 - x * 0.005 with x = (CHA + INT) * 0.5.
      {"price factor",
       {{kCHA, -3}, {kINT, 10}},
       [](ThingsWorld& w) { return static_cast<double>(w.game.GetPriceFactor(0)); },
       1.0 - 3.5 * 0.005},
      // INT or WIS x percent / 100, percent 0 counting as 100.
      {"spell points from INT", {{kINT, -3}}, spellPoints(1, 50), -1},
      {"spell points from WIS", {{kWIS, -5}}, spellPoints(2, 0), -5},
      {"trap-finding roll", {{kINT, -30}, {kDEX, -10}}, trapRoll(0, false), 1 * (0 + 1) + (-30) / 10 + (-10) / 5},
      // A saved level as large as an int holds: the sum stops at the top.
      {"trap-finding roll at the largest level", {}, trapRoll(INT32_MAX, true), INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThingsWorld w;
    for (const auto& [attribute, value] : c.attributes)
      w.game.pc->attributes[attribute] = static_cast<std::int16_t>(value);
    EXPECT_NEAR(c.read(w), c.expected, 1e-6);
  }
}

// PCATTRIBMOD is a signed amount: a scenario's -5 lowers the price factor's
// sum and the defence a boarded vehicle gives, instead of adding 65,531.
TEST_F(SignedAttributes, TheScenarioAttributeModifierIsSigned) {
  struct Case {
    const char* name;
    int attribMod;
    std::function<double(ThingsWorld&)> read;
    double expected;
  };
  auto boarded = [](ThingsWorld& w) {
    EXPECT_EQ(w.game.BoardVehicle(w.game.CreateVehicle(kShip)), 1);
    return static_cast<double>(w.game.pc->vehicleAC);
  };
  auto factor = [](ThingsWorld& w) { return static_cast<double>(w.game.GetPriceFactor(0)); };
  const Case cases[] = {
      // The ship's AC 2 + PCATTRIBMOD + (INT 15 + DEX 12) / 2.
      {"vehicle defence", -5, boarded, 2 - 5 + 27 / 2},
      {"vehicle defence at the bottom", -32768, boarded, 2 - 32768 + 27 / 2},
      // 1 - x * 0.005 with x = (CHA 10 + INT 15) * 0.5 + PCATTRIBMOD.
      {"price factor", -5, factor, 1.0 - (12.5 - 5) * 0.005},
      {"price factor at the bottom", -32768, factor, 1.0 - (12.5 - 32768) * 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThingsWorld w;
    w.game.pc->attributes[kCHA] = 10;
    w.game.pcAttribMod = static_cast<std::int16_t>(c.attribMod);
    EXPECT_NEAR(c.read(w), c.expected, 1e-3);
  }
}

}  // namespace
}  // namespace orvel
