/*
 * Reads fields one at a time from an open text file, mostly through the scan primitives, into the
 * shared line buffer. The word and line readers stop in front of the line end and leave it unread,
 * so a loop over FReadWord ends with its line and the caller has to skip to the next one. The
 * array readers and the keyword searches build on this and overwrite the same buffer. Readers that
 * return heap text or arrays leave the freeing to the caller.
 */
#include "framework/field_readers.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "framework/number_utils.h"
#include "framework/scan_primitives.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"

namespace orvel {

namespace {

bool NotLineEnd(int c) { return c != '\n'; }
bool NotSemicolonOrLineEnd(int c) { return c != ';' && c != '\n'; }
// Only a space or a line end closes a word; a tab is part of it.
bool WordChar(int c) { return c != ' ' && c != '\n'; }
bool NotQuote(int c) { return c != '"'; }

}  // namespace

// Blanks in front of the text are kept, so after a keyword the result usually starts with one.
char* FReadRestOfLine(std::FILE* file) {
  if (!file) return nullptr;
  return scan::Set(file, gLineBuffer, sizeof gLineBuffer, NotLineEnd) ? gLineBuffer : nullptr;
}

// The ";" stays in the file, so a second call gives null until the caller has read past it.
char* FReadToSemicolon(std::FILE* file) {
  if (!file) return nullptr;
  return scan::Set(file, gLineBuffer, sizeof gLineBuffer, NotSemicolonOrLineEnd) ? gLineBuffer : nullptr;
}

char* FReadWord(std::FILE* file) {
  if (!file || scan::Blanks(file) == 0) return nullptr;
  return scan::Set(file, gLineBuffer, sizeof gLineBuffer, WordChar) ? gLineBuffer : nullptr;
}

char* FReadWordSkipSpaces(std::FILE* file) {
  if (!file) return nullptr;
  scan::Blanks(file);
  return scan::Set(file, gLineBuffer, sizeof gLineBuffer, WordChar) ? gLineBuffer : nullptr;
}

char* FReadWordAlloc(std::FILE* file) {
  char* word = FReadWord(file);
  return word ? AllocString(word) : nullptr;
}

char* FReadQuotedString(std::FILE* file) {
  // A caller that looks at the buffer after a failed read finds "<NULL>" there. The text is read
  // into a local array first so that an empty one does not disturb this.
  BoundedCopy(gLineBuffer, sizeof gLineBuffer, "<NULL>");
  if (!file || scan::Blanks(file) == 0 || !scan::Literal(file, '"')) return nullptr;
  // The text may run over line ends up to the closing quote, as the files expect.
  char text[kLineBufferSize];
  if (!scan::Set(file, text, sizeof text, NotQuote)) return nullptr;
  scan::Literal(file, '"');
  std::memcpy(gLineBuffer, text, sizeof text);
  return AllocStringOrNULL(gLineBuffer);
}

// Only the low byte is kept: 300 is stored as 44 and -1 as 255.
int FReadByte(std::FILE* file, std::uint8_t* out) {
  int value = 0;
  if (!file || std::fscanf(file, "%d", &value) != 1) return 0;
  // The byte the file stores: its low byte, as an unsigned short scan gave.
  if (out) *out = WrapCast<std::uint8_t>(value);
  return 1;
}

char* AllocStringOrNULL(const char* text) {
  if (text && std::strcmp(text, "<NULL>") == 0) return nullptr;
  return AllocString(text);
}

std::int32_t DecimalValue(const char* word) {
  if (!word) return 0;
  errno = 0;
  long value = std::strtol(word, nullptr, 10);
  // These limits matter where long has 64 bits; where it has 32, strtol has already stopped at the
  // same values.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

namespace {

// The two sized-array readers differ only in element width and name.
template <class T>
int ReadSizedArray(const char* name, std::FILE* file, T** outArray, std::int16_t* outCount, int limit) {
  // Cleared before any check, so that every failure below leaves null and 0 behind.
  if (outArray) *outArray = nullptr;
  if (outCount) *outCount = 0;
  if (!file || !outArray || !outCount) {
    PrintLineF("ERROR (%s): Missing or invalid parameter(s)", name);
    return 0;
  }
  int count = 0;
  // A missing number becomes 0 and is refused by the same test as a bad one.
  if (std::fscanf(file, "%d", &count) != 1) count = 0;
  // The limit itself is excluded: with a limit of 100 the largest count is 99. INT16_MAX bounds it
  // too because the count is handed back in 16 bits.
  if (count < 1 || count >= limit || count > INT16_MAX) {
    PrintLineF("ERROR (%s): Invalid list size %d", name, count);
    return 0;
  }
  // Zeroed memory covers a short line: "3 7 9" gives 7, 9, 0 with a count of 3.
  T* array = static_cast<T*>(std::calloc(static_cast<std::size_t>(count), sizeof(T)));
  if (!array) {
    PrintLineF("ERROR (%s): Could not allocate list size %d", name, count);
    return 0;
  }
  int stored = 0;
  while (const char* word = FReadWord(file)) {
    // Surplus values are reported but do not fail the read: "2 5 6 7" prints the error and still
    // returns 5 and 6.
    if (stored >= count) {
      PrintLineF("ERROR (%s): Allocation size %d too small", name, count);
      break;
    }
    // The words or bytes the file stores.
    array[stored++] = WrapCast<T>(DecimalValue(word));
  }
  *outArray = array;
  *outCount = CheckedCast<std::int16_t>(count);
  return 1;
}

}  // namespace

int ReadSizedWordArray(std::FILE* file, std::uint16_t** outArray, std::int16_t* outCount, int limit) {
  return ReadSizedArray("ReadSizedWordArray", file, outArray, outCount, limit);
}

int ReadSizedByteArray(std::FILE* file, std::uint8_t** outArray, std::int16_t* outCount, int limit) {
  return ReadSizedArray("ReadSizedByteArray", file, outArray, outCount, limit);
}

int WriteSizedWordArray(std::FILE* file, const std::uint16_t* array, int count) {
  if (!file || !array || count == 0) {
    PrintLine("ERROR (WriteSizedWordArray): Missing or invalid parameter(s)");
    return 0;
  }
  // Each number is followed by a blank because FReadWord needs one before every value; the last
  // blank does no harm, as no word follows it.
  std::fprintf(file, "%d ", count);
  for (int i = 0; i < count; ++i) std::fprintf(file, "%d ", static_cast<int>(array[i]));
  std::fprintf(file, "\n");
  return 1;
}

int FFindKeyValue(std::FILE* file, const char* key, char* out, std::size_t outSize) {
  if (out && outSize) out[0] = '\0';
  if (!file || !key || !out || !outSize) return 0;
  int found = 0;
  for (;;) {
    bool matched = true;
    // The key is matched from the first character of the line, and the ":" must follow at once, so
    // the key "Na" does not find "Name: x".
    for (const char* k = key; *k && matched; ++k) matched = scan::Literal(file, *k);
    matched = matched && scan::Literal(file, ':') && scan::Blanks(file) > 0 &&
              scan::Set(file, out, outSize, NotLineEnd) > 0;
    if (matched) {
      found = 1;
      break;
    }
    if (!scan::SkipLine(file)) break;
  }
  // Also clears the end-of-file state, so the next search can start from the top.
  std::rewind(file);
  return found;
}

int FSkipToKeyword(std::FILE* file, const char* keyword) {
  // With n at 0 the two null arrays are never touched.
  return FSkipToKeywordNoting(file, keyword, nullptr, 0, nullptr);
}

// Entries of seen are only ever set, so the caller clears them first. When n is above 0, others
// and seen must both hold n entries.
int FSkipToKeywordNoting(std::FILE* file, const char* keyword, const char* const* others, int n, bool* seen) {
  if (!file || !keyword) return 0;
  bool inBlock = false;
  while (scan::Word(file, gLineBuffer, sizeof gLineBuffer)) {
    if (inBlock) {
      if (std::strcmp(gLineBuffer, "*/") == 0) inBlock = false;
    } else if (std::strcmp(gLineBuffer, "/*") == 0) {
      inBlock = true;
    } else if (std::strcmp(gLineBuffer, "#") != 0) {
      // Returns before the rest of the line is skipped, which leaves the fields after the keyword
      // for the caller.
      if (std::strcmp(gLineBuffer, keyword) == 0) return 1;
      for (int i = 0; i < n; ++i)
        if (std::strcmp(gLineBuffer, others[i]) == 0) seen[i] = true;
    }
    scan::SkipLine(file);
  }
  return 0;
}

}  // namespace orvel
