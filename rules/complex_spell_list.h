// CComplexSpellList: the complex spells of cspells.dat, by spell id, with
// the script of the spell cast last kept loaded so that casting it again
// does not read its file again.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/string_utils.h"
#include "framework/vp_list.h"

namespace orvel {

class CVPIList;

struct CComplexSpell {
  OwnedText name;
  std::uint8_t spCost = 0;
  std::uint16_t refId = 0;  // "DATA<n>\script-spell-<refId>.dat"
  std::uint8_t bValue = 0;  // the script flag while the spell's script runs
};

class CComplexSpellList {
 public:
  CComplexSpellList() = default;
  ~CComplexSpellList();  // every spell, then the cached script
  CComplexSpellList(const CComplexSpellList&) = delete;
  CComplexSpellList& operator=(const CComplexSpellList&) = delete;

  // The spell with this id, or null (no message).
  CComplexSpell* GetSpell(int id) const;
  // The cached script (borrowed) and the refId it was loaded for.
  CVPIList* GetCachedScript() const { return cachedScript_; }
  std::uint16_t GetCachedRefId() const { return cachedRefId_; }
  // Takes a loaded script as the cached one, freeing the one before.
  void SetCachedScript(CVPIList* script, std::uint16_t refId);
  // Hands the cached script to the caller (none cached afterwards).
  CVPIList* ReleaseCachedScript();

  std::unique_ptr<CVPList> spells;  // of CComplexSpell, owned

 private:
  CVPIList* cachedScript_ = nullptr;  // owned
  std::uint16_t cachedRefId_ = 0;
};

// "DATA<dataSet>\cspells.dat", or null (a missing file is only a debug line).
CComplexSpellList* LoadCSpellList(int dataSet);

// Prints "%d: %s (%d SP)" for every known id whose spell exists and costs at
// most the spell points, numbered from 1; how many were printed.
int ListCastableCSpells(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP);
// The n-th (from 1) spell that listing shows, or null.
CComplexSpell* GetCastableCSpell(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP,
                                 int n);
// The position in ids of the n-th spell that listing shows, or -1.
int GetCastableCSpellIndex(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP, int n);

}  // namespace orvel
