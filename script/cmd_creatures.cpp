// Script commands that test and change the creatures and items of the map
// and the player's items: CheckCreature, CheckCreatureEx, CheckCreatures,
// CheckMapItemEx, SetCreature, SetMapCreatures, SetItem and Anger.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/number_utils.h"
#include "framework/vp_list.h"
#include "rules/game_utilities.h"
#include "script/cmd_table.h"
#include "script/map_object_move.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_object.h"
#include "world/pc.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// The definition's fearless combat flag.
constexpr std::uint8_t kFearless = 2;

// The creature in a list slot; an id outside the list prints the list's own
// range line and gives none.
CCreature* CreatureInSlot(const CGame& game, std::uint16_t id) {
  // A missing list and an empty slot both come back as null, so callers need a single test. The
  // static_cast checks nothing: it relies on this list holding CCreature objects only.
  return game.creatures ? static_cast<CCreature*>(game.creatures->Get(id)) : nullptr;
}

// A condition word with its leading "!" split off.
const char* SplitNot(const char* word, bool& negate) {
  // The null test must come first, as word[0] is read next. "!GONE" gives "GONE" with negate true.
  // One "!" is removed at most, and a null word becomes an empty string, so callers can compare
  // and print the result without a test of their own.
  negate = word && word[0] == '!';
  return negate ? word + 1 : (word ? word : "");
}

// The behaviours a script may give; -1 for any other word.
int BehaviourOfWord(const char* word) {
  static const struct {
    const char* word;
    int mode;
  } kModes[] = {{"STATIC", kAIStatic}, {"FOLLOW", kAIFollow}, {"WANDER", kAIWander},   {"ATTACK", kAIAttack},
                {"HOSTILE", kAIHostile}, {"RETREAT", kAIRetreat}, {"MERCHANT", kAIMerchant}, {"TEST", 13}};
  for (const auto& m : kModes)
    if (IsWord(word, m.word)) return m.mode;
  // SetCreature tests for a negative result before it narrows the mode to a byte. Without that
  // test -1 would be stored as 255.
  return -1;
}

// The attack-target flags a -TARGET word changes; false for any other word.
// The flag of explicitly given targets keeps its value.
bool SetAttackTargets(CGame& game, CCreature& c, const char* word) {
  constexpr std::uint8_t kPc = CCreature::kAttPlayer, kFoes = CCreature::kAttPlayerEnemies;
  // The changes are made on a copy that is written back only at the end, so an unknown word leaves
  // the creature's flags as they were.
  std::uint8_t a = c.attitude;
  if (IsWord(word, "PC")) {
    a |= kPc;
  } else if (IsWord(word, "NOTPC")) {
    a &= static_cast<std::uint8_t>(~kPc);
  } else if (IsWord(word, "PCENEMIES")) {
    a |= kFoes;
  } else if (IsWord(word, "NOTPCENEMIES")) {
    a &= static_cast<std::uint8_t>(~kFoes);
  } else if (IsWord(word, "SETALLY")) {
    // SETALLY and SETENEMY set one flag and clear the other in a single step, while the four words
    // above touch one flag and leave the other alone.
    a = static_cast<std::uint8_t>((a & ~kPc) | kFoes);
  } else if (IsWord(word, "SETENEMY")) {
    a = static_cast<std::uint8_t>((a | kPc) & ~kFoes);
    // One more enemy for a battle that is running.
    if (game.zoomEnemyCount != 0) AddSaturated(game.zoomEnemyCount, 1);
  } else {
    return false;
  }
  c.attitude = a;
  return true;
}

// Both corners belong to the rectangle, as the loops of SetMapCreatures run with <=. One cell has
// x1 == x2 and y1 == y2.
struct Rect {
  int x1, y1, x2, y2;
};

// Within 0 and n - 1 (0 for an empty span).
int ClampTo(int v, int n) { return std::max(0, std::min(v, n - 1)); }

// The rectangle arguments from index next: a start ("TARGET" or x [y]) and,
// after "TARGET" or x y, an end ("TARGET" or x [y]). The target cell is
// kept on the map. 0 after a failure line.
int ReadRect(const CGame& game, CScriptEngine& engine, const CScriptLine& line, int next, Rect& r) {
  // The caller must pass r holding the whole map, because each early return leaves the sides that
  // were not given as they came in. No argument means the whole map, "TARGET" alone runs from the
  // target cell to the far corner, "5" is column 5, "5 7" is one cell, and "5 7 9" is row 7 from
  // column 5 to 9.
  const int n = line.GetArgCount(), w = game.mapWidth, h = game.mapHeight;
  auto arg = [&](int i) { return line.GetArg(static_cast<std::int16_t>(i)); };
  if (next >= n) return 1;
  if (IsWord(arg(next), "TARGET")) {
    // A target outside the map is pulled to the nearest edge instead of failing: on a map 50 wide,
    // 60 becomes 49 and -1 becomes 0. Typed coordinates below are refused instead.
    r.x1 = ClampTo(game.scriptObjX, w);
    r.y1 = ClampTo(game.scriptObjY, h);
    ++next;
  } else {
    const int x = ScriptNumber(arg(next++));
    if (x < 0 || x >= w)
      return ScriptFail(engine, "SCRIPT ERROR (SetMapCreatures): Start X %d out of range (width %d)", x, w);
    // The start is stored as the end too, so that a lone number names a single column. An end
    // argument read later overwrites x2.
    r.x1 = r.x2 = x;
    // A column alone takes every row.
    if (next >= n) return 1;
    const int y = ScriptNumber(arg(next++));
    if (y < 0 || y >= h)
      return ScriptFail(engine, "SCRIPT ERROR (SetMapCreatures): Start Y %d out of range (height %d)", y, h);
    r.y1 = r.y2 = y;
  }
  if (next >= n) return 1;
  if (IsWord(arg(next), "TARGET")) {
    r.x2 = ClampTo(game.scriptObjX, w);
    r.y2 = ClampTo(game.scriptObjY, h);
  } else {
    const int x = ScriptNumber(arg(next++));
    if (x < 0 || x >= w)
      return ScriptFail(engine, "SCRIPT ERROR (SetMapCreatures): End X %d out of range (width %d)", x, w);
    r.x2 = x;
    // With an end X alone, y2 keeps the value it had: the start row after a typed start, or the
    // last row after "TARGET".
    if (next < n) {
      const int y = ScriptNumber(arg(next++));
      if (y < 0 || y >= h)
        return ScriptFail(engine, "SCRIPT ERROR (SetMapCreatures): End Y %d out of range (height %d)", y, h);
      r.y2 = y;
    }
  }
  // Only a given end can lie before the start, so the order is tested here and not at the earlier
  // returns. Equal values pass and give a single column or row.
  if (r.x2 < r.x1)
    return ScriptFail(engine, "SCRIPT ERROR (SetMapCreatures): End X %d less than start X %d", r.x2, r.x1);
  if (r.y2 < r.y1)
    return ScriptFail(engine, "SCRIPT ERROR (SetMapCreatures): End Y %d less than start Y %d", r.y2, r.y1);
  return 1;
}

}  // namespace

// The arguments are condition, id and a numeric tag, with the condition first, unlike
// CheckCreatureEx. Id 0 has no special meaning here.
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
  // The comparison acts as an exclusive or: the jump is taken when a plain condition holds or a
  // negated one does not. A creature that is gone fails PEACEFUL and RETREAT, so "!PEACEFUL" jumps
  // for it.
  if (holds != negate) return JumpTag(engine, "CheckCreature", ScriptWord(line.GetArg(2)));
  return 1;
}

// Takes an id (0 for the script's current creature), one or more conditions and a text tag as the
// last argument. The conditions are alternatives: they are tried from left to right and the first
// one met jumps.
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
      // Stepping i here consumes the value, so the loop goes on with the next condition. In "3
      // TYPE 5 PC 20" TYPE is at 1, its value at 2, PC at 3 and the tag at 4. The number is cut to
      // the field's width before comparing: 258 as a TYPE matches type 2, in either of the two
      // type fields.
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
      // This word asks IsNPCNonHostile, while ENEMY in CheckCreatures asks IsNPCPeaceful. The two
      // commands need separate tests even though the word is the same.
      holds = c && !game.IsNPCNonHostile(c);
    } else if (IsWord(cond, "RETREAT")) {
      holds = c && IsCreatureFleeing(c);
    } else if (IsWord(cond, "FEARLESS")) {
      holds = def && (def->combatFlags & kFearless);
    } else if (IsWord(cond, "MET")) {
      holds = c && (c->stateFlags & CCreature::kStateMet);
    } else if (IsWord(cond, "PC")) {
      // Reads the definition's mode and not the creature's own aiMode, so a change made by
      // "SetCreature -BEHAVIOR" does not alter the answer.
      holds = def && def->aiMode == kAIPlayer;
    } else {
      // Words are checked only as they are reached. A wrong word behind a condition that already
      // jumped is not reported.
      return ScriptFail(engine, "SCRIPT ERROR (CheckCreatureEx): Invalid condition: %s", cond);
    }
    if (holds != negate) return JumpTextTag(engine, "CheckCreatureEx", tag);
  }
  return 1;
}

// Tries the conditions on each id of a range and jumps at the first creature that meets one of
// them. The script learns that some creature matched, not which one.
int CmdCheckCreatures(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CheckCreatures");
  int first = 0, last = 0;
  ScriptIdRange(line.GetArg(0), &first, &last);
  const char* tag = line.GetArg(static_cast<std::int16_t>(n - 1));
  // The count bounds the lookups below. With 10 creatures and the range 5 to 200, id 11 is still
  // looked up, while 12 to 200 count as gone without a lookup.
  const int count = game.creatures ? game.creatures->GetCount() : 0;
  for (int id = first; id <= last; ++id) {
    // Past the end of the list the range line is printed once, not for each
    // id of a long range.
    const CCreature* c = id <= count + 1 ? CreatureInSlot(game, static_cast<std::uint16_t>(id)) : nullptr;
    for (int i = 1; i < n - 1; ++i) {
      bool negate = false;
      const char* cond = SplitNot(line.GetArg(static_cast<std::int16_t>(i)), negate);
      bool holds = false;
      if (IsWord(cond, "SKIPGONE")) {
        // The break leaves only the conditions of this id, and the outer loop goes on with the
        // next. It shields just the conditions behind it: put before "!ENEMY", it keeps a missing
        // creature from meeting that negated test.
        if (!c) break;
      } else if (IsWord(cond, "ENEMY")) {
        holds = c && !game.IsNPCPeaceful(c);
      } else if (IsWord(cond, "ATTACKINGPC")) {
        holds = c && !game.IsNPCPeaceful(c) && !IsCreatureFleeing(c);
      } else if (IsWord(cond, "RETREAT")) {
        holds = c && IsCreatureFleeing(c);
      } else {
        return ScriptFail(engine, "SCRIPT ERROR (CheckCreatures): Invalid condition: %s", cond);
      }
      if (holds != negate) return JumpTextTag(engine, "CheckCreatures", tag);
    }
  }
  return 1;
}

int CmdCheckMapItemEx(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 3) return ArgUnderrun(engine, "CheckMapItemEx");
  const CItem* item = game.items ? static_cast<CItem*>(game.items->Get(ScriptWord(line.GetArg(0)))) : nullptr;
  bool negate = false;
  const char* cond = SplitNot(line.GetArg(1), negate);
  bool holds = false;
  if (IsWord(cond, "GONE")) {
    // A hidden item counts as gone although its object still exists. DEFID below does not look at
    // hidden, so it still answers for such an item.
    holds = !item || item->hidden;
  } else if (IsWord(cond, "POS")) {
    if (n < 5) return ArgUnderrun(engine, "CheckMapItemEx", "POS");
    // An item off the map is at no cell: neither there nor elsewhere.
    if (item && item->hidden) return 1;
    // -1 stands for any column or row: "-1 7" holds for an item anywhere in row 7. An item that
    // does not exist passes the hidden test above with holds false, so "!POS" jumps for it.
    const std::int16_t x = ScriptShortWrapped(line.GetArg(2)), y = ScriptShortWrapped(line.GetArg(3));
    holds = item && (x == -1 || x == item->x) && (y == -1 || y == item->y);
  } else if (IsWord(cond, "DEFID")) {
    if (n < 4) return ArgUnderrun(engine, "CheckMapItemEx", "DEFID");
    holds = item && item->defId == ScriptWord(line.GetArg(2));
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (CheckMapItemEx): Invalid condition \"%s\"", cond);
  }
  if (holds != negate)
    return JumpTag(engine, "CheckMapItemEx", ScriptWord(line.GetArg(static_cast<std::int16_t>(n - 1))));
  return 1;
}

// Options take effect one by one as they are read. A failure in a later option leaves the earlier
// changes in place.
int CmdSetCreature(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "SetCreature");
  const std::uint16_t id = ScriptWord(line.GetArg(0));
  CCreature* c = id == 0 ? game.scriptCreature : CreatureInSlot(game, id);
  if (!c) return ScriptFail(engine, "SCRIPT ERROR (SetCreature): Could not get creature %d", id);
  // This list and the chain of tests below must be kept in step. The chain's last branches test no
  // option word, so a word added here alone would be carried out as "-HP".
  static const char* const kValued[] = {"-BEHAVIOR", "-TARGET", "-GROUP", "-TGROUP", "-DELAY", "-HP"};
  for (ScriptOptions opt(line, 1); opt.Next();) {
    const char* option = nullptr;
    for (const char* o : kValued)
      if (opt.Is(o)) option = o;
    if (!option) return InvalidOption(engine, "SetCreature", opt.Word());
    if (!opt.Take(1)) return ArgUnderrun(engine, "SetCreature", option);
    const char* v = opt.Value(0);
    if (opt.Is("-BEHAVIOR")) {
      const int mode = BehaviourOfWord(v);
      if (mode < 0) return ScriptFail(engine, "SCRIPT ERROR (SetCreature -BEHAVIOR): Invalid value: %s", v);
      c->aiMode = static_cast<std::uint8_t>(mode);
    } else if (opt.Is("-TARGET")) {
      if (!SetAttackTargets(game, *c, v))
        return ScriptFail(engine, "SCRIPT ERROR (SetCreature -TARGET): Invalid value: %s", v);
    } else if (opt.Is("-GROUP")) {
      c->groupId = ScriptByteWrapped(v);
    } else if (opt.Is("-TGROUP")) {
      c->targetGroup = ScriptByteWrapped(v);
    } else if (opt.Is("-DELAY")) {
      // "-DELAY" has three forms: "+n" adds, "MINn" sets a lower bound and a bare number replaces.
      // The sum is formed in 64 bits and then held: 250 with "+10" gives 255, and 5 with "+-20"
      // gives 0.
      if (v[0] == '+') {
        // The signed number is added, the counter held within its byte.
        c->delay = SaturateCast<std::uint8_t>(std::int64_t{c->delay} + ScriptNumber(v + 1));
      } else if (std::strncmp(v, "MIN", 3) == 0) {
        // A minimum only raises the counter, held within its byte.
        const std::int32_t at = ScriptNumber(v + 3);
        // The full number is compared before it is narrowed. "MIN20" raises 5 to 20 and leaves 30
        // alone, and "MIN300" stores 255.
        if (at > c->delay) c->delay = SaturateCast<std::uint8_t>(at);
      } else {
        c->delay = ScriptByteWrapped(v);
      }
    } else if (v[0] == '+') {
      AdjustHitPoints(c->hp, ScriptNumber(v + 1));
    } else {
      c->hp = ScriptShortHeld(v);  // held as the "+" of it is
    }
  }
  return 1;
}

// The action and the rectangle are checked in full before the first creature is touched, so a bad
// argument changes nothing.
int CmdSetMapCreatures(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "SetMapCreatures");
  const char* action = line.GetArg(0);
  int next = 1, dx = 0, dy = 0;
  const bool shift = IsWord(action, "SHIFTPOS");
  if (shift) {
    // Missing values read 0: a shift by nothing moves no creature.
    dx = next < n ? ScriptShortWrapped(line.GetArg(static_cast<std::int16_t>(next++))) : 0;
    dy = next < n ? ScriptShortWrapped(line.GetArg(static_cast<std::int16_t>(next++))) : 0;
  } else if (!IsWord(action, "RESETPOS") && !IsWord(action, "BEHAVIOR-STATIC") && !IsWord(action, "BEHAVIOR-WANDER")) {
    return InvalidOption(engine, "SetMapCreatures", action);
  }
  const int w = game.mapWidth, h = game.mapHeight;
  // ReadRect needs the whole map as its starting value. On a map without cells the far corner is
  // -1 and the loops do not run.
  Rect r{0, 0, w - 1, h - 1};
  if (!ReadRect(game, engine, line, next, r)) return 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      CCreature* c = game.GetCreatureAt(x, y, 0);
      if (!c) continue;
      if (IsWord(action, "BEHAVIOR-STATIC")) {
        c->aiMode = kAIStatic;
        continue;
      }
      if (IsWord(action, "BEHAVIOR-WANDER")) {
        c->aiMode = kAIWander;
        continue;
      }
      // The goal is the present cell plus the shift, or the creature's home cell for RESETPOS. A
      // creature at 4, 6 shifted by 2, -1 goes to 6, 5.
      const int tx = shift ? c->x + dx : c->homeX, ty = shift ? c->y + dy : c->homeY;
      // The bounds are tested before GetTop, so the map is asked only about cells that exist. A
      // creature whose goal is off the map or already holds a creature stays where it is, and the
      // command goes on.
      if ((tx == c->x && ty == c->y) || tx < 0 || ty < 0 || tx >= w || ty >= h ||
          (game.qmap && game.qmap->GetTop(tx, ty, kObjCreature)))
        continue;
      // A failed move ends the command, but creatures moved before it keep their new cells.
      if (!MoveMapObjectEntry(game, engine, "SetMapCreatures", *c, kObjCreature, tx, ty)) return 0;
    }
  }
  return 1;
}

int CmdSetItem(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const int n = line.GetArgCount();
  if (n < 1) return ArgUnderrun(engine, "SetItem");
  const char* selector = line.GetArg(0);
  CItem* item = nullptr;
  // Index of the first option. It becomes 2 after "INV", where the item number takes one more
  // place.
  int first = 1;
  if (IsWord(selector, "TARGET")) {
    item = game.scriptObject.GetItem();
    if (!item) return ScriptFail(engine, "SCRIPT ERROR (SetItem TARGET): Could not get item from script target object");
  } else if (IsWord(selector, "INV")) {
    if (n < 2) return ArgUnderrun(engine, "SetItem", "INV");
    const char* which = line.GetArg(1);
    item = game.pc && game.pc->inventory ? game.pc->inventory->GetItem(ScriptWord(which)) : nullptr;
    if (!item) return ScriptFail(engine, "SCRIPT ERROR (SetItem INV): Could not get item %s", which);
    first = 2;
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (SetItem): Invalid item option: %s", selector);
  }
  for (ScriptOptions opt(line, first); opt.Next();) {
    if (opt.Is("-CHARGES")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "SetItem", "-CHARGES");
      // "MAX" takes the charges of the item's definition, or 0 when the item has none.
      if (IsWord(opt.Value(0), "MAX"))
        item->charges = item->def ? item->def->charges : 0;
      else
        item->charges = ScriptWord(opt.Value(0));
    } else if (opt.Is("-QUANTITY")) {
      if (!opt.Take(1)) return ArgUnderrun(engine, "SetItem", "-QUANTITY");
      // The count is stored as given, and reaching 0 does not remove the item here.
      item->count = ScriptNumber(opt.Value(0));
    } else {
      return InvalidOption(engine, "SetItem", opt.Word());
    }
  }
  return 1;
}

int CmdAnger(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const char* kind = line.GetArgCount() > 0 ? line.GetArg(0) : nullptr;
  // The command without an argument means the same as "CURRENT". The null test must stand first so
  // that IsWord is not given a null word.
  if (!kind || IsWord(kind, "CURRENT")) {
    if (!game.scriptCreature) return ScriptFail(engine, "SCRIPT ERROR (Anger): Current creature undefined");
    game.ProvokeNPC(game.scriptCreature);
  } else if (IsWord(kind, "ID")) {
    // The id is narrowed to a byte, so this form reaches slots 1 to 255. 0 is refused here, where
    // SetCreature would take it as the current creature.
    const std::uint8_t id = ScriptByteWrapped(line.GetArg(1));
    if (id == 0) return ScriptFail(engine, "SCRIPT ERROR (Anger): Invalid ID");
    // A creature that is gone is no failure: nothing is provoked and the script goes on.
    if (CCreature* c = CreatureInSlot(game, id)) game.ProvokeNPC(c);
  } else if (IsWord(kind, "DEFENDERS")) {
    game.ProvokeNPCGroup(ScriptByteWrapped(line.GetArg(1)), 0);
  } else {
    return ScriptFail(engine, "SCRIPT ERROR (Anger): Invalid type \"%s\"", kind);
  }
  return 1;
}

}  // namespace orvel
