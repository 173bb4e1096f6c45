// CIContainer: a linked list of items with their carried weight (thousandths),
// the content of an interactive container item and the cargo of a vehicle.
// It owns its items.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vp_linked_list.h"

namespace orvel {

class CItem;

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

  std::unique_ptr<CVPLinkedList> items;  // of CItem, new items at the head
  std::int32_t weight = 0;
};

}  // namespace orvel
