// The movement groups of "TerrainInfo.dat": for a mover group and a terrain,
// the value a step adds to the mover's delay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace orvel {

struct CTerrainEntry {
  std::uint16_t terrain = 0;  // 0: an empty slot
  std::uint8_t value = 255;
};

struct CTerrainGroup {
  std::vector<CTerrainEntry> entries;
  std::uint16_t key = 0;  // 0 matches any mover group
};

class CTerrainGroupTable {
 public:
  CTerrainGroupTable() = default;
  CTerrainGroupTable(const CTerrainGroupTable&) = delete;
  CTerrainGroupTable& operator=(const CTerrainGroupTable&) = delete;

  // The value byte, 0 when nothing applies (a key below 1000 or a terrain
  // below 100 never does).
  int GetValue(int key, int terrain) const;

  std::vector<CTerrainGroup> groups;
};

// "DATA<n>\TerrainInfo.dat", or none (a missing file, or any error).
std::unique_ptr<CTerrainGroupTable> LoadTerrainGroupInfo(std::uint16_t dataSet);

}  // namespace orvel
