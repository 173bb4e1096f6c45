// CComplexSpellList: the complex spells of cspells.dat. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

#include <cstdint>

namespace orvel {

class CComplexSpellList {
 public:
  CComplexSpellList() = default;
  CComplexSpellList(const CComplexSpellList&) = delete;
  CComplexSpellList& operator=(const CComplexSpellList&) = delete;
};

// Prints "%d: %s (%d SP)" for every known id whose spell exists and costs at
// most the spell points, numbered from 1; how many were printed.
int ListCastableCSpells(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP);
// The position in ids of the n-th spell that listing shows, or -1.
int GetCastableCSpellIndex(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP, int n);

}  // namespace orvel
