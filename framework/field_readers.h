// Free-standing readers of words, lines and fields on an open text file, the
// sized-array readers and writer, and the two keyword searches.
//
// Words and lines come back in the shared buffers (framework/shared_buffers.h), so the readers are
// not re-entrant: a caller copies what it keeps before the next read. Every
// read into a buffer is width-limited: an overlong word or line is cut to the
// buffer and the rest of it is skipped (the line end itself is left).
//
// A "blank" is the space character. Word reads never cross a line end;
// number reads skip any white space first, line ends included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "framework/limits.h"
#include "framework/shared_buffers.h"

namespace orvel {

// gTokenBuffer holds the keywords of CDataFileReader::NextKeyword, gLineBuffer
// the words, rests of lines and fields of the readers here.

// The rest of the current line, or null when nothing is left on it.
char* FReadRestOfLine(std::FILE* file);
// The text up to a ";" or the line end (the ";" itself is not read); null when empty.
char* FReadToSemicolon(std::FILE* file);
// A word after at least one blank; null when there is no blank or no word.
char* FReadWord(std::FILE* file);
// A word after any blanks (none needed); null when the line has no further word.
char* FReadWordSkipSpaces(std::FILE* file);
// A heap copy (free with std::free) of what FReadWord reads, or null.
char* FReadWordAlloc(std::FILE* file);
// At least one blank, then "text": a heap copy of the text (std::free), or null
// when nothing was read, the text is empty or it is exactly "<NULL>".
char* FReadQuotedString(std::FILE* file);
// An unsigned 16-bit number whose low byte is stored (out may be null).
int FReadByte(std::FILE* file, std::uint8_t* out);
// Null for exactly "<NULL>", else a heap copy (std::free).
char* AllocStringOrNULL(const char* text);

// A count (1 <= count < limit) and up to that many values on the same line.
// The array is std::calloc'ed (free with std::free); on failure both outputs
// are null and 0 and the result is 0. Prints its errors.
int ReadSizedWordArray(std::FILE* file, std::uint16_t** outArray, std::int16_t* outCount, int limit);
int ReadSizedByteArray(std::FILE* file, std::uint8_t** outArray, std::int16_t* outCount, int limit);
// Writes "count v1 v2 ... \n", the line ReadSizedWordArray reads back.
int WriteSizedWordArray(std::FILE* file, const std::uint16_t* array, int count);

// Searches from the current position for a line that starts with key, ":",
// at least one blank and a value; copies the value (cut to outSize) into out.
// The file is rewound to its start in every case. out is always terminated.
int FFindKeyValue(std::FILE* file, const char* key, char* out, std::size_t outSize);
// Skips lines (and comment blocks) until one whose first word is keyword;
// the file is then just after it. 0 at the end of the file.
int FSkipToKeyword(std::FILE* file, const char* keyword);
// FSkipToKeyword that also sets seen[i] for each of the n other keywords it
// passes on the way (a failed search has passed them all).
int FSkipToKeywordNoting(std::FILE* file, const char* keyword, const char* const* others, int n, bool* seen);

// The decimal value of a word as the data files mean it: optional sign and
// digits, anything else 0, kept in 32 bits (out-of-range values saturate).
std::int32_t DecimalValue(const char* word);

}  // namespace orvel
