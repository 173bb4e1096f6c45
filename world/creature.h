// CCreature: a creature placed on a map, bound to its creature definition
// and, for a person, to an NPC definition. It owns nothing: copies share the
// borrowed definitions.
#pragma once

#include <cstdint>

#include "framework/number_utils.h"
#include "world/keyword_tables.h"
#include "world/map_object.h"

namespace orvel {

class CCreatureDef;
class CNPCDef;

class CCreature : public CMapObject {
 public:
  // attitude bits
  static constexpr std::uint8_t kAttGiven = 1, kAttPlayer = 2, kAttAll = 4, kAttPlayerEnemies = 8,
                                kAttDefenders = 16;
  // guardFlags bits
  static constexpr std::uint8_t kGuardDefender = 1, kGuardAgroLOS = 2;
  // stateFlags bits
  static constexpr std::uint8_t kStateNoTile = 1, kStatePeaceful = 2, kStateTempDef = 4,
                                kStateTempRepDef = 8, kStateNoGroupRewards = 16, kStateMet = 32;

  // Binds the definition and fills what is still unset from it. 1.
  int InitFromDef(std::uint16_t id, CCreatureDef* definition);
  // The NPC's name unless it hides it from a creature not yet met.
  const char* GetName() const;
  // The NPC's name when there is one, else the definition's.
  const char* GetTrueName() const;
  // Paralysed, poisoned or asleep: what a condition turn counts down.
  bool HasConditions() const { return armsParalysis || legsParalysis || poison || sleep; }
  // Sides with the player: attacks neither the player nor everyone, but the
  // player's enemies, as targets given explicitly.
  void MakeAlly() {
    attitude = CheckedCast<std::uint8_t>((attitude & ~(kAttPlayer | kAttAll)) | kAttPlayerEnemies | kAttGiven);
  }

  std::uint16_t defId = 0;
  CCreatureDef* def = nullptr;
  std::uint16_t npcDefId = 0;
  CNPCDef* npcDef = nullptr;
  std::uint8_t aiMode = 0;
  std::uint8_t retreatCount = 0;
  std::uint8_t aiDir = 0;
  std::uint8_t delay = 0;
  std::int16_t homeX = -1;
  std::int16_t homeY = -1;
  std::int16_t aiDist = 0;  // a signed radius, 0 none
  std::uint8_t attitude = 0;
  std::uint8_t guardFlags = 0;
  std::uint8_t targetGroup = 0;
  std::int16_t hp = 0;
  std::uint8_t armsParalysis = 0;
  std::uint8_t legsParalysis = 0;
  std::uint16_t sleep = 0;
  std::uint8_t sleepTurns = 0;
  std::uint8_t sleepSave = 0;
  std::uint16_t poison = 0;
  std::uint8_t poisonStep = 0;
  std::uint8_t stateFlags = 0;
  std::uint8_t groupId = 0;
  // Gold already paid to the creature as a keeper. Its 16 bits are read as
  // signed by every reader (stores, Pay, Check CREDIT), so no writer takes it
  // past kMaxCredit, and one below 1 (a saved 65535) counts as none.
  std::int16_t credit = 0;
  static constexpr std::int32_t kMaxCredit = 32767;
  std::int32_t UsableCredit() const { return credit > 0 ? credit : 0; }
  // Moves up to that much gold into the credit, as much as it can still
  // hold; the gold moved.
  std::int32_t PayIntoCredit(std::int32_t gold) {
    const std::int32_t room = kMaxCredit - UsableCredit();
    const std::int32_t moved = gold < 0 ? 0 : gold < room ? gold : room;
    credit = CheckedCast<std::int16_t>(UsableCredit() + moved);
    return moved;
  }
  // Set while its kill script runs: the turns that script may pass leave it
  // be, and no blow kills it a second time. Such a creature is left out of
  // a saved list and removed when its map is left.
  bool dying = false;
};

// Plain copy of every field. 1; 0 without both creatures.
int CopyCreature(const CCreature* source, CCreature* target);

// Whether the creature's behaviour is peaceful: every behaviour but HOSTILE,
// RETREAT, ENRAGED, ATTACK, 10 (left the map) and CORNERED. 0 for none.
// (Asked of every neighbour in every target search: kept in the header.)
inline int IsNPCPeaceful(const CCreature* creature) {
  if (!creature) return 0;
  switch (creature->aiMode) {
    case kAIHostile:
    case kAIRetreat:
    case kAIEnraged:
    case kAIAttack:
    case kAIOffMap:
    case kAICornered: return 0;
    default: return 1;
  }
}

// A vehicle's hit points scaled by a creature's remaining fraction
// (truncated); without a maximum the vehicle keeps them all.
int ScaledVehicleHP(int vehicleHp, int creatureHp, int maxHp);

}  // namespace orvel
