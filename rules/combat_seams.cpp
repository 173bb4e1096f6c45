// Operations of later pieces that the combat rules call. Until their pieces
// land each does the least its caller needs: no group anger, no reputation,
// no morale, no zoom battle, no drawn effect (only its sound), no effect on
// a creature, no treasure.
#include "framework/text_facade.h"
#include "world/creature.h"
#include "world/game.h"

namespace orvel {

// Attitudes and factions.
int CGame::ProvokeNPCGroup(std::uint8_t, int) { return 1; }
int CGame::ProvokeNPC(CCreature*) { return 1; }
bool CGame::IsNPCNonHostile(const CCreature*) const { return false; }
int CGame::AddReputation(std::uint8_t, int) { return 1; }
int CGame::CheckEnemyMorale() { return 1; }

// Zoom-map battles cannot begin yet; a kill never ends one.
int CGame::StartZoomMap(int, int, CCreature*, int) { return 1; }
int CGame::ZoomAttackResult(int) { return 2; }

// Ranged targeting: no target can be chosen yet, as if cancelled.
int CGame::AttackTarget(const char*) {
  CmdPrompt();
  return 1;
}

// Visual effects: only the sound plays.
int CGame::MissileFX(int, int, int, int, int) { return 1; }
int CGame::DoFX(int, int soundId, int, int) { return PlaySoundFX(soundId, 0); }
int CGame::FPFlashFX(int soundId) { return PlaySoundFX(soundId, 0); }

// Effects and powers: no effect table is read yet.
int CGame::DoEffectNPC(std::uint16_t effectId, CCreature*, CCreature*) {
  PrintLineF("ERROR (DoEffectNPC): Effect %d undefined", effectId);
  return 0;
}

// Treasure tables are not read yet: nothing is found.
int CGame::DoTreasure(std::uint16_t, CMapObject*, int) { return 1; }

// Class level-up rules are not built yet: the level stays.
int CGame::CheckLevelUp() { return 1; }

}  // namespace orvel
