#include "world/pc_res_list.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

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

CPCResEntry* CPCResList::AddAfter(CPCResEntry* entry) {
  auto* added = new (std::nothrow) CPCResEntry;
  if (!added) return nullptr;
  CPCResEntry*& link = entry ? entry->next : head_;
  added->next = link;
  link = added;
  return added;
}

int CPCResList::GetPos(const CPCResEntry* entry) const {
  int position = 1;
  for (const CPCResEntry* e = head_; e; e = e->next, ++position)
    if (e == entry) return position;
  return 0;
}

CPCResEntry* CPCResList::GetAt(int position) const {
  if (position < 1) return nullptr;
  CPCResEntry* e = head_;
  while (e && --position > 0) e = e->next;
  return e;
}

namespace {

// The pair keys of an entry and the field each sets.
enum class Field { kResId, kChance, kItemOrUses, kRepOrTRID, kAmount, kRef };
struct PairKey {
  const char* key;
  Field field;
};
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
  std::vector<std::pair<CPCResEntry*, std::int32_t>> refs;
  CPCResEntry* last = nullptr;
  CPCResEntry* entry = nullptr;
  for (;;) {
    if (ReadLineSemicolon(file)) {
      entry = nullptr;
      continue;
    }
    char* word = ReadLineToken(file);
    if (!word) break;
    const PairKey* pair = FindPairKey(word);
    if (!entry) {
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
      case Field::kResId: entry->resId = static_cast<std::uint16_t>(value); break;
      case Field::kChance: entry->chance = static_cast<std::uint8_t>(value); break;
      case Field::kItemOrUses: entry->itemOrUses = static_cast<std::uint16_t>(value); break;
      case Field::kRepOrTRID: entry->repItemOrTRID = static_cast<std::uint16_t>(value); break;
      case Field::kAmount: entry->amount = static_cast<std::int16_t>(value); break;
      case Field::kRef:
        if (value < 1) return Fail("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
        refs.emplace_back(entry, value);
        break;
    }
  }
  // A reference names a pool entry of this same line.
  for (auto& [user, position] : refs) {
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
    WriteField(file, e->kind == kPCResItem ? "REP" : "TR", e->repItemOrTRID);
    const char* amountKey = e->kind == kPCResItem ? "CRG" : (e->kind == kPCResPDef && e->pool) ? "UPT" : "PT";
    WriteField(file, amountKey, e->amount);
    if (e->pool) WriteField(file, "REF", list->GetPos(e->pool));
  }
  std::fputc('\n', file);
  return 1;
}

}  // namespace orvel
