/*
 * Loads a random-encounter table from a text file and makes weighted draws from it. The loader
 * takes the size, frequency, chance and cap from the header line, calls Init to allocate the
 * slots, and then adds an entry for each entry line. Every entry keeps the sum of the weights up
 * to and including its own, and Roll finds its entry by comparing one random number with those
 * sums. The turn counter and the count of live encounters last between calls, so a draw depends on
 * the ones before it, and DecEncCount has to give back an encounter that is gone.
 */
#include "rules/random_enc_table.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "graphics/tile.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

constexpr std::size_t kLineSize = 4096;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The words of one line, cut at blanks and tabs; at most kMaxWords.
struct LineWords {
  static constexpr int kMaxWords = 8;
  char text[kLineSize];
  const char* word[kMaxWords] = {};
  int count = 0;

  // Cuts the text in place and points word into it, so the words hold only until text is filled
  // again. Anything after the eighth word is ignored.
  void Split() {
    count = 0;
    char* p = text;
    while (*p && count < kMaxWords) {
      while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
      if (!*p) break;
      word[count++] = p;
      while (*p && *p != ' ' && *p != '\t' && *p != '\r') ++p;
      if (*p) *p++ = '\0';
    }
  }
  const char* At(int i) const { return i < count ? word[i] : nullptr; }
  // A missing word reads as 0, so a header with a size alone gives frequency, chance and cap 0.
  std::int32_t Number(int i) const { return i < count ? DecimalValue(word[i]) : 0; }
};

// The ENCTABLE: line: it may stand anywhere in the file.
bool FindHeader(std::FILE* file, std::int32_t values[4]) {
  char value[kLineSize];
  if (!FFindKeyValue(file, "ENCTABLE", value, sizeof value)) return false;
  LineWords words;
  std::snprintf(words.text, sizeof words.text, "%s", value);
  words.Split();
  for (int i = 0; i < 4; ++i) values[i] = words.Number(i);
  return true;
}

}  // namespace

// Refuses a bad size before touching the table. It resets count but not totalWeight, so it belongs
// on a new table, before the first AddEntry.
int CRandomEncTable::Init(std::int32_t n) {
  if (n < 1 || n > kMaxEncTableCapacity) return 0;
  entries.reset(new (std::nothrow) std::unique_ptr<CRandomEncEntry>[n]);
  if (!entries) return 0;
  capacity = n;
  count = 0;
  return 1;
}

int CRandomEncTable::AddEntry(CRandomEncEntry** out, std::int32_t weight) {
  if (out) *out = nullptr;
  if (!entries || count >= capacity) return 0;
  auto entry = std::unique_ptr<CRandomEncEntry>(new (std::nothrow) CRandomEncEntry);
  if (!entry) return 0;
  // Kept within 32 bits however large the weights.
  const std::int64_t total = static_cast<std::int64_t>(totalWeight) + weight;
  totalWeight = total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(total);
  // The entry stores the sum so far, not its weight: weights 5, 3 and 2 are kept as 5, 8 and 10.
  entry->runningTotal = totalWeight;
  if (out) *out = entry.get();
  entries[count++] = std::move(entry);
  return 1;
}

// A turn roll must pass the frequency, the cap and the chance; a start roll only the cap; a forced
// roll none of them.
CRandomEncEntry* CRandomEncTable::Roll(std::uint8_t mode) {
  if (mode == kRollTurn) {
    // In 64 bits: a file may give the lowest frequency there is.
    if (freqCounter < static_cast<std::int64_t>(frequency) - 1) {
      ++freqCounter;
      return nullptr;
    }
    freqCounter = 0;
  }
  if (mode != kRollForced && encCount >= maxCount) return nullptr;
  if (mode == kRollTurn && RandomInt(1, 100) > chance) return nullptr;
  // With sums 5, 8 and 10, a number of 1-5 takes the first entry, 6-8 the second and 9-10 the
  // third. An entry of weight 0 repeats the sum before it and is never reached.
  const int r = RandomInt(1, totalWeight);
  for (std::int32_t i = 0; i < capacity; ++i) {
    CRandomEncEntry* e = entries[i].get();
    if (!e || e->runningTotal < r) continue;
    // Counted before anything is placed, so a caller that fails to place the encounter must count
    // it down again.
    ++encCount;
    return e;
  }
  return nullptr;
}

std::int32_t CRandomEncTable::DecEncCount() {
  if (encCount > 0) --encCount;
  return encCount;
}

void CRandomEncTable::SetEncCount(std::int32_t value) {
  if (value < 0 || value > maxCount)
    PrintLineF("ERROR (SetEncCount): Value outside limits (%d not in 0-%d)", value, maxCount);
  // A count at or above maxCount stops turn and start rolls until DecEncCount brings it below.
  encCount = value;
}

int LoadRandomEncTable(std::unique_ptr<CRandomEncTable>& out, const char* path) {
  DbgLog("Loading encounter table");
  std::unique_ptr<std::FILE, FileCloser> file(FOpenChecked(path, "r"));
  if (!file) {
    DbgLog("WARNING: Could not open file: %s", path ? path : "");
    return 0;
  }
  std::int32_t header[4] = {};
  if (!FindHeader(file.get(), header)) return 0;
  auto table = std::unique_ptr<CRandomEncTable>(new (std::nothrow) CRandomEncTable);
  if (!table) return 0;
  if (!table->Init(header[0])) {
    PrintLineF("ERROR (Random encounter table loader): Invalid table size %d", header[0]);
    return 0;
  }
  table->frequency = header[1];
  table->chance = header[2];
  table->maxCount = header[3];

  // TCAP: and TEMPDEF lines refer to the last entry added; before the first one they are ignored.
  CRandomEncEntry* current = nullptr;
  LineWords words;
  while (ReadCutLine(file.get(), words.text, sizeof words.text)) {
    words.Split();
    const char* key = words.At(0);
    if (!key) continue;
    if (std::strcmp(key, "ENC:") == 0) {
      const char* kindWord = words.At(2);
      CRandomEncEntry* entry = nullptr;
      if (!table->AddEntry(&entry, words.Number(1))) {
        PrintLine("ERROR (Random encounter table loader): Could not add entry");
        continue;
      }
      entry->kind = kindWord ? ParseObjectKind(kindWord) : 0;
      // The word and byte the table file stores.
      entry->id = WrapCast<std::uint16_t>(words.Number(3));
      current = entry;
    } else if (std::strcmp(key, "TCAP:") == 0) {
      if (current && words.At(1)) current->moveClass = ParseTerrainClass(words.At(1));
    } else if (std::strcmp(key, "TEMPDEF") == 0) {
      if (current) current->flags |= CRandomEncEntry::kTempDef;
    } else if (std::strcmp(key, "FILL") == 0) {
      table->fill = 1;
    } else if (std::strcmp(key, "AGRO:") == 0) {
      table->agro = WrapCast<std::uint8_t>(words.Number(1));
    }
  }
  // Handed over only at the end, so a failed load leaves the caller's table as it was.
  out = std::move(table);
  return 1;
}

int LoadRandomEncTableDataFile(std::unique_ptr<CRandomEncTable>& out, int dataSet, int number) {
  char path[64];
  // Two ints of up to 11 characters make at most 37 characters with the fixed text, so 64 bytes
  // suffice.
  std::snprintf(path, sizeof path, "DATA%d\\enctab%d.dat", dataSet, number);
  return LoadRandomEncTable(out, path);
}

}  // namespace orvel
