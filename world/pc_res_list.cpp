/*
 * Keeps the player's resistances in a singly linked list that owns its entries, which are items,
 * point definitions or point pools. Several definitions may draw on one pool through a plain
 * pointer, and the pool counts them in itemOrUses, so removal has to keep links and counts in
 * step. The free functions remove used-up entries, limit new points and print the list. In pc.dat
 * the list is one line, where a link to a pool is written as the pool's position counted from 1.
 */
#include "world/pc_res_list.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/keyword_tables.h"
#include "world/line_fields.h"

namespace orvel {

CPCResList::~CPCResList() {
  while (head_) {
    CPCResEntry* next = head_->next;
    delete head_;
    head_ = next;
  }
}

CPCResEntry* CPCResList::AddHead() { return AddAfter(nullptr); }

// A null entry means the front of the list. Taking the link by reference, either head_ or the next
// of entry, lets one piece of code serve both cases. The list owns the new entry; null means no
// memory.
CPCResEntry* CPCResList::AddAfter(CPCResEntry* entry) {
  auto* added = new (std::nothrow) CPCResEntry;
  if (!added) return nullptr;
  CPCResEntry*& link = entry ? entry->next : head_;
  added->next = link;
  link = added;
  return added;
}

// Positions start at 1 and 0 means not in the list. The pointer is only compared, so this also
// serves as a membership test.
int CPCResList::GetPos(const CPCResEntry* entry) const {
  int position = 1;
  for (const CPCResEntry* e = head_; e; e = e->next, ++position)
    if (e == entry) return position;
  return 0;
}

// Position 1 is the head: the count drops to 0 at once and nothing is stepped over. Position 3
// makes two steps. A position past the end gives null.
CPCResEntry* CPCResList::GetAt(int position) const {
  if (position < 1) return nullptr;
  CPCResEntry* e = head_;
  while (e && --position > 0) e = e->next;
  return e;
}

CPCResEntry* CPCResList::FindByResID(std::uint16_t resId) const {
  CPCResEntry* e = head_;
  while (e && e->resId != resId) e = e->next;
  return e;
}

// Walking the links instead of the entries lets the head be unhooked like the others. The use
// count of a pool that entry drew on is not lowered here; RemoveDecRefUsage does that.
int CPCResList::Remove(CPCResEntry* entry) {
  for (CPCResEntry** link = &head_; *link; link = &(*link)->next) {
    if (*link != entry) continue;
    *link = entry->next;
    // Entries that drew on the removed one lose their link before it is deleted, so none is left
    // pointing at freed memory.
    for (CPCResEntry* e = head_; e; e = e->next)
      if (e->pool == entry) e->pool = nullptr;
    delete entry;
    return 1;
  }
  return 0;
}

// Returns 1 when at least one entry went, not how many. next is taken first because Remove deletes
// e.
int CPCResList::RemoveItemEntries(std::uint16_t itemId) {
  int removed = 0;
  for (CPCResEntry* e = head_; e;) {
    CPCResEntry* next = e->next;
    if (e->kind == kPCResItem && e->itemOrUses == itemId) removed = Remove(e);
    e = next;
  }
  return removed;
}

// An item entry uses the shared fields its own way: itemOrUses holds the item id, amount the
// charges and repItemOrTRID the replacement item.
CPCResEntry* CPCResList::AddItemEntry(std::uint16_t resId, std::uint8_t chance, std::uint16_t itemId,
                                      std::int16_t charges, std::uint16_t repItem) {
  CPCResEntry* e = AddHead();
  if (!e) return nullptr;
  e->kind = kPCResItem;
  e->resId = resId;
  e->chance = chance;
  e->itemOrUses = itemId;
  e->amount = charges;
  e->repItemOrTRID = repItem;
  return e;
}

namespace {

// RemoveDecRefUsage and RemovePPoolAndRefs, keeping the pool that a new
// entry is about to draw on.
int DecRefUsage(CPCResList* list, CPCResEntry* entry, const CPCResEntry* keep) {
  // The pool goes before the entry, whose link Remove then clears. With a count of 1 the pool
  // drops to 0 and is removed, unless it is keep; with 2 it stays with 1. The test above 0 stops
  // the unsigned count from wrapping.
  if (entry->kind == kPCResPDef && entry->pool) {
    CPCResEntry* pool = entry->pool;
    if (pool->itemOrUses > 0) --pool->itemOrUses;
    if (pool->itemOrUses == 0 && pool != keep && !list->Remove(pool)) {
      PrintLine("ERROR (RemoveDecRefUsage): Remove of referenced pool failed");
      return 0;
    }
  }
  if (!list->Remove(entry)) {
    PrintLine("ERROR (RemoveDecRefUsage): Remove failed");
    return 0;
  }
  return 1;
}

int PoolAndRefs(CPCResList* list, CPCResEntry* pool, bool keepPool) {
  // Membership is checked first, so a pointer that is not in this list is refused before it is
  // read.
  if (!list->GetPos(pool)) {
    PrintLine("ERROR (RemovePPoolAndRefs): Remove failed");
    return 0;
  }
  for (CPCResEntry* e = list->GetHead(); e;) {
    CPCResEntry* next = e->next;
    if (e->kind == kPCResPDef && e->pool == pool) list->Remove(e);
    e = next;
  }
  // Its users are all gone, so a kept pool starts again from a count of 0.
  if (keepPool) {
    pool->itemOrUses = 0;
    return 1;
  }
  return list->Remove(pool);
}

}  // namespace

// Allows one point definition for each resId. An old one with a higher chance wins and null is
// returned: old 50 against new 40 is refused, while new 50 replaces it. If the old one has a pool
// and the same nonzero trid, the pool and all its users go; otherwise only the old entry goes,
// with its pool if it was the last user.
CPCResEntry* CPCResList::AddPDef(std::uint16_t resId, std::uint8_t chance, std::int16_t points, std::uint16_t trid,
                                 CPCResEntry* pool) {
  CPCResEntry* old = head_;
  while (old && !(old->kind == kPCResPDef && old->resId == resId)) old = old->next;
  if (old) {
    if (old->chance > chance) return nullptr;
    // The pool the new entry draws on stays, even when the old entry was
    // its last user or the set made with it goes.
    if (old->pool && trid != 0 && trid == old->repItemOrTRID)
      PoolAndRefs(this, old->pool, old->pool == pool);
    else
      DecRefUsage(this, old, pool);
  }
  CPCResEntry* e = AddHead();
  if (!e) return nullptr;
  e->kind = kPCResPDef;
  e->resId = resId;
  e->amount = points;
  e->chance = chance;
  e->repItemOrTRID = trid;
  // Linking and counting belong together: DecRefUsage removes a pool when this count falls to 0.
  if (pool) {
    e->pool = pool;
    ++pool->itemOrUses;
  }
  return e;
}

CPCResEntry* CPCResList::AddPPool(std::int16_t points) {
  CPCResEntry* e = AddHead();
  if (!e) return nullptr;
  e->kind = kPCResPPool;
  e->amount = points;
  return e;
}

int CPCResList::GetPointTotal(std::uint16_t trid) const {
  // Any number of pools may hold more together than an int: held at its limits.
  std::int64_t sum = 0;
  // A definition with a pool is not added, because its points are those of the pool and would
  // count twice. A nonzero trid leaves out the point entries that carry it. A pool of 10 with two
  // users and a lone definition of 4 give 5 x 14 = 70.
  for (const CPCResEntry* e = head_; e; e = e->next) {
    if (trid != 0 && e->repItemOrTRID == trid && e->kind != kPCResItem) continue;
    if (e->kind == kPCResPPool || (e->kind == kPCResPDef && !e->pool)) sum += e->amount;
  }
  return SaturateCast<int>(5 * sum);
}

// Item entries are left alone, since they keep the replacement item in the same field.
void CPCResList::SetTRID(CPCResEntry* entry, std::uint16_t trid) {
  if (entry && (entry->kind == kPCResPDef || entry->kind == kPCResPPool)) entry->repItemOrTRID = trid;
}

std::uint16_t CPCResList::GetTRID(const CPCResEntry* entry) const {
  return entry && (entry->kind == kPCResPDef || entry->kind == kPCResPPool) ? entry->repItemOrTRID : 0;
}

// Removes definitions and pools alike and keeps the items. Use counts need no care, as the pools
// go too. The result is 1 when something was removed.
int CPCResList::RemovePointEntries() {
  int removed = 0;
  for (CPCResEntry* e = head_; e;) {
    CPCResEntry* next = e->next;
    if (e->kind == kPCResPDef || e->kind == kPCResPPool) {
      // Removing a pool clears the links to it, never the next entry.
      removed = Remove(e);
    }
    e = next;
  }
  return removed;
}

int RemoveDecRefUsage(CPCResList* list, CPCResEntry* entry) {
  if (!list || !entry) return 0;
  // With no pool to keep, a pool that loses its last user is removed along with the entry.
  return DecRefUsage(list, entry, nullptr);
}

int RemovePPoolAndRefs(CPCResList* list, CPCResEntry* pool) {
  if (!list || !pool) return 0;
  return PoolAndRefs(list, pool, false);
}

// Having nothing to do counts as success: a missing list or pool, or a pool with points left,
// gives 1.
int RemoveEmptyPPool(CPCResList* list, CPCResEntry* pool) {
  if (!list || !pool || pool->amount > 0) return 1;
  return RemovePPoolAndRefs(list, pool);
}

// For use after points were spent. With a pool, the pool's points decide, and an empty one takes
// all its users along; without one, the entry's own points decide. The entry may therefore be gone
// on return.
void RemoveUsedPCRes(CPCResList* list, CPCResEntry* entry) {
  if (!list || !entry || entry->kind != kPCResPDef) return;
  if (entry->pool) {
    if (entry->pool->kind == kPCResPPool) RemoveEmptyPPool(list, entry->pool);
  } else if (entry->amount < 1) {
    list->Remove(entry);
  }
}

// The total and the maximum are in units of five per point, as in GetPointTotal. With 40 of 100
// there is room for 60 / 5 = 12 points, so 20 are cut to 12; with 97 of 100 the division gives 0.
std::int16_t CapPCResPoints(int currentTotal, int points, int maximum) {
  if (currentTotal >= maximum) return 0;
  const std::int64_t room = (std::int64_t{maximum} - currentTotal) / 5;
  return SaturateCast<std::int16_t>(points < room ? points : room);
}

int CheckCreatePCResList(std::unique_ptr<CPCResList>* place) {
  if (!place) {
    PrintLine("ERROR (CheckCreatePCResList): Missing param(s)");
    return 0;
  }
  // A list that exists is kept with its entries.
  if (*place) return 1;
  place->reset(new (std::nothrow) CPCResList);
  if (!*place) {
    PrintLine("ERROR (CheckCreatePCResList): Could not create list");
    return 0;
  }
  return 1;
}

void PrintPCResList(const CPCResList* list) {
  for (const CPCResEntry* e = list ? list->GetHead() : nullptr; e; e = e->next) {
    switch (e->kind) {
      case kPCResItem:
        PrintF("ITEM: ResID: %d  Chance: %d  ID: %d", e->resId, e->chance, e->itemOrUses);
        if (e->amount)
          PrintLineF("  Charges: %d  RepItem: %d", e->amount, e->repItemOrTRID);
        else
          PrintNewLine();
        // Skips the TRID output after the switch, because for an item that field is the
        // replacement item.
        continue;
      case kPCResPDef:
        // With a pool, amount is the points one use takes and the pool holds the store. Without
        // one, amount is the store itself and a use takes 1.
        if (e->pool)
          PrintF("POINTDEF: ResID: %d  Chance: %d  UsePoints: %d  Points: %d (pool)", e->resId, e->chance, e->amount,
                 e->pool->amount);
        else
          PrintF("POINTDEF: ResID: %d  Chance: %d  UsePoints: 1  Points: %d", e->resId, e->chance, e->amount);
        break;
      case kPCResPPool: PrintF("POINTPOOL: Points: %d", e->amount); break;
      default: PrintLine("UNKNOWN"); continue;
    }
    if (e->repItemOrTRID)
      PrintLineF("  TRID: %d", e->repItemOrTRID);
    else
      PrintNewLine();
  }
}

int PrintChargeBasedPCRes(const CPCResList* list) {
  bool first = true;
  for (const CPCResEntry* e = list ? list->GetHead() : nullptr; e; e = e->next) {
    if (e->kind != kPCResPDef) continue;
    // The heading is printed only once a point definition turns up, so a list without one prints
    // nothing.
    if (first) PrintLine("Charge-based resistances:");
    first = false;
    if (e->pool)
      PrintLineF(" Type: %d  Chance: %d  Points: %d %d (pool)", e->resId, e->chance, e->amount, e->pool->amount);
    else
      PrintLineF(" Type: %d  Chance: %d  Points: 1 %d", e->resId, e->chance, e->amount);
  }
  return 1;
}

namespace {

// The pair keys of an entry and the field each sets.
enum class Field { kResId, kChance, kItemOrUses, kRepOrTRID, kAmount, kRef };
struct PairKey {
  const char* key;
  Field field;
};
// Several keys set the same field because its meaning depends on the kind of the entry. The reader
// does not check that key and kind fit together.
constexpr PairKey kPairKeys[] = {
    {"RI", Field::kResId},      {"CH", Field::kChance},    {"I", Field::kItemOrUses},
    {"UC", Field::kItemOrUses}, {"REP", Field::kRepOrTRID}, {"TR", Field::kRepOrTRID},
    {"CRG", Field::kAmount},    {"UPT", Field::kAmount},   {"PT", Field::kAmount},
    {"REF", Field::kRef}};

const PairKey* FindPairKey(const char* word) {
  for (const PairKey& p : kPairKeys)
    if (std::strcmp(p.key, word) == 0) return &p;
  return nullptr;
}

int Fail(const char* text) {
  PrintLine(text);
  return 0;
}

int ReadResEntries(std::FILE* file, CPCResList* list) {
  // References are settled after the whole line is read, since a pool may stand behind its users:
  // AddPDef puts new entries at the front, ahead of a pool made earlier.
  std::vector<std::pair<CPCResEntry*, std::int32_t>> refs;
  CPCResEntry* last = nullptr;
  CPCResEntry* entry = nullptr;
  for (;;) {
    // A semicolon only closes the entry. The next one is made when a word follows, so doubled or
    // trailing semicolons add no empty entries.
    if (ReadLineSemicolon(file)) {
      entry = nullptr;
      continue;
    }
    char* word = ReadLineToken(file);
    if (!word) break;
    const PairKey* pair = FindPairKey(word);
    if (!entry) {
      // Entries are appended in file order, which the positions given by REF depend on.
      entry = list->AddAfter(last);
      if (!entry) return Fail("ERROR (LoadPCResListOpenFile): Failed to create list");
      last = entry;
      // The first word of an entry is its kind (left out when it is 0).
      if (!pair) {
        entry->kind = ParsePCResType(word);
        continue;
      }
    }
    if (!pair) {
      PrintLineF("ERROR (LoadPCResListOpenFile): Invalid token: %s", word);
      return 0;
    }
    std::int32_t value = 0;
    if (!ReadLineNumber(file, &value)) {
      if (pair->field == Field::kRef) return Fail("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
      PrintLineF("ERROR (LoadPCResListOpenFile %s): Missing parameter", pair->key);
      return 0;
    }
    switch (pair->field) {
      // The words and byte the file stores.
      case Field::kResId: entry->resId = WrapCast<std::uint16_t>(value); break;
      case Field::kChance: entry->chance = WrapCast<std::uint8_t>(value); break;
      case Field::kItemOrUses: entry->itemOrUses = WrapCast<std::uint16_t>(value); break;
      case Field::kRepOrTRID: entry->repItemOrTRID = WrapCast<std::uint16_t>(value); break;
      case Field::kAmount: entry->amount = WrapCast<std::int16_t>(value); break;
      case Field::kRef:
        if (value < 1) return Fail("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
        refs.emplace_back(entry, value);
        break;
    }
  }
  // A reference names a pool entry of this same line.
  for (auto& [user, position] : refs) {
    // The link is set without raising the pool's count, as that is read from the pool's own UC
    // key. A position past the end or one that is not a pool fails the whole line.
    CPCResEntry* pool = list->GetAt(position);
    if (!pool || pool->kind != kPCResPPool || pool == user)
      return Fail("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
    user->pool = pool;
  }
  return 1;
}

void WriteField(std::FILE* file, const char* key, int value) {
  if (value) std::fprintf(file, " %s %d", key, value);
}

}  // namespace

// The old list is dropped at the start and a partly read one at the end, so after a failure the
// caller holds no list.
int LoadPCResListOpenFile(std::FILE* file, std::unique_ptr<CPCResList>& list) {
  list.reset();
  if (!file) return Fail("ERROR (LoadPCResListOpenFile): Missing parameter(s)");
  list.reset(new (std::nothrow) CPCResList);
  if (!list) return Fail("ERROR (LoadPCResListOpenFile): Failed to create list");
  if (ReadResEntries(file, list.get())) return 1;
  list.reset();
  return 0;
}

int SavePCResListOpenFile(std::FILE* file, const CPCResList* list) {
  if (!file || !list) return Fail("ERROR (SavePCResListOpenFile): Missing parameter(s)");
  // An empty list writes no line and is still a success.
  if (!list->GetHead()) return 1;
  std::fputs("RESIST:", file);
  for (const CPCResEntry* e = list->GetHead(); e; e = e->next) {
    if (e != list->GetHead()) std::fputc(';', file);
    if (e->kind) {
      if (const char* name = GetPCResTypeName(e->kind))
        std::fprintf(file, " %s", name);
      else
        std::fprintf(file, " %d", e->kind);
    }
    WriteField(file, "RI", e->resId);
    WriteField(file, "CH", e->chance);
    if (e->kind == kPCResItem) WriteField(file, "I", e->itemOrUses);
    if (e->kind == kPCResPPool) WriteField(file, "UC", e->itemOrUses);
    // The key names follow the kind, as the fields are shared. A definition with resId 7, chance
    // 50 and 2 points a use, ahead of its pool of 10, gives "RI 7 CH 50 UPT 2 REF 2" and then "UC
    // 1 PT 10", each after its kind.
    WriteField(file, e->kind == kPCResItem ? "REP" : "TR", e->repItemOrTRID);
    const char* amountKey = e->kind == kPCResItem ? "CRG" : (e->kind == kPCResPDef && e->pool) ? "UPT" : "PT";
    WriteField(file, amountKey, e->amount);
    if (e->pool) WriteField(file, "REF", list->GetPos(e->pool));
  }
  std::fputc('\n', file);
  return 1;
}

}  // namespace orvel
