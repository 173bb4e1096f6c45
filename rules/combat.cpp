// Attacks of the player and the creatures, their damage and messages, the
// health check after a hurt creature, the hit effects and experience.
#include <algorithm>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/class_def.h"
#include "rules/direction_input.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Roll modifier kinds of the player's point counters.
constexpr int kModAC = 2, kModAB = 3;
// Creature definition flags.
constexpr std::uint8_t kDefMoveEffect = 1;
// A bit of combatFlags, tested apart from defFlags: a creature with it keeps its mode however
// badly it is hurt, but the retreat by range still reaches it.
constexpr std::uint8_t kCombatFearless = 2;
// NPC definition flag.
constexpr std::uint8_t kNPCNoCombat = 4;
// Target bits of a creature.
constexpr std::uint8_t kTargetRetreating = 1, kTargetAlly = 8;
constexpr int kFirstPersonMode = 2;

// Gives an empty text instead of null, so the result can go straight to a %s.
const char* DefName(const CCreature* c) { return c->def && c->def->name ? c->def->name.get() : ""; }
const char* ShownName(const CCreature* c) {
  const char* name = c->GetName();
  return name ? name : "";
}
// The player is known by the behaviour in the definition, not by comparing with PCCreature().
bool IsPlayerCreature(const CCreature* c) { return c->def && c->def->aiMode == CPC::kPlayerBehaviour; }
bool IsInvisible(const CCreature* c) { return c->stateFlags & CCreature::kStateNoTile; }

// The critical hit, the critical miss or the plain roll against the armour
// class, with its first message. Sets the damage of a hit.
bool RollAttack(CGame& game, CCreature* a, CCreature* d, bool aPC, bool dPC, int* damage, int* roll,
                int* modified) {
  const CCreatureDef& ad = *a->def;
  int ac = d->def->ArmourClass();
  int modifier = 0;
  if (aPC) {
    modifier = game.GetPCModifier(kModAB);
  } else if (dPC) {
    // A vehicleAC of 0 or more replaces the player's armour class altogether, without the
    // modifier; a negative one leaves the player's own class plus the modifier.
    if (game.pc && game.pc->vehicleAC >= 0)
      ac = game.pc->vehicleAC;
    else
      ac += game.GetPCModifier(kModAC);
  }
  const int v = game.verbosity;
  const bool invisible = IsInvisible(d);
  *roll = RandomInt(1, 100);
  *modified = 0;
  bool hit = false;
  bool critical = false;
  // A roll of 100 hits and a roll of 1 misses whatever the armour class. The critical hit takes
  // twice the largest damage: 2 dice of 6 sides with a bonus of 1 give 2 * (12 + 1) = 26. For both
  // rolls *modified stays 0, and DoAttack shows it so.
  if (*roll == 100) {
    // Dice a script set to their largest still make an int, not a wrap.
    *damage = SaturateCast<int>(std::max<std::int64_t>(0, 2 * (std::int64_t{ad.dmgCount} * ad.dmgSides + ad.dmgBonus)));
    hit = critical = true;
  } else if (*roll == 1) {
    critical = true;
  } else {
    *modified = modifier + ad.AttackBonus() + *roll;
    // Meeting the armour class is enough: a modifier of 5, an attack bonus of 10 and a roll of 40
    // make 55, which hits a class of 55 and misses one of 56.
    hit = *modified >= ac;
    if (hit) *damage = DamageRoll(ad.dmgCount, ad.dmgSides, ad.dmgBonus);
  }
  // Only verbosity 1 ends the line here. From 2 on the text stays open: ApplyDamage finishes it at
  // 2, DoAttack at 3 and above, so a change of one message must be matched there.
  if (hit) {
    if (v == 1) {
      PrintLine("HIT!!!");
    } else if (v == 4) {
      if (aPC) PrintLine(critical ? DefName(d) : ShownName(d));
      PrintF(critical ? "CRITICAL HIT!" : "HIT!");
    } else if (v >= 2) {
      PrintF(critical ? "CRITICAL HIT!!!" : "HIT!!!");
    }
    // The effect is shown before any hit points are taken, and a hit that does no damage has a
    // message but no effect.
    if (*damage > 0) game.CreatureHitFX(d);
    return true;
  }
  const char* miss = critical ? "CRITICAL MISS!" : "MISS!";
  if (v == 1) {
    PrintLine("MISS");
  } else if (v == 4) {
    // The player must not learn the name of an invisible target from a miss, so this branch and
    // the MISS below leave it out.
    if (aPC && invisible) {
      PrintLine("NOTHING!");
    } else {
      if (aPC) PrintLine(ShownName(d));
      PrintLine(miss);
    }
  } else if (v >= 2) {
    if (critical && dPC)
      PrintLine("CRITICAL MISS!!!");
    else if (dPC || invisible)
      PrintLine("MISS");
    else
      PrintLineF(critical ? "CRITICAL MISS!!! (%s)" : "MISS (%s)", ShownName(d));
  }
  game.PlaySoundFX(game.missSound, 0);
  return false;
}

// The damage of a hit goes to the boarded vehicle, the player or the
// creature, with its message.
void ApplyDamage(CGame& game, CCreature* d, bool dPC, int damage) {
  const int v = game.verbosity;
  // A boarded vehicle takes the whole blow while it has hit points left. With 5 left and a damage
  // of 12, the other 7 do not pass to the player.
  CVehicle* vehicle = dPC && game.pc ? game.pc->vehicle.get() : nullptr;
  if (vehicle && vehicle->hp > 0) {
    AdjustHitPoints(vehicle->hp, -damage);
    const int maximum = vehicle->def ? vehicle->def->hp : 0;
    if (v == 2) {
      if (vehicle->hp > 0)
        PrintLineF(" (HP:%d)", vehicle->hp);
      else
        PrintNewLine();
    } else if (v >= 3) {
      PrintLineF("Damage: %d  HP: %d/%d", damage, vehicle->hp, maximum);
    }
    return;
  }
  AdjustHitPoints(d->hp, -damage);
  const int maximum = d->def->maxHP;
  if (dPC) {
    if (v == 2) {
      if (d->hp > 0)
        PrintLineF(" (D:%d)", damage);
      else
        PrintNewLine();
    } else if (v >= 3) {
      PrintF("Damage: %d", damage);
      if (d->hp > 0)
        PrintLineF("  HP: %d/%d", d->hp, maximum);
      else
        PrintNewLine();
    }
    return;
  }
  // Other creatures' hit points are shown only as a percentage; exact numbers are kept for the
  // player and the vehicle.
  const int health = CalcPercent(d->hp, maximum);
  if (v == 2)
    PrintLineF(" (%d%% %s)", health, ShownName(d));
  else if (v >= 3)
    PrintLineF("Damage: %d  HP: %d%%", damage, health);
}

// A creature that may be fought: none that only moves an effect or may not
// take part in combat.
CCreature* AttackableAt(CGame& game, int x, int y) {
  CCreature* c = game.GetCreatureAt(x, y, 1);
  // A creature without a definition counts as nobody there, so Provoke and the attack may read def
  // without a test.
  if (!c || !c->def) return nullptr;
  if (c->def->defFlags & kDefMoveEffect) return nullptr;
  if (c->npcDef && (c->npcDef->npcFlags & kNPCNoCombat)) return nullptr;
  return c;
}

// Attacking angers the target and, by its attitude, its group and guards.
void Provoke(CGame& game, CCreature* target) {
  // Exactly one group reaction at most applies, and only striking a non-hostile creature costs
  // reputation. The tests come before any provoking, so they see the attitude from before the
  // attack; the target itself is provoked in every case.
  if (game.IsNPCNonHostile(target)) {
    game.ProvokeNPCGroup(target->groupId, 0);
    game.AddReputation(target->groupId, -100);
  } else if (game.aiBits & kAIAttackersDefended) {
    game.ProvokeNPCGroup(target->groupId, 0);
  } else if (target->aiMode == kAIHostile) {
    game.ProvokeNPCGroup(target->groupId, 1);
  }
  game.ProvokeNPC(target);
}

}  // namespace

// Returns 0 when no direction could be read, 1 when cancelled, and otherwise what PCAttackAt
// returns.
int CGame::AttackAdjacent() {
  int dx = 0, dy = 0, cancel = 0;
  if (!GetDirectionInput(&dx, &dy, &cancel, 0)) return 0;
  if (cancel) {
    CmdPrompt();
    return 1;
  }
  return PCAttackAt(pcX + dx, pcY + dy, 0);
}

// Paralysis is tested first, then ammunition, then the target. Returns 0 without a player
// creature, 1 when the attack was refused or a zoom map was started, 2 for an empty tile, and
// otherwise the result of the health check.
int CGame::PCAttackAt(int x, int y, int ranged) {
  CCreature* me = PCCreature();
  if (!me || !me->def) return 0;
  if (me->armsParalysis) {
    PrintLine(" -- NOTHING!");
    if (verbosity >= 2) PrintLine("Can't attack (arms paralyzed)");
    PlaySoundFX(1, 0);
    CmdPrompt();
    return 1;
  }
  // With zoomBattleNow set a found target opens the zoom map instead of being struck, so no
  // ammunition is asked for or used up.
  if (!zoomBattleNow && pc->ammoClass) {
    CItem* ammo = pc->ammo && pc->inventory ? pc->inventory->GetItem(pc->ammo) : nullptr;
    const char* refusal = nullptr;
    if (pc->ammoClass2 != pc->ammoClass)
      refusal = "Ammo not readied!";
    else if (!ammo || ammo->count < 1)
      refusal = "Out of ammo!";
    if (refusal) {
      PrintLine(" -- NOTHING!");
      PrintLine(refusal);
      CmdPrompt();
      return 1;
    }
    // Used up before the target is looked for: a shot at an empty tile costs ammunition too.
    UseOneInvItem(ammo);
  }
  CCreature* target = AttackableAt(*this, x, y);
  if (target) {
    Provoke(*this, target);
    if (zoomBattleNow) {
      if (verbosity == 1)
        PrintNewLine();
      else if (verbosity == 4)
        PrintLineF(" -- %s", ShownName(target));
      else if (verbosity >= 2)
        PrintLineF("--%s", ShownName(target));
      // No blow falls on this path. It runs the turn script and finishes the turn itself, then
      // returns 1.
      StartZoomMap(x, y, target, 1);
      mapJustEntered = 0;
      CheckRunTurnScript();
      FinishTurn();
      return 1;
    }
    if (verbosity == 4)
      PrintF(" -- ");
    else if (verbosity >= 1 && verbosity <= 3)
      PrintF("--");
    if (ranged) MissileFX(pcX, pcY, x, y, me->def->rangeFX);
    // The blow's effect may run a script that removes the target.
    const HeldObject struck = Hold(target);
    DoAttack(me, target);
    // DoAttack gives 1 for a miss as well, so the health is checked in either case; an unhurt
    // target comes back as 2, the same as the miss below.
    return CheckNPCHealth(struck, KillCredit::kPlayer);
  }
  if (ranged) MissileFX(pcX, pcY, x, y, me->def->rangeFX);
  if (verbosity == 4)
    PrintLine(" -- NOTHING!");
  else if (verbosity >= 1 && verbosity <= 3)
    PrintLine("--MISS");
  PlaySoundFX(missSound, 0);
  return 2;
}

// Chooses and angers a target by the same rules as PCAttackAt, but strikes no blow. Null means
// that nobody there can be fought; quiet drops the message and sound of that case.
CCreature* CGame::ProvokeNPCAt(int x, int y, int quiet) {
  CCreature* target = AttackableAt(*this, x, y);
  if (!target) {
    if (!quiet) {
      PrintLine("--MISS");
      PlaySoundFX(missSound, 0);
    }
    return nullptr;
  }
  Provoke(*this, target);
  return target;
}

// One blow in fixed order: roll, rest of the message, damage, then the attacker's effect. The
// result 1 means only that the attack was carried out, not that it hit. The death of the target is
// left to the caller, as PCAttackAt does with CheckNPCHealth.
int CGame::DoAttack(CCreature* a, CCreature* d) {
  if (!a || !d || !a->def || !d->def) return 0;
  const bool aPC = IsPlayerCreature(a);
  const bool dPC = IsPlayerCreature(d);
  int damage = 0, roll = 0, modified = 0;
  const bool hit = RollAttack(*this, a, d, aPC, dPC, &damage, &roll, &modified);
  // Ends the line RollAttack left open. At 3 the name of a struck creature has not been printed
  // yet, so it is added here.
  if (verbosity >= 3) {
    if (hit) {
      if (verbosity == 3 && !dPC)
        PrintLineF(" (%s)", ShownName(d));
      else
        PrintNewLine();
    }
    if (aPC && !IsInvisible(d)) PrintLineF("Roll: %d  Modified: %d", roll, modified);
  }
  if (!hit) return 1;
  ApplyDamage(*this, d, dPC, damage);
  const std::uint16_t effect = a->def->arEffect;
  // Tests the creature's own hit points: a player whose vehicle took the blow still suffers the
  // effect. A target already at 0 is spared it.
  if (d->hp > 0 && effect) {
    int ok = dPC ? DoEffect(effect, a) : DoEffectNPC(effect, d, a, 0);
    if (!ok) PrintLineF("ERROR (DoAttack): Effect %d failed", effect);
  }
  return 1;
}

// A kill without a known attacker counts as the player's.
CGame::KillCredit CGame::KillCreditOf(const CCreature* attacker) const {
  if (!attacker || attacker == PCCreature()) return KillCredit::kPlayer;
  return attacker->attitude & kTargetAlly ? KillCredit::kAlly : KillCredit::kNone;
}

int CGame::CheckNPCHealth(CCreature* c, CCreature* attacker) { return CheckNPCHealth(c, KillCreditOf(attacker)); }

// A creature that is gone gives 2, the same as one that needs nothing more, and no kill is
// credited for it here.
int CGame::CheckNPCHealth(const HeldObject& held, KillCredit credit) {
  CCreature* c = CreatureStillThere(held);
  return c ? CheckNPCHealth(c, credit) : 2;
}

int CGame::CheckNPCHealth(CCreature* c, KillCredit credit) {
  if (!c || !c->def) return 0;
  // Its kill is under way already, in a script that passes time.
  if (c->dying) return 2;
  // Unhurt, it neither dies nor retreats, nor asks for the ranged retreat:
  // most creatures of a turn leave here, before the work of the others.
  if (c->hp > 0 && c->hp >= c->def->maxHP) return 2;
  return CheckHurtNPCHealth(c, credit);
}

// Apart from the quick exit above, which then needs no frame of its own.
[[gnu::noinline]] int CGame::CheckHurtNPCHealth(CCreature* c, KillCredit credit) {
  const int maximum = c->def->maxHP;
  // Whole-number division rounds down: a maximum of 30 gives 7 for type 1 and 15 otherwise. A
  // maximum of 3 with type 1 gives 0, which no living creature reaches, so it does not retreat
  // this way.
  const int threshold = aiRetreatType == 1 ? maximum / 4 : maximum / 2;
  const bool dead = c->hp <= 0;
  const bool hurt = dead || c->hp < maximum;
  if (!dead) {
    // Creatures already retreating, enraged or cornered keep their mode, so a further wound does
    // not override it.
    const bool calm = c->aiMode != kAIRetreat && c->aiMode != kAIEnraged && c->aiMode != kAICornered;
    if (c->hp <= threshold && calm && !(c->def->combatFlags & kCombatFearless)) {
      c->aiMode = kAIRetreat;
      c->attitude |= kTargetRetreating;
    }
  } else {
    const bool byPC = credit == KillCredit::kPlayer;
    if (verbosity == 1 && byPC)
      PrintF("KILLED");
    else if (verbosity >= 2)
      PrintLineF("%s KILLED!", DefName(c));
    // The creature is held and its hostility noted before treasure, experience and CheckKillResult
    // run, so EndKilledCreature gets both as they were at the kill.
    const HeldObject kept = Hold(c);
    const bool hostile = !IsNPCNonHostile(c);
    // An ally's kill earns the same as the player's; only the short KILLED message and the flag
    // for EndKilledCreature tell them apart.
    if (credit != KillCredit::kNone) {
      if (!vehicleWeaponFiring) {
        DoTreasure(c->def->treasure, nullptr, 2);
        // The flag is read again because DoTreasure has run since the first test. While it is set
        // neither treasure nor experience is given here, but CheckKillResult still runs.
        if (!vehicleWeaponFiring) ApplyKillXP(c);
      }
      CheckKillResult(c);
    }
    const int result = EndKilledCreature(kept, hostile, byPC ? 1 : 0, true);
    // Only a result of 2 on the same map goes on to the retreat by range. The creature may be gone
    // by now, so nothing below uses c.
    if (result != 2 || MapLeftSince(kept)) return result;
  }
  if (mapGameData && mapGameData->rangedRetreat && hurt) CheckRetreatByRange();
  return 2;
}

// All creatures retreat when the player can strike from afar and they can neither do so nor enter
// the player's tile. One creature that fails the test is enough to call it off, hence a full pass
// before any mode is changed.
int CGame::CheckRetreatByRange() {
  if (!pc || !pc->creatureDef || pc->creatureDef->range <= 1 || !creatures) return 1;
  for (int i = 1; i <= creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i - 1));
    if (!c || !c->def) continue;
    if (c->def->range > 1) return 1;
    if (!CheckTileBlocked(pcX, pcY, c->def->moveClass, nullptr)) return 1;
  }
  DbgLog("Setting all creatures to retreat due to range");
  for (int i = 1; i <= creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i - 1));
    // Unlike the retreat of a wounded creature, this also overrides enraged, cornered and fearless
    // ones, and it leaves the attitude bits alone.
    if (c) c->aiMode = kAIRetreat;
  }
  return 1;
}

int CGame::CreatureHitFX(CCreature* c) {
  if (!c) return 0;
  // A waiting redraw comes first, so that the effect is not drawn over an outdated picture; if it
  // fails, there is no effect or sound.
  if (needRedraw && !RedrawAll()) return 0;
  if (displayMode != kFirstPersonMode) return DoFX(fxAttack, hitSound, c->x, c->y);
  if (c->listId == 0) return FPFlashFX(hitSound);
  PlaySoundFX(hitSound, 0);
  return 1;
}

int CGame::PosHitFX(int x, int y) {
  if (needRedraw && !RedrawAll()) return 0;
  if (displayMode != kFirstPersonMode) return DoFX(fxAttack, hitSound, x, y);
  PlaySoundFX(hitSound, 0);
  return 1;
}

int CGame::ApplyKillXP(CCreature* c) {
  if (!c || !c->def) return 0;
  // Withheld experience is not a failure, so the result is still 1.
  if ((optionBits & kOptNoEvilXP) && (c->stateFlags & CCreature::kStatePeaceful)) return 1;
  return ApplyXP(c->def->xp);
}

int CGame::ApplyXP(std::int32_t amount) {
  if (!pc) return 0;
  // The precision pads to two digits: 5 is shown as +05.
  if (verbosity == 1) PrintLineF("--EXP.+%.2d", amount);
  // Scripts and cheats give any 32-bit amount: held to that range, not wrapped.
  const std::int64_t xp = static_cast<std::int64_t>(pc->xp) + amount;
  // For example, 2147483000 plus 1000 is held at 2147483647. The new total is stored before the
  // level check, so it stays even when that check fails.
  pc->xp = static_cast<std::int32_t>(xp > INT32_MAX ? INT32_MAX : xp < INT32_MIN ? INT32_MIN : xp);
  if (!pc->classDef) {
    PrintLine("WARNING (ApplyXP): Could not check level up (no class)");
    return 1;
  }
  if (!pc->classDef->CheckLevelUp(pc.get())) {
    PrintLine("Error (ApplyXP): Could not check level up");
    return 0;
  }
  return 1;
}

}  // namespace orvel
