/*
 * Keeps one shared error text that each new error overwrites, gives it back without its lead, and
 * supplies a bounded string copy.
 */
#include "framework/last_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace orvel {

char gLastError[kLastErrorSize];

void SetLastError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gLastError, sizeof gLastError, format, args);
  va_end(args);
}

// For "ERROR (ASleep): Failed to kill timer" the result points at "Failed" inside gLastError, so
// the next SetLastError changes what it shows.
const char* LastErrorReason() {
  const char* text = gLastError;
  if (std::strncmp(text, "ERROR (", 7) == 0) {
    if (const char* end = std::strstr(text, "): ")) return end + 3;
  } else if (std::strncmp(text, "ERROR: ", 7) == 0) {
    return text + 7;
  }
  return text;
}

void BoundedCopy(char* target, std::size_t size, const char* source) {
  if (!target || size == 0) return;
  if (!source) source = "";
  std::size_t n = std::strlen(source);
  if (n >= size) n = size - 1;
  std::memcpy(target, source, n);
  target[n] = '\0';
}

}  // namespace orvel
