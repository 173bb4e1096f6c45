// "classes.dat": the classes, and in the sections "RACES" and "GENDER" the
// races and genders, all read into CClassDef records; the level-up rule and
// the small queries on the lists.
#include "rules/classes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "framework/count_reader.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/scan_primitives.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/pc.h"

namespace orvel {
namespace {

// Turns one section of a class file into a list of CClassDef records, answers questions about them
// and applies a level's gains to a character. LoadCreateClassList finds the section and its
// capacity, then ReadDefinitions goes through the words: "C:" makes ReadHeader add a record, and
// ReadValue fills that current record from the lines after it. The list holds bare pointers to
// records made with new, so it must be released with FreeClassList. CheckLevelUp works on a loaded
// record and writes to the character, its creature definition and its creature.
constexpr int kItemTypeLimit = 256;
constexpr int kSpellLimit = 4096;

// Keeps the low 8 bits: 300 is stored as 44 and -1 as 255.
std::uint8_t LowByte(int value) { return CheckedCast<std::uint8_t>(value & 0xFF); }

// fscanf of count numbers, each the signed word the file stores; false
// when the first does not convert.
bool ScanShorts(std::FILE* file, std::int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    int value = 0;
    // Only the first number is required. When a later one does not convert, the read still
    // succeeds and the remaining elements keep what they held.
    if (std::fscanf(file, "%d", &value) != 1) return i > 0;
    out[i] = WrapCast<std::int16_t>(value);
  }
  return true;
}

bool ScanBytes(std::FILE* file, std::uint8_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    int value = 0;
    if (std::fscanf(file, "%d", &value) != 1) return i > 0;
    out[i] = LowByte(value);
  }
  return true;
}

// Picks the reader by element size and copies its array into out, which stays as it was on
// failure. The reader's array is this function's to release, with free.
template <class T>
bool ReadSized(std::FILE* file, std::vector<T>& out, int limit) {
  T* array = nullptr;
  std::int16_t count = 0;
  int ok = 0;
  if constexpr (sizeof(T) == 1) {
    ok = ReadSizedByteArray(file, &array, &count, limit);
  } else {
    ok = ReadSizedWordArray(file, &array, &count, limit);
  }
  if (!ok) return false;
  out.assign(array, array + count);
  std::free(array);
  return true;
}

struct ByteField {
  const char* keyword;
  std::uint8_t CClassDef::*field;
};
constexpr ByteField kByteFields[] = {
    {"LEVELTYPE:", &CClassDef::levelType}, {"PLAC:", &CClassDef::stepAC},
    {"PLAB:", &CClassDef::stepAB},         {"PLDDB:", &CClassDef::stepDDB},
    {"SPATTRIB:", &CClassDef::spAttrib},   {"CASTERTYPE:", &CClassDef::casterType},
    {"CASTERSAVEMOD:", &CClassDef::casterSaveMod}, {"TRAPS:", &CClassDef::traps},
};

// The arrays differ in length, so member pointers to them would differ in type. A function that
// returns the first element gives every row the same type, and count carries the length.
struct ShortsField {
  const char* keyword;
  std::int16_t* (*field)(CClassDef&);
  int count;
};
const ShortsField kShortsFields[] = {
    {"ATTRIB:", [](CClassDef& d) { return d.attrib; }, 6},
    {"BCSTATS:", [](CClassDef& d) { return d.baseStats; }, CClassDef::kStatCount},
    {"LCSTATS:", [](CClassDef& d) { return d.levelStats; }, CClassDef::kStatCount},
    {"BSAVES:", [](CClassDef& d) { return d.baseSaves; }, CClassDef::kSaveCount},
    {"LSAVES:", [](CClassDef& d) { return d.levelSaves; }, CClassDef::kSaveCount},
};

enum class Step { kGoOn, kDone, kFail };

// One definition's header line: id, name, tile (words) and factor.
Step ReadHeader(std::FILE* file, CVPIList* list, CClassDef** current) {
  const char* rest = FReadRestOfLine(file);
  if (!rest) return Step::kGoOn;
  int wideId = 0, wideTile = 0;
  int factor = 0;
  char name[kLineBufferSize];
  name[0] = '\0';
  // Only the id is required. Without the rest the record has no name, tile 0 and factor 0, with
  // which CheckLevelUp gives no levels. The width 4095 needs a buffer of at least 4096.
  if (std::sscanf(rest, "%d %4095s %d %d", &wideId, name, &wideTile, &factor) < 1) return Step::kGoOn;
  // The words the file stores.
  const std::uint16_t id = WrapCast<std::uint16_t>(wideId), tile = WrapCast<std::uint16_t>(wideTile);
  auto record = std::unique_ptr<CClassDef>(new (std::nothrow) CClassDef());
  if (!record) return Step::kFail;
  if (name[0]) record->name.reset(AllocString(name));
  record->tile = tile;
  record->xpFactor = factor;
  // The ring insertion replaces the earliest record once the list is full.
  int slot = list->GetCursor();
  // This must be the slot AddRing is about to fill: with a count of 3 and a base of 0, a cursor of
  // 3 goes back to slot 0.
  if (slot >= list->GetCount()) slot = list->GetBase();
  // The list does not own its records by type, so the one being displaced is deleted before its
  // slot is overwritten.
  delete static_cast<CClassDef*>(list->GetAt(slot));
  *current = record.get();
  // From here the list holds the record; current only borrows it for the value lines that follow.
  list->AddRing(id, record.release());
  return Step::kGoOn;
}

// A value keyword of the current definition; kGoOn when the word is none.
Step ReadValue(std::FILE* file, const char* word, CClassDef* current, bool& known) {
  // A value keyword ahead of the first "C:" has no record to fill and fails the load. A word that
  // matches no keyword does not: ReadDefinitions skips the rest of its line.
  known = true;
  for (const ShortsField& f : kShortsFields) {
    if (std::strcmp(word, f.keyword) != 0) continue;
    if (!current) return Step::kFail;
    return ScanShorts(file, f.field(*current), f.count) ? Step::kGoOn : Step::kFail;
  }
  for (const ByteField& f : kByteFields) {
    if (std::strcmp(word, f.keyword) != 0) continue;
    if (!current) return Step::kFail;
    return ScanBytes(file, &(current->*f.field), 1) ? Step::kGoOn : Step::kFail;
  }
  if (std::strcmp(word, "PLSAVES:") == 0) {
    if (!current) return Step::kFail;
    return ScanBytes(file, current->stepSaves, CClassDef::kSaveCount) ? Step::kGoOn : Step::kFail;
  }
  if (std::strcmp(word, "SPMOD:") == 0) {
    if (!current) return Step::kFail;
    // Starts from the stored values, so when only the first number converts the second percent is
    // unchanged.
    std::uint8_t mods[2] = {current->spStartPercent, current->spLevelPercent};
    if (!ScanBytes(file, mods, 2)) return Step::kFail;
    current->spStartPercent = mods[0];
    current->spLevelPercent = mods[1];
    return Step::kGoOn;
  }
  if (std::strcmp(word, "CASTERDURMOD:") == 0 || std::strcmp(word, "CPCMMAX:") == 0) {
    if (!current) return Step::kFail;
    // Both numbers are taken from this line's text, so a missing second one cannot be filled from
    // the next line.
    const char* rest = FReadRestOfLine(file);
    if (!rest) return Step::kFail;
    // The second letter tells the two keywords apart: A in CASTERDURMOD, P in CPCMMAX.
    if (word[1] == 'A') {
      int a = 0, b = 0;
      const int n = std::sscanf(rest, "%d %d", &a, &b);
      if (n < 1) return Step::kFail;
      current->casterDurMod[0] = LowByte(a);
      if (n > 1) current->casterDurMod[1] = LowByte(b);
    } else {
      int wide[2] = {0, 0};
      const int n = std::sscanf(rest, "%d %d", &wide[0], &wide[1]);
      if (n < 1) return Step::kFail;
      // The signed words the file stores.
      current->pcmMax[0] = WrapCast<std::int16_t>(wide[0]);
      if (n > 1) current->pcmMax[1] = WrapCast<std::int16_t>(wide[1]);
    }
    return Step::kGoOn;
  }
  // The row's position picks the vector to fill below, so the order here and the choice by i must
  // change together.
  struct Sized {
    const char* keyword;
    const char* failure;
  } const sized[] = {
      {"ITEMTYPES:", "ERROR (LoadCreateClassList ITEMTYPES): Failed"},
      {"SPELLS:", "ERROR (LoadCreateClassList SPELLS): Failed"},
      {"STSPELLS:", "ERROR (LoadCreateClassList STARTSPELLS): Failed"},
  };
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(word, sized[i].keyword) != 0) continue;
    if (!current) return Step::kFail;
    const bool ok = i == 0   ? ReadSized(file, current->itemTypes, kItemTypeLimit)
                    : i == 1 ? ReadSized(file, current->spells, kSpellLimit)
                             : ReadSized(file, current->startSpells, kSpellLimit);
    if (ok) return Step::kGoOn;
    PrintLine(sized[i].failure);
    return Step::kFail;
  }
  known = false;
  return Step::kGoOn;
}

// The records after "LIST:" up to the next "LIST:" or the end of the file.
bool ReadDefinitions(std::FILE* file, CVPIList* list) {
  char word[kTokenBufferSize];
  CClassDef* current = nullptr;
  bool inComment = false;
  while (scan::Word(file, word, sizeof word)) {
    // Comment marks count only as words of their own. Inside a comment even "LIST:" and "C:" are
    // passed over.
    if (inComment) {
      if (std::strcmp(word, "*/") == 0) inComment = false;
      continue;
    }
    if (std::strcmp(word, "/*") == 0) {
      inComment = true;
      continue;
    }
    if (std::strcmp(word, "LIST:") == 0) return true;
    if (std::strcmp(word, "C:") == 0) {
      if (ReadHeader(file, list, &current) == Step::kFail) return false;
    } else if (word[0] != '#') {
      bool known = false;
      if (ReadValue(file, word, current, known) == Step::kFail) return false;
    }
    scan::SkipLine(file);
  }
  return true;
}

}  // namespace

CVPIList* LoadCreateClassList(const char* path, const char* section) {
  DbgLog("Loading class/%s definitions", section ? section : "");
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) return nullptr;
  std::unique_ptr<CVPIList> list;
  // The section word is sought before "LIST:" because each section has its own list. Without a
  // section the first list in the file is read.
  bool ok = (!section || FSkipToKeyword(file, section)) && FSkipToKeyword(file, "LIST:");
  int capacity = 0;
  ok = ok && ReadCount(file, &capacity);
  if (ok) {
    scan::SkipLine(file);
    list.reset(new (std::nothrow) CVPIList());
    ok = list && list->Init(capacity, 0);
  }
  ok = ok && ReadDefinitions(file, list.get());
  std::fclose(file);
  if (!ok) {
    // Frees the records read before the failure too, so the caller gets a complete list or null.
    FreeClassList(list.release());
    return nullptr;
  }
  return list.release();
}

CVPIList* LoadCreateClassListDataFile(int dataSet, const char* section) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\classes.dat", dataSet);
  return LoadCreateClassList(path, section);
}

void FreeClassList(CVPIList* list) {
  if (!list) return;
  // The cast gives the record its type back, so that its destructor runs and releases the name and
  // vectors.
  for (int i = 0; i < list->GetCount(); ++i) delete static_cast<CClassDef*>(list->GetAt(i));
  delete list;
}

const char* GetClassName(CVPIList* list, std::uint16_t id) {
  const auto* record = list ? static_cast<const CClassDef*>(list->GetByID(id)) : nullptr;
  return record && record->name ? record->name.get() : "None";
}

std::uint16_t FindClassByName(CVPIList* list, const char* text, int length) {
  if (!list || !text || length < 1) return 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    const auto* record = static_cast<const CClassDef*>(list->GetAt(i));
    // Only length characters are compared, so "Dwa" with length 3 finds "Dwarf", and the first
    // match in slot order wins. Id 0 is passed over because 0 is the answer for nothing found.
    if (record && list->GetIDAt(i) != 0 && record->name &&
        std::strncmp(record->name.get(), text, static_cast<std::size_t>(length)) == 0)
      return list->GetIDAt(i);
  }
  return 0;
}

int CalcClassSPBonus(const CPC* pc, std::uint8_t percent) {
  if (!pc || !pc->classDef) return 0;
  // A percent of 0 stands for the whole attribute. The division drops the fraction: 15 at 50
  // percent gives 7.
  const int share = percent == 0 ? 100 : percent;
  switch (pc->classDef->spAttrib) {
    case 1:
      return pc->attributes[kINT] * share / 100;
    case 2:
      return pc->attributes[kWIS] * share / 100;
    default:
      return 0;
  }
}

int CClassDef::AllowsItemType(std::uint8_t type) const {
  if (itemTypes.empty()) return 1;
  for (std::uint8_t t : itemTypes)
    if (t == type) return 1;
  return 0;
}

int CClassDef::HasSpell(std::uint16_t spellId) const {
  // An empty list allows no spell, unlike empty itemTypes, which allow every type.
  for (std::uint16_t s : spells)
    if (s == spellId) return 1;
  return 0;
}

// Gains at most one level a call, so experience enough for several levels takes as many calls.
int CClassDef::CheckLevelUp(CPC* pc) {
  if (xpFactor == 0) return 0;
  if (!pc) return 1;
  // No level above the largest an int holds.
  if (pc->level == std::numeric_limits<std::int32_t>::max()) return 1;
  const std::int64_t next = std::int64_t{pc->level} + 1;
  // With xpFactor 1000 at level 1, next is 2 and 2000 is needed. A levelType of 1 multiplies by
  // next + 1 as well: 2000 * 3 = 6000.
  std::int64_t needed = std::int64_t{xpFactor} * next;
  // The quadratic rule's product may pass 64 bits: it is then held at the
  // limit of its sign, which no experience reaches (or every one does).
  if (levelType == 1 && __builtin_mul_overflow(needed, next + 1, &needed))
    needed = (xpFactor < 0) == (next + 1 < 0) ? std::numeric_limits<std::int64_t>::max()
                                              : std::numeric_limits<std::int64_t>::min();
  if (pc->xp < needed) return 1;
  const int level = static_cast<int>(next);
  pc->level = level;
  // The new level decides: a step of 3 pays at levels 3, 6 and 9, a step of 0 at every level. Hit
  // points, damage count and sides have no step and always pay.
  auto gain = [level](int step, int value) { return step == 0 || level % step == 0 ? value : 0; };
  const int hp = levelStats[kHP];
  const int ac = gain(stepAC, levelStats[kAC]);
  const int ab = gain(stepAB, levelStats[kAB]);
  const int count = levelStats[kDmgCount];
  const int sides = levelStats[kDmgSides];
  const int ddb = gain(stepDDB, levelStats[kDDB]);
  // AC, attack bonus and saves are signed values in their 16 bits; they,
  // counts, sides and maxima stop at their limits.
  AddSaturated(pc->baseAC, ac);
  AddSaturated(pc->baseAB, ab);
  AddSaturated(pc->baseDmgCount, count);
  AddSaturated(pc->baseDmgSides, sides);
  AddSaturated(pc->baseDmgBonus, ddb);
  // The creature definition has its own fields for these values, so the gains above are added
  // again here. Maximum hit points and saves are raised only here.
  if (CCreatureDef* d = pc->creatureDef.get()) {
    AddSaturated(d->maxHP, hp);
    AddSaturated(d->ac, ac);
    AddSaturated(d->ab, ab);
    AddSaturated(d->dmgCount, count);
    AddSaturated(d->dmgSides, sides);
    AddSaturated(d->dmgBonus, ddb);
    AddSaturated(d->saveRef, gain(stepSaves[kRef], levelSaves[kRef]));
    AddSaturated(d->saveFort, gain(stepSaves[kFort], levelSaves[kFort]));
    AddSaturated(d->saveWill, gain(stepSaves[kWill], levelSaves[kWill]));
  }
  // Current hit points get the same gain as the maximum, not a refill, so earlier wounds remain.
  if (pc->creature) AdjustHitPoints(pc->creature->hp, hp);
  if (spAttrib != 0) {
    // The percent comes from this record, while the attribute it applies to is chosen through
    // pc->classDef.
    const int sp = CalcClassSPBonus(pc, spLevelPercent);
    AddSaturated(pc->maxSP, sp);
    AddSaturated(pc->sp, sp);
  }
  PrintLineF("You have reached level %d!", level);
  PressAnyKey();
  return 1;
}

}  // namespace orvel
