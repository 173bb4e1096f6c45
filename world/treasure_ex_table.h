// Extended treasure tables: entries that give items by chance (E), always
// (A) or call another table a number of times (S); IND tables try every
// entry, SELECT tables pick one by weight. They are read from
// "treasureex.dat" and, inline, from the object list of a container item,
// and written back into object lists exactly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace orvel {

class CDataFileReader;
class CVPList;

enum : std::uint8_t { kTreasureExE = 1, kTreasureExA = 2, kTreasureExS = 3 };
enum : std::uint8_t { kTreasureTableInd = 1, kTreasureTableSelect = 2 };

struct CTreasureExEntry {
  std::uint8_t kind = kTreasureExE;
  // IND: percent chance (0 always); SELECT: the running total up to here.
  std::int16_t chance = 0;
  std::uint16_t id = 0;  // item definition, or sub-table
  std::int32_t base = 0;
  std::uint8_t diceCount = 0;
  std::uint8_t diceSides = 0;
};

class CTreasureExTable {
 public:
  // n empty slots (1 to 32767); 0 otherwise.
  int Init(int n);
  // Puts the entry into slot index (0-based); prints why it cannot.
  int Add(int index, std::unique_ptr<CTreasureExEntry> entry);
  const CTreasureExEntry* Entry(int index) const;  // null for an empty slot

  std::unique_ptr<std::unique_ptr<CTreasureExEntry>[]> entries;
  std::int16_t size = 0;
  std::int16_t total = 0;
  std::uint8_t type = kTreasureTableInd;
};

// "IND" 1, "SELECT" 2, else the number written (low byte).
std::uint8_t ParseTreasureTableType(const char* word);

// The inline table whose keyword the object-list reader has just read,
// through its "END" line; none when it is absent or broken (the reader is
// still moved past its "END", so the object list stays in step).
CTreasureExTable* LoadTreasureExTable(CDataFileReader* reader);
// Writes one inline table under the name ("TABLE" when null); 1 or 0.
int SaveTreasureExTable(std::FILE* file, const CTreasureExTable* table, const char* name);
void FreeTreasureExTable(CTreasureExTable* table);

// "treasureex.dat": the list of tables by id, or none.
CVPList* LoadTreasureExDefs(const char* path);
CVPList* LoadTreasureExDefsDataFile(int dataSet);
void FreeTreasureExList(CVPList* list);

}  // namespace orvel
