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

// A free cell for a teleport until the encounter rules bring theirs: a few
// random tries, then a scan in row order from the cell after the last try.
int CGame::GetRandomFreePos(int* outX, int* outY, int moveClass) {
  if (moveClass == 0) moveClass = kTerrainEmpty;
  const int n = mapWidth * mapHeight - 1;
  if (n < 1) return 0;
  int x = 0, y = 0;
  for (int i = 0; i < std::min(10, n); ++i) {
    x = RandomInt(0, mapWidth - 1);
    y = RandomInt(0, mapHeight - 1);
    if (!CheckCreaturePosBlocked(moveClass, x, y)) {
      *outX = x;
      *outY = y;
      return 1;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (++x >= mapWidth) {
      x = 0;
      if (++y >= mapHeight) y = 0;
    }
    if (!CheckCreaturePosBlocked(moveClass, x, y)) {
      *outX = x;
      *outY = y;
      return 1;
    }
  }
  return 0;
}

}  // namespace orvel
