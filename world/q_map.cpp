/*
 * Stores, for each map cell, a trigger id and a stack of object entries linked by pool index. An
 * entry is taken from the pool by NewEntry, put on a cell by PushEntry and taken off by Unlink,
 * which the pop and remove methods share. Pool slots and stack links are separate: an unlinked
 * entry keeps its slot until Empty returns it to free_. Init must succeed before cells are used,
 * and FreePool ends the life of all entries.
 */
#include "world/q_map.h"
#include "framework/number_utils.h"

#include <algorithm>
#include <new>

namespace orvel {

CQMap::~CQMap() { FreePool(); }

int CQMap::Init(int width, int height, int depth) {
  if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX || depth < 0) return 0;
  width_ = CheckedCast<std::int16_t>(width);
  height_ = CheckedCast<std::int16_t>(height);
  // A depth of 0 would leave a pool that can never grow.
  growth_ = CheckedCast<std::int16_t>(std::clamp(depth, 1, kMaxGrowth));
  FreePool();
  try {
    cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), CQMapCell{});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return Grow(depth) ? 1 : 0;
}

bool CQMap::Grow(int n) {
  if (n <= 0) return true;
  try {
    // Slots are added in whole blocks: growing from 0 to 300 makes two blocks of 256, and the 212
    // spare places serve later growth before another block is made.
    const int size = poolSize_ + n;
    while (static_cast<int>(blocks_.size()) * kBlock < size) blocks_.push_back(std::make_unique<CQMapEntry[]>(kBlock));
    used_.resize(static_cast<size_t>(size), 0);
    for (int index = poolSize_ + 1; index <= size; ++index) free_.push(index);
    poolSize_ = size;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The entry must be out of its stack by now, since At answers null for an emptied slot and a stack
// leading to it would end there. Emptying a slot twice would list its index twice and hand it to
// two entries.
void CQMap::Empty(int index) {
  used_[static_cast<size_t>(index - 1)] = 0;
  free_.push(index);
}

void CQMap::GetSize(int* outWidth, int* outHeight) const {
  if (outWidth) *outWidth = width_;
  if (outHeight) *outHeight = height_;
}

CQMapEntry* CQMap::NewEntry(int kind, int id, int* outIndex) {
  // Growth stops before an index would pass 65535: a pool of 65280 with a step of 256 would reach
  // 65536, so it is refused.
  if (free_.empty()) {
    // Pool indices are 16-bit links.
    if (growth_ <= 0 || poolSize_ + growth_ > UINT16_MAX || !Grow(growth_)) return nullptr;
  }
  const int index = free_.top();
  free_.pop();
  used_[static_cast<size_t>(index - 1)] = 1;
  CQMapEntry* entry = Slot(index);
  *entry = CQMapEntry{};
  entry->kind = SaturateCast<std::int16_t>(kind);
  // An entry keeps its object's word id as signed.
  entry->id = WrapCast<std::int16_t>(id);
  if (outIndex) *outIndex = index;
  return entry;
}

// Taking does not touch any cell, so the entry should be unlinked first. If the copy cannot be
// made, null is returned and the slot stays in use.
CQMapEntry* CQMap::GetEntry(int index, int kind, bool take) {
  CQMapEntry* entry = At(index);
  if (!entry || (kind != 0 && entry->kind != kind)) return nullptr;
  if (!take) return entry;
  // The caller owns what it takes: a copy, as the slot is emptied.
  auto* taken = new (std::nothrow) CQMapEntry(*entry);
  if (taken) Empty(index);
  return taken;
}

int CQMap::PushEntry(int x, int y, int index, CQMapEntry* entry) {
  if (!Inside(x, y)) return 0;
  CQMapEntry* pooled = At(index);
  if (!pooled || (entry && entry != pooled)) return 0;
  CQMapCell* cell = MakeCell(x, y);
  // This overwrites the entry's link, so it must not be in a stack already, or the entries below
  // it there would be cut off.
  pooled->next = cell->top;
  cell->top = CheckedCast<std::uint16_t>(index);
  return 1;
}

CQMapEntry* CQMap::Add(int x, int y, int kind, int id) {
  if (!Inside(x, y)) return nullptr;
  int index = 0;
  CQMapEntry* entry = NewEntry(kind, id, &index);
  if (!entry) return nullptr;
  if (!PushEntry(x, y, index, entry)) {
    // Without this the unplaced entry would hold its slot for good.
    Empty(index);
    return nullptr;
  }
  return entry;
}

// prev must be the index directly above in the same stack. When free is false the slot stays in
// use with its link cleared, and the index can go to PushEntry again.
void CQMap::Unlink(CQMapCell* cell, int prev, int index, bool free) {
  CQMapEntry* entry = At(index);
  if (prev == 0) {
    cell->top = entry->next;
  } else {
    At(prev)->next = entry->next;
  }
  entry->next = 0;
  if (free) Empty(index);
}

int CQMap::PopEntry(int x, int y, bool free) {
  if (!Inside(x, y)) return 0;
  CQMapCell* cell = Cell(x, y);
  const int index = cell->top;
  if (!At(index)) return 0;
  Unlink(cell, 0, index, free);
  return index;
}

bool CQMap::RemoveTop(int x, int y) { return PopEntry(x, y, true) != 0; }

int CQMap::UnlinkEntry(int* outDepth, int x, int y, const CQMapEntry* entry, bool free) {
  if (!Inside(x, y) || !entry) return 0;
  CQMapCell* cell = Cell(x, y);
  if (!cell) return 0;
  int prev = 0;
  int depth = 0;
  // The step runs prev = index before index moves down, so prev trails by one entry. The third
  // entry from the top is found at depth 2. Returning right after Unlink matters, as that clears
  // the link the step would follow.
  for (int index = cell->top; CQMapEntry* e = At(index); prev = index, index = e->next, ++depth) {
    if (e == entry) {
      Unlink(cell, prev, index, free);
      if (outDepth) *outDepth = depth;
      return index;
    }
  }
  return 0;
}

int CQMap::RemoveObject(int* outDepth, int x, int y, int kind, int id, bool free) {
  if (!Inside(x, y)) return 0;
  CQMapCell* cell = Cell(x, y);
  if (!cell) return 0;
  int prev = 0;
  int depth = 0;
  for (int index = cell->top; CQMapEntry* e = At(index); prev = index, index = e->next, ++depth) {
    if (e->id == id && (kind == 0 || e->kind == kind)) {
      Unlink(cell, prev, index, free);
      if (outDepth) *outDepth = depth;
      return index;
    }
  }
  return 0;
}

CQMapEntry* CQMap::FindEntry(int x, int y, int kind, std::uint16_t id) const {
  // Kind 0 is passed to GetTop so that a top entry of another kind does not end the search. An id
  // of 40000 is held as -25536 and matches once turned back into a word.
  for (CQMapEntry* e = GetTop(x, y, 0); e; e = GetBelow(e))
    // The entry's signed id compared as the word it is.
    if ((kind == 0 || e->kind == kind) && WrapCast<std::uint16_t>(e->id) == id) return e;
  return nullptr;
}

CQMapEntry* CQMap::GetBelow(const CQMapEntry* entry) const { return entry ? At(entry->next) : nullptr; }

int CQMap::SetTrigger(int id, int x1, int y1, int x2, int y2) {
  if (!Inside(x1, y1)) return 0;
  if (x2 < 0) x2 = x1;
  if (y2 < 0) y2 = y1;
  // Both corners are tested before the first write, so a rectangle that does not fit changes no
  // cell. A second corner before the first, such as x1 5 and x2 3, writes nothing and still
  // answers 1.
  if (x2 >= width_ || y2 >= height_) return 0;
  for (int y = y1; y <= y2; ++y)
    // A trigger id is a word.
    for (int x = x1; x <= x2; ++x) MakeCell(x, y)->trigger = WrapCast<std::uint16_t>(id);
  return 1;
}

int CQMap::GetTrigger(int x, int y) const { return Inside(x, y) ? GetTriggerAt(x, y) : 0; }

int CQMap::GetTriggerAt(int x, int y) const {
  CQMapCell* cell = Cell(x, y);
  return cell ? cell->trigger : 0;
}

int CQMap::ClearTriggers() {
  for (CQMapCell& cell : cells_) cell.trigger = 0;
  return 1;
}

// Triggers and the cells themselves survive. Entry pointers handed out earlier are dead after
// this.
int CQMap::FreePool() {
  blocks_.clear();
  used_.clear();
  free_ = {};
  poolSize_ = 0;
  // No cell may point into a pool that is gone.
  for (CQMapCell& cell : cells_) cell.top = 0;
  return 1;
}

}  // namespace orvel
