// One creature's AI turn: choosing a target by its behaviour, the merchant's
// post at its counter, hostility, retreat, the special power, melee and
// ranged attacks, and the step along the map's path style; also the stat
// sheet of the cheat menu.
#include <cstdint>
#include <cstdlib>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "graphics/tile_map.h"
#include "rules/g_effect.h"
#include "rules/resistances.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Runs one creature's turn and hands back a code saying whether the turn is over. NPCTurn weeds
// out sleeping, delayed and idle creatures, then NPCTurnAtTarget works out a goal and a direction
// and tries a power, an attack and a step, in that order. The power and attack routines answer 3
// for "did nothing, carry on"; other answers go straight back as the turn's result. Between turns
// the state lives in the creature itself, chiefly aiMode, delay and retreatCount. Blows and steps
// can run scripts that remove the creature, so pointers are looked up again or left alone
// afterwards.
const char* Str(const OwnedText& text) { return text ? text.get() : ""; }

constexpr std::uint16_t kMoveBlocked = 1;
constexpr std::uint8_t kAITest = 13;
constexpr std::uint8_t kZoomRanged = 4;  // CCreatureDef::combatFlags
constexpr std::uint8_t kMapExtraTurnsAttack = 4;  // CMapGameData::flags

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The shorter way across a wrapping edge: the sign turns and the distance
// shortens by the map's size.
void WrapDirection(CGame& game, int& d, int& s, int size, int lowSide, int highSide) {
  // Distances under half the map keep their direction. On a wrapping map 40 wide, a creature at 2
  // with its goal at 38 has d = 36 and s = 1, which become d = -4 and s = -1.
  if (d == 0 || std::abs(d) < size / 2) return;
  CBorderLink* border = game.GetBorderRecord(d > 0 ? highSide : lowSide);
  if (!border || border->linkKind != kBorderLinkWrap) return;
  s = -s;
  d = d > 0 ? d - size : d + size;
}

bool SightBlocked(CGame& game, const CCreature* c, int tx, int ty) {
  // CheckLineOfSight answers through the pointer, and 2 is the value taken as blocked.
  int sight = 1;
  game.CheckLineOfSight(&sight, c->x, c->y, tx, ty);
  return sight == 2;
}

// A creature struck another: the struck one's hostile group joins in and it
// turns on its attacker; the result is that of its health check. Both were
// held across the blow, whose effect may run a script that removes either:
// a vanished target is not checked, a vanished attacker counts as it was
// when it struck.
struct Strike {
  HeldObject attacker, target;
  // Taken before the blow, as a fallback for when the attacker is gone afterwards.
  CGame::KillCredit credit;
};
// Call this before the blow lands; afterwards either pointer may be dangling.
Strike HoldStrike(CGame& game, CCreature* attacker, CCreature* target) {
  return {game.Hold(attacker), game.Hold(target), game.KillCreditOf(attacker)};
}
// Returns 2 when there is nothing left to check, which both callers read as "finish the turn
// normally"; another value from the health check becomes the turn's result.
int AfterStrikeOnNPC(CGame& game, const Strike& strike) {
  CCreature* target = game.CreatureStillThere(strike.target);
  if (!target) return 2;
  const CCreature* attacker = game.CreatureStillThere(strike.attacker);
  // A surviving attacker is asked again, since the blow's script may have changed whose side it
  // counts for.
  const CGame::KillCredit credit = attacker ? game.KillCreditOf(attacker) : strike.credit;
  if (target->aiMode == kAIHostile && credit == CGame::KillCredit::kAlly) game.ProvokeNPCGroup(target->groupId, 1);
  game.SetNPCAttackState(target);
  return game.CheckNPCHealth(target, credit);
}

}  // namespace

// Looks at the neighbour of (cx, cy) that lies towards (tx, ty), one step at most on each axis.
// From (5, 5) towards (7, 6) that is the tile at (6, 6).
int CGame::CheckCounterTile(int tx, int ty, int cx, int cy) {
  int x = cx + Sign(tx - cx), y = cy + Sign(ty - cy);
  if (!mapTiles || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 0;
  std::uint16_t tile = mapTiles[x + y * mapWidth];
  if (tile == 0) return 0;
  CGEffect* effect = GetEffect(GetTileValue(tile));
  return effect && effect->type == kEffectCounter ? 1 : 0;
}

int CGame::NPCTurn(CCreature* creature) {
  if (!creature || !creature->def) return 0;
  // Tested before the delay, so a sleeping creature's delay does not run down.
  if (creature->sleep) return 2;
  // A delay of 3 costs three whole turns. Steps add to it according to terrain and wind, and
  // attacks set it from attackDelay.
  if (creature->delay > 0) {
    --creature->delay;
    return 2;
  }
  switch (creature->aiMode) {
    case kAIInactive:
    case kAIStatic: return 2;
    case kAIWander: return NPCWander(creature);
    default: return NPCTurnAtTarget(creature);
  }
}

int CGame::NPCTurnAtTarget(CCreature* creature) {
  bool searches = false, retreating = false, attackMode = false;
  switch (creature->aiMode) {
    case kAIFollow:
    case kAIMerchant:
    case kAITest: break;
    case kAIHostile: searches = true; break;
    case kAIRetreat: searches = retreating = true; break;
    case kAICornered:
      // The mode must be back to retreat before the step, because NPCMove lets a creature out over
      // a non-wrapping border in that mode alone. With searches left false, it flees from the
      // player whoever else is near.
      creature->aiMode = kAIRetreat;
      retreating = true;
      break;
    case kAIEnraged:
    case kAIAttack: searches = attackMode = true; break;
    default: return 0;
  }
  CCreature* target = nullptr;
  int targetIsPC = 1;
  int tx = pcX, ty = pcY;
  // Without this search the target is the player, whose position was loaded above.
  if (attackClosestNow && searches) {
    target = FindNPCTarget(creature, &targetIsPC);
    if (!target) {
      // With nobody found, the turn goes on against the player if the attitude covers the player
      // or everyone; otherwise the creature idles.
      if (!(creature->attitude & (CCreature::kAttPlayer | CCreature::kAttAll))) return 2;
      targetIsPC = 1;
    } else if (!targetIsPC) {
      tx = target->x;
      ty = target->y;
    }
  }
  if (targetIsPC) target = PCCreature();

  // The walking goal is kept apart from the target: a merchant walks to its post while still
  // watching the player.
  int gx = tx, gy = ty;
  if (creature->aiMode == kAIMerchant) {
    const int hx = creature->homeX, hy = creature->homeY;
    // The post is manned while the player is within 2 tiles of home on both axes; beyond that the
    // merchant wanders.
    if (std::abs(tx - hx) > 2 || std::abs(ty - hy) > 2) return NPCWander(creature);
    const int ex = std::abs(tx - creature->x), ey = std::abs(ty - creature->y);
    // In line with the player and no more than 2 tiles off, the merchant can stay where it is.
    if ((ex <= 2 && ey == 0) || (ey <= 2 && ex == 0)) return 2;
    gx = hx;
    gy = hy;
    // Shifts the goal sideways to face the player across the counter. Merchant and home at (5, 5),
    // player at (7, 6), counter at (6, 6): the goal becomes (5, 6), which is in the player's row.
    if (ex == 2 && ey == 1 && CheckCounterTile(tx, ty, creature->x, creature->y))
      gy = ty;
    else if (ey == 2 && ex == 1 && CheckCounterTile(tx, ty, creature->x, creature->y))
      gx = tx;
  }

  int dx = gx - creature->x, dy = gy - creature->y;
  int sx = Sign(dx), sy = Sign(dy);
  // Border sides are numbered as in NPCMove: 3 and 1 for low and high x, 0 and 2 for low and high
  // y.
  WrapDirection(*this, dx, sx, mapWidth, 3, 1);
  WrapDirection(*this, dy, sy, mapHeight, 0, 2);
  // Taken after wrapping, so the notice radius and attack ranges below count the shorter way
  // round.
  const int adx = std::abs(dx), ady = std::abs(dy);
  if (creature->aiMode == kAIMerchant && adx == 0 && ady == 0) return 2;

  if (creature->aiMode == kAIHostile) {
    const int radius = creature->aiDist;
    // The radius is a square and 0 means no limit: with aiDist 5, a target 5 across and 5 down is
    // noticed, one 6 across is not.
    if (radius != 0 && (adx > radius || ady > radius)) return 2;
    if ((creature->guardFlags & CCreature::kGuardAgroLOS) && SightBlocked(*this, creature, tx, ty)) return 2;
    if (creature->groupId) ProvokeNPCGroup(creature->groupId, 1);
    // Having noticed its target, the creature skips these tests on later turns while in this mode,
    // and it may already strike in this one.
    creature->aiMode = kAIAttack;
    attackMode = true;
  }
  // Paralysed arms rule out powers and attacks, but the creature can still walk.
  if (creature->armsParalysis > 0) attackMode = false;

  if (retreating) {
    // Only the direction is reversed; adx and ady still tell the move styles which axis is the
    // longer.
    sx = -sx;
    sy = -sy;
    if (aiRetreatType == 0) {
      // Starting from 0, two turns raise the count and the third resets it and enrages the
      // creature, which still steps away this turn and attacks from the next.
      if (creature->retreatCount < 2) {
        ++creature->retreatCount;
      } else {
        creature->retreatCount = 0;
        creature->aiMode = kAIEnraged;
      }
    }
  }

  bool blockedFromTarget = false;
  if (attackMode && !retreating) {
    int used = NPCUsePower(creature, target, targetIsPC != 0, tx, ty, adx, ady);
    if (used != 3) return used;
    int result = NPCAttack(creature, target, targetIsPC != 0, tx, ty, adx, ady);
    if (result != 3) return result;
    // Both attempts answered 3, so the target cannot be struck from here and the creature has to
    // move closer.
    blockedFromTarget = true;
  }

  // Every successful step has returned by the end of the switch.
  if (creature->legsParalysis == 0 && creature->def->moveClass != kMoveBlocked) {
    const int x = creature->x, y = creature->y;
    switch (moveTypeNow) {
      case 4:
      case 5:
      case 6: {
        int result = moveTypeNow == 4   ? NPCMoveAI4(creature, sx, sy, adx, ady)
                     : moveTypeNow == 5 ? NPCMoveAI5(creature, sx, sy, adx, ady)
                                        : NPCMoveAI6(creature, sx, sy, adx, ady);
        // The path styles answer 2 for a step made, 1 for no way found and 0 for an invalid stored
        // direction.
        if (result == 0) return 0;
        if (result == 2) return 2;
        break;
      }
      case 2:
      case 3: {
        // Any non-zero answer ends the turn at once, because the step's script may have removed
        // the creature.
        if (diagonalNow && NPCMove(creature, x + sx, y + sy)) return 2;
        const bool horizontalFirst = RandomInt(0, 1) == 0;
        // If one sign is 0 that step leads to the creature's own cell, which NPCMove refuses, so
        // the other axis gets its try.
        if (NPCMove(creature, horizontalFirst ? x + sx : x, horizontalFirst ? y : y + sy)) return 2;
        if (NPCMove(creature, horizontalFirst ? x : x + sx, horizontalFirst ? y + sy : y)) return 2;
        if (moveTypeNow == 3) {
          const bool lowFirst = RandomInt(0, 1) == 0;
          const int first = lowFirst ? -1 : 1;
          // Style 3 also sidesteps across the longer axis: a goal 5 across and 1 down leads to a
          // try at up and down, in random order.
          if (adx > ady) {
            if (NPCMove(creature, x, y + first) || NPCMove(creature, x, y - first)) return 2;
          } else if (NPCMove(creature, x + first, y) || NPCMove(creature, x - first, y)) {
            return 2;
          }
        }
        break;
      }
      default:
        if (diagonalNow && NPCMove(creature, x + sx, y + sy)) return 2;
        if (NPCMove(creature, x + sx, y) || NPCMove(creature, x, y + sy)) return 2;
        break;
    }
  }
  if (blockedFromTarget && mapGameData && mapGameData->aiAttackMapVehicle)
    NPCAttackVehicle(creature, sx, sy);
  // No step was possible. The next turn switches back to retreat and tries again.
  if (retreating && aiRetreatType == 1) creature->aiMode = kAICornered;
  return 2;
}

// Answers 3 when no power was used, leaving the turn to NPCAttack.
int CGame::NPCUsePower(CCreature* creature, CCreature* target, bool targetIsPC, int tx, int ty, int adx,
                       int ady) {
  CCreatureDef* def = creature->def;
  CPower* power = def->ePower ? GetEffectPower(def->ePower) : nullptr;
  // The effect's power takes precedence; the definition's own one is the fallback.
  if (!power) power = def->power.get();
  if (!power || zoomBattleNow || !power->RollChance()) return 3;
  const bool healSelf = power->powerType == kPowerHealSelf;
  if (healSelf && creature->hp >= def->maxHP) return 3;
  // These kinds work against the player alone and are not spent on another creature.
  if (!targetIsPC && (power->powerType == kPowerTheft || power->powerType == kPowerDarkness ||
                      power->powerType == kPowerPenalty))
    return 3;
  // Range 0 means unlimited.
  if (power->range > 0 && ApproxDistance(adx, ady) > power->range) return 3;
  if (power->checkLOS && SightBlocked(*this, creature, tx, ty)) return 3;
  PrintLineF("%s uses a power!", Str(def->name));
  if (power->rangeFX) MissileFX(creature->x, creature->y, tx, ty, power->rangeFX);
  // Healing itself takes this path even when the target is another creature, so that creature is
  // not treated as struck.
  if (targetIsPC || healSelf) {
    DoPower(power, creature);
  } else if (target) {
    const Strike strike = HoldStrike(*this, creature, target);
    DoPowerNPC(power, target, creature);
    int result = AfterStrikeOnNPC(*this, strike);
    if (result != 2) return result;
  }
  return acceptCommands ? 2 : 1;
}

int CGame::NPCAttack(CCreature* creature, CCreature* target, bool targetIsPC, int tx, int ty, int adx,
                     int ady) {
  CCreatureDef* def = creature->def;
  bool ranged = false;
  // In a zoom battle the creature's own flag permits shooting; elsewhere the map's setting does.
  // Range 1 counts as melee.
  const bool mayShoot =
      def->range > 1 && (zoomBattleNow ? (def->combatFlags & kZoomRanged) != 0
                                       : mapGameData && mapGameData->rangedAttack != 0);
  if (mayShoot) {
    if (ApproxDistance(adx, ady) > def->range) return 3;
    if (SightBlocked(*this, creature, tx, ty)) return 3;
    ranged = true;
  } else if (adx > 1 || ady > 1 || (adx > 0 && ady > 0 && !diagonalNow)) {
    // Melee needs a neighbouring cell, and a diagonal one (adx 1, ady 1) counts only while
    // diagonal movement is on.
    return 3;
  }
  const char* name = Str(def->name);
  // Outside a zoom battle a melee attack opens one instead of dealing a blow here.
  if (zoomBattleNow && !ranged) {
    if (verbosity == 4)
      PrintLineF("%s attacks you!", name);
    else if (verbosity >= 2)
      PrintLineF("%s ATTACKS", name);
    if (extraTurns > 0 && mapGameData) mapGameData->flags |= kMapExtraTurnsAttack;
    // Without a battle to begin the creature's turn simply ends.
    if (!StartZoomMap(creature->x, creature->y, creature, 2)) return 2;
    // Brings the player's creature record in line with pcX and pcY, clamped to 16 bits.
    if (CCreature* me = PCCreature()) {
      me->x = SaturateCast<std::int16_t>(pcX);
      me->y = SaturateCast<std::int16_t>(pcY);
    }
    mapJustEntered = 0;
    return 1;
  }
  const char* targetName = target && target->def ? Str(target->def->name) : "";
  if (verbosity == 4) {
    if (targetIsPC)
      PrintLineF("%s attacks you!", name);
    else
      PrintLineF("%s attacks %s!", name, targetName);
  } else if (verbosity >= 2) {
    if (targetIsPC)
      PrintF("%s ATTACKS--", name);
    else
      PrintF("%s ATTACKS %s--", name, targetName);
  }
  if (ranged) MissileFX(creature->x, creature->y, tx, ty, def->rangeFX);
  missSound = 6;
  hitSound = 7;
  // The blow's effect may run a script or world turns (a sleep) in which
  // either creature, or the attacker's definition, goes.
  const Strike strike = HoldStrike(*this, creature, target);
  // Level 1 is lowered to 0 for the duration of the blow and then restored.
  if (verbosity == 1) {
    verbosity = 0;
    DoAttack(creature, target);
    verbosity = 1;
  } else {
    DoAttack(creature, target);
  }
  if (!targetIsPC && target) {
    int result = AfterStrikeOnNPC(*this, strike);
    if (result != 2) return result;
  }
  // Looked up afresh: the old pointer, def and name may all be stale after the blow.
  creature = CreatureStillThere(strike.attacker);
  if (creature && creature->def && creature->def->attackDelay) creature->delay = creature->def->attackDelay;
  return acceptCommands ? 2 : 1;
}

int CGame::ShowCreatureStats(CCreature* creature) {
  if (!creature || !creature->def) return 1;
  CCreatureDef* def = creature->def;
  if (creature->npcDef)
    PrintLineF("NAME: %s (%s)", Str(creature->npcDef->name), Str(def->name));
  else
    PrintLineF("NAME: %s", Str(def->name));
  PrintF("Condition:");
  PrintCreatureCondition(creature);
  if (creature->delay > 0) PrintLineF("Delay: %d", creature->delay);
  PrintLineF("HP: %d/%d", creature->hp, def->maxHP);
  PrintLineF("AC: %d  Attack: %d (%dd%d+%d)", def->ArmourClass(), def->AttackBonus(), def->dmgCount, def->dmgSides, def->dmgBonus);
  if (def->range || def->attackDelay) PrintLineF("Range: %d  Delay: %d", def->range, def->attackDelay);
  PrintLineF("Saves: %d %d %d", def->saveRef, def->saveFort, def->saveWill);
  if (def->resistance) {
    PrintLineF("Resistance: %d", def->resistance);
    PrintResistanceGroup(resistanceGroups.get(), def->resistance);
  }
  // Null effect powers are skipped, so an id without a power prints nothing.
  if (def->arEffect)
    if (CPower* power = GetEffectPower(def->arEffect)) PrintLineF("Attack result power: %s", Str(power->message));
  if (def->power) PrintLineF("Special power: %s", Str(def->power->message));
  // Both special powers are listed here, though NPCUsePower takes the first one only if it exists.
  if (def->ePower)
    if (CPower* power = GetEffectPower(def->ePower)) PrintLineF("Special power: %s", Str(power->message));
  PrintLine("");
  return 1;
}

}  // namespace orvel
