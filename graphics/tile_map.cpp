/*
 * Moves map cells between disk and a CTileMap, and keeps the border records a map's slots point
 * at. A load tries the saved copy first and then the data set's own file, reading into a temporary
 * array so that a rejected file leaves the target alone. A new map reaches the caller only once
 * its cells are in. Border records are adopted into an owning list before a slot may point at
 * them.
 */
#include "graphics/tile_map.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/text_facade.h"

namespace orvel {

// Both axes are tested together so that corners get their own region. On a 10 x 10 map (-1, -1)
// gives 8, (10, 4) gives 3 and (4, 10) gives 5.
int BorderRegion(int x, int y, int width, int height) {
  const bool west = x < 0, east = x >= width;
  if (y < 0) return west ? 8 : east ? 2 : 1;
  if (y >= height) return west ? 6 : east ? 4 : 5;
  return west ? 7 : east ? 3 : 0;
}

CTileMap::CTileMap() { SetAllBorders(nullptr); }

CTileMap::~CTileMap() {
  FreeBorders();
  FreeUDBorders();
}

CBArray* CTileMap::CreateArray() {
  if (cells) return nullptr;
  cells = std::make_unique<CBArray>();
  return cells.get();
}

// The returned pointer survives later adoptions: a growing list moves the unique_ptrs, not the
// records. It ends with FreeBorders or the map.
CBorderLink* CTileMap::AdoptBorder(std::unique_ptr<CBorderLink> record) {
  if (!record) return nullptr;
  ownedBorders_.push_back(std::move(record));
  return ownedBorders_.back().get();
}

// Searches by address. Null counts as held, so SetBorder can clear a slot.
template <class T>
static bool Holds(const std::vector<std::unique_ptr<T>>& owned, const T* record) {
  return !record || std::any_of(owned.begin(), owned.end(),
                                [record](const std::unique_ptr<T>& p) { return p.get() == record; });
}

void CTileMap::SetBorder(int slot, CBorderLink* record) {
  // A record the map does not hold could be freed under it.
  if (slot < 0 || slot >= kBorderSlots || !Holds(ownedBorders_, record)) return;
  borders_[slot] = record;
}

void CTileMap::SetAllBorders(CBorderLink* record) {
  for (int slot = 0; slot < kBorderSlots; ++slot) SetBorder(slot, record);
}

// A null record adopts nothing, so this then clears every slot.
CBorderLink* CTileMap::SetAllBorders(std::unique_ptr<CBorderLink> record) {
  CBorderLink* held = AdoptBorder(std::move(record));
  SetAllBorders(held);
  return held;
}

CBorderLink* CTileMap::GetBorder(int slot) const {
  return slot >= 0 && slot < kBorderSlots ? borders_[slot] : nullptr;
}

// Slots are nulled with the records, so none is left pointing at a destroyed one.
void CTileMap::FreeBorders() {
  std::fill(std::begin(borders_), std::end(borders_), nullptr);
  ownedBorders_.clear();
}

CUDBorder* CTileMap::AdoptUDBorder(std::unique_ptr<CUDBorder> record) {
  if (!record) return nullptr;
  ownedUDBorders_.push_back(std::move(record));
  return ownedUDBorders_.back().get();
}

void CTileMap::FreeUDBorders() {
  upBorder_ = downBorder_ = nullptr;
  ownedUDBorders_.clear();
}

int LoadMapCells(CBArray& cells, const char* path) {
  CBArray loaded;
  // Maps hold 16-bit tile ids; a file of other cells would be read past its end.
  if (!loaded.Load(path) || loaded.CellBytes() != 2) return 0;
  return cells.Copy(loaded);
}

namespace {

std::string PlainMapPath(int dataSet, std::uint16_t mapId) {
  char path[64];
  std::snprintf(path, sizeof path, "%s\\%d.map", ("DATA" + std::to_string(dataSet)).c_str(),
                static_cast<int>(mapId));
  return path;
}

}  // namespace

// On failure the caller keeps the map it had; on success that map is destroyed. The error names
// the plain path even though the saved copy was tried first.
int LoadCreateMapPlain(std::unique_ptr<CTileMap>& map, int dataSet, std::uint16_t mapId) {
  auto made = std::make_unique<CTileMap>();
  made->mapId = mapId;
  CBArray* cells = made->CreateArray();
  std::string path = PlainMapPath(dataSet, mapId);
  if (!cells || !LoadMapCellsSavedFirst(*cells, dataSet, mapId, path.c_str())) {
    PrintLineF("ERROR: Could not load %s", path.c_str());
    return 0;
  }
  map = std::move(made);
  return 1;
}

int GetSavedMapPath(char* buffer, std::size_t size, int dataSet, std::uint16_t mapId) {
  if (!buffer || size == 0) return 0;
  // snprintf returns the length it needed without the terminator, so n equal to size already means
  // a cut path. Data set 1, map 12 needs 20 characters and thus a size of 21.
  int n = std::snprintf(buffer, size, "%s%d\\%d.map", "save\\Default", dataSet, static_cast<int>(mapId));
  return n >= 0 && static_cast<std::size_t>(n) < size;
}

int LoadMapCellsSavedFirst(CBArray& cells, int dataSet, std::uint16_t mapId, const char* dataPath) {
  char saved[128];
  return (GetSavedMapPath(saved, sizeof saved, dataSet, mapId) && LoadMapCells(cells, saved)) ||
         (dataPath && LoadMapCells(cells, dataPath));
}

int SaveMap(const CTileMap* map, int dataSet) {
  // A cell array can exist without storage, as CreateArray leaves it, so the buffer is checked
  // too.
  if (!map || !map->cells || !map->cells->GetBuffer()) {
    PrintLineF("ERROR (SaveMap): Could not get map array for map %d", map ? map->mapId : 0);
    return 0;
  }
  char path[128];
  GetSavedMapPath(path, sizeof path, dataSet, map->mapId);
  if (!map->cells->Save(path)) {
    PrintLineF("ERROR (SaveMap): Could not save map %s", path);
    return 0;
  }
  return 1;
}

}  // namespace orvel
