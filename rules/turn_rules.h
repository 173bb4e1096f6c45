// Values the turn loop, movement and timers share with the rest of the game.
#pragma once

#include <cstdint>

#include "world/keyword_tables.h"  // the sidebar fields (ESBField)

namespace orvel {

// CGame::winMode.
constexpr std::uint8_t kWinKill = 1;
constexpr std::uint8_t kWinFlag = 2;

// Bit of the player record's flag byte.
constexpr std::uint8_t kPCAsleep = 1;

}  // namespace orvel
