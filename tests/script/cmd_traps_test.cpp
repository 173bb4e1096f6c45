// Traps, damage and ability checks run from scripts over a small map: a
// player with 20 hit points and an orc with 20 east of him. Each case is one
// script whose markers show where it stopped, with the lines it prints and
// the hit points left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/script_commands.h"
#include "tests/rules/things_world.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Each case gets a new one, so hit points and deaths start afresh. Definitions are changed before
// the map is loaded and the orc's own hit points after it, since only loading puts him on the map.
struct TrapWorld : ThingsWorld {
  TrapWorld() : ThingsWorld("CLIST: 2\nC: 1 2 2 1\nEND\nVLIST: 2\nV: 1 1 4 1\nEND\n") {
    CCreatureDef& orc = *static_cast<CCreatureDef*>(game.creatureDefs->GetByIndex(1));
    orc.maxHP = 20;
    orc.saveFort = 50;
    orc.pLevel = 3;
    CCreatureDef& me = *game.pc->creatureDef;
    me.SetName("Hero");
    me.maxHP = 25;
    me.saveRef = 40;
    // The player's creature exists before the map is loaded, so his hit points can be set here.
    // Loading and placing do not reset them, and the cases count down from this 20.
    game.pc->creature->hp = 20;
    game.pc->attributes[kSTR] = 10;
    EXPECT_EQ(game.LoadMap(1), 1);
    game.pcX = 1;
    game.pcY = 1;
    game.PlacePCCreature();
    game.displayOn = 0;
    Orc()->hp = 20;
    TakeCapturedLines();
    ClearCapturedText();
  }
  // Looks the orc up each time instead of keeping a pointer, because a kill takes him off the map.
  // The answer is then null, which the runner turns into -1.
  CCreature* Orc() { return game.creatures ? static_cast<CCreature*>(game.creatures->GetByIndex(0)) : nullptr; }
  Lines Run(const std::string& body) { return RunLines(body); }
};

// A kill gives experience, and the fixture's player has no class to check.
constexpr const char* kNoClass = "WARNING (ApplyXP): Could not check level up (no class)";
constexpr const char* kRunFailed = "ERROR (RunScript): Could not run script";

// One script with its lines and both sides' hit points. Both are compared even where the script
// touches only one of them, so damage to the wrong creature shows.
struct Case {
  const char* name;
  std::function<void(TrapWorld&)> setup;  // may be empty
  const char* script;
  // An entry may end in * where a roll appears in the line; see Matches.
  Lines expected;
  // Read from the player's own creature, so it stays 20 when a vehicle takes the damage.
  int pcHp;
  int orcHp;  // -1: the orc has left the map
};

// One-sided dice make the damage exact: 3d1+2 is 3 + 2 = 5 and takes 20 to 15. Rolled checks use
// 0, which passes, or 999, which misses, so that no roll decides a case. A marker reading never
// shows that the script must end before it. Hit points stop at 0, as when 30 is taken from 20, and
// 0d0+-4 counts as 0 and not as healing. With -NOANR the dead orc stays on the map with 0 hit
// points; otherwise he is removed, which reads as -1.
const Case kCases[] = {
    // Trap: saves, evasion, dice and death.
    {"trap dice hurt", nullptr, "10 M a\n20 Trap 3d1+2\n30 M b\n",
     {"a", "You take 5 point(s) of damage!", "b"}, 15, 20},
    {"trap evaded", nullptr, "10 Trap 3d1+2 R 0\n20 M b\n", {"Evaded!", "b"}, 20, 20},
    {"trap save missed", nullptr, "10 Trap 2d1+0 F 999\n20 M b\n", {"You take 2 point(s) of damage!", "b"}, 18, 20},
    {"trap empty save word rolls nothing", nullptr, "10 Trap 1d1+0 \"\" 999\n20 M b\n",
     {"You take 1 point(s) of damage!", "b"}, 19, 20},
    {"trap that kills ends the script", nullptr, "10 Trap 30d1+0\n20 M never\n",
     {"You take 30 point(s) of damage!"}, 0, 20},
    {"trap death", nullptr, "10 Trap DEATH\n20 M never\n", {"You are killed!"}, 0, 20},
    {"trap negative roll does not heal", nullptr, "10 Trap 0d0+-4\n20 M b\n",
     {"You take 0 point(s) of damage!", "b"}, 20, 20},
    {"trap two arguments", nullptr, "10 M a\n20 Trap 1d1 F\n30 M never\n",
     {"a", "SCRIPT ERROR (Trap): Argument underrun", "SCRIPT ERROR: Line 1", kRunFailed}, 20, 20},
    {"trap bad save", nullptr, "10 Trap 1d1 X 5\n", {"SCRIPT ERROR (Trap): Invalid save type \"X\"", "SCRIPT ERROR: Line 0", kRunFailed},
     20, 20},
    {"trap bad amount", nullptr, "10 Trap lots\n",
     {"SCRIPT ERROR (Trap): Invalid amount argument \"lots\"", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    // Damage: numbers, percentages, dice, options, the vehicle.
    {"damage percent", nullptr, "10 Damage 10% -NOFX\n20 Damage 1% -NOFX\n30 M b\n",
     {"You take 2 point(s) of damage!", "You take 1 point(s) of damage!", "b"}, 17, 20},
    {"damage nothing below one", nullptr, "10 Damage 0\n20 Damage -3\n30 M b\n", {"b"}, 20, 20},
    {"damage dice quietly", nullptr, "10 Damage 4d1+1 -NOMESSAGE -SOUND\n20 M b\n", {"b"}, 15, 20},
    {"damage that kills ends the script", nullptr, "10 Damage 25\n20 M never\n",
     {"You take 25 point(s) of damage!"}, 0, 20},
    {"damage death goes on when asked", nullptr, "10 Damage DEATH -DEATHCONT\n20 M b\n", {"You are killed!", "b"}, 0,
     20},
    {"damage hurts the boarded vehicle", [](TrapWorld& w) {
       w.game.pc->vehicle.reset(w.game.CreateVehicle(kShip));
       // 12 less 5 leaves the 7 printed as HP:7. The next 9 is more than that, which ends the
       // script, and the player aboard keeps his 20.
       w.game.pc->vehicle->hp = 12;
     },
     "10 Damage 5\n20 Damage 9\n30 M never\n",
     {"Your Ship takes 5 point(s) of damage! (HP:7)", "Your Ship takes 9 point(s) of damage!"}, 20, 20},
    {"damage bad option", nullptr, "10 Damage 5 -LOUD\n",
     {"SCRIPT ERROR (Damage): Invalid option: -LOUD", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"damage no argument", nullptr, "10 Damage\n", {"SCRIPT ERROR (Damage): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed},
     20, 20},
    // CreatureDamage: by id, the script's creature, death and the health check.
    {"creature damage by id", nullptr, "10 CreatureDamage 1 6 -NOFX\n20 M b\n", {"Orc takes 6 point(s) of damage!", "b"},
     20, 14},
    {"creature damage kills", nullptr, "10 CreatureDamage 1 50% -NOFX -NOMESSAGE\n20 CreatureDamage 1 99 -NOFX\n30 M b\n",
     {"Orc takes 99 point(s) of damage!", "Orc KILLED!", kNoClass, "b"}, 20, -1},
    {"creature death without the check stays", nullptr, "10 CreatureDamage 1 DEATH -NOANR\n20 M b\n", {"b"}, 20, 0},
    // The killed creature was the script's own: a later line cannot reach it.
    {"script creature killed then gone", [](TrapWorld& w) { w.game.scriptCreature = w.Orc(); },
     "10 CreatureDamage 0 DEATH -NOFX\n20 M b\n30 CreatureDamage 0 1\n40 M never\n",
     {"Orc KILLED!", kNoClass, "b", "SCRIPT ERROR (CreatureDamage): Could not get creature 0", "SCRIPT ERROR: Line 2", kRunFailed}, 20, -1},
    {"creature damage missing creature", nullptr, "10 CreatureDamage 7 1\n",
     {"SCRIPT ERROR (CreatureDamage): Could not get creature 7", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"creature damage bad option", nullptr, "10 CreatureDamage 1 1 -DEATHCONT\n",
     {"SCRIPT ERROR (CreatureDamage): Invalid option: -DEATHCONT", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"creature damage underrun", nullptr, "10 CreatureDamage 1\n",
     {"SCRIPT ERROR (CreatureDamage): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    // AbilCheck: a pass jumps, a miss goes on, the check lines.
    {"abil pass and miss", nullptr, "10 AbilCheck STR 0 30\n20 M skipped\n30 AbilCheck W 999 0\n40 M b\n", {"b"}, 20,
     20},
    {"abil lines at verbosity 3", [](TrapWorld& w) { w.game.verbosity = 3; },
     "10 AbilCheck PER 999 0\n20 AbilCheck PER 999 0 -V\n30 AbilCheck PILOT 999 0 -S\n40 M b\n",
     {"Abil: PER  Roll: *", "b"}, 20, 20},
    {"abil bad type", nullptr, "10 AbilCheck DEX 0 0\n",
     {"SCRIPT ERROR (AbilCheck): Invalid type \"DEX\"", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"abil bad tag", nullptr, "10 AbilCheck STR 0 77\n",
     {"SCRIPT ERROR (AbilCheck): Invalid tag 77", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"abil bad option", nullptr, "10 AbilCheck STR 0 0 -Q\n",
     {"SCRIPT ERROR (AbilCheck): Invalid option: -Q", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"abil underrun", nullptr, "10 AbilCheck STR 0\n", {"SCRIPT ERROR (AbilCheck): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed},
     20, 20},
    // CreatureAbilCheck.
    {"creature abil pass and miss", nullptr,
     "10 CreatureAbilCheck 1 POWER 0 30\n20 M skipped\n30 CreatureAbilCheck 1 F 999 0 extra\n40 M b\n", {"b"}, 20, 20},
    {"creature abil bad type", nullptr, "10 CreatureAbilCheck 1 STR 0 0\n",
     {"SCRIPT ERROR (CreatureAbilCheck): Invalid type \"STR\"", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"creature abil missing creature", nullptr, "10 CreatureAbilCheck 0 F 0 0\n",
     {"SCRIPT ERROR (CreatureAbilCheck): Could not get creature 0", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"creature abil bad tag", nullptr, "10 CreatureAbilCheck 1 F 0 55\n",
     {"SCRIPT ERROR (CreatureAbilCheck): Invalid tag 55", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
    {"creature abil underrun", nullptr, "10 CreatureAbilCheck 1 F 0\n",
     {"SCRIPT ERROR (CreatureAbilCheck): Argument underrun", "SCRIPT ERROR: Line 0", kRunFailed}, 20, 20},
};

// A line ending in "*" matches any line with that start (rolls vary).
bool Matches(const std::string& want, const std::string& got) {
  // With start position 0, rfind can match only at the beginning, so this is a prefix test that
  // ignores whatever follows. An empty string is ruled out first because back() on it is
  // undefined.
  if (!want.empty() && want.back() == '*') return got.rfind(want.substr(0, want.size() - 1), 0) == 0;
  return want == got;
}

TEST(ScriptTrapCommands, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TrapWorld w;
    if (c.setup) c.setup(w);
    const Lines got = w.Run(c.script);
    // The sizes must agree before the loop below indexes expected by the position in got. Being an
    // ASSERT, it ends the whole test, so the cases after a failing one do not run; the printed
    // lines show what came instead.
    ASSERT_EQ(got.size(), c.expected.size()) << ::testing::PrintToString(got);
    // Line by line rather than as whole vectors, because of the entries ending in *.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Matches(c.expected[i], got[i])) << got[i];
    EXPECT_EQ(w.game.pc->creature->hp, c.pcHp);
    // Asked for again after the script, which may have killed him.
    CCreature* orc = w.Orc();
    // -1 stands for gone and differs from 0, a dead orc still on the map.
    EXPECT_EQ(orc ? orc->hp : -1, c.orcHp);
  }
}

}  // namespace
}  // namespace orvel
