// A growable 0-based array of 16-bit values (known spells and the like).
#pragma once

#include <cstdint>

#include "framework/word_list.h"

namespace orvel {

class CWORDVector {
 public:
  CWORDVector() = default;
  CWORDVector(const CWORDVector&) = delete;
  CWORDVector& operator=(const CWORDVector&) = delete;

  // Takes an existing std::malloc'ed array (the previous one is freed).
  void Attach(std::uint16_t* values, std::int16_t capacity, std::int16_t count);
  // Room for n more: nothing when it fits, else the capacity grows by 8 when
  // n <= 8 and by n otherwise. 0 when it cannot grow.
  int Reserve(int n);
  int Add(std::uint16_t value);
  int AddN(const std::uint16_t* values, int n);
  int Contains(std::uint16_t value) const;
  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }
  std::uint16_t GetAt(int index) const { return index >= 0 && index < count_ ? values_[index] : 0; }
  const std::uint16_t* Data() const { return values_.get(); }

 private:
  OwnedWords values_;
  std::int16_t capacity_ = 0;
  std::int16_t count_ = 0;
};

}  // namespace orvel
