// Operations of later pieces that the creature AI calls. Each does the least
// its caller needs until the piece that owns it replaces it here (and moves
// its declaration in world/game.h).
#include "world/game.h"

namespace orvel {

// Line of sight: without the sight rules nothing blocks the view; missiles
// are not drawn.
int CGame::CheckLineOfSight(int* result, int, int, int, int) {
  if (result) *result = 1;
  return 1;
}
int CGame::MissileFX(int, int, int, int, int) { return 1; }
// The target cursor: without it every ranged choice is cancelled.
int CGame::SelectTargetPos(int*, int*, int* cancelled, int) {
  if (cancelled) *cancelled = 1;
  return 1;
}

}  // namespace orvel
