// Free operations of later pieces that the inventory rules and the item
// commands call: the item resistances and the short messages. Until their
// owners build them each does the least its caller needs
// (rules/inventory_seams.cpp); an owner deletes its entry when its own lands.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CItem;
class CPCResList;
class CVPList;

// The item's resistances join the player's list when it becomes held.
int CheckAddItemPCRes(std::unique_ptr<CPCResList>& place, CItem* item, CVPList* groups);
// They leave when its last unit goes.
int CheckRemoveItemPCRes(CPCResList* list, CItem* item);

}  // namespace orvel
