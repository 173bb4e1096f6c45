// Resistance groups ("resistance.dat": named lists of resistance ids and
// chances that creature definitions and item resistances refer to), and the
// item resistances that join and leave the player's resistance list with
// the items that grant them.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CItem;
class CPCResList;
class CVPList;

struct CResistancePair {
  std::uint16_t resId = 0;
  std::uint8_t chance = 0;
};

// One RG: line and its pairs, kept in the groups list at its id.
struct CResistanceGroup {
  std::int32_t count = 0;
  std::unique_ptr<CResistancePair[]> pairs;
};

// The groups of a file, or null (a file that cannot be opened, or any
// failure, which frees what was read).
CVPList* LoadResistanceList(const char* path);
CVPList* LoadResistanceListDataFile(int dataSet);
// Deletes every group, then the list.
void FreeResistanceGroups(CVPList* groups);
// "%d: %d" pairs of the group on one line; nothing for group 0.
void PrintResistanceGroup(const CVPList* groups, std::uint16_t groupId);
// The group's pair of that resistance id, or null (also for ids of 0).
const CResistancePair* FindGroupResistance(const CVPList* groups, std::uint16_t groupId, std::uint16_t resId);
// 1 for chance 100, else a percent roll; 0 for no pair.
int CheckResistChance(const CResistancePair* pair);

// When an item becomes held: the ITEM entries its definition's resistance
// grants. 1, or 0 after an error line.
int CheckAddItemPCRes(std::unique_ptr<CPCResList>& place, CItem* item, const CVPList* groups);
// When its last unit goes: those entries go.
int CheckRemoveItemPCRes(CPCResList* list, CItem* item);

}  // namespace orvel
