// Field readers that stay on the current line: the list lines of pc.dat and
// the inventory entries hold several fields between ";" separators, and a
// missing field must not pull a value from the next line.
#pragma once

#include <cstdint>
#include <cstdio>

namespace orvel {

// Skips blanks and tabs (not line ends).
void SkipLineBlanks(std::FILE* file);
// A decimal number (optional sign) on this line, kept in 32 bits; 0 when
// the line holds no number here.
int ReadLineNumber(std::FILE* file, std::int32_t* out);
// A word on this line, ended by a blank, ";" or the line end, in
// gLineBuffer (cut to it); null when there is none.
char* ReadLineToken(std::FILE* file);
// Consumes a ";" after blanks; false (nothing consumed but blanks) otherwise.
bool ReadLineSemicolon(std::FILE* file);

}  // namespace orvel
