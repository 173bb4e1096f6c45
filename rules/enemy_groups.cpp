/*
 * Turns group definitions into counted lists of creatures and keeps running encounters in save
 * files. LoadEGroup finds one group in a text file and fills its entries; ProcessEGroup rolls them
 * through GetAmount into a list of specs, each a creature id with an amount. Slot 0 is the primary
 * entry and is rolled first, because percent and subtractive entries build on its amount. The
 * caller owns the resulting specs. Encounters are kept in a linked list by id, and SaveZMEncList
 * and LoadZMEncList must agree on its line format.
 */
#include "rules/enemy_groups.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

// Bounds the recursion of LoadEGroup, so files that refer to each other in a circle end in an
// error.
constexpr int kMaxFileRefDepth = 8;
// More than the longest valid line needs, so surplus numbers are still counted and the line can be
// refused for them.
constexpr int kMaxValues = 8;
// Held in single precision on purpose, the product taken wide: 3 x 50
// percent comes to just under 1.5 and rounds to 1.
constexpr float kHundredth = 0.01f;

// The numbers at the head of a text, as a run of unsigned short scans reads
// them: the count read; each value as its low 16 bits, unsigned.
int ReadNumbers(const char* text, std::int32_t out[kMaxValues]) {
  int n = 0;
  const char* p = text ? text : "";
  while (n < kMaxValues) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    // No digits could be read: the text has ended or something else follows. The numbers before it
    // still count.
    if (end == p) break;
    out[n++] = WrapCast<std::uint16_t>(v);
    p = end;
  }
  return n;
}

// The rest of the current line with its leading word split off.
const char* SplitWord(char* line, char* word, std::size_t size) {
  // A null line gives an empty word, which the caller sees as a first character of '\0'.
  const char* p = line ? line : "";
  while (*p == ' ' || *p == '\t') ++p;
  std::size_t n = 0;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
    // A word too long for the buffer is cut, but all of it is passed over, so the returned text
    // starts behind the whole word.
    if (n + 1 < size) word[n++] = *p;
    ++p;
  }
  word[n] = '\0';
  return p;
}

CEGroupEntry* AddEntry(CEGroup& group) {
  auto* entry = new (std::nothrow) CEGroupEntry;
  if (!entry) return nullptr;
  int position = 0;
  if (!group.entries.AddFree(&position, entry)) {
    // The group owns the entry only once it has a slot; until then it must be freed here.
    delete entry;
    return nullptr;
  }
  return entry;
}

CEGroupEntry* LastEntry(CEGroup& group) {
  // Searched from the back because slots may still be empty, so the last slot need not hold the
  // latest entry.
  for (int i = group.entries.GetCount() - 1; i >= 0; --i)
    if (auto* e = static_cast<CEGroupEntry*>(group.entries.GetByIndex(i))) return e;
  return nullptr;
}

// An empty slot 0 means that no P: line was read yet. S: and ID: lines are refused until then.
bool HasPrimary(const CEGroup& group) { return group.entries.GetCount() > 0 && group.entries.GetByIndex(0); }

// Reads the wanted group's lines; false after an error (printed).
bool ReadGroupLine(CDataFileReader& reader, const char* keyword, CEGroup& group) {
  char* rest = reader.ReadRestOfLine();
  std::int32_t v[kMaxValues] = {};
  if (std::strcmp(keyword, "ADJTOTAL:") == 0 || std::strcmp(keyword, "P:") == 0) {
    const bool adj = keyword[0] == 'A';
    // The group has no slots, as when its GROUP: line gave no size.
    if (group.entries.GetCount() == 0) {
      PrintLine("ERROR (LoadEGroup): List has not been defined");
      return false;
    }
    const int n = ReadNumbers(rest, v);
    // One number is a fixed amount; three are dice count, sides and base. "P: 2 6 1" means two
    // six-sided dice plus 1.
    if (n != 1 && n != 3) {
      PrintLine(adj ? "ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params" : "ERROR (LoadEGroup/P): Use 1 or 3 params");
      return false;
    }
    if (adj) {
      if (n == 1) {
        // Only the base changes here; the dice fields keep what they had. Values above 32767 stop
        // there, so 40000 is stored as 32767.
        group.adjBase = SaturateCast<std::int16_t>(v[0]);
      } else {
        group.adjCount = SaturateCast<std::int16_t>(v[0]), group.adjSides = SaturateCast<std::int16_t>(v[1]), group.adjBase = SaturateCast<std::int16_t>(v[2]);
      }
      return true;
    }
    // A group has one primary entry, so a second P: line fails the load.
    if (HasPrimary(group)) {
      PrintLine("ERROR (LoadEGroup): Primary entry already defined");
      return false;
    }
    CEGroupEntry* e = AddEntry(group);
    if (!e) return false;
    if (n == 1) {
      e->kind = CEGroupEntry::kFixed;
      e->base = SaturateCast<std::int16_t>(v[0]);
    } else {
      e->kind = CEGroupEntry::kDice;
      e->diceCount = SaturateCast<std::int16_t>(v[0]), e->diceSides = SaturateCast<std::int16_t>(v[1]), e->base = SaturateCast<std::int16_t>(v[2]);
    }
    return true;
  }
  if (std::strcmp(keyword, "S:") == 0) {
    char type[16];
    const char* numbers = SplitWord(rest, type, sizeof type);
    // The type word counts as a parameter: "S: S 50 12 2" gives 1 + 3 = 4, an entry with chance
    // 50, creature 12 and a fixed amount of 2.
    const int n = type[0] ? 1 + ReadNumbers(numbers, v) : 0;
    if (n != 4 && n != 5 && n != 6) {
      PrintLine("ERROR (LoadEGroup/S): Use 4 or 6 params");
      return false;
    }
    // The count picks the kind: four parameters mean a fixed amount, five or six mean dice. The
    // percent types below replace this choice but keep the numbers.
    std::uint8_t kind = n == 4 ? CEGroupEntry::kFixed : CEGroupEntry::kDice;
    std::uint8_t minus = 0;
    // Plain S keeps the kind chosen by the count; the empty branch only keeps it from being
    // refused as an invalid type.
    if (std::strcmp(type, "S") == 0) {
    } else if (std::strcmp(type, "S-") == 0) {
      minus = 1;
    } else if (std::strcmp(type, "%") == 0) {
      kind = CEGroupEntry::kPercent;
    } else if (std::strcmp(type, "%-") == 0) {
      kind = CEGroupEntry::kPercent;
      minus = 1;
    } else {
      PrintLineF("ERROR (LoadEGroup/S): Invalid type %s", type);
      return false;
    }
    if (!HasPrimary(group)) {
      PrintLine("ERROR (LoadEGroup): Primary entry not defined");
      return false;
    }
    CEGroupEntry* e = AddEntry(group);
    if (!e) return false;
    e->kind = kind;
    e->minus = minus;
    e->chance = SaturateCast<std::int16_t>(v[0]);
    e->creatureId = CheckedCast<std::uint16_t>(v[1]);
    if (n == 4) {
      e->base = SaturateCast<std::int16_t>(v[2]);
    } else {
      // With five parameters the base is left out and taken as 0.
      e->diceCount = SaturateCast<std::int16_t>(v[2]), e->diceSides = SaturateCast<std::int16_t>(v[3]), e->base = n == 6 ? SaturateCast<std::int16_t>(v[4]) : 0;
    }
    return true;
  }
  if (std::strcmp(keyword, "ID:") == 0) {
    if (!HasPrimary(group)) {
      PrintLine("ERROR (LoadEGroup): Primary entry not defined");
      return false;
    }
    if (ReadNumbers(rest, v) < 1) return false;
    // Names the creature of the entry added last, so the line has to follow its P: or S: line
    // directly. The check for a primary guarantees that there is such an entry.
    LastEntry(group)->creatureId = CheckedCast<std::uint16_t>(v[0]);
  }
  // Keywords unknown here are passed over without an error.
  return true;
}

}  // namespace

// Returns null when the file cannot be opened, the group is not in it or one of its lines is
// wrong. Callers outside the recursion have to start with a depth that leaves room below
// kMaxFileRefDepth.
std::unique_ptr<CEGroup> LoadEGroup(int dataSet, int fileNumber, std::uint16_t groupId, int depth) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\egroup%d.dat", dataSet, fileNumber);
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  std::unique_ptr<CEGroup> group;
  while (const char* word = reader.NextKeyword()) {
    char keyword[32];
    // Copied because the keyword is still compared after more of the line has been read.
    std::snprintf(keyword, sizeof keyword, "%s", word);
    const bool groupLine = std::strcmp(keyword, "GROUP:") == 0;
    if (groupLine || std::strcmp(keyword, "FILEIDREF:") == 0) {
      // The next header ends the wanted group, and the rest of the file is not read.
      if (group) return group;
      std::int32_t v[kMaxValues] = {};
      const int n = ReadNumbers(reader.ReadRestOfLine(), v);
      // Another group's header: group stays null, so the lines below it are skipped too.
      if (n < 1 || v[0] != groupId) {
        reader.SkipLine();
        continue;
      }
      if (!groupLine) {
        // Counted from depth 0, references are followed down to depth 8, and one more fails.
        if (depth >= kMaxFileRefDepth) {
          PrintLine("ERROR (LoadEGroup FILEIDREF): Too many nested references");
          return nullptr;
        }
        // Closed before the recursion, so a chain of references holds one file open at a time.
        reader.Close();
        // The second number names the file to search, 0 without one; the same group id is looked
        // for there.
        return LoadEGroup(dataSet, n >= 2 ? v[1] : 0, groupId, depth + 1);
      }
      group = std::unique_ptr<CEGroup>(new (std::nothrow) CEGroup);
      if (!group) return nullptr;
      // The second number is the slot count. With 0 or none the group stays without slots, and its
      // first P: line fails.
      if (n >= 2 && v[1] != 0 && !group->entries.Init(v[1])) return nullptr;
      reader.SkipLine();
      continue;
    }
    if (group && !ReadGroupLine(reader, keyword, *group)) return nullptr;
    reader.SkipLine();
  }
  return group;
}

// Returns 0 only for an error. An entry that missed its chance returns 1 with an amount of 0, so
// callers must check both.
int GetAmount(CGetAmountState& state, const CEGroupEntry& e, bool primary, std::int16_t* out) {
  if (out) *out = 0;
  // A chance of 30 lets the entry through on rolls of 1 to 30. Values outside 1 to 99 always let
  // it through without drawing a number, and the primary entry ignores its chance.
  if (!primary && e.chance >= 1 && e.chance <= 99 && RandomInt(1, 100) > e.chance) return 1;
  long long amount = 0;
  switch (e.kind) {
    case CEGroupEntry::kFixed: amount = e.base; break;
    case CEGroupEntry::kDice: amount = DiceRoll(e.diceCount, e.diceSides, e.base); break;
    case CEGroupEntry::kPercent: {
      if (primary) {
        PrintLine("ERROR (GetAmount): Entry type 3 not allowed for primary entry");
        return 0;
      }
      // Percent entries need the primary rolled first with the same state. A primary that came out
      // as 0 ends here as well.
      if (state.primaryAmount == 0) {
        PrintLine("ERROR (GetAmount): Primary entry not yet processed");
        return 0;
      }
      const double product = static_cast<double>(state.primaryAmount) *
                                 static_cast<double>(DiceRoll(e.diceCount, e.diceSides, e.base)) *
                                 static_cast<double>(kHundredth) +
                             0.5;
      // Adding 0.5 before the cut rounds to the nearest: 25 percent of 3 is 0.75, plus 0.5 is
      // 1.25, giving 1.
      amount = static_cast<long long>(product);
      // A percent entry that is rolled yields at least one creature: 5 percent of 8 is 0.4, rounds
      // to 0 and is raised to 1.
      if (amount < 1) amount = 1;
      break;
    }
    default: PrintLineF("ERROR (GetAmount): Entry type %d not defined", e.kind); return 0;
  }
  const std::int16_t n = SaturateCast<std::int16_t>(amount);
  // Later percent entries use this rolled amount, even after subtractive entries have lowered the
  // primary's spec.
  if (primary) state.primaryAmount = n;
  if (out) *out = n;
  return 1;
}

// Frees the specs and then the list. ProcessEGroup also uses it as the deleter of its unfinished
// list.
void FreeSpecList(CVPList* specs) {
  if (!specs) return;
  specs->FreeContents<ZMEncSpec>();
  delete specs;
}

// Rolls all entries in slot order, lets subtractive ones draw on the primary, then scales
// everything to the adjusted total if there is one. On failure no list is handed out.
int ProcessEGroup(CVPList** outSpecs, std::int16_t* outTotal, CEGroup* group, std::uint16_t defaultId) {
  if (!group || !outSpecs || group->entries.GetCount() < 1) return 0;
  *outSpecs = nullptr;
  // The custom deleter lets each early return below free the specs made so far along with the
  // list.
  std::unique_ptr<CVPList, void (*)(CVPList*)> specs(new (std::nothrow) CVPList, FreeSpecList);
  // An entry yields at most one spec, so one slot per entry is enough.
  if (!specs || !specs->Init(group->entries.GetCount())) return 0;
  CGetAmountState state;
  ZMEncSpec* primarySpec = nullptr;
  long long total = 0;
  for (int i = 0; i < group->entries.GetCount(); ++i) {
    const auto* e = static_cast<const CEGroupEntry*>(group->entries.GetByIndex(i));
    if (!e) continue;
    const bool primary = i == 0;
    std::int16_t n = 0;
    if (!GetAmount(state, *e, primary, &n)) return 0;
    // Nothing rolled or the chance missed: the entry leaves no spec behind.
    if (n == 0) continue;
    if (e->minus) {
      if (primary) {
        PrintLine("ERROR (ProcessEGroup): Subtractive flag not allowed for primary entry");
        return 0;
      }
      // Their creatures come out of the primary's, which keeps at least one.
      if (!primarySpec) continue;
      const int p = primarySpec->amount;
      // With a primary of 5 and 3 to take, 2 remain. With a primary of 3 and 5 to take, only 2 are
      // taken and 1 remains; a primary of 1 gives nothing and the entry is dropped.
      if (p - n >= 1) {
        primarySpec->amount = SaturateCast<std::int16_t>(p - n);
      } else {
        n = CheckedCast<std::int16_t>(p - 1);
        primarySpec->amount = 1;
        if (n < 1) continue;
      }
    }
    auto* kindEntry = new (std::nothrow) ZMEncSpec;
    if (!kindEntry) return 0;
    // Only the primary falls back to the default id; other entries keep the id they were given.
    kindEntry->creatureId = primary && e->creatureId == 0 ? defaultId : e->creatureId;
    kindEntry->amount = n;
    int position = 0;
    if (!specs->AddFree(&position, kindEntry)) {
      delete kindEntry;
      return 0;
    }
    if (primary) primarySpec = kindEntry;
    // Subtractive amounts were already counted with the primary: 5 of which 2 are replaced make 3
    // + 2, still 5.
    if (!e->minus) total += n;
  }
  if (group->adjBase != 0 || group->adjCount != 0) {
    const int t = DiceRoll(group->adjCount, group->adjSides, group->adjBase);
    // A roll of 0 or one equal to the current total leaves the amounts alone. The test for a
    // positive total also guards the division below.
    if (t != 0 && t != total && total > 0) {
      long long sum = 0;
      ZMEncSpec* first = nullptr;
      for (int i = 0; i < specs->GetCount(); ++i) {
        auto* s = static_cast<ZMEncSpec*>(specs->GetByIndex(i));
        if (!s) continue;
        // Scaled in proportion and cut down: amounts 6 and 3 with a total of 9 and a target of 4
        // become 24 / 9 = 2 and 12 / 9 = 1.
        long long a = static_cast<long long>(s->amount) * t / total;
        // No kind of creature disappears through scaling; each keeps at least one.
        s->amount = SaturateCast<std::int16_t>(a < 1 ? 1 : a);
        sum += s->amount;
        if (!first) first = s;
      }
      // What the cut lost goes to the first spec: in the example the sum is 3 against a target of
      // 4, so the 2 becomes 3.
      if (first && sum < t) first->amount = SaturateCast<std::int16_t>(first->amount + (t - sum));
      total = t;
    }
  }
  // A group without creatures counts as a failure, and *outSpecs stays null.
  if (total <= 0) return 0;
  *outSpecs = specs.release();
  if (outTotal) *outTotal = SaturateCast<std::int16_t>(total);
  return 1;
}

// Returns the first match only. Several entries may name the same creature, since ProcessEGroup
// does not merge them.
ZMEncSpec* FindSpec(CVPList* specs, std::uint16_t creatureId) {
  if (!specs) return nullptr;
  for (int i = 0; i < specs->GetCount(); ++i) {
    auto* s = static_cast<ZMEncSpec*>(specs->GetByIndex(i));
    if (s && s->creatureId == creatureId) return s;
  }
  return nullptr;
}

// Counts filled slots, whereas GetCount also includes the empty ones.
int CountSpecs(const CVPList* specs) {
  int n = 0;
  for (int i = 0; specs && i < specs->GetCount(); ++i) n += specs->GetByIndex(i) != nullptr;
  return n;
}

// Adds up the amounts as they stand now, which may differ from the total stored with an encounter.
// A null list gives 0.
int SumSpecs(const CVPList* specs) {
  int sum = 0;
  for (int i = 0; specs && i < specs->GetCount(); ++i)
    if (const auto* s = static_cast<const ZMEncSpec*>(specs->GetByIndex(i))) sum += s->amount;
  return sum;
}

void FreeZMEncList(CVPILinkedList* list) {
  if (!list) return;
  CVPILinkedListNode* head = list->DetachAll();
  // Only the infos are deleted in this pass. The nodes stay until the chain is freed below, so
  // n->next can still be read.
  for (CVPILinkedListNode* n = head; n; n = n->next) delete static_cast<ZMEncInfo*>(n->pointer);
  FreeVPILinkedListChain(head);
  delete list;
}

int RemoveZMEncInfo(CVPILinkedList* list, std::uint16_t groupId) {
  if (!list) return 1;
  // The info belongs to the list, so taking it out means deleting it here. Pointers to it end with
  // this call.
  delete static_cast<ZMEncInfo*>(list->Remove(groupId));
  return 1;
}

void PrintZMEncListDebug(CVPILinkedList* list) {
  PrintLine("List:");
  if (!list) {
    PrintLine("Empty");
    return;
  }
  for (CVPILinkedListNode* n = list->GetHead(); n; n = n->next) {
    const auto* info = static_cast<const ZMEncInfo*>(n->pointer);
    if (!info) continue;
    PrintLineF("%d:", n->id);
    PrintLineF("Orig Total: %d", info->total);
    for (int i = 0; info->specs && i < info->specs->GetCount(); ++i)
      if (const auto* s = static_cast<const ZMEncSpec*>(info->specs->GetByIndex(i)))
        PrintLineF("Spec %d: %d", s->creatureId, s->amount);
  }
}

namespace {

void MakeEGSavePath(char* out, std::size_t size, int dataSet, std::uint16_t mapId) {
  // Saving and loading both build the name here, one file per data set and map.
  std::snprintf(out, size, "%s%d\\egsave%d.dat", GetSaveDirBase(), dataSet, mapId);
}

}  // namespace

int SaveZMEncList(int dataSet, std::uint16_t mapId, CVPILinkedList* list) {
  // Nothing to save counts as success, and no file is written.
  if (!list) return 1;
  char path[kSavePathSize];
  MakeEGSavePath(path, sizeof path, dataSet, mapId);
  CSafeFileWriter writer;
  std::FILE* f = writer.Open(path);
  if (!f) {
    PrintLineF("ERROR (SaveZMEncList): Could not open file: %s", path);
    return 0;
  }
  std::fprintf(f, "%s\n", kSaveTagLine);
  for (CVPILinkedListNode* n = list->GetHead(); n; n = n->next) {
    const auto* info = static_cast<const ZMEncInfo*>(n->pointer);
    if (!info) continue;
    std::fprintf(f, "\nEI: %d %d\n", n->id, info->total);
    // Such an encounter is saved as its EI: line alone, and the loader accepts that.
    if (!info->specs) continue;
    // This is the slot count, empty slots included, so the loader creates a list of the same size.
    // It must come before the E: lines, which need that list.
    std::fprintf(f, "SL: %d\n", info->specs->GetCount());
    for (int i = 0; i < info->specs->GetCount(); ++i)
      if (const auto* s = static_cast<const ZMEncSpec*>(info->specs->GetByIndex(i)))
        std::fprintf(f, "E: %d %d\n", s->creatureId, s->amount);
  }
  // Only a successful commit makes the save count; the lines written above are no proof of it.
  if (!writer.Commit()) {
    PrintLineF("ERROR (SaveZMEncList): Could not open file: %s", path);
    return 0;
  }
  return 1;
}

// Returns a list that the caller frees with FreeZMEncList. Null stands for a missing file as well
// as for a faulty one; there is no partial result.
CVPILinkedList* LoadZMEncList(int dataSet, std::uint16_t mapId) {
  char path[kSavePathSize];
  MakeEGSavePath(path, sizeof path, dataSet, mapId);
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("Could not open %s", path);
    return nullptr;
  }
  auto* list = new (std::nothrow) CVPILinkedList;
  if (!list) {
    PrintLine("ERROR (LoadZMEncList): Could not create encounter list");
    return nullptr;
  }
  // Each error after this point leaves through here, so the encounters read so far are freed
  // together. A null line means that there is no message left to print.
  auto fail = [&](const char* line) {
    if (line) PrintLine(line);
    FreeZMEncList(list);
    return nullptr;
  };
  ZMEncInfo* current = nullptr;
  while (const char* word = reader.NextKeyword()) {
    char keyword[16];
    std::snprintf(keyword, sizeof keyword, "%s", word);
    if (std::strcmp(keyword, "EI:") == 0) {
      std::uint16_t id = 0;
      std::int16_t total = 0;
      if (!reader.ReadUShort(&id) || !reader.ReadShort(&total)) return fail(nullptr);
      if (id == 0) return fail("ERROR (LoadZMEncList): Invalid list ID 0");
      if (total < 1) {
        PrintLineF("ERROR (LoadZMEncList): Invalid original total %d", total);
        return fail(nullptr);
      }
      auto* info = new (std::nothrow) ZMEncInfo;
      if (!info) return fail("ERROR (LoadZMEncList): Could not create list entry");
      info->total = total;
      // Once added, the info is freed with the list; a refused one has to be deleted here.
      if (!list->Add(id, info)) {
        delete info;
        return fail("ERROR (LoadZMEncList): Could not add list entry");
      }
      // The SL: and E: lines that follow belong to this encounter until the next EI: line. It is
      // set only after Add, so it cannot point to a deleted info.
      current = info;
    } else if (std::strcmp(keyword, "SL:") == 0) {
      std::int32_t size = 0;
      if (!reader.ReadInt(&size)) return fail(nullptr);
      if (!current) return fail(nullptr);
      // A list of enemy kinds is never larger than the creature list of a map.
      if (size < 1 || size > 65535) {
        PrintLineF("ERROR (LoadZMEncList): Invalid spec list buffer size %d", size);
        return fail(nullptr);
      }
      // A second SL: line for one encounter is an error, since it would replace a list that may
      // already hold specs.
      if (current->specs) return fail(nullptr);
      current->specs = new (std::nothrow) CVPList;
      if (!current->specs) return fail("ERROR (LoadZMEncList): Could not create spec list");
      if (!current->specs->Init(size)) return fail("ERROR (LoadZMEncList): Could not init spec list");
    } else if (std::strcmp(keyword, "E:") == 0) {
      std::uint16_t id = 0;
      std::int16_t amount = 0;
      if (!reader.ReadUShort(&id) || !reader.ReadShort(&amount)) return fail(nullptr);
      // An E: line needs both an encounter and its list, which fixes the order EI:, SL:, E:.
      if (!current || !current->specs) return fail(nullptr);
      if (id == 0) return fail("ERROR (LoadZMEncList): Invalid spec ID 0");
      // ProcessEGroup keeps every amount at 1 or more, and the same lower bound is demanded from
      // the file.
      if (amount < 1) {
        PrintLineF("ERROR (LoadZMEncList): Invalid spec amount %d", amount);
        return fail(nullptr);
      }
      auto* kindEntry = new (std::nothrow) ZMEncSpec;
      if (!kindEntry) return fail("ERROR (LoadZMEncList): Could not create spec object");
      kindEntry->creatureId = id;
      kindEntry->amount = amount;
      int position = 0;
      if (!current->specs->AddFree(&position, kindEntry)) {
        delete kindEntry;
        return fail("ERROR (LoadZMEncList): Could not add spec object to list");
      }
    }
    // Skips what is left of the line, and also whole lines whose keyword is not known here.
    reader.SkipLine();
  }
  return list;
}

}  // namespace orvel
