// The player's screen locking (F8 toggles it, Control+F8 offers centring
// and the map's own placement) and the order of the known complex spells,
// which is the order CAST offers them in.
#include <cstdint>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "rules/complex_spell_list.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {

// Holds the view still or lets it go, and lets the player rearrange known spells. Locking stores a
// screen cell and the screen size through LockScreenAt, and the options menu later moves that cell
// or takes the map's own placement. Unlocking clears the lock before the display is set back to
// the player's position and redrawn. The spell reordering is separate and works directly on the
// player's spell array.
int CGame::ToggleScreenLocking() {
  if (displayMode == 2 || !ohDisplay) {
    PrintLine("NOT HERE!");
    return CmdPrompt();
  }
  if (screenLock) {
    ClearScreenLocking();
    if (!SetDisplayPos(pcX, pcY)) return 0;
    RedrawAll();
    PrintLine("Screen unlocked");
    return CmdPrompt();
  }
  int column = 0, row = 0, columns = 0, rows = 0;
  ohDisplay->GetCenterCell(&column, &row);
  ohDisplay->GetScreenSize(&columns, &rows);
  // A screen under two cells either way cannot be locked; this returns 0 without a prompt.
  if (columns < 2 || rows < 2) return 0;
  LockScreenAt(column, row, columns, rows);
  PrintLine("Screen locked");
  return CmdPrompt();
}

int CGame::ScreenLockingOptions() {
  if (displayMode == 2 || !ohDisplay) {
    PrintLine("NOT HERE!");
    return CmdPrompt();
  }
  PrintLine("Screen locking options");
  PrintLine("C: Center");
  PrintLine("M: Set/reset map default position");
  PrintF("? ");
  switch (InputKey()) {
    case 'C': {
      PrintLine("CENTER");
      if (!screenLock) {
        PrintLine("Screen locking not active");
        return CmdPrompt();
      }
      // The display is set to the player's position first, then its centre cell becomes the new
      // lock cell.
      if (!SetDisplayPos(pcX, pcY)) return 0;
      int column = 0, row = 0;
      ohDisplay->GetCenterCell(&column, &row);
      lockCol = column;
      lockRow = row;
      break;
    }
    case 'M': {
      PrintLine("MAP");
      int columns = 0, rows = 0;
      ohDisplay->GetScreenSize(&columns, &rows);
      // The map placement needs the whole map to fit: a map 21 cells wide is refused on a
      // 20-column screen.
      if (columns < mapWidth || rows < mapHeight) {
        PrintLine("Not here");
        return CmdPrompt();
      }
      if (!SetScreenLockingByMap()) return 0;
      break;
    }
    default:
      PrintLine("NONE!");
      return CmdPrompt();
  }
  if (!RedrawAll()) return 0;
  return CmdPrompt();
}

// Each round lists the spells, asks for two list numbers and moves one entry, then lists again in
// the new order. Leaving an answer out returns 1; a failed lookup or move returns 0.
int CGame::ReorderKnownSpellList() {
  if (!cspells) {
    PrintLine("Complex spells are not defined");
    CmdPrompt();
    return 1;
  }
  if (!pc || pc->spells.empty()) {
    PrintLine("No list of known spells");
    CmdPrompt();
    return 1;
  }
  // Moving entries never changes their number, so the size is taken once.
  const int size = static_cast<int>(pc->spells.size());
  for (;;) {
    SetAutoPause(0);
    const int listed = ListCastableCSpells(cspells.get(), pc->spells.data(), size, pc->maxSP);
    PrintLine("(<RETURN> to exit)");
    RearmTextPause();
    int picked[2] = {0, 0};
    const char* const questions[2] = {"Move which? ", "To where? "};
    bool named = true;
    for (int i = 0; i < 2 && named; ++i) {
      PrintF("%s", questions[i]);
      unsigned short n = 0;
      if (!InputUShort(&n)) {
        CmdPrompt();
        return 1;
      }
      picked[i] = n;
      // Numbers run from 1 to the count listed. With 3 listed, 0 or 4 ends the questions and the
      // list is shown again.
      named = n >= 1 && n <= listed;
    }
    if (!named) continue;
    // The list may leave out known spells, so a list number is not an array position. Both lookups
    // pass the same maxSP as the listing, or the numbers would point to other spells.
    const int from = GetCastableCSpellIndex(cspells.get(), pc->spells.data(), size, pc->maxSP, picked[0]);
    const int to = GetCastableCSpellIndex(cspells.get(), pc->spells.data(), size, pc->maxSP, picked[1]);
    if (from < 0 || from >= size || to < 0 || to >= size) {
      PrintLine("ERROR (ReorderKnownSpellList): Value out of range");
      CmdPrompt();
      return 0;
    }
    if (!MoveWordArrayItem(pc->spells.data(), size, from, to)) {
      PrintLine("ERROR (ReorderKnownSpellList): Reordering failed");
      CmdPrompt();
      return 0;
    }
  }
}

}  // namespace orvel
