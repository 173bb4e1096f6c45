// Enemy groups ("egroup<n>.dat"): the creatures that come with an
// encountered creature into a zoom-map battle, turned into a list of enemy kinds of
// (creature id, amount) pairs; and the survivors of a group the player left,
// kept per encounter group (ZMEncInfo) and saved with the map
// ("egsave<map>.dat" in the save slot).
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vp_list.h"

namespace orvel {

class CVPILinkedList;

struct CEGroupEntry {
  // kinds
  static constexpr std::uint8_t kFixed = 1, kDice = 2, kPercent = 3;

  std::uint8_t kind = 0;
  std::uint8_t minus = 0;
  std::int16_t chance = 0;
  std::uint16_t creatureId = 0;
  std::int16_t base = 0;
  std::int16_t diceCount = 0;
  std::int16_t diceSides = 0;
};

class CEGroup {
 public:
  CEGroup() = default;
  ~CEGroup() { entries.FreeContents<CEGroupEntry>(); }
  CEGroup(const CEGroup&) = delete;
  CEGroup& operator=(const CEGroup&) = delete;

  CVPList entries;  // of CEGroupEntry, the primary first; no slots: none defined
  std::int16_t adjBase = 0;
  std::int16_t adjCount = 0;
  std::int16_t adjSides = 0;
};

struct ZMEncSpec {
  std::uint16_t creatureId = 0;
  std::int16_t amount = 0;
};

// Destroys every enemy kind, then the list; null is nothing.
void FreeSpecList(CVPList* specs);

struct ZMEncInfo {
  ZMEncInfo() = default;
  ~ZMEncInfo() { FreeSpecList(specs); }
  ZMEncInfo(const ZMEncInfo&) = delete;
  ZMEncInfo& operator=(const ZMEncInfo&) = delete;

  CVPList* specs = nullptr;  // of ZMEncSpec, owned
  std::int16_t total = 0;    // the group's count when its first battle began
};

// The situation of a zoom-map entry that the zoom map's start scripts see
// as their target object.
struct ZMScriptSubject {
  std::uint16_t pTerrain = 0;
  std::uint16_t eTerrain = 0;
  std::uint16_t tTile = 0;
};

class CCreatureDef;

// The enemies a battle will place, worked out before the world map is
// left: their definition, the list of enemy kinds (borrowed from stored survivors or
// made from the enemy group) and the count.
struct ZoomEnemyPlan {
  ZoomEnemyPlan() = default;
  ~ZoomEnemyPlan() { Reset(); }
  ZoomEnemyPlan(const ZoomEnemyPlan&) = delete;
  ZoomEnemyPlan& operator=(const ZoomEnemyPlan&) = delete;
  void Reset() {
    FreeSpecList(ownedSpecs);
    ownedSpecs = specs = nullptr;
    def = nullptr;
    defId = 0;
    count = 0;
  }

  std::uint16_t defId = 0;
  const CCreatureDef* def = nullptr;
  CVPList* specs = nullptr;
  CVPList* ownedSpecs = nullptr;
  int count = 0;
};

struct CGetAmountState {
  std::int16_t primaryAmount = 0;
};

// The group of that id from "DATA<dataSet>\egroup<file>.dat", following
// FILEIDREF into other files; null when absent or broken. depth 0.
std::unique_ptr<CEGroup> LoadEGroup(int dataSet, int fileNumber, std::uint16_t groupId, int depth);
// 1 with the amount, 0 after an error line.
int GetAmount(CGetAmountState& state, const CEGroupEntry& entry, bool primary, std::int16_t* out);
// 1 with a new list of enemy kinds (the caller's) and its total; 0 on failure or a
// total of 0.
int ProcessEGroup(CVPList** outSpecs, std::int16_t* outTotal, CEGroup* group, std::uint16_t defaultId);
ZMEncSpec* FindSpec(CVPList* specs, std::uint16_t creatureId);
int CountSpecs(const CVPList* specs);
// Sum of the amounts of a list of enemy kinds.
int SumSpecs(const CVPList* specs);

// The encounter list: ZMEncInfo by encounter group id.
void FreeZMEncList(CVPILinkedList* list);
// Frees that group's info; 1.
int RemoveZMEncInfo(CVPILinkedList* list, std::uint16_t groupId);
void PrintZMEncListDebug(CVPILinkedList* list);
// "egsave<map>.dat" of the save slot; a missing list writes nothing.
int SaveZMEncList(int dataSet, std::uint16_t mapId, CVPILinkedList* list);
// Null when there is no file or it is broken.
CVPILinkedList* LoadZMEncList(int dataSet, std::uint16_t mapId);

}  // namespace orvel
