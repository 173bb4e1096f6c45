// Operations of later pieces that the combat rules call. Until their pieces
// land each does the least its caller needs: no target chosen, no drawn
// effect (only its sound).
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

}  // namespace orvel
