// LoadCreateVFrameSet: reads a vector frame file ("VFSET.dat" and the files
// of the script command CreateVFrame) into a vector frame set.
#pragma once

#include "graphics/v_frame.h"

namespace orvel {

// Reads "<folder>\<file>". An existing set and frame, when given, are the
// current set and frame at the start and stay the caller's. The result is
// the current set at the end of the file (null when there is none); on any
// failure the error lines are printed, every set the read created is freed
// and the result is null. A file that cannot be opened gives null silently.
// A set the read created belongs to the caller (FreeVFrameSet).
CVFrameSet* LoadCreateVFrameSet(const char* folder, const char* file, CVFrameSet* set = nullptr,
                                CVFrame* frame = nullptr);

}  // namespace orvel
