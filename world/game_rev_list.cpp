// The life of the game's tile-change reversal list: made on the first
// temporary change a script records, undone when the map is left, kept over
// one map change when a zoom-map battle asked for it.
#include <memory>
#include <new>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/game.h"

namespace orvel {
namespace {

constexpr int kRevListSlots = 10;

}  // namespace

int CGame::CreateTCRevList() {
  if (tcRevList) return 1;
  std::unique_ptr<CVPList> list(new (std::nothrow) CVPList);
  if (!list || !list->Init(kRevListSlots)) {
    PrintLine("ERROR (CreateTCRevList): Could not create list");
    return 0;
  }
  tcRevList = std::move(list);
  return 1;
}

int CGame::CheckTCRevList() {
  if (mapBits & kMapBitKeepRevList) {
    mapBits = CheckedCast<std::uint8_t>(mapBits & ~kMapBitKeepRevList);
    return 1;
  }
  return CGProcessTCRevList();
}

}  // namespace orvel
