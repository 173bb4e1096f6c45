/*
 * Reads and writes items as lines of text in two forms: slot lists, where an entry's list id picks
 * the slot, and linked lists, where entries keep the order of the text. Both loaders cut a line up
 * through ForEachEntry and differ in what they do with each entry. The last item read is carried
 * along, because a sub-line such as CHARGES: names no item and belongs to the entry before it.
 * Both savers go through SaveInventoryEntry, which tracks in an InvLineState whether the line can
 * take another entry. Loaded items have no definition yet; BindItem attaches it afterwards.
 */
#include "world/inventory_text.h"

#include <cstring>
#include <memory>
#include <string>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/i_container.h"
#include "world/item.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// One parsed entry, already cut to the widths CItem stores: "3 17 5" is list id 3, definition 17,
// count 5.
struct Entry {
  std::uint16_t listId = 0;
  std::uint16_t defId = 0;
  std::int32_t count = 0;
};

// The rest of the current line, copied out of the shared buffer.
std::string RestOfLine(std::FILE* file) {
  const char* rest = FReadRestOfLine(file);
  return rest ? std::string(rest) : std::string();
}

// Splits the entries of a line at ";"; empty pieces (before the first ";"
// of an "INV:" line) are passed over. Stops at the first piece that does not
// read as an entry, handing it out in bad.
template <class Fn>
bool ForEachEntry(const std::string& text, std::string* bad, Fn&& fn) {
  size_t start = 0;
  // With <=, a text ending in ";" yields one last empty piece, which is passed over. Once end is
  // the text's size, start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.find_first_not_of(" \t\r") == std::string::npos) continue;
    Entry e;
    int listId = 0, defId = 0, count = 0;
    // Text after the third number is ignored, while "3 17" stops the line. The piece holds a
    // non-blank character here, so bad is not empty after a syntax error.
    if (std::sscanf(piece.c_str(), "%d %d %d", &listId, &defId, &count) != 3) {
      *bad = piece;
      return false;
    }
    // The ids are the words the file stores.
    e.listId = WrapCast<std::uint16_t>(listId);
    e.defId = WrapCast<std::uint16_t>(defId);
    e.count = count;
    // A callback that refuses an entry ends the line with bad untouched. The callers rely on this
    // to tell a refusal, whose message is already printed, from broken syntax.
    if (!fn(e)) return false;
  }
  return true;
}

// Fills just what an entry holds: def stays null, charges 0 and no object is owned until sub-lines
// and binding supply them.
std::unique_ptr<CItem> MakeItem(const Entry& e) {
  auto item = std::make_unique<CItem>();
  item->listId = e.listId;
  item->defId = e.defId;
  item->count = e.count;
  return item;
}

}  // namespace

int LoadInventoryEntry(std::FILE* file, CVPList* list, CItem** outLast) {
  if (!file || !list) return 0;
  std::string bad;
  bool ok = ForEachEntry(RestOfLine(file), &bad, [&](const Entry& e) {
    // A definition id of 0 gives up the rest of the line, but items stored from earlier entries
    // stay in the list.
    if (e.defId == 0) {
      PrintLine("ERROR: Must define type ID");
      return false;
    }
    // A list id outside 1..GetCount() costs only its own entry: with 10 slots, id 11 is reported
    // and the loop goes on.
    if (e.listId == 0 || e.listId > list->GetCount()) {
      PrintLineF("ERROR (LoadInventoryEntry): Could not load item %d", e.listId);
      return true;
    }
    // GetByIndex counts from 0 and Set from 1, so id 3 frees index 2 and then fills slot 3. The
    // cast is needed for ~CItem to run, and until Set the slot still holds the freed pointer.
    delete static_cast<CItem*>(list->GetByIndex(e.listId - 1));
    CItem* item = MakeItem(e).release();
    list->Set(e.listId, item);
    if (outLast) *outLast = item;
    return true;
  });
  if (!ok && !bad.empty()) PrintLineF("ERROR (LoadInventoryEntry): Invalid syntax: %s", bad.c_str());
  return ok ? 1 : 0;
}

int LoadInventoryOpenFile(std::FILE* file, CVPList** outList, CItem** outLast, int minimum) {
  int capacity = 0;
  if (!file || !outList || !ReadCount(file, &capacity)) return 0;
  // Raised before the bound check, so the check covers the size really used: a count of 5 with a
  // minimum of 30 gives 30 slots.
  if (capacity < minimum) capacity = minimum;
  auto list = std::make_unique<CVPList>();
  if (!IsBoundedCount(capacity) || !list->Init(capacity)) return 0;
  CItem* last = nullptr;
  if (!LoadInventoryEntry(file, list.get(), &last)) {
    // Entries before the failing one are already in the list, so they are freed as CItem before
    // the list itself goes.
    list->FreeContents<CItem>();
    return 0;
  }
  // Set only on success, so the caller gets no pointer to a freed item; it is null when the line
  // stored nothing.
  if (outLast) *outLast = last;
  *outList = list.release();
  return 1;
}

void SaveInventoryEntry(InvLineState* state, std::FILE* file, const CItem* item) {
  if (!state || !file || !item) return;
  // Two plain items give "; 1 5 2; 2 6 1" on one line. If the first has a sub-line, the second
  // starts afresh as "INVEX: 2 6 1".
  std::fputs(*state == InvLineState::kOpen ? "; " : "INVEX: ", file);
  *state = InvLineState::kOpen;
  std::fprintf(file, "%d %d %d", item->listId, item->defId, item->count);
  std::uint16_t defCharges = item->def ? item->def->charges : 0;
  // Charges that are 0 or equal the definition's get no line. An unbound item compares against 0,
  // so its non-zero charges are written.
  if (item->charges != defCharges && item->charges != 0) {
    std::fprintf(file, "\nCHARGES: %d\n", item->charges);
    *state = InvLineState::kClosed;
  }
  // V: has to come before VNAME:, because the loader refuses a name for an item without a vehicle.
  if (const CVehicle* vehicle = item->GetVehicle()) {
    std::fputc('\n', file);
    SaveVehicleObject(file, vehicle);
    SaveVehicleName(file, vehicle);
    *state = InvLineState::kClosed;
  }
  if (item->itemFlags & CItem::kSecCheck) {
    std::fputs("\nSECCHECK\n", file);
    *state = InvLineState::kClosed;
  }
}

int SaveInventoryOpenFile(std::FILE* file, const CVPList* list) {
  if (!file || !list) return 1;
  std::fprintf(file, "INV: %d", list->GetCount());
  InvLineState state = InvLineState::kOpen;
  // Empty slots arrive as null and write nothing; the list id in each entry brings the items back
  // to their slots.
  for (int i = 0; i < list->GetCount(); ++i)
    SaveInventoryEntry(&state, file, static_cast<const CItem*>(list->GetByIndex(i)));
  // In the closed state the last sub-line has already written its newline.
  if (state == InvLineState::kOpen) std::fputc('\n', file);
  return 1;
}

int LoadInventorySecEntries(const char* keyword, std::FILE* file, CItem* last) {
  if (!keyword) return 0;
  bool vname = std::strcmp(keyword, "VNAME:") == 0;
  bool known = vname || std::strcmp(keyword, "CHARGES:") == 0 || std::strcmp(keyword, "V:") == 0 ||
               std::strcmp(keyword, "SECCHECK") == 0;
  // An unknown keyword counts as success and its rest of line stays unread, for the caller to
  // skip.
  if (!known) return 1;
  if (!last || (vname && !last->GetVehicle())) {
    PrintLine("ERROR (LoadInventorySecEntries): Failed");
    return 0;
  }
  if (std::strcmp(keyword, "CHARGES:") == 0) {
    int charges = 0;
    // The word the file stores.
    if (std::sscanf(RestOfLine(file).c_str(), "%d", &charges) == 1) last->charges = WrapCast<std::uint16_t>(charges);
  } else if (std::strcmp(keyword, "V:") == 0) {
    CVehicle* vehicle = nullptr;
    if (!LoadVehicleObject(file, &vehicle)) {
      PrintLine("ERROR (LoadInventorySecEntries): Failed");
      return 0;
    }
    // The item takes ownership and frees what it held, so a second V: line replaces the first
    // vehicle together with its name.
    last->SetVehicle(vehicle);
  } else if (vname) {
    last->GetVehicle()->name.reset(FReadQuotedString(file));
  } else {
    last->itemFlags |= CItem::kSecCheck;
  }
  return 1;
}

int LoadLLInventoryEntry(std::FILE* file, CVPLinkedList* list, CItem** outLast, CVPLinkedListNode** cursor) {
  const char* missing = !file ? "file handle" : !list ? "inventory list" : !outLast ? "last item pointer"
                        : !cursor ? "current node pointer" : nullptr;
  if (missing) {
    PrintLineF("ERROR (LoadLLInventoryEntry): Missing parameter (%s)", missing);
    return 0;
  }
  std::string bad;
  bool ok = ForEachEntry(RestOfLine(file), &bad, [&](const Entry& e) {
    if (e.defId == 0) {
      PrintLine("ERROR (LoadLLInventoryEntry): Must define type ID");
      return false;
    }
    // Held by the unique_ptr until its node is confirmed, so both failures below destroy the item.
    std::unique_ptr<CItem> item = MakeItem(e);
    if (!list->AddPos(item.get(), *cursor)) {
      PrintLine("ERROR (LoadLLInventoryEntry): Could not add item to list");
      return false;
    }
    // The new node is looked up behind the cursor, or at the head when the cursor is null.
    // Comparing its pointer proves it carries this item before the cursor moves on to it.
    CVPLinkedListNode* node = *cursor ? (*cursor)->next : list->GetHead();
    if (!node || node->pointer != item.get()) {
      PrintLine("ERROR (LoadLLInventoryEntry): AddPos did not generate a new node");
      return false;
    }
    *cursor = node;
    *outLast = item.release();
    return true;
  });
  if (!ok && !bad.empty()) PrintLineF("ERROR (LoadLLInventoryEntry): Invalid syntax: %s", bad.c_str());
  return ok ? 1 : 0;
}

int LoadLLInventoryOpenFile(CDataFileReader* reader, CVPLinkedList* list) {
  if (!reader) {
    PrintLine("ERROR (LoadLLInventoryOpenFile): Missing parameter (loader object)");
    return 0;
  }
  if (!list) {
    PrintLine("ERROR (LoadLLInventoryOpenFile): Missing parameter (inventory list)");
    return 0;
  }
  std::FILE* file = reader->GetFile();
  if (!file) {
    PrintLine("ERROR (LoadLLInventoryOpenFile): File not opened");
    return 0;
  }
  CItem* last = nullptr;
  // Starting at the last node appends the entries behind those the list already holds. last and
  // cursor then live across lines, so INVEX: entries continue the same chain.
  CVPLinkedListNode* cursor = list->GetLast();
  if (!LoadLLInventoryEntry(file, list, &last, &cursor)) return 0;
  reader->SkipLine();
  while (const char* word = reader->NextKeyword()) {
    if (!*word) break;
    std::string keyword = word;
    if (keyword == "END") {
      reader->SkipLine();
      return 1;
    }
    int ok = keyword == "INVEX:" ? LoadLLInventoryEntry(file, list, &last, &cursor)
                                 : LoadInventorySecEntries(keyword.c_str(), file, last);
    // Items appended so far stay in the list; LoadContainerEntries frees them by destroying its
    // container.
    if (!ok) return 0;
    reader->SkipLine();
  }
  // The end of the file closes the container as END does.
  return 1;
}

int SaveLLInventoryOpenFile(std::FILE* file, const CVPLinkedList* list) {
  if (!file || !list) return 1;
  // Open from the start, because the caller has left "INV: " and a number on the line: weight 50
  // and one item give "INV: 50; 0 17 3", then END on its own line.
  InvLineState state = InvLineState::kOpen;
  for (CVPLinkedListNode* n = list->GetHead(); n; n = n->next)
    SaveInventoryEntry(&state, file, static_cast<const CItem*>(n->pointer));
  if (state == InvLineState::kOpen) std::fputc('\n', file);
  std::fputs("END\n", file);
  return 1;
}

CIContainer* LoadContainerEntries(CDataFileReader* reader) {
  if (!reader) {
    PrintLine("ERROR (LoadContainerEntries): Missing loader object");
    return nullptr;
  }
  auto container = std::make_unique<CIContainer>();
  if (!container->Init()) {
    PrintLine("ERROR (LoadContainerEntries): Could not init object");
    return nullptr;
  }
  // For a container the number after "INV:" is its weight, not a slot count; it must be read
  // before the entries on the same line.
  if (!reader->ReadInt(&container->weight)) {
    PrintLine("ERROR (LoadContainerEntries): Could not read weight");
    return nullptr;
  }
  if (!LoadLLInventoryOpenFile(reader, container->items.get())) return nullptr;
  return container.release();
}

int SaveContainerEntries(std::FILE* file, const CIContainer* container) {
  if (!file) {
    PrintLine("ERROR (SaveContainerEntries): Missing parameter (file handle)");
    return 0;
  }
  if (!container) {
    PrintLine("ERROR (SaveContainerEntries): Missing parameter (container object)");
    return 0;
  }
  std::fprintf(file, "INV: %d", container->weight);
  return SaveLLInventoryOpenFile(file, container->items.get());
}

int LoadVehicleObject(std::FILE* file, CVehicle** out) {
  if (!file || !out) return 0;
  std::string rest = RestOfLine(file);
  // Defaults for the fields a short line leaves out: "V: 4 12" gives a vehicle at -1, -1 with 0
  // hit points. The two ids are required.
  int wide[5] = {0, 0, -1, -1, 0};
  int n = std::sscanf(rest.c_str(), "%d %d %d %d %d", &wide[0], &wide[1], &wide[2], &wide[3], &wide[4]);
  if (n < 2) return 0;
  // The words the file stores, the cell and hit points read as signed.
  const std::uint16_t listId = WrapCast<std::uint16_t>(wide[0]), defId = WrapCast<std::uint16_t>(wide[1]);
  const std::int16_t x = WrapCast<std::int16_t>(wide[2]), y = WrapCast<std::int16_t>(wide[3]);
  const std::int16_t hp = WrapCast<std::int16_t>(wide[4]);
  if (defId == 0) {
    PrintLine("ERROR: Must define type ID");
    return 0;
  }
  // Allocated after the last check, so a return of 0 leaves nothing to free and *out unchanged.
  auto* vehicle = new CVehicle;
  vehicle->listId = listId;
  vehicle->defId = defId;
  vehicle->x = x;
  vehicle->y = y;
  vehicle->hp = hp;
  *out = vehicle;
  return 1;
}

int SaveVehicleObject(std::FILE* file, const CVehicle* v) {
  if (!file || !v) return 0;
  std::fprintf(file, "V: %d %d %d %d %d\n", v->listId, v->defId, v->x, v->y, v->hp);
  return 1;
}

int SaveVehicleName(std::FILE* file, const CVehicle* v) {
  if (!file || !v) return 0;
  if (v->name) std::fprintf(file, "VNAME: \"%s\"\n", v->name.get());
  return 1;
}

}  // namespace orvel
