// Script commands that heal the player and its vehicle, test its condition,
// choose a target cell and act on the creature there, create allies, run
// effects and move object references between the script's registers:
// CheckCondition, Heal, HealVehicle, Cure, GiveSP, SelectTarget,
// SelectTargetEx, RangeFX, SetAttackTargetCreature, DamageSelectedTarget,
// DoEffectSelectedTarget, SelectCreateAlly, CreateAlly, Effect, ScriptVal.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile.h"
#include "rules/class_def.h"
#include "rules/direction_input.h"
#include "script/cmd_table.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "script/script_refs.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_object.h"
#include "world/pc.h"
#include "world/power_context.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// The arrow keys that the first-person choice turns into "nothing".
constexpr int kKeyLeft = 37, kKeyRight = 39, kKeyDown = 40;

// Cells run from 0 to width - 1 and height - 1: on a map of 50 by 40, (49, 39) is inside and (50,
// 0) is not. ProvokeAtTarget and CmdCreateAlly ask this before they hand the target cell to the
// game.
bool OnMap(const CGame& game, int x, int y) { return x >= 0 && y >= 0 && x < game.mapWidth && y < game.mapHeight; }

// "MAX" or the shared amount syntax over max; the gain wanted (may be <= 0).
int AmountOf(const char* text, std::uint16_t max) { return ScriptAmount(text, max); }

// The abort jump of the target selections: a successful jump leaves ABORT.
int AbortJump(CScriptEngine& engine, const char* command, std::uint16_t tag) {
  // The state is written after the jump, so kStateAbort is what remains. When the jump fails, 0
  // goes back and the state is not touched here.
  if (!JumpTag(engine, command, tag)) return 0;
  engine.state = kStateAbort;
  return 1;
}

// A range other than 0: the ranged cursor, refused in the first-person view.
// 1 chosen, 2 cancelled, 0 failure (its line printed).
int SelectRanged(CGame& game, CScriptEngine& engine, int range) {
  // Tested before the prompt is printed and before the cursor is started, so the target cell stays
  // as it was.
  if (game.displayMode == 2) return ScriptFail(engine, "SCRIPT ERROR (SelectTarget): Range unsupported for FP");
  PrintLine("-");
  // The cursor works on copies of the present target cell. A failed or cancelled choice therefore
  // leaves scriptObjX and scriptObjY unchanged.
  int x = game.scriptObjX, y = game.scriptObjY, cancelled = 0;
  if (!game.SelectTargetPos(&x, &y, &cancelled, range)) return engine.CommandFailed();
  // Cancelling has its own value because callers answer it with an abort jump, while 0 must go
  // back to the engine as a failure.
  if (cancelled) return 2;
  game.scriptObjX = static_cast<std::int16_t>(x);
  game.scriptObjY = static_cast<std::int16_t>(y);
  return 1;
}

// An adjacent cell into the target cell; false when none was chosen.
bool AskAdjacentTarget(CGame& game) {
  // Copied to the target cell only after a choice, so the former target survives a cancelled
  // question.
  int x = 0, y = 0;
  if (!game.AskAdjacentCell(&x, &y)) return false;
  game.scriptObjX = static_cast<std::int16_t>(x);
  game.scriptObjY = static_cast<std::int16_t>(y);
  return true;
}

// The creature on the target cell, provoked; none off the map (a cell chosen
// in the first-person view is stored unresolved).
CCreature* ProvokeAtTarget(CGame& game, int quiet) {
  // A cell off the map counts as a miss and never reaches ProvokeNPCAt. Such a cell can come from
  // the first-person branch of CmdSelectTargetEx, which adds the offset without a map test.
  if (!OnMap(game, game.scriptObjX, game.scriptObjY)) {
    if (!quiet) {
      PrintLine("--MISS");
      // missSound is shared game state: the damage and effect commands set it before they call
      // this function.
      game.PlaySoundFX(game.missSound, 0);
    }
    return nullptr;
  }
  return game.ProvokeNPCAt(game.scriptObjX, game.scriptObjY, quiet);
}

// Raises hit points toward a target computed wide (never lowers them); the
// gain actually made, which the largest hit points may cut.
int RaiseHitPoints(std::int16_t& hp, std::int64_t target) {
  // The gain is measured from hp itself and not from the request, so a cut made by AdjustHitPoints
  // shows in the result. From 30, a target of 45 asks for 15 more; a target of 20 changes nothing
  // and returns 0.
  const std::int16_t before = hp;
  if (target > hp) AdjustHitPoints(hp, target - hp);
  return hp - before;
}

// A creature's remaining hit points as a percentage of its maximum.
std::uint16_t HealthPercent(const CCreature& c) { return CalcPercent(c.hp, c.def ? c.def->maxHP : 0); }

// The player's boarded vehicle, else the one left behind by a battle.
CVehicle* PlayerVehicle(CGame& game) {
  // May be null when neither vehicle exists. The pointer is only borrowed; the player or the game
  // keeps ownership.
  if (game.pc && game.pc->vehicle) return game.pc->vehicle.get();
  return game.zoomLeftVehicle.get();
}

}  // namespace

// Jumps to the tag in the second argument when the condition holds, and otherwise returns 1
// without a jump.
int CmdCheckCondition(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "CheckCondition");
  // May be null. Without a creature neither condition holds, but an unknown type is still reported
  // as an error.
  const CCreature* me = game.PCCreature();
  const char* type = line.GetArg(0);
  bool holds = false;
  if (IsWord(type, "WOUNDED"))
    holds = me && me->def && me->hp < me->def->maxHP;
  else if (IsWord(type, "POISONED"))
    holds = me && me->poison != 0;
  else
    return ScriptFail(engine, "SCRIPT ERROR (CheckCondition): Invalid type \"%s\"", type);
  // WOUNDED needs hit points strictly below the maximum: 29 of 30 jumps, 30 of 30 does not.
  if (holds) return JumpTextTag(engine, "CheckCondition", line.GetArg(1));
  return 1;
}

// Heals the player's creature by an amount or up to its maximum. Finding nothing to heal is not a
// failure: the command returns 1 and tells the script through engine.state.
int CmdHeal(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Heal");
  bool extra = false, quiet = false;
  // Only the second argument is read as an option, so EXTRA and SKIPNE cannot be combined in one
  // command.
  if (line.GetArgCount() >= 2) {
    const char* word = line.GetArg(1);
    if (IsWord(word, "EXTRA"))
      extra = true;
    else if (IsWord(word, "SKIPNE"))
      quiet = true;
    else
      return ScriptFail(engine, "SCRIPT ERROR (Heal): Unknown option: %s", word);
  }
  CCreature* me = game.PCCreature();
  // Zero when the creature or its definition is absent, so MAX then has nothing to raise toward.
  const int max = me && me->def ? me->def->maxHP : 0;
  int gain = 0;
  if (me) {
    // MAX stops at the maximum even when EXTRA is given.
    if (IsWord(line.GetArg(0), "MAX")) {
      gain = RaiseHitPoints(me->hp, max);
    } else {
      const int amount = AmountOf(line.GetArg(0), static_cast<std::uint16_t>(max));
      if (amount > 0) {
        // Added in 64 bits because a large amount could overflow an int.
        const std::int64_t sum = std::int64_t{me->hp} + amount;
        // With 25 of 30 hit points and an amount of 10 the target is cut to 30 and the gain is 5;
        // EXTRA keeps 35 and gains 10. A creature already at 35 of 30 is not pulled down to 30,
        // because RaiseHitPoints ignores a lower target.
        gain = RaiseHitPoints(me->hp, extra || sum <= max ? sum : max);
      }
    }
  }
  if (gain > 0) {
    PrintLineF("Gained %d HP (%d/%d)", gain, me->hp, max);
    game.UpdateSBField(kSBFieldHP, me->hp);
    return 1;
  }
  if (!quiet) PrintLine("No effect");
  // SKIPNE silences only the message; the state is set in both cases.
  engine.state = kStateInc;
  return 1;
}

// Heals the player's vehicle, optionally only up to a percentage of its maximum. The options are
// read in full first, so a bad one fails before any hit points change.
int CmdHealVehicle(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "HealVehicle");
  const char* tag = nullptr;
  std::uint8_t maxPercent = 0;
  bool extra = false;
  ScriptOptions options(line, 2);
  while (options.Next()) {
    if (options.Is("-ITAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "HealVehicle", "-ITAG");
      tag = options.Value(0);
    } else if (options.Is("-MAXP")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "HealVehicle", "-MAXP");
      // A value of 0 is the same as leaving the option out: the cap is then the full maximum.
      maxPercent = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-EXTRA")) {
      extra = true;
    } else {
      return InvalidOption(engine, "HealVehicle", options.Word());
    }
  }
  if (!IsWord(line.GetArg(0), "PC"))
    return ScriptFail(engine, "SCRIPT ERROR (HealVehicle): Invalid vehicle: %s", line.GetArg(0));
  CVehicle* vehicle = PlayerVehicle(game);
  // Zero stands for no vehicle or no definition. The test on max below therefore also keeps a null
  // vehicle from being dereferenced.
  const int max = vehicle && vehicle->def ? vehicle->def->hp : 0;
  int gain = 0;
  if (max > 0) {
    const int cap = maxPercent ? PercentOf(static_cast<std::uint16_t>(max), maxPercent) : max;
    if (IsWord(line.GetArg(1), "MAX")) {
      gain = RaiseHitPoints(vehicle->hp, cap);
    } else {
      // The amount is worked out over the cap and not over the full maximum. The cast to 16 bits
      // comes before the range test, so 40000 becomes -25536 and is refused.
      const int amount = static_cast<std::int16_t>(AmountOf(line.GetArg(1), static_cast<std::uint16_t>(cap)));
      // Unlike Heal, an amount below 1 is a script error here and not a case of no effect.
      if (amount < 1) return ScriptFail(engine, "SCRIPT ERROR (HealVehicle): Invalid amount: %d", amount);
      // Both terms fit 16 bits, so an int holds the sum.
      const int sum = vehicle->hp + amount;
      // With 80 hit points, a cap of 100 and an amount of 30 the target is 100 and the gain 20;
      // with -EXTRA it is 110 and the gain 30.
      gain = RaiseHitPoints(vehicle->hp, extra || sum <= cap ? sum : cap);
    }
  }
  if (gain > 0) {
    // Shows the full maximum even when -MAXP set a lower cap.
    PrintLineF("%s gained %d HP (%d/%d)", vehicle->GetName(), gain, vehicle->hp, max);
    game.UpdateSBField(kSBFieldVHP, vehicle->hp);
    return 1;
  }
  PrintLine("No effect");
  // No effect is reported by the -ITAG jump; engine.state is not set here as it is in CmdHeal.
  if (tag) return JumpTextTag(engine, "HealVehicle", tag);
  return 1;
}

// Being free of poison already is no failure: the command returns 1 and sets kStateInc, as CmdHeal
// does when it has no effect.
int CmdCure(CGame& game, CScriptEngine& engine, const CScriptLine&) {
  CCreature* me = game.PCCreature();
  if (!me || me->poison == 0) {
    PrintLine("No effect");
    engine.state = kStateInc;
    return 1;
  }
  // The step is cleared along with the poison, so nothing of the old poisoning is left behind.
  me->poison = 0;
  me->poisonStep = 0;
  PrintLine("You are cured!");
  return 1;
}

// Gives the player spell points, read from game.pc and not from its creature. It is silent by
// default when nothing is gained: -SHOWNE asks for the message, while Heal prints it unless SKIPNE
// is given.
int CmdGiveSP(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "GiveSP");
  bool extra = false, show = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-EXTRA"))
      extra = true;
    else if (options.Is("-SHOWNE"))
      show = true;
    else
      return InvalidOption(engine, "GiveSP", options.Word());
  }
  CPC* pc = game.pc.get();
  // With no player or a maximum of 0 the whole gain step is skipped, even with -EXTRA.
  const int max = pc ? pc->maxSP : 0;
  int gain = 0;
  if (max > 0) {
    if (IsWord(line.GetArg(0), "MAX")) {
      // Negative when the player already holds more than the maximum, as with 25 of 20. The test
      // on the next line then leaves the points alone.
      gain = max - pc->sp;
      if (gain > 0) pc->sp = static_cast<std::uint16_t>(max);
    } else {
      int amount = AmountOf(line.GetArg(0), static_cast<std::uint16_t>(max));
      if (amount > 0) {
        // With 15 of 20 points an amount of 10 is cut to 5, and with 25 of 20 it is cut to 0. The
        // sum is taken in 64 bits so that a large amount cannot overflow.
        if (!extra && std::int64_t{pc->sp} + amount > max) amount = pc->sp < max ? max - pc->sp : 0;
        // Keeps the sum within 16 bits, which matters with -EXTRA: from 65530 an amount of 10
        // becomes 5 and does not wrap round to a small number.
        amount = std::min<int>(amount, 65535 - pc->sp);
        pc->sp = static_cast<std::uint16_t>(pc->sp + amount);
        gain = amount;
      }
    }
  }
  if (gain > 0) {
    PrintLineF("Gained %d SP (%d/%d)", gain, pc->sp, max);
    game.UpdateSBField(kSBFieldSP, pc->sp);
    return 1;
  }
  if (show) PrintLine("No effect");
  // Set whether or not the message was shown.
  engine.state = kStateInc;
  return 1;
}

// Takes the cancel tag, then an optional range, NOZOOM and a tag for that refusal. The chosen cell
// goes into scriptObjX and scriptObjY, where the later target commands read it.
int CmdSelectTarget(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "SelectTarget");
  const std::uint16_t tag = ScriptWord(line.GetArg(0));
  // A range of 0, also used when the argument is absent, asks for an adjacent cell and does not
  // open the ranged cursor.
  const int range = n >= 2 ? ScriptNumber(line.GetArg(1)) : 0;
  // The refusal is a plain jump and does not set the abort state, unlike a cancelled choice. The
  // fourth argument gives it a tag of its own; without one the cancel tag serves.
  if (n >= 3 && IsWord(line.GetArg(2), "NOZOOM") && game.zoomBattleNow) {
    PrintLine("-NOT HERE!");
    return JumpTag(engine, "SelectTarget", n >= 4 ? ScriptWord(line.GetArg(3)) : tag);
  }
  if (range == 0) {
    if (AskAdjacentTarget(game)) return 1;
    return AbortJump(engine, "SelectTarget", tag);
  }
  const int chosen = SelectRanged(game, engine, range);
  // Only a cancel needs translating; 1 and 0 already are the results the engine expects.
  if (chosen == 2) return AbortJump(engine, "SelectTarget", tag);
  return chosen;
}

// The same selection as CmdSelectTarget with named options, plus a one-key choice for the
// first-person view.
int CmdSelectTargetEx(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // Stays 0 without -TAG, and a cancelled choice then jumps with tag 0.
  std::uint16_t tag = 0;
  int range = 0;
  std::uint8_t fpMode = 0;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-TAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "SelectTargetEx", "-TAG");
      tag = ScriptWord(options.Value(0));
    } else if (options.Is("-RANGE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "SelectTargetEx", "-RANGE");
      range = ScriptNumber(options.Value(0));
    } else if (options.Is("-NOZOOM")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "SelectTargetEx", "-NOZOOM");
      // Acts while the options are still being read, so in a zoomed battle the options after
      // -NOZOOM are not looked at. The jump goes to the option's own tag and leaves the state
      // without ABORT.
      if (game.zoomBattleNow) {
        PrintLine("-NOT HERE!");
        return JumpTag(engine, "SelectTargetEx -NOZOOM", ScriptWord(options.Value(0)));
      }
    } else if (options.Is("-FPMODE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "SelectTargetEx", "-FPMODE");
      fpMode = ScriptByteWrapped(options.Value(0));
    } else {
      return InvalidOption(engine, "SelectTargetEx", options.Word());
    }
  }
  // A range takes precedence over -FPMODE, and SelectRanged refuses it in display mode 2.
  if (range != 0) {
    const int chosen = SelectRanged(game, engine, range);
    if (chosen == 2) return AbortJump(engine, "SelectTargetEx", tag);
    return chosen;
  }
  if (game.displayMode == 2 && fpMode == 1) {
    PrintF("-");
    int key = InputKey();
    // Only ahead (Up) and here (Space) may be chosen.
    if (key == kKeyLeft || key == kKeyRight || key == kKeyDown) key = 0;
    // A refused arrow arrives here as key 0. The facing is passed along because the keys are
    // relative to the player: ahead has to become a map offset.
    int dx = 0, dy = 0, cancel = 0;
    KeyToRelDirection(&dx, &dy, &cancel, key, game.facing);
    if (cancel) return AbortJump(engine, "SelectTargetEx", tag);
    // The offset is added to the player's cell without a map test. From x 0 with dx -1 the target
    // becomes -1, which ProvokeAtTarget later treats as a miss.
    game.scriptObjX = static_cast<std::int16_t>(game.pcX + dx);
    game.scriptObjY = static_cast<std::int16_t>(game.pcY + dy);
    return 1;
  }
  // Also taken in display mode 2 when -FPMODE is absent or not 1.
  if (AskAdjacentTarget(game)) return 1;
  return AbortJump(engine, "SelectTargetEx", tag);
}

// Draws from the player's cell to the current target cell, so a command that sets that cell has to
// run first.
int CmdRangeFX(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "RangeFX");
  game.MissileFX(game.pcX, game.pcY, game.scriptObjX, game.scriptObjY, ParseRangeFXColor(line.GetArg(0)));
  return 1;
}

// Jumps to the given tag when the target cell yields no creature. In that case scriptCreature
// keeps its former value.
int CmdSetAttackTargetCreature(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "SetAttackTargetCreature");
  CCreature* target = ProvokeAtTarget(game, 0);
  if (!target) return JumpTag(engine, "SetAttackTargetCreature", ScriptWord(line.GetArg(0)));
  game.scriptCreature = target;
  return 1;
}

// Rolls damage against the creature on the target cell, applies an optional effect and then
// settles whether it survived. Hitting nothing is an ordinary outcome and returns 1.
int CmdDamageSelectedTarget(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DamageSelectedTarget");
  const char* dice = line.GetArg(0);
  int count = 0, sides = 0, base = 0;
  // "2d6+3" fills all three numbers. "2d6" fills two and leaves the base at 0, which is accepted;
  // "5" fills only one and is an error. A null argument is read as an empty string.
  if (std::sscanf(dice ? dice : "", "%dd%d+%d", &count, &sides, &base) < 2)
    return ScriptFail(engine, "SCRIPT ERROR (DamageSelectedTarget): Invalid amount argument \"%s\"", dice ? dice : "");
  // Zero means no effect, and it is skipped below.
  std::uint16_t effect = 0;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (!options.Is("-EFFECT")) return InvalidOption(engine, "DamageSelectedTarget", options.Word());
    if (!options.Take(1)) return ArgUnderrun(engine, "DamageSelectedTarget", "-EFFECT");
    effect = ScriptWord(options.Value(0));
  }
  // Set before the provoke, since a miss plays missSound from inside ProvokeAtTarget.
  game.missSound = 4;
  game.hitSound = 5;
  CCreature* target = ProvokeAtTarget(game, 0);
  if (!target) return 1;
  const int damage = DamageRoll(count, sides, base);
  // Widened before the sign is changed, so the negation cannot overflow an int.
  AdjustHitPoints(target->hp, -std::int64_t{damage});
  // Taken after the damage, so the messages show what is left and not what was there before.
  const int percent = HealthPercent(*target);
  // The higher the verbosity, the more is told: a bare hit up to 1, percentage and name at 2, and
  // the rolled damage as well above that.
  if (game.verbosity <= 1) {
    PrintLine("--HIT!!!");
  } else if (game.verbosity == 2) {
    PrintLineF("--HIT!!! (%d%% %s)", percent, target->GetName());
  } else {
    PrintLineF("--HIT!!! (%s)", target->GetName());
    PrintLineF("Damage: %d (HP:%d%%)", damage, percent);
  }
  game.CreatureHitFX(target);
  // The effect may run a script that removes the target.
  const HeldObject struck = game.Hold(target);
  // A target brought to 0 or below by the damage no longer receives the effect.
  if (effect != 0 && target->hp > 0 && !game.DoEffectNPC(effect, target, game.PCCreature(), 0))
    return ScriptFail(engine, "SCRIPT ERROR (DamageSelectedTarget): Effect %d failed", effect);
  // Uses the held reference and not the raw pointer, which may no longer be valid after the
  // effect. A result of 0 is a failure and 1 asks for a status refresh; other values need nothing
  // more.
  const int health = game.CheckNPCHealth(struck, CGame::KillCredit::kPlayer);
  if (health == 0) return engine.CommandFailed();
  if (health == 1) game.statusRefresh = 1;
  return 1;
}

// Applies an effect to the creature on the target cell without any damage roll. As with
// CmdDamageSelectedTarget, hitting nothing returns 1.
int CmdDoEffectSelectedTarget(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DoEffectSelectedTarget");
  const std::uint16_t effect = ScriptWord(line.GetArg(0));
  bool quiet = false, withMods = false;
  std::uint8_t saveMod = 0, durMod = 0;
  const char* deathTag = nullptr;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-QUIET")) {
      quiet = true;
    } else if (options.Is("-CASTERMOD")) {
      // Options apply in the order written: a -SAVEMOD after -CASTERMOD replaces the computed
      // value, and one before it is overwritten when the player has a class.
      withMods = true;
      const CClassDef* cls = game.pc ? game.pc->classDef : nullptr;
      const std::uint8_t level = game.pc ? SaturateCast<std::uint8_t>(game.pc->level) : 0;
      if (cls) {
        // Products above 255 are held at 255, as the modifiers are single bytes.
        saveMod = SaturateCast<std::uint8_t>(cls->casterSaveMod * level);
        durMod = SaturateCast<std::uint8_t>(cls->casterDurMod[0] * level);
        // The second number divides the first product, rounding down: modifiers 3 and 2 at level 5
        // give 15 / 2 = 7. A divisor of 0 means no division.
        if (cls->casterDurMod[1] != 0) durMod = static_cast<std::uint8_t>(durMod / cls->casterDurMod[1]);
      }
    } else if (options.Is("-SAVEMOD")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "DoEffectSelectedTarget", "-SAVEMOD");
      withMods = true;
      saveMod = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-DURMOD")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "DoEffectSelectedTarget", "-DURMOD");
      withMods = true;
      durMod = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-DTAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "DoEffectSelectedTarget", "-DTAG");
      deathTag = options.Value(0);
    } else {
      return InvalidOption(engine, "DoEffectSelectedTarget", options.Word());
    }
  }
  game.missSound = 4;
  game.hitSound = 5;
  // -QUIET silences the miss as well as the hit line.
  CCreature* target = ProvokeAtTarget(game, quiet ? 1 : 0);
  if (!target) return 1;
  if (!quiet) PrintLine("--HIT!!!");
  // The effect may run a script that removes the target.
  const HeldObject struck = game.Hold(target);
  // Without modifier options the call passes a save modifier of 0 and leaves the duration argument
  // to its default.
  const int ok = withMods ? game.DoEffectNPC(effect, target, game.PCCreature(), saveMod, durMod)
                          : game.DoEffectNPC(effect, target, game.PCCreature(), 0);
  if (!ok) return ScriptFail(engine, "SCRIPT ERROR (DoEffectSelectedTarget): Effect %d failed", effect);
  const int health = game.CheckNPCHealth(struck, CGame::KillCredit::kPlayer);
  if (health == 0) return engine.CommandFailed();
  // The value 1 is the case that -DTAG waits for. The refresh flag is set before the jump, so it
  // holds whether or not a tag was given.
  if (health == 1) {
    game.statusRefresh = 1;
    if (deathTag) return JumpTextTag(engine, "DoEffectSelectedTarget", deathTag);
  }
  return 1;
}

// Chooses an adjacent cell for an ally and checks that its kind of movement can stand there. It
// creates nothing; CmdCreateAlly does so afterwards on the same target cell.
int CmdSelectCreateAlly(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "SelectCreateAlly");
  const char* cls = line.GetArg(0);
  const std::uint16_t tag = ScriptWord(line.GetArg(1));
  int moveClass = 0;
  // Text starting with a capital C is a creature number: "C12" looks up creature 12 and takes the
  // movement class from its definition. Other text is parsed as a terrain class.
  if (cls && cls[0] == 'C') {
    const std::uint16_t id = ScriptWord(cls + 1);
    const CCreatureDef* def = ScriptCreatureDef(game, id);
    if (!def) return ScriptFail(engine, "SCRIPT ERROR (SelectCreateAlly): Could not get creature %d", id);
    moveClass = def->moveClass;
  } else {
    moveClass = ParseTerrainClass(cls);
  }
  // Checked after the class argument, so a wrong creature number is reported even where allies
  // cannot be placed.
  if (!game.attackClosestNow) {
    PrintLine("-NOT HERE!");
    return JumpTag(engine, "SelectCreateAlly", tag);
  }
  // Cancelling is a plain jump here; the abort state of the SelectTarget commands is not set.
  if (!AskAdjacentTarget(game)) return JumpTag(engine, "SelectCreateAlly", tag);
  // The target cell has already been stored at this point and keeps the blocked position after the
  // jump.
  if (game.CheckCreaturePosBlocked(moveClass, game.scriptObjX, game.scriptObjY)) {
    PrintLine("-BLOCKED!");
    return JumpTag(engine, "SelectCreateAlly", tag);
  }
  PrintLine("");
  return 1;
}

// Creates a creature on the target cell and turns it into an ally.
int CmdCreateAlly(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "CreateAlly");
  // Stays 0 without -NPC and is handed on as such.
  std::uint16_t npc = 0;
  bool setTarget = false, hostile = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-NPC")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "CreateAlly", "-NPC");
      npc = ScriptWord(options.Value(0));
    } else if (options.Is("-SETTARGET")) {
      setTarget = true;
    } else if (options.Is("-SETHOSTILE")) {
      hostile = true;
    } else {
      return InvalidOption(engine, "CreateAlly", options.Word());
    }
  }
  // Off the map no creation is tried, and the null result ends in the same failure line as a
  // creation that did not succeed.
  CCreature* ally = OnMap(game, game.scriptObjX, game.scriptObjY)
                        ? game.CreateApplyCreature(ScriptWord(line.GetArg(0)), game.scriptObjX, game.scriptObjY, npc)
                        : nullptr;
  if (!ally) return ScriptFail(engine, "SCRIPT ERROR (CreateAlly): Failed to create and apply creature to map");
  ally->MakeAlly();
  // Comes after MakeAlly so that the hostile mode is the one that remains.
  if (hostile) ally->aiMode = kAIHostile;
  game.needRedraw = 1;
  // Without -SETTARGET the creature register keeps its former value, so later commands go on using
  // the earlier creature.
  if (setTarget) game.scriptCreature = ally;
  return 1;
}

// Runs an effect on the player's own creature; the target cell plays no part. An effect that
// returns 0 ends the command with a script error.
int CmdEffect(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Effect");
  const std::uint16_t effect = ScriptWord(line.GetArg(0));
  if (!game.DoEffect(effect, game.PCCreature()))
    return ScriptFail(engine, "SCRIPT ERROR (Effect): Effect %d failed", effect);
  return 1;
}

// Runs its options from left to right like small instructions on one working value, so their order
// matters: -GETCREATUREVAL -SETTARGETVAL copies the creature register into the target slot.
int CmdScriptVal(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "ScriptVal");
  // Starts from the slot, so a set option that comes first uses the slot's present reference.
  ScriptRef value = ScriptRefOfSlot(game);
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-GETTARGETVAL")) {
      value = ScriptRefOfSlot(game);
    } else if (options.Is("-SETTARGETVAL")) {
      SetSlotToScriptRef(game, value);
    } else if (options.Is("-GETCREATUREVAL")) {
      value = ScriptRef::OfCreature(game.scriptCreature);
    } else if (options.Is("-SETCREATUREVAL")) {
      // Only a creature held is a creature; any other kind gives none.
      game.scriptCreature = LiveCreature(game, value);
    } else if (options.Is("-SETDEF")) {
      if (!options.Take(2)) return ArgUnderrun(engine, "ScriptVal", "-SETDEF");
      const std::uint16_t id = ScriptWord(options.Value(0));
      const std::int16_t arg = ScriptShortWrapped(options.Value(1));
      char text[32];
      // Arguments of a definition line are text, so the reference is stored as a written handle,
      // which -GETDEF turns back into a reference.
      WriteScriptRefHandle(value, text, sizeof text);
      if (!engine.SetDefArg(id, arg, text, true))
        return ScriptFail(engine, "SCRIPT ERROR (ScriptVal -SETDEF): Failed to set def command line %d arg %d to %s",
                          id, arg, text);
    } else if (options.Is("-GETDEF")) {
      if (!options.Take(2)) return ArgUnderrun(engine, "ScriptVal", "-GETDEF");
      const std::uint16_t id = ScriptWord(options.Value(0));
      const std::int16_t arg = ScriptShortWrapped(options.Value(1));
      const char* text = engine.GetDefArg(id, arg);
      // A line or argument that gives no text stops the command, and the working value is not
      // changed.
      if (!text)
        return ScriptFail(engine, "SCRIPT ERROR (ScriptVal -GETDEF): Failed to get value from def command line %d arg %d",
                          id, arg);
      value = ReadScriptRefHandle(game, text);
    } else if (options.Is("-GETARRAYVAL")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "ScriptVal", "-GETARRAYVAL");
      // The working value must refer to a power context here. It is then replaced by the creature
      // at the index, so a second -GETARRAYVAL would need the context fetched again.
      const CPowerContext* context = LivePowerContext(game, value);
      // Get checks the index; outside the array, or no array, gives none.
      value = ScriptRef::OfCreature(context ? context->Get(ScriptNumber(options.Value(0))) : nullptr);
    } else if (options.Is("-CREATURETOPOS")) {
      // Reads the creature register and not the working value. With no creature there the target
      // cell stays as it is and no error is raised.
      if (game.scriptCreature) {
        game.scriptObjX = game.scriptCreature->x;
        game.scriptObjY = game.scriptCreature->y;
      }
    } else {
      // Options already carried out are not undone when a later one fails.
      return InvalidOption(engine, "ScriptVal", options.Word());
    }
  }
  return 1;
}

}  // namespace orvel
