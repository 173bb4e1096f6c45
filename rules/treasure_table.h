// The old treasure tables of "treasure.dat": flat lists of items, each with
// a percent chance and a dice amount.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CVPList;

struct CTreasureEntry {
  std::int32_t chance = 0;
  std::int32_t itemId = 0;
  std::int32_t diceCount = 0, diceSides = 0, diceBase = 0;
  // 0 unless a d100 roll is at most the chance; then the dice amount.
  int Roll() const;
};

struct CTreasureTable {
  std::unique_ptr<CTreasureEntry[]> entries;
  int capacity = 0;
  int count = 0;
};

// 1 with the new list of tables by id, or 0 (no list).
int LoadTreasureDefs(CVPList** outList, const char* path);
int LoadTreasureDefsDataFile(CVPList** outList, int dataSet);
void FreeTreasureList(CVPList* list);

}  // namespace orvel
