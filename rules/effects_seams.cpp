// Operations of later pieces that the effect table and the powers call. Until
// their pieces land each does the least its caller needs.
#include "rules/effects_table.h"

namespace orvel {

// Scripts by number come with the script engine: none can be loaded yet.
CVPIList* LoadScriptNum(std::uint16_t, std::uint16_t) { return nullptr; }

}  // namespace orvel
