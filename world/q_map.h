// CQMap: the quality map of the current map. Every cell holds the trigger id
// of the zone covering it and a stack of entries, each naming one map object
// by kind and list id, the top being the object shown and met first. Cells
// are made on first use; all entries live in one pool addressed by 1-based
// index, grown by the map's stack depth (at most 256 slots at a time).
// Cells are one flat array (an unmade cell reads as an empty one), entries
// live in fixed blocks (so an entry never moves while it exists) and the
// empty slots are kept in order, so a new entry takes the first one at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>
#include "framework/number_utils.h"

namespace orvel {

struct CQMapEntry {
  std::int16_t kind = 0;   // EObjectKind
  std::int16_t id = 0;     // list id in the kind's per-map list
  std::uint16_t next = 0;  // pool index of the entry below, 0 = bottom
  std::uint8_t mark = 0;   // trigger mark
};

struct CQMapCell {
  std::uint16_t top = 0;      // pool index, 0 = empty stack
  std::uint16_t trigger = 0;  // trigger id, 0 none
};

class CQMap {
 public:
  static constexpr int kMaxGrowth = 256;

  CQMap() = default;
  ~CQMap();
  CQMap(const CQMap&) = delete;
  CQMap& operator=(const CQMap&) = delete;

  // Size, growth step min(depth, 256) and a pool of depth empty slots. 0 on
  // a bad size or when memory runs out.
  int Init(int width, int height, int depth);
  void GetSize(int* outWidth, int* outHeight) const;
  int GetPoolSize() const { return poolSize_; }

  // A new unlinked entry in the first empty pool slot (the pool grows by the
  // step when full); its index goes to outIndex. Null when it cannot grow.
  CQMapEntry* NewEntry(int kind, int id, int* outIndex);
  // Null for an empty slot or (kind not 0) another kind; take empties the
  // slot and hands the entry to the caller, who then owns it.
  CQMapEntry* GetEntry(int index, int kind, bool take);
  // Links the pool entry at index on top of the cell (made when missing).
  // An entry given must be the one at index. 0 outside or without entry.
  int PushEntry(int x, int y, int index, CQMapEntry* entry = nullptr);
  CQMapEntry* Add(int x, int y, int kind, int id);
  // Unlinks the top entry; with free its pool slot is emptied and it is freed.
  int PopEntry(int x, int y, bool free);
  // (Every step of every creature moves and reads tops: these are kept here
  // in the header.)
  // Moves the top entry of a cell on top of another cell's stack (a
  // creature's step): its pool index, or 0 when either cell lies outside or
  // the first is empty, and then nothing moves.
  int MoveTop(int fromX, int fromY, int x, int y) {
    if (!Inside(fromX, fromY) || !Inside(x, y)) return 0;
    CQMapCell* from = Cell(fromX, fromY);
    const int index = from->top;
    CQMapEntry* entry = At(index);
    if (!entry) return 0;
    CQMapCell* to = Cell(x, y);
    from->top = entry->next;
    entry->next = to->top;
    to->top = CheckedCast<std::uint16_t>(index);
    return index;
  }
  bool RemoveTop(int x, int y);
  // Unlinks the given entry of the cell's stack; depth 0 = it was on top.
  int UnlinkEntry(int* outDepth, int x, int y, const CQMapEntry* entry, bool free);
  // The first entry from the top with that id and kind (kind 0 any).
  int RemoveObject(int* outDepth, int x, int y, int kind, int id, bool free);
  bool IsCellEmpty(int x, int y) const { return Inside(x, y) && !At(Cell(x, y)->top); }
  CQMapEntry* GetTop(int x, int y, int kind) const {
    if (!Inside(x, y)) return nullptr;
    CQMapEntry* top = At(Cell(x, y)->top);
    return top && (kind == 0 || top->kind == kind) ? top : nullptr;
  }
  // An object's own entry, wherever it lies in the cell's stack: the first
  // from the top of that kind (0 any) and list id; null when there is none.
  CQMapEntry* FindEntry(int x, int y, int kind, std::uint16_t id) const;
  // The entry below, or null at the bottom.
  CQMapEntry* GetBelow(const CQMapEntry* entry) const;

  // A rectangle inclusive; x2 < 0 is column x1 alone, y2 < 0 row y1 alone.
  int SetTrigger(int id, int x1, int y1, int x2, int y2);
  int GetTrigger(int x, int y) const;
  // Without the bounds test: for cells the caller has tested.
  int GetTriggerAt(int x, int y) const;
  int ClearTriggers();
  int FreePool();

 private:
  static constexpr int kBlock = 256;  // entries per pool block
  // (Asked of every cell of every step: a negative coordinate is a large
  // unsigned one, so one test a side.)
  bool Inside(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width_) && static_cast<unsigned>(y) < static_cast<unsigned>(height_);
  }
  // Every cell exists; one never touched reads as empty with no trigger.
  CQMapCell* Cell(int x, int y) const { return const_cast<CQMapCell*>(&cells_[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width_]); }
  CQMapCell* MakeCell(int x, int y) { return Cell(x, y); }
  CQMapEntry* Slot(int index) const {
    return &blocks_[static_cast<std::size_t>(index - 1) / kBlock][static_cast<std::size_t>(index - 1) % kBlock];
  }
  CQMapEntry* At(int index) const {
    // Index 0 (no entry) wraps past every pool size.
    const std::size_t slot = static_cast<unsigned>(index) - 1u;
    return slot < static_cast<unsigned>(poolSize_) && used_[slot] ? Slot(index) : nullptr;
  }
  // Adds n empty slots at the end of the pool; false when memory runs out.
  bool Grow(int n);
  void Empty(int index);
  // Unlinks the entry at index below prev (prev 0: the top) and frees it
  // when asked.
  void Unlink(CQMapCell* cell, int prev, int index, bool free);

  std::vector<CQMapCell> cells_;
  std::vector<std::unique_ptr<CQMapEntry[]>> blocks_;
  std::vector<std::uint8_t> used_;  // per pool slot
  // The empty slots, lowest first.
  std::priority_queue<int, std::vector<int>, std::greater<int>> free_;
  int poolSize_ = 0;
  std::int16_t width_ = 0;
  std::int16_t height_ = 0;
  std::int16_t growth_ = 0;
};

}  // namespace orvel
