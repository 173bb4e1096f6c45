// Seams of the reversal list: see tc_rev_seams.h.
#include "script/tc_rev_seams.h"

namespace orvel {

CVFrameSet* GetFPVFrameSet(CMVDisplay*) { return nullptr; }

}  // namespace orvel
