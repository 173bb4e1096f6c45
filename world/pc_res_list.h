// The player's resistance list: ITEM entries granted by held items, PDEF
// entries with points of their own or drawn from a PPOOL entry, and the
// pc.dat line (RESIST:) that holds them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orvel {

enum EPCResType : std::uint8_t { kPCResItem = 1, kPCResPDef = 2, kPCResPPool = 3 };

struct CPCResEntry {
  std::uint16_t resId = 0;
  std::uint8_t kind = 0;  // EPCResType
  std::uint8_t chance = 0;
  std::uint16_t itemOrUses = 0;     // ITEM: item id; PPOOL: users of the pool
  std::uint16_t repItemOrTRID = 0;  // ITEM: replacement item; PDEF, PPOOL: tag
  std::int16_t amount = 0;
  CPCResEntry* pool = nullptr;  // PDEF: its pool, an entry of the same list
  CPCResEntry* next = nullptr;
};

class CPCResList {
 public:
  CPCResList() = default;
  ~CPCResList();
  CPCResList(const CPCResList&) = delete;
  CPCResList& operator=(const CPCResList&) = delete;

  CPCResEntry* AddHead();
  // After the entry, or at the head when none is given.
  CPCResEntry* AddAfter(CPCResEntry* entry);
  // The first entry of that resistance id, any kind.
  CPCResEntry* FindByResID(std::uint16_t resId) const;
  // Unlinks and frees it; 1 when it was in the list. Entries drawing on a
  // pool that goes are left without one, never pointing at it.
  int Remove(CPCResEntry* entry);
  // Every ITEM entry of the item; 1 when any went.
  int RemoveItemEntries(std::uint16_t itemId);
  CPCResEntry* AddItemEntry(std::uint16_t resId, std::uint8_t chance, std::uint16_t itemId, std::int16_t charges,
                            std::uint16_t repItem);
  // A charge-based entry, replacing an older one of the resistance id whose
  // chance is not higher (none when one is). With a pool, the pool counts
  // one more user.
  CPCResEntry* AddPDef(std::uint16_t resId, std::uint8_t chance, std::int16_t points, std::uint16_t trid,
                       CPCResEntry* pool);
  CPCResEntry* AddPPool(std::int16_t points);
  // 5 x the points of every pool and pool-less PDEF, leaving out the tag's
  // entries when it is not 0.
  int GetPointTotal(std::uint16_t trid) const;
  void SetTRID(CPCResEntry* entry, std::uint16_t trid);
  std::uint16_t GetTRID(const CPCResEntry* entry) const;
  // Every PDEF and PPOOL entry; 1 when any went.
  int RemovePointEntries();
  // 1-based position, 0 when the entry is not in the list.
  int GetPos(const CPCResEntry* entry) const;
  CPCResEntry* GetAt(int position) const;
  CPCResEntry* GetHead() const { return head_; }

 private:
  CPCResEntry* head_ = nullptr;
};

// A PDEF leaves its pool one user fewer (the pool goes with its last user),
// then goes itself. 1, or 0 after an error line.
int RemoveDecRefUsage(CPCResList* list, CPCResEntry* entry);
// The pool and every PDEF drawing on it.
int RemovePPoolAndRefs(CPCResList* list, CPCResEntry* pool);
// RemovePPoolAndRefs once the pool's points are spent.
int RemoveEmptyPPool(CPCResList* list, CPCResEntry* pool);
// After a charge-based entry was used: a spent pool, or a spent entry
// without one, goes.
void RemoveUsedPCRes(CPCResList* list, CPCResEntry* entry);
// The points that still fit under the maximum (5 to a point).
std::int16_t CapPCResPoints(int currentTotal, int points, int maximum);
// An empty list in the place when it holds none; 1 when a list exists.
int CheckCreatePCResList(std::unique_ptr<CPCResList>* place);
// The cheat menu's listing of every entry.
void PrintPCResList(const CPCResList* list);
// The PDEF entries of the stats list, after a heading line. 1.
int PrintChargeBasedPCRes(const CPCResList* list);
// Reads the entries of a RESIST: line into a new list that replaces the one
// held; "REF n" links are resolved once the line is read. On a reading error
// the partial list is freed and 0 returned.
int LoadPCResListOpenFile(std::FILE* file, std::unique_ptr<CPCResList>& list);
// Writes "RESIST:" and the entries and a line end; nothing for an empty list.
int SavePCResListOpenFile(std::FILE* file, const CPCResList* list);

}  // namespace orvel
