// Extended treasure tables: slots, the tagged reader shared by
// "treasureex.dat" and the inline tables of object lists, and the writer.
#include "world/treasure_ex_table.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"

namespace orvel {
namespace {

// Turns text lines into treasure tables and back. BodyReader parses both sources: given a list it
// starts a new table at each TABLE: line and files it under its id, without one it fills the
// single table it was handed. Parsed entries reach a table through Add, which turns SELECT weights
// into running totals, so a table needs Init and its type before the first entry. The writer
// undoes those totals by subtracting neighbours.
constexpr int kMaxSlots = 32767;

bool Is(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }

// Reads the body of a table list or of one inline table up to "END" (or the
// end of the file): TABLE: lines need a list, E:, S: and A: fill the current
// table. 1, or 0 after the failure's own line.
class BodyReader {
 public:
  // Everything passed in is borrowed. A null list means inline mode, where TABLE: lines fail; a
  // null table makes entry lines fail until a TABLE: line has supplied one.
  BodyReader(CDataFileReader& reader, CVPList* list, CTreasureExTable* table)
      : r_(reader), list_(list), table_(table) {}
  int Run() {
    while (const char* word = r_.NextKeyword()) {
      if (!*word) break;
      char key[16];
      // Copied because the handlers go on reading from the same reader. Cutting a long word to 15
      // characters cannot produce a false match, as the keywords compared are all shorter.
      std::snprintf(key, sizeof key, "%s", word);
      const bool end = Is(key, "END");
      int ok = 1;
      if (Is(key, "TABLE:")) {
        ok = Table();
      } else if (Is(key, "E:") || Is(key, "S:") || Is(key, "A:")) {
        ok = Entry(key[0]);
      }
      r_.SkipLine();
      // The END line itself never fails, so after a 0 the END is still ahead and SkipThroughEnd
      // can look for it.
      if (!ok) return 0;
      if (end) return 1;
    }
    return 1;
  }

 private:
  int Fail(const char* text) {
    PrintLineF("ERROR (LoadTreasureExDefs): %s", text);
    return 0;
  }
  int Table() {
    if (!list_) return Fail("List not defined");
    const char* rest = r_.ReadRestOfLine();
    int wideId = 0, used = 0, size = 0;
    // For "12 30 SELECT", used becomes 2 and ParseCount takes 30 from what follows. The id is
    // tested after wrapping, so 65536 becomes 0 and is refused.
    if (!rest || std::sscanf(rest, "%d%n", &wideId, &used) < 1 || !ParseCount(rest + used, &size) ||
        WrapCast<std::uint16_t>(wideId) == 0 || size < 1)
      return Fail("Invalid syntax in TABLE command");
    const std::uint16_t id = WrapCast<std::uint16_t>(wideId);  // the word the file stores
    char word[64] = "IND";
    // Steps over the size already parsed; when no type word follows, "IND" stays.
    std::sscanf(rest + used, "%*d %63s", word);
    std::unique_ptr<CTreasureExTable> table = MakeTable(size, word);
    if (!table) return 0;
    if (id > list_->GetCount()) return Fail("Could not add table to list");
    // A table written twice under one id replaces the first.
    FreeTreasureExTable(static_cast<CTreasureExTable*>(list_->Get(id)));
    // The list owns the table from here on, and table_ merely points at it for the entry lines
    // that follow. If the table just freed was the current one, table_ is stale until it is
    // reassigned.
    list_->Set(id, table.get());
    table_ = table.release();
    index_ = 0;
    return 1;
  }
  int Entry(char kind) {
    if (!table_) return Fail("Table not defined");
    auto entry = std::unique_ptr<CTreasureExEntry>(new (std::nothrow) CTreasureExEntry);
    if (!entry) return Fail("Could not create entry object");
    const char* rest = r_.ReadRestOfLine();
    if (!rest) return Fail("Invalid syntax for entry");
    if (kind == 'A') {
      // Chance and dice stay 0 for this kind, so Add refuses it in a SELECT table, where a
      // positive chance is required.
      entry->kind = kTreasureExA;
      int id = 0;
      // The word the file stores.
      if (std::sscanf(rest, "%d %d", &id, &entry->base) >= 1) entry->id = WrapCast<std::uint16_t>(id);
    } else {
      entry->kind = kind == 'S' ? kTreasureExS : kTreasureExE;
      int chance = 0, id = 0, count = 0, sides = 0;
      // "50 12 2 6 1" gives chance 50, id 12, two dice of six sides and base 1; numbers left off
      // the end stay 0.
      const int n = std::sscanf(rest, "%d %d %d %d %d", &chance, &id, &count, &sides, &entry->base);
      // The chance and id are the words the file stores, the chance read as signed.
      if (n >= 1) entry->chance = WrapCast<std::int16_t>(chance);
      if (n >= 2) entry->id = WrapCast<std::uint16_t>(id);
      // The dice bytes the file stores.
      entry->diceCount = WrapCast<std::uint8_t>(count);
      entry->diceSides = WrapCast<std::uint8_t>(sides);
    }
    // Slots are filled in file order from 0, and Add takes the entry over, freeing it if it is
    // refused.
    return table_->Add(index_++, std::move(entry));
  }

 public:
  std::unique_ptr<CTreasureExTable> MakeTable(int size, const char* typeWord) {
    auto table = std::unique_ptr<CTreasureExTable>(new (std::nothrow) CTreasureExTable);
    if (!table) {
      Fail("Could not create table object");
      return nullptr;
    }
    if (!table->Init(size)) {
      Fail("Could not init table");
      return nullptr;
    }
    // Must be set before any entry is added, since Add reads it to decide whether to accumulate
    // chances. A word that is neither known nor numeric, such as "select" in lower case, yields 0
    // and is refused.
    table->type = ParseTreasureTableType(typeWord);
    if (table->type == 0) {
      PrintLineF("ERROR (LoadTreasureExDefs): Invalid table type: %s", typeWord);
      return nullptr;
    }
    return table;
  }

 private:
  CDataFileReader& r_;
  CVPList* list_;
  CTreasureExTable* table_;
  int index_ = 0;
};

// Passes over the rest of an inline table that could not be read.
void SkipThroughEnd(CDataFileReader& reader) {
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    const bool end = Is(word, "END");
    reader.SkipLine();
    if (end) break;
  }
}

}  // namespace

int CTreasureExTable::Init(int n) {
  // The upper bound keeps n within the 16-bit size field.
  if (n < 1 || n > kMaxSlots) return 0;
  entries.reset(new (std::nothrow) std::unique_ptr<CTreasureExEntry>[n]);
  if (!entries) return 0;
  size = CheckedCast<std::int16_t>(n);
  total = 0;
  return 1;
}

// SELECT slots must be filled once each and in ascending order, because each stored chance builds
// on those before it. Weights 10, 20 and 30 are stored as 10, 30 and 60.
int CTreasureExTable::Add(int index, std::unique_ptr<CTreasureExEntry> entry) {
  if (!entry) return 0;
  if (index < 0 || index >= size) {
    PrintLine("ERROR (Add): Too many entries (increase table size)");
    return 0;
  }
  if (type == kTreasureTableSelect) {
    if (entry->chance <= 0) {
      PrintLine("ERROR (Add): Invalid chance for SELECT");
      return 0;
    }
    // The running totals are 16-bit: a larger sum would wrap and skew the picks.
    if (total + entry->chance > 32767) {
      PrintLine("ERROR (Add): Chances for SELECT add up to more than 32767");
      return 0;
    }
    total = SaturateCast<std::int16_t>(total + entry->chance);
    entry->chance = total;
  }
  entries[index] = std::move(entry);
  return 1;
}

const CTreasureExEntry* CTreasureExTable::Entry(int index) const {
  return entries && index >= 0 && index < size ? entries[index].get() : nullptr;
}

std::uint8_t ParseTreasureTableType(const char* word) {
  if (!word) return 0;
  if (Is(word, "IND")) return kTreasureTableInd;
  if (Is(word, "SELECT")) return kTreasureTableSelect;
  // The type byte the file stores.
  return WrapCast<std::uint8_t>(std::atoi(word));
}

CTreasureExTable* LoadTreasureExTable(CDataFileReader* reader) {
  if (!reader) return nullptr;
  const char* rest = reader->ReadRestOfLine();
  int size = 0;
  char word[64] = "IND";
  if (!rest || std::sscanf(rest, "%d %63s", &size, word) < 1 || size < 1) {
    reader->SkipLine();
    SkipThroughEnd(*reader);
    return nullptr;
  }
  BodyReader body(*reader, nullptr, nullptr);
  std::unique_ptr<CTreasureExTable> table = body.MakeTable(size, word);
  // Done before the null check because both paths need the reader past the header line.
  reader->SkipLine();
  if (!table) {
    SkipThroughEnd(*reader);
    return nullptr;
  }
  BodyReader entries(*reader, nullptr, table.get());
  // One bad line discards the whole table, including entries already added.
  if (!entries.Run()) {
    SkipThroughEnd(*reader);
    return nullptr;
  }
  return table.release();
}

int SaveTreasureExTable(std::FILE* file, const CTreasureExTable* table, const char* name) {
  if (!file || !table) {
    PrintLine("ERROR (SaveTreasureExTable): Missing parameter(s)");
    return 0;
  }
  if (table->size < 1) {
    PrintLineF("ERROR (SaveTreasureExTable): Invalid table; size is %d", table->size);
    return 0;
  }
  const bool select = table->type == kTreasureTableSelect;
  // The size written is the slot count, not the number of entries, so unused slots at the end
  // survive a reload. IND needs no word because the reader assumes it.
  std::fprintf(file, "%s: %d%s\n", name ? name : "TABLE", table->size, select ? " SELECT" : "");
  int previous = 0;
  for (int i = 0; i < table->size; ++i) {
    const CTreasureExEntry* e = table->Entry(i);
    if (!e) continue;
    if (e->kind == kTreasureExA) {
      std::fprintf(file, "A: %d %d\n", e->id, e->base);
      continue;
    }
    // A SELECT entry holds its running total; its own weight is written.
    int chance = e->chance;
    if (select) {
      // Stored totals 10, 30 and 60 come out as 10, 20 and 30, which Add accumulates again on
      // loading.
      chance = e->chance - previous;
      previous = e->chance;
    }
    std::fprintf(file, "%s: %d %d %d %d %d\n", e->kind == kTreasureExS ? "S" : "E", chance, e->id, e->diceCount,
                 e->diceSides, e->base);
  }
  std::fputs("END\n", file);
  return 1;
}

// Null is fine, which Table relies on when an id has no earlier table.
void FreeTreasureExTable(CTreasureExTable* table) { delete table; }

CVPList* LoadTreasureExDefs(const char* path) {
  DbgLog("Loading treasure (Ex) definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("WARNING: Could not open file: %s", path ? path : "");
    return nullptr;
  }
  CVPList* list = reader.LoadCreateCVPList(0);
  if (!list) {
    PrintLine("ERROR (LoadTreasureExDefs): Could not get list");
    return nullptr;
  }
  BodyReader body(reader, list, nullptr);
  // A single failed line drops the complete list, along with the tables already filed in it.
  if (!body.Run()) {
    PrintLine("ERROR (LoadTreasureExDefs): Failed");
    FreeTreasureExList(list);
    return nullptr;
  }
  return list;
}

CVPList* LoadTreasureExDefsDataFile(int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\treasureex.dat", dataSet);
  return LoadTreasureExDefs(path);
}

void FreeTreasureExList(CVPList* list) {
  if (!list) return;
  // Naming the type lets each table's destructor run and free its entries; this has to precede
  // deleting the list that holds the pointers.
  list->FreeContents<CTreasureExTable>();
  delete list;
}

}  // namespace orvel
