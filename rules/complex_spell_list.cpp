/*
 * Loads the complex spells of a data set and finds which of them can be paid for with given spell
 * points. Loading goes keyword by keyword: a SPELL: line makes its spell the current one and the
 * value lines after it fill that spell, so their order matters. One bad line gives up the whole
 * list. Listing and choosing share a single walk, so a number from the printed list finds the same
 * spell while the ids and spell points are unchanged. The list also owns one cached script,
 * replaced or handed out through its own methods.
 */
#include "rules/complex_spell_list.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/def_records.h"

namespace orvel {
namespace {

// The list being read, freed with its spells unless handed out.
struct ListBuild {
  CComplexSpellList* list = nullptr;
  // LoadCSpellList sets list to null once it succeeds; every earlier return frees what was read so
  // far.
  ~ListBuild() { delete list; }
};

bool ReadSpellLine(CDataFileReader& reader, CComplexSpellList& list, CComplexSpell** current) {
  const char* rest = reader.ReadRestOfLine();
  if (!rest) {
    PrintLine("ERROR (LoadCSpellList SPELL): Could not read line");
    return false;
  }
  int wideId = 0;
  char name[kLineBufferSize] = "";
  if (std::sscanf(rest, "%d \"%511[^\"]\"", &wideId, name) < 2) {
    PrintLine("ERROR (LoadCSpellList SPELL): Argument underrun");
    return false;
  }
  const std::uint16_t id = WrapCast<std::uint16_t>(wideId);  // the word the file stores
  auto spell = std::unique_ptr<CComplexSpell>(new (std::nothrow) CComplexSpell);
  if (spell) spell->name.reset(AllocString(name));
  if (!spell || !spell->name) {
    PrintLine("ERROR (LoadCSpellList SPELL): Could not create complex spell object");
    return false;
  }
  // A second SPELL: line of an id replaces the first.
  CComplexSpell* old = list.GetSpell(id);
  // The new spell stays owned here until the list has taken it, so a failure frees it and leaves
  // the old one in place.
  if (!list.spells->Set(id, spell.get())) {
    PrintLine("ERROR (LoadCSpellList SPELL): Could not add object to list");
    return false;
  }
  // Until the next line *current may still point to this old spell; the two lines belong together.
  delete old;
  *current = spell.release();
  return true;
}

// SP:, REFID: or BVALUE: of the current spell.
bool ReadValueLine(CDataFileReader& reader, const char* tag, CComplexSpell* current, unsigned short* value) {
  // A value line before the first SPELL: line has no spell to fill and ends the loading.
  if (!current) {
    PrintLineF("ERROR (LoadCSpellList %s): Spell object not defined", tag);
    return false;
  }
  const char* rest = reader.ReadRestOfLine();
  if (!rest) {
    PrintLineF("ERROR (LoadCSpellList %s): Could not read line", tag);
    return false;
  }
  int wide = 0;
  if (std::sscanf(rest, "%d", &wide) < 1) {
    PrintLineF("ERROR (LoadCSpellList %s): Argument underrun", tag);
    return false;
  }
  *value = WrapCast<unsigned short>(wide);  // the word the file stores
  return true;
}

}  // namespace

CComplexSpellList::~CComplexSpellList() {
  if (spells) spells->FreeContents<CComplexSpell>();
  FreeScript(cachedScript_);
}

CComplexSpell* CComplexSpellList::GetSpell(int id) const {
  // Ids count from 1 and list positions from 0, so id 1 is at position 0; ids below 1 give null.
  return spells && id >= 1 ? static_cast<CComplexSpell*>(spells->GetByIndex(id - 1)) : nullptr;
}

void CComplexSpellList::SetCachedScript(CVPIList* script, std::uint16_t refId) {
  // Handing in the script that is already cached must not free it; only its refId is set anew.
  if (script != cachedScript_) FreeScript(cachedScript_);
  cachedScript_ = script;
  cachedRefId_ = script ? refId : 0;
}

CVPIList* CComplexSpellList::ReleaseCachedScript() {
  CVPIList* script = cachedScript_;
  cachedScript_ = nullptr;
  cachedRefId_ = 0;
  return script;
}

CComplexSpellList* LoadCSpellList(int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\cspells.dat", dataSet);
  CDataFileReader reader;
  if (!reader.Open(path)) {
    DbgLog("WARNING (LoadCSpellList): Could not open file: %s", path);
    return nullptr;
  }
  ListBuild b;
  b.list = new (std::nothrow) CComplexSpellList;
  if (b.list) b.list->spells.reset(reader.LoadCreateCVPList(0));
  if (!b.list || !b.list->spells) {
    PrintLine("ERROR (LoadCSpellList): Could not get list");
    return nullptr;
  }
  CComplexSpell* current = nullptr;
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    char key[16];
    BoundedCopy(key, sizeof key, word);
    unsigned short value = 0;
    bool ok = true;
    if (std::strcmp(key, "SPELL:") == 0) {
      ok = ReadSpellLine(reader, *b.list, &current);
    } else if (std::strcmp(key, "SP:") == 0) {
      ok = ReadValueLine(reader, "SP", current, &value);
      // Only the low byte is kept: a cost of 300 becomes 44.
      if (ok) current->spCost = CheckedCast<std::uint8_t>(value & 0xFF);
    } else if (std::strcmp(key, "REFID:") == 0) {
      ok = ReadValueLine(reader, "REFID", current, &value);
      if (ok) current->refId = value;
    } else if (std::strcmp(key, "BVALUE:") == 0) {
      ok = ReadValueLine(reader, "BVALUE", current, &value);
      if (ok) current->bValue = CheckedCast<std::uint8_t>(value & 0xFF);
    }
    if (!ok) return nullptr;
    // An unknown keyword is no error: ok stays true and its line is skipped.
    reader.SkipLine();
  }
  CComplexSpellList* list = b.list;
  b.list = nullptr;
  return list;
}

namespace {

// The position in ids of the n-th castable spell (n from 1), or -1; with
// print set every castable spell up to it is listed. *shown counts them.
int WalkCastable(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP, int n, bool print,
                 int* shown) {
  *shown = 0;
  if (!list || !ids || count <= 0) return -1;
  for (int i = 0; i < count; ++i) {
    const CComplexSpell* spell = list->GetSpell(ids[i]);
    // Spells that are missing or too dear get no number. With 5 spell points and costs of 3, 9 and
    // 4, the numbers 1 and 2 go to positions 0 and 2.
    if (!spell || spell->spCost > availableSP) continue;
    ++*shown;
    if (print) PrintLineF("%d: %s (%d SP)", *shown, spell->name ? spell->name.get() : "", spell->spCost);
    // *shown is at least 1 here, so an n of 0 never matches and the listing runs through all ids.
    if (*shown == n) return i;
  }
  return -1;
}

}  // namespace

int ListCastableCSpells(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP) {
  int shown = 0;
  WalkCastable(list, ids, count, availableSP, 0, true, &shown);
  return shown;
}

int GetCastableCSpellIndex(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP, int n) {
  int shown = 0;
  return n < 1 ? -1 : WalkCastable(list, ids, count, availableSP, n, false, &shown);
}

CComplexSpell* GetCastableCSpell(CComplexSpellList* list, const std::uint16_t* ids, int count, int availableSP,
                                 int n) {
  const int index = GetCastableCSpellIndex(list, ids, count, availableSP, n);
  // An index of 0 or more proves that list and ids are not null and the spell exists. The list
  // keeps owning the spell.
  return index < 0 ? nullptr : list->GetSpell(ids[index]);
}

}  // namespace orvel
