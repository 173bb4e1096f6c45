// The object lists of a map file: one section per kind ('C' creatures, 'L'
// locations, 'V' vehicles, 'I' items), from "%cLIST: n" to "END". Read from
// the data set, the save slot or a group buffer; creatures, vehicles and
// items are written back (locations always come from the data set).
#pragma once

#include <cstdint>

namespace orvel {

class CMapGameData;
class CVPList;

// Prints "Loading %c list" (debug). 1 with a new list in out, else 0 and
// nothing handed out.
int LoadObjectList(CVPList** out, char kind, const char* path);
int LoadObjectListDataMap(CVPList** out, char kind, int dataSet, int map);
int LoadObjectListDataNamed(CVPList** out, char kind, int dataSet, const char* name);
int LoadObjectListSave(CVPList** out, char kind, int dataSet, int map);
int LoadObjectListBuffer(CVPList** out, char kind, int group, int map);

// Appends one section. A null list writes nothing and gives 1; 0 when the
// file cannot be written (it is then unchanged).
int SaveObjectList(const char* path, const CVPList* list, char kind);
// A whole map file in one pass through the safe writer, so that it is
// replaced at once: with map game data, its head (a save slot's map file),
// else the tag line alone (a group buffer's), then the creature, vehicle and
// item sections (null lists write none). 0 when the file cannot be written;
// the old one is then kept.
int SaveMapObjectFile(const char* path, const CMapGameData* head, const CVPList* creatures, const CVPList* vehicles,
                      const CVPList* items);
// "save\Default<n>\map<m>.dat" and "save\Buffer<g>\map<m>.dat".
int SaveMapObjectFileSave(const CMapGameData* head, const CVPList* creatures, const CVPList* vehicles,
                          const CVPList* items, int dataSet, int map);
int SaveMapObjectFileBuffer(const CVPList* creatures, const CVPList* vehicles, const CVPList* items, int group,
                            int map);
// The save slot's file of a map that group buffer g holds: the head, then
// the buffer file's object-list sections as they stand. 0 when the buffer
// file is missing or no file of the engine's, or the slot's cannot be
// written (the old one is then kept).
int SaveMapObjectFileFromBuffer(const CMapGameData* head, int group, int dataSet, int map);
// One encounter fewer alive in the save slot's file of a map with an
// encounter table (never below 0): a REMOVE trigger of the map ended its
// run after the map was saved. 1 also when there is no file or count.
int DecSavedMapEncCount(int dataSet, int map);
// Removes a map's file from group buffer g; 1 when none is left.
int RemoveGroupBufferFile(int group, int map);

// Frees a list of that kind with its objects.
void FreeObjectList(CVPList* list, char kind);

}  // namespace orvel
