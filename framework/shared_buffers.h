// The two shared read buffers: data-file keywords and data-file words and
// lines (also ToLowerShared and plugin replies). Not re-entrant: callers copy
// what they keep.
#pragma once

#include "framework/limits.h"

namespace orvel {

extern char gTokenBuffer[kTokenBufferSize];
extern char gLineBuffer[kLineBufferSize];

}  // namespace orvel
