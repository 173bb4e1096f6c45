// The space objects of space travel, one per "E:" line of the data set's
// space.dat: coordinates, a name, what the object does to a ship that comes
// there, and the map a ship lands on from its orbit. The table lives only
// while a spacecraft is in space.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/string_utils.h"

namespace orvel {

class CVPList;

class CSpaceObject {
 public:
  // Kinds: an object to orbit, one that destroys the ship; others do nothing.
  static constexpr std::uint16_t kOrbit = 1, kHit = 2;

  std::int32_t xeno = 0, yako = 0, zabo = 0;
  OwnedText name;  // none: no name
  std::uint16_t kind = 0;
  std::uint16_t landingMap = 0;  // 0: no landing
};

// Frees the objects and the list (null: nothing).
void FreeSpaceTable(CVPList* table);
struct SpaceTableDeleter {
  void operator()(CVPList* table) const { FreeSpaceTable(table); }
};
using SpaceTable = std::unique_ptr<CVPList, SpaceTableDeleter>;

// A LIST: count, then "E: xeno yako zabo kind \"name\" map" lines; lines with
// another first word are skipped, an "E:" line with three values or fewer
// adds nothing. Null when the file cannot be read or the list overflows.
SpaceTable ReadSpaceTable(const char* path);
// "DATA%d\\space.dat".
SpaceTable LoadSpaceTable(int dataSet);
// The first object that lands on the map, or the first at the coordinates.
CSpaceObject* FindSpaceObjectByMap(CVPList* table, std::uint16_t map);
CSpaceObject* FindSpaceObjectAt(CVPList* table, std::int32_t xeno, std::int32_t yako, std::int32_t zabo);

}  // namespace orvel
