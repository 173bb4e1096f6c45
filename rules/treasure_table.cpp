// Reading "treasure.dat": the first word of each line is its keyword and
// the rest of that line its values; lines of other words are passed over.
#include "rules/treasure_table.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/count_reader.h"
#include "framework/data_file_reader.h"
#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"

namespace orvel {
namespace {

// Exact comparison, so a keyword counts only with its colon and in capitals.
bool Is(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }

// Gives the load's failure result, so each error path can report and leave in one statement.
int Fail(const char* text) {
  PrintLineF("ERROR (LoadTreasureDefs): %s", text);
  return 0;
}

// The list being built: freed with its tables unless handed out.
struct ListBuild {
  // Stays null until a LIST: line and is cleared again at hand-over. Each early return in between
  // frees the half-built list through the destructor.
  CVPList* list = nullptr;
  ~ListBuild() { FreeTreasureList(list); }
};

}  // namespace

int CTreasureEntry::Roll() const {
  // A chance of 30 yields the item on rolls 1 to 30; 0 yields nothing, and 100 passes each roll.
  if (RandomInt(1, 100) > chance) return 0;
  return DiceRoll(diceCount, diceSides, diceBase);
}

int LoadTreasureDefs(CVPList** outList, const char* path) {
  if (!outList) return 0;
  *outList = nullptr;
  DbgLog("Loading treasure definitions");
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  ListBuild b;
  CTreasureTable* table = nullptr;
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    // The longest keyword has six characters, so cutting a longer word to 15 cannot turn it into a
    // match.
    char key[16];
    std::snprintf(key, sizeof key, "%s", word);
    if (Is(key, "LIST:") || Is(key, "TABLE:") || Is(key, "E:")) {
      const char* rest = reader.ReadRestOfLine();
      if (!rest) rest = "";
      if (Is(key, "LIST:")) {
        int n = 0;
        if (!ParseCount(rest, &n)) return Fail("Invalid syntax in LIST command");
        // A second LIST: line discards the first list with its tables. The current table was one
        // of them, so its pointer is cleared too, and an E: line must wait for a new TABLE:.
        FreeTreasureList(b.list);
        table = nullptr;
        b.list = new (std::nothrow) CVPList;
        if (!b.list) return Fail("Could not create list");
        if (!b.list->Init(n)) return Fail("Could not init list");
      } else if (Is(key, "TABLE:")) {
        if (!b.list) return Fail("List not defined");
        auto made = std::unique_ptr<CTreasureTable>(new (std::nothrow) CTreasureTable);
        if (!made) return Fail("Could not create table");
        int wideId = 0, used = 0, capacity = 0;
        // %n stores how many characters the id took, so the capacity is parsed from right behind
        // it: in "3 10" used is 1 and " 10" goes to ParseCount.
        if (std::sscanf(rest, "%d%n", &wideId, &used) < 1 || !ParseCount(rest + used, &capacity))
          return Fail("Invalid syntax in TABLE command");
        const std::uint16_t id = WrapCast<std::uint16_t>(wideId);  // the word the file stores
        // A capacity of 0 is accepted without an array; the count check then refuses any E: line
        // for that table.
        made->entries.reset(capacity ? new (std::nothrow) CTreasureEntry[capacity] : nullptr);
        if (capacity && !made->entries) return Fail("Could not init table");
        made->capacity = capacity;
        if (id < 1 || id > b.list->GetCount()) return Fail("Could not add table to list");
        // A table written twice under one id replaces the first.
        delete static_cast<CTreasureTable*>(b.list->Get(id));
        // From here the list owns the table, and the local pointer merely marks where E: lines go.
        b.list->Set(id, made.get());
        table = made.release();
      } else {
        if (!table) return Fail("Table not defined");
        if (table->count >= table->capacity) return Fail("Could not add entry to table");
        CTreasureEntry e;
        int unused = 0;
        // All six numbers must be present, though the second is dropped: "50 0 12 2 6 1" means
        // chance 50, item 12, dice count 2, sides 6, base 1.
        if (std::sscanf(rest, "%d %d %d %d %d %d", &e.chance, &unused, &e.itemId, &e.diceCount, &e.diceSides,
                        &e.diceBase) != 6)
          return Fail("Could not read entry");
        table->entries[table->count++] = e;
      }
    }
    reader.SkipLine();
  }
  *outList = b.list;
  // Without this the guard would free the list just handed out. A file with no LIST: line also
  // ends here, returning 1 with a null list.
  b.list = nullptr;
  return 1;
}

int LoadTreasureDefsDataFile(CVPList** outList, int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\treasure.dat", dataSet);
  return LoadTreasureDefs(outList, path);
}

void FreeTreasureList(CVPList* list) {
  if (!list) return;
  // The list holds untyped pointers, so the tables are deleted by their type before the list goes.
  list->FreeContents<CTreasureTable>();
  delete list;
}

}  // namespace orvel
