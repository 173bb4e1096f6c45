// CMDisplay: construction, geometry, the screen tile map and the overlay array.
#include "graphics/m_display.h"

#include <cstring>

#include "graphics/tile_map.h"

namespace orvel {

CMDisplay::CMDisplay() = default;

CMDisplay::~CMDisplay() = default;

// A negative position or a scale of 0 or less keeps the current value. These three are stored
// before the size is checked, so they hold even when a bad size gives 0.
int CMDisplay::Init(int x, int y, int columns, int rows, int scale) {
  if (x >= 0) screenX_ = x;
  if (y >= 0) screenY_ = y;
  if (scale > 0) scale_ = scale;
  if ((columns <= 0 && rows <= 0) || (columns == columns_ && rows == rows_ && stMap_)) return 1;
  // A negative dimension keeps the current one, while a 0 is taken as given and fails the next
  // check.
  int newColumns = columns >= 0 ? columns : columns_;
  int newRows = rows >= 0 ? rows : rows_;
  if (newColumns <= 0 || newRows <= 0) return 0;
  // The size comes from the settings: the per-cell pointer arrays are checked
  // like any other grid before anything is allocated.
  if (static_cast<std::int64_t>(newColumns) * newRows * static_cast<std::int64_t>(sizeof(void*)) >
      CBArray::kMaxBytes)
    return 0;
  // Built in a local, so a failed Init here leaves the old tile map and its size in use.
  auto stMap = std::make_unique<CBArray>();
  if (!stMap->Init(newColumns, newRows, 2)) return 0;
  const auto cells = static_cast<std::size_t>(newColumns) * static_cast<std::size_t>(newRows);
  bitmaps_.assign(cells, nullptr);
  tiles_.assign(cells, nullptr);
  stMap_ = std::move(stMap);
  columns_ = newColumns;
  rows_ = newRows;
  // Integer halves: 15 columns give centre 7 with 7 cells on each side, 16 give 8 with 8 to the
  // left and 7 to the right.
  centerColumn_ = columns_ / 2;
  centerRow_ = rows_ / 2;
  frameMapBuilt_ = false;
  // A buffer of the old size is never drawn into, whether the mode is on or not.
  return ResetFSBuffer();
}

// The map is checked before a member changes, so a rejected one leaves the current map in place.
// Cells must be 2 bytes because they are read as 16-bit ids.
int CMDisplay::SetMap(CTileMap* map) {
  if (!map || !map->cells || !map->cells->GetBuffer() || map->cells->CellBytes() != 2) return 0;
  map_ = map;
  mapCells_ = map->cells.get();
  mapWidth_ = mapCells_->Width();
  mapHeight_ = mapCells_->Height();
  // The previous map's overlay never stays with this one.
  overlay_.Reset();
  if (!SetCenterPos(map->startX, map->startY)) return 0;
  dark_ = 0;
  return 1;
}

int CMDisplay::SetCenterPos(int x, int y) {
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return 0;
  centerX_ = x;
  centerY_ = y;
  return 1;
}

// Scales each fraction by the map size and drops the remainder: 0.25 of a width of 50 gives 12.
void CMDisplay::SetCenterFraction(float fx, float fy) {
  centerX_ = static_cast<int>(static_cast<float>(mapWidth_) * fx);
  centerY_ = static_cast<int>(static_cast<float>(mapHeight_) * fy);
}

// Wraps at the map edges with one correction per axis, so a step must be shorter than the map.
// With width 100, moving from 98 by 5 gives 103, which becomes 3.
void CMDisplay::MoveCenter(int dx, int dy) {
  centerX_ += dx;
  centerY_ += dy;
  if (centerX_ < 0)
    centerX_ += mapWidth_;
  else if (centerX_ >= mapWidth_)
    centerX_ -= mapWidth_;
  if (centerY_ < 0)
    centerY_ += mapHeight_;
  else if (centerY_ >= mapHeight_)
    centerY_ -= mapHeight_;
}

void CMDisplay::GetCenterPos(int* x, int* y) const {
  if (x) *x = centerX_;
  if (y) *y = centerY_;
}

void CMDisplay::GetScreenPos(int* x, int* y) const {
  if (x) *x = screenX_;
  if (y) *y = screenY_;
}

void CMDisplay::GetScreenSize(int* columns, int* rows) const {
  if (columns) *columns = columns_;
  if (rows) *rows = rows_;
}

void CMDisplay::GetCenterCell(int* column, int* row) const {
  if (column) *column = centerColumn_;
  if (row) *row = centerRow_;
}

// Gives null when the cells no longer have the size SetMap recorded, because callers index them
// with that recorded width and height.
const std::uint16_t* CMDisplay::MapIds() const {
  // The map's own array, read afresh: its cells may have been replaced.
  if (!mapCells_ || mapCells_->Width() != mapWidth_ || mapCells_->Height() != mapHeight_ ||
      mapCells_->CellBytes() != 2)
    return nullptr;
  return reinterpret_cast<const std::uint16_t*>(mapCells_->GetBuffer());
}

const std::uint16_t* CMDisplay::OverlayIds() const {
  return overlay_.Ids(mapWidth_, mapHeight_);
}

// A nonzero overlay id hides the map's own tile, and an overlay id of 0 lets it show through. At
// width 10, position (3, 2) is index 23 in both arrays.
std::uint16_t CMDisplay::InsideTile(int x, int y, bool useOverlay) const {
  // GetBorderTile is public: a region that does not fit the position reads nothing.
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return 0;
  const std::size_t at = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * mapWidth_;
  if (useOverlay) {
    const std::uint16_t* overlay = OverlayIds();
    if (overlay && overlay[at] != 0) return overlay[at];
  }
  const std::uint16_t* ids = MapIds();
  return ids ? ids[at] : 0;
}

int CMDisplay::CreateSTMap() {
  if (!map_ || !stMap_ || !MapIds()) return 0;
  auto* ids = reinterpret_cast<std::uint16_t*>(stMap_->GetBuffer());
  if (dark_) {
    std::memset(ids, 0, static_cast<std::size_t>(stMap_->ByteSize()));
    return 1;
  }
  for (int r = 0; r < rows_; ++r) {
    // Places the centre position at the centre cell: with centerY_ 10 and centerRow_ 7, screen row
    // 0 shows map row 3. The result may lie outside the map, which the border branch handles.
    const int y = centerY_ + r - centerRow_;
    for (int c = 0; c < columns_; ++c) {
      const int x = centerX_ + c - centerColumn_;
      std::uint16_t id = 0;
      if (x >= 0 && y >= 0 && x < mapWidth_ && y < mapHeight_) {
        id = InsideTile(x, y, true);
      } else {
        // Regions count from 1 and border slots from 0, hence the subtraction.
        int region = BorderRegion(x, y, mapWidth_, mapHeight_);
        id = GetBorderTile(x, y, map_->GetBorder(region - 1), region);
      }
      ids[Cell(c, r)] = id;
    }
  }
  return 1;
}

std::uint16_t CMDisplay::GetBorderTile(int x, int y, const CBorderLink* record, int region) const {
  if (!record || mapWidth_ <= 0 || mapHeight_ <= 0) return 0;
  switch (record->displayKind) {
    case kBorderShowFill:
      return record->fillTile;
    case kBorderShowWrap:
      // By modulo, so a map smaller than half the display wraps more than once.
      x %= mapWidth_;
      // The remainder keeps the sign of x, so it may need one more width: at width 10, x of -13
      // gives -3 and then 7.
      if (x < 0) x += mapWidth_;
      y %= mapHeight_;
      if (y < 0) y += mapHeight_;
      return InsideTile(x, y, true);
    case kBorderShowEcho:
      // Echo repeats the nearest edge tile: above the map, x is kept and row 0 is read. Only the
      // four straight sides do this, other regions show 0, and the overlay is left out.
      switch (region) {
        case 1: return InsideTile(x, 0, false);
        case 3: return InsideTile(mapWidth_ - 1, y, false);
        case 5: return InsideTile(x, mapHeight_ - 1, false);
        case 7: return InsideTile(0, y, false);
        default: return 0;
      }
    default:
      return 0;
  }
}

// Changes the screen tile map alone, so the next CreateSTMap overwrites the id.
int CMDisplay::SetScreenTileRel(int dx, int dy, std::uint16_t id) {
  const int column = centerColumn_ + dx, row = centerRow_ + dy;
  if (!stMap_ || !OnScreen(column, row)) return 0;
  reinterpret_cast<std::uint16_t*>(stMap_->GetBuffer())[Cell(column, row)] = id;
  return 1;
}

// Takes a map position and does not wrap it, so one that is off screen gives 0.
int CMDisplay::SetScreenTile(int x, int y, std::uint16_t id) {
  return SetScreenTileRel(x - centerX_, y - centerY_, id);
}

int CMDisplay::MapToScreen(int* column, int* row, int x, int y) const {
  int c = x + centerColumn_ - centerX_;
  int r = y + centerRow_ - centerY_;
  auto wraps = [this](int slot) {
    const CBorderLink* link = map_ ? map_->GetBorder(slot) : nullptr;
    return link && link->displayKind == kBorderShowWrap;
  };
  if (c < 0 && wraps(kSlotWest))
    c += mapWidth_;
  else if (c >= columns_ && wraps(kSlotEast))
    c -= mapWidth_;
  if (r < 0 && wraps(kSlotNorth))
    r += mapHeight_;
  else if (r >= rows_ && wraps(kSlotSouth))
    r -= mapHeight_;
  // Tested after both axes are shifted and before either output is written, so a position that is
  // not visible leaves the caller's values alone.
  if (!OnScreen(c, r)) return 0;
  if (column) *column = c;
  if (row) *row = r;
  return 1;
}

// Undoes the centre offset without wrapping. The outputs are written even for a cell beyond the
// map, and only the return value tells the two apart.
int CMDisplay::ScreenToMap(int* x, int* y, int column, int row) const {
  const int mx = column + centerX_ - centerColumn_;
  const int my = row + centerY_ - centerRow_;
  if (x) *x = mx;
  if (y) *y = my;
  return mx >= 0 && my >= 0 && mx < mapWidth_ && my < mapHeight_;
}

// Uses the same size that OverlayIds asks for, so one index serves map and overlay. SetMap comes
// first, as it sets that size and resets the overlay.
CBArray* CMDisplay::CreateOverlayArray() { return overlay_.Create(mapWidth_, mapHeight_); }

}  // namespace orvel
