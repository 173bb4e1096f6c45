/*
 * Keeps a singly linked list of point modifiers and spends their points by roll type. Links change
 * only in AddAfter and RemoveAfter, so the filtered removals share RemoveNodes, which remembers
 * the node before the current one. AddReplacePointCM keeps to one node per group by updating a
 * match in place, while loading appends entries as they come and does not merge groups. Saving
 * writes the same key and value pairs that loading reads.
 */
#include "world/point_counter_mod_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/keyword_tables.h"
#include "world/line_fields.h"

namespace orvel {

// RemoveAfter with null takes the head, so the list is freed from the front until head_ is null.
CPointCounterModList::~CPointCounterModList() {
  while (head_) RemoveAfter(nullptr);
}

CPointCounterMod* CPointCounterModList::AddAfter(CPointCounterMod* node) {
  auto* added = new (std::nothrow) CPointCounterMod;
  if (!added) {
    PrintLine("ERROR (CPointCounterModList::AddAfter): Could not allocate new element");
    return nullptr;
  }
  // A reference to the link itself, either head_ or a node's next, lets the same two assignments
  // serve both cases. The new node must take the old link before it is overwritten, or the rest of
  // the list would be lost.
  CPointCounterMod*& link = node ? node->next : head_;
  added->next = link;
  link = added;
  return added;
}

void CPointCounterModList::RemoveAfter(CPointCounterMod* node) {
  CPointCounterMod*& link = node ? node->next : head_;
  CPointCounterMod* removed = link;
  if (!removed) return;
  link = removed->next;
  delete removed;
}

int CPointCounterModList::GetCount() const {
  int count = 0;
  for (const CPointCounterMod* node = head_; node; node = node->next) ++count;
  return count;
}

int CPointCounterModList::Display() const {
  if (!head_) return 1;
  PrintLine("Point modifiers:");
  for (const CPointCounterMod* node = head_; node; node = node->next) {
    const char* word = GetModTypeName(node->type);
    PrintLineF(" Type: %s  Points: %d  Use Max: %d", word ? word : "UNDEF", node->points, node->useMax);
  }
  return 1;
}

int CheckCreatePointCMList(std::unique_ptr<CPointCounterModList>* place) {
  if (!place) {
    PrintLine("ERROR (CheckCreatePointCMList): Missing param(s)");
    return 0;
  }
  if (*place) return 1;
  place->reset(new (std::nothrow) CPointCounterModList);
  if (!*place) {
    PrintLine("ERROR (CheckCreatePointCMList): Could not create list");
    return 0;
  }
  return 1;
}

// The stronger modifier of a group wins: the higher useMax first, then the larger absolute points,
// with a tie keeping the old one. Against a held node of 10 points and useMax 3, a new 50 points
// with useMax 2 is refused (3), while 12 points with useMax 3 replaces it (2). Sign plays no part
// in the comparison, so -12 would replace 10 as well.
int AddReplacePointCM(CPointCounterModList* list, std::uint8_t type, std::uint16_t group, std::int16_t points,
                      std::uint8_t useMax) {
  if (!list) return 0;
  CPointCounterMod* last = nullptr;
  for (CPointCounterMod* node = list->GetHead(); node; node = node->next) {
    last = node;
    if (node->group != group) continue;
    if (node->useMax > useMax) return 3;
    if (node->useMax == useMax && std::abs(node->points) >= std::abs(points)) return 3;
    node->type = type;
    node->points = points;
    node->useMax = useMax;
    return 2;
  }
  // Without a match, last is the tail, or null for an empty list, which makes AddAfter insert at
  // the head.
  CPointCounterMod* added = list->AddAfter(last);
  if (!added) return 0;
  added->type = type;
  added->group = group;
  added->points = points;
  added->useMax = useMax;
  return 1;
}

namespace {

// Removes every node the test picks (at most one when once is set); whether
// any went.
template <class Test>
bool RemoveNodes(CPointCounterModList* list, Test test, bool once) {
  bool removed = false;
  CPointCounterMod* before = nullptr;
  for (CPointCounterMod* node = list->GetHead(); node;) {
    if (!test(*node)) {
      before = node;
      node = node->next;
      continue;
    }
    // Step on before the node is freed. The node before stays the same, since its next now leads
    // to the new current node.
    node = node->next;
    list->RemoveAfter(before);
    removed = true;
    if (once) break;
  }
  return removed;
}

}  // namespace

int UsePointCMs(CPointCounterModList* list, std::uint8_t type) {
  if (!list) return 0;
  int sum = 0;
  for (CPointCounterMod* node = list->GetHead(); node; node = node->next) {
    // ALL nodes join in for each type but AC. Asking for ALL itself uses just the ALL nodes.
    if (node->type != type && !(node->type == kModAll && type != kModAC)) continue;
    const int p = node->points;
    // The share is limited by size and keeps the sign of the points: -7 with useMax 3 gives -3 and
    // leaves -4, while 2 with useMax 5 gives 2 and leaves 0. A useMax of 0 gives nothing and the
    // points stay.
    const int given = p > 0 ? std::min(p, static_cast<int>(node->useMax)) : -std::min(-p, static_cast<int>(node->useMax));
    node->points = CheckedCast<std::int16_t>(p - given);
    sum += given;
  }
  // Done after the loop so that no node is freed while it is being walked. The test looks at
  // points alone, so a node of another type that holds 0 goes too.
  RemoveNodes(list, [](const CPointCounterMod& n) { return n.points == 0; }, false);
  return sum;
}

int RemovePointCMWithin(CPointCounterModList* list, std::int16_t bound) {
  if (!list || bound == 0) return 2;
  auto within = [bound](const CPointCounterMod& n) {
    // A bound of -5 picks -3 but not -8, and a bound of 5 picks 3 but not 8. Nodes with 0 points
    // match neither way.
    return bound < 0 ? n.points < 0 && n.points >= bound : n.points > 0 && n.points <= bound;
  };
  return RemoveNodes(list, within, true) ? 1 : 2;
}

// Just the sign of the argument counts, not its size; 0 selects nothing and answers 2.
int RemoveAllPointCMsOfSign(CPointCounterModList* list, std::int16_t sign) {
  if (!list || sign == 0) return 2;
  auto ofSign = [sign](const CPointCounterMod& n) { return sign > 0 ? n.points > 0 : n.points < 0; };
  return RemoveNodes(list, ofSign, false) ? 1 : 2;
}

std::int16_t FitPointCMAmount(const CPointCounterModList* list, std::int16_t amount, std::int16_t cap,
                              std::uint16_t group) {
  // One modifier of each group may hold more points together than an int.
  std::int64_t others = 0;
  for (const CPointCounterMod* node = list ? list->GetHead() : nullptr; node; node = node->next)
    if (group == 0 || node->group != group) others += std::abs(node->points);
  // With a cap of 20 and 15 points in other groups, an amount of 10 is cut to 5. Once the others
  // reach the cap the result is 0.
  if (cap >= others + amount) return amount;
  return SaturateCast<std::int16_t>(others < cap ? cap - others : 0);
}

void PrintPointCMListDebug(const CPointCounterModList* list) {
  int index = 0;
  for (const CPointCounterMod* node = list ? list->GetHead() : nullptr; node; node = node->next, ++index) {
    const char* word = GetModTypeName(node->type);
    PrintLineF("%d: MT: %s  GR: %d  PTS: %d  UM: %d", index, word ? word : "UNDEF", node->group, node->points,
               node->useMax);
  }
}

namespace {

int MissingParameter(const char* key) {
  PrintLineF("ERROR (LoadPCMListOpenFile %s): Missing parameter", key);
  return 0;
}

// One POINTCM line into the list; 0 on the first bad word.
int ReadPCMEntries(std::FILE* file, CPointCounterModList* list) {
  CPointCounterMod* last = nullptr;
  CPointCounterMod* entry = nullptr;  // the entry being read, made by its first pair
  for (;;) {
    if (ReadLineSemicolon(file)) {
      // The semicolon just closes the entry; the next pair makes the new node. A trailing or
      // doubled semicolon therefore adds no empty node.
      entry = nullptr;
      continue;
    }
    char* word = ReadLineToken(file);
    if (!word) return 1;
    char key[8];
    // The length test must come before the copy: key holds seven characters and the terminator.
    // The copy also keeps the key for the error line after further tokens are read.
    if (std::strlen(word) >= sizeof key) {
      PrintLineF("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", word);
      return 0;
    }
    std::strcpy(key, word);
    bool isMT = std::strcmp(key, "MT") == 0;
    if (!isMT && std::strcmp(key, "GR") != 0 && std::strcmp(key, "PTS") != 0 && std::strcmp(key, "UM") != 0) {
      PrintLineF("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", key);
      return 0;
    }
    if (!entry) {
      entry = list->AddAfter(last);
      if (!entry) return 0;
      // Moving last along makes new nodes go to the end, so the list keeps the order of the line.
      last = entry;
    }
    if (isMT) {
      char* value = ReadLineToken(file);
      if (!value) return MissingParameter(key);
      entry->type = ParseModType(value);
      continue;
    }
    std::int32_t value = 0;
    if (!ReadLineNumber(file, &value)) return MissingParameter(key);
    // The words and byte the file stores.
    if (key[0] == 'G') entry->group = WrapCast<std::uint16_t>(value);
    // The key was matched in full above, so its first letter is enough to tell GR, PTS and UM
    // apart.
    if (key[0] == 'P') entry->points = WrapCast<std::int16_t>(value);
    if (key[0] == 'U') entry->useMax = WrapCast<std::uint8_t>(value);
  }
}

}  // namespace

// The held list is dropped before anything is checked, so a failure of any kind leaves the place
// null. A line without entries succeeds and leaves an empty list.
int LoadPCMListOpenFile(std::FILE* file, std::unique_ptr<CPointCounterModList>& list) {
  list.reset();
  if (!file) {
    PrintLine("ERROR (LoadPCMListOpenFile): Missing parameter(s)");
    return 0;
  }
  list.reset(new (std::nothrow) CPointCounterModList);
  if (!list) {
    PrintLine("ERROR (LoadPCMListOpenFile): Failed to create list");
    return 0;
  }
  if (ReadPCMEntries(file, list.get())) return 1;
  list.reset();
  return 0;
}

int SavePCMListOpenFile(std::FILE* file, const CPointCounterModList* list) {
  if (!file || !list) {
    PrintLine("ERROR (SavePCMListOpenFile): Missing parameter(s)");
    return 0;
  }
  if (!list->GetHead()) return 1;
  std::fputs("POINTCM:", file);
  for (const CPointCounterMod* node = list->GetHead(); node; node = node->next) {
    // Separators go between entries, matching the semicolon that ends an entry in ReadPCMEntries.
    if (node != list->GetHead()) std::fputc(';', file);
    if (node->type) {
      if (const char* name = GetModTypeName(node->type))
        std::fprintf(file, " MT %s", name);
      else
        std::fprintf(file, " MT %d", node->type);
    }
    if (node->group) std::fprintf(file, " GR %d", node->group);
    // Fields that are 0 are left out, as a node made by the loader starts with zeros.
    if (node->points) std::fprintf(file, " PTS %d", node->points);
    if (node->useMax) std::fprintf(file, " UM %d", node->useMax);
  }
  std::fputc('\n', file);
  return 1;
}

}  // namespace orvel
