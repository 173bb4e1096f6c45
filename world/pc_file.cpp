// pc.dat: the player record's three sections, read key by key and written
// in one fixed order with most defaults left out.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "framework/count_reader.h"
#include "framework/b_list.h"
#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/tile.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/inventory_text.h"
#include "world/line_fields.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"
#include "world/save_paths.h"
#include "world/vehicle.h"

namespace orvel {

namespace {

// The largest list a count read from the file may make.
constexpr int kMaxSpells = 4096;

// Up to n numbers from this line into values (which hold the current
// values); the ones not read keep theirs. How many were read.
int ReadNumbers(std::FILE* file, std::int32_t* values, int n) {
  // Reading stops at the first number that is missing, so the numbers found always fill the front
  // of the array.
  int read = 0;
  while (read < n && ReadLineNumber(file, &values[read])) ++read;
  return read;
}

// Reads n numbers into fields of any integer widths, keeping a field whose
// number is missing.
template <class... T>
void ReadFields(std::FILE* file, T&... fields) {
  // The fields are copied into 32-bit values, overwritten from the line and cast back left to
  // right, so the argument order must be the order in the file. With "TYPE: 3" only classId
  // changes; raceId and gender get their own values back. The cast does not clamp: 300 read into
  // the 8-bit gender becomes 44.
  std::int32_t values[] = {static_cast<std::int32_t>(fields)...};
  ReadNumbers(file, values, static_cast<int>(sizeof...(fields)));
  int i = 0;
  ((fields = static_cast<T>(values[i++])), ...);
}

// "number, movement-class word".
void ReadTileAndClass(std::FILE* file, std::uint16_t& tile, std::uint16_t& moveClass) {
  // Without a number both fields stay as they are; with a number but no word after it, only the
  // tile changes.
  std::int32_t value = tile;
  if (!ReadLineNumber(file, &value)) return;
  // The tile id is the word the file stores.
  tile = WrapCast<std::uint16_t>(value);
  if (const char* word = ReadLineToken(file)) moveClass = ParseTerrainClass(word);
}

// The section decides which loader sees a key. "INV:" occurs in two of them: under !CHARACTER it
// is the vehicle's cargo, under !INVENTORY the player's own items.
enum class Section { kNone, kGeneral, kCharacter, kInventory };

// An unknown key is no error: it falls through to the return of 1, and LoadPC skips the rest of
// its line.
int LoadGeneralKey(const char* key, std::FILE* file, CPC* pc) {
  CCreatureDef* def = pc->creatureDef.get();
  CCreature* creature = pc->creature.get();
  if (std::strcmp(key, "BDEF:") == 0) {
    ReadTileAndClass(file, pc->baseTile, pc->baseMoveClass);
  } else if (std::strcmp(key, "DEF:") == 0) {
    ReadTileAndClass(file, def->tile, def->moveClass);
  } else if (std::strcmp(key, "POS:") == 0) {
    // The map number belongs to the player record, but the place on it and the facing belong to
    // the creature.
    ReadFields(file, pc->map, creature->x, creature->y, creature->facing);
  }
  return 1;
}

// Handles the lines that fill in a vehicle made by an earlier "V:" line. Without one, the line is
// reported and 1 is returned, so the rest of the character still loads.
int LoadVehicleKey(const char* key, CDataFileReader& reader, CPC* pc, bool* lineDone) {
  std::FILE* file = reader.GetFile();
  CVehicle* vehicle = pc->vehicle.get();
  if (std::strcmp(key, "INV:") == 0) {
    if (!vehicle) {
      PrintLine("ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring");
      return 1;
    }
    CIContainer* cargo = LoadContainerEntries(&reader);
    // Only a cargo that fails to load stops LoadPC; the vehicle then keeps the cargo it had.
    if (!cargo) return 0;
    vehicle->cargo.reset(cargo);
    *lineDone = true;  // the container was read through its END line
  } else if (std::strcmp(key, "VAMMO:") == 0) {
    if (!vehicle) {
      PrintLine("ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring");
      return 1;
    }
    ReadFields(file, vehicle->ammo);
  } else if (std::strcmp(key, "VNAME:") == 0) {
    if (!vehicle) {
      PrintLine("ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring");
      return 1;
    }
    vehicle->name.reset(FReadQuotedString(file));
  }
  return 1;
}

// Replaces the known spells with those of the line. If the list cannot be read, the spells already
// held are untouched, since they are cleared only after the read.
int LoadSpells(std::FILE* file, CPC* pc) {
  std::uint16_t* array = nullptr;
  std::int16_t count = 0;
  if (!ReadSizedWordArray(file, &array, &count, kMaxSpells + 1)) {
    PrintLine("ERROR (LoadPC SPELLS): Failed to read list");
    return 0;
  }
  // The array is released with std::free on every way out from here, also when the copy into the
  // vector throws.
  std::unique_ptr<std::uint16_t, decltype(&std::free)> owned(array, &std::free);
  pc->spells.clear();
  try {
    pc->spells.assign(array, array + count);
  } catch (const std::bad_alloc&) {
    PrintLine("ERROR (LoadPC SPELLS): Failed to create list object");
    return 0;
  }
  return 1;
}

// Plain number lines go through ReadFields and cannot fail, as missing numbers keep the old
// values. The list, vehicle and spell lines return their loader's result, so a malformed one ends
// the whole load.
int LoadCharacterKey(const char* key, CDataFileReader& reader, CPC* pc, bool* lineDone) {
  std::FILE* file = reader.GetFile();
  CCreatureDef* def = pc->creatureDef.get();
  CCreature* creature = pc->creature.get();
  auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
  std::int16_t* at = pc->attributes;
  if (is("NAME:")) {
    // The blanks after the colon are skipped so that they do not become part of the name, which is
    // the rest of the line and may hold spaces itself.
    SkipLineBlanks(file);
    if (const char* rest = FReadRestOfLine(file)) def->SetName(rest);
  } else if (is("TYPE:")) {
    ReadFields(file, pc->classId, pc->raceId, pc->gender);
  } else if (is("LVLXP:")) {
    ReadFields(file, pc->level, pc->xp);
  } else if (is("ATTRIB:")) {
    ReadFields(file, at[kSTR], at[kDEX], at[kCON], at[kINT], at[kWIS], at[kCHA]);
  } else if (is("BCSTATS:")) {
    ReadFields(file, pc->baseAC, pc->baseAB, pc->baseDmgCount, pc->baseDmgSides, pc->baseDmgBonus);
  } else if (is("CSTATS:")) {
    ReadFields(file, def->ac, def->ab, def->dmgCount, def->dmgSides, def->dmgBonus);
  } else if (is("RANGE:")) {
    ReadFields(file, def->range);
  } else if (is("ATTACKDELAY:")) {
    ReadFields(file, def->attackDelay);
  } else if (is("AREFFECT:")) {
    ReadFields(file, def->arEffect);
  } else if (is("SAVES:")) {
    ReadFields(file, def->saveRef, def->saveFort, def->saveWill);
  } else if (is("HP:")) {
    // Current hit points are kept in the creature and the maximum in its definition, so both
    // objects must exist before this line is read.
    ReadFields(file, creature->hp, def->maxHP);
  } else if (is("SP:")) {
    ReadFields(file, pc->sp, pc->maxSP);
  } else if (is("CONDITION:")) {
    ReadFields(file, creature->armsParalysis, creature->legsParalysis, creature->poison, creature->sleep);
  } else if (is("POISON:")) {
    ReadFields(file, creature->poisonStep);
  } else if (is("EQUIPMENT:")) {
    ReadFields(file, pc->weapon, pc->armour, pc->equip3);
  } else if (is("SHIELD:")) {
    ReadFields(file, pc->shield);
  } else if (is("AMMO:")) {
    ReadFields(file, pc->ammo);
  } else if (is("AMMORQ:")) {
    ReadFields(file, pc->ammoClass, pc->ammoClass2);
  } else if (is("INVWEIGHT:")) {
    ReadFields(file, pc->weight, pc->capacity);
  } else if (is("MORALE:")) {
    return LoadPCMoraleOpenFile(file, pc);
  } else if (is("POINTCM:")) {
    return LoadPCMListOpenFile(file, pc->pointMods);
  } else if (is("RESIST:")) {
    return LoadPCResListOpenFile(file, pc->resistances);
  } else if (is("FLAGS:")) {
    return LoadCreateBListOpenFile(file, pc->flags);
  } else if (is("VAC:")) {
    ReadFields(file, pc->vehicleAC);
  } else if (is("V:")) {
    CVehicle* vehicle = nullptr;
    if (!LoadVehicleObject(file, &vehicle)) return 0;
    // The vehicle held before is dropped here together with its cargo, ammo and name, so the lines
    // that set those must follow "V:".
    pc->vehicle.reset(vehicle);
  } else if (is("INV:") || is("VAMMO:") || is("VNAME:")) {
    return LoadVehicleKey(key, reader, pc, lineDone);
  } else if (is("SPELLS:")) {
    return LoadSpells(file, pc);
  }
  return 1;
}

// The item read last is carried from line to line through last: "INV:" starts it anew, "INVEX:"
// may move it on, and other keys are applied to the item it points at.
int LoadInventoryKey(const char* key, std::FILE* file, CPC* pc, CItem** last, int minimum) {
  CGInventory* inventory = pc->inventory.get();
  if (std::strcmp(key, "INV:") == 0) {
    CVPList* list = nullptr;
    *last = nullptr;
    // The new list is read in full before the old items are freed, so a failure leaves the
    // inventory as it was. last was cleared above, so it cannot go on pointing at an item of the
    // list being replaced.
    if (!LoadInventoryOpenFile(file, &list, last, minimum)) return 0;
    inventory->FreeItems();
    inventory->items.reset(list);
    return 1;
  }
  if (std::strcmp(key, "INVEX:") == 0) return LoadInventoryEntry(file, inventory->items.get(), last);
  return LoadInventorySecEntries(key, file, *last);
}

}  // namespace

// Reads the file key by key into pc. Nothing is rolled back on failure: fields set by earlier
// lines keep their new values, so after a 0 the record may be a mixture of old and new.
int LoadPC(CPC* pc, const char* path, int minimumCapacity) {
  DbgLog("Loading PC data");
  CDataFileReader reader;
  if (!pc || !reader.Open(path)) {
    PrintLineF("ERROR (LoadPC): Could not open file: %s", path ? path : "");
    return 0;
  }
  std::FILE* file = reader.GetFile();
  if (!file) {
    PrintLine("ERROR (LoadPC): Could not get file handle");
    return 0;
  }
  // The loaders use these three objects without testing them. If even one is missing, Init makes
  // all three afresh.
  if ((!pc->creature || !pc->creatureDef || !pc->inventory) && !pc->Init()) return 0;
  Section section = Section::kNone;
  CItem* last = nullptr;
  char key[kTokenBufferSize];
  // The loop ends at the end of the keywords or at an empty one; both count as a complete load.
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    // The key is copied because the loaders below go on reading from the same file while they
    // still compare it.
    BoundedCopy(key, sizeof key, word);
    bool lineDone = false;
    int ok = 1;
    // Section names are tested before the keys, so a section may begin anywhere. Keys ahead of the
    // first section name match no branch and their lines are skipped.
    if (std::strcmp(key, "!GENERAL") == 0) {
      section = Section::kGeneral;
    } else if (std::strcmp(key, "!CHARACTER") == 0) {
      section = Section::kCharacter;
    } else if (std::strcmp(key, "!INVENTORY") == 0) {
      section = Section::kInventory;
    } else if (section == Section::kGeneral) {
      ok = LoadGeneralKey(key, file, pc);
    } else if (section == Section::kCharacter) {
      ok = LoadCharacterKey(key, reader, pc, &lineDone);
    } else if (section == Section::kInventory) {
      ok = LoadInventoryKey(key, file, pc, &last, minimumCapacity);
    }
    if (!ok) return 0;
    // A loader that has read past its own line sets lineDone; skipping then would swallow the line
    // that follows the container's END.
    if (!lineDone) reader.SkipLine();
  }
  return 1;
}

// The path is relative to the working directory; slot 2 gives save\Default2\pc.dat.
int LoadPCBySlot(CPC* pc, int slot, int minimumCapacity) {
  char path[kFormatBufferSize];
  std::snprintf(path, sizeof path, "save\\Default%d\\pc.dat", slot);
  return LoadPC(pc, path, minimumCapacity);
}

namespace {

// A zero is left out. As LoadPC keeps a field whose key is missing, the zero comes back only when
// the record loaded into already holds zero there.
void WriteIfSet(std::FILE* file, const char* format, int value) {
  if (value) std::fprintf(file, format, value);
}

// Steps 5 to 7 of the file: the list lines, the vehicle and the spells.
int SaveCharacterLists(std::FILE* file, const CPC* pc) {
  // Each list is written only when it exists, and a writer that returns 0 ends the save before
  // SavePC commits the file.
  if (pc->moraleCategories && !SavePCMoraleOpenFile(file, pc)) return 0;
  if (pc->pointMods && !SavePCMListOpenFile(file, pc->pointMods.get())) return 0;
  if (pc->flags && !SaveBListOpenFile(file, pc->flags.get(), "FLAGS")) return 0;
  // -1 stands for no value and is left out, while 0 is a real value and is written; WriteIfSet
  // would lose it.
  if (pc->vehicleAC >= 0) std::fprintf(file, "VAC: %d\n", pc->vehicleAC);
  if (pc->ammoClass || pc->ammoClass2) std::fprintf(file, "AMMORQ: %d %d\n", pc->ammoClass, pc->ammoClass2);
  if (pc->resistances && !SavePCResListOpenFile(file, pc->resistances.get())) return 0;
  if (const CVehicle* vehicle = pc->vehicle.get()) {
    // The vehicle must come before its cargo, ammo and name, because LoadVehicleKey ignores those
    // lines as long as no vehicle is set.
    SaveVehicleObject(file, vehicle);
    // The cargo is the vehicle's own, written whenever it has one.
    if (vehicle->cargo && !SaveContainerEntries(file, vehicle->cargo.get())) return 0;
    WriteIfSet(file, "VAMMO: %d\n", vehicle->ammo);
    SaveVehicleName(file, vehicle);
  }
  // An empty spell list writes no line, so on loading the record keeps the spells it already has.
  if (!pc->spells.empty()) {
    std::fputs("SPELLS: ", file);
    if (!WriteSizedWordArray(file, pc->spells.data(), static_cast<int>(pc->spells.size()))) return 0;
  }
  return 1;
}

// Returns 0 before writing anything when the creature or its definition is missing, as half of the
// fields come from them. The results of the fprintf calls are not tested here; SavePC depends on
// Commit for the final result.
int WriteRecord(std::FILE* file, const CPC* pc) {
  const CCreatureDef* def = pc->creatureDef.get();
  const CCreature* creature = pc->creature.get();
  if (!def || !creature) return 0;
  const std::int16_t* at = pc->attributes;
  std::fprintf(file, "!GENERAL\n");
  std::fprintf(file, "BDEF: %d %d\n", pc->baseTile, pc->baseMoveClass);
  std::fprintf(file, "DEF: %d %d\n", def->tile, def->moveClass);
  std::fprintf(file, "POS: %d %d %d %d\n", pc->map, creature->x, creature->y, creature->facing);
  std::fprintf(file, "\n!CHARACTER\n");
  std::fprintf(file, "NAME: %s\n", def->name ? def->name.get() : "");
  std::fprintf(file, "TYPE: %d %d %d\n", pc->classId, pc->raceId, pc->gender);
  std::fprintf(file, "LVLXP: %d %d\n", pc->level, pc->xp);
  std::fprintf(file, "ATTRIB: %d %d %d %d %d %d\n", at[kSTR], at[kDEX], at[kCON], at[kINT], at[kWIS], at[kCHA]);
  std::fprintf(file, "BCSTATS: %d %d %d %d %d\n", pc->baseAC, pc->baseAB, pc->baseDmgCount, pc->baseDmgSides,
               pc->baseDmgBonus);
  std::fprintf(file, "CSTATS: %d %d %d %d %d\n", def->ac, def->ab, def->dmgCount, def->dmgSides, def->dmgBonus);
  WriteIfSet(file, "RANGE: %d\n", def->range);
  WriteIfSet(file, "ATTACKDELAY: %d\n", def->attackDelay);
  WriteIfSet(file, "AREFFECT: %d\n", def->arEffect);
  std::fprintf(file, "SAVES: %d %d %d\n", def->saveRef, def->saveFort, def->saveWill);
  std::fprintf(file, "HP: %d %d\n", creature->hp, def->maxHP);
  // The maximum alone decides whether the pair is written.
  if (pc->maxSP) std::fprintf(file, "SP: %d %d\n", pc->sp, pc->maxSP);
  std::fprintf(file, "CONDITION: %d %d %d %d\n", creature->armsParalysis, creature->legsParalysis, creature->poison,
               creature->sleep);
  WriteIfSet(file, "POISON: %d\n", creature->poisonStep);
  std::fprintf(file, "EQUIPMENT: %d %d %d\n", pc->weapon, pc->armour, pc->equip3);
  WriteIfSet(file, "SHIELD: %d\n", pc->shield);
  WriteIfSet(file, "AMMO: %d\n", pc->ammo);
  std::fprintf(file, "INVWEIGHT: %d %d\n", pc->weight, pc->capacity);
  if (!SaveCharacterLists(file, pc)) return 0;
  std::fprintf(file, "\n!INVENTORY\n");
  // The inventory closes the file; a record without one passes a null list on to the writer.
  return SaveInventoryOpenFile(file, pc->inventory ? pc->inventory->items.get() : nullptr);
}

}  // namespace

// Writes the record through a CSafeFileWriter. Each return of 0 before Commit leaves the old file
// in place.
int SavePC(const CPC* pc, const char* path) {
  DbgLog("Saving PC data");
  CSafeFileWriter writer;
  // A null pc opens nothing and ends in the same message as a file that cannot be opened.
  std::FILE* file = pc ? writer.Open(path) : nullptr;
  if (!file) {
    PrintLineF("ERROR (SavePC): Could not open file: %s", path ? path : "");
    return 0;
  }
  // The tag line stands ahead of !GENERAL, where LoadPC has no section yet and takes no values.
  if (std::fprintf(file, "%s\n\n", kSaveTagLine) < 0) {
    PrintLine("ERROR: Failed to write to character file");
    return 0;
  }
  if (!WriteRecord(file, pc)) return 0;
  // Only this step puts the new file in the place of the old one, so it must stay last.
  if (!writer.Commit()) {
    PrintLine("ERROR: Failed to write to character file");
    return 0;
  }
  return 1;
}

// Builds the same path as LoadPCBySlot; the two must stay alike for a saved slot to be found
// again.
int SavePC(const CPC* pc, int slot) {
  char path[kFormatBufferSize];
  std::snprintf(path, sizeof path, "save\\Default%d\\pc.dat", slot);
  return SavePC(pc, path);
}

// The list held is dropped first, so each failure leaves the caller with none. For example "3; 1
// 5; 3 2" makes a list of 3 flags and sets flag 1 to 5 and flag 3 to 2; flag 2 is not touched.
int LoadCreateBListOpenFile(std::FILE* file, std::unique_ptr<CBList>& list) {
  list.reset();
  std::int32_t count = 0;
  if (!file || !ReadLineNumber(file, &count)) {
    PrintLine("ERROR (LoadCreateBListOpenFile): Missing count");
    return 0;
  }
  // The count sizes an allocation: bounded like any list count of a file.
  if (!IsBoundedCount(count)) {
    PrintLineF("ERROR (LoadCreateBListOpenFile): Invalid count %d", count);
    return 0;
  }
  list.reset(new (std::nothrow) CBList);
  if (!list || !list->Init(count)) {
    PrintLine("ERROR (LoadCreateBListOpenFile): Could not create list");
    list.reset();
    return 0;
  }
  // A pair with a missing number ends the reading without an error, and the flags set so far are
  // kept. A flag the list refuses is only reported, and the next pair is read.
  while (ReadLineSemicolon(file)) {
    std::int32_t flag = 0, value = 0;
    if (!ReadLineNumber(file, &flag) || !ReadLineNumber(file, &value)) break;
    // The flag's byte, as the file stores it.
    if (!list->Set(flag, WrapCast<std::uint8_t>(value)))
      PrintLineF("ERROR (LoadCreateBListOpenFile): Could not load %d", flag);
  }
  return 1;
}

// Flags are numbered from 1 to the count, both included. Zero flags are left out, but the count is
// written in full so that the list gets its size back: three flags 5, 0, 2 give "3; 1 5; 3 2"
// after the key.
int SaveBListOpenFile(std::FILE* file, const CBList* list, const char* key) {
  if (!file || !list || !key) return 0;
  std::fprintf(file, "%s: %d", key, list->GetCount());
  for (int flag = 1; flag <= list->GetCount(); ++flag) {
    std::uint8_t value = 0;
    if (list->Get(flag, &value) && value) std::fprintf(file, "; %d %d", flag, value);
  }
  std::fputc('\n', file);
  return 1;
}

// The new categories are built aside and moved into pc at the end, so on failure both the old
// total and the old categories stay, unlike the flag list above.
int LoadPCMoraleOpenFile(std::FILE* file, CPC* pc) {
  if (!pc) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): Missing parameter(s)");
    return 0;
  }
  if (!file) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): Could not get file handle");
    return 0;
  }
  // Both start at 0, so a missing total counts as 0, while a missing count is turned away by the
  // test for at least one category.
  std::int32_t total = 0, count = 0;
  ReadLineNumber(file, &total);
  ReadLineNumber(file, &count);
  if (count < 1) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category");
    return 0;
  }
  if (!IsBoundedCount(count)) {
    PrintLineF("ERROR (LoadPCMoraleOpenFile): Invalid category count %d", count);
    return 0;
  }
  std::unique_ptr<CSizedArray> categories(new (std::nothrow) CSizedArray);
  if (!categories) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): Failed to create morale categories object");
    return 0;
  }
  if (!categories->Alloc(count, sizeof(std::int16_t))) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): Failed to init morale categories object");
    return 0;
  }
  std::int16_t* values = categories->Data<std::int16_t>();
  std::int32_t value = 0;
  // Numbers beyond the count are read and dropped. "10 2 4 6 8" gives total 10 and the two values
  // 4 and 6. The values wrap, so 65535 becomes -1, whereas the total below is clamped, so 40000
  // becomes 32767.
  for (int stored = 0; ReadLineNumber(file, &value);)
    // The words the file stores, read as signed.
    if (stored < count) values[stored++] = WrapCast<std::int16_t>(value);
  pc->moraleTotal = SaturateCast<std::int16_t>(total);
  pc->moraleCategories = std::move(categories);
  return 1;
}

// An empty category list is an error here, because the loader demands at least one.
// SaveCharacterLists calls this only when a list object exists, so a player without one can still
// be saved.
int SavePCMoraleOpenFile(std::FILE* file, const CPC* pc) {
  if (!file || !pc) {
    PrintLine("ERROR (SavePCMoraleOpenFile): Missing parameter(s)");
    return 0;
  }
  const std::int16_t* values = pc->MoraleValues();
  int count = pc->MoraleCount();
  if (count <= 0 || !values) {
    PrintLine("ERROR (SavePCMoraleOpenFile): Categories list size invalid");
    return 0;
  }
  std::fprintf(file, "%s: %d %d", "MORALE", pc->moraleTotal, count);
  for (int i = 0; i < count; ++i) std::fprintf(file, " %d", values[i]);
  std::fputc('\n', file);
  return 1;
}

}  // namespace orvel
