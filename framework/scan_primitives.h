// Character-level scanning under the field readers: the scanf conversions the
// data files were written for ("%s", "%[...]", "%*[ ]"), but cut to the
// buffer, with the rest of an overlong match skipped.
#pragma once

#include <cstddef>
#include <cstdio>
#include "framework/number_utils.h"

namespace orvel::scan {

// The next character. Data files are read on the window's thread alone, so
// the stream's lock is left out.
inline int Next(std::FILE* file) { return getc_unlocked(file); }

// Reads characters while accept(c) holds; stores at most size - 1 of them and
// terminates the buffer. Returns how many matched (0: nothing, like a failed
// conversion). The first rejected character stays unread; with leaveRest so
// does the first that finds the buffer full, so a match that never ends (a
// device, a pipe) is never read to its end.
template <class Accept>
std::size_t Set(std::FILE* file, char* buffer, std::size_t size, Accept accept, bool leaveRest = false) {
  std::size_t matched = 0;
  std::size_t stored = 0;
  int c;
  while ((c = Next(file)) != EOF) {
    if (!accept(c) || (leaveRest && stored + 1 >= size)) {
      std::ungetc(c, file);
      break;
    }
    if (stored + 1 < size) buffer[stored++] = AsChar(c);
    ++matched;
  }
  if (size) buffer[stored] = '\0';
  return matched;
}

// Skips space characters; how many were skipped.
std::size_t Blanks(std::FILE* file);
// Consumes the character when it is ch.
bool Literal(std::FILE* file, char ch);
// Consumes the rest of the line and its line end; false when the file ended first.
bool SkipLine(std::FILE* file);
// "%s": skips white space (line ends included), then reads a word; false at the end.
bool Word(std::FILE* file, char* buffer, std::size_t size);
// As Word, but the word stops at the buffer: at most size - 1 characters of
// it are read and the rest stays unread, so a word that never ends (a
// device, a pipe) is never read to its end.
bool BoundedWord(std::FILE* file, char* buffer, std::size_t size);

}  // namespace orvel::scan
