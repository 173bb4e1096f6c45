// CRepairStore: repairing the hit points of the player's vehicles, those on
// the map and those carried, for gold.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/store_text.h"
#include "rules/stores.h"
#include "world/def_records.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

const char* Or(const OwnedText& text, const char* fallback) { return text ? text.get() : fallback; }

}  // namespace

// The price is points times costPerPoint, scaled by priceMod and, only when usePriceMod is 1, by
// the caller's factor. The product is taken in 64 bits, and 0.5 is added before truncation: 3 per
// point for 7 points at priceMod 1.5 gives 31.5, plus 0.5, so 32. Any nonzero base costs at least
// 1, while a base of 0 stays free.
std::int32_t CRepairStore::GetPrice(std::int32_t points, float factor) const {
  const float x = usePriceMod == 1 ? factor : 1.0f;
  const std::int64_t base = static_cast<std::int64_t>(costPerPoint) * points;
  const std::int32_t price = TruncatePrice(static_cast<double>(base * priceMod * x) + 0.5);
  return base != 0 && price < 1 ? 1 : price;
}

int CRepairStore::Repair(std::int32_t* gold, float factor, CVPList* vehicles, CGInventory* inventory, int px,
                         int py) const {
  PrintLine(Or(headerText, "Vehicles:"));
  // A vehicle qualifies if its definition has hit points and, when a types list is set, its type
  // is in that list. Both loops below use this one test.
  auto serves = [this](const CVehicle* v) {
    return v && v->def && v->def->hp > 0 && (!types || types->Contains(v->def->vehicleType));
  };
  // Map vehicles and carried ones share this list, so the printed numbers run on from one loop to
  // the other and the answer n means listed[n - 1].
  std::vector<CVehicle*> listed;
  for (int i = 0; vehicles && i < vehicles->GetCount(); ++i) {
    auto* v = static_cast<CVehicle*>(vehicles->GetByIndex(i));
    if (!serves(v)) continue;
    listed.push_back(v);
    const int dx = v->x - px, dy = v->y - py;
    PrintLineF("%d: %s %d/%d (%d%c %d%c)", static_cast<int>(listed.size()), v->GetName(), v->hp, v->def->hp,
               std::abs(dx), dx > 0 ? 'E' : 'W', std::abs(dy), dy > 0 ? 'S' : 'N');
  }
  for (int i = 0; inventory && inventory->items && i < inventory->items->GetCount(); ++i) {
    auto* item = static_cast<CItem*>(inventory->items->GetByIndex(i));
    if (!item || item->count <= 0 || !item->def || item->def->kind != kItemVehicle) continue;
    CVehicle* v = item->GetVehicle();
    if (!serves(v)) continue;
    listed.push_back(v);
    PrintLineF("%d: %s %d/%d (inventory)", static_cast<int>(listed.size()), v->GetName(), v->hp, v->def->hp);
  }
  if (listed.empty()) {
    PrintLine(Or(noneText, "None"));
    return 1;
  }
  CVehicle* vehicle = listed.front();
  if (listed.size() > 1) {
    PrintF("%s", Or(promptText, "Which? "));
    int n = 0;
    if (!InputInt(&n)) {
      PrintLine(Or(noText, "None"));
      return 1;
    }
    if (n < 1 || n > static_cast<int>(listed.size())) {
      PrintLine(Or(invalidText, "Invalid selection"));
      return 1;
    }
    vehicle = listed[n - 1];
  }
  const std::uint16_t maximum = vehicle->def->hp;
  // A vehicle too badly damaged is turned away: with a maximum of 200 and minPercent 25 the limit
  // is 50, so 49 hit points are refused. A minPercent of 0 switches the test off.
  if (minPercent && vehicle->hp < PercentOf(maximum, minPercent)) {
    PrintLine(Or(noneText, "None"));
    return 1;
  }
  // A maxPercent of 0 means repair up to the full maximum. Otherwise a vehicle already at or above
  // the limit gives zero or negative points and ends just below.
  const int target = maxPercent ? PercentOf(maximum, maxPercent) : maximum;
  std::int16_t points = SaturateCast<std::int16_t>(target - vehicle->hp);
  if (points <= 0) {
    PrintLine(Or(noDamageText, maxPercent ? "No more can be done" : "Not damaged"));
    return 1;
  }
  std::int32_t cost = GetPrice(points, factor);
  PrintF("%s", FillStoreText(Or(verifyText, "Cost: %d, pay? "), {StoreTextArg::Number(cost)}).c_str());
  if (!GetYesNo()) {
    if (noText) PrintLine(noText.get());
    return 1;
  }
  // Free work skips the purse altogether, so a null gold pointer matters only when there is
  // something to pay.
  if (cost != 0) {
    if (!gold) {
      PrintLineF("You don't have that much! (costs %d, you have no currency)", cost);
      return 1;
    }
    if (*gold < cost) {
      PrintLineF("You don't have that much! (costs %d, you have %d)", cost, *gold);
      if (*gold <= 0) return 1;
      // Scales the work down to what the gold buys, multiplying in 64 bits before the division
      // rounds down: 40 points costing 120 with 50 gold give 2000 / 120 = 16 points, which are
      // then priced again.
      points = SaturateCast<std::int16_t>(static_cast<std::int64_t>(points) * *gold / cost);
      if (points < 1) return 1;
      cost = GetPrice(points, factor);
      // Rounding in GetPrice can lift the new price above the purse; the cap keeps the gold from
      // going below 0.
      if (cost > *gold) cost = *gold;
      PrintF("%s", FillStoreText(Or(partialText, "Partial work for %d? "), {StoreTextArg::Number(cost)}).c_str());
      if (!GetYesNo()) {
        PrintLine(Or(noText, "Cancelled"));
        return 1;
      }
    }
    *gold -= cost;
  }
  AdjustHitPoints(vehicle->hp, points);
  PrintLine(Or(yesText, "Done"));
  return 1;
}

}  // namespace orvel
