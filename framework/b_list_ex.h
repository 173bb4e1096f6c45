// A 0-based list of at most 255 bytes, read as "count v1 v2 ..." from a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orvel {

class CBListEx {
 public:
  CBListEx() = default;
  CBListEx(const CBListEx&) = delete;
  CBListEx& operator=(const CBListEx&) = delete;

  // n bytes, all 0 (a previous array freed); 0 on failure (n < 0, no memory).
  int Alloc(int n);
  int Contains(std::uint8_t value) const;
  int GetCount() const { return count_; }
  std::uint8_t GetAt(int index) const { return index >= 0 && index < count_ ? bytes_[index] : 0; }
  int SetAt(int index, std::uint8_t value);

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::int16_t count_ = 0;
};

// Reads a count (1 to 255) and up to that many byte values from the rest of
// the line into a new list (the caller owns it). Prints its errors; 1 or 0.
int LoadCreateBListExOpenFile(std::FILE* file, CBListEx** outList);

}  // namespace orvel
