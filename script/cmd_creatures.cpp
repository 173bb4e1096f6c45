// Script commands that test the creatures of the map: CheckCreature and
// CheckCreatureEx.
#include <cstdint>

#include "framework/vp_list.h"
#include "rules/game_utilities.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

// The definition's fearless combat flag.
constexpr std::uint8_t kFearless = 2;

// The creature in a list slot; an id outside the list prints the list's own
// range line and gives none.
CCreature* CreatureInSlot(const CGame& game, std::uint16_t id) {
  return game.creatures ? static_cast<CCreature*>(game.creatures->Get(id)) : nullptr;
}

// A condition word with its leading "!" split off.
const char* SplitNot(const char* word, bool& negate) {
  negate = word && word[0] == '!';
  return negate ? word + 1 : (word ? word : "");
}

}  // namespace

int CmdCheckCreature(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 3) return ArgUnderrun(engine, "CheckCreature");
  bool negate = false;
  const char* cond = SplitNot(line.GetArg(0), negate);
  const CCreature* c = CreatureInSlot(game, ScriptWord(line.GetArg(1)));
  bool holds = false;
  if (IsWord(cond, "GONE"))
    holds = c == nullptr;
  else if (IsWord(cond, "PEACEFUL"))
    holds = c && game.IsNPCPeaceful(c);
  else if (IsWord(cond, "RETREAT"))
    holds = c && IsCreatureFleeing(c);
  else
    return ScriptFail(engine, "SCRIPT ERROR (CheckCreature): Invalid type \"%s\"", cond);
  if (holds != negate) return JumpTag(engine, "CheckCreature", ScriptWord(line.GetArg(2)));
  return 1;
}

int CmdCheckCreatureEx(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CheckCreatureEx");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  const CCreature* c = id == 0 ? game.scriptCreature : CreatureInSlot(game, id);
  const CCreatureDef* def = c ? c->def : nullptr;
  const char* tag = line.GetArg(static_cast<std::int16_t>(n - 1));
  for (int i = 1; i < n - 1; ++i) {
    bool negate = false;
    const char* cond = SplitNot(line.GetArg(static_cast<std::int16_t>(i)), negate);
    bool holds = false;
    if (IsWord(cond, "DEFID") || IsWord(cond, "TYPE")) {
      // The value must stand before the tag.
      if (i + 1 >= n - 1) return ArgUnderrun(engine, "CheckCreatureEx", "TYPE");
      const std::int32_t v = ScriptNumber(line.GetArg(static_cast<std::int16_t>(++i)));
      if (cond[0] == 'D')
        holds = c && c->defId == static_cast<std::uint16_t>(v);
      else
        holds = def && (def->type1 == static_cast<std::uint8_t>(v) || def->type2 == static_cast<std::uint8_t>(v));
    } else if (IsWord(cond, "GONE")) {
      holds = c == nullptr;
    } else if (IsWord(cond, "PEACEFUL")) {
      holds = c && game.IsNPCPeaceful(c);
    } else if (IsWord(cond, "ENEMY")) {
      holds = c && !game.IsNPCNonHostile(c);
    } else if (IsWord(cond, "RETREAT")) {
      holds = c && IsCreatureFleeing(c);
    } else if (IsWord(cond, "FEARLESS")) {
      holds = def && (def->combatFlags & kFearless);
    } else if (IsWord(cond, "MET")) {
      holds = c && (c->stateFlags & CCreature::kStateMet);
    } else if (IsWord(cond, "PC")) {
      holds = def && def->aiMode == kAIPlayer;
    } else {
      return ScriptFail(engine, "SCRIPT ERROR (CheckCreatureEx): Invalid condition: %s", cond);
    }
    if (holds != negate) return JumpTextTag(engine, "CheckCreatureEx", tag);
  }
  return 1;
}

}  // namespace orvel
