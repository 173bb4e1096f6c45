// Seams: operations of later pieces that locations call, each doing the
// least its caller needs until the piece that owns it replaces it here (and
// its declaration in world/game.h).
#include "framework/vp_list.h"
#include "rules/g_effect.h"
#include "world/game.h"

namespace orvel {

// Map visual effects: until they are drawn only the sound is played, to its
// end as the flash would wait for it.
int CGame::DoPCFX(int, int soundId) { return PlaySoundFX(soundId, 0); }

// The effect of an id: its slot of the effect table, none outside it.
CGEffect* CGame::GetEffect(int id) {
  return effects && id >= 1 ? static_cast<CGEffect*>(effects->GetByIndex(id - 1)) : nullptr;
}

}  // namespace orvel
