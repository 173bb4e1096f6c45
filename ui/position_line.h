// The cheat-mode position line, printed whether or not debug lines are on.
#pragma once

namespace orvel {

class CGame;

// "DBG: Position: %d %d, Facing: %s" with the player's cell and facing word.
int PrintPositionLine(const CGame& game);

}  // namespace orvel
