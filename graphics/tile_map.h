// CTileMap: one map as the displays and the movement rules see it: a grid of
// 16-bit tile ids, the start position, what lies beyond each edge and corner
// (border links), and the up and down borders for climbing.
//
// The map owns its cells and every border record it was given; slots only
// point at them, so several slots may share a record and a record in no slot
// still goes with the map.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/b_array.h"

namespace orvel {

// What the displays show beyond an edge.
constexpr std::uint8_t kBorderShowNone = 0;
constexpr std::uint8_t kBorderShowFill = 1;
constexpr std::uint8_t kBorderShowWrap = 2;
constexpr std::uint8_t kBorderShowEcho = 3;

// What a step over the edge does.
constexpr std::uint8_t kBorderLinkBlocked = 0;
constexpr std::uint8_t kBorderLinkWrap = 1;
constexpr std::uint8_t kBorderLinkExit = 2;
constexpr std::uint8_t kBorderLinkLink = 3;
constexpr std::uint8_t kBorderLinkLinkWrap = 4;

// Border record flags.
constexpr std::uint8_t kBorderDoTriggers = 1;
constexpr std::uint8_t kBorderCrFirstTurn = 2;

// Map flags: lock the display on a small map; compute the morale threshold.
constexpr std::uint8_t kMapLockSmall = 1;
constexpr std::uint8_t kMapMorale = 2;

constexpr std::uint8_t kNoFacing = 255;
constexpr std::uint8_t kMapModeFirstPerson = 2;

// Border slots (region number - 1): N, NE, E, SE, S, SW, W, NW.
enum BorderSlot : int {
  kSlotNorth = 0,
  kSlotNorthEast,
  kSlotEast,
  kSlotSouthEast,
  kSlotSouth,
  kSlotSouthWest,
  kSlotWest,
  kSlotNorthWest,
  kBorderSlots
};

// The region (1 to 8) of a position outside a width x height map; 0 inside.
int BorderRegion(int x, int y, int width, int height);

class CBorderLink {
 public:
  CBorderLink() = default;
  // Null when there is no message.
  const char* GetMessage() const { return message.empty() ? nullptr : message.c_str(); }

  std::uint8_t displayKind = kBorderShowNone;
  std::uint16_t fillTile = 0;
  std::uint8_t linkKind = kBorderLinkBlocked;
  std::string message;  // empty: none
  std::uint16_t targetMap = 0;
  std::int16_t targetX = 0;
  std::int16_t targetY = 0;
  std::uint8_t arrivalFacing = kNoFacing;
  std::uint8_t borderShift = 0;
  std::int16_t startX = 0;
  std::int16_t startY = 0;
  std::uint8_t flags = 0;
};

class CUDBorder {
 public:
  std::uint16_t targetMap = 0;
  std::uint8_t exitFlag = 0;
  std::uint8_t buffering = 0;
  std::int16_t startX = -1;
  std::int16_t startY = -1;
};

class CTileMap {
 public:
  CTileMap();
  ~CTileMap();
  CTileMap(const CTileMap&) = delete;
  CTileMap& operator=(const CTileMap&) = delete;

  // The empty cell array when there is none yet; null when one exists.
  CBArray* CreateArray();
  CBArray* GetArray() const { return cells.get(); }

  // Border slots. A record given as a raw pointer must be one the map holds
  // (from AdoptBorder) or null; a unique_ptr is adopted first.
  CBorderLink* AdoptBorder(std::unique_ptr<CBorderLink> record);
  void SetBorder(int slot, CBorderLink* record);
  void SetAllBorders(CBorderLink* record);
  CBorderLink* SetAllBorders(std::unique_ptr<CBorderLink> record);
  // The record of a slot (0 to 7), or null.
  CBorderLink* GetBorder(int slot) const;
  // Destroys every border record; all slots become null.
  void FreeBorders();

  CUDBorder* AdoptUDBorder(std::unique_ptr<CUDBorder> record);
  void SetUpBorder(CUDBorder* record) { upBorder_ = record; }
  void SetDownBorder(CUDBorder* record) { downBorder_ = record; }
  CUDBorder* GetUpBorder() const { return upBorder_; }
  CUDBorder* GetDownBorder() const { return downBorder_; }
  void FreeUDBorders();

  // Null when none.
  const char* GetGameDataName() const { return gameDataName.empty() ? nullptr : gameDataName.c_str(); }
  int Width() const { return cells ? cells->Width() : 0; }
  int Height() const { return cells ? cells->Height() : 0; }
  bool Contains(int x, int y) const { return cells && cells->Contains(x, y); }

  std::unique_ptr<CBArray> cells;
  std::uint16_t mapId = 0;
  std::uint8_t displayMode = 0;
  std::int16_t startX = -1;
  std::int16_t startY = -1;
  std::uint8_t startFacing = kNoFacing;
  std::int16_t altStartX = -1;
  std::int16_t altStartY = -1;
  std::uint8_t altStartFacing = kNoFacing;
  std::uint8_t borderShift = 0;
  std::string gameDataName;  // empty: none
  std::uint8_t flags = 0;

 private:
  CBorderLink* borders_[kBorderSlots] = {};
  std::vector<std::unique_ptr<CBorderLink>> ownedBorders_;
  CUDBorder* upBorder_ = nullptr;
  CUDBorder* downBorder_ = nullptr;
  std::vector<std::unique_ptr<CUDBorder>> ownedUDBorders_;
};

// Loads a map: its MAPSET.dat entry, else the plain cell file. The map is
// handed out only on success.
int LoadCreateMap(std::unique_ptr<CTileMap>& map, int dataSet, std::uint16_t mapId);
// Default fields; cells as LoadMapCellsSavedFirst gives them, with
// "DATA<n>\<id>.map".
int LoadCreateMapPlain(std::unique_ptr<CTileMap>& map, int dataSet, std::uint16_t mapId);
// Loads a cell file of 2-byte cells into an empty array.
int LoadMapCells(CBArray& cells, const char* path);
// A map's cells: the running game's saved copy of a map whose tiles changed
// in play (GetSavedMapPath), else the data set's file dataPath (none: no
// other file).
int LoadMapCellsSavedFirst(CBArray& cells, int dataSet, std::uint16_t mapId, const char* dataPath);
// Writes the cells to the saved-map path; 1 on success.
int SaveMap(const CTileMap* map, int dataSet);
// "save\Default<n>\<id>.map" into buffer; 0 when it would not fit.
int GetSavedMapPath(char* buffer, std::size_t size, int dataSet, std::uint16_t mapId);

}  // namespace orvel
