// CIContainer: a linked list of items with their carried weight (thousandths),
// the content of an interactive container item and the cargo of a vehicle.
// It owns its items. The weight is kept up to date only by the operations
// given a capacity or asked to update it.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vp_linked_list.h"

namespace orvel {

class CItem;
class CItemDef;
class CVehicle;

class CIContainer {
 public:
  CIContainer() = default;
  ~CIContainer();
  CIContainer(const CIContainer&) = delete;
  CIContainer& operator=(const CIContainer&) = delete;

  // Creates the empty list (a list held before is emptied and its items
  // destroyed). True on success.
  bool Init();
  // Destroys every item; the list stays, empty.
  void FreeItems();

  // How many of n units of the definition would not fit under the capacity
  // (0 without a definition, for capacity 0 or a weightless definition).
  std::int32_t GetExcess(const CItemDef* def, std::int32_t n, std::int32_t capacity) const;
  // Adds at the head. With a capacity: refused (0) when it would be
  // exceeded, else the weight becomes the new total.
  int Add(CItem* item, std::int32_t capacity);
  // Unlinks (does not destroy) the item at the 0-based position.
  CItem* Remove(int position, bool updateWeight);
  int DecItem(CItem* item, std::int32_t n, bool updateWeight);
  // One unit fewer; the last unit unlinks the item (not destroyed).
  int DecDelItemNC(CItem* item, int position, bool updateWeight);
  void RecalcWeight();
  // "%d: %d %s" lines for items of the type (0 any), numbered from offset + 1.
  int List(std::uint16_t type, int offset) const;
  int ListAll(int offset = 0) const;
  // The n-th item (1-based) of the type (0 any) and its 0-based position.
  CItem* GetNth(int* position, std::uint16_t type, int n) const;
  CItem* FindDef(int* position, std::uint16_t definitionId) const;
  std::int32_t CountDef(std::uint16_t definitionId) const;

  std::unique_ptr<CVPLinkedList> items;  // of CItem, new items at the head
  std::int32_t weight = 0;

 private:
  // Lowers the weight; a result below 0 prints the caller's error and recalculates.
  void DropWeight(std::int64_t amount, const char* where);
};

// The count of that definition in the vehicle's cargo (0 without either).
std::int32_t GetVehicleCargoCount(const CVehicle* vehicle, std::uint16_t definitionId);

}  // namespace orvel
