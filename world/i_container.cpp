// The weight rules and look-ups of CIContainer.
#include "world/i_container.h"

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/def_records.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/vehicle.h"

namespace orvel {

namespace {

// An item without a definition has type 0. List and GetNth read a wanted type of 0 as any, so such
// an item turns up only when no type is asked for.
std::uint16_t TypeOf(const CItem* item) { return item && item->def ? item->def->kind : 0; }

// The callback returns true to go on and false to stop. The position advances for a node with a
// null pointer too, so it stays the node's place in the list as Remove expects it. The next link
// is read after the callback, which therefore must not unlink the node.
template <class Fn>
void ForEachItem(const CVPLinkedList* list, Fn&& fn) {
  int position = 0;
  for (CVPLinkedListNode* node = list ? list->GetHead() : nullptr; node; node = node->next, ++position)
    if (auto* item = static_cast<CItem*>(node->pointer))
      if (!fn(item, position)) return;
}

}  // namespace

std::int32_t CIContainer::GetExcess(const CItemDef* def, std::int32_t n, std::int32_t capacity) const {
  if (!def || capacity == 0 || def->weight == 0) return 0;
  // With capacity 1000, weight 400 and a unit weight of 250, 600 / 250 gives 2 that fit, so 3 of 5
  // units are in excess. The subtraction is done in 64 bits, so it cannot overflow.
  std::int64_t fit = (std::int64_t{capacity} - weight) / def->weight;
  // An overfull container takes nothing, never a negative amount.
  if (fit < 0) fit = 0;
  return fit < n ? static_cast<std::int32_t>(n - fit) : 0;
}

// On 0 the item was not linked and remains the caller's. With capacity 0 there is no limit and the
// weight is left untouched.
int CIContainer::Add(CItem* item, std::int32_t capacity) {
  if (!item || !items) return 0;
  const std::int64_t total = weight + ItemWeight(item);
  // A total exactly equal to the capacity is still accepted.
  if (capacity && total > capacity) return 0;
  if (!items->AddHead(item)) return 0;
  if (capacity) weight = SaturateCast<std::int32_t>(total);
  return 1;
}

// Call this only after the list or the count has changed: the recalculation reads the items as
// they are now and would otherwise count the departed units again.
void CIContainer::DropWeight(std::int64_t amount, const char* where) {
  weight = SaturateCast<std::int32_t>(weight - amount);
  if (weight >= 0) return;
  PrintLineF("ERROR (%s): Container weight has attempted to drop to %d; recalculating", where, weight);
  RecalcWeight();
}

CItem* CIContainer::Remove(int position, bool updateWeight) {
  // An empty node ends here as well as a position without a node.
  if (!items || !items->GetAt(position)) return nullptr;
  auto* item = static_cast<CItem*>(items->RemoveAt(position));
  if (item && updateWeight) DropWeight(ItemWeight(item), "CIContainer::Remove");
  return item;
}

// The item stays linked even when its count reaches 0. Taking more than it holds is refused with
// nothing changed.
int CIContainer::DecItem(CItem* item, std::int32_t n, bool updateWeight) {
  if (!item || item->count < n) return 0;
  item->count -= n;
  if (updateWeight) DropWeight(UnitsWeight(item, n), "CIContainer::DecItem");
  return 1;
}

// The position matters only for the last unit; a larger stack is just counted down.
int CIContainer::DecDelItemNC(CItem* item, int position, bool updateWeight) {
  if (!item) return 0;
  if (item->count >= 2) {
    item->count -= 1;
  } else if (item->count == 1) {
    // The pointer is compared before anything is unlinked, so a stale position cannot take out
    // another item. The unlinked item keeps its count of 1 and passes to the caller.
    if (!items || items->GetAt(position) != item || items->RemoveAt(position) != item) {
      PrintLine("ERROR (CIContainer::DecDelItemNC): Content remove of item object failed");
      return 0;
    }
  } else {
    PrintLineF("ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity %d", item->count);
    return 0;
  }
  // One unit's weight is right for both cases, since the last unit's count was not lowered.
  if (updateWeight) DropWeight(UnitsWeight(item, 1), "CIContainer::DecDelItemNC");
  return 1;
}

// Brings the weight level with the list again after additions with capacity 0 or removals that did
// not update it.
void CIContainer::RecalcWeight() {
  // A total past the int is held at its top.
  std::int32_t total = 0;
  ForEachItem(items.get(), [&](const CItem* item, int) {
    total = SaturateCast<std::int32_t>(total + ItemWeight(item));
    return true;
  });
  weight = total;
}

int CIContainer::List(std::uint16_t type, int offset) const {
  int listed = 0;
  ForEachItem(items.get(), [&](const CItem* item, int) {
    if (type && TypeOf(item) != type) return true;
    ++listed;
    const char* name = item->def && item->def->name ? item->def->name.get() : "";
    // Only printed items are counted, in the order GetNth uses, so the number shown less the
    // offset is the n to give GetNth with the same type.
    PrintF("%d: %d %s", offset + listed, item->count, name);
    const CVehicle* vehicle = item->GetVehicle();
    if (vehicle && vehicle->name) PrintF(" (%s)", vehicle->name.get());
    PrintNewLine();
    return true;
  });
  return listed;
}

int CIContainer::ListAll(int offset) const { return List(0, offset); }

// With types 3, 5, 3 from the head, type 3 and n 2 give the last item and position 2. The position
// may be null and is written only on a find; an n below 1 finds nothing.
CItem* CIContainer::GetNth(int* position, std::uint16_t type, int n) const {
  CItem* found = nullptr;
  int seen = 0;
  ForEachItem(items.get(), [&](CItem* item, int at) {
    if (type && TypeOf(item) != type) return true;
    if (++seen != n) return true;
    found = item;
    if (position) *position = at;
    return false;
  });
  return found;
}

// The search starts at the head, where Add links new items, so the latest stack added is found
// first.
CItem* CIContainer::FindDef(int* position, std::uint16_t definitionId) const {
  CItem* found = nullptr;
  ForEachItem(items.get(), [&](CItem* item, int at) {
    if (item->defId != definitionId) return true;
    found = item;
    if (position) *position = at;
    return false;
  });
  return found;
}

std::int32_t CIContainer::CountDef(std::uint16_t definitionId) const {
  // Stacks of one definition may hold more together than an int: held at its top.
  std::int32_t total = 0;
  ForEachItem(items.get(), [&](const CItem* item, int) {
    // The sum is widened to 64 bits before the addition, so it is the cast that limits it and not
    // an overflow.
    if (item->defId == definitionId) total = SaturateCast<std::int32_t>(std::int64_t{total} + item->count);
    return true;
  });
  return total;
}

std::int32_t GetVehicleCargoCount(const CVehicle* vehicle, std::uint16_t definitionId) {
  return vehicle && vehicle->cargo ? vehicle->cargo->CountDef(definitionId) : 0;
}

}  // namespace orvel
