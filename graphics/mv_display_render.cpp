// CMVDisplay: filling the view from the map and drawing it far to near.
#include <algorithm>

#include "framework/pixel_utils.h"
#include "graphics/mv_display.h"
#include "graphics/tile_map.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_renderer.h"
#include "graphics/v_tile.h"

namespace orvel {
namespace {

// View keys of the side cells: a cell's own face, the farther cell's face
// seen past an open nearer one, the extra face of a cell whose farther
// neighbour is open.
struct SideKeys {
  // Drawing order, not these numbers, decides what covers what; RenderSide asks FrameFor for a
  // tile's frame under each key in turn.
  int own, farther, extra;
};
constexpr SideKeys kLeftKeys{1, 3, 5};
constexpr SideKeys kRightKeys{2, 4, 6};

}  // namespace

// Gives 0, the empty tile, outside the map and also while the cell grid's size differs from the
// cached map size, so indexes checked by Inside always fit the grid. id starts at 0, so a GetCell
// that writes nothing reads as empty too.
std::uint16_t CMVDisplay::MapTile(int x, int y) const {
  if (!Inside(x, y) || !mapCells_ || mapCells_->Width() != mapWidth_ || mapCells_->Height() != mapHeight_)
    return 0;
  std::uint16_t id = 0;
  mapCells_->GetCell(&id, x, y);
  return id;
}

// The ids are stored row by row: on a map 20 wide, cell (3, 2) is entry 3 + 2 * 20 = 43.
std::uint16_t CMVDisplay::OverlayTile(int x, int y) const {
  const std::uint16_t* ids = overlay_.Ids(mapWidth_, mapHeight_);
  if (!ids || !Inside(x, y)) return 0;
  return ids[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth_)];
}

// Out-of-range columns and rows read as tile 0, which lets RenderSide ask for the columns beside
// the centre without checking that the view is wide enough.
std::uint16_t CMVDisplay::ViewTile(int column, int row) const {
  if (!viewTiles_ || column < 0 || column >= columns_ || row < 0 || row >= rows_) return 0;
  return viewTiles_[ViewIndex(column, row)];
}

std::uint16_t CMVDisplay::ViewOverlay(int column, int row) const {
  if (!viewOverlays_ || column < 0 || column >= columns_ || row < 0 || row >= rows_) return 0;
  return viewOverlays_[ViewIndex(column, row)];
}

// Both results are cleared first, so every early return means an empty cell. BorderRegion numbers
// the regions from 1 while GetBorder counts from 0, hence the region - 1.
void CMVDisplay::GetBorderTile(int x, int y, std::uint16_t* tile, std::uint16_t* overlay) const {
  *tile = 0;
  *overlay = 0;
  if (!map_ || mapWidth_ <= 0 || mapHeight_ <= 0) return;
  const int region = BorderRegion(x, y, mapWidth_, mapHeight_);
  const CBorderLink* link = region > 0 ? map_->GetBorder(region - 1) : nullptr;
  if (!link) return;
  switch (link->displayKind) {
    case kBorderShowFill: *tile = link->fillTile; break;
    case kBorderShowWrap: {
      // By modulo: a map smaller than the view depth wraps more than once.
      int wx = x % mapWidth_, wy = y % mapHeight_;
      // The remainder keeps the sign of x: with width 10, x = -1 gives -1, and adding the width
      // gives column 9.
      if (wx < 0) wx += mapWidth_;
      if (wy < 0) wy += mapHeight_;
      *tile = MapTile(wx, wy);
      *overlay = OverlayTile(wx, wy);
      break;
    }
    // Only the four straight sides repeat the nearest edge cell: region 1 takes row 0 and region 5
    // the last row. The other regions stay empty, and no overlay is echoed.
    case kBorderShowEcho:
      switch (region) {
        case 1: *tile = MapTile(x, 0); break;
        case 3: *tile = MapTile(mapWidth_ - 1, y); break;
        case 5: *tile = MapTile(x, mapHeight_ - 1); break;
        case 7: *tile = MapTile(0, y); break;
        default: break;
      }
      break;
    default: break;
  }
}

// Copies the map cells in front of the viewer into view order: row 0 is the viewer's own row,
// larger rows lie farther ahead, and columns run from the viewer's left to right. In the dark
// nothing is refilled, and Render stops before reading the view.
int CMVDisplay::CreateSTMap() {
  if (!viewTiles_ || !map_ || facing_ > 3) return 0;
  if (dark_) return 1;
  const int cc = centerColumn_;
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      int x = posX_, y = posY_;
      // With the viewer at (10, 10) and centre column 1, view cell c = 0, r = 2 is map cell (9,
      // 8), (12, 9), (11, 12) or (8, 11) for facing 0, 1, 2 or 3.
      switch (facing_) {
        case 0: x = posX_ - cc + c; y = posY_ - r; break;
        case 1: x = posX_ + r; y = posY_ - cc + c; break;
        case 2: x = posX_ + cc - c; y = posY_ + r; break;
        default: x = posX_ - r; y = posY_ + cc - c; break;
      }
      std::uint16_t tile = 0, overlay = 0;
      if (Inside(x, y)) {
        tile = MapTile(x, y);
        overlay = OverlayTile(x, y);
      } else {
        GetBorderTile(x, y, &tile, &overlay);
      }
      viewTiles_[ViewIndex(c, r)] = tile;
      viewOverlays_[ViewIndex(c, r)] = overlay;
    }
  }
  return 1;
}

int CMVDisplay::RenderBackground() {
  if (!renderBuffer_ || !renderer_) return 0;
  // Clearing comes first, so a background of none or an unknown tile leaves an empty buffer rather
  // than the last view.
  renderBuffer_->Fill(0);
  switch (backgroundMode_) {
    case kFPBackNone: return 1;
    case kFPBackFrame: return renderer_->DrawVFrameByID(backgroundId_, 0, 0, 1.0f, 1.0f);
    case kFPBackTile: {
      const CVTile* tile = vTileSet_ ? vTileSet_->Find(backgroundId_) : nullptr;
      if (!tile) return 1;
      std::uint16_t frame = 0;
      if (!tile->GetFrameForView(&frame, animStep_, 0, 0, facing_)) return 0;
      // Frame 0 means there is nothing to draw and counts as success; only a failed lookup or draw
      // gives 0.
      return frame == 0 || renderer_->DrawVFrameByID(frame, 0, 0, 1.0f, 1.0f);
    }
    default: return DrawBufferEdges(renderBuffer_.get());
  }
}

int CMVDisplay::DrawAtDistance(std::uint16_t frameId, int distance) {
  if (!renderer_) return 0;
  const VFPlacement at = PlaceAtDistance(renderOffsetX_, renderOffsetY_, stepOffsetX_, stepOffsetY_, distance);
  return renderer_->DrawVFrameByID(frameId, at.x, at.y, at.scale, at.scale);
}

// Separates nothing to draw from failure: an empty or unknown tile gives true with frame 0, while
// false means the tile could not supply its frame. blocks may be null when the caller does not
// need it.
bool CMVDisplay::FrameFor(std::uint16_t tileId, int key, int distance, std::uint16_t* frame,
                          bool* blocks) const {
  *frame = 0;
  if (blocks) *blocks = false;
  const CVTile* tile = tileId && vTileSet_ ? vTileSet_->Find(tileId) : nullptr;
  if (!tile) return true;
  if (blocks) *blocks = tile->viewClass > 1;
  return tile->GetFrameForView(frame, animStep_, key, distance, facing_) != 0;
}

int CMVDisplay::RenderCenterCell(std::uint16_t tileId, int distance) {
  std::uint16_t frame = 0;
  if (!FrameFor(tileId, 0, distance, &frame, nullptr)) return 0;
  return frame == 0 || DrawAtDistance(frame, distance);
}

// Walks one side column from far to near, so nearer faces are painted over farther ones.
// previousTile and previousBlocks describe the cell one step farther away, and any failed lookup
// or draw ends the walk with 0.
int CMVDisplay::RenderSide(int side, int depth, bool farBlocks, bool ownBlocks) {
  const SideKeys keys = side < 0 ? kLeftKeys : kRightKeys;
  const int column = centerColumn_ + (side < 0 ? -1 : 1);
  bool havePrevious = false, previousBlocks = false;
  std::uint16_t previousTile = 0;
  for (int d = depth; d >= 0; --d) {
    const std::uint16_t tile = ViewTile(column, d);
    std::uint16_t own = 0;
    bool blocks = false;
    if (!FrameFor(tile, keys.own, d, &own, &blocks)) return 0;
    // A blocking centre cell at the far end, or the viewer's own blocking cell, suppresses the
    // side cell's own face there. blocks keeps its value, so the next nearer cell still sees this
    // one as blocking.
    if ((d == depth && farBlocks) || (d == 0 && ownBlocks)) own = 0;
    // With the cell at distance 2 blocking and the one at 1 open, the farther cell's face is drawn
    // at distance 1, where the opening shows it. The farthest row has no previous cell and skips
    // this step.
    if (!blocks && havePrevious) {
      std::uint16_t farther = 0;
      if (!FrameFor(previousTile, keys.farther, d, &farther, nullptr)) return 0;
      if (farther && !DrawAtDistance(farther, d)) return 0;
    }
    if (own) {
      if (!DrawAtDistance(own, d)) return 0;
      // previousBlocks starts false, so the farthest cell counts as having an open neighbour
      // behind it and gets its extra face.
      if (!previousBlocks) {
        std::uint16_t extra = 0;
        if (!FrameFor(tile, keys.extra, d, &extra, nullptr)) return 0;
        if (extra && !DrawAtDistance(extra, d)) return 0;
      }
    }
    havePrevious = true;
    previousTile = tile;
    previousBlocks = blocks;
  }
  return 1;
}

// Paints background, then both sides, then the centre column, each later layer covering the
// earlier ones.
int CMVDisplay::Render() {
  if (!RenderBackground()) return 0;
  if (dark_) return 1;
  if (!viewTiles_) return 0;
  auto blocksView = [this](int row) {
    const CVTile* tile = vTileSet_ ? vTileSet_->Find(ViewTile(centerColumn_, row)) : nullptr;
    return ViewTile(centerColumn_, row) != 0 && tile && tile->viewClass > 1;
  };
  const bool ownBlocks = blocksView(0);
  int depth = rows_ - 1;
  bool farBlocks = false;
  // The search starts at row 1 because the viewer's own cell must not end the view; it is passed
  // on as ownBlocks. With rows_ = 4 and a blocking cell in row 2, depth becomes 2 and row 3 is not
  // drawn.
  for (int r = 1; r < rows_; ++r) {
    if (blocksView(r)) {
      depth = r;
      farBlocks = true;
      break;
    }
  }
  if (!RenderSide(-1, depth, farBlocks, ownBlocks) || !RenderSide(1, depth, farBlocks, ownBlocks))
    return 0;
  // Within a row the tile goes before its overlay, so the overlay lies on top; the next nearer row
  // may then cover both.
  for (int r = depth; r >= 0; --r) {
    if (!RenderCenterCell(ViewTile(centerColumn_, r), r) ||
        !RenderCenterCell(ViewOverlay(centerColumn_, r), r))
      return 0;
  }
  return 1;
}

}  // namespace orvel
