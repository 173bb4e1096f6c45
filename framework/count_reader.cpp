#include "framework/count_reader.h"

#include <cerrno>
#include <cstdlib>

#include "framework/limits.h"

namespace orvel {

bool IsBoundedCount(long long count) { return count >= 0 && count <= kMaxListCount; }

bool ParseCount(const char* text, int* out) {
  if (!text) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE || !IsBoundedCount(value)) return false;
  if (out) *out = static_cast<int>(value);
  return true;
}

bool ReadCount(std::FILE* file, int* out) {
  // Read as a word first so the number is taken whole, however long.
  char word[32];
  if (!file || std::fscanf(file, " %31[-+0-9]", word) != 1) return false;
  // A number longer than the buffer is far out of range; its rest is dropped.
  int c;
  bool overlong = false;
  while ((c = std::getc(file)) != EOF && c >= '0' && c <= '9') overlong = true;
  if (c != EOF) std::ungetc(c, file);
  return !overlong && ParseCount(word, out);
}

}  // namespace orvel
