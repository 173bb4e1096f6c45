// CTerrainGroupTable: the movement groups of TerrainInfo.dat. Minimal for now: the game object owns
// one, so only the type is needed; its fields and operations come with it.
#pragma once

namespace orvel {

class CTerrainGroupTable {
 public:
  CTerrainGroupTable() = default;
  CTerrainGroupTable(const CTerrainGroupTable&) = delete;
  CTerrainGroupTable& operator=(const CTerrainGroupTable&) = delete;
};

}  // namespace orvel
