/*
 * Text helpers of three kinds: heap copies owned by the caller, lower-casing into a given or
 * shared buffer, and a cursor that steps through a line token by token. The overloads for
 * OwnedText and for writable cursors convert their argument, call the basic version and store the
 * outcome back, so each rule is written once.
 */
#include "framework/string_utils.h"

#include <cctype>
#include <cstring>

#include "framework/number_utils.h"
#include "framework/shared_buffers.h"
#include "framework/text_facade.h"

namespace orvel {
namespace {

constexpr std::size_t kTokenScanLimit = 4096;
constexpr std::size_t kLowerSharedMax = 511;

}  // namespace

char* AllocString(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (!copy) {
    PrintLine("ERROR (AllocString): Could not allocate memory");
    return nullptr;
  }
  std::memcpy(copy, text, n + 1);
  return copy;
}

int UpdateAllocString(char** holder, const char* text) {
  if (!holder || !text) {
    PrintLine("ERROR (UpdateAllocString): Missing parameter(s)");
    return 0;
  }
  std::size_t n = std::strlen(text);
  // With equal lengths the old terminator already stands at n, so n bytes are enough, and pointers
  // to the block stay valid.
  if (*holder && std::strlen(*holder) == n) {
    if (std::strcmp(*holder, text) != 0) std::memcpy(*holder, text, n);
    return 1;
  }
  std::free(*holder);
  *holder = nullptr;
  char* block = static_cast<char*>(std::malloc(n + 1));
  if (!block) {
    PrintLine("ERROR (UpdateAllocString): Could not allocate memory");
    return 0;
  }
  std::memcpy(block, text, n + 1);
  *holder = block;
  return 1;
}

int UpdateAllocString(OwnedText& holder, const char* text) {
  // The raw version may free or replace the block, so ownership is given up first; reset then
  // takes whatever is left, null after a failed allocation.
  char* raw = holder.release();
  int ok = UpdateAllocString(&raw, text);
  holder.reset(raw);
  return ok;
}

void ToLowerCopy(const char* source, char* target, int count) {
  if (!source || !target) return;
  // When the first count characters hold no zero, the target gets no terminator from here.
  for (int i = 0; i < count; ++i) {
    target[i] = AsChar(std::tolower(AsByte(source[i])));
    if (source[i] == '\0') break;
  }
}

char* ToLowerShared(const char* text) {
  std::size_t i = 0;
  if (text) {
    for (; i < kLowerSharedMax && text[i]; ++i)
      gLineBuffer[i] = AsChar(std::tolower(AsByte(text[i])));
  }
  gLineBuffer[i] = '\0';
  return gLineBuffer;
}

void SkipSpaces(const char** cursor, int n) {
  if (!cursor || !*cursor) return;
  for (int i = 0; i < n && **cursor == ' '; ++i) ++*cursor;
}

void SkipSpaces(char** cursor, int n) {
  if (!cursor) return;
  // A char** does not convert to const char**, so a const copy is advanced and the distance is
  // applied to the caller's cursor.
  const char* c = *cursor;
  SkipSpaces(&c, n);
  *cursor += c - *cursor;
}

int ParseStringArg(const char** cursor, char* token, std::size_t tokenSize) {
  if (!cursor || !*cursor || !token || tokenSize == 0) {
    PrintLine("ERROR (ParseStringArg): Missing param(s)");
    return 0;
  }
  const char* p = *cursor;
  std::size_t examined = 0;
  // Blanks and token share one allowance: after 4090 blanks at most 6 token characters are read.
  while (examined < kTokenScanLimit && *p == ' ') {
    ++p;
    ++examined;
  }
  std::size_t length = 0;
  // Only a space or a line end separates tokens, so a tab becomes part of one. The length test
  // keeps room for the terminator.
  while (examined < kTokenScanLimit && length + 1 < tokenSize && *p && *p != ' ' && *p != '\n' &&
         *p != '\r') {
    token[length++] = *p++;
    ++examined;
  }
  token[length] = '\0';
  *cursor = p;
  // An empty token also gives 1, so a caller sees the end of the line by token[0] being zero.
  return 1;
}

int ParseStringArg(char** cursor, char* token, std::size_t tokenSize) {
  if (!cursor) return ParseStringArg(static_cast<const char**>(nullptr), token, tokenSize);
  const char* c = *cursor;
  int ok = ParseStringArg(&c, token, tokenSize);
  if (*cursor) *cursor += c - *cursor;
  return ok;
}

int FilterPrintable(int character) { return character >= 32 && character <= 126 ? character : 0; }

}  // namespace orvel
