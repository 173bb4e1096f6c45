// The player's point-counter modifiers: bonuses and penalties with a stock
// of points, one node per group, used up roll by roll, and their pc.dat
// line (POINTCM:).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orvel {

// The roll kinds a modifier applies to (EModType).
enum EModType : std::uint8_t { kModAll = 1, kModAC, kModAB, kModFort, kModRef, kModWill };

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
  // "Point modifiers:" and a line per node; nothing for an empty list.
  int Display() const;

 private:
  CPointCounterMod* head_ = nullptr;
};

// An empty list in the place when it holds none; 1 when a list exists.
int CheckCreatePointCMList(std::unique_ptr<CPointCounterModList>* place);
// By group: 1 added at the end, 2 replaced, 3 kept, 0 failed.
int AddReplacePointCM(CPointCounterModList* list, std::uint8_t type, std::uint16_t group, std::int16_t points,
                      std::uint8_t useMax);
// Every node of the type (ALL ones too, except for AC) gives up to its use
// maximum of its points; spent nodes go. The signed sum given.
int UsePointCMs(CPointCounterModList* list, std::uint8_t type);
// The first node with the bound's sign and no farther from 0: 1 removed,
// 2 none.
int RemovePointCMWithin(CPointCounterModList* list, std::int16_t bound);
// Every node of that sign: 1 when any went, else 2.
int RemoveAllPointCMsOfSign(CPointCounterModList* list, std::int16_t sign);
// The part of the amount that fits under the cap beside the absolute points
// of the other groups (group 0 counts every node).
std::int16_t FitPointCMAmount(const CPointCounterModList* list, std::int16_t amount, std::int16_t cap,
                              std::uint16_t group);
// The cheat menu's listing, one line per node.
void PrintPointCMListDebug(const CPointCounterModList* list);

// Reads the entries of a POINTCM: line into a new list that replaces the
// one held. On a reading error the partial list is freed and 0 returned.
int LoadPCMListOpenFile(std::FILE* file, std::unique_ptr<CPointCounterModList>& list);
// Writes "POINTCM:" and the entries and a line end; nothing for an empty list.
int SavePCMListOpenFile(std::FILE* file, const CPointCounterModList* list);

}  // namespace orvel
