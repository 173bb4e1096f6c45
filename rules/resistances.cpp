/*
 * Reads resistance groups from a keyword file, answers lookups in them and turns the resistance of
 * an item definition into entries of the player's list. While loading, an RG: line opens a group
 * of fixed size and the E: and IMMUNE: lines after it fill that group, so their order matters. The
 * finished list belongs to the caller and is given back through FreeResistanceGroups. Group ids
 * start at 1 and list positions at 0, and lookups go through one helper that bridges the two.
 * Entries given to the player carry the item definition's id, which is how they are found again
 * for removal.
 */
#include "rules/resistances.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/data_file_reader.h"
#include "framework/dice.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/def_records.h"
#include "world/item.h"
#include "world/line_fields.h"
#include "world/pc_res_list.h"

namespace orvel {
namespace {

// The groups being read, freed unless handed out.
struct GroupsBuild {
  // Owns the list until the loader sets this to null; early returns rely on the destructor to free
  // it with its groups.
  CVPList* groups = nullptr;
  // Points into the list without owning the group; null until the first RG: line.
  CResistanceGroup* current = nullptr;
  int filled = 0;
  ~GroupsBuild() { FreeResistanceGroups(groups); }
};

// Maps a group id to its list position, so id 1 is position 0. Id 0 means no group and gives null.
CResistanceGroup* GroupAt(const CVPList* groups, std::uint16_t id) {
  return groups && id >= 1 ? static_cast<CResistanceGroup*>(groups->GetByIndex(id - 1)) : nullptr;
}

// A number of this line within [low, high].
bool LineNumber(std::FILE* file, std::int32_t low, std::int32_t high, std::int32_t* out) {
  return ReadLineNumber(file, out) && *out >= low && *out <= high;
}

// Needs a current group, which both callers check first. The size declared on the RG: line is a
// hard limit: one pair more fails the load. Slots that are never filled keep id 0 and chance 0.
bool AddPair(GroupsBuild& b, std::uint16_t resId, std::uint8_t chance, std::uint16_t groupId) {
  if (b.filled >= b.current->count) {
    PrintLineF("ERROR (LoadResistanceList): Size %d exceeded for group %d", b.current->count, groupId);
    return false;
  }
  b.current->pairs[b.filled++] = {resId, chance};
  return true;
}

// One keyword line; false on a failure of the file.
bool ReadKeyword(const char* key, std::FILE* file, GroupsBuild& b, std::uint16_t* groupId) {
  std::int32_t a = 0, c = 0;
  if (std::strcmp(key, "RG:") == 0) {
    if (!LineNumber(file, 1, 0xFFFF, &a) || !LineNumber(file, 1, kMaxListCount, &c)) return false;
    auto group = std::unique_ptr<CResistanceGroup>(new (std::nothrow) CResistanceGroup);
    if (group) group->pairs.reset(new (std::nothrow) CResistancePair[static_cast<std::size_t>(c)]);
    // A second RG: line of an id replaces the first.
    std::unique_ptr<CResistanceGroup> old(GroupAt(b.groups, CheckedCast<std::uint16_t>(a)));
    // The old group was fetched before Set overwrites its slot. On failure it is released rather
    // than deleted, because the list still refers to it and is freed with its groups by
    // GroupsBuild. On success it is deleted at the end of this block.
    if (!group || !group->pairs || !b.groups->Set(a, group.get())) {
      old.release();
      PrintLineF("ERROR (LoadResistanceList): Could not add group %d to list", a);
      return false;
    }
    group->count = c;
    // The list owns the group from here on, so the local pointer must let go. Resetting filled
    // makes the next pair start at slot 0.
    b.current = group.release();
    b.filled = 0;
    *groupId = CheckedCast<std::uint16_t>(a);
    return true;
  }
  if (std::strcmp(key, "E:") == 0) {
    // A pair needs an open group, an id from 1 to 65535 and a chance from 0 to 100; "E: 12 30"
    // stores id 12 with chance 30.
    if (!b.current || !LineNumber(file, 1, 0xFFFF, &a) || !LineNumber(file, 0, 100, &c)) return false;
    return AddPair(b, CheckedCast<std::uint16_t>(a), CheckedCast<std::uint8_t>(c), *groupId);
  }
  if (std::strcmp(key, "IMMUNE:") == 0) {
    if (!b.current) return false;
    // Takes ids until the line gives no further number, each with chance 100, which
    // CheckResistChance answers without a roll.
    while (ReadLineNumber(file, &a)) {
      if (a < 1 || a > 0xFFFF || !AddPair(b, CheckedCast<std::uint16_t>(a), 100, *groupId)) return false;
    }
    return true;
  }
  // Unknown words count as success, and the caller skips the rest of their line.
  return true;
}

}  // namespace

CVPList* LoadResistanceList(const char* path) {
  DbgLog("Loading resistances list");
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  GroupsBuild b;
  b.groups = reader.LoadCreateCVPList(0);
  if (!b.groups) {
    PrintLine("ERROR (LoadResistanceList): Could not get list");
    return nullptr;
  }
  // Used only to name the group in AddPair's error line.
  std::uint16_t groupId = 0;
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    char key[16];
    BoundedCopy(key, sizeof key, word);
    if (!ReadKeyword(key, reader.GetFile(), b, &groupId)) {
      PrintLine("ERROR (LoadResistanceList): Failed");
      return nullptr;
    }
    reader.SkipLine();
  }
  // Clearing b.groups hands the list to the caller; otherwise the destructor would free it on
  // return.
  CVPList* groups = b.groups;
  b.groups = nullptr;
  return groups;
}

CVPList* LoadResistanceListDataFile(int dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\resistance.dat", dataSet);
  return LoadResistanceList(path);
}

void FreeResistanceGroups(CVPList* groups) {
  if (!groups) return;
  groups->FreeContents<CResistanceGroup>();
  delete groups;
}

void PrintResistanceGroup(const CVPList* groups, std::uint16_t groupId) {
  if (groupId == 0) return;
  const CResistanceGroup* group = GroupAt(groups, groupId);
  for (int i = 0; group && i < group->count; ++i)
    PrintF(i == 0 ? "%d: %d" : ", %d: %d", group->pairs[i].resId, group->pairs[i].chance);
  PrintNewLine();
}

const CResistancePair* FindGroupResistance(const CVPList* groups, std::uint16_t groupId, std::uint16_t resId) {
  if (groupId == 0 || resId == 0) return nullptr;
  const CResistanceGroup* group = GroupAt(groups, groupId);
  // The first match wins when a group lists the same resistance id twice.
  for (int i = 0; group && i < group->count; ++i)
    if (group->pairs[i].resId == resId) return &group->pairs[i];
  return nullptr;
}

int CheckResistChance(const CResistancePair* pair) {
  if (!pair) return 0;
  return pair->chance == 100 ? 1 : CheckPercentChance(pair->chance);
}

int CheckAddItemPCRes(std::unique_ptr<CPCResList>& place, CItem* item, const CVPList* groups) {
  const CItemDef* def = item ? item->def : nullptr;
  // An item that grants no resistance is a success with nothing to do, and the player's list isn't
  // created for it.
  if (!def || !(def->itemFlags & CItemDef::kFlagResistance)) return 1;
  const int id = def->id;
  const CItemResistance* res = def->Resistance();
  if (!res) {
    PrintLineF("ERROR (CheckAddItemPCRes): Could not get resistance object for item %d", id);
    return 0;
  }
  if (!place) {
    place.reset(new (std::nothrow) CPCResList);
    if (!place) {
      PrintLineF("ERROR (CheckAddItemPCRes): Could not create PC resistance list for item %d", id);
      return 0;
    }
  }
  // Each entry is tagged with the definition's id so that CheckRemoveItemPCRes can find it. Chance
  // and charges are clamped to the width of their fields instead of wrapping.
  auto add = [&](std::uint16_t resId, int chance) {
    if (place->AddItemEntry(resId, SaturateCast<std::uint8_t>(chance), def->id, SaturateCast<std::int16_t>(res->charges),
                            res->repItem))
      return true;
    PrintLineF("ERROR (CheckAddItemPCRes): Could not add PC resistance entry for item %d", id);
    return false;
  };
  // Bit 0 of flags decides what resId means: clear, it is a single resistance with the chance
  // given in res; set, it is a group id, and each pair of that group is added with its own chance.
  if (!(res->flags & 1)) return add(res->resId, res->chance) ? 1 : 0;
  if (!groups) {
    PrintLineF("ERROR (CheckAddItemPCRes): Missing PC resistance table for item %d", id);
    return 0;
  }
  const CResistanceGroup* group = GroupAt(groups, res->resId);
  if (!group) {
    PrintLineF("ERROR (CheckAddItemPCRes): Missing resistance table entry %d for item %d", res->resId, id);
    return 0;
  }
  if (group->count <= 0) {
    PrintLineF("ERROR (CheckAddItemPCRes): Invalid size %d in resistance table entry %d for item %d", group->count,
               res->resId, id);
    return 0;
  }
  for (int i = 0; i < group->count; ++i)
    if (!add(group->pairs[i].resId, group->pairs[i].chance)) return 0;
  return 1;
}

int CheckRemoveItemPCRes(CPCResList* list, CItem* item) {
  const CItemDef* def = item ? item->def : nullptr;
  if (!list || !def || !def->Resistance()) return 1;
  // Removal goes by definition id, not by the single item, so it takes out the entries of every
  // unit of that definition.
  list->RemoveItemEntries(def->id);
  return 1;
}

}  // namespace orvel
