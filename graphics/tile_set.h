// CTileSet: the tiles of one display keyed by 16-bit tile id, with a default
// tile that answers for ids without a tile, and a one-entry lookup cache
// because the displays look a tile up for every screen cell.
//
// The set owns its tiles. A tile handed to Add, Append or SetAt belongs to the
// set once the call returns 1; on 0 it stays the caller's.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/tile.h"

namespace orvel {

class CTileSet {
 public:
  CTileSet();
  ~CTileSet();
  CTileSet(const CTileSet&) = delete;
  CTileSet& operator=(const CTileSet&) = delete;

  int Init(int capacity, int firstFree, std::uint16_t defaultId);
  // Cyclic add into the first empty slot from the cursor (script-made tiles).
  int Add(std::uint16_t id, CTile* tile);
  // Stores at the cursor without looking and advances it; no wrap.
  int Append(std::uint16_t id, CTile* tile);
  // Destroys a tile the slot held before.
  int SetAt(int position, std::uint16_t id, CTile* tile);
  // The tile of id, else the default tile, else null; cached.
  CTile* GetByID(std::uint16_t id);
  // With destroy 0 the tile is only forgotten (its holder keeps it).
  int RemoveByID(std::uint16_t id, int destroy);
  int RemoveAt(int position, int destroy);

  int GetCapacity() const { return capacity_; }
  CTile* GetAt(int position) const;
  std::uint16_t GetIDAt(int position) const;
  std::uint16_t GetLargestID() const { return largestId_; }
  std::uint16_t GetDefaultID() const { return defaultId_; }
  // Moves whenever a tile is stored, destroyed or forgotten, or the set is
  // made again: a holder of tile pointers looks them up again when it moved.
  std::uint32_t GetChangeCount() const { return changes_; }

 private:
  bool InRange(int position) const { return position >= 0 && position < capacity_; }
  int FindPos(std::uint16_t id) const;
  // Stores into a slot, destroying what it held; keeps the cache honest.
  void Store(int position, std::uint16_t id, CTile* tile);
  void DropCacheFor(int position);
  void ClearSlot(int position, int destroy);

  std::unique_ptr<std::unique_ptr<CTile>[]> tiles_;
  std::unique_ptr<std::uint16_t[]> ids_;
  int capacity_ = 0;
  int firstFree_ = 0;
  int cursor_ = 0;
  std::uint16_t largestId_ = 0;
  std::uint16_t defaultId_ = 0;
  CTile* cachedTile_ = nullptr;
  std::uint16_t cachedId_ = 0;
  std::uint32_t changes_ = 0;
};

}  // namespace orvel
