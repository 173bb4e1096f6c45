// Seams of the map code: CGame operations each owned by a later piece.
#include "world/game.h"
#include "world/map_game_data.h"

namespace orvel {

// Encounters and enemy groups.
int CGame::InitRandomEncTable() { return 1; }
int CGame::ReloadZMEncList() { return 1; }
std::int32_t CGame::CurrentEncCount() const { return mapGameData ? mapGameData->encCount : 0; }

}  // namespace orvel
