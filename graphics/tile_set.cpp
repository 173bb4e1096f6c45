/*
 * Keeps tiles and their ids in two parallel arrays, where a slot is empty when its tile pointer is
 * null. Lookups scan the ids and remember the last answer, which may be the default tile standing
 * in for a missing id. Every store or removal therefore drops a cached answer it could make stale,
 * before the slot changes, and moves the change count. Init must succeed before tiles can be
 * stored.
 */
#include "graphics/tile_set.h"

#include <new>

#include "framework/last_error.h"
#include "framework/vpi_list.h"  // NextFreeSlot

namespace orvel {

CTileSet::CTileSet() = default;

CTileSet::~CTileSet() = default;

// Both arrays are allocated before any member changes, so a failed Init leaves the old set intact.
// A successful one destroys the old tiles.
int CTileSet::Init(int capacity, int firstFree, std::uint16_t defaultId) {
  if (capacity <= 0 || firstFree < 0 || firstFree >= capacity) return 0;
  std::unique_ptr<std::unique_ptr<CTile>[]> tiles(
      new (std::nothrow) std::unique_ptr<CTile>[static_cast<std::size_t>(capacity)]());
  if (!tiles) {
    SetLastError("ERROR (CTileSet::Init): Failed to create container array");
    return 0;
  }
  std::unique_ptr<std::uint16_t[]> ids(new (std::nothrow) std::uint16_t[static_cast<std::size_t>(capacity)]());
  if (!ids) {
    SetLastError("ERROR (CTileSet::Init): Failed to create IDs array");
    return 0;
  }
  ++changes_;
  tiles_ = std::move(tiles);
  ids_ = std::move(ids);
  capacity_ = capacity;
  firstFree_ = cursor_ = firstFree;
  defaultId_ = defaultId;
  largestId_ = 0;
  cachedTile_ = nullptr;
  cachedId_ = 0;
  return 1;
}

// With duplicate ids the lowest position wins.
int CTileSet::FindPos(std::uint16_t id) const {
  for (int i = 0; i < capacity_; ++i)
    if (ids_[i] == id) return i;
  return -1;
}

// The pointer test catches a default tile cached under another id. If id 9 is missing and was
// answered by default tile 1, the cache holds 9, and clearing the slot of id 1 matches only by
// tile.
void CTileSet::DropCacheFor(int position) {
  if (ids_[position] == cachedId_ || (cachedTile_ && tiles_[position].get() == cachedTile_)) {
    cachedTile_ = nullptr;
    cachedId_ = 0;
  }
}

void CTileSet::Store(int position, std::uint16_t id, CTile* tile) {
  ++changes_;
  DropCacheFor(position);
  // A new tile under the cached id must not stay hidden behind the cached
  // answer (the default tile, say).
  if (id == cachedId_) {
    cachedTile_ = nullptr;
    cachedId_ = 0;
  }
  tiles_[position].reset(tile);
  ids_[position] = id;
  // Removals never lower this; only Init resets it.
  if (id > largestId_) largestId_ = id;
}

int CTileSet::Add(std::uint16_t id, CTile* tile) {
  if (!tile) return 0;
  int position = NextFreeSlot(cursor_, capacity_, firstFree_, [this](int i) { return !tiles_[i]; });
  if (position < 0) return 0;
  Store(position, id, tile);
  return 1;
}

// Whatever the slot at the cursor held is destroyed by Store.
int CTileSet::Append(std::uint16_t id, CTile* tile) {
  if (!tile || cursor_ >= capacity_) return 0;
  Store(cursor_++, id, tile);
  return 1;
}

int CTileSet::SetAt(int position, std::uint16_t id, CTile* tile) {
  if (!InRange(position)) return 0;
  Store(position, id, tile);
  return 1;
}

CTile* CTileSet::GetByID(std::uint16_t id) {
  if (id == cachedId_) return cachedTile_;
  int position = FindPos(id);
  // A default id of 0 means there is no default tile.
  if (position < 0 && defaultId_ != 0) position = FindPos(defaultId_);
  if (position < 0 || !tiles_[position]) return nullptr;
  cachedId_ = id;
  cachedTile_ = tiles_[position].get();
  return cachedTile_;
}

// The cache check compares the slot's old id and tile, so it must run before they are cleared.
void CTileSet::ClearSlot(int position, int destroy) {
  ++changes_;
  DropCacheFor(position);
  if (destroy)
    tiles_[position].reset();
  else
    (void)tiles_[position].release();  // the caller holds it
  ids_[position] = 0;
}

// Returns 1 even when no tile has the id.
int CTileSet::RemoveByID(std::uint16_t id, int destroy) {
  int position = FindPos(id);
  if (position >= 0 && tiles_[position]) ClearSlot(position, destroy);
  return 1;
}

int CTileSet::RemoveAt(int position, int destroy) {
  if (!InRange(position)) return 0;
  if (tiles_[position]) ClearSlot(position, destroy);
  return 1;
}

CTile* CTileSet::GetAt(int position) const {
  return InRange(position) ? tiles_[position].get() : nullptr;
}

std::uint16_t CTileSet::GetIDAt(int position) const {
  return InRange(position) ? ids_[position] : 0;
}

}  // namespace orvel
