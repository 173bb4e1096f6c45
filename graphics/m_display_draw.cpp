// CMDisplay: the frame map, drawing, animation and the full-screen buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/screen_image.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "platform/platform.h"

namespace orvel {

// A null argument keeps the set already attached, so either one can be replaced alone, but a frame
// set is not taken while there is no tile set. New sets only mark the frame map stale; it is
// rebuilt at the next EnsureFrameMap.
int CMDisplay::SetTileSet(CTileSet* tileSet, CBArraySet* frameSet) {
  if (tileSet && tileSet != tileSet_) {
    tileSet_ = tileSet;
    frameMapBuilt_ = false;
  }
  if (!tileSet_) return 0;
  if (!frameSet || frameSet == frameSet_) return frameSet_ != nullptr;
  frameSet_ = frameSet;
  frameMapBuilt_ = false;
  return TakeFrameSize();
}

void CMDisplay::GetFrameSize(int* width, int* height, int* bytesPerPixel) const {
  if (width) *width = frameWidth_;
  if (height) *height = frameHeight_;
  if (bytesPerPixel) *bytesPerPixel = bytesPerPixel_;
}

// Without a frame set all three sizes become 0, which turns CanDraw off. An unchanged size returns
// early and keeps the blank tile, so bitmap pointers to it stay valid.
int CMDisplay::TakeFrameSize() {
  int width = 0, height = 0, bytes = 0;
  if (frameSet_) frameSet_->GetFrameSize(&width, &height, &bytes);
  if (width == frameWidth_ && height == frameHeight_ && bytes == bytesPerPixel_) return 1;
  frameWidth_ = width;
  frameHeight_ = height;
  bytesPerPixel_ = bytes;
  // Cells still pointing at the old blank tile are rebuilt before any draw.
  frameMapBuilt_ = false;
  blank_.reset();
  if (width > 0 && height > 0 && bytes > 0) {
    auto blank = std::make_unique<CBArray>();
    if (!blank->Init(width, height, bytes)) return 0;
    blank_ = std::move(blank);
  }
  return ResetFSBuffer();
}

// The drawing code reads a full display-sized frame through each bitmap pointer, so a set with
// frames of another size must not reach the frame map.
CBArraySet* CMDisplay::BlockFrameSet() const {
  CBArraySet* set = blockFrameSet_ ? blockFrameSet_ : frameSet_;
  if (!set) return nullptr;
  int width = 0, height = 0, bytes = 0;
  set->GetFrameSize(&width, &height, &bytes);
  return width == frameWidth_ && height == frameHeight_ && bytes == bytesPerPixel_ ? set : nullptr;
}

bool CMDisplay::FrameMapStale() const {
  if (!frameMapBuilt_) return true;
  if (frameSet_ && frameSet_->GetChangeCount() != builtFrameCount_) return true;
  if (tileSet_ && tileSet_->GetChangeCount() != builtTileCount_) return true;
  const CBArraySet* block = block_ ? BlockFrameSet() : nullptr;
  return block && block != frameSet_ && block->GetChangeCount() != builtBlockCount_;
}

void CMDisplay::EnsureFrameMap() {
  if (!stMap_ || !FrameMapStale()) return;
  // The size comes first because it may replace the blank tile, whose pointer CreateSFMap puts
  // into the cells. The block comes last because CreateSFMap overwrites every cell.
  if (frameSet_ && frameSet_->GetChangeCount() != builtFrameCount_) TakeFrameSize();
  CreateSFMap();
  if (block_) DrawOverlayBlock();
}

// Each cell starts out blank and gets a bitmap only if its id, its tile and the tile's frame are
// all found. A tile without a frame is still recorded, so GetCellTile returns it although the cell
// shows blank.
int CMDisplay::CreateSFMap() {
  if (!stMap_) return 0;
  const auto* ids = reinterpret_cast<const std::uint16_t*>(stMap_->GetBuffer());
  const unsigned char* blank = GetBlankTile();
  const std::size_t cells = bitmaps_.size();
  for (std::size_t i = 0; i < cells; ++i) {
    const unsigned char* bitmap = blank;
    CTile* tile = nullptr;
    if (ids[i] != 0 && tileSet_) {
      tile = tileSet_->GetByID(ids[i]);
      std::uint16_t frameId = 0;
      unsigned char* found = nullptr;
      if (tile && frameSet_ && tile->GetFrame(animStep_, &frameId) &&
          frameSet_->Lookup(static_cast<std::int16_t>(frameId), &found))
        bitmap = found;
    }
    bitmaps_[i] = bitmap;
    tiles_[i] = tile;
  }
  builtFrameCount_ = frameSet_ ? frameSet_->GetChangeCount() : 0;
  builtTileCount_ = tileSet_ ? tileSet_->GetChangeCount() : 0;
  frameMapBuilt_ = true;
  return 1;
}

int CMDisplay::Display() { return fsbMode_ ? DisplayFSBuffer() : DisplayCells(); }

int CMDisplay::DisplayCells() {
  EnsureFrameMap();
  if (!stMap_ || !CanDraw()) return 0;
  ShowCells();
  return 1;
}

bool CMDisplay::CellOrigin(int column, int row, int* x, int* y) const {
  // The 64-bit column makes the whole product 64-bit. With screenX_ at 100, column 3 of 32-pixel
  // frames at scale 2 starts at 100 + 3 * 32 * 2 = 292.
  const std::int64_t cellX = screenX_ + std::int64_t{column} * frameWidth_ * scale_;
  const std::int64_t cellY = screenY_ + std::int64_t{row} * frameHeight_ * scale_;
  if (cellX < INT32_MIN || cellX > INT32_MAX || cellY < INT32_MIN || cellY > INT32_MAX) return false;
  *x = static_cast<int>(cellX);
  *y = static_cast<int>(cellY);
  return true;
}

void CMDisplay::ShowCells() {
  CPresentBatch batch;
  // A screen row of cells at a time, so the window is written in order.
  int x = 0, y = 0;
  // Column 0 always fits and row origins only grow downward, so the first row past the int range
  // ends the loop with nothing visible below it.
  if (stMap_ && CanDraw())
    for (int r = 0; r < rows_ && CellOrigin(0, r, &x, &y); ++r)
      DisplayCellRow(bitmaps_.data() + Cell(0, r), columns_, frameWidth_, frameHeight_, x, y, scale_);
  // Taken after the drawing, so ShowsFrameMap can tell later draws from this one.
  drawnBitmaps_ = bitmaps_;
  drawnSerial_ = plat::DrawSerial();
}

// Compares bitmap pointers, not pixels. In full-screen buffer mode it is false, so each animation
// step there is presented.
bool CMDisplay::ShowsFrameMap() const {
  if (fsbMode_ || !CanDraw() || drawnBitmaps_.empty() || drawnBitmaps_ != bitmaps_) return false;
  // Three sides of up to 2^31 each: held at 2^62, which reaches past any window.
  constexpr std::int64_t kFar = std::int64_t{1} << 62;
  // The division tests the product before it is formed, so it cannot overflow. 20 cells of 32
  // pixels at scale 2 give 1280.
  const auto side = [](std::int64_t cells, std::int64_t pixels, std::int64_t scale) {
    return pixels * scale > kFar / std::max<std::int64_t>(cells, 1) ? kFar : cells * pixels * scale;
  };
  return !plat::DrawnSince(drawnSerial_, screenX_, screenY_, side(columns_, frameWidth_, scale_),
                           side(rows_, frameHeight_, scale_));
}

void CMDisplay::Present() {
  if (fsbMode_) {
    RenderFSBuffer();
    DisplayFSBuffer();
  } else {
    DisplayCells();
  }
}

int CMDisplay::Refresh() {
  if (!CreateSFMap()) return 0;
  if (fsbMode_) return RenderFSBuffer() && DisplayFSBuffer();
  return DisplayCells();
}

int CMDisplay::Clear() {
  // Brought up to date first, or the check inside DisplayCells could find the map stale and
  // rebuild it over the blanks.
  EnsureFrameMap();
  if (fsbMode_) {
    if (!FSBufferFits() && !CreateFSBuffer()) return 0;
    if (!fsBuffer_) return 0;
    fsBuffer_->Fill(0);
    return DisplayFSBuffer();
  }
  const unsigned char* blank = GetBlankTile();
  // Only the bitmaps go blank; the ids and tiles stay, so the next CreateSFMap brings the picture
  // back.
  for (auto& bitmap : bitmaps_) bitmap = blank;
  return DisplayCells();
}

void CMDisplay::AnimationTick(unsigned tick) {
  if (!animation_ || animDivisor_ == 0 || tick % animDivisor_ != 0) return;
  AdvanceAnimStep(1);
  // SetAnimStep does not mark the frame map stale, so the rebuild is called outright instead of
  // through EnsureFrameMap.
  if (!CreateSFMap()) return;
  if (block_) DrawOverlayBlock();
  // Nothing on screen animates: drawing the same frames again would only
  // cost a present.
  if (ShowsFrameMap()) return;
  Present();
}

void CMDisplay::SetAnimStep(int n) {
  // The remainder keeps the sign of n, so -1 becomes 23 and 25 becomes 1.
  n %= kAnimSteps;
  animStep_ = n < 0 ? n + kAnimSteps : n;
}

int CMDisplay::SetAnimation(int flag) {
  animation_ = static_cast<std::uint8_t>(flag);
  return animation_;
}

int CMDisplay::SetAnimDivisor(std::uint16_t n) {
  if (n == 0) return 0;
  animDivisor_ = n;
  return 1;
}

// --- full-screen buffer ------------------------------------------------------

bool CMDisplay::FSBufferFits() const {
  return fsBuffer_ && fsBuffer_->Width() == std::int64_t{columns_} * frameWidth_ &&
         fsBuffer_->Height() == std::int64_t{rows_} * frameHeight_ && fsBuffer_->CellBytes() == bytesPerPixel_;
}

int CMDisplay::SetFSBMode(int flag) {
  // The mode is set before the buffer is made and stays on when that fails. Turning it off keeps
  // the buffer allocated.
  fsbMode_ = static_cast<std::uint8_t>(flag != 0);
  return fsbMode_ ? CreateFSBuffer() : 1;
}

int CMDisplay::CreateFSBuffer() {
  if (FSBufferFits()) return 1;
  // A buffer of another size is made again, never drawn into.
  fsBuffer_.reset();
  // Without a frame size there is nothing to make yet; the frame set brings it.
  if (!CanDraw()) return 1;
  // Frame sizes come from the data: a buffer wider than an int is refused.
  const std::int64_t width = std::int64_t{columns_} * frameWidth_, height = std::int64_t{rows_} * frameHeight_;
  auto buffer = std::make_unique<CBArray>();
  if (width > INT32_MAX || height > INT32_MAX ||
      !buffer->Init(static_cast<int>(width), static_cast<int>(height), bytesPerPixel_))
    return 0;
  fsBuffer_ = std::move(buffer);
  return 1;
}

int CMDisplay::ResetFSBuffer() {
  fsBuffer_.reset();
  return fsbMode_ ? CreateFSBuffer() : 1;
}

int CMDisplay::RenderFSBuffer() {
  if (!fsbMode_) return 1;
  // This may replace or drop the buffer when the frame size changed, so the buffer is tested only
  // afterwards.
  EnsureFrameMap();
  if (!fsBuffer_) return 0;
  if (!FSBufferFits() && (!CreateFSBuffer() || !fsBuffer_)) return 0;
  const auto rowBytes = static_cast<std::size_t>(frameWidth_) * bytesPerPixel_;
  const std::size_t bufferRow = rowBytes * columns_;
  unsigned char* pixels = fsBuffer_->GetBuffer();
  for (int r = 0; r < rows_; ++r) {
    // Screen row 0 is the last band of the bottom-up buffer.
    const std::size_t band = static_cast<std::size_t>(rows_ - 1 - r) * frameHeight_;
    for (int c = 0; c < columns_; ++c) {
      const unsigned char* bitmap = bitmaps_[Cell(c, r)];
      for (int k = 0; k < frameHeight_; ++k) {
        unsigned char* target = pixels + (band + k) * bufferRow + c * rowBytes;
        // A cell has a null bitmap when there is no blank tile to point at; it is rendered as
        // zeros.
        if (bitmap)
          std::memcpy(target, bitmap + k * rowBytes, rowBytes);
        else
          std::memset(target, 0, rowBytes);
      }
    }
  }
  return 1;
}

int CMDisplay::DisplayFSBuffer() {
  if (!fsBuffer_ || fsBuffer_->CellBytes() != 4) return 0;
  return DisplayScaledBitmap(fsBuffer_->GetBuffer(), fsBuffer_->Width(), fsBuffer_->Height(),
                             screenX_, screenY_, scale_, scale_);
}

// --- cells -------------------------------------------------------------------

const unsigned char* CMDisplay::GetCellBitmap(int column, int row) {
  if (!stMap_ || !OnScreen(column, row)) return nullptr;
  EnsureFrameMap();
  return bitmaps_[Cell(column, row)];
}

CTile* CMDisplay::GetCellTile(int column, int row) {
  if (!stMap_ || !OnScreen(column, row)) return nullptr;
  EnsureFrameMap();
  return tiles_[Cell(column, row)];
}

int CMDisplay::DrawCellBitmap(const unsigned char* bitmap, int column, int row) {
  if (!stMap_ || !OnScreen(column, row) || !CanDraw()) return 0;
  int x = 0, y = 0;
  // A cell past the int range lies outside the window: nothing to draw.
  if (!CellOrigin(column, row, &x, &y)) return bitmap ? 1 : 0;
  return DisplayScaledBitmap(bitmap, frameWidth_, frameHeight_, x, y, scale_, scale_);
}

// Both corners are inclusive and clipped to the screen; a rectangle left inverted blanks nothing.
// The ids are zeroed too, so unlike Clear the blanks outlast a rebuild of the frame map. Nothing
// is drawn here.
void CMDisplay::BlankCells(int left, int top, int right, int bottom) {
  if (!stMap_) return;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right >= columns_) right = columns_ - 1;
  if (bottom >= rows_) bottom = rows_ - 1;
  auto* ids = reinterpret_cast<std::uint16_t*>(stMap_->GetBuffer());
  const unsigned char* blank = GetBlankTile();
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      ids[Cell(c, r)] = 0;
      tiles_[Cell(c, r)] = nullptr;
      bitmaps_[Cell(c, r)] = blank;
    }
  }
}

// --- overlay block -----------------------------------------------------------

int CMDisplay::SetOverlayBlock(CTile** tiles, int firstColumn, int firstRow, int lastColumn,
                               int lastRow, CBArraySet* frameSet) {
  if (!tiles) {
    block_ = nullptr;
    blockFrameSet_ = nullptr;
    return 1;
  }
  if (firstColumn < 0 || firstRow < 0 || !OnScreen(firstColumn, firstRow) ||
      !OnScreen(lastColumn, lastRow) || lastColumn < firstColumn || lastRow < firstRow)
    return 0;
  // The array is kept by pointer and must hold one entry per cell: columns 2 to 4 and rows 1 to 2
  // take 6.
  block_ = tiles;
  blockLeft_ = static_cast<std::int16_t>(firstColumn);
  blockTop_ = static_cast<std::int16_t>(firstRow);
  blockRight_ = static_cast<std::int16_t>(lastColumn);
  blockBottom_ = static_cast<std::int16_t>(lastRow);
  blockFrameSet_ = frameSet;
  return 1;
}

// Writes into the frame map, not the window. A cell whose tile or frame is missing keeps the map's
// own bitmap.
void CMDisplay::DrawOverlayBlock() {
  if (!block_ || !stMap_) return;
  CBArraySet* set = BlockFrameSet();
  if (!set) return;
  builtBlockCount_ = set->GetChangeCount();
  int index = 0;
  for (int r = blockTop_; r <= blockBottom_; ++r) {
    for (int c = blockLeft_; c <= blockRight_; ++c) {
      // The index advances before a cell can be skipped, which keeps the array in step with the
      // rectangle.
      CTile* tile = block_[index++];
      // The display may have shrunk since the block was set.
      if (!tile || !OnScreen(c, r)) continue;
      std::uint16_t frameId = 0;
      unsigned char* bitmap = nullptr;
      if (!tile->GetFrame(animStep_, &frameId) ||
          !set->Lookup(static_cast<std::int16_t>(frameId), &bitmap) || !bitmap)
        continue;
      bitmaps_[Cell(c, r)] = bitmap;
      // A tile of view class 4 shows its bitmap but leaves the cell without a tile, so GetCellTile
      // gives null and ShadowWalk finds nothing there that blocks the view.
      tiles_[Cell(c, r)] = tile->viewClass == 4 ? nullptr : tile;
    }
  }
}

}  // namespace orvel
