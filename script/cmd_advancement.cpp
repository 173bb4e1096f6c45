// Script commands that reward and change the player character: morale
// points, point-counter modifiers, complex spells, charge-based resistances,
// experience, reputation and attributes (GivePCMB, GivePointCM,
// RemovePointCM, GiveCSpells, GiveCSpellsEx, CheckSPCost, GivePCRes, PCRes,
// Give).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "rules/class_def.h"
#include "rules/complex_spell_list.h"
#include "rules/pc_morale.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"

namespace orvel {
namespace {

// casterDurMod multiplier x level, divided by the divisor when there is one;
// 0 for a player without a class definition.
std::int16_t ClassModifier(const CPC& pc) {
  if (!pc.classDef) return 0;
  // The product is held to 16 bits before the division, so the order matters: a product of 40000
  // becomes 32767, and a divisor of 4 then gives 8191, not 10000.
  const auto product = SaturateCast<std::int16_t>(std::int64_t{pc.classDef->casterDurMod[0]} * pc.level);
  const int divisor = pc.classDef->casterDurMod[1];
  // A divisor of 0 means the product is used whole. The integer division drops the fraction, so 15
  // with divisor 2 gives 7.
  return divisor ? static_cast<std::int16_t>(product / divisor) : product;
}

// The first pcmMax value + the second x level; 0 without a class definition.
std::int16_t ClassCap(const CPC& pc) {
  if (!pc.classDef) return 0;
  // The sum is formed in 64 bits and narrowed last, so a high level ends at 32767 instead of
  // wrapping. With values 10 and 2 at level 5 the cap is 20.
  return SaturateCast<std::int16_t>(pc.classDef->pcmMax[0] + std::int64_t{pc.classDef->pcmMax[1]} * pc.level);
}

// The word PC picks the class cap; other text is read as a signed number. Both commands that use
// this treat a cap of 0 as no cap, so PC for a player without a class definition leaves the amount
// uncapped.
std::int16_t CapValue(const CPC& pc, const char* text) { return IsWord(text, "PC") ? ClassCap(pc) : ScriptShortWrapped(text); }

// A "-TAGNE" jump when a tag was given; else the script goes on.
int JumpIfTextTag(CScriptEngine& engine, const char* command, const char* tag) {
  // Callers return this value as their own result, so a failed jump also fails the command.
  return tag ? JumpTextTag(engine, command, tag) : 1;
}

}  // namespace

int CmdGivePCMB(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // The three numbers go to the morale rules in the order of the line; arguments after the third
  // are not read.
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "GivePCMB");
  if (!game.moraleRules.Add(game.pc.get(), ScriptNumber(line.GetArg(0)), ScriptNumber(line.GetArg(1)),
                            ScriptNumber(line.GetArg(2))))
    return engine.CommandFailed();
  return 1;
}

// The options are only collected in the loop, and the player's list is touched after it. Their
// order on the line therefore does not matter, a repeated option overrides the earlier one, and a
// bad option returns before anything is changed.
int CmdGivePointCM(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // With no options at all the command asks for 1 point in group 0, with useMax 1 and type
  // kModAll.
  std::uint16_t group = 0;
  std::int16_t points = 1;
  std::uint8_t useMax = 1;
  std::uint8_t type = kModAll;
  const char* tag = nullptr;
  bool classMod = false;
  std::int16_t cap = 0;
  CPC* pc = game.pc.get();
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-GR")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-GR");
      group = ScriptWord(options.Value(0));
    } else if (options.Is("-PTS")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-PTS");
      points = ScriptShortWrapped(options.Value(0));
    } else if (options.Is("-UM")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-UM");
      useMax = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-TYPE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-TYPE");
      type = ParseModType(options.Value(0));
    } else if (options.Is("-TAGNE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-TAGNE");
      tag = options.Value(0);
    } else if (options.Is("-CAMOD")) {
      classMod = true;
    } else if (options.Is("-CAMAX")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-CAMAX");
      // The class cap needs a player, and this runs before the test for one below; the 0 is just a
      // placeholder, as the command then fails after the loop.
      cap = pc ? CapValue(*pc, options.Value(0)) : 0;
    } else {
      return InvalidOption(engine, "GivePointCM", options.Word());
    }
  }
  // This has to succeed before pointMods is used further down. The player is tested first because
  // the address of its member is taken in the second half.
  if (!pc || !CheckCreatePointCMList(&pc->pointMods)) return engine.CommandFailed();
  const std::int16_t modifier = classMod ? ClassModifier(*pc) : 0;
  // The modifier counts once per useMax: 2 points with useMax 3 and modifier 4 make 14. A useMax
  // of 0 cancels the modifier. The sum is made as an int and held to 16 bits afterwards.
  if (modifier != 0) points = SaturateCast<std::int16_t>(points + useMax * modifier);
  // The cap comes after the modifier so that it limits the full amount. The list and group are
  // passed along, so the fit can take account of what the player already holds.
  if (cap != 0) points = FitPointCMAmount(pc->pointMods.get(), points, cap, group);
  // Nothing left to give is an ordinary outcome, not a script error: the tag is taken if there is
  // one, and the list gets no new entry. A negative -PTS value that the modifier does not lift
  // above 0 ends here too.
  if (points <= 0) return JumpIfTextTag(engine, "GivePointCM", tag);
  const int added = AddReplacePointCM(pc->pointMods.get(), type, group, points, useMax);
  if (added == 0) return ScriptFail(engine, "SCRIPT ERROR (GivePointCM): Could not add new point counter mod");
  // Result 3 takes the tag like an amount of 0 does; the other nonzero results let the script go
  // on.
  return added == 3 ? JumpIfTextTag(engine, "GivePointCM", tag) : 1;
}

int CmdRemovePointCM(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // Both -PTS and -NOMAX write this one bound, so the later of the two sets it. The sign flag is
  // never reset: "-NOMAX 5 -PTS 3" still removes by sign, with bound 3.
  std::int16_t bound = 0;
  bool sign = false;
  const char* tag = nullptr;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-PTS")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "RemovePointCM", "-PTS");
      bound = ScriptShortWrapped(options.Value(0));
    } else if (options.Is("-NOMAX")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "RemovePointCM", "-NOMAX");
      bound = ScriptShortWrapped(options.Value(0));
      sign = true;
    } else if (options.Is("-TAGNE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "RemovePointCM", "-TAGNE");
      tag = options.Value(0);
    } else {
      return InvalidOption(engine, "RemovePointCM", options.Word());
    }
  }
  // Without a player or a list both removal functions are handed null, so they have to accept it.
  CPointCounterModList* list = game.pc ? game.pc->pointMods.get() : nullptr;
  const int removed = sign ? RemoveAllPointCMsOfSign(list, bound) : RemovePointCMWithin(list, bound);
  // Only result 2 leads to the tag; the other results count as done and the script goes on.
  return removed == 2 ? JumpIfTextTag(engine, "RemovePointCM", tag) : 1;
}

namespace {

// The largest count 16 bits can hold; one more entry would be written as 0.
constexpr std::size_t kMaxKnownSpells = 65535;

// The tests of a spell to learn: 0 when all hold, else the result of the one
// that failed (2 the class may not learn it, 3 already known, 4 too costly),
// -1 for a spell the list lacks (the result is then left as it was).
int VerifySpell(const CGame& game, const CPC& pc, std::uint16_t id) {
  // The order of the tests decides the code: a spell that is both known and closed to the class
  // gives 2, not 3. A player without a class definition also gets 2.
  if (!pc.classDef || !pc.classDef->HasSpell(id)) return 2;
  if (std::find(pc.spells.begin(), pc.spells.end(), id) != pc.spells.end()) return 3;
  const CComplexSpell* spell = game.cspells ? game.cspells->GetSpell(id) : nullptr;
  if (!spell) return -1;
  // The cost is held against the maximum, not the current points, so a player who has spent points
  // can still learn. A cost of 12 with a maximum of 10 gives 4; equal values pass.
  return spell->spCost > pc.maxSP ? 4 : 0;
}

// The known-spell list is 16-bit counted in the player file.
bool AppendSpell(CPC& pc, std::uint16_t id) {
  // Duplicates are not looked for here. That test is VerifySpell's, so it applies only where the
  // caller ran it first.
  if (pc.spells.size() >= kMaxKnownSpells) return false;
  pc.spells.push_back(id);
  return true;
}

// The outcome's tag jump (a leading "!" inverts the outcome), then sFlag.
int FinishSpellGive(CGame& game, CScriptEngine& engine, const char* command, bool outcome, const char* tag,
                    bool store, int result) {
  // With "TAG" the jump is taken when the outcome is true, with "!TAG" when it is false; the mark
  // is stepped over so that the jump sees the bare name.
  bool invert = false;
  if (tag && tag[0] == '!') {
    invert = true;
    ++tag;
  }
  // A jump that fails ends the command before sFlag is written. After a successful jump the flag
  // is still stored.
  if (tag && outcome != invert && !JumpTextTag(engine, command, tag)) return 0;
  if (store) game.sFlag = static_cast<std::uint8_t>(result);
  return 1;
}

}  // namespace

// The options act as they are read, so -ID must stand before the -VERIFY or -GIVE that uses it,
// and -VERIFY guards only what follows it. The id stays set until the next -ID, which lets one
// line handle several spells.
int CmdGiveCSpells(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // A line without arguments does nothing and succeeds, even when there is no player.
  if (line.GetArgCount() < 1) return 1;
  CPC* pc = game.pc.get();
  if (!pc) return engine.CommandFailed();
  std::uint16_t id = 0;
  bool outcome = true, store = false;
  const char* tag = nullptr;
  int result = 0;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-ID")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GiveCSpells", "-ID");
      id = ScriptWord(options.Value(0));
    } else if (options.Is("-VERIFY")) {
      if (id == 0) return ScriptFail(engine, "SCRIPT ERROR (GiveCSpells -VERIFY): ID undefined");
      const int failed = VerifySpell(game, *pc, id);
      if (failed != 0) {
        // For -1 the earlier result is kept: 1 if a -GIVE on this line already worked, otherwise
        // 0.
        if (failed > 0) result = failed;
        // Since reading stops here, a -TAG or -RESULTFLAG that should take effect on failure has
        // to be placed before -VERIFY.
        outcome = false;
        break;  // the options after a failed test are not read
      }
    } else if (options.Is("-TAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GiveCSpells", "-TAG");
      tag = options.Value(0);
    } else if (options.Is("-GIVE")) {
      if (id == 0) return ScriptFail(engine, "SCRIPT ERROR (GiveCSpells -GIVE): ID undefined");
      if (!AppendSpell(*pc, id))
        return ScriptFail(engine, "SCRIPT ERROR (GiveCSpells -GIVE): Could not append new spell to list");
      // 1 reports a spell given. A line that only verifies with success leaves 0.
      result = 1;
    } else if (options.Is("-RESULTFLAG")) {
      store = true;
    } else {
      return InvalidOption(engine, "GiveCSpells", options.Word());
    }
  }
  return FinishSpellGive(game, engine, "GiveCSpells", outcome, tag, store, result);
}

// Bare ids stand among the options, and by default each is verified and then given. The switches
// affect the ids after them, so they belong in front. Spells given before a failing id stay with
// the player.
int CmdGiveCSpellsEx(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int count = line.GetArgCount();
  if (count < 1) return 1;
  CPC* pc = game.pc.get();
  if (!pc) return engine.CommandFailed();
  // The switches work by exclusion: -VERIFY turns giving off and -GIVE turns testing off. With
  // both on the line, later ids are read but neither tested nor given.
  bool verify = true, give = true, outcome = true, store = false;
  const char* tag = nullptr;
  int result = 0;
  for (int i = 0; i < count && outcome; ++i) {
    const char* arg = line.GetArg(static_cast<std::int16_t>(i));
    if (IsWord(arg, "-VERIFY")) {
      give = false;
    } else if (IsWord(arg, "-GIVE")) {
      verify = false;
    } else if (IsWord(arg, "-TAG")) {
      if (i + 1 >= count) return ArgUnderrun(engine, "GiveCSpellsEx", "-TAG");
      // The index moves past the name, which would otherwise be read as a spell id in the next
      // round.
      tag = line.GetArg(static_cast<std::int16_t>(++i));
    } else if (IsWord(arg, "-RESULTFLAG")) {
      store = true;
    } else if (arg && arg[0] == '-') {
      // This comes before the id case, so a negative number is refused as an option instead of
      // being turned into an id.
      return InvalidOption(engine, "GiveCSpellsEx", arg);
    } else {
      const std::uint16_t id = ScriptWord(arg);
      if (id == 0) return ScriptFail(engine, "SCRIPT ERROR (GiveCSpellsEx): ID undefined");
      // With testing off, 0 stands for passed and leads straight to the give step.
      const int failed = verify ? VerifySpell(game, *pc, id) : 0;
      if (failed != 0) {
        if (failed > 0) result = failed;
        outcome = false;  // the arguments after it are not read
      } else if (give) {
        // The line names the other command; scenarios may match on it.
        if (!AppendSpell(*pc, id))
          return ScriptFail(engine, "SCRIPT ERROR (GiveCSpells): Could not append new spell to list");
        result = 1;
      }
    }
  }
  return FinishSpellGive(game, engine, "GiveCSpellsEx", outcome, tag, store, result);
}

int CmdCheckSPCost(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  // The four fixed arguments are the spell id, the condition, the value and the tag number;
  // options begin at index 4.
  if (line.GetArgCount() < 4) return ArgUnderrun(engine, "CheckSPCost");
  const CComplexSpell* spell = game.cspells ? game.cspells->GetSpell(ScriptWord(line.GetArg(0))) : nullptr;
  // An unknown spell is no error: the script goes on without a jump, and the options are not
  // looked at.
  if (!spell) return 1;
  // Compared as a signed 16-bit number: each product is held to that range.
  std::int16_t cost = static_cast<std::int16_t>(spell->spCost);
  ScriptOptions options(line, 4);
  while (options.Next()) {
    if (!options.Is("-MULT")) return InvalidOption(engine, "CheckSPCost", options.Word());
    if (!options.Take(1)) return ArgUnderrun(engine, "CheckSPCost", "-MULT");
    // The holding happens at each step, so a second -MULT starts from the held number: 300 times
    // 200 gives 32767, not 60000, and a further 2 leaves it there.
    cost = SaturateCast<std::int16_t>(cost * ScriptByteWrapped(options.Value(0)));
  }
  // The word SPM stands for the player's maximum, 0 without a player; other text is read as a
  // signed number.
  const char* valueText = line.GetArg(2);
  // A maximum past the signed range is a count: held at its top.
  const std::int16_t value =
      IsWord(valueText, "SPM") ? SaturateCast<std::int16_t>(game.pc ? game.pc->maxSP : 0) : ScriptShortWrapped(valueText);
  const int holds = CompareByCondition(line.GetArg(1), cost, value);
  // A negative result means the condition word was not recognised, which must be told apart from
  // 0, a comparison that does not hold.
  if (holds < 0) return ScriptFail(engine, "SCRIPT ERROR (CheckSPCost): Unknown condition: %s", line.GetArg(1));
  return holds ? JumpTag(engine, "CheckSPCost", ScriptWord(line.GetArg(3))) : 1;
}

namespace {

// The running state of one GivePCRes line.
struct PCResGrant {
  // Borrowed from the player, who keeps ownership. It must be set before Points is called with a
  // cap, since the total is read through it.
  CPCResList* list = nullptr;
  // Stays 0 until -CAMOD is read, so entries earlier on the line go without it.
  std::int16_t modifier = 0;
  std::int16_t cap = 0;
  // Marks the pools and entries made after -TRID, and names the total that the cap is measured
  // against.
  std::uint16_t trid = 0;
  // The pool added last; later -DEF entries are tied to it. Null means an entry carries its own
  // points.
  CPCResEntry* pool = nullptr;
  // Cleared when a -DEF entry goes in, not by adding a pool; -TAGNE jumps while it is still true.
  bool nothingAdded = true;
  // Once set, later -POOL and -DEF options are still checked for bad values but add nothing.
  bool done = false;

  // The class modifier and the cap, for a pool and a pool-less entry.
  int Points(int points) const {
    // The modifier goes in before the cap so that the cap limits the sum: 10 given with modifier 5
    // offers 15 to the cap.
    if (modifier != 0) points += modifier;
    if (cap != 0) points = CapPCResPoints(list->GetPointTotal(trid), points, cap);
    return points;
  }
};

}  // namespace

// Options take effect in line order. -TRID, -CAMOD and -CAMAX have to precede the -POOL or -DEF
// they should shape, and -TAGNE judges just the entries before it.
int CmdGivePCRes(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "GivePCRes");
  CPC* pc = game.pc.get();
  if (!pc || !CheckCreatePCResList(&pc->resistances)) return engine.CommandFailed();
  PCResGrant grant;
  grant.list = pc->resistances.get();
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-POOL")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePCRes", "-POOL");
      const std::uint16_t given = ScriptWord(options.Value(0));
      if (given == 0) return ScriptFail(engine, "ERROR (GivePCRes -POOL): Points 0 invalid");
      // The test comes after the value checks, so a malformed option is reported even when the
      // grant is already closed.
      if (grant.done) continue;
      const int points = grant.Points(given);
      if (points <= 0) {
        // Closing the grant keeps the following -DEF entries from being added without the pool
        // they were written for.
        grant.done = true;
        continue;
      }
      // The value is an unsigned word plus a modifier, so 40000 can arrive here; it is cut to
      // 32767, as the plain cast would turn it negative.
      CPCResEntry* pool = grant.list->AddPPool(static_cast<std::int16_t>(points > 32767 ? 32767 : points));
      if (!pool) return ScriptFail(engine, "ERROR (GivePCRes -POOL): Add failed");
      grant.list->SetTRID(pool, grant.trid);
      grant.pool = pool;
    } else if (options.Is("-DEF")) {
      if (!options.Take(3)) return ArgUnderrun(engine, "GivePCRes", "-DEF");
      const std::uint16_t resId = ScriptWord(options.Value(0));
      const std::uint8_t chance = ScriptByteWrapped(options.Value(1));
      const std::int16_t given = ScriptShortWrapped(options.Value(2));
      if (resId == 0) return ScriptFail(engine, "ERROR (GivePCRes -DEF): RID 0 invalid");
      if (chance < 1 || chance > 100)
        return ScriptFail(engine, "ERROR (GivePCRes -DEF): Chance %d out of range", chance);
      if (given == 0) return ScriptFail(engine, "ERROR (GivePCRes -DEF): Points 0 invalid");
      if (grant.done) continue;
      // With a pool the modifier and cap are already in the pool, so the entry keeps its given
      // number. With modifier 4, "-POOL 20" makes 24 points and a -DEF of 5 stays 5.
      int points = grant.pool ? given : grant.Points(given);
      // A modifier can bring the points to exactly 0, such as 5 with -5. That entry is skipped
      // quietly and the grant stays open; negative points, unlike in a pool, go on.
      if (points == 0) continue;
      if (points > 32767) points = 32767;
      if (points < -32768) points = -32768;
      if (grant.list->AddPDef(resId, chance, static_cast<std::int16_t>(points), grant.trid, grant.pool)) {
        grant.nothingAdded = false;
        continue;
      }
      // A stronger entry of the same grant blocks it: the new pool goes again.
      const CPCResEntry* found = grant.list->FindByResID(resId);
      // The pool is withdrawn only while no entry of this line has been added, because an added
      // one may be tied to it. The blocking entry must also carry the same nonzero TRID; a refusal
      // for another reason leaves the pool and the grant as they are.
      if (grant.pool && grant.trid != 0 && grant.nothingAdded && found &&
          grant.list->GetTRID(found) == grant.trid) {
        grant.done = true;
        grant.list->Remove(grant.pool);
        // The entry has left the list, so the pointer is dropped before a later option could use
        // it.
        grant.pool = nullptr;
      }
    } else if (options.Is("-TAGNE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePCRes", "-TAGNE");
      // A successful jump does not end the loop; the options after -TAGNE are still carried out.
      if (grant.nothingAdded && !JumpTextTag(engine, "GivePCRes", options.Value(0))) return 0;
    } else if (options.Is("-CAMOD")) {
      grant.modifier = ClassModifier(*pc);
    } else if (options.Is("-CAMAX")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePCRes", "-CAMAX");
      grant.cap = CapValue(*pc, options.Value(0));
    } else if (options.Is("-TRID")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePCRes", "-TRID");
      grant.trid = ScriptWord(options.Value(0));
    } else {
      return InvalidOption(engine, "GivePCRes", options.Word());
    }
  }
  return 1;
}

int CmdPCRes(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "PCRes");
  bool nothingRemoved = true;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-REMOVEDEFS")) {
      CPCResList* list = game.pc ? game.pc->resistances.get() : nullptr;
      // A missing player or list counts as nothing removed, so a following -TAGNE jumps. A -TAGNE
      // placed before -REMOVEDEFS jumps in any case.
      if (list && list->RemovePointEntries()) nothingRemoved = false;
    } else if (options.Is("-TAGNE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "PCRes", "-TAGNE");
      if (nothingRemoved && !JumpTextTag(engine, "PCRes", options.Value(0))) return 0;
    } else {
      return InvalidOption(engine, "PCRes", options.Word());
    }
  }
  return 1;
}

int CmdGive(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "Give");
  const char* type = line.GetArg(0);
  const std::int32_t amount = ScriptNumber(line.GetArg(1));
  if (IsWord(type, "XP")) {
    // The options are read through before the experience is applied, so an invalid one leaves the
    // player's total unchanged.
    ScriptOptions options(line, 2);
    while (options.Next()) {
      if (!options.Is("-SHOW")) return InvalidOption(engine, "Give XP", options.Word());
      PrintLineF("You gain %d XP", amount);
    }
    game.ApplyXP(amount);
    // Refreshed after ApplyXP so that the status bar shows the new total.
    if (game.pc) game.UpdateSBField(kSBFieldXP, game.pc->xp);
    return 1;
  }
  if (IsWord(type, "REP")) {
    // Without map data the change is dropped and the script goes on. The sum is made in 64 bits
    // and then held: 32760 plus 20 ends at 32767.
    if (game.mapGameData)
      game.mapGameData->pcRep = SaturateCast<std::int16_t>(std::int64_t{game.mapGameData->pcRep} + amount);
    return 1;
  }
  // The position in this table is the attribute number handed to AdjustAttrib, so the order must
  // not change.
  static const char* const kAttributes[] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};
  for (int attribute = 0; attribute < 6; ++attribute) {
    if (!IsWord(type, kAttributes[attribute])) continue;
    // Attributes are 16-bit: a larger change is held to that range.
    const int change = amount > 32767 ? 32767 : amount < -32768 ? -32768 : amount;
    return game.AdjustAttrib(attribute, change) ? 1 : engine.CommandFailed();
  }
  return ScriptFail(engine, "SCRIPT ERROR (Give): Unknown type: %s", type);
}

}  // namespace orvel
