// Seams of the map-object code: see object_seams.h and the CGame operations
// below, each owned by a later piece.
#include "world/object_seams.h"

#include <cstring>

#include "framework/data_file_reader.h"
#include "world/game.h"

namespace orvel {

// No table is ever made before treasure tables exist, so there is none to free.
void FreeTreasureExTable(CTreasureExTable*) {}

CTreasureExTable* LoadTreasureExTable(CDataFileReader* reader) {
  if (!reader) return nullptr;
  reader->SkipLine();
  while (const char* word = reader->NextKeyword()) {
    if (!*word) break;
    bool end = std::strcmp(word, "END") == 0;
    reader->SkipLine();
    if (end) break;
  }
  return nullptr;
}

int SaveTreasureExTable(std::FILE*, const CTreasureExTable*, const char*) { return 0; }

void DecEncCount(CRandomEncTable*) {}

// --- CGame operations of later pieces -----------------------------------------

// No encounter groups are recorded yet.
int CGame::RemoveZMEncInfo(std::uint16_t) { return 1; }

}  // namespace orvel
