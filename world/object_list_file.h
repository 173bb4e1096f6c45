// The object lists of a map file: one section per kind ('C' creatures, 'L'
// locations, 'V' vehicles, 'I' items), from "%cLIST: n" to "END". Read from
// the data set, the save slot or a group buffer; creatures, vehicles and
// items are written back (locations always come from the data set).
#pragma once

#include <cstdint>

namespace orvel {

class CVPList;

// Prints "Loading %c list" (debug). 1 with a new list in out, else 0 and
// nothing handed out.
int LoadObjectList(CVPList** out, char kind, const char* path);
int LoadObjectListDataMap(CVPList** out, char kind, int dataSet, int map);
int LoadObjectListDataNamed(CVPList** out, char kind, int dataSet, const char* name);
int LoadObjectListSave(CVPList** out, char kind, int dataSet, int map);
int LoadObjectListBuffer(CVPList** out, char kind, int group, int map);

// Creates (truncates) a map file holding the tag line.
int CreateOLSaveFile(const char* path);
int CreateOLBufferFile(int group, int map);
// Appends one section. A null list writes nothing and gives 1; 0 when the
// file cannot be written (it is then unchanged).
int SaveObjectList(const char* path, const CVPList* list, char kind);
int SaveObjectListSave(const CVPList* list, char kind, int dataSet, int map);
int SaveObjectListBuffer(const CVPList* list, char kind, int group, int map);

// Frees a list of that kind with its objects.
void FreeObjectList(CVPList* list, char kind);

}  // namespace orvel
