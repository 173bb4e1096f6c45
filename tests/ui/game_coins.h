// The coins of the slot test data sets (slot_kill, pending_maps: item
// definition 1), counted the way a player would find them after a load.
#pragma once

#include <cstdint>

namespace orvel {
class CGame;
class CVPList;
}  // namespace orvel

namespace orvel::test {

// The coins of a list of items.
int Coins(const CVPList* list);
// The coins in the player's pack; -1 without a player.
int PackCoins(const CGame& game);
// The coins on a map: the current map's, else those of its list as the
// engine reads it (the slot's, a kept copy, else the data set's).
int MapCoins(const CGame& game, std::uint16_t map);
// The pack's and map 1's together (where every one of these data sets
// lays its coins); -1 without a player.
int GameCoins(const CGame* game);

}  // namespace orvel::test
