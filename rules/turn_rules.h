// Values the turn loop, movement and timers share with the rest of the game.
#pragma once

#include <cstdint>

namespace orvel {

// Bits of CGame::mapBits.
constexpr std::uint8_t kMapBitFromBuffer = 2;
constexpr std::uint8_t kMapBitTriggersPending = 4;
constexpr std::uint8_t kMapBitCreaturesFirstTurn = 8;

// CGame::winMode.
constexpr std::uint8_t kWinKill = 1;
constexpr std::uint8_t kWinFlag = 2;

// Script types of the runs the turn code starts.
constexpr std::uint8_t kScriptTypeNone = 0;
constexpr std::uint8_t kScriptTypeStart = 3;
constexpr std::uint8_t kScriptTypeExit = 4;

// Sidebar fields (ESBField).
constexpr int kSBFieldVHP = 5;

// Bit of the player record's flag byte.
constexpr std::uint8_t kPCAsleep = 1;

}  // namespace orvel
