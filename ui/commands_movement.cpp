// Player commands of movement: stepping, turning and advancing, and the free
// movement of cheat mode. Each echoes its word and ends with a world turn,
// the prompt alone, or 0 for a failure.
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "rules/game_utilities.h"
#include "ui/position_line.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr int kBlockedSound = 3;
constexpr int kResultFailed = 0;
constexpr int kResultScreenShift = 1;
constexpr int kResultBlocked = 3;
constexpr int kFirstPersonMode = 2;

// A coordinate one step past an edge comes back in at the other edge.
int WrapOnce(int value, int size) {
  if (value < 0) return size - 1;
  if (value >= size) return 0;
  return value;
}

}  // namespace

CCreature* CGame::PCCreature() const { return pc ? pc->creature.get() : nullptr; }

int PrintPositionLine(const CGame& game) {
  return PrintLineF("DBG: Position: %d %d, Facing: %s", game.pcX, game.pcY, GetDirectionName(game.facing));
}

int CGame::MoveDir(int dx, int dy, const char* word) {
  if (cheatMode) return CheatMoveDir(dx, dy, word);
  if (!acceptCommands) return 1;
  PrintF("%s", word);
  const CCreature* me = PCCreature();
  if (me && me->legsParalysis) {
    PrintNewLine();
    if (verbosity >= 2) PrintLine("Can't move (legs paralyzed)");
    PlaySoundFX(kBlockedSound, 0);
    CmdPrompt();
    return 1;
  }
  switch (PCMove(dx, dy)) {
    case kResultFailed: return 0;
    case kResultScreenShift: return 1;
    case kResultBlocked:
      PrintLine(displayMode == kFirstPersonMode ? "--BLOCKED!" : "--INVALID MOVE!");
      PlaySoundFX(kBlockedSound, 0);
      CmdPrompt();
      return 1;
    default:
      PrintNewLine();
      PlaySoundFX(stepSound, 0);
      return DoTurn();
  }
}

int CGame::CheatMoveDir(int dx, int dy, const char* word) {
  PrintLine(word);
  const int x = WrapOnce(pcX + dx, mapWidth);
  const int y = WrapOnce(pcY + dy, mapHeight);
  if (screenLock) {
    // Held as int, so a screen wider than 127 cells keeps its far columns.
    const int column = lockCol + dx;
    const int row = lockRow + dy;
    if (column < 0 || column > lastLockCol || row < 0 || row > lastLockRow) {
      PrintLine("Blocked");
      PrintPositionLine(*this);
      return 1;
    }
    lockCol = column;
    lockRow = row;
  } else if (!SetDisplayPos(x, y)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  pcX = x;
  pcY = y;
  if (CCreature* me = PCCreature()) {
    me->x = SaturateCast<std::int16_t>(x);
    me->y = SaturateCast<std::int16_t>(y);
  }
  PrintPositionLine(*this);
  return RedrawAll() ? 1 : 0;
}

namespace {

// The facing after a turn step, the first-person display moved along.
int TurnFacing(CGame& game, int step) {
  int turned = game.facing + step;
  if (turned < 0) turned = 3;
  if (turned >= 4) turned = 0;
  game.facing = CheckedCast<std::uint8_t>(turned);
  // Without a first-person display there is nothing to move.
  if (game.fpDisplay && !game.fpDisplay->SetPosition(game.pcX, game.pcY, game.facing)) {
    PrintLine("ERROR: Display move failed");
    return 0;
  }
  return 1;
}

}  // namespace

int CGame::TurnFP(int step, const char* word) {
  if (cheatMode) return CheatTurnFP(step, word);
  if (!acceptCommands) return 1;
  PrintLine(word);
  const CCreature* me = PCCreature();
  if (me && me->legsParalysis) {
    if (verbosity >= 2) PrintLine("Can't move (legs paralyzed)");
    PlaySoundFX(kBlockedSound, 0);
    CmdPrompt();
    return 1;
  }
  if (!TurnFacing(*this, step)) return 0;
  if (fpTurningFree) {
    if (!RedrawAll()) return 0;
    CmdPrompt();
    return 1;
  }
  needRedraw = 1;
  return DoTurn();
}

int CGame::CheatTurnFP(int step, const char* word) {
  PrintLine(word);
  if (!TurnFacing(*this, step)) return 0;
  PrintPositionLine(*this);
  return RedrawAll() ? 1 : 0;
}

int CGame::ScrollViewMap(int dx, int dy) {
  if (!viewMapDisplay) return 0;
  viewMapDisplay->MoveCenter(dx, dy);
  return DrawViewMap();
}

int CGame::CenterViewMap(float fx, float fy) {
  if (!viewMapDisplay) return 0;
  viewMapDisplay->SetCenterFraction(fx, fy);
  return DrawViewMap();
}

int CGame::AdvanceFP(int step, const char* word) {
  int dx = 0, dy = 0;
  FacingToDelta(&dx, &dy, step);
  return MoveDir(dx, dy, word);
}

}  // namespace orvel
