// Readers of "objdefs.dat" (the five definition sections) and "Terrain.dat".
#pragma once

#include <cstdint>

namespace orvel {

class CVPList;
class CVPIList;

// Reads the section of one kind ('C', 'N', 'L', 'V', 'I') of
// "DATA<n>\objdefs.dat". 1 with the new list in out, or 0 (out untouched).
int LoadCreateDefs(CVPList** out, char kind, std::uint16_t dataSet);
// "DATA<n>\Terrain.dat" read by LoadTerrainGroups; null on failure.
CVPIList* LoadTerrainFile(std::uint16_t dataSet);
// A CVPIList keyed by group id of CSizedArray tile-id groups, or null.
CVPIList* LoadTerrainGroups(const char* path);
// Frees a terrain-group list and its groups.
void FreeTerrainGroups(CVPIList* groups);

}  // namespace orvel
