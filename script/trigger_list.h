// Trigger lists: "triglist<m>.dat" of the data set read into a trigger list
// (CTrigger by id, in file order), a zone list and the quality map's cell
// triggers; the saved state "trigsave<m>.dat" of the save slot written and
// read back over a loaded list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvel {

class CQMap;
class CVPList;
class CVPIList;

// Reads a trigger-list file. The cells named by "P:" lines are set in qmap
// (none: those lines are refused). The zone list (possibly null) goes to
// outZones when given; without it "ZLIST:" is refused. Null (and no zones)
// when the file cannot be read or a fatal fault frees what was read.
CVPIList* LoadTriggerList(const char* path, int dataSet, CQMap* qmap, CVPList** outZones);
// LoadTriggerList of "DATA<dataSet>\triglist<number>.dat".
CVPIList* LoadTriggerListNum(int dataSet, int number, CQMap* qmap, CVPList** outZones);
// Delete every trigger (with its script) or zone, then the list; null is nothing.
void FreeTriggerList(CVPIList* list);
void FreeZoneList(CVPList* list);

// A trigger and a zone list taken out of play with the generation they were
// loaded under (CGame::triggerListSerial), owned until destroyed.
struct CTriggerLists {
  CTriggerLists() = default;
  ~CTriggerLists();
  CTriggerLists(const CTriggerLists&) = delete;
  CTriggerLists& operator=(const CTriggerLists&) = delete;

  std::uint32_t generation = 0;
  CVPIList* triggers = nullptr;
  CVPList* zones = nullptr;
};

// Whether a trigger of the list is running its script now.
bool TriggerListRunning(const CVPIList* list);

// "<save slot>\trigsave<number>.dat".
void MakeTrigSavePath(char* out, std::size_t size, int dataSet, int number);
// Writes the state of the list and the cell triggers: 1, or 0 when the file
// cannot be written. Number 0, or a map whose list failed to load, writes
// nothing and succeeds.
int SaveTriggerList(int dataSet, int number, CVPIList* triggers, CQMap* qmap);
// Marks trigger id DONE in the saved state of list number (of a map width x
// height cells) and, when it has REMOVE and a cell is given, clears that
// cell's trigger (removed then true): the end of a run whose map was saved
// while it ran. A list with no saved state, or without the trigger, stays
// as it is. 0 when the state cannot be read or written.
int SetSavedTriggerSpent(int dataSet, int number, int width, int height, std::uint16_t id, const int* cell,
                         bool* removed);
// Puts the saved state onto the freshly loaded list and quality map: 1 (also
// for number 0 and when no state was saved), 0 on any fault of the file.
int LoadSavedTriggerList(int dataSet, int number, CVPIList* triggers, CQMap* qmap);

}  // namespace orvel
