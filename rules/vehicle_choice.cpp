// The numbered vehicle lists of the cargo commands.
#include "rules/vehicle_choice.h"

#include <cstdint>
#include <cstdlib>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

constexpr int kWithHitPoints = 1, kWithCargo = 2;
// Weights are kept in thousandths.
constexpr float kThousandth = 0.001f;

// A vehicle without a definition fails kinds 1 and 2, which lets ListNearVehicles read v->def
// there without a test of its own.
bool Passes(const CVehicle* v, std::uint8_t kind) {
  if (!v) return false;
  switch (kind) {
    case kWithHitPoints: return v->def && v->def->hp != 0;
    case kWithCargo: return v->def && v->def->cargoCap != 0;
    default: return true;
  }
}

// Calls visit with each passing vehicle and its number, until visit returns false. A vehicle that
// fails the filter uses up no number, so listing and lookup agree as long as both pass the same
// kind.
template <class Visit>
void ForEachPassing(CVPList* vehicles, std::uint8_t kind, Visit visit) {
  if (!vehicles) return;
  int number = 0;
  for (int i = 0; i < vehicles->GetCount(); ++i) {
    auto* v = static_cast<CVehicle*>(vehicles->GetByIndex(i));
    if (Passes(v, kind) && !visit(++number, v)) return;
  }
}

}  // namespace

int ListNearVehicles(CVPList* vehicles, std::uint8_t kind, int x, int y) {
  int listed = 0;
  ForEachPassing(vehicles, kind, [&](int number, CVehicle* v) {
    const int dx = v->x - x, dy = v->y - y;
    // East and south are the positive directions. From cell 10,8 a vehicle at 12,5 shows as "2E
    // 3N"; a distance of 0 shows as W or N.
    const char ew = dx > 0 ? 'E' : 'W', ns = dy > 0 ? 'S' : 'N';
    const char* name = v->GetName() ? v->GetName() : "";
    switch (kind) {
      case kWithHitPoints:
        PrintLineF("%d: %s %d/%d (%d%c %d%c)", number, name, v->hp, v->def->hp, std::abs(dx), ew, std::abs(dy), ns);
        break;
      case kWithCargo: {
        // A stored weight of 12500 prints as 12.5.
        const float weight = static_cast<float>(v->cargo ? v->cargo->weight : 0) * kThousandth;
        const float capacity = static_cast<float>(v->def->cargoCap) * kThousandth;
        PrintLineF("%d: %s %g/%g (%d%c %d%c)", number, name, weight, capacity, std::abs(dx), ew, std::abs(dy), ns);
        break;
      }
      default:
        PrintLineF("%d: %s (%d%c %d%c)", number, name, std::abs(dx), ew, std::abs(dy), ns);
    }
    listed = number;
    return true;
  });
  return listed;
}

// Numbers start at 1, so an n of 0 or less matches nothing and gives null.
CVehicle* GetNthNearVehicle(CVPList* vehicles, std::uint8_t kind, int n) {
  CVehicle* found = nullptr;
  ForEachPassing(vehicles, kind, [&](int number, CVehicle* v) {
    if (number == n) found = v;
    return !found;
  });
  return found;
}

CVehicle* ChooseVehicle(CVPList* vehicles, std::uint8_t kind, int x, int y, int* number) {
  if (number) *number = 0;
  if (ListNearVehicles(vehicles, kind, x, y) == 0) {
    PrintLine("You have no vehicles here!");
    return nullptr;
  }
  PrintF("Which? ");
  int n = 0;
  if (!InputInt(&n)) return nullptr;
  // Stored before the lookup, so a number off the list still reaches the caller along with the
  // null result.
  if (number) *number = n;
  return GetNthNearVehicle(vehicles, kind, n);
}

}  // namespace orvel
