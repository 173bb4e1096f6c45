// The choice of one of the map's vehicles from a numbered list that shows
// where each lies from a cell. Kind 1 lists the vehicles that have hit
// points, 2 those with a cargo hold, any other kind all; the vehicles that
// pass are numbered from 1 in list order.
#pragma once

#include <cstdint>

namespace orvel {

class CVPList;
class CVehicle;

// One line per vehicle that passes; how many were printed (0 for no list).
int ListNearVehicles(CVPList* vehicles, std::uint8_t kind, int x, int y);
// The n-th vehicle that passes, or null.
CVehicle* GetNthNearVehicle(CVPList* vehicles, std::uint8_t kind, int n);
// Lists the vehicles and asks "Which? "; null for none listed, an empty
// answer or a number off the list. *number gets the typed number (0 none).
CVehicle* ChooseVehicle(CVPList* vehicles, std::uint8_t kind, int x, int y, int* number);

}  // namespace orvel
