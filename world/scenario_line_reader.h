// The line reader of "scenario1.dat": each line is a key, a colon and a
// value. The key is everything up to the first colon (blanks included); the
// value is the rest of the line after the colon and its blanks, or, when one
// or more blanks and a double quote follow the colon, the text up to the next
// double quote. Key and value are each cut at 511 characters, the rest of an
// overlong line being skipped. A CR before the line end (or the file's end)
// belongs to the line end.
#pragma once

#include <cstdio>

#include "framework/limits.h"

namespace orvel {

constexpr std::size_t kScenarioFieldSize = 512;

class ScenarioLineReader {
 public:
  // Reads from a file it does not own.
  explicit ScenarioLineReader(std::FILE* file) : file_(file) {}

  // Reads the next line; false at the end of the file.
  bool Next();
  const char* Key() const { return key_; }
  const char* Value() const { return value_; }

 private:
  // The next character of the line, or -1 at the line end or the file end
  // (the line end is consumed).
  int Get();
  void SkipLine();

  std::FILE* file_;
  bool lineEnded_ = false;
  char key_[kScenarioFieldSize] = {};
  char value_[kScenarioFieldSize] = {};
};

}  // namespace orvel
