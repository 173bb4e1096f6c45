// CBArraySet: a frame set, a fixed-capacity set of same-sized cell buffers
// keyed by a 16-bit id (id 0 marks an empty slot by convention). The set owns
// its buffers. Automatic adds use the slots from the base index on; slots
// below it are set by index only. There is no lookup cache.
//
// Failures write their reason into gLastError and return 0.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CBArray;

class CBArraySet {
 public:
  CBArraySet();
  ~CBArraySet();
  CBArraySet(const CBArraySet&) = delete;
  CBArraySet& operator=(const CBArraySet&) = delete;

  int Init(int width, int height, int cellBytes, int capacity, int base);
  void GetFrameSize(int* width, int* height, int* cellBytes) const;
  int GetCapacity() const { return capacity_; }
  std::int16_t GetIDAt(int index) const;

  int FindPos(std::int16_t id, int* index) const;
  unsigned char* Get(std::int16_t id) const;
  int Lookup(std::int16_t id, unsigned char** buffer) const;
  unsigned char* GetAt(int index) const;
  // Takes over a member-sized block made with new[]; the old buffer is freed.
  int SetAt(int index, std::int16_t id, unsigned char* buffer);
  // With free 0 the buffer is only forgotten (its holder keeps it).
  int ClearAt(int index, int free);
  int Remove(std::int16_t id, int free);

  // Take the array's cells (cropped or padded to the member size when its
  // size differs) and detach it; a failed add leaves the array as it was.
  int Add(std::int16_t id, CBArray& array, int append);
  int AddAt(int index, std::int16_t id, CBArray& array);
  // Lets an empty array view the slot's buffer without owning it.
  int WrapAt(int index, CBArray& array);

  // Moves whenever a buffer is stored, freed or forgotten, or the set is
  // made again: a holder of buffer pointers looks them up again when it moved.
  std::uint32_t GetChangeCount() const { return changes_; }

 private:
  bool InRange(int index) const { return index >= 0 && index < capacity_; }
  std::int64_t MemberBytes() const;
  // The array's cells in member size: its own block when the size matches,
  // else a new block (*made set); null on failure.
  unsigned char* MemberBlock(CBArray& array, bool* made) const;
  // The slot the next add takes (advancing the cursor by the add rules), or -1.
  int NextAddSlot(int append);

  std::unique_ptr<std::unique_ptr<unsigned char[]>[]> buffers_;
  std::unique_ptr<std::int16_t[]> ids_;
  int capacity_ = 0;
  int base_ = 0;
  int cursor_ = 0;
  int width_ = 0;
  int height_ = 0;
  int cellBytes_ = 0;
  std::uint32_t changes_ = 0;
};

}  // namespace orvel
