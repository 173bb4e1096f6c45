// The effect table: "effects.dat" of a data set read into a CVPList of
// CGEffect records (slot = effect id), and the search by type through the
// effect lists of MULTI records.
#pragma once

#include "rules/g_effect.h"

namespace orvel {

class CVPList;

// Reads the file at path; 1 with the table (none when the file holds no
// LIST:) in out, 0 on failure with out untouched. dataSet serves PSCRIPT:.
int LoadEffectTable(CVPList** out, const char* path, int dataSet);
// "DATA<n>\effects.dat" of the data set through LoadEffectTable.
int LoadEffectTableDataFile(CVPList** out, int dataSet);
// Destroys every record in slot order, then the table (none: nothing).
void FreeEffectTable(CVPList* table);
// The effect of the wanted type reachable from start (itself, or one level
// into a MULTI list). 1 with the result (or none) in out, 0 after an error.
int GetEffectByGID(CGEffect** out, CGEffect* start, std::uint16_t wantedType, CVPList* table);

}  // namespace orvel
