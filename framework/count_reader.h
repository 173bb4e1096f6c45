// Counts and capacities declared by data files. Every list and set is keyed by
// unsigned 16-bit ids, so none holds more than kMaxListCount entries; a count
// outside 0 .. kMaxListCount, or no number at all, is refused before anything
// is allocated. The number is read wide, so an overlong one cannot wrap into
// range.
#pragma once

#include <cstdio>

namespace orvel {

// Whether a count already read is one a list may hold.
bool IsBoundedCount(long long count);
// The leading number of a text (blanks before it allowed), as "%d" reads it;
// false when there is none or it is out of bounds. *out is set only on success.
bool ParseCount(const char* text, int* out);
// The same from an open file, at its read position.
bool ReadCount(std::FILE* file, int* out);

}  // namespace orvel
