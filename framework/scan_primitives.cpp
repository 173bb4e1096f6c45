#include "framework/scan_primitives.h"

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
  if (c == static_cast<unsigned char>(ch)) return true;
  if (c != EOF) std::ungetc(c, file);
  return false;
}

bool SkipLine(std::FILE* file) {
  int c;
  while ((c = Next(file)) != EOF)
    if (c == '\n') return true;
  return false;
}

bool Word(std::FILE* file, char* buffer, std::size_t size) {
  int c;
  while ((c = Next(file)) != EOF && std::isspace(c)) {
  }
  if (c == EOF) {
    if (size) buffer[0] = '\0';
    return false;
  }
  std::ungetc(c, file);
  return Set(file, buffer, size, [](int ch) { return !std::isspace(ch); }) > 0;
}

bool BoundedWord(std::FILE* file, char* buffer, std::size_t size) {
  if (size == 0) return false;
  int c;
  while ((c = Next(file)) != EOF && std::isspace(c)) {
  }
  std::size_t stored = 0;
  for (; c != EOF && !std::isspace(c); c = Next(file)) {
    if (stored + 1 == size) break;  // the rest of the word stays unread
    buffer[stored++] = static_cast<char>(c);
  }
  if (c != EOF) std::ungetc(c, file);
  buffer[stored] = '\0';
  return stored > 0;
}

}  // namespace orvel::scan
