// Operations of later pieces that the creature AI calls. Each does the least
// its caller needs until the piece that owns it replaces it here (and moves
// its declaration in world/game.h).
#include "world/game.h"

namespace orvel {

// Attacks and damage: the attack itself, experience and hit effects.
int CGame::DoAttack(CCreature* attacker, CCreature* defender) { return attacker && defender ? 1 : 0; }
int CGame::ApplyKillXP(CCreature*) { return 1; }
int CGame::PosHitFX(int, int) { return 1; }
// Zoom-map battles: none can begin, so none is running to end.
int CGame::StartZoomMap(int, int, CCreature*, int) { return 0; }
int CGame::ZoomAttackResult(int) { return 2; }
// Line of sight: without the sight rules nothing blocks the view; missiles
// are not drawn.
int CGame::CheckLineOfSight(int* result, int, int, int, int) {
  if (result) *result = 1;
  return 1;
}
int CGame::MissileFX(int, int, int, int, int) { return 1; }
// Effects and powers: creatures use no special power until powers work.
bool CGame::PowersAvailable() const { return false; }
int CGame::DoPower(CPower*, CCreature*) { return 1; }
int CGame::DoPowerNPC(CPower*, CCreature*, CCreature*) { return 1; }

}  // namespace orvel
