/*
 * Keeps a fixed number of equal-sized cell buffers in two parallel arrays, owning pointers and
 * 16-bit ids; a slot is empty when its pointer is null. Init has to succeed first, since until
 * then the capacity is 0 and index checks fail. Adds bring an array's cells to member size, detach
 * them from it and store them through SetAt. Lookups hand out raw pointers that the set still
 * owns.
 */
#include "graphics/b_array_set.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/last_error.h"
#include "framework/vpi_list.h"  // NextFreeSlot
#include "graphics/b_array.h"

namespace orvel {

CBArraySet::CBArraySet() = default;

CBArraySet::~CBArraySet() = default;

std::int64_t CBArraySet::MemberBytes() const {
  return static_cast<std::int64_t>(width_) * height_ * cellBytes_;
}

// Both arrays are allocated into locals before a member changes, so a failed call leaves an
// earlier set intact. A repeated call that succeeds frees the old buffers when the new array is
// moved in.
int CBArraySet::Init(int width, int height, int cellBytes, int capacity, int base) {
  // Member sizes come from data files.
  if (GridBytes(width, height, cellBytes) < 0 || capacity <= 0 || base < 0 || base >= capacity)
    return 0;
  std::unique_ptr<std::unique_ptr<unsigned char[]>[]> buffers(
      new (std::nothrow) std::unique_ptr<unsigned char[]>[static_cast<std::size_t>(capacity)]());
  if (!buffers) {
    SetLastError("ERROR (CBArraySet::Init): Failed to create container array");
    return 0;
  }
  std::unique_ptr<std::int16_t[]> ids(new (std::nothrow) std::int16_t[static_cast<std::size_t>(capacity)]());
  if (!ids) {
    SetLastError("ERROR (CBArraySet::Init): Failed to create IDs array");
    return 0;
  }
  ++changes_;
  buffers_ = std::move(buffers);
  ids_ = std::move(ids);
  capacity_ = capacity;
  base_ = cursor_ = base;
  width_ = width;
  height_ = height;
  cellBytes_ = cellBytes;
  return 1;
}

void CBArraySet::GetFrameSize(int* width, int* height, int* cellBytes) const {
  if (width) *width = width_;
  if (height) *height = height_;
  if (cellBytes) *cellBytes = cellBytes_;
}

std::int16_t CBArraySet::GetIDAt(int index) const { return InRange(index) ? ids_[index] : 0; }

// Scans from slot 0, so the lowest index wins when an id is stored twice. A miss leaves *index as
// it was.
int CBArraySet::FindPos(std::int16_t id, int* index) const {
  if (!index) return 0;
  for (int i = 0; i < capacity_; ++i) {
    if (ids_[i] == id) {
      *index = i;
      return 1;
    }
  }
  return 0;
}

unsigned char* CBArraySet::Get(std::int16_t id) const {
  int index = 0;
  return FindPos(id, &index) ? buffers_[index].get() : nullptr;
}

int CBArraySet::Lookup(std::int16_t id, unsigned char** buffer) const {
  if (!buffer) return 0;
  unsigned char* found = Get(id);
  if (!found) return 0;
  *buffer = found;
  return 1;
}

unsigned char* CBArraySet::GetAt(int index) const {
  return InRange(index) ? buffers_[index].get() : nullptr;
}

int CBArraySet::SetAt(int index, std::int16_t id, unsigned char* buffer) {
  if (!InRange(index)) return 0;
  ++changes_;
  buffers_[index].reset(buffer);
  ids_[index] = id;
  return 1;
}

// Clearing an empty slot succeeds without moving the change count.
int CBArraySet::ClearAt(int index, int free) {
  if (!InRange(index)) return 0;
  if (!buffers_[index]) return 1;
  ++changes_;
  if (free)
    buffers_[index].reset();
  else
    (void)buffers_[index].release();  // the caller holds it
  ids_[index] = 0;
  return 1;
}

int CBArraySet::Remove(std::int16_t id, int free) {
  int index = 0;
  if (FindPos(id, &index)) ClearAt(index, free);
  return 1;
}

// A block is reused only when the array owns it; a view is copied even if its size fits. With 4x4
// members of 2 bytes, a 6x3 array of 1-byte cells gives 4x3 cells of one copied byte each.
unsigned char* CBArraySet::MemberBlock(CBArray& array, bool* made) const {
  *made = false;
  unsigned char* cells = array.GetBuffer();
  if (!cells) return nullptr;
  if (array.OwnsCells() && array.Width() == width_ && array.Height() == height_ &&
      array.CellBytes() == cellBytes_)
    return cells;
  // A frame of another size is cropped or padded (with zeros) to the member
  // size, so the display never reads past a buffer.
  unsigned char* block = AllocCellBlock(MemberBytes());
  if (!block) return nullptr;
  const int w = std::min(width_, array.Width()), h = std::min(height_, array.Height());
  const auto bytes = static_cast<std::size_t>(std::min(cellBytes_, array.CellBytes()));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::memcpy(block + static_cast<std::int64_t>(cellBytes_) * (x + static_cast<std::int64_t>(y) * width_),
                  cells + static_cast<std::int64_t>(array.CellBytes()) *
                              (x + static_cast<std::int64_t>(y) * array.Width()),
                  bytes);
    }
  }
  *made = true;
  return block;
}

// Appending takes the cursor's slot even if it is occupied, and SetAt then frees the old buffer.
// With base 2 and capacity 8, appends alone give 2 to 7, then -1.
int CBArraySet::NextAddSlot(int append) {
  if (cursor_ >= capacity_) return -1;
  if (append) return cursor_++;
  return NextFreeSlot(cursor_, capacity_, base_, [this](int i) { return !buffers_[i]; });
}

int CBArraySet::Add(std::int16_t id, CBArray& array, int append) {
  if (!buffers_) return 0;
  bool made = false;
  // Made before a slot is picked, so a failed allocation does not advance the cursor.
  unsigned char* block = MemberBlock(array, &made);
  if (!block) return 0;
  int index = NextAddSlot(append);
  if (index < 0) {
    if (made) delete[] block;
    return 0;
  }
  bool owned = array.OwnsCells();
  unsigned char* old = array.Detach();
  // A made block is a copy, so the detached original would have no owner left; otherwise old and
  // block are the same memory.
  if (made && owned) delete[] old;
  SetAt(index, id, block);
  return 1;
}

int CBArraySet::AddAt(int index, std::int16_t id, CBArray& array) {
  if (!InRange(index)) return 0;
  ClearAt(index, 1);
  bool made = false;
  unsigned char* block = MemberBlock(array, &made);
  if (!block) return 0;
  bool owned = array.OwnsCells();
  unsigned char* old = array.Detach();
  if (made && owned) delete[] old;
  SetAt(index, id, block);
  return 1;
}

// The slot stays the owner, so the view is good only until that buffer is freed.
int CBArraySet::WrapAt(int index, CBArray& array) {
  if (!InRange(index) || !buffers_[index] || array.GetBuffer()) return 0;
  if (!array.SetSize(width_, height_, cellBytes_)) return 0;
  return array.Wrap(buffers_[index].get());
}

}  // namespace orvel
