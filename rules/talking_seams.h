// Free operations of later pieces that talking and offering call. Each does
// the least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in rules/talking_seams.cpp).
#pragma once

#include <cstdint>

namespace orvel {

class CGEffect;
class CVPIList;
class CVPList;

// The script of a file ("SCRIPT:" onwards); none without a script loader.
CVPIList* LoadScriptFile(const char* path, std::uint16_t dataSet);

}  // namespace orvel
