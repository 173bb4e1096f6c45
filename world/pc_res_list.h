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
  // 1-based position, 0 when the entry is not in the list.
  int GetPos(const CPCResEntry* entry) const;
  CPCResEntry* GetAt(int position) const;
  CPCResEntry* GetHead() const { return head_; }

 private:
  CPCResEntry* head_ = nullptr;
};

// The PDEF entries of the stats list, after a heading line
// (ui/info_seams.cpp). 1.
int PrintChargeBasedPCRes(const CPCResList* list);
// Reads the entries of a RESIST: line into a new list that replaces the one
// held; "REF n" links are resolved once the line is read. On a reading error
// the partial list is freed and 0 returned.
int LoadPCResListOpenFile(std::FILE* file, std::unique_ptr<CPCResList>& list);
// Writes "RESIST:" and the entries and a line end; nothing for an empty list.
int SavePCResListOpenFile(std::FILE* file, const CPCResList* list);

}  // namespace orvel
