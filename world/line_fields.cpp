/*
 * Reads the fields of one text line straight from a stdio stream, a character at a time. Each
 * reader skips blanks first and then takes its field; the character that ends the field is pushed
 * back, so the next call starts on the separator or the line end. Just one character is pushed
 * back between reads, which is what the C standard guarantees to work.
 */
#include "world/line_fields.h"

#include <climits>

#include "framework/number_utils.h"
#include "framework/shared_buffers.h"

namespace orvel {

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

int Peek(std::FILE* file) {
  int c = std::getc(file);
  if (c != EOF) std::ungetc(c, file);
  return c;
}

}  // namespace

void SkipLineBlanks(std::FILE* file) {
  int c;
  while ((c = std::getc(file)) != EOF) {
    // A lone carriage return before the line end counts as a blank.
    if (!IsBlank(c)) {
      std::ungetc(c, file);
      return;
    }
  }
}

int ReadLineNumber(std::FILE* file, std::int32_t* out) {
  if (!file) return 0;
  SkipLineBlanks(file);
  int c = std::getc(file);
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    c = std::getc(file);
  }
  if (c == EOF || c < '0' || c > '9') {
    if (c != EOF) std::ungetc(c, file);
    return 0;
  }
  long long value = 0;
  while (c != EOF && c >= '0' && c <= '9') {
    // Digits past the limit are still consumed but no longer added. The last step taken gives at
    // most 2147483647 * 10 + 9, which a long long holds.
    if (value <= INT32_MAX) value = value * 10 + (c - '0');
    c = std::getc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  if (out) *out = static_cast<std::int32_t>(value);
  return 1;
}

char* ReadLineToken(std::FILE* file) {
  if (!file) return nullptr;
  SkipLineBlanks(file);
  std::size_t stored = 0;
  int c;
  while ((c = std::getc(file)) != EOF) {
    if (IsBlank(c) || c == ';' || c == '\n') {
      std::ungetc(c, file);
      break;
    }
    // An overlong word is read to its end, the surplus dropped, so the next field starts in the
    // right place.
    if (stored + 1 < sizeof gLineBuffer) gLineBuffer[stored++] = AsChar(c);
  }
  gLineBuffer[stored] = '\0';
  return stored ? gLineBuffer : nullptr;
}

bool ReadLineSemicolon(std::FILE* file) {
  if (!file) return false;
  SkipLineBlanks(file);
  if (Peek(file) != ';') return false;
  std::getc(file);
  return true;
}

}  // namespace orvel
