// Rules of later pieces that a world turn calls. Until their pieces land each
// does the least the turn needs: the world turn goes on (result 2).
#include <algorithm>

#include "framework/random.h"
#include "graphics/tile.h"
#include "world/game.h"

namespace orvel {

// Random encounters: no encounter table can be loaded yet.
int CGame::CheckRandomEnc() { return 2; }
// Zoom-map battles: none can begin yet, so there is nothing to retreat from.
int CGame::ZoomRetreat(int) { return 1; }

// A free cell for a teleport: a few random tries, then a scan in row order
// from the cell after the last try, so a nearly full map still finds its
// one free cell. The random encounters use it too once they land.
int CGame::GetRandomFreePos(int* x, int* y, int moveClass) {
  if (moveClass == 0) moveClass = kTerrainEmpty;
  if (mapWidth <= 0 || mapHeight <= 0) return 0;
  const long n = static_cast<long>(mapWidth) * mapHeight - 1;
  int cx = 0, cy = 0;
  for (long i = 0; i < std::min(10L, n); ++i) {
    cx = RandomInt(0, mapWidth - 1);
    cy = RandomInt(0, mapHeight - 1);
    if (!CheckCreaturePosBlocked(moveClass, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  for (long i = 0; i < n; ++i) {
    if (++cx >= mapWidth) {
      cx = 0;
      if (++cy >= mapHeight) cy = 0;
    }
    if (!CheckCreaturePosBlocked(moveClass, cx, cy)) {
      *x = cx;
      *y = cy;
      return 1;
    }
  }
  return 0;
}

}  // namespace orvel
