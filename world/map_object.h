// CMapObject: the common head of every object placed on a map (creature,
// location, vehicle, item): its list id, whether it is off the map, its cell
// and facing. The kinds add their definition and their own state.
#pragma once

#include <cstdint>

#include "framework/vp_list.h"

namespace orvel {

// Tells one map object from every other made while the program runs, so a
// rule that held one across a script can tell it from a newcomer in its
// emptied slot (often at the very same address). A copy is another object
// and takes a new serial; assigning over an object keeps its own. Never
// saved.
class ObjectSerial {
 public:
  ObjectSerial() : value_(Next()) {}
  ObjectSerial(const ObjectSerial&) : value_(Next()) {}
  ObjectSerial& operator=(const ObjectSerial&) { return *this; }
  std::uint32_t Value() const { return value_; }

 private:
  static std::uint32_t Next();
  std::uint32_t value_;
};

class CMapObject {
 public:
  CMapObject() = default;
  CMapObject(const CMapObject&) = default;
  CMapObject& operator=(const CMapObject&) = default;
  // A script register that still names the object is emptied, wherever
  // the object is freed.
  ~CMapObject();

  std::uint16_t listId = 0;  // slot in the owning list
  std::uint8_t hidden = 0;   // 1: kept in the list but not placed
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::uint8_t facing = 255;  // 0-3, 255 none
  ObjectSerial serial;
};

// A map object held across a script run or nested world turns, which may
// remove it, replace it or leave the map: the rule keeps this instead of
// the pointer and looks the object up again afterwards (CGame::Hold and the
// StillThere look-ups). Nothing held: serial 0.
struct HeldObject {
  std::uint16_t listId = 0;
  std::uint32_t serial = 0;
  std::uint32_t mapSerial = 0;  // the map visit it was held on (CGame::mapSerial)
};

// The object in the list's slot of the held list id when it is still the
// one held; else none.
template <class T>
T* HeldObjectInList(const CVPList* list, const HeldObject& held) {
  if (!list || held.serial == 0 || held.listId == 0) return nullptr;
  auto* object = static_cast<T*>(list->GetByIndex(held.listId - 1));
  return object && object->serial.Value() == held.serial ? object : nullptr;
}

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
