// Heap strings, lower-casing and a blank-delimited token cursor.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "framework/limits.h"

namespace orvel {

// A heap text made by AllocString, freed with std::free.
struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// A heap copy (free with std::free); null for a null text. Prints its error.
char* AllocString(const char* text);
// Replaces the heap text the holder owns by a copy of text (reusing the block
// when the lengths match). 0 with a printed error on a missing argument or
// when memory runs out, the holder then empty.
int UpdateAllocString(char** holder, const char* text);
int UpdateAllocString(OwnedText& holder, const char* text);

// Copies at most count characters lower-cased, stopping after the zero.
void ToLowerCopy(const char* source, char* target, int count);
// gLineBuffer holding the lower-cased text (at most 511 characters).
char* ToLowerShared(const char* text);

// Moves the cursor past at most n blanks.
void SkipSpaces(const char** cursor, int n);
void SkipSpaces(char** cursor, int n);

// Skips blanks and copies one token (ended by the text's end, a line end or
// a blank) into token, which holds tokenSize characters. At most 4096
// characters are examined; a token that fills the buffer is cut there and
// the cursor stays after what was copied.
int ParseStringArg(const char** cursor, char* token, std::size_t tokenSize = kLineBufferSize);
int ParseStringArg(char** cursor, char* token, std::size_t tokenSize = kLineBufferSize);

// The character when it lies from 32 to 126, else 0.
int FilterPrintable(int character);

}  // namespace orvel
