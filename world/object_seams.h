// Operations that the map-object code calls and whose owners come later
// (treasure tables, encounter tables). Each does the least
// its caller needs until its owner replaces it here.
#pragma once

#include <cstdio>

namespace orvel {

class CDataFileReader;
class CRandomEncTable;
class CTreasureExTable;

// Frees an inline treasure table (none is nothing).
void FreeTreasureExTable(CTreasureExTable* table);
// Reads the inline table whose keyword was just read, through its "END"
// line. Until treasure tables exist the body is passed over and none given.
CTreasureExTable* LoadTreasureExTable(CDataFileReader* reader);
// Writes one inline table under the name (1 or 0).
int SaveTreasureExTable(std::FILE* file, const CTreasureExTable* table, const char* name);
// One encounter creature fewer on the map.
void DecEncCount(CRandomEncTable* table);

}  // namespace orvel
