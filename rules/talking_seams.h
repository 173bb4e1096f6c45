// Free operations of later pieces that talking and offering call. Each does
// the least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in rules/talking_seams.cpp).
#pragma once

#include <cstdint>

namespace orvel {

class CGEffect;
class CVPIList;
class CVPList;

// The effect of the wanted type reachable from the start effect: the start
// itself when it is of that type (effects that list others come with the
// effect table), else none. 1; 0 on an error.
int GetEffectByGID(CGEffect** out, CGEffect* start, std::uint16_t type, CVPList* table);

}  // namespace orvel
