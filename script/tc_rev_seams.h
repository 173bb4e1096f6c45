// Operations of later pieces that the reversal list calls. Each does the
// least its caller needs until its owner replaces it (deleting the
// declaration here and the definition in tc_rev_seams.cpp).
#pragma once

namespace orvel {

class CMVDisplay;
class CVFrameSet;

// The first-person display's vector frame set; none until the display
// hands it out.
CVFrameSet* GetFPVFrameSet(CMVDisplay* display);

}  // namespace orvel
