// CMapObject: the common head of every object placed on a map (creature,
// location, vehicle, item): its list id, whether it is off the map, its cell
// and facing. The kinds add their definition and their own state.
#pragma once

#include <cstdint>

namespace orvel {

class CVPList;

class CMapObject {
 public:
  std::uint16_t listId = 0;  // slot in the owning list
  std::uint8_t hidden = 0;   // 1: kept in the list but not placed
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::uint8_t facing = 255;  // 0-3, 255 none
};

// Destroy every object held, then the list; a null list is nothing.
void FreeCreatureList(CVPList* list);
void FreeLocationList(CVPList* list);
void FreeVehicleList(CVPList* list);
void FreeItemList(CVPList* list);

// Hit points are signed 16-bit. Every heal, gift, level gain and blow goes
// through here: the sum is taken wide and kept within 0 and the largest
// value, so nothing wraps (0 is death; a value read below 0 stays dead).
// The change is taken wide, so a caller may negate any int it rolled.
void AdjustHitPoints(std::int16_t& hp, std::int64_t delta);

}  // namespace orvel
