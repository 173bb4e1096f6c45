// Reading the operands of a data-file keyword line: its words one by one,
// and the keyword loop of the vector set files.
#pragma once

#include <cctype>
#include <string>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"

namespace orvel {

// A blank-delimited word after any white space ("%s"); false at the end.
inline bool NextWord(const char*& p, std::string& word) {
  while (*p && std::isspace(AsByte(*p))) ++p;
  if (!*p) return false;
  const char* start = p;
  while (*p && !std::isspace(AsByte(*p))) ++p;
  word.assign(start, p);
  return true;
}

// Hands each keyword of the open file to handle (keyword, reader) until the
// end of the file or the first false from handle; false in that case.
template <class Handle>
bool ForEachKeyword(CDataFileReader& reader, Handle handle) {
  for (;;) {
    const char* keyword = reader.NextKeyword();
    if (!keyword) return true;
    if (!*keyword) {
      if (reader.IsEOF()) return true;
      reader.SkipLine();
      continue;
    }
    const std::string word = keyword;  // the buffer is reused by the operand reads
    if (!handle(word.c_str())) return false;
  }
}

}  // namespace orvel
