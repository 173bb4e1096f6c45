// Inventory rules the turn needs: eating one unit of food.
#include "framework/text_facade.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"

namespace orvel {

int CGame::UseFoodUnit(CItem* item) {
  if (!item) return 0;
  --item->count;
  if (encumbranceOn && pc && item->def) {
    pc->weight -= item->def->weight;
    VerifyWeight();
  }
  return 1;
}

int CGame::VerifyWeight() {
  if (!pc || pc->weight >= 0) return 1;
  PrintLineF("ERROR (VerifyWeight): Inventory weight has attempted to drop to %d; recalculating", pc->weight);
  std::int32_t total = pc->inventory ? pc->inventory->GetWeight() : 0;
  if (total > pc->capacity) {
    PrintLineF("ERROR (VerifyWeight): Inventory weight %d greater than maximum of %d; using 0", total,
               pc->capacity);
    total = 0;
  }
  pc->weight = total;
  return 1;
}

}  // namespace orvel
