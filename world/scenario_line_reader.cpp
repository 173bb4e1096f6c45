/*
 * Next() peeks one character to tell a further line from the end of the file, then draws the key
 * and the value through Get(). They share lineEnded_: once it is set, Get() returns -1 without
 * touching the file, so the closing SkipLine() cannot run into the next line.
 */
#include "world/scenario_line_reader.h"
#include "framework/number_utils.h"

namespace orvel {

namespace {
constexpr std::size_t kFieldMax = kScenarioFieldSize - 1;

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
}  // namespace

int ScenarioLineReader::Get() {
  if (lineEnded_) return -1;
  int c = std::fgetc(file_);
  if (c == '\r') {
    int next = std::fgetc(file_);
    if (next == '\n' || next == EOF) c = '\n';
    else std::ungetc(next, file_);
  }
  if (c == '\n' || c == EOF) {
    lineEnded_ = true;
    return -1;
  }
  return c;
}

void ScenarioLineReader::SkipLine() {
  while (Get() != -1) {
  }
}

bool ScenarioLineReader::Next() {
  key_[0] = '\0';
  value_[0] = '\0';
  if (!file_) return false;
  int first = std::fgetc(file_);
  if (first == EOF) return false;
  std::ungetc(first, file_);
  lineEnded_ = false;

  std::size_t length = 0;
  int c = Get();
  while (c != -1 && c != ':') {
    // A 512th character before any colon ends the key at 511. The line still counts as read, with
    // an empty value even if a colon follows.
    if (length == kFieldMax) {
      key_[length] = '\0';
      SkipLine();
      return true;
    }
    key_[length++] = AsChar(c);
    c = Get();
  }
  key_[length] = '\0';
  if (c == -1) return true;  // no colon: empty value

  int blanks = 0;
  c = Get();
  while (IsBlank(c)) {
    ++blanks;
    c = Get();
  }
  const bool quoted = blanks > 0 && c == '"';
  if (quoted) c = Get();
  length = 0;
  while (c != -1 && !(quoted && c == '"')) {
    if (length == kFieldMax) break;
    value_[length++] = AsChar(c);
    c = Get();
  }
  value_[length] = '\0';
  SkipLine();
  return true;
}

}  // namespace orvel
