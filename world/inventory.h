// CGInventory: the player's inventory, one slot per item definition id, each
// holding at most one item that counts every unit of that kind. It owns its
// items and their list.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vp_list.h"

namespace orvel {

class CItem;

class CGInventory {
 public:
  // Filter categories besides plain item types.
  enum : int {
    kFilterAll = 0, kFilterWeapons = 6, kFilterArmour = 7, kFilterShields = 8, kFilterOther = 18,
    kFilterVehicleScript = 19, kFilterWeaponsShieldsAmmo = 20
  };

  CGInventory() = default;
  ~CGInventory();
  CGInventory(const CGInventory&) = delete;
  CGInventory& operator=(const CGInventory&) = delete;

  // Binds every item (and a held vehicle item's vehicle) to its definition.
  // 0 only without a list or item definitions.
  int InitList(CVPList* itemDefinitions, CVPList* vehicleDefinitions);
  CItem* GetItem(int id) const;
  // The slot's item, or a new one with count 0 bound to the definition.
  CItem* GetOrCreateItem(int slot, std::uint16_t definitionId);
  CItem* FindType(std::uint16_t type) const;
  CItem* FindHeldType(std::uint16_t type) const;
  // Among held items of the type: one (more 0), several (more 1, the second
  // found), none (more 0, null). 0 on a missing output.
  int Find(int* more, CItem** item, std::uint16_t type) const;
  // The "INVENTORY:" listing. 1.
  int Display(int showWeight) const;
  // Held items of a category, numbered from 1 in the layout; how many.
  int ListFiltered(int layout, int category) const;
  CItem* GetFiltered(int category, int n) const;
  std::int32_t GetCount(int id) const;
  std::int32_t GetTypeCount(std::uint16_t type) const;
  // Sum of definition weight x count, thousandths.
  std::int32_t GetWeight() const;
  // Destroys every item, then the list.
  void FreeItems();

  std::unique_ptr<CVPList> items;     // slot = item definition id
  CVPList* itemDefs = nullptr;        // borrowed
};

// Whether a held item falls in a filter category of CGInventory.
bool ItemInCategory(const CItem* item, int category);

}  // namespace orvel
