// Powers on creatures, theft from the player, and the point-counter
// modifiers a penalty leaves.
#include <algorithm>
#include <climits>
#include <optional>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "rules/g_effect.h"
#include "rules/power_rules.h"
#include "rules/resistances.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/point_counter_mod_list.h"

namespace orvel {

// One number serves as both modifiers: options shifts the save to reach and the duration in turns.
// With options 2 a save of 12 needs 14, and a duration of 5 becomes 7.
int CGame::DoEffectNPC(std::uint16_t effectId, CCreature* target, CCreature* user, int options) {
  return DoEffectNPC(effectId, target, user, options, options);
}

int CGame::DoEffectNPC(std::uint16_t effectId, CCreature* target, CCreature* user, int saveMod, int durationMod) {
  CGEffect* effect = GetEffect(effectId);
  if (!effect) return 0;
  // An effect of another type is left alone and still returns 1; only an unknown id gives 0 here.
  // Past this point the result is that of DoPowerNPC.
  if (effect->type != kEffectPower) return 1;
  return DoPowerNPC(effect->GetPower(), target, user, saveMod, durationMod);
}

// Draws a random id from the power's ranges, then walks on from it until it meets an item the
// inventory holds. The result is 1 for a theft, for an evaded one and for finding nothing to take;
// 0 means there was no power or no usable id.
int CGame::DoPowerTheft(CPower* power, CCreature* thief) {
  CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
  if (!inventory) return 1;
  if (!power) {
    PrintLine("ERROR (DoPowerTheft): No power defined");
    return 0;
  }
  // The id pairs to search: the list, or the single range of the parameters.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs = power->Ranges();
  const bool fromList = !pairs.empty();
  if (!fromList) {
    if (!power->param1) {
      PrintLine("ERROR (DoPowerTheft): No range defined");
      return 0;
    }
    // The upper end is never below the lower one, so a param2 left at 0 means a single id: param1
    // 40 with param2 0 searches 40 to 40.
    pairs.emplace_back(power->param1, std::max(power->param1, power->param2));
  }
  if (power->save > 0) {
    // A save that cannot be made never evades.
    const int roll = GetPowerSave(power, kSaveRef, pc->creature.get(), true).value_or(INT_MIN);
    DbgLog("Theft save=%d (%d)", roll, power->save);
    if (roll >= power->save) return PCEvadedPower(*this, power);
  }
  int total = 0;
  // Counts the ids over all pairs; a pair whose high end is below its low end adds nothing. The
  // pairs 10-12 and 20-20 give 3 + 1 = 4.
  for (const auto& [low, high] : pairs) total += high >= low ? high - low + 1 : 0;
  if (total == 0) {
    PrintLine("ERROR (DoPowerTheft): List size 0");
    return 0;
  }
  std::size_t pair = 0;
  int id = 0;
  if (fromList) {
    // Each id has the same chance, so a wide pair is hit more often than a narrow one. With pairs
    // 10-12 and 20-20 a draw of 4 exceeds the first size 3, becomes 1, and picks 20 + 1 - 1 = 20.
    int d = RandomInt(1, total);
    while (pair < pairs.size()) {
      const auto& [low, high] = pairs[pair];
      const int size = high >= low ? high - low + 1 : 0;
      if (d <= size) {
        id = low + d - 1;
        break;
      }
      d -= size;
      ++pair;
    }
    // Id 0 can still come out when a listed pair starts at 0; it names no item, so the theft stops
    // with an error.
    if (id == 0) {
      PrintLine("ERROR (DoPowerTheft): Invalid ID 0");
      return 0;
    }
  } else {
    id = pairs[0].first == pairs[0].second ? pairs[0].first : RandomInt(pairs[0].first, pairs[0].second);
  }
  // One probe for each counted id: starting at the drawn id and wrapping round, total steps cover
  // the whole list and then end, even if nothing is found.
  for (int tried = 0; tried < total; ++tried) {
    CItem* item = inventory->GetItem(id);
    if (item && item->count > 0) {
      UseOneInvItem(item);
      const char* itemName = item->def && item->def->name ? item->def->name.get() : "";
      if (thief) {
        if (verbosity == 1)
          PrintLineF("A %s stole something!", thief->GetName());
        else if (verbosity >= 2)
          PrintLineF("%s stole %s!", thief->GetName(), itemName);
      } else {
        PrintLineF("%s was stolen!", itemName);
      }
      DoPCFX(power);
      return 1;
    }
    // The next id, wrapping inside the pair to the next pair.
    if (id < pairs[pair].second) {
      ++id;
    } else {
      // Skips pairs with reversed ends. The loop ends because total above 0 proves at least one
      // proper pair; with a single pair it comes back to that pair's low end.
      do {
        pair = (pair + 1) % pairs.size();
      } while (pairs[pair].second < pairs[pair].first);
      id = pairs[pair].first;
    }
  }
  return 1;
}

int CGame::DoPowerNPC(CPower* power, CCreature* target, CCreature* user, int options) {
  return DoPowerNPC(power, target, user, options, options);
}

// Resistance is tested first, then the save that belongs to the power type, then the effect is
// applied. A resisted, evaded or pointless power returns 1 as handled; 0 is left for a missing
// power or target and an unknown type.
int CGame::DoPowerNPC(CPower* power, CCreature* target, CCreature* user, int saveMod, int durationMod) {
  DbgLog("Power: %s", PowerName(power));
  if (!power) {
    PrintLine("ERROR (DoPowerNPC): No power defined");
    return 0;
  }
  if (!target) return 0;
  const char* name = PowerName(power);
  const char* targetName = target->GetName();
  if (target->def && target->def->resistance && power->resistId &&
      CheckResistChance(FindGroupResistance(resistanceGroups.get(), target->def->resistance, power->resistId))) {
    PrintLineF("%s resisted by %s", name, targetName);
    return 1;
  }
  // The modifier raises or lowers the roll needed. Except for sleep, a sum of 0 or less means no
  // save is rolled at all.
  const int saveTarget = power->save + saveMod;
  // The duration's turns held at a byte's 255 (300 is never 44), then the
  // caller's modifier.
  const int duration = SaturateCast<std::uint8_t>(power->duration) + durationMod;
  // A save that cannot be made never evades.
  auto save = [&](int type, const char* debugFormat) {
    // The 0 of value_or goes to the log only. The test looks at the optional itself, because a
    // missing save taken as 0 would evade whenever saveTarget is 0 or less, which sleep allows.
    const std::optional<int> roll = GetPowerSave(power, type, target, false);
    DbgLog(debugFormat, roll.value_or(0), saveTarget);
    return roll && *roll >= saveTarget;
  };
  auto evaded = [&]() {
    PrintLineF("%s evaded by %s!", name, targetName);
    PlaySoundFX(kEvadeSound, 0);
    return 1;
  };
  auto fx = [&]() { DoFX(power->fx1, power->fx2, target->x, target->y); };
  // Brings a sum back into a byte once the modifier is in: a duration of 300 is held at 255, and a
  // modifier of 5 makes 260, stored as 255.
  auto turns = [](int n) { return SaturateCast<std::uint8_t>(n); };

  switch (power->powerType) {
    case kPowerLParalyze:
    case kPowerAParalyze: {
      // Both paralysis powers share this code and differ in the field they set. The new duration
      // replaces a running one, even a longer one, unlike the stun below.
      const bool legs = power->powerType == kPowerLParalyze;
      if (saveTarget > 0 &&
          save(kSaveWill, legs ? "Immoblize movement save=%d (%d)" : "Immobilize attacks save=%d (%d)"))
        return evaded();
      (legs ? target->legsParalysis : target->armsParalysis) = turns(duration);
      PrintLineF(legs ? "%s movement immobilized!" : "%s attacks immobilized!", targetName);
      fx();
      return 1;
    }
    case kPowerDamage: {
      int percent = 100;
      if (saveTarget > 0 && save(kSaveFort, "Damage save=%d (%d)")) {
        // param1 is the percentage of damage that still gets through a made save; 0 means the save
        // evades everything. With param1 50 a roll of 9 becomes 4.
        if (!power->param1) return evaded();
        percent = power->param1;
        PrintLineF("%s partially evaded by %s! (%d%% damage)", name, targetName, percent);
        PlaySoundFX(kEvadeSound, 0);
      }
      int damage = DamageRoll(power->dmgCount, power->dmgSides, power->dmgBonus);
      if (percent != 100) damage = ScaleDamage(damage, percent);
      // Creature hit points are unsigned: the loss stops at 0.
      LoseHP(target, damage);
      PrintLineF("%s causes %d damage to %s!", name, damage, targetName);
      fx();
      return 1;
    }
    case kPowerPoison:
      // A creature carries one poison at a time: a second one neither replaces the first nor
      // restarts its step count.
      if (target->poison) return 1;
      if (saveTarget > 0 && save(kSaveFort, "Poison save=%d (%d)")) return evaded();
      target->poison = power->id;
      target->poisonStep = 0;
      PrintLineF("%s has been poisoned!", targetName);
      fx();
      return 1;
    case kPowerSleep:
      if (target->sleep) return 1;
      // Sleep rolls its save even when saveTarget is 0 or less. The same threshold is kept in
      // sleepSave, held to a byte.
      if (save(kSaveWill, "Sleep save=%d (%d)")) return evaded();
      target->sleep = power->id;
      target->sleepTurns = 0;
      target->sleepSave = turns(saveTarget);
      fx();
      return 1;
    case kPowerStun:
      if (saveTarget > 0 && save(kSaveWill, "Stun save=%d (%d)")) return evaded();
      // The longer delay wins: a stun of 3 turns leaves a running delay of 5 as it is.
      target->delay = std::max(target->delay, turns(duration));
      PrintLineF("%s has been stunned!", targetName);
      fx();
      return 1;
    case kPowerTransferHP: {
      // A user without a definition counts as having a maximum of 0, so it is treated as full and
      // nothing is transferred.
      const int maxHP = user && user->def ? user->def->maxHP : 0;
      if (!user || user->hp >= maxHP) return 1;
      if (saveTarget > 0 && save(kSaveWill, "Transfer HP save=%d (%d)")) return evaded();
      // Limits the transfer to what the user is missing: at 18 of 20 hit points a roll of 6 moves
      // 2.
      const int amount = std::min(maxHP - user->hp, DamageRoll(power->dmgCount, power->dmgSides, power->dmgBonus));
      LoseHP(target, amount);
      AdjustHitPoints(user->hp, amount);
      PrintLineF("%s transfers %d HP from %s to %s!", name, amount, targetName, user->GetName());
      fx();
      return 1;
    }
    case kPowerScript:
      RunPowerScript(*this, power, target, user);
      return 1;
    default:
      PrintLineF("ERROR (DoPowerNPC): Undefined power %d", power->powerType);
      return 0;
  }
}

}  // namespace orvel
