// A 1-based list of bytes, also read and written as 32-bit values (low byte
// first) at any byte position.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CBList {
 public:
  CBList() = default;
  CBList(const CBList&) = delete;
  CBList& operator=(const CBList&) = delete;

  // n bytes, all 0; on failure (n < 0, no memory) 0 and count 0.
  int Init(int n);
  int Set(int position, std::uint8_t value);
  int Get(int position, std::uint8_t* out) const;
  // The four bytes from position must lie inside the list.
  int SetDWord(int position, std::uint32_t value);
  int GetDWord(int position, std::uint32_t* out) const;
  int GetCount() const { return count_; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::int32_t count_ = 0;
};

// Prints each non-zero byte as "position: value" (with bits, its eight bits
// from the highest), then an empty line; "None!" for a null list. Returns 1.
int DisplayBList(const CBList* list, int withBits);

}  // namespace orvel
