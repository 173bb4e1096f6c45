// Dynamic zoom maps ("dynmapdef<n>.dat"): a rectangle of floor with walls
// built on the spot, its centre showing the world tile the player stands on
// and its four edges the four neighbouring world tiles, turned so that the
// map's top edge lies ahead of the player.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/vp_list.h"

namespace orvel {

class CTileMap;

struct CDynMapEntry {
  std::uint16_t tile = 0;    // the world tile it describes
  std::uint16_t dTile = 0;
  std::uint8_t dType = 0;
  std::uint16_t wParam = 0;
  std::uint16_t eFloor = 0;  // 0: the general floor
};

class CDynMapDefs {
 public:
  CDynMapDefs() = default;
  ~CDynMapDefs() { entries.FreeContents<CDynMapEntry>(); }
  CDynMapDefs(const CDynMapDefs&) = delete;
  CDynMapDefs& operator=(const CDynMapDefs&) = delete;

  // The first entry of that world tile, or null.
  const CDynMapEntry* Find(std::uint16_t tile) const;

  CVPList entries;  // of CDynMapEntry
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t floor = 0;
  std::uint16_t wall = 0;
};

// Larger sides are refused, so a data file cannot ask for a huge map.
constexpr int kMaxDynMapSide = 1024;

// "DATA<dataSet>\dynmapdef<number>.dat"; null when missing or broken.
std::unique_ptr<CDynMapDefs> LoadDynamicMapDefs(int dataSet, int number);

// The world tile at a cell; outside the map the border link of its region
// decides (FILL its tile, WRAP wraps, ECHO the nearest edge cell, else 0).
std::uint16_t GetWorldTile(const CTileMap* world, int x, int y);

class CDynMapBuilder {
 public:
  // Bits of the blocked-edge flags.
  static constexpr std::uint8_t kBlockedTop = 1, kBlockedRight = 2, kBlockedBottom = 4, kBlockedLeft = 8;

  CDynMapBuilder() = default;
  ~CDynMapBuilder();
  CDynMapBuilder(const CDynMapBuilder&) = delete;
  CDynMapBuilder& operator=(const CDynMapBuilder&) = delete;

  // Borrows both; 0 for sides of 2 or less (or above kMaxDynMapSide).
  int Init(const CDynMapDefs* defs, int dataSet, const CTileMap* world);
  // The map around world cell (x, y), its top edge towards facing.
  int Build(int x, int y, int facing);
  // Whether the edge (0 top .. 3 left) is a wall; another edge is an error.
  int CheckBlocked(int edge) const;
  // The start cell of the edge, and EXIT links all round.
  int SetStartPos(int edge);
  // The built map, now the caller's (null when none).
  std::unique_ptr<CTileMap> Detach();
  CTileMap* Map() const { return map_.get(); }
  std::uint8_t BlockedFlags() const { return blocked_; }

 private:
  int FillRect(std::uint16_t tile, int x1, int y1, int x2, int y2);
  int SetTile(std::uint16_t tile, int x, int y);
  // Strips: edges 0-3, 4 the middle row, 5 the middle column; a tile of 0
  // is not written.
  int FillSide(int side, std::uint16_t fill, std::uint16_t middle);
  int WallSide(int side, std::uint16_t middle) { return FillSide(side, wall_, middle); }

  const CDynMapDefs* defs_ = nullptr;
  const CTileMap* world_ = nullptr;
  std::unique_ptr<CTileMap> map_;
  int dataSet_ = 0;
  std::uint16_t wall_ = 0;
  std::uint8_t blocked_ = 0;
};

}  // namespace orvel
