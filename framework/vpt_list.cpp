/*
 * Keeps pointers and their types in two parallel arrays, where position p lives at index p - 1 and
 * a null pointer marks a free slot.
 */
#include "framework/vpt_list.h"

#include <new>

namespace orvel {

int CVPTList::Init(int n) {
  pointers_.reset();
  types_.reset();
  count_ = 0;
  if (n < 0) return 0;
  std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 1;
  pointers_.reset(new (std::nothrow) void*[size]());
  types_.reset(new (std::nothrow) std::int16_t[size]());
  // Either allocation may fail alone, so both are dropped; count_ is still 0 and every position is
  // refused.
  if (!pointers_ || !types_) {
    pointers_.reset();
    types_.reset();
    return 0;
  }
  count_ = n;
  return 1;
}

int CVPTList::Set(int position, void* pointer, std::int16_t type) {
  if (!InRange(position)) return 0;
  pointers_[position - 1] = pointer;
  types_[position - 1] = type;
  return 1;
}

int CVPTList::Add(int* outPosition, void* pointer, std::int16_t type) {
  for (int p = 1; p <= count_; ++p) {
    // The type is not looked at, so a null pointer stored with a type still counts as free.
    if (!pointers_[p - 1]) {
      Set(p, pointer, type);
      if (outPosition) *outPosition = p;
      return 1;
    }
  }
  return 0;
}

void* CVPTList::Get(int position) const { return InRange(position) ? pointers_[position - 1] : nullptr; }

std::int16_t CVPTList::GetType(int position) const { return InRange(position) ? types_[position - 1] : 0; }

}  // namespace orvel
