// The one last-error text that framework routines write instead of printing.
#pragma once

#include "framework/limits.h"

namespace orvel {

extern char gLastError[kLastErrorSize];

// Formats into gLastError, cut to fit.
void SetLastError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// gLastError without its lead "ERROR (Name): " or "ERROR: ", as a reason to
// quote in a line of one's own.
const char* LastErrorReason();

}  // namespace orvel
