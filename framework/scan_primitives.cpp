#include "framework/scan_primitives.h"
#include "framework/number_utils.h"

#include <cctype>

namespace orvel::scan {

std::size_t Blanks(std::FILE* file) {
  std::size_t n = 0;
  int c;
  while ((c = Next(file)) == ' ') ++n;
  if (c != EOF) std::ungetc(c, file);
  return n;
}

bool Literal(std::FILE* file, char ch) {
  int c = Next(file);
  if (c == AsByte(ch)) return true;
  if (c != EOF) std::ungetc(c, file);
  return false;
}

bool SkipLine(std::FILE* file) {
  int c;
  while ((c = Next(file)) != EOF)
    if (c == '\n') return true;
  return false;
}

namespace {

// Skips white space, then reads a word into buffer; with leaveRest a word
// longer than the buffer stops there, its rest unread.
bool ReadWord(std::FILE* file, char* buffer, std::size_t size, bool leaveRest) {
  int c;
  while ((c = Next(file)) != EOF && std::isspace(c)) {
  }
  if (c == EOF) {
    if (size) buffer[0] = '\0';
    return false;
  }
  std::ungetc(c, file);
  return Set(file, buffer, size, [](int ch) { return !std::isspace(ch); }, leaveRest) > 0;
}

}  // namespace

bool Word(std::FILE* file, char* buffer, std::size_t size) { return ReadWord(file, buffer, size, false); }

bool BoundedWord(std::FILE* file, char* buffer, std::size_t size) { return ReadWord(file, buffer, size, true); }

}  // namespace orvel::scan
