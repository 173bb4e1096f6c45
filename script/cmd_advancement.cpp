// Script commands that reward and change the player character: morale
// points, point-counter modifiers, charge-based resistances, experience,
// reputation and attributes (GivePCMB, GivePointCM, RemovePointCM,
// GivePCRes, PCRes, Give).
#include <cstdint>

#include "framework/text_facade.h"
#include "rules/class_def.h"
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
  const auto product = static_cast<std::int16_t>(static_cast<std::int64_t>(pc.classDef->casterDurMod[0]) * pc.level);
  const int divisor = pc.classDef->casterDurMod[1];
  return divisor ? static_cast<std::int16_t>(product / divisor) : product;
}

// The first pcmMax value + the second x level; 0 without a class definition.
std::int16_t ClassCap(const CPC& pc) {
  if (!pc.classDef) return 0;
  return static_cast<std::int16_t>(pc.classDef->pcmMax[0] + static_cast<std::int64_t>(pc.classDef->pcmMax[1]) * pc.level);
}

std::int16_t CapValue(const CPC& pc, const char* text) { return IsWord(text, "PC") ? ClassCap(pc) : ScriptShort(text); }

// A "-TAGNE" jump when a tag was given; else the script goes on.
int JumpIfTextTag(CScriptEngine& engine, const char* command, const char* tag) {
  return tag ? JumpTextTag(engine, command, tag) : 1;
}

}  // namespace

int CmdGivePCMB(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "GivePCMB");
  if (!game.moraleRules.Add(game.pc.get(), ScriptNumber(line.GetArg(0)), ScriptNumber(line.GetArg(1)),
                            ScriptNumber(line.GetArg(2))))
    return engine.CommandFailed();
  return 1;
}

int CmdGivePointCM(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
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
      points = ScriptShort(options.Value(0));
    } else if (options.Is("-UM")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePointCM", "-UM");
      useMax = ScriptByte(options.Value(0));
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
      cap = pc ? CapValue(*pc, options.Value(0)) : 0;
    } else {
      return InvalidOption(engine, "GivePointCM", options.Word());
    }
  }
  if (!pc || !CheckCreatePointCMList(&pc->pointMods)) return engine.CommandFailed();
  const std::int16_t modifier = classMod ? ClassModifier(*pc) : 0;
  if (modifier != 0) points = static_cast<std::int16_t>(points + useMax * modifier);
  if (cap != 0) points = FitPointCMAmount(pc->pointMods.get(), points, cap, group);
  if (points <= 0) return JumpIfTextTag(engine, "GivePointCM", tag);
  const int added = AddReplacePointCM(pc->pointMods.get(), type, group, points, useMax);
  if (added == 0) return ScriptFail(engine, "SCRIPT ERROR (GivePointCM): Could not add new point counter mod");
  return added == 3 ? JumpIfTextTag(engine, "GivePointCM", tag) : 1;
}

int CmdRemovePointCM(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  std::int16_t bound = 0;
  bool sign = false;
  const char* tag = nullptr;
  ScriptOptions options(line, 0);
  while (options.Next()) {
    if (options.Is("-PTS")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "RemovePointCM", "-PTS");
      bound = ScriptShort(options.Value(0));
    } else if (options.Is("-NOMAX")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "RemovePointCM", "-NOMAX");
      bound = ScriptShort(options.Value(0));
      sign = true;
    } else if (options.Is("-TAGNE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "RemovePointCM", "-TAGNE");
      tag = options.Value(0);
    } else {
      return InvalidOption(engine, "RemovePointCM", options.Word());
    }
  }
  CPointCounterModList* list = game.pc ? game.pc->pointMods.get() : nullptr;
  const int removed = sign ? RemoveAllPointCMsOfSign(list, bound) : RemovePointCMWithin(list, bound);
  return removed == 2 ? JumpIfTextTag(engine, "RemovePointCM", tag) : 1;
}

namespace {

// The running state of one GivePCRes line.
struct PCResGrant {
  CPCResList* list = nullptr;
  std::int16_t modifier = 0;
  std::int16_t cap = 0;
  std::uint16_t trid = 0;
  CPCResEntry* pool = nullptr;
  bool nothingAdded = true;
  bool done = false;

  // The class modifier and the cap, for a pool and a pool-less entry.
  int Points(int points) const {
    if (modifier != 0) points += modifier;
    if (cap != 0) points = CapPCResPoints(list->GetPointTotal(trid), points, cap);
    return points;
  }
};

}  // namespace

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
      if (grant.done) continue;
      const int points = grant.Points(given);
      if (points <= 0) {
        grant.done = true;
        continue;
      }
      CPCResEntry* pool = grant.list->AddPPool(static_cast<std::int16_t>(points > 32767 ? 32767 : points));
      if (!pool) return ScriptFail(engine, "ERROR (GivePCRes -POOL): Add failed");
      grant.list->SetTRID(pool, grant.trid);
      grant.pool = pool;
    } else if (options.Is("-DEF")) {
      if (!options.Take(3)) return ArgUnderrun(engine, "GivePCRes", "-DEF");
      const std::uint16_t resId = ScriptWord(options.Value(0));
      const std::uint8_t chance = ScriptByte(options.Value(1));
      const std::int16_t given = ScriptShort(options.Value(2));
      if (resId == 0) return ScriptFail(engine, "ERROR (GivePCRes -DEF): RID 0 invalid");
      if (chance < 1 || chance > 100)
        return ScriptFail(engine, "ERROR (GivePCRes -DEF): Chance %d out of range", chance);
      if (given == 0) return ScriptFail(engine, "ERROR (GivePCRes -DEF): Points 0 invalid");
      if (grant.done) continue;
      int points = grant.pool ? given : grant.Points(given);
      if (points == 0) continue;
      if (points > 32767) points = 32767;
      if (points < -32768) points = -32768;
      if (grant.list->AddPDef(resId, chance, static_cast<std::int16_t>(points), grant.trid, grant.pool)) {
        grant.nothingAdded = false;
        continue;
      }
      // A stronger entry of the same grant blocks it: the new pool goes again.
      const CPCResEntry* found = grant.list->FindByResID(resId);
      if (grant.pool && grant.trid != 0 && grant.nothingAdded && found &&
          grant.list->GetTRID(found) == grant.trid) {
        grant.done = true;
        grant.list->Remove(grant.pool);
        grant.pool = nullptr;
      }
    } else if (options.Is("-TAGNE")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "GivePCRes", "-TAGNE");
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
    ScriptOptions options(line, 2);
    while (options.Next()) {
      if (!options.Is("-SHOW")) return InvalidOption(engine, "Give XP", options.Word());
      PrintLineF("You gain %d XP", amount);
    }
    game.ApplyXP(amount);
    if (game.pc) game.UpdateSBField(kSBFieldXP, game.pc->xp);
    return 1;
  }
  if (IsWord(type, "REP")) {
    if (game.mapGameData)
      game.mapGameData->pcRep = static_cast<std::int16_t>(static_cast<std::uint16_t>(game.mapGameData->pcRep) +
                                                          static_cast<std::uint16_t>(amount));
    return 1;
  }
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
