// The script vocabulary: command names and their codes, the result-state
// words, and the split of the codes between the engine and the executors.
#pragma once

#include <cstdint>

namespace orvel {

// Result states of a script line.
constexpr std::uint8_t kStateNorm = 0;
constexpr std::uint8_t kStateError = 1;
constexpr std::uint8_t kStateAbort = 2;
constexpr std::uint8_t kStateInc = 3;
constexpr std::uint8_t kStateTrm = 4;

// The highest command code; codes 98 and 184 have no name.
constexpr std::uint16_t kLastScriptCode = 184;
// Codes 1 to kLastCoreCode run inside the engine.
constexpr std::uint16_t kLastCoreCode = 22;

// The code of a command name (exact case); 0 for any other text.
std::uint16_t GetScriptCommandCode(const char* name);
// The name of a code ("" for a code without one).
const char* GetScriptCommandName(std::uint16_t code);
// NORM, ERROR, ABORT, INC, TRM (exact case); any other word as a decimal
// number whose low 8 bits are the state.
std::uint8_t GetScriptStateCode(const char* word);

}  // namespace orvel
