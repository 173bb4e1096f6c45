/*
 * Adds up the counts of item definition 1 in the pack and on a map, giving -1 when there is no
 * pack.
 */
#include "tests/ui/game_coins.h"

#include "framework/vp_list.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/object_list_file.h"
#include "world/pc.h"

namespace orvel::test {
namespace {

constexpr std::uint16_t kCoin = 1;

}  // namespace

int Coins(const CVPList* list) {
  int n = 0;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (auto* item = static_cast<const CItem*>(list->GetByIndex(i)); item && item->defId == kCoin) n += item->count;
  return n;
}

int PackCoins(const CGame& game) {
  return game.pc && game.pc->inventory ? Coins(game.pc->inventory->items.get()) : -1;
}

int MapCoins(const CGame& game, std::uint16_t map) {
  if (game.CurrentMapId() == map) return Coins(game.items.get());
  CVPList* list = nullptr;
  // The data set's list is read only when no saved one loads. Coins counts a null list as 0.
  if (!LoadObjectListSave(&list, 'I', game.dataSet, map)) LoadObjectListDataMap(&list, 'I', game.dataSet, map);
  const int n = Coins(list);
  FreeObjectList(list, 'I');
  return n;
}

int GameCoins(const CGame* game) {
  const int pack = game ? PackCoins(*game) : -1;
  // Tested before adding, since -1 plus 3 map coins would pass for 2.
  return pack < 0 ? -1 : pack + MapCoins(*game, 1);
}

}  // namespace orvel::test
