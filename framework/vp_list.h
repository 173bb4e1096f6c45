// A list of object pointers addressed by 1-based position. Definition and
// per-map object lists use it: an object's position is its id. The list never
// owns the objects, only its slot array.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CVPList {
 public:
  CVPList() = default;
  CVPList(const CVPList&) = delete;
  CVPList& operator=(const CVPList&) = delete;

  // n empty slots; a previous slot array is freed first (not its objects).
  // On failure (n < 0, no memory) the list is empty and the result 0.
  int Init(int n);
  // Position 1 to count; outside prints an error line and gives null.
  void* Get(int position) const;
  // 0-based; null outside, no message.
  void* GetByIndex(int index) const { return index >= 0 && index < count_ ? slots_[index] : nullptr; }
  // 1-based; the previous pointer is not freed.
  int Set(int position, void* pointer);
  // Takes the first empty slot from position 1; 0 when full.
  int AddFree(int* outPosition, void* pointer);
  // AddFree; when full and step >= 1 the slot array grows by exactly step
  // and the pointer goes into the first new slot.
  int AddGrow(int* outPosition, void* pointer, int step);
  int GetCount() const { return count_; }

  // Deletes every object held as a T, then frees the slot array.
  template <class T>
  void FreeContents() {
    for (int i = 0; i < count_; ++i) delete static_cast<T*>(slots_[i]);
    slots_.reset();
    count_ = 0;
  }

 private:
  std::unique_ptr<void*[]> slots_;
  std::int32_t count_ = 0;
};

}  // namespace orvel
