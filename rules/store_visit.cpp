// A visit to a store: the player's gold and price factor, buying, selling
// and repairing, and the gold taken at the end.
#include "framework/text_facade.h"
#include "framework/vpt_list.h"
#include "rules/stores.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {

// Half the sum of the two attributes, plus pcAttribMod, takes 0.5% off per point: 10 and 14 with
// no modifier give 12, so 0.94. A rate of 50 halves that to 6, so 0.97; rate 0 means no scaling.
float CGame::GetPriceFactor(std::uint8_t rate) const {
  float x = 0.0f;
  if (pc) x = static_cast<float>(pc->attributes[kCHA] + pc->attributes[kINT]) * 0.5f;
  x += pcAttribMod;
  if (rate != 0) x = x * rate * 0.01f;
  return 1.0f - x * 0.005f;
}

int CGame::DoStore(std::uint16_t storeId, CCreature* keeper, int mode) {
  if (!stores) {
    PrintLine("ERROR (DoStore): Missing store definitions");
    return 0;
  }
  // Store ids count from 1; 0 or an id past the list ends in the error below.
  void* store = storeId >= 1 && storeId <= stores->GetCount() ? stores->Get(storeId) : nullptr;
  if (!store) {
    PrintLineF("ERROR (DoStore): Store %d undefined", storeId);
    return 0;
  }
  CGInventory* inventory = pc ? pc->inventory.get() : nullptr;
  CItem* currency = inventory ? inventory->FindType(kItemCurrency) : nullptr;
  std::int32_t gold = currency ? currency->count : 0;
  const std::int32_t goldBefore = gold;
  const float factor = GetPriceFactor(0);
  if (stores->GetType(storeId) == kStoreRepair) {
    if (!static_cast<CRepairStore*>(store)->Repair(&gold, factor, vehicles.get(), inventory, pcX, pcY)) {
      PrintLine("ERROR (DoStore)");
      return 0;
    }
  } else {
    auto* goods = static_cast<CGStore*>(store);
    // A refusal returns 1, not 0, because TalkToNPC takes 0 as a failure and would skip the gift
    // and the met mark.
    if (!goods->CheckAdmission(pc ? pc->classId : 0, pc ? pc->raceId : 0)) return 1;
    // Mode 1 forces buying, 2 selling; any other mode, such as TalkToNPC's 0, asks the player.
    const bool selling = mode == 2 || (mode != 1 && goods->AskBuyOrSell());
    if (selling) return Sell(goods, factor);
    CStoreEntry transfer;
    // Buy lowers only the local gold, so returning here when the goods cannot be given leaves the
    // player's currency untouched.
    if (goods->Buy(&transfer, &gold, factor, keeper) && !GiveResult(&transfer)) {
      PrintLine("ERROR (DoStore): Could not give result");
      return 0;
    }
  }
  // Only what was paid is taken: a purchase of gold itself adds to the
  // item, so its count is no measure of the payment.
  currency = inventory ? inventory->FindType(kItemCurrency) : nullptr;
  std::int32_t paid = goldBefore - gold;
  if (currency && paid > 0) {
    if (paid > currency->count) paid = currency->count;
    if (!DecInvItem(currency, paid)) return 0;
    UpdateSBItem(currency);
  }
  return 1;
}

int CGame::Sell(CGStore* store, float factor) {
  // Written as a negation so that a NaN factor is refused as well as zero and below.
  if (!store || !(factor > 0)) {
    PrintLine("ERROR (Sell): Failed");
    return 0;
  }
  CStoreEntry transfer;
  std::int32_t price = 0;
  if (!store->Sell(&transfer, &price, factor, pc.get())) return 1;
  CItem* item = pc && pc->inventory ? pc->inventory->GetItem(transfer.id) : nullptr;
  // The goods leave the inventory before any gold is given, so a failed removal pays nothing.
  if (!item || !DecInvItem(item, transfer.amount)) {
    PrintLine("ERROR (Sell): Failed");
    return 0;
  }
  UpdateSBItem(item);
  return GiveItemByGID(kItemCurrency, price) ? 1 : 0;
}

}  // namespace orvel
