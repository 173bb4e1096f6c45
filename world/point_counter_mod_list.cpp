#include "world/point_counter_mod_list.h"

#include <cstring>
#include <memory>
#include <new>

#include "framework/text_facade.h"
#include "world/keyword_tables.h"
#include "world/line_fields.h"

namespace orvel {

CPointCounterModList::~CPointCounterModList() {
  while (head_) RemoveAfter(nullptr);
}

CPointCounterMod* CPointCounterModList::AddAfter(CPointCounterMod* node) {
  auto* added = new (std::nothrow) CPointCounterMod;
  if (!added) {
    PrintLine("ERROR (CPointCounterModList::AddAfter): Could not allocate new element");
    return nullptr;
  }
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
      entry = nullptr;
      continue;
    }
    char* word = ReadLineToken(file);
    if (!word) return 1;
    char key[8];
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
    if (key[0] == 'G') entry->group = static_cast<std::uint16_t>(value);
    if (key[0] == 'P') entry->points = static_cast<std::int16_t>(value);
    if (key[0] == 'U') entry->useMax = static_cast<std::uint8_t>(value);
  }
}

}  // namespace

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
    if (node != list->GetHead()) std::fputc(';', file);
    if (node->type) {
      if (const char* name = GetModTypeName(node->type))
        std::fprintf(file, " MT %s", name);
      else
        std::fprintf(file, " MT %d", node->type);
    }
    if (node->group) std::fprintf(file, " GR %d", node->group);
    if (node->points) std::fprintf(file, " PTS %d", node->points);
    if (node->useMax) std::fprintf(file, " UM %d", node->useMax);
  }
  std::fputc('\n', file);
  return 1;
}

}  // namespace orvel
