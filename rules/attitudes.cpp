// Attitudes of creatures: provoking, the peaceful and non-hostile tests, the
// map's reputation and combat mode, the ring search for the nearest enemy,
// attacks on the player's parked vehicle, leaving the map and group morale.
#include <cstdint>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile_map.h"
#include "world/cell_creature.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Decides who fights whom on the map and what follows when a creature leaves the fight.
// FindNPCTarget walks growing rings round a searcher and has TargetOnMapCell judge the cells by
// attitude bits, going through CheckNPCTargetAt where a ring crosses the map's edge. SetCombatMode
// sets attackClosestNow, which IsNPCNonHostile reads, so the mode must be set before hostility is
// asked. A retreat is booked like a kill: NPCRetreated ends in EndKilledCreature, which raises
// killCount for CheckEnemyMorale to hold against the threshold from SetMoraleThreshold.
const char* Str(const OwnedText& text) { return text ? text.get() : ""; }

constexpr std::uint8_t kFearless = 2;  // CCreatureDef::combatFlags
constexpr std::uint8_t kMarkProvokedPeaceful = CCreature::kStatePeaceful;
constexpr int kRetreatSound = 8;

// The target that a searcher finds on a cell of the map (the caller has
// tested the cell): the player's creature on his cell for a searcher hostile
// to him, else the creature there when it is the searcher's enemy.
CCreature* TargetOnMapCell(CGame& game, const CCreature* searcher, int x, int y, int* isPC) {
  // The first test that fits decides. isPC is set here but not cleared, so the caller must zero it
  // first, as FindNPCTarget does.
  const std::uint8_t mine = searcher->attitude;
  const bool hostileToPC = (mine & (CCreature::kAttPlayer | CCreature::kAttAll)) != 0;
  if (hostileToPC && x == game.pcX && y == game.pcY) {
    if (CCreature* me = game.PCCreature()) {
      if (isPC) *isPC = 1;
      return me;
    }
  }
  CCreature* other = CreatureOnCell(game, x, y);
  if (!other || other == searcher) return nullptr;
  const std::uint8_t theirs = other->attitude;
  // A searcher hostile to all takes anyone who is not so too, peaceful creatures included; the
  // later tests do not apply to it.
  if (mine & CCreature::kAttAll) return (theirs & CCreature::kAttAll) ? nullptr : other;
  if ((mine & CCreature::kAttDefenders) && (other->guardFlags & CCreature::kGuardDefender)) return other;
  if (hostileToPC && (theirs & CCreature::kAttPlayerEnemies)) return other;
  if (searcher->targetGroup != 0 && searcher->targetGroup == other->groupId) return other;
  // From here on it is the other's attitude that makes it an enemy, and being peaceful shields it
  // from that. It gives no shield from the searcher's own aims tested above.
  if (IsNPCPeaceful(other)) return nullptr;
  if (theirs & CCreature::kAttAll) return other;
  if ((theirs & CCreature::kAttDefenders) && (searcher->guardFlags & CCreature::kGuardDefender)) return other;
  if ((theirs & CCreature::kAttPlayer) && (mine & CCreature::kAttPlayerEnemies)) return other;
  return nullptr;
}

bool IsFearless(const CCreature* c) { return c->def && (c->def->combatFlags & kFearless); }
bool IsAlly(const CCreature* c) { return (c->attitude & CCreature::kAttPlayerEnemies) != 0; }

}  // namespace

void CGame::SetNPCAttackState(CCreature* creature) {
  if (!creature) return;
  // A cornered creature turns enraged, not merely attacking. One that retreats or is already
  // enraged keeps its mode, so provoking does not call off a flight.
  switch (creature->aiMode) {
    case kAIRetreat:
    case kAIEnraged: break;
    case kAICornered: creature->aiMode = kAIEnraged; break;
    default: creature->aiMode = kAIAttack; break;
  }
}

void CGame::ProvokeNPC(CCreature* creature) {
  if (!creature) return;
  // Tested before the flags and attitude change below, so it judges the creature as it was. A
  // zoomEnemyCount of 0 stays 0.
  if (IsNPCPeaceful(creature)) {
    creature->stateFlags |= kMarkProvokedPeaceful;
    if (zoomEnemyCount) AddSaturated(zoomEnemyCount, 1);
  }
  SetNPCAttackState(creature);
  creature->attitude = CheckedCast<std::uint8_t>((creature->attitude | CCreature::kAttPlayer) &
                                                 ~CCreature::kAttPlayerEnemies);
}

int CGame::ProvokeNPCGroup(int groupId, int flag) {
  if (!creatures) return 1;
  for (int i = 0; i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (!c) continue;
    // Group 0 means no group, so groupId 0 matches nobody here. With flag 0 the defenders are
    // provoked as well, whatever their group.
    bool inGroup = c->groupId != 0 && c->groupId == groupId;
    bool guard = flag == 0 && (c->guardFlags & CCreature::kGuardDefender);
    if (inGroup || guard) ProvokeNPC(c);
  }
  return 1;
}

int CGame::IsNPCPeaceful(const CCreature* creature) const { return orvel::IsNPCPeaceful(creature); }

int CGame::IsNPCNonHostile(const CCreature* creature) const {
  if (!creature) return 0;
  if (IsNPCPeaceful(creature)) return 1;
  // Outside closest-enemy mode the attitude is not asked: whoever is not peaceful counts as
  // hostile.
  if (!attackClosestNow) return 0;
  if (creature->attitude & CCreature::kAttPlayer) return 0;
  return (creature->attitude & CCreature::kAttAll) ? 0 : 1;
}

void CGame::AddReputation(int groupId, int amount) {
  if (!mapGameData) return;
  if (mapGameData->noRepGroup != 0 && groupId == mapGameData->noRepGroup) return;
  // Summed in 64 bits, then held to the 16-bit range: 32760 plus 20 gives 32767.
  mapGameData->pcRep = SaturateCast<std::int16_t>(std::int64_t{mapGameData->pcRep} + amount);
}

void CGame::SetCombatMode() {
  int type = mapGameData && mapGameData->aiAttackType ? mapGameData->aiAttackType : aiAttackType;
  attackClosestNow = type == kAIAttackClosest ? 1 : 0;
  zoomBattleNow = type == kAIAttackZoom ? 1 : 0;
}

CCreature* CGame::CheckNPCTargetAt(CCreature* searcher, int x, int y, int* isPC) {
  if (!searcher) return nullptr;
  if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) {
    CBorderLink* border = nullptr;
    int region = 0;
    // Takes x and y by address, so they are tested against the map again below. A region other
    // than 0 passes only over a wrapping border.
    GetBorderRegion(&border, &region, &x, &y);
    if (region != 0 && (!border || border->linkKind != kBorderLinkWrap)) return nullptr;
    if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return nullptr;
  }
  return TargetOnMapCell(*this, searcher, x, y, isPC);
}

CCreature* CGame::FindNPCTarget(CCreature* creature, int* isPC) {
  if (isPC) *isPC = 0;
  if (!creature) return nullptr;
  int radius = findEnemyDistNow;
  const int own = creature->aiDist;
  // The creature's own distance counts only in hostile mode and can only shorten the search:
  // against 10, an aiDist of 4 gives 4, while 15 leaves 10.
  if (creature->aiMode == kAIHostile && own != 0 && own < radius) radius = own;
  // Every cell of the map, wrapped or not, lies within the larger side of
  // the searcher; rings beyond it hold nothing new.
  const int largest = mapWidth > mapHeight ? mapWidth : mapHeight;
  if (radius > largest) radius = largest;
  const int x = creature->x, y = creature->y;
  // Distance is counted in rings, so an enemy at offset (3,3) is found in ring 3, before one at
  // (4,0) in ring 4.
  for (int b = 1; b <= radius; ++b) {
    // The search asks this of every cell round every hunter: a ring that
    // lies wholly on the map needs no border for any of its cells.
    const bool onMap = x - b >= 0 && y - b >= 0 && x + b < mapWidth && y + b < mapHeight;
    const auto at = [&](int cx, int cy) {
      return onMap ? TargetOnMapCell(*this, creature, cx, cy, isPC) : CheckNPCTargetAt(creature, cx, cy, isPC);
    };
    CCreature* t = nullptr;
    if ((t = at(x, y - b)) || (t = at(x + b, y)) || (t = at(x, y + b)) || (t = at(x - b, y))) return t;
    // The ring side by side from each corner (the top side going east, the
    // right side south, the bottom side west, the left side north), the
    // mid-side cells already tried.
    for (int i = 0; i < 2 * b; ++i)
      if (i != b && (t = at(x - b + i, y - b))) return t;
    // Each side stops one short of its far corner, where the next side starts. Ring 2 thus asks 4
    // mid-side cells and 3 more on each side, 16 in all.
    for (int i = 0; i < 2 * b; ++i)
      if (i != b && (t = at(x + b, y - b + i))) return t;
    for (int i = 0; i < 2 * b; ++i)
      if (i != b && (t = at(x + b - i, y + b))) return t;
    for (int i = 0; i < 2 * b; ++i)
      if (i != b && (t = at(x - b, y + b - i))) return t;
  }
  return nullptr;
}

int CGame::NPCAttackVehicle(CCreature* creature, int sx, int sy) {
  CVehicle* vehicle = zoomLeftVehicle.get();
  if (!creature || !creature->def || !vehicle || !vehicle->def) return 1;
  if (vehicle->def->hp == 0 || vehicle->hp <= 0 || IsAlly(creature)) return 1;
  const int moveClass = creature->def->moveClass;
  // The diagonal cell is tried first, and only when diagonalNow is set, then the two straight
  // parts of the step. The first one blocked for the creature's move class takes the hit effect.
  int cells[3][2] = {{creature->x + sx, creature->y + sy}, {creature->x + sx, creature->y},
                     {creature->x, creature->y + sy}};
  int found = -1;
  for (int i = diagonalNow ? 0 : 1; i < 3 && found < 0; ++i)
    if (CheckTileBlocked(cells[i][0], cells[i][1], moveClass, nullptr)) found = i;
  if (found < 0) return 1;
  const char* name = Str(creature->def->name);
  const char* vehicleName = Str(vehicle->def->name);
  if (verbosity == 4)
    PrintLineF("%s attacks %s!", name, vehicleName);
  else if (verbosity >= 2)
    PrintF("%s ATTACKS %s", name, vehicleName);
  hitSound = 7;
  PosHitFX(cells[found][0], cells[found][1]);
  int damage = DamageRoll(creature->def->dmgCount, creature->def->dmgSides, creature->def->dmgBonus);
  AdjustHitPoints(vehicle->hp, -damage);
  const int left = vehicle->hp;
  // Level 2 adds the hit points left to the attack message, whose line is still open; level 3 ends
  // that line first and gives the damage a new one.
  if (verbosity == 2) {
    if (left > 0)
      PrintF(" (HP:%d)", left);
    else
      PrintLine("");
  } else if (verbosity >= 3) {
    PrintLine("");
    PrintF("Damage: %d", damage);
    if (left > 0)
      PrintF("  HP: %d/%d", left, vehicle->def->hp);
    else
      PrintLine("");
  }
  return 1;
}

int CGame::NPCRetreated(CCreature* creature) {
  if (!creature) return 0;
  PrintLineF("%s retreated!", creature->def ? Str(creature->def->name) : "");
  PlaySoundFX(kRetreatSound, 0);
  const bool hostile = !IsNPCNonHostile(creature);
  // Experience is given while the creature is still there. Hold must come before CheckKillResult:
  // after it EndKilledCreature uses kept to learn whether the creature and the map are still the
  // same.
  if (hostile) ApplyKillXP(creature);
  const HeldObject kept = Hold(creature);
  CheckKillResult(creature);
  return EndKilledCreature(kept, hostile, 0, false);
}

int CGame::EndKilledCreature(const HeldObject& kept, bool hostile, int pcKill, bool leavesVehicle) {
  CCreature* creature = CreatureStillThere(kept);
  if (creature) hostile = !IsNPCNonHostile(creature);
  // A kill counts on its own map only: a new one starts its count afresh.
  const bool left = MapLeftSince(kept);
  if (hostile && !left) ++killCount;
  if (creature) {
    const bool removed = leavesVehicle ? RemoveCreatureToVehicle(creature, nullptr) != 0 : RemoveCreature(creature);
    if (!removed) return 0;
  }
  if (left) return 2;
  const int result = ZoomAttackResult(pcKill);
  if (result != 2) return result;
  // The count is raised and the creature taken off by now, so this loss weighs in the test.
  CheckEnemyMorale();
  needRedraw = 1;
  return 2;
}

int CGame::CheckEnemyMorale() {
  // A threshold of 0 turns group retreat off. Once killCount reaches it, each later call orders
  // the retreat again.
  if (!(aiBits & kAIDoGroupRetreat) || moraleThreshold == 0 || killCount < moraleThreshold || !creatures) return 1;
  for (int i = 0; i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (!c || IsAlly(c) || IsNPCPeaceful(c) || IsFearless(c)) continue;
    c->aiMode = kAIRetreat;
  }
  return 1;
}

void CGame::CountHostileNPCs(int* count, bool* allFearless) {
  int n = 0;
  // Starts true, so with no hostile creature the answer is "all fearless" and SetMoraleThreshold
  // leaves the old threshold in place.
  bool fearless = true;
  for (int i = 0; creatures && i < creatures->GetCount(); ++i) {
    auto* c = static_cast<CCreature*>(creatures->GetByIndex(i));
    if (!c || IsAlly(c) || IsNPCPeaceful(c)) continue;
    ++n;
    if (!IsFearless(c)) fearless = false;
  }
  if (count) *count = n;
  if (allFearless) *allFearless = fearless;
}

int CGame::CalcMoraleThreshold(int count) const {
  // Adding 0.99 before the cut rounds a fraction up: groupRetreat 25 with 10 hostiles gives 7.5,
  // then 8.49, so 8 kills. A groupRetreat of 100 gives 0, which CheckEnemyMorale takes as off.
  return static_cast<int>((100 - groupRetreat) * count * 0.01f + 0.99);
}

void CGame::SetMoraleThreshold() {
  int count = 0;
  bool allFearless = true;
  CountHostileNPCs(&count, &allFearless);
  if (!allFearless) moraleThreshold = SaturateCast<std::uint16_t>(CalcMoraleThreshold(count));
}

}  // namespace orvel
