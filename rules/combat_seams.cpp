// Operations of later pieces that the combat rules call. Until their pieces
// land each does the least its caller needs: no target chosen, no drawn
// effect (only its sound), no effect on a creature, no treasure.
#include "framework/text_facade.h"
#include "world/game.h"

namespace orvel {

// Ranged targeting: no target can be chosen yet, as if cancelled.
int CGame::AttackTarget(const char*) {
  CmdPrompt();
  return 1;
}

// Visual effects: only the sound plays.
int CGame::DoFX(int, int soundId, int, int) { return PlaySoundFX(soundId, 0); }
int CGame::FPFlashFX(int soundId) { return PlaySoundFX(soundId, 0); }

// Effects and powers: no effect table is read yet.
int CGame::DoEffectNPC(std::uint16_t effectId, CCreature*, CCreature*) {
  PrintLineF("ERROR (DoEffectNPC): Effect %d undefined", effectId);
  return 0;
}

// Treasure tables are not read yet: nothing is found.
int CGame::DoTreasure(std::uint16_t, CMapObject*, int) { return 1; }

}  // namespace orvel
