// Script files: the loader that turns a script file of the data set into a
// loaded script, a CVPIList of (CScriptLine, line id) in file order, and its
// release. The caller owns a loaded script; engines only borrow it.
#pragma once

#include <cstdint>
#include <cstdio>

namespace orvel {

class CVPIList;

// At most this many arguments are kept of a line.
constexpr int kMaxScriptArgs = 256;

// "DATA<dataSet>\script<number>.dat".
CVPIList* LoadScriptNum(std::uint16_t dataSet, std::uint16_t number);
// Null, without a message, when the file cannot be opened or has no "SCRIPT:".
CVPIList* LoadScriptFile(const char* path, std::uint16_t dataSet);
// The file stands just after the word "SCRIPT:"; includes are read from the
// data-set folder. Null after a failure (printed when it has a message).
CVPIList* LoadScriptLines(std::FILE* file, std::uint16_t dataSet);
// Deletes every line, then the list; null is nothing.
int FreeScript(CVPIList* script);

}  // namespace orvel
