// CTileMarker: marked copies of a cell tile's frames shown through the
// display's overlay block.
#include "graphics/tile_marker.h"

#include <cstring>

#include "framework/number_utils.h"
#include "framework/pixel_utils.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"

namespace orvel {
namespace {

constexpr std::uint8_t kNoTileViewClass = 4;

std::uint32_t Pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::uint32_t p = 0;
  PackRGB(&p, red, green, blue);
  return p;
}

// A pixel that cannot be read counts as not white.
bool IsWhiteAt(const CBArray& image, int x, int y) {
  std::uint32_t p = 0;
  return image.GetCell(&p, x, y) && p == Pixel(255, 255, 255);
}

// The colour of the fixed-colour cross types.
bool FixedCrossColour(int type, std::uint32_t* colour) {
  switch (type) {
    case kMarkRed: *colour = Pixel(255, 0, 0); return true;
    case kMarkGreen: *colour = Pixel(0, 255, 0); return true;
    case kMarkBlue: *colour = Pixel(0, 0, 255); return true;
    case kMarkGrey127: *colour = Pixel(127, 127, 127); return true;
    case kMarkGrey63: *colour = Pixel(63, 63, 63); return true;
    case kMarkNearBlack: *colour = Pixel(1, 1, 1); return true;
    case kMarkBlack: *colour = Pixel(0, 0, 0); return true;
    default: return false;
  }
}

// Marks one frame-sized work bitmap; false when the type cannot be drawn.
bool Mark(CBArray& work, int type, const CTileMarkerParams* params, const unsigned char* blank,
          CBArraySet& displayFrames) {
  const int w = work.Width(), h = work.Height();
  // White stays in use for boxes and the plain cross when there are no parameters.
  std::uint32_t colour = Pixel(255, 255, 255);
  switch (type) {
    case kMarkBox:
    case kMarkBoxCross:
      if (params) {
        if (!params->autoColor) {
          colour = Pixel(params->red, params->green, params->blue);
        } else if (IsWhiteAt(work, 1, h - 2) && IsWhiteAt(work, w - 2, 1)) {
          // The box would vanish on a white tile, so it turns grey when the pixels just inside two
          // opposite corners are both white. In a 32 x 32 frame these are (1, 30) and (30, 1).
          // They are read before anything is drawn.
          colour = Pixel(127, 127, 127);
        }
      }
      work.DrawHLine(&colour, 0, w - 1, 0);
      work.DrawHLine(&colour, 0, w - 1, h - 1);
      work.DrawVLine(&colour, 0, 0, h - 1);
      work.DrawVLine(&colour, w - 1, 0, h - 1);
      if (type == kMarkBoxCross) {
        work.DrawLine(&colour, 0, 0, w - 1, h - 1);
        work.DrawLine(&colour, w - 1, 0, 0, h - 1);
      }
      return true;
    case kMarkOverlay: {
      if (!params) return false;
      // The frame set keys a frame's word id as signed.
      unsigned char* top = displayFrames.Get(WrapCast<std::int16_t>(params->overlayFrame));
      if (!top) top = const_cast<unsigned char*>(blank);
      // For an overlay the parameter colour is not drawn: it names the colour of the top frame to
      // be treated as transparent.
      const std::uint32_t transparent = Pixel(params->red, params->green, params->blue);
      return top && work.OverlayRaw(top, &transparent);
    }
    default:
      break;
  }
  // Only the crosses and unknown types get here; the box and overlay cases have returned.
  if (type == kMarkCross) {
    if (params) colour = Pixel(params->red, params->green, params->blue);
  } else if (!FixedCrossColour(type, &colour)) {
    return true;  // copied unmarked
  }
  // The small cross clips at the edges of a tiny frame.
  for (int x = w / 2 - 1; x <= w / 2 + 1; ++x) work.SetCell(&colour, x, h / 2);
  // In a 32 x 32 frame the cross covers columns 15 to 17 of row 16 and rows 15 to 17 of column 16,
  // five pixels in all.
  for (int y = h / 2 - 1; y <= h / 2 + 1; ++y) work.SetCell(&colour, w / 2, y);
  return true;
}

}  // namespace

CTileMarker::CTileMarker() = default;

CTileMarker::~CTileMarker() { ReleaseDisplayBlock(); }

// Compares the address of the member, not the tile in it, so two markers on the same tile do not
// take each other's block for their own.
bool CTileMarker::OwnsDisplayBlock() const {
  return display_ && display_->GetOverlayBlock() == &currentTile_;
}

// A block that someone else has put on the display since then is left in place.
void CTileMarker::ReleaseDisplayBlock() {
  if (OwnsDisplayBlock()) display_->SetOverlayBlock(nullptr, 0, 0, 0, 0, nullptr);
}

// Moving to another display first takes the mark off the old one. Calling it again with the same
// display is harmless and keeps the fallback tile.
int CTileMarker::Init(CMDisplay* display) {
  if (!display) return 0;
  if (display != display_) ReleaseDisplayBlock();
  display_ = display;
  if (!fallback_) {
    auto tile = std::make_unique<CTile>();
    // The fallback stands in for a cell without a tile. It needs one frame because BuildCopy
    // refuses a tile with none.
    if (!tile->AllocFrames(1) || !tile->SetFrame(0, 0)) return 0;
    tile->viewClass = kNoTileViewClass;
    fallback_ = std::move(tile);
  }
  return 1;
}

// The display gets the address of currentTile_ as a block of one cell, with the same cell as both
// corners. That member and frames_ must therefore stay alive while the block is up.
int CTileMarker::PutOnDisplay(int column, int row) {
  if (!display_->SetOverlayBlock(&currentTile_, column, row, column, row, frames_.get())) return 0;
  if (!display_->CreateSFMap()) return 0;
  display_->DrawOverlayBlock();
  return display_->RenderFSBuffer() && display_->Display();
}

// Makes a marked copy of each frame in the tile's cycle and files it under the frame's own id. The
// unchanged tile record then finds the marked pictures: a tile cycling through frames 40 and 41
// gets marked copies under 40 and 41. The set replaces frames_ only when all of them succeeded.
int CTileMarker::BuildCopy(int type, const CTileMarkerParams* params) {
  CBArraySet* displayFrames = display_->GetFrameSet();
  const unsigned char* blank = display_->GetBlankTile();
  int width = 0, height = 0, bytes = 0;
  display_->GetFrameSize(&width, &height, &bytes);
  // Marks are drawn with 32-bit colours, so other pixel sizes are refused.
  if (!displayFrames || !blank || bytes != 4 || currentTile_->GetFrameCount() < 1) return 0;
  auto copy = std::make_unique<CBArraySet>();
  if (!copy->Init(width, height, bytes, currentTile_->GetFrameCount(), 0)) return 0;
  const std::size_t frameBytes = static_cast<std::size_t>(width) * height * bytes;
  for (int i = 0; i < currentTile_->GetFrameCount(); ++i) {
    std::uint16_t frameId = 0;
    currentTile_->GetFrame(i, &frameId);
    // The frame set keys a frame's word id as signed.
    const unsigned char* source = displayFrames->Get(WrapCast<std::int16_t>(frameId));
    if (!source) source = blank;
    CBArray work;
    if (!work.Init(width, height, bytes)) return 0;
    // Marking works on this copy, so the display's shared frames stay unmarked for other cells.
    std::memcpy(work.GetBuffer(), source, frameBytes);
    if (!Mark(work, type, params, blank, *displayFrames)) return 0;
    if (!copy->Add(WrapCast<std::int16_t>(frameId), work, 1)) return 0;
  }
  frames_ = std::move(copy);
  return 1;
}

int CTileMarker::Show(int column, int row, int type, const CTileMarkerParams* params) {
  if (!display_ || !fallback_) return 0;
  CTile* cellTile = display_->GetCellTile(column, row);
  // The same tile and type can reuse the marked copy, and only the position changes. Parameters
  // without autoColor force a rebuild, because their colours and overlay frame are not remembered.
  if (frames_ && cellTile == lastTile_ && type == lastType_ && (!params || params->autoColor))
    return PutOnDisplay(column, row);
  currentTile_ = cellTile ? cellTile : fallback_.get();
  // The old copy goes now: the display must not keep drawing from it.
  ReleaseDisplayBlock();
  frames_.reset();
  // Stays null if a step below fails, so the next Show on a cell with a tile builds afresh.
  lastTile_ = nullptr;
  if (!BuildCopy(type, params) || !PutOnDisplay(column, row)) return 0;
  lastTile_ = cellTile;
  lastType_ = SaturateCast<std::uint16_t>(type);
  return 1;
}

int CTileMarker::Remove() {
  if (!display_) return 0;
  if (!display_->CreateSFMap()) return 0;
  // The block must go before rendering, or the mark would be drawn again. The copy itself is freed
  // only after the redraw succeeded.
  ReleaseDisplayBlock();
  if (!display_->RenderFSBuffer() || !display_->Display()) return 0;
  currentTile_ = nullptr;
  frames_.reset();
  // Without the fallback Show returns 0, so Init must be called again before the marker is reused.
  fallback_.reset();
  lastTile_ = nullptr;
  lastType_ = 0;
  return 1;
}

}  // namespace orvel
