// Rules of later pieces that a world turn calls. Until their pieces land each
// does the least the turn needs: the world turn goes on (result 2).
#include "world/game.h"

namespace orvel {

// Health checks of creatures come with combat.
int CGame::CheckNPCHealth(CCreature*, CCreature*) { return 2; }
// Random encounters: no encounter table can be loaded yet.
int CGame::CheckRandomEnc() { return 2; }
// Zoom-map battles: none can begin yet, so there is nothing to retreat from.
int CGame::ZoomRetreat(int) { return 1; }
// The effect table is not loaded yet: no effect has a power.
CPower* CGame::GetEffectPower(std::uint16_t) { return nullptr; }
int CGame::GetPowerSave(CPower*, int, CCreature*, bool) { return 0; }
void CGame::DoPCFX(CPower*) {}

}  // namespace orvel
