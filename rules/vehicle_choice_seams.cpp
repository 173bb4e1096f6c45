/*
 * Lets the player pick a vehicle by number: the list is walked in order, counting those that pass
 * the kind filter, first to see whether there is one at all and then to find the number typed.
 */
#include "rules/vehicle_choice_seams.h"

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

bool Passes(const CVehicle* v, std::uint8_t kind) {
  if (!v) return false;
  if (kind == 1) return v->def && v->def->hp != 0;
  if (kind == 2) return v->def && v->def->cargoCap != 0;
  return true;
}

CVehicle* NthPassing(CVPList* vehicles, std::uint8_t kind, int n) {
  if (!vehicles || n < 1) return nullptr;
  int seen = 0;
  for (int i = 0; i < vehicles->GetCount(); ++i) {
    auto* v = static_cast<CVehicle*>(vehicles->GetByIndex(i));
    // Vehicles that fail the filter are not counted: if the first of three fails, number 2 is the
    // third.
    if (Passes(v, kind) && ++seen == n) return v;
  }
  return nullptr;
}

}  // namespace

CVehicle* ChooseVehicle(CVPList* vehicles, std::uint8_t kind, int, int, int* number) {
  if (number) *number = 0;
  if (!NthPassing(vehicles, kind, 1)) {
    PrintLine("You have no vehicles here!");
    return nullptr;
  }
  PrintF("Which? ");
  int n = 0;
  if (!InputInt(&n)) return nullptr;
  if (number) *number = n;
  return NthPassing(vehicles, kind, n);
}

}  // namespace orvel
