/*
 * Holds pointers and their ids in two parallel arrays, written either at a chosen index or at a
 * shared cursor. Init must succeed first, since with a capacity of 0 the adds and the index calls
 * fail. The cursor adds differ in what they do at the end of the list and in whether they
 * overwrite a taken slot. Single-slot writes go through Store, which keeps the cache filled by
 * GetByID in step.
 */
#include "framework/vpi_list.h"

#include <new>

#include "framework/last_error.h"
#include "framework/text_facade.h"

namespace orvel {

int CVPIList::Init(int capacity, int base) {
  pointers_.reset();
  ids_.reset();
  capacity_ = base_ = cursor_ = 0;
  DropCache();
  // A base at or past the capacity would let the adds write past the arrays.
  if (capacity < 1 || base < 0 || base >= capacity) {
    SetLastError("CVPIList::Init: Invalid capacity %d or base %d", capacity, base);
    return 0;
  }
  pointers_.reset(new (std::nothrow) void*[capacity]());
  if (!pointers_) {
    SetLastError("CVPIList::Init: Failed to create container list");
    return 0;
  }
  ids_.reset(new (std::nothrow) std::uint16_t[capacity]());
  if (!ids_) {
    // Both arrays or neither: capacity_ is still 0 here, so the list refuses use until another
    // Init.
    pointers_.reset();
    SetLastError("CVPIList::Init: Failed to create ID list");
    return 0;
  }
  capacity_ = capacity;
  base_ = cursor_ = base;
  return 1;
}

// Every store goes through here, so the cache never names a replaced entry.
void CVPIList::Store(int index, std::uint16_t id, void* pointer) {
  // Compares the slot's old contents, so it must run before they are overwritten. Id 0 and null
  // are left out because empty slots hold them too.
  if ((cachedId_ != 0 && ids_[index] == cachedId_) || (cachedPointer_ && pointers_[index] == cachedPointer_))
    DropCache();
  pointers_[index] = pointer;
  ids_[index] = id;
}

int CVPIList::SetAt(int index, std::uint16_t id, void* pointer) {
  if (!InRange(index)) return 0;
  Store(index, id, pointer);
  return 1;
}

int CVPIList::AddRing(std::uint16_t id, void* pointer) {
  if (capacity_ < 1) return 0;
  if (cursor_ >= capacity_) cursor_ = base_;  // after Append filled the list
  Store(cursor_, id, pointer);
  // With capacity 5 and base 2 the cursor runs 2, 3, 4, 2, whether or not the slots are taken.
  if (++cursor_ >= capacity_) cursor_ = base_;
  return 1;
}

int CVPIList::AddFree(std::uint16_t id, void* pointer) {
  // The pointer decides whether a slot is free, not the id. With capacity 5, base 2, cursor 4 and
  // slot 4 taken, a free slot 2 is chosen and the cursor ends at 3.
  int index = NextFreeSlot(cursor_, capacity_, base_, [this](int i) { return !pointers_[i]; });
  if (index < 0) return 0;
  Store(index, id, pointer);
  return 1;
}

int CVPIList::Append(std::uint16_t id, void* pointer) {
  if (cursor_ >= capacity_) return 0;
  Store(cursor_++, id, pointer);
  return 1;
}

int CVPIList::FindPos(std::uint16_t id, int* outIndex) const {
  for (int i = 0; i < capacity_; ++i) {
    if (ids_[i] == id) {
      if (outIndex) *outIndex = i;
      return 1;
    }
  }
  return 0;
}

void* CVPIList::GetByID(std::uint16_t id) {
  if (id == cachedId_) return cachedPointer_;
  int index = 0;
  // A failed search leaves the earlier cache entry in place.
  if (!FindPos(id, &index)) return nullptr;
  cachedId_ = id;
  cachedPointer_ = pointers_[index];
  return cachedPointer_;
}

void* CVPIList::GetAt(int index) const { return InRange(index) ? pointers_[index] : nullptr; }

std::uint16_t CVPIList::GetIDAt(int index) const { return InRange(index) ? ids_[index] : 0; }

int CVPIList::RemoveAt(int index) {
  if (!InRange(index)) return 0;
  if (!pointers_[index]) return 1;
  Store(index, 0, nullptr);
  return 1;
}

// The start itself is searched, so to go on to the next match pass the last result plus one.
int CVPIList::GetPosLSForward(std::uint16_t id, int* outIndex, int start) const {
  if (!InRange(start)) {
    PrintLineF("DBG (CVPIList::GetPosLSForward): Invalid start position %d", start);
    return 0;
  }
  for (int i = start; i < capacity_; ++i) {
    if (ids_[i] == id) {
      if (outIndex) *outIndex = i;
      return 1;
    }
  }
  return 0;
}

int CVPIList::GetPosLSBackward(std::uint16_t id, int* outIndex, int start) const {
  if (!InRange(start)) {
    PrintLineF("DBG (CVPIList::GetPosLSForward): Invalid start position %d", start);
    return 0;
  }
  for (int i = start; i >= 0; --i) {
    if (ids_[i] == id) {
      if (outIndex) *outIndex = i;
      return 1;
    }
  }
  return 0;
}

// Both new arrays exist before either old one goes, so a failure leaves the list as it was. The
// cursor is kept: if Append stopped at capacity 4, growing by 2 lets it go on at index 4.
int CVPIList::Grow(int n) {
  if (n < 1 || capacity_ < 1 || capacity_ > INT32_MAX - n) return 0;
  int grown = capacity_ + n;
  std::unique_ptr<void*[]> pointers(new (std::nothrow) void*[grown]());
  std::unique_ptr<std::uint16_t[]> ids(new (std::nothrow) std::uint16_t[grown]());
  if (!pointers || !ids) return 0;
  for (int i = 0; i < capacity_; ++i) {
    pointers[i] = pointers_[i];
    ids[i] = ids_[i];
  }
  pointers_ = std::move(pointers);
  ids_ = std::move(ids);
  capacity_ = grown;
  DropCache();
  return 1;
}

}  // namespace orvel
