/*
 * Loads terrain groups from a keyword file and answers lookups in them. Each "T:" line claims the
 * next group, and the "E:" lines after it fill that group, so file order decides both where an
 * entry belongs and which match wins. A failed read of a required number or an overrun drops the
 * whole table, so callers get a complete load or null.
 */
#include "rules/terrain_group_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/data_file_reader.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"

namespace orvel {

int CTerrainGroupTable::GetValue(int key, int terrain) const {
  if (key < 1000 || terrain < 100) return 0;
  for (const CTerrainGroup& group : groups) {
    // A group that matches the key but holds no matching terrain does not end the search; a later
    // group with key 0 can still serve as the default.
    if (group.key != key && group.key != 0) continue;
    for (const CTerrainEntry& entry : group.entries)
      if (entry.terrain == terrain || entry.terrain == 0) return entry.value;
  }
  return 0;
}

std::unique_ptr<CTerrainGroupTable> LoadTerrainGroupInfo(std::uint16_t dataSet) {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\TerrainInfo.dat", dataSet);
  CDataFileReader reader;
  if (!reader.Open(path)) return nullptr;
  std::uint16_t groupCount = 0;
  if (!reader.SkipToList() || !reader.ReadUShort(&groupCount)) return nullptr;
  reader.SkipLine();
  auto table = std::make_unique<CTerrainGroupTable>();
  // Sized once and not resized afterwards, which keeps the current pointer valid. Groups the file
  // counts but does not fill have no entries and so match nothing.
  table->groups.resize(groupCount);
  size_t nextGroup = 0;
  CTerrainGroup* current = nullptr;
  size_t nextEntry = 0;
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "T:") == 0) {
      std::uint16_t key = 0, count = 0;
      if (!reader.ReadUShort(&key) || !reader.ReadUShort(&count)) return nullptr;
      if (nextGroup >= table->groups.size()) {
        PrintLine("ERROR (LoadTerrainGroupInfo): Could not add terrain group capability (array overrun)");
        return nullptr;
      }
      current = &table->groups[nextGroup++];
      current->key = key;
      current->entries.assign(count, CTerrainEntry{});
      nextEntry = 0;
    } else if (std::strcmp(keyword, "E:") == 0) {
      std::uint16_t terrain = 0;
      if (!reader.ReadUShort(&terrain)) return nullptr;
      if (!current) {
        PrintLine("ERROR (LoadTerrainGroupInfo): Capability object has not been defined");
        return nullptr;
      }
      if (nextEntry >= current->entries.size()) {
        PrintLine("ERROR (LoadTerrainGroupInfo): Could not add terrain group entry (array overrun)");
        return nullptr;
      }
      CTerrainEntry& entry = current->entries[nextEntry++];
      entry.terrain = terrain;
      // The value is optional; without one the entry keeps 255.
      // The byte the file stores.
      if (const char* word = reader.ReadWord()) entry.value = WrapCast<std::uint8_t>(std::atoi(word));
    }
    reader.SkipLine();
  }
  return table;
}

}  // namespace orvel
