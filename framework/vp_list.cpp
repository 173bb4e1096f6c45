/*
 * Keeps object pointers in one zero-filled slot array, where a null slot counts as free and
 * position p lives at index p - 1.
 */
#include "framework/vp_list.h"

#include <new>

#include "framework/text_facade.h"

namespace orvel {

int CVPList::Init(int n) {
  slots_.reset();
  count_ = 0;
  if (n < 0) return 0;
  // Zero slots still allocate one element, so a null slots_ here can only mean no memory.
  slots_.reset(new (std::nothrow) void*[n > 0 ? n : 1]());
  if (!slots_) return 0;
  count_ = n;
  return 1;
}

void* CVPList::Get(int position) const {
  if (position < 1 || position > count_) {
    PrintLineF("ERROR (CVPList::Get): Position out of range: %d", position - 1);
    return nullptr;
  }
  return slots_[position - 1];
}

int CVPList::Set(int position, void* pointer) {
  if (position < 1 || position > count_) return 0;
  slots_[position - 1] = pointer;
  return 1;
}

int CVPList::AddFree(int* outPosition, void* pointer) {
  for (int i = 0; i < count_; ++i) {
    if (!slots_[i]) {
      slots_[i] = pointer;
      if (outPosition) *outPosition = i + 1;
      return 1;
    }
  }
  return 0;
}

// The new array is complete before it replaces the old one, so a failed growth changes nothing.
// With 4 full slots and step 3, the pointer gets position 5, and 6 and 7 stay free.
int CVPList::AddGrow(int* outPosition, void* pointer, int step) {
  if (AddFree(outPosition, pointer)) return 1;
  if (step < 1 || count_ > INT32_MAX - step) return 0;
  int grown = count_ + step;
  std::unique_ptr<void*[]> slots(new (std::nothrow) void*[grown]());
  if (!slots) return 0;
  for (int i = 0; i < count_; ++i) slots[i] = slots_[i];
  slots[count_] = pointer;
  if (outPosition) *outPosition = count_ + 1;
  slots_ = std::move(slots);
  count_ = grown;
  return 1;
}

}  // namespace orvel
