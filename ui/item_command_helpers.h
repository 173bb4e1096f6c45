// Small steps the item commands share: the equipment slots, a refusal that
// spends no time and the auto-pause switched off before a numbered list.
#pragma once

#include "framework/text_display.h"
#include "rules/equipment.h"
#include "framework/text_facade.h"
#include "world/game.h"

namespace orvel {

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
