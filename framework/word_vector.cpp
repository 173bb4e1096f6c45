/*
 * Grows a 16-bit array on demand: the adds first call Reserve for room, then write at count_,
 * which never passes capacity_.
 */
#include "framework/word_vector.h"
#include "framework/number_utils.h"

#include <cstdlib>

namespace orvel {

void CWORDVector::Attach(std::uint16_t* values, std::int16_t capacity, std::int16_t count) {
  values_.reset(values);
  capacity_ = values && capacity > 0 ? capacity : 0;
  // Clamped to 0 through capacity_: count 9 with capacity 4 becomes 4.
  count_ = count < 0 ? 0 : (count > capacity_ ? capacity_ : count);
}

int CWORDVector::Reserve(int n) {
  if (n < 0) return 0;
  if (capacity_ >= count_ + n) return 1;
  // A full array of 4 grows to 12 for one more value, and to 24 for 20 more.
  int grown = capacity_ + (n <= 8 ? 8 : n);
  if (grown > INT16_MAX) return 0;  // the sizes are 16-bit
  auto* values = static_cast<std::uint16_t*>(std::calloc(static_cast<std::size_t>(grown), sizeof(std::uint16_t)));
  if (!values) return 0;
  for (int i = 0; i < capacity_; ++i) values[i] = values_[i];
  values_.reset(values);
  capacity_ = CheckedCast<std::int16_t>(grown);
  return 1;
}

int CWORDVector::Add(std::uint16_t value) {
  if (!Reserve(1)) return 0;
  values_[count_++] = value;
  return 1;
}

int CWORDVector::AddN(const std::uint16_t* values, int n) {
  // Room for all n comes first, so a failure adds none of them.
  if (!values || n < 0 || !Reserve(n)) return 0;
  for (int i = 0; i < n; ++i) values_[count_++] = values[i];
  return 1;
}

int CWORDVector::Contains(std::uint16_t value) const {
  // Stops at count_, as the zeroed spare slots would match 0.
  for (int i = 0; i < count_; ++i)
    if (values_[i] == value) return 1;
  return 0;
}

}  // namespace orvel
