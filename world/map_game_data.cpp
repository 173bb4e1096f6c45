/*
 * Turns the keyword lines at the head of a map file into a record and writes such a record back as
 * text. The load functions build a path and meet in LoadMapGameDat, which takes one keyword at a
 * time, follows includes and passes the other lines to ApplyKey, where tables or a chain of
 * comparisons pick the field. WriteMapGameDat emits keys that ApplyKey knows and leaves out zero
 * values, because a new record starts with them. A key or default that changes must therefore
 * change on both sides.
 */
#include "world/map_game_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/data_file_reader.h"
#include "framework/field_readers.h"
#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/safe_file_writer.h"
#include "framework/text_facade.h"
#include "world/keyword_tables.h"
#include "graphics/map_set_loader.h"
#include "world/save_paths.h"

namespace orvel {

namespace {

constexpr int kMaxBStartBlanks = 8;
constexpr std::size_t kPathSize = 512;

// "CLIST:", "ILIST:", ...: the first object-list section ends the head.
bool IsListSection(const char* keyword) { return keyword[0] && std::strcmp(keyword + 1, "LIST:") == 0; }

template <class T>
void ReadNumber(const char* value, const char* format, T& field) {
  // The scan goes into a local, so a value that is not a number leaves the field as it was.
  T v;
  if (std::sscanf(value, format, &v) == 1) field = v;
}

// A number kept in the field's width: the word or byte the file stores.
template <class T>
void ReadNarrow(const char* value, T& field) {
  // The low bits are kept: "FOOD: 65535" gives -1 in the signed 16-bit field, the same as its
  // default.
  int v;
  if (std::sscanf(value, "%d", &v) == 1) field = WrapCast<T>(v);
}

void ReadBit(const char* value, std::uint8_t& flags, std::uint8_t bit) {
  int v;
  // Text without a number leaves the bit alone, while a plain 0 clears it.
  if (std::sscanf(value, "%d", &v) != 1) return;
  flags = CheckedCast<std::uint8_t>(v ? (flags | bit) : (flags & ~bit));
}

std::string FirstWord(const char* value) {
  value += std::strspn(value, " \t");
  return std::string(value, std::strcspn(value, " \t"));
}

// UPMAP: and DOWNMAP:: a number names the map, another word its location type.
void ReadUpDown(const char* value, std::uint8_t& type, std::uint16_t& map) {
  std::string word = FirstWord(value);
  // The map id is the word the file stores.
  std::uint16_t number = WrapCast<std::uint16_t>(DecimalValue(word.c_str()));
  // Zero is what tells a word from a number, so map 0 cannot be named here. One of the two fields
  // is set and the other keeps what an earlier line gave it.
  if (number != 0) {
    map = number;
  } else {
    type = ParseLocationType(word.c_str());
  }
}

// One keyword line; value is the rest of the line.
void ApplyKey(CMapGameData& d, const char* key, const char* value) {
  struct Word16 {
    const char* key;
    std::uint16_t CMapGameData::*field;
  };
  // Keys are compared whole, colon included, so "NOVM:" with a number matches in the byte table
  // while a bare "NOVM" falls through to its own test below.
  static const Word16 kWords[] = {
      {"ENCTABLE:", &CMapGameData::encTable},         {"TRIGGERLIST:", &CMapGameData::triggerList},
      {"STARTSCRIPT:", &CMapGameData::startScript},   {"EXITSCRIPT:", &CMapGameData::exitScript},
      {"TURNSCRIPT:", &CMapGameData::turnScript},     {"ZMFLOOR:", &CMapGameData::zmFloor},
      {"ZMWALL:", &CMapGameData::zmWall},             {"ZMSTARTSCRIPT:", &CMapGameData::zmStartScript},
      {"GROUP:", &CMapGameData::group}};
  struct Byte8 {
    const char* key;
    std::uint8_t CMapGameData::*field;
  };
  static const Byte8 kBytes[] = {
      {"DARK:", &CMapGameData::dark},
      {"WIND:", &CMapGameData::wind},
      {"EGTABLE:", &CMapGameData::egTable},
      {"AIMOVETYPE:", &CMapGameData::aiMoveType},
      {"AIATTACKMAPVEHICLE:", &CMapGameData::aiAttackMapVehicle},
      {"RANGEDATTACK:", &CMapGameData::rangedAttack},
      {"NOVM:", &CMapGameData::noVM},
      {"NOREPGROUP:", &CMapGameData::noRepGroup},
      {"SAVE:", &CMapGameData::save},
      {"MBUFFER:", &CMapGameData::mBuffer},
      {"FBUFFER:", &CMapGameData::fBuffer},
      {"USECBUFFERING:", &CMapGameData::useCBuffering}};
  struct Flag {
    const char* key;
    std::uint8_t bit;
  };
  // These keys carry no value and no colon: the word's presence sets the bit, and its absence is
  // how a saved file says the bit is clear.
  static const Flag kFlags[] = {
      {"DOTRIGGERS", kMapDoTriggers}, {"NOGROUPRETREAT", kMapNoGroupRetreat}, {"ZMCBACK", kMapZMCBack}};

  for (const Word16& w : kWords) {
    // ReadNarrow takes its width from the member's type, so a new field needs no more than a row
    // in the table of its type.
    if (std::strcmp(key, w.key) == 0) return ReadNarrow(value, d.*w.field);
  }
  for (const Byte8& b : kBytes) {
    if (std::strcmp(key, b.key) == 0) return ReadNarrow(value, d.*b.field);
  }
  for (const Flag& f : kFlags) {
    if (std::strcmp(key, f.key) == 0) {
      d.flags |= f.bit;
      return;
    }
  }
  if (std::strcmp(key, "ZMCWOS:") == 0) return ReadNarrow(value, d.zmCWOS);
  if (std::strcmp(key, "FOOD:") == 0) return ReadNarrow(value, d.food);
  if (std::strcmp(key, "CRTURN:") == 0) return ReadNarrow(value, d.crTurn);
  if (std::strcmp(key, "PCREP:") == 0) return ReadNarrow(value, d.pcRep);
  // This field is a full 32-bit integer, so it is scanned directly and not narrowed.
  if (std::strcmp(key, "ENCCOUNT:") == 0) return ReadNumber(value, "%d", d.encCount);
  if (std::strcmp(key, "INITDONE:") == 0) return ReadBit(value, d.flags, kMapInitDone);
  if (std::strcmp(key, "NOEXITMAPISC:") == 0) return ReadBit(value, d.flags, kMapNoExitMapISC);
  if (std::strcmp(key, "NOVM") == 0) {
    d.noVM = kNoVMAlways;
  } else if (std::strcmp(key, "RANGEDRETREAT") == 0) {
    d.rangedRetreat = 1;
  } else if (std::strcmp(key, "AIATTACKTYPE:") == 0) {
    d.aiAttackType = ParseAIAttackType(FirstWord(value).c_str());
  } else if (std::strcmp(key, "SECURITY:") == 0) {
    d.security = ParseSecurity(FirstWord(value).c_str());
  } else if (std::strcmp(key, "UPMAP:") == 0) {
    ReadUpDown(value, d.upType, d.upMap);
  } else if (std::strcmp(key, "DOWNMAP:") == 0) {
    ReadUpDown(value, d.downType, d.downMap);
  } else if (std::strcmp(key, "EXITMAP:") == 0) {
    int map = 0, x = 0, y = 0;
    // The number of values read decides what is set: "EXITMAP: 12" changes the map alone, and a
    // line without numbers changes nothing.
    const int n = std::sscanf(value, "%d %d %d", &map, &x, &y);
    // The words the file stores; a cell is read as signed.
    if (n >= 1) d.exitMap = WrapCast<std::uint16_t>(map);
    if (n >= 2) d.exitX = WrapCast<std::int16_t>(x);
    if (n >= 3) d.exitY = WrapCast<std::int16_t>(y);
  } else if (std::strcmp(key, "EXITOBJ:") == 0) {
    int map = 0, object = 0;
    const int n = std::sscanf(value, "%d %d", &map, &object);
    // EXITMAP: and EXITOBJ: share exitMap, so of two such lines the later one decides the map.
    if (n >= 1) d.exitMap = WrapCast<std::uint16_t>(map);
    if (n >= 2) d.exitObj = WrapCast<std::uint16_t>(object);
  } else if (std::strcmp(key, "BSTART:") == 0) {
    const char* text = value;
    // At most 8 leading blanks are dropped and the rest is kept as text. An empty rest also
    // removes the text of an earlier BSTART: line.
    SkipSpaces(&text, kMaxBStartBlanks);
    d.bStart.reset(*text ? AllocString(text) : nullptr);
  }
}

std::unique_ptr<CMapGameData> LoadFromPath(const char* path, int dataSet) {
  return path ? LoadMapGameDat(path, dataSet) : nullptr;
}

}  // namespace

std::unique_ptr<CMapGameData> LoadMapGameDat(const char* path, int dataSet) {
  DbgLog("Loading map game data");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  auto data = std::make_unique<CMapGameData>();
  while (char* word = reader.NextKeyword()) {
    if (!*word) continue;  // the end of a file, an include's included
    if (IsListSection(word)) break;
    // The keyword is copied before the rest of the line is read, so it does not depend on what the
    // reader does with its buffer.
    std::string key = word;
    char* rest = reader.ReadRestOfLine();
    std::string value = rest ? rest : "";
    // The keywords of the included file come through this same loop into the same record, so for a
    // repeated key the one read last wins, whichever file holds it.
    if (key == "GINCLUDE:") {
      reader.IncludeDataSetFile(dataSet, FirstWord(value.c_str()).c_str());
      continue;
    }
    ApplyKey(*data, key.c_str(), value.c_str());
  }
  return data;
}

std::unique_ptr<CMapGameData> LoadMapGameDatDataMap(int dataSet, int mapId) {
  char path[kPathSize];
  std::snprintf(path, sizeof path, "DATA%d\\map%d.dat", dataSet, mapId);
  return LoadFromPath(path, dataSet);
}

std::unique_ptr<CMapGameData> LoadMapGameDatDataNamed(int dataSet, const char* name) {
  if (!name || !IsFolderRelativeName(name)) return nullptr;
  char path[kPathSize];
  std::snprintf(path, sizeof path, "DATA%d\\%s.dat", dataSet, name);
  return LoadFromPath(path, dataSet);
}

std::unique_ptr<CMapGameData> LoadMapGameDatSave(int dataSet, int mapId) {
  char path[kSavePathSize];
  MakeMapSavePath(path, sizeof path, dataSet, mapId);
  return LoadFromPath(path, dataSet);
}

// The head in its fixed order; a field at its default writes nothing.
void WriteMapGameDat(std::FILE* f, const CMapGameData& d) {
  // Suits fields whose default is 0: a missing line reads back as the same 0.
  auto line = [f](const char* key, int value) {
    if (value) std::fprintf(f, "%s: %d\n", key, value);
  };
  auto word = [f](const char* key, bool set) {
    if (set) std::fprintf(f, "%s\n", key);
  };
  auto upDown = [f](const char* key, std::uint8_t type, std::uint16_t map) {
    // The type is tried first, so a record with both a type and a map writes just the type. The
    // map number is written when there is no type or the type has no name.
    const char* name = type ? GetLocationTypeName(type) : nullptr;
    if (name) {
      std::fprintf(f, "%s: %s\n", key, name);
    } else if (map) {
      std::fprintf(f, "%s: %d\n", key, map);
    }
  };
  std::fprintf(f, "%s\n\n", kSaveTagLine);
  // The key and its value are written as one fixed string; ReadBit turns the 1 back into the flag.
  word("INITDONE: 1", d.flags & kMapInitDone);
  line("DARK", d.dark);
  line("WIND", d.wind);
  // 0 is a real setting here and differs from the default of -1, so the test is for the sign and
  // line() would not do.
  if (d.food >= 0) std::fprintf(f, "FOOD: %d\n", d.food);
  line("ENCTABLE", d.encTable);
  line("EGTABLE", d.egTable);
  line("TRIGGERLIST", d.triggerList);
  line("STARTSCRIPT", d.startScript);
  line("EXITSCRIPT", d.exitScript);
  line("TURNSCRIPT", d.turnScript);
  line("AIMOVETYPE", d.aiMoveType);
  line("AIATTACKTYPE", d.aiAttackType);
  line("AIATTACKMAPVEHICLE", d.aiAttackMapVehicle);
  line("RANGEDATTACK", d.rangedAttack);
  // 255 goes out as the bare word, which ApplyKey reads back as kNoVMAlways; other nonzero values
  // keep the numbered form.
  if (d.noVM == kNoVMAlways) {
    word("NOVM", true);
  } else {
    line("NOVM", d.noVM);
  }
  line("NOREPGROUP", d.noRepGroup);
  word("RANGEDRETREAT", d.rangedRetreat);
  line("SECURITY", d.security);
  upDown("UPMAP", d.upType, d.upMap);
  upDown("DOWNMAP", d.downType, d.downMap);
  // The cell is written together with the map even when it is 0 0, but without a map it is left
  // out.
  if (d.exitMap) std::fprintf(f, "EXITMAP: %d %d %d\n", d.exitMap, d.exitX, d.exitY);
  line("SAVE", d.save);
  line("GROUP", d.group);
  line("MBUFFER", d.mBuffer);
  line("FBUFFER", d.fBuffer);
  line("USECBUFFERING", d.useCBuffering);
  line("ZMFLOOR", d.zmFloor);
  line("ZMWALL", d.zmWall);
  word("ZMCBACK", d.flags & kMapZMCBack);
  line("ZMCWOS", d.zmCWOS);
  line("ZMSTARTSCRIPT", d.zmStartScript);
  if (d.bStart) std::fprintf(f, "BSTART: %s\n", d.bStart.get());
  word("NOEXITMAPISC: 1", d.flags & kMapNoExitMapISC);
  line("ENCCOUNT", d.encCount);
  line("CRTURN", d.crTurn);
  line("PCREP", d.pcRep);
  word("DOTRIGGERS", d.flags & kMapDoTriggers);
  word("NOGROUPRETREAT", d.flags & kMapNoGroupRetreat);
  std::fprintf(f, "\n");
}

int SaveMapGameDat(const CMapGameData* record, const char* path) {
  CSafeFileWriter writer;
  std::FILE* f = record ? writer.Open(path) : nullptr;
  if (f) {
    WriteMapGameDat(f, *record);
    // Success is reported after the commit, not after the writing. A null record, a failed open
    // and a failed commit all end at the message below.
    if (writer.Commit()) return 1;
  }
  PrintLineF("ERROR (SaveMapGameDat): Could not open file: %s", path ? path : "");
  return 0;
}

}  // namespace orvel
