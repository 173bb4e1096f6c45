// Free operations of later pieces that talking and offering call. Each does
// the least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in rules/talking_seams.cpp).
#pragma once

#include <cstdint>

namespace orvel {

class CGEffect;
class CVPIList;
class CVPList;


}  // namespace orvel
