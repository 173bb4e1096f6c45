// CComplexSpellList: the complex spells of cspells.dat. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CComplexSpellList {
 public:
  CComplexSpellList() = default;
  CComplexSpellList(const CComplexSpellList&) = delete;
  CComplexSpellList& operator=(const CComplexSpellList&) = delete;
};

}  // namespace orvel
