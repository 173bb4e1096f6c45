// Values the turn loop, movement and timers share with the rest of the game.
#pragma once

#include <cstdint>

namespace orvel {

// CGame::winMode.
constexpr std::uint8_t kWinKill = 1;
constexpr std::uint8_t kWinFlag = 2;

// Sidebar fields (ESBField).
constexpr int kSBFieldHP = 1;
constexpr int kSBFieldVHP = 5;

// Bit of the player record's flag byte.
constexpr std::uint8_t kPCAsleep = 1;

}  // namespace orvel
