// space.dat: the table of space objects.
#include "rules/space_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/vp_list.h"

namespace orvel {
namespace {

constexpr std::size_t kNameSize = 512;

// One "E:" line's values as the standard decimal conversions read them,
// stopping at the first that is missing; how many were read.
struct SpaceLine {
  long long xeno = 0, yako = 0, zabo = 0;
  unsigned long kind = 0, map = 0;
  char name[kNameSize] = {};

  // The result tells how far the line got: 1 to 3 for the coordinates, 4 with the kind, 5 with the
  // name, 6 with the map. For example, 10 -4 7 1 "Luna" 12 gives 6, and the same line cut after
  // the 1 gives 4. Values not reached keep their initial 0 or empty text.
  int Parse(const char* text) {
    const char* p = text;
    long long* coordinates[] = {&xeno, &yako, &zabo};
    int read = 0;
    for (long long* value : coordinates) {
      if (!Signed(&p, value)) return read;
      ++read;
    }
    if (!Unsigned(&p, &kind)) return read;
    ++read;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '"') return read;
    ++p;
    std::size_t length = 0;
    while (p[length] && p[length] != '"') ++length;
    // An empty pair of quotes ends the parse at 4, so a map number after it isn't read.
    if (length == 0) return read;
    // A name is cut to 511 characters to leave room for the terminator, but p still moves by the
    // full length so that the map after the closing quote is found.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(length < kNameSize ? length : kNameSize - 1), p);
    ++read;
    p += length;
    // The name already counts when its closing quote is missing; only the map is lost.
    if (*p != '"') return read;
    ++p;
    if (!Unsigned(&p, &map)) return read;
    return read + 1;
  }

  static bool Signed(const char** p, long long* out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(*p, &end, 10);
    // An end that did not move means no digits were found; the output and the cursor are then left
    // alone.
    if (end == *p) return false;
    *out = v;
    *p = end;
    return true;
  }
  static bool Unsigned(const char** p, unsigned long* out) {
    char* end = nullptr;
    // strtoul accepts a minus sign and wraps, so "-1" becomes the largest value, which the later
    // cast to 16 bits turns into 65535.
    const unsigned long v = std::strtoul(*p, &end, 10);
    if (end == *p) return false;
    *out = v;
    *p = end;
    return true;
  }
};

// Scans in list order and passes over empty slots, so with several matches the earliest one in the
// table is returned.
template <class Match>
CSpaceObject* FindFirst(CVPList* table, Match match) {
  if (!table) return nullptr;
  for (int i = 0; i < table->GetCount(); ++i) {
    auto* object = static_cast<CSpaceObject*>(table->GetByIndex(i));
    if (object && match(*object)) return object;
  }
  return nullptr;
}

}  // namespace

void FreeSpaceTable(CVPList* table) {
  if (!table) return;
  // The objects are deleted here one by one before the list that points to them; empty slots are
  // harmless, since deleting null does nothing.
  for (int i = 0; i < table->GetCount(); ++i) delete static_cast<CSpaceObject*>(table->GetByIndex(i));
  delete table;
}

SpaceTable ReadSpaceTable(const char* path) {
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  // From here the deleter frees the objects along with the list on each early return.
  SpaceTable table(reader.LoadCreateCVPList(0));
  if (!table) return nullptr;
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    if (std::strcmp(word, "E:") == 0) {
      SpaceLine line;
      const char* rest = reader.ReadRestOfLine();
      // Three values or fewer make no object.
      if (rest && line.Parse(rest) > 3) {
        auto object = std::make_unique<CSpaceObject>();
        object->xeno = static_cast<std::int32_t>(line.xeno);
        object->yako = static_cast<std::int32_t>(line.yako);
        object->zabo = static_cast<std::int32_t>(line.zabo);
        // The words the file stores.
        object->kind = WrapCast<std::uint16_t>(line.kind);
        object->landingMap = WrapCast<std::uint16_t>(line.map);
        // A missing name and the literal <NULL> both leave the name pointer null.
        if (line.name[0] && std::strcmp(line.name, "<NULL>") != 0) object->name.reset(AllocString(line.name));
        int position = 0;
        // The object is released only once the list has taken it. If the add fails, the object and
        // the whole table are freed on return.
        if (!table->AddFree(&position, object.get())) return nullptr;
        object.release();
      }
    }
    reader.SkipLine();
  }
  return table;
}

SpaceTable LoadSpaceTable(int dataSet) {
  char path[32];
  std::snprintf(path, sizeof path, "DATA%d\\space.dat", dataSet);
  return ReadSpaceTable(path);
}

// A map of 0 matches the first object that has no landing, so it isn't a "not found" value here.
CSpaceObject* FindSpaceObjectByMap(CVPList* table, std::uint16_t map) {
  return FindFirst(table, [map](const CSpaceObject& o) { return o.landingMap == map; });
}

CSpaceObject* FindSpaceObjectAt(CVPList* table, std::int32_t xeno, std::int32_t yako, std::int32_t zabo) {
  return FindFirst(table, [&](const CSpaceObject& o) { return o.xeno == xeno && o.yako == yako && o.zabo == zabo; });
}

}  // namespace orvel
