// Small steps the item commands share: the equipment slots, a refusal that
// spends no time and the auto-pause switched off before a numbered list.
#pragma once

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "world/game.h"

namespace orvel {

// The equipment slots that CGame::GetSlotItemName and CGame::DoReady take.
constexpr int kSlotWeapon = 6, kSlotArmour = 7, kSlotShield = 8, kSlotAmmo = 9, kSlotSpell = 10;

// The line (if any) and the prompt; no time passes.
inline int RefuseCommand(CGame& game, const char* line) {
  if (line) PrintLine(line);
  game.CmdPrompt();
  return 1;
}

inline void ListAutoPauseOff(CGame& game) {
  if (game.textDisplay) game.textDisplay->SetAutoPause(false);
}

}  // namespace orvel
