// Operations of later pieces that items and vehicles call. Until their
// pieces land each does the least its caller needs.
#include <memory>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/i_container.h"
#include "world/item.h"
#include "world/vehicle.h"

namespace orvel {

// Containers: the cargo is made on first use; a contained item is a new item
// of n units added under the capacity.
CIContainer* CGame::GetVehicleContainer(CVehicle* vehicle) {
  if (!vehicle) return nullptr;
  if (!vehicle->cargo) {
    auto cargo = std::make_unique<CIContainer>();
    if (!cargo->Init()) return nullptr;
    vehicle->cargo = std::move(cargo);
  }
  return vehicle->cargo.get();
}

CItem* CGame::CreateContainerItem(CIContainer* container, std::int32_t capacity, std::uint16_t defId,
                                  std::int32_t n) {
  if (!container) {
    PrintLine("ERROR (CreateContainerItem): Missing container object");
    return nullptr;
  }
  std::unique_ptr<CItem> item(CreateItem(defId));
  if (!item) return nullptr;
  item->count = n;
  if (!container->Add(item.get(), capacity)) {
    PrintLineF("ERROR (CreateContainerItem): Failed to create %d %s", n,
               item->def && item->def->name ? item->def->name.get() : "");
    return nullptr;
  }
  return item.release();
}

}  // namespace orvel
