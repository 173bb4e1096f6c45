// Choosing one of the map's vehicles by number, as the cargo commands ask.
// A seam until the vehicle choice lists are built: the numbered list with
// each vehicle's position is not printed yet.
#pragma once

#include <cstdint>

namespace orvel {

class CVPList;
class CVehicle;

// Kind 1: vehicles with hit points; 2: vehicles with a cargo capacity; any
// other value: all. "You have no vehicles here!" when none passes; else asks
// "Which? " and gives the n-th that passes (null for an empty reply or a
// number outside the list). *number gets the number typed.
CVehicle* ChooseVehicle(CVPList* vehicles, std::uint8_t kind, int x, int y, int* number);

}  // namespace orvel
