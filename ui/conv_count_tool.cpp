// The conversation count: how many creatures of a map use each NPC
// definition that can talk, saved per map in "Tool-ConvCount" and totalled
// over the saved files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "framework/number_utils.h"
#include "framework/data_file_reader.h"
#include "framework/dir_iterator.h"
#include "framework/file_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "platform/platform.h"
#include "ui/dev_tools.h"
#include "world/creature.h"
#include "world/def_records.h"

namespace orvel {
namespace {

// Counts, per NPC definition id, the creatures that can be talked to. ConvCountCreatureList
// gathers one map's creatures into a CGConvCountResultList, which OutputCGConvCountResultList
// prints and may save as a text file. ConvCountTotal sends such files through
// TotalAccumConvCountFile into one shared list and outputs that the same way. Both paths also
// track the smallest and largest id seen, which bound the output loop; a largest id of 0 means
// nothing was counted.
constexpr const char* kFolder = "Tool-ConvCount";
constexpr int kGrowStep = 32;
constexpr int kMaxPairs = 65535;  // ids and the capacity are 16-bit

// Whether talking to a creature of this definition does anything.
bool HasConversation(const CNPCDef* def) {
  // A null definition counts as having no conversation, so callers need not test it first.
  return def && (def->conversation || def->cConv != 0 || def->store != 0 || def->gift);
}

// Counts stop at the 16-bit field's top, however large a saved count is.
void AddCount(CGConvCountResultList::Pair* pair, long add) {
  // The addend is cut to 65535 before the sum, so a huge saved count cannot overflow the addition:
  // the sum is at most 131070. A count of 65530 plus 10 gives 65540 and is stored as 65535.
  pair->count = SaturateCast<std::uint16_t>(pair->count + std::min<long>(add, kMaxPairs));
}

// A smallest of 0 means no id yet, so id 0 must not get here; FindOrAdd refuses it earlier. Ids 40
// and then 12 give 40 to 40, then 12 to 40.
void TrackRange(int id, int* smallest, int* largest) {
  if (*smallest == 0 || id < *smallest) *smallest = id;
  if (id > *largest) *largest = id;
}

// A whole number of at least 1 in the word, or 0.
long CountValue(const char* word) {
  char* end = nullptr;
  const long value = std::strtol(word, &end, 10);
  // The end pointer rejects both a word without digits and one with a tail, such as "12x".
  return end != word && *end == '\0' && value >= 1 ? value : 0;
}

}  // namespace

int CGConvCountResultList::Init(int n) {
  if (n <= 0) {
    PrintLineF("ERROR (CGConvCountResultList::Init): Invalid list size %d", n);
    return 0;
  }
  // The trailing parentheses zero the pairs, and id 0 is what marks a slot as free. The size is
  // tested before allocating, so the capacity always fits its 16-bit field.
  Pair* pairs = n <= kMaxPairs ? new (std::nothrow) Pair[n]() : nullptr;
  if (!pairs) {
    PrintLineF("ERROR (CGConvCountResultList::Init): Could not allocate list element size %d", n);
    return 0;
  }
  pairs_.reset(pairs);
  capacity_ = SaturateCast<std::uint16_t>(n);
  return 1;
}

// Used slots sit packed at the front, because FindOrAdd takes the first free one and nothing
// removes entries. The first id of 0 therefore ends the search, and looking for id 0 gives null.
CGConvCountResultList::Pair* CGConvCountResultList::Find(std::uint16_t id) {
  for (int i = 0; i < capacity_ && pairs_[i].id != 0; ++i)
    if (pairs_[i].id == id) return &pairs_[i];
  return nullptr;
}

// Gives the id's slot, adding one with a count of 0 if needed, or null for id 0 or when the list
// cannot grow. Growing replaces the array, so pointers from earlier calls must not be kept.
CGConvCountResultList::Pair* CGConvCountResultList::FindOrAdd(std::uint16_t id) {
  if (id == 0) return nullptr;
  for (int i = 0; i < capacity_; ++i) {
    if (pairs_[i].id == id) return &pairs_[i];
    if (pairs_[i].id == 0) {
      pairs_[i].id = id;
      return &pairs_[i];
    }
  }
  // Reached only when no slot is free: a full list of 32 grows to 64. An uninitialized list has
  // capacity 0 and gets its first 32 slots here.
  const int grown = capacity_ + kGrowStep;
  Pair* pairs = grown <= kMaxPairs ? new (std::nothrow) Pair[grown]() : nullptr;
  if (!pairs) {
    PrintLineF("ERROR (CGConvCountResultList::FindOrAdd): Could not allocate new realloc list element size %d",
               grown);
    return nullptr;
  }
  // The copy must come before the reset, which frees the old array. If the allocation failed, the
  // old list is still whole.
  std::copy(pairs_.get(), pairs_.get() + capacity_, pairs);
  Pair* added = &pairs[capacity_];
  added->id = id;
  pairs_.reset(pairs);
  capacity_ = SaturateCast<std::uint16_t>(grown);
  return added;
}

// Saving and printing are independent: a null path writes no file, and a zero print shows no
// lines. Walking the ids rather than the slots gives ascending order, whatever order they were
// added in.
int OutputCGConvCountResultList(CGConvCountResultList* list, const char* path, int firstId,
                                int lastId, int print) {
  if (!list) {
    PrintLine("ERROR(OutputCGConvCountResultList): Missing param(s)");
    return 0;
  }
  CSafeFileWriter writer;
  std::FILE* out = nullptr;
  if (path) {
    out = writer.Open(path);
    if (!out) {
      PrintLineF("ERROR (OutputCGConvCountResultList): Could not open %s", path);
      return 0;
    }
    std::fprintf(out, "LIST: %d\n", list->Capacity());
  }
  for (int id = std::max(firstId, 1); id <= lastId && id <= kMaxPairs; ++id) {
    const CGConvCountResultList::Pair* pair = list->Find(CheckedCast<std::uint16_t>(id));
    if (!pair) continue;
    if (print) PrintLineF("%d: %d", id, pair->count);
    if (out) std::fprintf(out, "%d: %d\n", id, pair->count);
  }
  if (out && !writer.Commit()) {
    PrintLineF("ERROR (OutputCGConvCountResultList): Could not open %s", path);
    return 0;
  }
  return 1;
}

int TotalAccumConvCountFile(CGConvCountResultList* totals, const char* path, int* smallestId,
                            int* largestId) {
  DbgLog("Total accumulating conv count result file");
  if (!totals || !path || !smallestId || !largestId) {
    PrintLine("ERROR(TotalAccumConvCountFile): Missing param(s)");
    return 0;
  }
  CDataFileReader reader;
  if (!reader.Open(path)) {
    PrintLineF("ERROR(TotalAccumConvCountFile): Could not open %s", path);
    return 0;
  }
  const char* keyword = reader.NextKeyword();
  if (!keyword || !*keyword) return 1;
  // Only the first file with content sizes the list; later files grow it through FindOrAdd. The
  // declared size is clamped, so 10 or a missing header gives 32 and 70000 gives 65535.
  if (totals->Capacity() == 0) {
    int declared = 0;
    if (std::strcmp(keyword, "LIST:") == 0) {
      const char* word = reader.ReadWord();
      declared = word ? std::atoi(word) : 0;
    }
    if (!totals->Init(std::clamp(declared, kGrowStep, kMaxPairs))) return 0;
  }
  reader.SkipLine();
  while ((keyword = reader.NextKeyword()) && *keyword) {
    // An id line starts with a number; the colon after it is not required.
    if (keyword[0] < '0' || keyword[0] > '9') {
      reader.SkipLine();
      continue;
    }
    const unsigned long number = std::strtoul(keyword, nullptr, 10);
    // An id above 65535 becomes 0, which FindOrAdd refuses, so the file fails instead of counting
    // under a wrapped id.
    const auto id = CheckedCast<std::uint16_t>(number <= kMaxPairs ? number : 0);
    const char* word = reader.ReadWord();
    if (!word) {
      PrintLine("ERROR(TotalAccumConvCountFile): Invalid entry");
      return 0;
    }
    const long count = CountValue(word);
    if (count == 0) {
      PrintLineF("ERROR(TotalAccumConvCountFile): Invalid entry value \"%s\"", word);
      return 0;
    }
    CGConvCountResultList::Pair* pair = totals->FindOrAdd(id);
    if (!pair) {
      PrintLineF("ERROR(TotalAccumConvCountFile): Could not add entry for %d", id);
      return 0;
    }
    AddCount(pair, count);
    TrackRange(id, smallestId, largestId);
    reader.SkipLine();
  }
  return 1;
}

int ConvCountCreatureList(CVPList* creatures, int mapId) {
  if (!creatures) {
    PrintLine("ERROR(ConvCountCreatureList): Missing param(s)");
    return 0;
  }
  PrintLine("Conv list:");
  CGConvCountResultList list;
  // One slot per creature is enough even if each has its own definition. An empty list ends here,
  // as Init refuses 0.
  if (!list.Init(creatures->GetCount())) return 0;
  int smallest = 0, largest = 0;
  // List slots are numbered from 1, so the count itself is the last valid slot.
  for (int slot = 1; slot <= creatures->GetCount(); ++slot) {
    const auto* creature = static_cast<const CCreature*>(creatures->Get(slot));
    if (!creature || !HasConversation(creature->npcDef)) continue;
    const std::uint16_t id = creature->npcDef->id;
    CGConvCountResultList::Pair* pair = list.FindOrAdd(id);
    if (!pair) return 0;
    AddCount(pair, 1);
    TrackRange(id, &smallest, &largest);
  }
  if (largest == 0) return 1;
  std::string path;
  if (mapId) {
    if (!plat::IsDirectory(kFolder) && !plat::MakeDir(kFolder)) {
      PrintLine("ERROR(ConvCountCreatureList): Could not create missing directory Tool-ConvCount");
      return 0;
    }
    // The "map" prefix is what ConvCountTotal looks for; map 12 is saved as map12.txt.
    path = std::string(kFolder) + "\\map" + std::to_string(mapId) + ".txt";
  }
  return OutputCGConvCountResultList(&list, mapId ? path.c_str() : nullptr, smallest, largest, 1);
}

// A folder that cannot be opened counts as success with nothing to total. One bad file ends the
// whole total without output.
int ConvCountTotal(int save) {
  CDirIterator dir;
  if (!dir.Open(kFolder)) return 1;
  CGConvCountResultList totals;
  int smallest = 0, largest = 0;
  while (const char* name = dir.NextFile()) {
    // This also passes over total.txt, so an earlier total is not added into the new one.
    if (std::strncmp(name, "map", 3) != 0) continue;
    PrintLine(name);
    const std::string path = std::string(kFolder) + "\\" + name;
    if (!TotalAccumConvCountFile(&totals, path.c_str(), &smallest, &largest)) return 0;
  }
  if (largest == 0) return 1;
  const std::string total = std::string(kFolder) + "\\total.txt";
  return OutputCGConvCountResultList(&totals, save ? total.c_str() : nullptr, smallest, largest, 1);
}

// The result is 1 whatever the chosen count returned. Choice 2 with a map id of 0 only displays,
// since 0 means no saving.
int ConvCountTool(CVPList* creatures, int mapId) {
  static const char* const kLines[] = {"*** Conv Count Tool ***", "1: Current map and display",
                                       "2: Current map, display, and save", "3: Total and display",
                                       "4: Total, display, and save"};
  for (const char* line : kLines) PrintLine(line);
  PrintF("Which? ");
  const int key = InputKeyEcho();
  PrintNewLine();
  switch (key) {
    case '1': ConvCountCreatureList(creatures, 0); break;
    case '2': ConvCountCreatureList(creatures, mapId); break;
    case '3': ConvCountTotal(0); break;
    case '4': ConvCountTotal(1); break;
    default: PrintLine("None"); break;
  }
  return 1;
}

}  // namespace orvel
