// Screen locking of the overhead display: the view stays where it is and the
// player walks across it; a map can ask to be placed and locked by its size.
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "world/game.h"

namespace orvel {

void CGame::ClearScreenLocking() {
  screenLock = 0;
  fixedView = 0;
}

namespace {

// The map cell the view is centred on, along one axis: half the larger of
// the view and the map. A map less than half the view's size would put that
// past its far edge; the view then stops at the map's last cell, which
// still shows the whole map.
int LockCentre(int cells, int mapCells) {
  const int centre = (cells > mapCells ? cells : mapCells) / 2;
  return centre < mapCells ? centre : mapCells - 1;
}

}  // namespace

int CGame::SetScreenLockingByMap() {
  int columns = 0, rows = 0, column = 0, row = 0;
  bool ok = ohDisplay != nullptr;
  if (ok) {
    ohDisplay->GetScreenSize(&columns, &rows);
    ok = columns > 2 && rows > 2;
  }
  ok = ok && ohDisplay->SetCenterPos(LockCentre(columns, mapWidth), LockCentre(rows, mapHeight));
  if (ok && !ohDisplay->MapToScreen(&column, &row, pcX, pcY)) {
    // The player would stand off the screen: the view follows the player.
    ok = ohDisplay->SetCenterPos(pcX, pcY) != 0;
    ohDisplay->GetCenterCell(&column, &row);
  }
  if (!ok) {
    PrintLine("ERROR (SetScreenLockingByMap): Failed");
    return 0;
  }
  LockScreenAt(column, row, columns, rows);
  return 1;
}

void CGame::LockScreenAt(int column, int row, int columns, int rows) {
  lockCol = column;
  lockRow = row;
  lastLockCol = columns - 1;
  lastLockRow = rows - 1;
  screenLock = 1;
  fixedView = 1;
}

}  // namespace orvel
