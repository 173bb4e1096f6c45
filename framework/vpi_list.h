// A fixed-capacity list of (pointer, 16-bit id) pairs addressed by 0-based
// index, with an add cursor and a one-entry lookup cache. Id 0 marks an empty
// slot by convention. Slots below the base index are never used by the add
// operations; they are for SetAt (fixed ids). The objects are not owned.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

// The cyclic add of the id-keyed sets: from the cursor, at most capacity -
// base slots are visited, the cursor advancing (and wrapping to the base)
// past each; the index of the first slot that isEmpty accepts, or -1 (also
// when the cursor stands at the capacity).
template <class IsEmpty>
int NextFreeSlot(std::int32_t& cursor, std::int32_t capacity, std::int32_t base, IsEmpty isEmpty) {
  if (cursor >= capacity) return -1;
  for (std::int32_t visits = capacity - base; visits > 0; --visits) {
    std::int32_t index = cursor;
    if (++cursor >= capacity) cursor = base;
    if (isEmpty(index)) return index;
  }
  return -1;
}

class CVPIList {
 public:
  CVPIList() = default;
  virtual ~CVPIList() = default;
  CVPIList(const CVPIList&) = delete;
  CVPIList& operator=(const CVPIList&) = delete;

  // capacity empty slots; base index and add cursor = base. Refuses a
  // capacity below 1 or a base outside 0 to capacity - 1. Failures write
  // gLastError and give 0.
  int Init(int capacity, int base);
  // 0-based; 0 outside.
  int SetAt(int index, std::uint16_t id, void* pointer);
  // Stores at the cursor and advances it; past the end the cursor returns to
  // the base index, so the oldest entries are overwritten.
  int AddRing(std::uint16_t id, void* pointer);
  // Takes the next empty slot from the cursor (wrapping to the base), visiting
  // at most capacity - base slots; 0 when none is free or the cursor is at
  // the capacity.
  int AddFree(std::uint16_t id, void* pointer);
  // Stores at the cursor and advances it; 0 once the cursor reached the
  // capacity (no wrap).
  int Append(std::uint16_t id, void* pointer);
  // First index holding the id.
  int FindPos(std::uint16_t id, int* outIndex) const;
  // With the one-entry cache; id 0 is never found.
  void* GetByID(std::uint16_t id);
  void* GetAt(int index) const;
  std::uint16_t GetIDAt(int index) const;
  // Empties the slot (the object is not freed); an empty slot gives 1; 0 outside.
  int RemoveAt(int index);
  // Search start, start + 1, ... to the end / start, start - 1, ... to 0. A
  // start outside the list prints a debug line and gives 0.
  int GetPosLSForward(std::uint16_t id, int* outIndex, int start) const;
  int GetPosLSBackward(std::uint16_t id, int* outIndex, int start) const;
  // Capacity + n (n >= 1); entries kept, new slots empty.
  int Grow(int n);
  int GetCount() const { return capacity_; }  // the capacity
  int GetBase() const { return base_; }
  int GetCursor() const { return cursor_; }

 private:
  bool InRange(int index) const { return index >= 0 && index < capacity_; }
  void Store(int index, std::uint16_t id, void* pointer);
  void DropCache() {
    cachedPointer_ = nullptr;
    cachedId_ = 0;
  }

  std::unique_ptr<void*[]> pointers_;
  std::unique_ptr<std::uint16_t[]> ids_;
  std::int32_t capacity_ = 0;
  std::int32_t base_ = 0;
  std::int32_t cursor_ = 0;
  void* cachedPointer_ = nullptr;
  std::uint16_t cachedId_ = 0;
};

}  // namespace orvel
