// The player's point-counter modifiers: bonuses and penalties with a stock
// of points, one node per group, and their pc.dat line (POINTCM:).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orvel {

struct CPointCounterMod {
  std::uint8_t type = 0;  // EModType
  std::uint16_t group = 0;
  std::int16_t points = 0;
  std::uint8_t useMax = 0;
  CPointCounterMod* next = nullptr;
};

class CPointCounterModList {
 public:
  CPointCounterModList() = default;
  ~CPointCounterModList();
  CPointCounterModList(const CPointCounterModList&) = delete;
  CPointCounterModList& operator=(const CPointCounterModList&) = delete;

  // A new empty node after the given one, or at the head when none.
  CPointCounterMod* AddAfter(CPointCounterMod* node);
  // Unlinks and frees the node after the given one (the head when none).
  void RemoveAfter(CPointCounterMod* node);
  CPointCounterMod* GetHead() const { return head_; }
  int GetCount() const;
  // "Point modifiers:" and a line per node; nothing for an empty list
  // (ui/info_seams.cpp).
  int Display() const;

 private:
  CPointCounterMod* head_ = nullptr;
};

// Reads the entries of a POINTCM: line into a new list that replaces the
// one held. On a reading error the partial list is freed and 0 returned.
int LoadPCMListOpenFile(std::FILE* file, std::unique_ptr<CPointCounterModList>& list);
// Writes "POINTCM:" and the entries and a line end; nothing for an empty list.
int SavePCMListOpenFile(std::FILE* file, const CPointCounterModList* list);

}  // namespace orvel
