// Script commands that hurt the player or a creature and test abilities
// against a d100 roll: Trap, Damage, CreatureDamage, AbilCheck and
// CreatureAbilCheck.
#include <cstdio>
#include <cstring>

#include "framework/dice.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_object.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr int kHitSound = 7;
constexpr int kEvadeSound = 8;
// Modifier types handed to GetPCModifier for the three saves. CmdAbilCheck passes 0 instead when
// it tests an ability.
constexpr int kModFort = 4, kModRef = 5, kModWill = 6;

// Where a blow meant for the player lands: the boarded vehicle while it has
// hit points, else the player's own creature.
CVehicle* HurtVehicle(CGame& game) {
  CVehicle* v = game.pc ? game.pc->vehicle.get() : nullptr;
  return v && v->hp > 0 ? v : nullptr;
}

// Takes `amount` from the player (or the boarded vehicle), with the damage
// lines when `messages`. The sum is taken in signed arithmetic and kept at 0
// or above; 1 when the blow killed.
bool HurtPlayer(CGame& game, int amount, bool messages) {
  if (CVehicle* v = HurtVehicle(game)) {
    // The vehicle takes the whole blow and nothing carries over to the player. A blow of 8 on a
    // vehicle with 5 hit points leaves it at 0 and returns true; the next blow then finds no
    // usable vehicle and lands on the player.
    AdjustHitPoints(v->hp, -amount);
    if (messages) {
      PrintF("Your %s takes %d point(s) of damage!", v->GetName() ? v->GetName() : "", amount);
      // The damage text was printed without ending its line, so both branches must end it: one
      // with the hit points left, the other with a bare line break.
      if (v->hp > 0)
        PrintLineF(" (HP:%d)", v->hp);
      else
        PrintNewLine();
    }
    game.UpdateSBField(kSBFieldVHP, v->hp);
    return v->hp <= 0;
  }
  CCreature* pc = game.PCCreature();
  // With no creature there is nothing to hurt, and the callers must not take that for a death.
  if (!pc) return false;
  AdjustHitPoints(pc->hp, -amount);
  if (messages) PrintLineF("You take %d point(s) of damage!", amount);
  game.UpdateSBField(kSBFieldHP, pc->hp);
  return pc->hp <= 0;
}

// Acts on the player's own creature even when a vehicle is boarded, unlike HurtPlayer. The status
// field is set to 0 even if there is no creature.
void KillPlayer(CGame& game) {
  if (CCreature* pc = game.PCCreature()) pc->hp = 0;
  game.UpdateSBField(kSBFieldHP, 0);
}

// kFull runs the creature's hit effect with its sound, kSound plays the sound alone, and kNone
// does nothing.
enum class HitFX { kFull, kSound, kNone };

// A definition's save of kind F, R or W and the modifier type it takes;
// false for any other kind.
bool ReadSave(const CCreatureDef* def, char kind, int& base, int& modType) {
  // A missing definition still counts as a valid save, with a base of 0; false means only that the
  // letter is unknown. Then base and modType are left as they were. Small letters are not
  // accepted.
  switch (kind) {
    case 'F':
      base = def ? def->saveFort : 0;
      modType = kModFort;
      return true;
    case 'R':
      base = def ? def->saveRef : 0;
      modType = kModRef;
      return true;
    case 'W':
      base = def ? def->saveWill : 0;
      modType = kModWill;
      return true;
    default:
      return false;
  }
}

// The options of Damage and CreatureDamage: the message and effect switches
// they share and one of their own (`extra`). The word that is no option, or
// null.
struct HurtOptions {
  bool messages = true;
  // Set by -DEATHCONT for Damage and by -NOANR for CreatureDamage.
  bool extra = false;
  HitFX fx = HitFX::kFull;
};

// Null means that every word was understood, which is why a null word comes back as an empty
// string. Of -NOFX and -SOUND, the later one wins.
const char* ReadHurtOptions(const CScriptLine& line, int first, const char* extraWord, HurtOptions& out) {
  ScriptOptions options(line, first);
  while (options.Next()) {
    if (options.Is("-NOMESSAGE"))
      out.messages = false;
    else if (options.Is("-NOFX"))
      out.fx = HitFX::kNone;
    else if (options.Is("-SOUND"))
      out.fx = HitFX::kSound;
    else if (options.Is(extraWord))
      out.extra = true;
    else
      return options.Word() ? options.Word() : "";
  }
  return nullptr;
}

void PlayHit(CGame& game, CCreature* target, HitFX fx) {
  if (fx == HitFX::kNone) return;
  if (fx == HitFX::kSound) {
    game.PlaySoundFX(kHitSound, 0);
    return;
  }
  // The sound is stored first so that it is in place when CreatureHitFX runs.
  game.hitSound = kHitSound;
  game.CreatureHitFX(target);
}

// The creature of a list id, the script's own for 0.
CCreature* ScriptCreatureById(CGame& game, std::uint16_t id) {
  // List ids start at 1 and indexes at 0, so id 1 is entry 0. The result may be null, and both
  // callers report that as a script error.
  if (id == 0) return game.scriptCreature;
  return game.creatures ? static_cast<CCreature*>(game.creatures->GetByIndex(id - 1)) : nullptr;
}

}  // namespace

int CmdTrap(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  // Two arguments are refused because a save type is useless without the number to reach.
  if (n < 1 || n == 2) return ArgUnderrun(engine, "Trap");
  const char* amount = line.GetArg(0);
  const char* save = n >= 3 ? line.GetArg(1) : nullptr;
  // An empty save type skips the roll, so the trap strikes without a chance to evade.
  if (save && save[0]) {
    int base = 0, modType = 0;
    const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
    if (!ReadSave(def, save[0], base, modType))
      return ScriptFail(engine, "SCRIPT ERROR (Trap): Invalid save type \"%c\"", save[0]);
    const int roll = RandomInt(1, 100);
    const int modified = roll + base + game.GetPCModifier(modType);
    if (game.verbosity >= 3) PrintLineF("Save: %c  Roll: %d  Modified: %d", save[0], roll, modified);
    // Reaching the number is enough: a roll of 45 with base 10 and modifier 5 makes 60, which
    // evades a trap of 60. Evading returns before DEATH is looked at, so a deadly trap can be
    // evaded too.
    if (modified >= ScriptNumber(line.GetArg(2))) {
      PrintLine("Evaded!");
      game.PlaySoundFX(kEvadeSound, 0);
      return 1;
    }
  }
  if (IsWord(amount, "DEATH")) {
    PrintLine("You are killed!");
    engine.End();
    KillPlayer(game);
    return 1;
  }
  int count = 0, sides = 0, bonus = 0;
  // "2d6+3" fills all three numbers, "2d6" leaves the bonus at 0, and a plain "10" sets only
  // count. Text that does not start with a number, or is empty, gives a result below 1 and is
  // refused.
  if (std::sscanf(amount ? amount : "", "%dd%d+%d", &count, &sides, &bonus) < 1)
    return ScriptFail(engine, "SCRIPT ERROR (Trap): Invalid amount argument \"%s\"", amount ? amount : "");
  const int damage = DamageRoll(count, sides, bonus);
  // The script also ends when the blow destroyed the boarded vehicle, since HurtPlayer returns
  // true for that as well.
  if (HurtPlayer(game, damage, true)) engine.End();
  PlayHit(game, game.PCCreature(), HitFX::kFull);
  return 1;
}

int CmdDamage(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Damage");
  HurtOptions opt;
  // Options are read before anything is hurt, so a line with an unknown option does no damage.
  if (const char* bad = ReadHurtOptions(line, 1, "-DEATHCONT", opt)) return InvalidOption(engine, "Damage", bad);
  const bool messages = opt.messages, deathCont = opt.extra;
  const HitFX fx = opt.fx;
  const char* amount = line.GetArg(0);
  if (IsWord(amount, "DEATH")) {
    if (messages) PrintLine("You are killed!");
    // With -DEATHCONT the script goes on after a death, here and after ordinary damage below.
    if (!deathCont) engine.End();
    KillPlayer(game);
  } else {
    const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
    const int damage = ScriptAmount(amount, def ? def->maxHP : 0);
    // An amount of 0 or less ends the command without message, sound or effect, and keeps a
    // negative amount from adding hit points.
    if (damage < 1) return 1;
    if (HurtPlayer(game, damage, messages) && !deathCont) engine.End();
  }
  PlayHit(game, game.PCCreature(), fx);
  return 1;
}

int CmdCreatureDamage(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CreatureDamage");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CCreature* c = ScriptCreatureById(game, id);
  if (!c) return ScriptFail(engine, "SCRIPT ERROR (CreatureDamage): Could not get creature %d", id);
  HurtOptions opt;
  if (const char* bad = ReadHurtOptions(line, 2, "-NOANR", opt)) return InvalidOption(engine, "CreatureDamage", bad);
  const bool messages = opt.messages, attackResult = !opt.extra;
  const HitFX fx = opt.fx;
  const char* amount = line.GetArg(1);
  if (IsWord(amount, "DEATH")) {
    // Sets the hit points directly and prints no damage line, whatever the message switch says.
    // What follows from 0 hit points is left to the health check below.
    c->hp = 0;
    PlayHit(game, c, fx);
  } else {
    const int damage = ScriptAmount(amount, c->def ? c->def->maxHP : 0);
    // An amount below 1 skips only the hit itself; the health check still runs, unlike in
    // CmdDamage, which returns at once.
    if (damage >= 1) {
      AdjustHitPoints(c->hp, -damage);
      if (messages) PrintLineF("%s takes %d point(s) of damage!", c->GetName() ? c->GetName() : "", damage);
      PlayHit(game, c, fx);
    }
  }
  // With -NOANR the creature keeps its new hit points, even 0, and nothing here acts on them.
  if (!attackResult) return 1;
  // The check may remove the creature (and clear scriptCreature with it).
  const int health = game.CheckNPCHealth(c, nullptr);
  // Only the returned number is used from here on, because c may no longer exist. 0 makes the
  // command fail, 1 asks for a status refresh, and other results just count as success.
  if (health == 0) return engine.CommandFailed();
  if (health == 1) game.statusRefresh = 1;
  return 1;
}

int CmdAbilCheck(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "AbilCheck");
  bool silent = false, verbose = false;
  ScriptOptions options(line, 3);
  while (options.Next()) {
    if (options.Is("-S"))
      silent = true;
    else if (options.Is("-V"))
      verbose = true;
    else
      return InvalidOption(engine, "AbilCheck", options.Word());
  }
  const char* ability = line.GetArg(0);
  const std::int16_t* a = game.pc ? game.pc->attributes : nullptr;
  // Without a player each attribute reads as 0, so the check goes on with the bare roll.
  auto attr = [a](int i) { return a ? int{a[i]} : 0; };
  const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
  int base = 0, modType = 0;
  if (IsWord(ability, "STR")) {
    base = attr(kSTR);
  } else if (IsWord(ability, "AGI")) {
    // The script words AGI and STA read the attribute slots kDEX and kCON.
    base = attr(kDEX);
  } else if (IsWord(ability, "STA")) {
    base = attr(kCON);
  } else if (IsWord(ability, "INT")) {
    base = attr(kINT);
  } else if (IsWord(ability, "WIS")) {
    base = attr(kWIS);
  } else if (IsWord(ability, "CHA")) {
    base = attr(kCHA);
  } else if (IsWord(ability, "PER")) {
    // Whole-number average of three attributes: 12, 12 and 11 add up to 35 and give 11.
    base = (attr(kWIS) + attr(kINT) + attr(kDEX)) / 3;
    // This check prints no roll line unless -V is given. For the other types -V changes nothing,
    // and it does not undo -S.
    if (!verbose) silent = true;
  } else if (IsWord(ability, "PILOT")) {
    base = (attr(kINT) + attr(kDEX)) / 2;
  } else if (!(ability && ability[0] && !ability[1] && ReadSave(def, ability[0], base, modType))) {
    // Reached when the word is no ability and not exactly one of the letters F, R or W; "FORT"
    // fails because of its length. For a valid letter, the ReadSave call in the condition has
    // already filled base and modType.
    return ScriptFail(engine, "SCRIPT ERROR (AbilCheck): Invalid type \"%s\"", ability ? ability : "");
  }
  const int roll = RandomInt(1, 100);
  // modType is still 0 for an ability and 4 to 6 for a save, so each save gets its own modifier.
  const int value = base + roll + game.GetPCModifier(modType);
  const int target = ScriptNumber(line.GetArg(1));
  DbgLogPlain("DBG (AbilCheck): Adj roll: %d (target: %d)", value, target);
  if (game.verbosity >= 3 && !silent) PrintLineF("Abil: %s  Roll: %d  Modified: %d", ability, roll, value);
  // Meeting the target is a success: base 12, roll 40 and modifier 3 make 55, which jumps at a
  // target of 55 but not at 56.
  if (value >= target) return JumpTag(engine, "AbilCheck", ScriptWord(line.GetArg(2)));
  return 1;
}

// Works like CmdAbilCheck but for a creature from the list or the script's own. It takes only
// POWER or a save letter, and the roll goes to the debug log alone.
int CmdCreatureAbilCheck(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CreatureAbilCheck");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CCreature* c = ScriptCreatureById(game, id);
  if (!c) return ScriptFail(engine, "SCRIPT ERROR (CreatureAbilCheck): Could not get creature %d", id);
  const char* ability = line.GetArg(1);
  const CCreatureDef* def = c->def;
  // `unused` takes the modifier type that ReadSave always wants to write; the modifiers belong to
  // the player and are not added here.
  int base = 0, unused = 0;
  if (IsWord(ability, "POWER"))
    base = def ? def->pLevel : 0;
  else if (!(ability && ability[0] && !ability[1] && ReadSave(def, ability[0], base, unused)))
    return ScriptFail(engine, "SCRIPT ERROR (CreatureAbilCheck): Invalid type \"%s\"", ability ? ability : "");
  const int value = RandomInt(1, 100) + base;
  const int target = ScriptNumber(line.GetArg(2));
  DbgLogPlain("DBG (CreatureAbilCheck): Adj roll: %d (target: %d)", value, target);
  // A failed check is no error: it returns 1 without a jump.
  if (value >= target) return JumpTag(engine, "CreatureAbilCheck", ScriptWord(line.GetArg(3)));
  return 1;
}

}  // namespace orvel
