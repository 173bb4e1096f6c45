// Seams of the map code: CGame operations each owned by a later piece.
#include "world/game.h"
#include "world/map_game_data.h"

namespace orvel {

// Enemy groups.
int CGame::ReloadZMEncList() { return 1; }

}  // namespace orvel
