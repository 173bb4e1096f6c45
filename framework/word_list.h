// A 0-based list of 16-bit values read from the rest of a data-file line,
// and the reader that makes its array.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace orvel {

class CDataFileReader;

// An array of 16-bit values made with std::malloc, freed with std::free.
struct FreeWords {
  void operator()(std::uint16_t* values) const { std::free(values); }
};
using OwnedWords = std::unique_ptr<std::uint16_t[], FreeWords>;

class CWORDList {
 public:
  CWORDList() = default;
  CWORDList(const CWORDList&) = delete;
  CWORDList& operator=(const CWORDList&) = delete;

  // Takes an array made with std::malloc (freed with std::free).
  void Attach(std::uint16_t* values, std::int16_t count);
  int GetCount() const { return count_; }
  std::uint16_t GetAt(int index) const { return index >= 0 && index < count_ ? values_[index] : 0; }
  const std::uint16_t* Data() const { return values_.get(); }

 private:
  OwnedWords values_;
  std::int16_t count_ = 0;
};

// The words of one line, one at a time, for readers that do not read
// through a CDataFileReader: null once the line has no more.
class WordSource {
 public:
  virtual const char* NextWord() = 0;

 protected:
  ~WordSource() = default;
};

// Reads the remaining words of the current line as signed decimal numbers
// kept in 16 bits, at most maximum of them; hands out a std::malloc'ed array
// of exactly the number read (free with std::free) and that number. An empty
// line gives count 0 (the array is still non-null). Prints its errors; 1 or 0.
// Nothing it allocates is larger than maximum values.
int LoadCreateWORDArrayOpenFile(CDataFileReader* reader, std::int16_t maximum, std::uint16_t** outArray,
                                std::int16_t* outCount);
int LoadCreateWORDArrayOpenFile(WordSource& words, std::int16_t maximum, std::uint16_t** outArray,
                                std::int16_t* outCount);
// A new list (owned by the caller) of those values, or null.
CWORDList* LoadCreateWORDListOpenFile(CDataFileReader* reader, std::int16_t maximum);
CWORDList* LoadCreateWORDListOpenFile(WordSource& words, std::int16_t maximum);

}  // namespace orvel
