#include "framework/count_reader.h"
#include "framework/sound_set.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "framework/wave_sound.h"

namespace orvel {
namespace {

constexpr int kMaxSoundId = 65535;

bool HoldsSound(const CVPIList& set, const CWaveSound* sound) {
  for (int i = 0; i < set.GetCount(); ++i)
    if (set.GetAt(i) == sound) return true;
  return false;
}

// AddRing, destroying the sound it overwrites when no other slot holds it.
int AddSoundRing(CVPIList* set, std::uint16_t id, CWaveSound* sound) {
  int slot = set->GetCursor() >= set->GetCount() ? set->GetBase() : set->GetCursor();
  auto* replaced = static_cast<CWaveSound*>(set->GetAt(slot));
  if (!set->AddRing(id, sound)) return 0;
  if (replaced && replaced != sound && !HoldsSound(*set, replaced)) CWaveSound::Delete(replaced);
  return 1;
}

// The next blank-separated word of a line, or null at its end.
char* NextWord(char** cursor) {
  char* p = *cursor;
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  if (!*p) {
    *cursor = p;
    return nullptr;
  }
  char* word = p;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
  if (*p) *p++ = '\0';
  *cursor = p;
  return word;
}

// A word's leading decimal number, as the scanf conversions read it; false
// when it starts with no number at all.
bool ReadNumber(const char* word, long* value) {
  if (!word) return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(word, &end, 10);
  return end != word && errno == 0;
}

// The line after "S:": one id, or a range first to last. False on an error.
// Its failures have no line of their own: the whole set is dropped.
bool ReadSoundLine(CVPIList* set, char* rest, const char* folder) {
  if (!set) return false;
  long first = 0;
  if (!ReadNumber(NextWord(&rest), &first) || first < 0 || first > kMaxSoundId)
    return true;  // no readable id: the line is skipped
  long last = first;
  if (char* word = NextWord(&rest)) last = std::strtol(word, nullptr, 10);
  if (last > kMaxSoundId) last = kMaxSoundId;
  // A last id below the first (a word that is no number reads 0) loads nothing.
  for (long id = first; id <= last; ++id)
    if (!LoadSoundIntoSet(set, CheckedCast<std::uint16_t>(id), folder)) return false;
  return true;
}

bool ReadAliasLine(CVPIList* set, char* rest) {
  if (!set) {
    PrintLine("ERROR (LoadCreateSoundSet, Alias): The soundset has not been created");
    return false;
  }
  long alias = 0, target = 0;
  if (!ReadNumber(NextWord(&rest), &alias) || !ReadNumber(NextWord(&rest), &target)) {
    PrintLine("ERROR (LoadCreateSoundSet, Alias): Argument underrun");
    return false;
  }
  CWaveSound* sound = GetSoundByID(set, SaturateCast<std::uint16_t>(target));
  if (!sound) {
    PrintLineF("ERROR (LoadCreateSoundSet, Alias): Could not get target %d for alias %d",
               static_cast<int>(target), static_cast<int>(alias));
    return false;
  }
  if (!AddSoundRing(set, SaturateCast<std::uint16_t>(alias), sound)) {
    PrintLineF("ERROR (LoadCreateSoundSet, Alias): Could not add object for alias %d",
               static_cast<int>(alias));
    return false;
  }
  return true;
}

// Like a sound line's, its failures are silent.
bool ReadSizeLine(CVPIList** set, char* rest) {
  int count = 0;
  if (!ParseCount(NextWord(&rest), &count) || count == 0) return false;
  // A second size line starts the set again; the first one's sounds go.
  DeleteSoundSet(*set);
  *set = new CVPIList();
  return (*set)->Init(count, 0) != 0;
}

}  // namespace

CVPIList* LoadCreateSoundSet(const char* folder, const char* fileName) {
  if (!folder || !fileName) return nullptr;
  char path[kLineBufferSize];
  std::snprintf(path, sizeof path, "%s\\%s", folder, fileName);
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) return nullptr;
  CVPIList* set = nullptr;
  char line[kLineBufferSize];
  bool ok = true;
  while (ok && ReadCutLine(file, line, sizeof line)) {
    char* rest = line;
    char* word = NextWord(&rest);
    if (!word || std::strcmp(word, "#") == 0) continue;
    if (std::strcmp(word, "SS:") == 0)
      ok = ReadSizeLine(&set, rest);
    else if (std::strcmp(word, "S:") == 0)
      ok = ReadSoundLine(set, rest, folder);
    else if (std::strcmp(word, "ALIAS:") == 0)
      ok = ReadAliasLine(set, rest);
  }
  std::fclose(file);
  if (!ok) {
    DeleteSoundSet(set);
    return nullptr;
  }
  return set;
}

CVPIList* LoadDataSoundSet(int n) {
  DbgLog("Loading sound definitions");
  char folder[32];
  std::snprintf(folder, sizeof folder, "DATA%d", n);
  return LoadCreateSoundSet(folder, "SSET.dat");
}

int LoadSoundIntoSet(CVPIList* set, std::uint16_t id, const char* folder) {
  if (!set || !folder) return 0;
  char path[kLineBufferSize];
  std::snprintf(path, sizeof path, "%s\\%d.wav", folder, id);
  CWaveSound* sound = LoadCreateSound(path);
  if (!sound) return 0;
  if (!AddSoundRing(set, id, sound)) {
    CWaveSound::Delete(sound);
    return 0;
  }
  return 1;
}

CWaveSound* LoadCreateSound(const char* path) {
  auto* sound = new CWaveSound();
  if (!sound->Load(path) || !sound->Open()) {
    CWaveSound::Delete(sound);
    return nullptr;
  }
  return sound;
}

void DeleteSoundSet(CVPIList* set) {
  if (!set) return;
  for (int i = 0; i < set->GetCount(); ++i) {
    auto* sound = static_cast<CWaveSound*>(set->GetAt(i));
    if (!sound) continue;
    for (int j = i + 1; j < set->GetCount(); ++j) {
      if (set->GetAt(j) == sound && !set->RemoveAt(j))
        PrintLineF("ERROR (DeleteSoundSet): Could not remove alias at list pos %d", j);
    }
    CWaveSound::Delete(sound);
  }
  delete set;
}

int DeleteSoundByID(CVPIList* set, std::uint16_t id) {
  if (!set || id == 0) return 0;
  int index = 0;
  if (!set->FindPos(id, &index)) return 0;
  auto* sound = static_cast<CWaveSound*>(set->GetAt(index));
  set->RemoveAt(index);
  if (sound) {
    for (int i = 0; i < set->GetCount(); ++i)
      if (set->GetAt(i) == sound) set->RemoveAt(i);
    CWaveSound::Delete(sound);
  }
  return 1;
}

int PlaySoundByID(CVPIList* set, std::uint16_t id, int mode) {
  if (id == 0) return 1;
  CWaveSound* sound = GetSoundByID(set, id);
  if (!sound) return 0;
  return PlaySound(sound, mode);
}

int PlaySoundObj(CWaveSound* sound, int mode) {
  if (!sound) return 1;
  return PlaySound(sound, mode);
}

CWaveSound* GetSoundByID(CVPIList* set, std::uint16_t id) {
  if (!set || id == 0) return nullptr;
  return static_cast<CWaveSound*>(set->GetByID(id));
}

}  // namespace orvel
