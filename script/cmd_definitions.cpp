// Creature and NPC definitions made, replaced and deleted by scripts. A
// definition made or replaced is undone when the map is left unless the
// script asks for "-NOREV". Creatures hold their definitions by pointer, so
// a definition that goes is freed only once every creature has been bound
// again by its ids.
#include <cstdio>
#include <memory>
#include <new>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile.h"
#include "script/cmd_set_changes.h"
#include "script/cmd_table.h"
#include "script/rev_record.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

template <class T>
T* At(CVPList* list, std::uint16_t id) {
  return list && id >= 1 ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
}

CCreature* CreatureAt(CGame& game, int position) { return At<CCreature>(game.creatures.get(), CheckedCast<std::uint16_t>(position)); }
int CreatureCount(const CGame& game) { return game.creatures ? game.creatures->GetCount() : 0; }

// What an option does; the value count tells both scans how far to step.
enum class Effect : std::uint8_t {
  kWord, kShort, kByte, kName, kLook, kConversation, kMoveClass, kAI, kDamage, kXP, kSaves, kFlag, kTempDef, kApply,
  kCopy, kReplace, kNoRev, kNoRepUpdate
};

template <class Def>
struct Option {
  const char* word;
  int values;
  Effect effect;
  std::uint16_t Def::*word16 = nullptr;
  std::uint8_t Def::*byte8 = nullptr;
  std::uint8_t flag = 0;  // for kFlag: the bit it sets
  std::int16_t Def::*short16 = nullptr;
};

using CreatureOption = Option<CCreatureDef>;
using NPCOption = Option<CNPCDef>;

const CreatureOption kCreatureOptions[] = {
    {"-COPY", 1, Effect::kCopy},
    {"-NAME", 1, Effect::kName},
    {"-TILE", 1, Effect::kWord, &CCreatureDef::tile},
    {"-VTILE", 1, Effect::kWord, &CCreatureDef::vtile},
    {"-TCAP", 1, Effect::kMoveClass},
    {"-AI", 1, Effect::kAI},
    {"-HP", 1, Effect::kWord, &CCreatureDef::maxHP},
    {"-AC", 1, Effect::kShort, nullptr, nullptr, 0, &CCreatureDef::ac},
    {"-AB", 1, Effect::kShort, nullptr, nullptr, 0, &CCreatureDef::ab},
    {"-DAMAGE", 1, Effect::kDamage},
    {"-XP", 1, Effect::kXP},
    {"-TREASURE", 1, Effect::kWord, &CCreatureDef::treasure},
    {"-SAVES", 3, Effect::kSaves},
    {"-RESISTANCE", 1, Effect::kWord, &CCreatureDef::resistance},
    {"-AREFFECT", 1, Effect::kWord, &CCreatureDef::arEffect},
    {"-RANGE", 1, Effect::kWord, &CCreatureDef::range},
    {"-RANGEFX", 1, Effect::kWord, &CCreatureDef::rangeFX},
    {"-ADELAY", 1, Effect::kByte, nullptr, &CCreatureDef::attackDelay},
    {"-FEARLESS", 0, Effect::kFlag, nullptr, &CCreatureDef::combatFlags, 2},
    {"-TYPE", 1, Effect::kByte, nullptr, &CCreatureDef::type1},
    {"-PLEVEL", 1, Effect::kByte, nullptr, &CCreatureDef::pLevel},
    {"-EPOWER", 1, Effect::kWord, &CCreatureDef::ePower},
    {"-KILLSCRIPT", 1, Effect::kWord, &CCreatureDef::killScript},
    {"-EGROUP", 1, Effect::kWord, &CCreatureDef::eGroup},
    {"-TEMPDEF", 0, Effect::kFlag, nullptr, &CCreatureDef::scriptDefFlags, 2},
    {"-REPLACE", 0, Effect::kReplace},
    {"-NOREV", 0, Effect::kNoRev},
    {"-NOREPUPDATE", 0, Effect::kNoRepUpdate},
    {"-APPLY", 0, Effect::kApply},
};

const NPCOption kNPCOptions[] = {
    {"-COPY", 1, Effect::kCopy},
    {"-NAME", 1, Effect::kName},
    {"-LOOK", 1, Effect::kLook},
    {"-SCONV", 1, Effect::kConversation},
    {"-CCONV", 1, Effect::kWord, &CNPCDef::cConv},
    {"-STORE", 1, Effect::kWord, &CNPCDef::store},
    {"-AI", 1, Effect::kAI},
    {"-ANCHOR", 1, Effect::kByte, nullptr, &CNPCDef::anchor},
    {"-NOCHECKREP", 0, Effect::kFlag, nullptr, &CNPCDef::npcFlags, 1},
    {"-COMBATTALK", 0, Effect::kFlag, nullptr, &CNPCDef::npcFlags, 2},
    {"-NOCOMBAT", 0, Effect::kFlag, nullptr, &CNPCDef::npcFlags, 4},
    {"-HIDENAME", 0, Effect::kFlag, nullptr, &CNPCDef::npcFlags, 8},
    {"-REPLACE", 0, Effect::kReplace},
    {"-NOREV", 0, Effect::kNoRev},
    {"-APPLY", 0, Effect::kApply},
};

template <class Def, std::size_t N>
const Option<Def>* FindOption(const Option<Def> (&table)[N], const char* word) {
  for (const Option<Def>& o : table)
    if (IsWord(word, o.word)) return &o;
  return nullptr;
}

// What the first scan learns before anything is made.
struct Plan {
  bool copy = false;
  std::uint16_t copyId = 0;
  bool replace = false, noRev = false, noRepUpdate = false;
};

// The first scan: flags and the copy source; any word that is no option
// fails the command. Other values are stepped over unchecked (the second
// scan reports a missing one).
template <class Def, std::size_t N>
int ScanPlan(CScriptEngine& engine, const char* command, const CScriptLine& line, const Option<Def> (&table)[N],
             Plan* plan) {
  ScriptOptions options(line, 1);
  while (options.Next()) {
    const Option<Def>* o = FindOption(table, options.Word());
    if (!o) return InvalidOption(engine, command, options.Word());
    if (o->effect == Effect::kCopy) {
      if (!options.Take(1)) return ArgUnderrun(engine, command, "-COPY");
      plan->copy = true;
      plan->copyId = ScriptWord(options.Value(0));
      continue;
    }
    if (o->effect == Effect::kReplace) plan->replace = true;
    if (o->effect == Effect::kNoRev) plan->noRev = true;
    if (o->effect == Effect::kNoRepUpdate) plan->noRepUpdate = true;
    if (!options.Take(o->values)) break;
  }
  return 1;
}

// The list and the copy of each kind.
CVPList* ListOf(CGame& game, const CCreatureDef*) { return game.creatureDefs.get(); }
CVPList* ListOf(CGame& game, const CNPCDef*) { return game.npcDefs.get(); }
int CopyDef(const CCreatureDef* source, CCreatureDef* target) { return CopyCreatureDef(source, target); }
int CopyDef(const CNPCDef* source, CNPCDef* target) { return CopyNPCDef(source, target); }
std::uint8_t RevKindOf(const CCreatureDef*) { return kRevCreatureDef; }
std::uint8_t RevKindOf(const CNPCDef*) { return kRevNPCDef; }

// A definition taken out for good by "-REPLACE -NOREV": freed when the
// command ends, however it ends, after every creature was bound again by its
// ids (the new definition then), so that none is left on the freed one.
template <class Def>
struct Retired {
  explicit Retired(CGame& g) : game(g) {}
  ~Retired() {
    if (def) game.RebindCreatureDefs();
  }
  Retired(const Retired&) = delete;
  Retired& operator=(const Retired&) = delete;
  CGame& game;
  std::unique_ptr<Def> def;
};

// Makes the definition (a copy when asked), puts it into its slot and
// records the change. The definition now in the list, or null after the
// failure line; a replaced one goes to *retired (with "-NOREV") or to the
// reversal record.
template <class Def>
Def* MakeAndStore(CGame& game, CScriptEngine& engine, const char* command, std::uint16_t id, const Plan& plan,
                  Retired<Def>* retired) {
  CVPList* list = ListOf(game, static_cast<const Def*>(nullptr));
  std::unique_ptr<Def> made(new (std::nothrow) Def);
  if (!made) return ScriptFail(engine, "SCRIPT ERROR (%s): Could not create def object", command), nullptr;
  if (plan.copy) {
    const Def* source = At<Def>(list, plan.copyId);
    if (!source) return ScriptFail(engine, "SCRIPT ERROR (%s): Could not get copy def %d", command, plan.copyId), nullptr;
    if (!CopyDef(source, made.get()))
      return ScriptFail(engine, "SCRIPT ERROR (%s): Could not copy def %d", command, plan.copyId), nullptr;
  }
  made->id = id;
  Def* old = At<Def>(list, id);
  if (plan.replace && !old)
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not get replace def %d", command, id), nullptr;
  if (!list || !list->Set(id, made.get()))
    return ScriptFail(engine, "SCRIPT ERROR (%s): Could not add def %d to list", command, id), nullptr;
  Def* def = made.release();
  // Without "-REPLACE" a slot in use is replaced all the same (a start script
  // makes its definitions each time it runs), as frames, tiles and sounds
  // are: the old definition is kept for the undo, and the creatures made
  // from it stay on it. With "-NOREV" it goes when the command ends, and
  // they are bound to the new one then.
  if (plan.noRev) {
    retired->def.reset(old);
    return def;
  }
  const RevRecordResult r =
      old ? RecordReplaced(game, id, old) : RecordCreated(game, RevKindOf(static_cast<const Def*>(nullptr)), id);
  if (r == RevRecordResult::kRecorded) return def;
  if (old) game.RebindCreatureDefs();  // the record could not keep it: it is gone
  return RecordFailure(engine, command, r), nullptr;
}

// The start of both create commands: the id, the first scan and the
// definition made and stored. The definition, or null after the failure.
template <class Def, std::size_t N>
Def* BeginCreate(CGame& game, CScriptEngine& engine, const char* command, const CScriptLine& line,
                 const Option<Def> (&table)[N], Plan* plan, Retired<Def>* retired) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, command), nullptr;
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  if (!ScanPlan(engine, command, line, table, plan)) return nullptr;
  return MakeAndStore(game, engine, command, id, *plan, retired);
}

// The option's fields that both kinds share; false when it is none of them.
template <class Def>
bool SetCommonField(Def* def, const Option<Def>& o, const ScriptOptions& options) {
  switch (o.effect) {
    case Effect::kWord: def->*o.word16 = ScriptWord(options.Value(0)); return true;
    // Attacks compare armour and attack bonus signed: 40000 is held, never
    // turned round into a hide that every blow pierces.
    case Effect::kShort: def->*o.short16 = ScriptShortHeld(options.Value(0)); return true;
    case Effect::kByte: def->*o.byte8 = ScriptByteWrapped(options.Value(0)); return true;
    case Effect::kFlag: def->*o.byte8 = CheckedCast<std::uint8_t>(def->*o.byte8 | o.flag); return true;
    case Effect::kAI: def->aiMode = ParseAIMode(options.Value(0)); return true;
    case Effect::kName: def->SetName(options.Value(0)); return true;
    case Effect::kCopy:
    case Effect::kReplace:
    case Effect::kNoRev:
    case Effect::kNoRepUpdate: return true;  // taken by the first scan
    default: return false;
  }
}

// A creature bound to a definition again and put on the map; one that
// stands there already is taken off its cell first, so it is not there twice.
void PlaceAgain(CGame& game, CCreature* c, CCreatureDef* def, int position) {
  const auto listId = CheckedCast<std::uint16_t>(position);  // a position of the list
  if (!c->hidden) game.RemoveCellObject(c->x, c->y, kObjCreature, listId);
  c->hidden = 0;
  game.ApplyCreatureList(c, def, listId);
}

// "-DAMAGE": the numbers the dice text gives; false when it gives none.
bool SetDamage(CCreatureDef* def, const char* text) {
  int count = 0, sides = 0, bonus = 0;
  const int n = std::sscanf(text, "%dd%d+%d", &count, &sides, &bonus);
  if (n < 1) return false;
  // The dice's words keep their low 16 bits, as every word of the command.
  def->dmgCount = WrapCast<std::uint16_t>(count);
  if (n >= 2) def->dmgSides = WrapCast<std::uint16_t>(sides);
  // The bonus is signed; one past its range stops at the nearest limit.
  if (n >= 3) def->dmgBonus = SaturateCast<std::int16_t>(bonus);
  return true;
}

}  // namespace

int CmdCreateCreatureDef(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateCreatureDef";
  Plan plan;
  Retired<CCreatureDef> retired(game);
  CCreatureDef* def = BeginCreate(game, engine, kCmd, line, kCreatureOptions, &plan, &retired);
  if (!def) return 0;
  const std::uint16_t id = def->id;
  bool applied = false, remembered = false;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    const CreatureOption* found = FindOption(kCreatureOptions, options.Word());
    if (!found) return InvalidOption(engine, kCmd, options.Word());
    const CreatureOption& o = *found;
    if (!options.Take(o.values)) return ArgUnderrun(engine, kCmd, o.word);
    if (SetCommonField(def, o, options)) continue;
    switch (o.effect) {
      case Effect::kMoveClass: def->moveClass = ParseTerrainClass(options.Value(0)); break;
      case Effect::kXP: def->xp = ScriptNumber(options.Value(0)); break;
      case Effect::kSaves:
        def->saveRef = ScriptShortHeld(options.Value(0));
        def->saveFort = ScriptShortHeld(options.Value(1));
        def->saveWill = ScriptShortHeld(options.Value(2));
        break;
      case Effect::kDamage:
        if (!SetDamage(def, options.Value(0)))
          return ScriptFail(engine, "SCRIPT ERROR (CreateCreatureDef -DAMAGE): Could not set damage \"%s\"",
                            options.Value(0));
        break;
      case Effect::kApply:
        // A map restored from memory has its creatures placed already.
        if (game.mapBits & kMapBitFromBuffer) {
          remembered = true;
          break;
        }
        applied = true;
        for (int i = 1; i <= CreatureCount(game); ++i) {
          CCreature* c = CreatureAt(game, i);
          if (c && c->defId == id) PlaceAgain(game, c, def, i);
        }
        break;
      default: break;
    }
  }
  if (plan.replace && !plan.noRepUpdate && !applied) {
    for (int i = 1; i <= CreatureCount(game); ++i) {
      CCreature* c = CreatureAt(game, i);
      if (!c || c->defId != id) continue;
      c->def = def;
      // Healed once, by the first replacement only.
      if (!(c->stateFlags & CCreature::kStateTempRepDef)) {
        c->hp = 0;
        AdjustHitPoints(c->hp, def->maxHP);
        c->stateFlags |= CCreature::kStateTempRepDef;
      }
    }
    def->scriptDefFlags |= 1;
  } else if (remembered) {
    for (int i = 1; i <= CreatureCount(game); ++i) {
      CCreature* c = CreatureAt(game, i);
      if (c && c->defId == id) c->def = def;
    }
  }
  return 1;
}

int CmdDeleteCreatureDef(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteCreatureDef");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  if (!DeleteCreatureDefById(game.creatureDefs.get(), id))
    return ScriptFail(engine, "SCRIPT ERROR (DeleteCreatureDef): Could not delete ID %d", id);
  // Its creatures leave the map as creatures of a temporary definition,
  // until the scenario makes the definition again.
  game.RebindCreatureDefs();
  return 1;
}

int CmdApplyCreatureTempDefs(CGame& game, CScriptEngine&, const CScriptLine&) {
  for (int i = 1; i <= CreatureCount(game); ++i) {
    CCreature* c = CreatureAt(game, i);
    if (!c || !(c->stateFlags & CCreature::kStateTempDef)) continue;
    CCreatureDef* def = At<CCreatureDef>(game.creatureDefs.get(), c->defId);
    if (!def) {
      PrintLineF("SCRIPT ERROR (ApplyCreatureTempDefs): Could not get definition %d", c->defId);
      continue;
    }
    PlaceAgain(game, c, def, i);
  }
  return 1;
}

int CmdCreateNPCDef(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  constexpr const char* kCmd = "CreateNPCDef";
  Plan plan;
  Retired<CNPCDef> retired(game);
  CNPCDef* def = BeginCreate(game, engine, kCmd, line, kNPCOptions, &plan, &retired);
  if (!def) return 0;
  const std::uint16_t id = def->id;
  ScriptOptions options(line, 1);
  while (options.Next()) {
    const NPCOption* found = FindOption(kNPCOptions, options.Word());
    if (!found) return InvalidOption(engine, kCmd, options.Word());
    const NPCOption& o = *found;
    if (!options.Take(o.values)) return ArgUnderrun(engine, kCmd, o.word);
    if (SetCommonField(def, o, options)) continue;
    switch (o.effect) {
      case Effect::kLook: def->description = MakeText(options.Value(0)); break;
      case Effect::kConversation: def->conversation = MakeText(options.Value(0)); break;
      case Effect::kApply:
        for (int i = 1; i <= CreatureCount(game); ++i) {
          CCreature* c = CreatureAt(game, i);
          if (!c || c->npcDefId != id) continue;
          CCreatureDef* creatureDef = At<CCreatureDef>(game.creatureDefs.get(), c->defId);
          if (!creatureDef)
            return ScriptFail(engine, "SCRIPT ERROR (CreateNPCDef -APPLY): Could not get definition %d", c->defId);
          PlaceAgain(game, c, creatureDef, i);
        }
        break;
      default: break;
    }
  }
  if (plan.replace) {
    for (int i = 1; i <= CreatureCount(game); ++i) {
      CCreature* c = CreatureAt(game, i);
      if (c && c->npcDefId == id) c->npcDef = def;
    }
  }
  return 1;
}

int CmdDeleteNPCDef(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "DeleteNPCDef");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  if (!DeleteNPCDefById(game.npcDefs.get(), id))
    return ScriptFail(engine, "SCRIPT ERROR (DeleteNPCDef): Could not delete ID %d", id);
  game.RebindCreatureDefs();  // no creature keeps the freed one
  return 1;
}

}  // namespace orvel
