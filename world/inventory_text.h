// The text form of item collections shared by pc.dat and the map files: an
// "INV: n" line whose entries follow after "; ", more entries on "INVEX:"
// lines, sub-lines under an entry (CHARGES:, the V: and VNAME: lines of a
// vehicle item, SECCHECK), and for a container a closing "END". An entry is
// "list id, definition id, count".
#pragma once

#include <cstdint>
#include <cstdio>

namespace orvel {

class CDataFileReader;
class CIContainer;
class CItem;
class CVehicle;
class CVPLinkedList;
struct CVPLinkedListNode;
class CVPList;

// Whether the current line still takes entries ("; ") or the next entry
// starts a new "INVEX: " line.
enum class InvLineState : std::uint8_t { kOpen, kClosed };

// The entries to the line end, each into the slot of its list id (an
// earlier item of that id is replaced and freed). 0 on a definition id of 0
// or broken syntax; the last item read goes to outLast.
int LoadInventoryEntry(std::FILE* file, CVPList* list, CItem** outLast);
// The capacity (raised to minimum), the new list, and the entries of the
// line. 0 (nothing handed out) on failure.
int LoadInventoryOpenFile(std::FILE* file, CVPList** outList, CItem** outLast, int minimum);
// "INV: %d" with the slot count, every item's entry with its sub-lines. A
// null list writes nothing. 1.
int SaveInventoryOpenFile(std::FILE* file, const CVPList* list);
// One sub-line keyword (its rest of line is read from file) for last.
int LoadInventorySecEntries(const char* keyword, std::FILE* file, CItem* last);
void SaveInventoryEntry(InvLineState* state, std::FILE* file, const CItem* item);

// The entries to the line end, appended after *cursor (which then names the
// last node). 0 on any failure, the failed item destroyed.
int LoadLLInventoryEntry(std::FILE* file, CVPLinkedList* list, CItem** outLast, CVPLinkedListNode** cursor);
// The entries of the current line, then keyword lines until "END".
int LoadLLInventoryOpenFile(CDataFileReader* reader, CVPLinkedList* list);
int SaveLLInventoryOpenFile(std::FILE* file, const CVPLinkedList* list);
// "INV: weight" has just been read up to the keyword: the weight, then the
// entries. Null on failure (the container destroyed).
CIContainer* LoadContainerEntries(CDataFileReader* reader);
int SaveContainerEntries(std::FILE* file, const CIContainer* container);

// A vehicle from the rest of the line: list id, definition id, x, y, hp.
// 0 (and nothing handed out) for a definition id of 0 or broken syntax.
int LoadVehicleObject(std::FILE* file, CVehicle** out);
// "V: %d %d %d %d %d".
int SaveVehicleObject(std::FILE* file, const CVehicle* vehicle);
// "VNAME: " and the name in double quotes, when the vehicle has a name.
int SaveVehicleName(std::FILE* file, const CVehicle* vehicle);

}  // namespace orvel
