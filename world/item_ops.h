// Small operations on items shared by the inventory, containers and the
// rules: binding collections to their definitions, merging charges, weights,
// the effective type, two-handedness and whether an item is readied.
#pragma once

#include <cstdint>

namespace orvel {

class CItem;
class CPC;
class CVPLinkedList;
class CVPList;

// Binds one item (and a held vehicle item's vehicle) to its definition,
// printing "ERROR (<where>, item <number>): ..." lines. 1 when bound.
int BindItem(const char* where, int number, CItem* item, CVPList* itemDefs, CVPList* vehicleDefs);
// The definition with that id from a definition list, or null.
void* GetDefinition(CVPList* definitions, int id);

// Merges the charges of added units into the item's partly used unit.
int CombineItemCharges(std::int32_t* count, CItem* item, std::uint16_t addedCharges);
// The weight of n units of the item's definition in thousandths (0 without
// one), and of all it holds: worked out wide, since a count near the int
// range times a unit's weight is past it.
std::int64_t UnitsWeight(const CItem* item, std::int64_t n);
std::int64_t ItemWeight(const CItem* item);
// The definition's type; a type-0 weapon or armour by its flags.
std::uint16_t GetEffectiveItemType(const CItem* item);
bool IsItemDefTwoHanded(CVPList* itemDefs, std::uint16_t id);
// Whether the item's kind is the player's weapon, armour, shield or ammo.
bool IsItemEquipped(const CItem* item, const CPC* pc);
// CGInventory::InitList for the linked list of a container.
int InitLLInv(CVPLinkedList* list, CVPList* itemDefs, CVPList* vehicleDefs);

}  // namespace orvel
