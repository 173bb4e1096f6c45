// Effects and powers acting on the player: finding the effect of a tile,
// saves, resistances, the power types and the terrain effect with its delay
// and repeat counters.
#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "framework/app_window.h"
#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/effects_table.h"
#include "rules/power_rules.h"
#include "rules/turn_rules.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/flag_guard.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"
#include "world/power_context.h"
#include "world/vehicle.h"

namespace orvel {

namespace {

// Upper bound of the turns that SleepPC passes in one call.
constexpr int kSleepTurns = 64;
constexpr std::uint32_t kQuitPauseMs = 250;

// The power's duration as turns of a byte, held at 255: 300 turns are
// never 44, nor 256 none.
std::uint8_t TurnCount(const CPower* p) { return SaturateCast<std::uint8_t>(p->duration); }

}  // namespace

// Gives an empty string rather than null, so the result can go straight to a %s.
const char* PowerName(const CPower* power) { return power && power->message ? power->message.get() : ""; }

int PCEvadedPower(CGame& game, const CPower* power) {
  PrintLineF("%s evaded!", PowerName(power));
  game.PlaySoundFX(kEvadeSound, 0);
  return 1;
}

// With damage 7, "%d%% of %d" becomes "7% of %d": the first %d is filled, %% shrinks to one sign
// and the second %d is copied as it stands. Other % sequences are copied too, and a lone % at the
// end is matched only against the terminating zero.
std::string FormatDamageMessage(const char* format, int damage) {
  // The data file's text is no format string: only its first %d is filled.
  std::string out;
  bool filled = false;
  for (const char* c = format; *c; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      out += '%';
      ++c;
    } else if (!filled && c[0] == '%' && c[1] == 'd') {
      out += std::to_string(damage);
      filled = true;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

// The fraction is dropped, but at least 1 point remains: 7 at 50 percent is 3.5 and gives 3, while
// 1 at 50 percent is 0.5 and gives 1.
int ScaleDamage(int damage, int percent) {
  // In double: a large roll times a large WPARAM passes the int range, and
  // the result stops at its top.
  const int scaled = TruncateToInt(static_cast<double>(damage) * percent * 0.01);
  return scaled < 1 ? 1 : scaled;
}

void LoseHP(CCreature* c, int amount) {
  AdjustHitPoints(c->hp, -amount);
}

// Whatever is neither FORT nor REF counts as WILL, so the type must be checked beforehand, as
// GetPowerSave does. A creature without a definition saves with 0.
int CreatureSave(const CCreatureDef* def, int saveType) {
  if (!def) return 0;
  return saveType == kSaveFort ? def->saveFort : saveType == kSaveRef ? def->saveRef : def->saveWill;
}

// --- Looking effects up ------------------------------------------------------

CGEffect* CGame::GetEffect(int id) {
  // Effect ids start at 1 and list indexes at 0, which leaves id 0 free to mean no effect.
  return effects && id >= 1 ? static_cast<CGEffect*>(effects->GetByIndex(id - 1)) : nullptr;
}

CGEffect* CGame::GetTileEffect(int tileId) {
  TileInfo info;
  // The value in the tile's info is an effect id, so 0 there means the tile has none.
  if (!effects || tileId == 0 || !GetTileInfo(tileId, &info) || !info.value) return nullptr;
  return GetEffect(info.value);
}

int CGame::GetTileEffectIDAt(int x, int y) {
  // The cell is checked against the map before its tile is read; a cell outside it simply has no
  // effect.
  if (!effects || !mapTiles || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 0;
  const int tile = GetMapTile(x, y);
  TileInfo info;
  if (tile == 0 || !GetTileInfo(tile, &info)) return 0;
  return info.value;
}

CGEffect* CGame::GetTileEffectAt(int x, int y) {
  const int id = GetTileEffectIDAt(x, y);
  return id ? GetEffect(id) : nullptr;
}

CPower* CGame::GetEffectRecPower(CGEffect* effect) { return effect ? effect->GetPower() : nullptr; }
CPower* CGame::GetEffectPower(std::uint16_t effectId) { return GetEffectRecPower(GetEffect(effectId)); }

bool CGame::HasEffect(std::uint16_t effectId) const {
  return effects && effectId >= 1 && effects->GetByIndex(effectId - 1) != nullptr;
}

bool CGame::IsTrapMultiEffect(std::uint16_t effectId) const {
  const auto* effect = effects && effectId >= 1 ? static_cast<CGEffect*>(effects->GetByIndex(effectId - 1)) : nullptr;
  return effect && (effect->flags & CGEffect::kFlagTrapMulti);
}

int CGame::DoEffect(std::uint16_t effectId, CCreature* source) {
  CGEffect* effect = GetEffect(effectId);
  if (!effect) {
    PrintLineF("ERROR (DoEffect): Effect %d undefined", effectId);
    return 0;
  }
  return DoEffect(effect, source);
}

int CGame::DoEffect(CGEffect* effect, CCreature* source) {
  if (!effect) {
    PrintLine("ERROR (DoEffect): Effect undefined");
    return 0;
  }
  // Effects of another type count as done, since only power effects are carried out here. For
  // those, the result code of DoPower is passed on.
  if (effect->type != kEffectPower) return 1;
  return DoPower(effect->GetPower(), source);
}

void CGame::DoPCFX(CPower* power) {
  if (power) DoPCFX(power->fx1, power->fx2);
}

// --- Saves and resistances ---------------------------------------------------

std::optional<int> CGame::GetPowerSave(CPower* power, int saveType, CCreature* creature, bool addPCModifier) {
  if (!power) {
    PrintLine("ERROR (GetPowerSave): Missing parameter");
    return std::nullopt;
  }
  // A save type set in the power itself takes precedence over the caller's.
  const int type = power->saveType ? power->saveType : saveType;
  if (type < kSaveFort || type > kSaveWill) {
    PrintLineF("ERROR (GetPowerSave): Invalid save type (%d)", type);
    return std::nullopt;
  }
  const int roll = RandomInt(1, 100);
  // The sum is not held to 100: a roll of 90 with a FORT save of 15 and a modifier of 5 makes 110.
  // An empty optional is kept for saves that cannot be made, so a very low result is never
  // mistaken for an error.
  int result = roll + CreatureSave(creature ? creature->def : nullptr, type);
  // The modifier types FORT, REF and WILL follow the save types in order.
  if (addPCModifier) result += GetPCModifier(type + 3);
  if (verbosity > 2 && creature && pc && creature == pc->creature.get()) {
    static const char kLetters[] = {'F', 'R', 'W'};
    PrintLineF("Save: %c  Roll: %d  Modified: %d", kLetters[type - 1], roll, result);
  }
  return result;
}

int CGame::CheckPCResistance(std::uint16_t resId, const char* powerName) {
  CPCResList* list = pc ? pc->resistances.get() : nullptr;
  // The entry's kind decides what pays for the resistance: an inventory item, or a number of uses
  // kept in the list itself. A missing item or too few charges means no resistance, before any
  // roll is made.
  CPCResEntry* entry = list ? list->FindByResID(resId) : nullptr;
  if (!entry) return 0;
  const char* by = "";
  CItem* item = nullptr;
  if (entry->kind == kPCResItem) {
    item = pc->inventory ? pc->inventory->GetItem(entry->itemOrUses) : nullptr;
    if (!item || item->count < 1) return 0;
    if (entry->amount > 0 && !HasItemCharges(item, entry->amount)) return 0;
    by = item->def && item->def->name ? item->def->name.get() : "";
  } else if (entry->kind == kPCResPDef) {
    // Entries with a pool share the amount held there, and their own amount is the cost of one
    // attempt. An entry without a pool is its own store and pays 1.
    CPCResEntry* holder = entry->pool ? entry->pool : entry;
    const int cost = entry->pool ? entry->amount : 1;
    // With 5 in the pool and a cost of 2, two attempts leave 3 and then 1. The third cannot pay,
    // so the rest is set to 0, the entry goes to RemoveUsedPCRes and the power is not resisted.
    if (holder->amount < cost) {
      if (holder->amount > 0) {
        holder->amount = 0;
        RemoveUsedPCRes(list, entry);
      }
      return 0;
    }
    // A cost below 0 (a file's or a script's) adds to the pool, up to its top.
    holder->amount = SaturateCast<std::int16_t>(holder->amount - cost);
    by = "charge-based resistance";
  } else {
    return 0;
  }
  // The uses were paid above, so they are gone even if the roll fails, whereas an item pays only
  // after a success. A chance of 100 or more skips the roll.
  bool resisted = entry->chance >= 100;
  if (!resisted) {
    const int roll = RandomInt(1, 100);
    if (verbosity >= 3) PrintLineF("Resist roll (%%): %d", roll);
    // The roll runs from 1 to 100, so a chance of 30 resists on 30 of the 100 values and a chance
    // of 0 on none.
    resisted = roll <= entry->chance;
  }
  if (resisted && powerName) PrintLineF("%s resisted by %s", powerName, by);
  if (entry->kind == kPCResItem) {
    if (resisted && entry->amount > 0) {
      // The count is noted first because the replacements match the items used up: if it drops
      // from 3 to 2 while the charges are spent, one replacement is given.
      const std::int32_t before = item->count;
      const std::uint16_t replacement = entry->repItemOrTRID;
      if (!UseItemCharges(item, entry->amount)) return 0;
      const std::int32_t usedUp = before - item->count;
      if (replacement && usedUp > 0) GiveInvItem(replacement, usedUp);
    }
  } else {
    // This call may take the entry out of the list, so it comes after the last read of the entry.
    RemoveUsedPCRes(list, entry);
  }
  return resisted ? 1 : 0;
}

// --- The power on the player -------------------------------------------------

int CGame::DoPower(CPower* power, CCreature* source) {
  // Result codes: 0 is a failure, 1 means done, evaded or nothing to do, 2 resisted, and 3 that a
  // save was rolled and missed. 4 comes from poison on a player already poisoned, and from a
  // penalty for which AddReplacePointCM returned 3 without a save.
  if (!power) return 1;
  DbgLog("Power: %s", PowerName(power));
  if (needRedraw && !RedrawAll()) return 0;
  CCreature* me = pc ? pc->creature.get() : nullptr;
  if (!me) return 0;
  const char* name = PowerName(power);

  // Holding enough of the power's own resist item stops it without a roll, at the price of
  // resCount items. This comes before the resistance list, so no uses are spent there when the
  // item already helps.
  if (power->resItem && power->resCount > 0 && pc->inventory) {
    CItem* held = pc->inventory->GetItem(power->resItem);
    if (held && held->count >= power->resCount) {
      DecInvItem(held, power->resCount);
      PrintLineF("%s resisted by %s", name, held->def && held->def->name ? held->def->name.get() : "");
      DoPCFX(power->resFx1, power->resFx2);
      if (power->resRepItem) GiveInvItem(power->resRepItem, power->resCount);
      return 2;
    }
  }
  if (pc->resistances && power->resistId && CheckPCResistance(power->resistId, name)) {
    DoPCFX(power->resFx1, power->resFx2);
    return 2;
  }

  // A save at or above the power's SAVE evades, any lower one fails; only a
  // save that cannot be made (an unknown save type) fails the power.
  bool saved = false;
  int roll = 0;
  // Notes that a save was called for, which afterSave later turns into 3 instead of 1. A false
  // return means the save could not be made, and the callers then give up with 0.
  auto save = [&](int type, const char* debugFormat) {
    saved = true;
    const std::optional<int> made = GetPowerSave(power, type, me, true);
    roll = made.value_or(0);
    DbgLog(debugFormat, roll, power->save);
    return made.has_value();
  };
  auto evaded = [&]() { return PCEvadedPower(*this, power); };
  auto afterSave = [&]() { return saved ? 3 : 1; };

  switch (power->powerType) {
    case kPowerLParalyze:
    case kPowerAParalyze: {
      const bool legs = power->powerType == kPowerLParalyze;
      // Here, as in the other cases with this test, a SAVE of 0 means that the power allows no
      // save and takes hold at once.
      if (power->save > 0) {
        if (!save(kSaveWill, legs ? "Immobilize movement save=%d (%d)" : "Immobilize attacks save=%d (%d)"))
          return 0;
        if (roll >= power->save) return evaded();
      }
      (legs ? me->legsParalysis : me->armsParalysis) = TurnCount(power);
      PrintLine(legs ? "Legs paralyzed!" : "Arms paralyzed!");
      DoPCFX(power);
      return afterSave();
    }
    case kPowerTheft:
      return DoPowerTheft(power, source) ? 1 : 0;
    case kPowerDarkness:
      // Needs a dark map and some light left to lose; otherwise the power passes without a message
      // and still counts as done.
      if (mapGameData && mapGameData->dark && lightPoints > 0) {
        lightPoints = 0;
        SetDisplayDark(1);
        needRedraw = 1;
        PrintLine("It is dark!");
        DoPCFX(power);
      }
      return 1;
    case kPowerDamage: {
      int percent = 100;
      if (power->save > 0) {
        if (!save(kSaveFort, "Damage save=%d (%d)")) return 0;
        if (roll >= power->save) {
          // A successful save evades everything when param1 is 0; otherwise param1 is the
          // percentage of the damage that still gets through.
          if (!power->param1) return evaded();
          percent = power->param1;
          PrintLineF("%s partially evaded! (%d%% damage)", name, percent);
          PlaySoundFX(kEvadeSound, 0);
        }
      }
      int damage = DamageRoll(power->dmgCount, power->dmgSides, power->dmgBonus);
      if (percent != 100) damage = ScaleDamage(damage, percent);
      // A boarded vehicle with hit points left takes the whole damage in the player's place, and
      // nothing beyond its hit points is passed on to the player.
      CVehicle* boarded = pc->vehicle.get();
      if (boarded && boarded->hp > 0) {
        AdjustHitPoints(boarded->hp, -damage);
      } else {
        LoseHP(me, damage);
      }
      if (power->pMessage)
        PrintLine(FormatDamageMessage(power->pMessage.get(), damage).c_str());
      else
        PrintLineF("%s causes %d damage!", name, damage);
      DoPCFX(power);
      // A partial evasion has a roll at or above the SAVE and so returns 1, like a power without a
      // save; only a missed save gives 3.
      return saved && roll < power->save ? 3 : 1;
    }
    case kPowerPoison: {
      const bool poisoned = me->poison != 0;
      // Without flag 2 a second poison stops here. With it the save, message and effects are
      // played again.
      if (poisoned && !(power->powerFlags & 2)) return 4;
      if (power->save > 0) {
        if (!save(kSaveFort, "Poison save=%d (%d)")) return 0;
        if (roll >= power->save) {
          evaded();
          return poisoned ? 4 : 1;
        }
      }
      // A running poison keeps its id and its step, so a repeated one neither replaces nor
      // restarts it.
      if (!poisoned) {
        me->poison = power->id;
        me->poisonStep = 0;
      }
      PrintLine(power->pMessage ? power->pMessage.get() : "Poison!");
      // For poison, param1 and param2 are a pair of effects that take the place of the power's
      // own.
      if (power->param1 || power->param2)
        DoPCFX(power->param1, power->param2);
      else
        DoPCFX(power);
      return saved ? 3 : poisoned ? 4 : 1;
    }
    case kPowerSleep:
      return SleepPC(power);
    case kPowerStun:
      if (power->save > 0) {
        if (!save(kSaveWill, "Stun save=%d (%d)")) return 0;
        if (roll >= power->save) return evaded();
      }
      // The longer stun counts and they do not add up: 3 turns left and a new stun of 5 give 5,
      // not 8.
      extraTurns = std::max(extraTurns, TurnCount(power));
      PrintLine("Stunned!");
      DoPCFX(power);
      return afterSave();
    case kPowerHealSelf: {
      if (!source) {
        PrintLine("ERROR (DoPower/HEALSELF): No user defined");
        return 0;
      }
      const int maxHP = source->def ? source->def->maxHP : 0;
      if (source->hp >= maxHP) return 1;
      // Held at the maximum: 15 hit points of 20 and a roll of 8 give 20, so 5 are gained and
      // reported.
      const int healed = std::min(maxHP, source->hp + DamageRoll(power->dmgCount, power->dmgSides, power->dmgBonus));
      const int gained = healed - source->hp;
      AdjustHitPoints(source->hp, gained);
      PrintLineF("%s heals %d damage!", source->GetName(), gained);
      if (power->fx1 || power->fx2) DoFX(power->fx1, power->fx2, source->x, source->y);
      return 1;
    }
    case kPowerTransferHP: {
      if (!source) {
        PrintLine("ERROR (DoPower/TRANSFERHP): No user defined");
        return 0;
      }
      const int maxHP = source->def ? source->def->maxHP : 0;
      // Checked before the save, so a user at full hit points takes nothing from the player and no
      // save is rolled.
      if (source->hp >= maxHP) return 1;
      if (power->save > 0) {
        if (!save(kSaveWill, "Take HP save=%d (%d)")) return 0;
        if (roll >= power->save) return evaded();
      }
      // Limited to what the user lacks, so that the player does not lose points the user could not
      // take up.
      const int amount =
          std::min(maxHP - source->hp, DamageRoll(power->dmgCount, power->dmgSides, power->dmgBonus));
      LoseHP(me, amount);
      AdjustHitPoints(source->hp, amount);
      PrintLineF("%s transfers %d HP to %s!", name, amount, source->GetName());
      DoPCFX(power);
      return afterSave();
    }
    case kPowerSleepEx:
      // Unlike SleepPC this passes no turns itself. It records the sleep, its counter and the SAVE
      // on the creature and returns at once.
      if (me->sleep) return 1;
      if (!save(kSaveWill, "Sleep save=%d (%d)")) return 0;
      if (roll >= power->save) return evaded();
      me->sleep = power->id;
      me->sleepTurns = 0;
      me->sleepSave = power->save;
      pc->pcFlags = CheckedCast<std::uint8_t>(pc->pcFlags | kPCAsleep);
      DoPCFX(power);
      return 3;
    case kPowerPenalty: {
      if (power->save > 0) {
        if (!save(kSaveWill, "Apply penalty save=%d (%d)")) return 0;
        if (roll >= power->save) return evaded();
      }
      // The list of modifiers is created only when the first penalty needs it.
      if (!CheckCreatePointCMList(&pc->pointMods)) return 0;
      // A large duration times a large level stops at the lowest penalty
      // instead of wrapping into a bonus.
      const std::int16_t points = SaturateCast<std::int16_t>(-(std::int64_t{power->duration} * power->pLevel));
      // The modifier type is a byte of the point counter: the word's low byte.
      const std::uint8_t type = power->param2 ? WrapCast<std::uint8_t>(power->param2) : std::uint8_t{kModAll};
      const int added = AddReplacePointCM(pc->pointMods.get(), type, power->param1, points, power->pLevel);
      if (!added) {
        PrintLine("ERROR (DoPower/PENALTY): Could not add new point counter mod");
        return 0;
      }
      // For this result the penalty stays silent: neither message nor effects follow.
      if (added == 3) return saved ? 3 : 4;
      if (power->pMessage)
        PrintLine(power->pMessage.get());
      else
        PrintLineF("%s!", name);
      DoPCFX(power);
      return afterSave();
    }
    case kPowerScript:
      RunPowerScript(*this, power, me, source);
      return 1;
    default:
      PrintLineF("ERROR (DoPower): Undefined power %d", power->powerType);
      return 0;
  }
}

// Sleeps through the turns inside this one call, so the world moves on before it returns. It uses
// pc and its creature unchecked; DoPower has tested both before it calls.
int CGame::SleepPC(CPower* power) {
  CCreature* me = pc->creature.get();
  if (me->sleep) return 1;
  const std::optional<int> roll = GetPowerSave(power, kSaveWill, me, true);
  DbgLog("Sleep save=%d (%d)", roll.value_or(0), power->save);
  if (!roll) return 0;
  if (*roll >= power->save) return PCEvadedPower(*this, power);
  me->sleep = power->id;
  DoPCFX(power);
  // The turns slept may delete the power with its definition or replace the
  // player's record: the wake-up save keeps its own copy of the values it
  // needs, and the sleeper is found again after each turn.
  CPower wake;
  wake.saveType = power->saveType;
  wake.save = power->save;
  // Taken before the first turn, while the pointer is certain to be good; from then on the
  // creature is reached only through this handle.
  const HeldObject sleeper = Hold(me);
  int result = 3;
  for (int turn = 0; turn < kSleepTurns; ++turn) {
    PrintLine("You are asleep!");
    if (!DoWorldTurn() || !acceptCommands) break;
    // A battle that began in the turn wakes the sleeper, who fights it
    // awake from the turn loop, not inside the blow that began the sleep.
    if (BattleBeganSince(sleeper.mapSerial)) {
      if ((me = CreatureStillThere(sleeper))) WakeUp(me);
      break;
    }
    if (IsQuitting()) {
      ASleep(kQuitPauseMs);
      break;
    }
    me = CreatureStillThere(sleeper);
    // A player who is gone or has no hit points left makes no further save.
    if (!me || me->hp <= 0) break;
    // A save that cannot be made becomes INT_MIN and counts as missed, so the sleep goes on. The
    // turn limit still ends it.
    if (GetPowerSave(&wake, kSaveWill, me, true).value_or(INT_MIN) >= wake.save) {
      PrintLine("You wake up!");
      break;
    }
    // The only way to return 0 once the player has fallen asleep; every other end of the loop
    // reports 3.
    if (!CheckRunTurnScript()) {
      result = 0;
      break;
    }
  }
  // Reached from every exit of the loop and after the last turn, so the sleep mark does not
  // outlive the call as long as the creature still exists.
  if ((me = CreatureStillThere(sleeper))) me->sleep = 0;
  return result;
}

// --- Power scripts -------------------------------------------------------------

int RunPowerScript(CGame& game, CPower* power, CCreature* target, CCreature* user) {
  // A power whose content is no script counts as done, so only real failures elsewhere yield 0.
  if (!power || power->ContentKind() != CPower::Content::kScript) return 1;
  // Not again by the same user inside the turns its own run passes.
  const CGame::PowerScriptRun run{power, user ? user->serial.Value() : 0};
  if (RunningGuard<CGame::PowerScriptRun>::Runs(game.powerScriptsRunning, run)) return 1;
  const RunningGuard<CGame::PowerScriptRun> running(game.powerScriptsRunning, run);
  CPowerContext context;
  context.refs[CPowerContext::kTarget] = target;
  context.refs[CPowerContext::kUser] = user;
  game.scriptObject.SetPowerContext(&context);
  game.RunScript(power->Script(), kScriptPower);
  // The context ends with the run: the register must not keep it.
  game.scriptObject.Forget(&context);
  return 1;
}

// --- Terrain -------------------------------------------------------------------

int CGame::DoTerrainEffect(std::uint16_t effectId, CCreature* creature) {
  CGEffect* effect = GetEffect(effectId);
  if (!effect) {
    PrintLine("ERROR (DoTerrainEffect): No effect defined");
    return 0;
  }
  CPower* power = effect->GetPower();
  if (!power) return 1;
  // Counts the calls to be skipped between two tries. With a frequency of 2 the first call goes on
  // and sets 2, the next two only count down, and the fourth goes on again.
  if (terrainEffectState > 0) {
    --terrainEffectState;
    return 1;
  }
  terrainEffectState = power->frequency;
  TerrainEffectPoints& points = terrainEffectPoints;
  if (points.effectId == effectId) {
    // One try and its pause span frequency + 1 calls, so that much banked delay buys off a whole
    // round. With a frequency of 2 and 7 banked, two rounds are skipped (7, 4, 1); the 1 left is
    // too little for a third.
    const int step = power->frequency + 1;
    if (points.bankedDelay >= step) {
      points.bankedDelay = CheckedCast<std::uint8_t>(points.bankedDelay - step);  // at least step banked
      return 1;
    }
    // Once the banked delay is too small, each repeat point holds off one more round.
    if (points.repeatPoints > 0) {
      --points.repeatPoints;
      return 1;
    }
  } else {
    // Counters gathered under another effect do not carry over to the new one. When no effect was
    // set before, they are kept as they are. A new effect skips the tests above and strikes in
    // this same call.
    if (points.effectId) points.bankedDelay = points.repeatPoints = 0;
    points.effectId = effectId;
    points.terrainRate = power->turnRate;
    if (points.terrainRate > 0)
      SetTerrainRate();
    else
      ClearTerrainRate();
  }
  // Refilled just before the power strikes, so the following rounds have points to use up first;
  // the sum stops at 255.
  points.repeatPoints = SaturateCast<std::uint8_t>(points.repeatPoints + terrainTimer[2]);
  return DoPower(power, creature);
}

}  // namespace orvel
