// CMDisplay: a rectangle of map cells drawn one tile bitmap per cell at a
// window position: the overhead display and the view map.
//
// The screen tile map holds the tile id of every screen cell, filled around
// the centre map position (with what the map's border links show beyond its
// edges); the frame map holds the bitmap and tile record each cell shows,
// built from the ids for the current animation step. The bitmaps point into
// the frame set, so the display watches the change counters of its sets and
// rebuilds the frame map before it draws from or hands out a stale pointer.
//
// Sets and the map are borrowed; the screen arrays, the blank tile, the
// full-screen buffer and an attached overlay array are owned.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/number_utils.h"
#include "graphics/b_array.h"
#include "graphics/map_overlay.h"

namespace orvel {

class CBArraySet;
class CBorderLink;
class CTile;
class CTileMap;
class CTileSet;

constexpr int kAnimSteps = 24;

class CMDisplay {
 public:
  CMDisplay();
  ~CMDisplay();
  CMDisplay(const CMDisplay&) = delete;
  CMDisplay& operator=(const CMDisplay&) = delete;

  // --- geometry -------------------------------------------------------------
  // Non-negative x, y move the display, a positive scale replaces the scale;
  // a new size remakes the screen arrays (zeroed). 0 when one cannot be made.
  int Init(int x, int y, int columns, int rows, int scale);
  // 0 for a null map or one without 16-bit cells, and when its start lies
  // outside it (the map stays attached).
  int SetMap(CTileMap* map);
  CTileMap* GetMap() const { return map_; }
  int SetCenterPos(int x, int y);
  void SetCenterFraction(float fx, float fy);
  // Past an edge the map size is added or subtracted once.
  void MoveCenter(int dx, int dy);
  void GetCenterPos(int* x, int* y) const;
  void GetScreenPos(int* x, int* y) const;
  void GetScreenSize(int* columns, int* rows) const;
  void GetCenterCell(int* column, int* row) const;
  int GetScale() const { return scale_; }

  int CreateSTMap();
  // The id shown at an off-map position under a border record (region 1 to 8).
  std::uint16_t GetBorderTile(int x, int y, const CBorderLink* record, int region) const;
  // The screen tile map: columns x rows 16-bit ids (null before Init).
  CBArray* GetSTMap() const { return stMap_.get(); }
  int SetScreenTileRel(int dx, int dy, std::uint16_t id);
  int SetScreenTile(int x, int y, std::uint16_t id);
  int MapToScreen(int* column, int* row, int x, int y) const;
  int ScreenToMap(int* x, int* y, int column, int row) const;

  // Overlay array: map-sized 16-bit ids laid over the map cells.
  CBArray* CreateOverlayArray();
  int SetOverlayTile(int x, int y, std::uint16_t id) { return overlay_.Set(mapWidth_, mapHeight_, x, y, id); }
  int MoveOverlayTile(int x1, int y1, int x2, int y2) {
    return overlay_.Move(mapWidth_, mapHeight_, x1, y1, x2, y2);
  }
  // Takes the array over (a different one attached before is destroyed).
  void SetOverlayArray(CBArray* array) { overlay_.Attach(array); }
  CBArray* GetOverlayArray() const { return overlay_.Get(); }
  // Forgets the array without destroying it; the caller holds it.
  CBArray* DetachOverlayArray() { return overlay_.Detach(); }
  // Shows another display's overlay, which that display keeps, until it is
  // given back (or another array is set).
  void BorrowOverlayArray(CMapOverlay& lender) { overlay_.Borrow(&lender); }
  void ReturnOverlayArray() { overlay_.GiveBack(); }
  CMapOverlay& Overlay() { return overlay_; }

  // --- sets and drawing -----------------------------------------------------
  int SetTileSet(CTileSet* tileSet, CBArraySet* frameSet);
  CTileSet* GetTileSet() const { return tileSet_; }
  CBArraySet* GetFrameSet() const { return frameSet_; }
  void GetFrameSize(int* width, int* height, int* bytesPerPixel) const;

  int CreateSFMap();
  int Display();
  int DisplayCells();
  int Refresh();
  int Clear();

  void AnimationTick(unsigned tick);
  int GetAnimStep() const { return animStep_; }
  void SetAnimStep(int n);
  void AdvanceAnimStep(int n) { SetAnimStep(animStep_ + n); }
  // Returns the flag it stored.
  int SetAnimation(int flag);
  int GetAnimation() const { return animation_; }
  int SetAnimDivisor(std::uint16_t n);
  std::uint16_t GetAnimDivisor() const { return animDivisor_; }
  void SetDark(int flag) { dark_ = CheckedCast<std::uint8_t>(flag != 0); }
  int GetDark() const { return dark_; }

  int SetFSBMode(int flag);
  int GetFSBMode() const { return fsbMode_; }
  int CreateFSBuffer();
  int ResetFSBuffer();
  int RenderFSBuffer();
  int DisplayFSBuffer();
  CBArray* GetFSBuffer() const { return fsBuffer_.get(); }

  // The bitmap and tile of a screen cell; null off the screen.
  const unsigned char* GetCellBitmap(int column, int row);
  CTile* GetCellTile(int column, int row);
  int DrawCellBitmap(const unsigned char* bitmap, int column, int row);
  const unsigned char* GetBlankTile() const { return blank_ ? blank_->GetBuffer() : nullptr; }
  void BlankCells(int left, int top, int right, int bottom);

  // Line of sight.
  void ShadowSector(int a, int b, int c, int d);
  int ApplyLOS();
  int ApplyLOSFrom(int column, int row);

  // Overlay block: tiles over a screen rectangle (row-major, borrowed).
  int SetOverlayBlock(CTile** tiles, int firstColumn, int firstRow, int lastColumn, int lastRow,
                      CBArraySet* frameSet);
  void DrawOverlayBlock();
  // The block's tile array (null without a block): its holder clears the
  // block before the array goes.
  CTile** GetOverlayBlock() const { return block_; }

  int UIBenchmark();

 private:
  int Cell(int column, int row) const { return column + row * columns_; }
  bool OnScreen(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
  }
  // The map id at an inside cell, the overlay's id taking precedence.
  std::uint16_t InsideTile(int x, int y, bool useOverlay) const;
  const std::uint16_t* MapIds() const;
  const std::uint16_t* OverlayIds() const;
  bool FrameMapStale() const;
  // Rebuilds the frame map (and the overlay block over it) when a set moved.
  void EnsureFrameMap();
  // Takes the frame size from the frame set; remakes the blank tile and the
  // full-screen buffer when it changed. 0 when an allocation fails.
  int TakeFrameSize();
  bool FSBufferFits() const;
  bool CanDraw() const { return bytesPerPixel_ == 4 && frameWidth_ > 0 && frameHeight_ > 0; }
  // The window position of a screen cell's top-left pixel, worked out in 64
  // bits: false when it lies past the int range, and so outside any window
  // (the display may be placed anywhere in it).
  bool CellOrigin(int column, int row, int* x, int* y) const;
  void ShowCells();
  // The cells still show the frame map: it is what was last drawn and
  // nothing else drew over the display since.
  bool ShowsFrameMap() const;
  void Present();
  // Walks (a, b) to (c, d) in fixed directions; nothing when the start lies
  // beyond the end.
  void ShadowWalk(int a, int b, int c, int d, int columnStep, int rowStep);
  // The block's frame set when its frames have the display's size, else null.
  CBArraySet* BlockFrameSet() const;

  CTileSet* tileSet_ = nullptr;
  CBArraySet* frameSet_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int bytesPerPixel_ = 0;
  int animStep_ = 0;
  CTileMap* map_ = nullptr;
  CBArray* mapCells_ = nullptr;
  int mapWidth_ = 0;
  int mapHeight_ = 0;
  int screenX_ = 0;
  int screenY_ = 0;
  int scale_ = 1;
  std::uint8_t dark_ = 0;
  std::unique_ptr<CBArray> stMap_;
  std::vector<const unsigned char*> bitmaps_;
  std::vector<CTile*> tiles_;
  int columns_ = 1;
  int rows_ = 1;
  int centerColumn_ = 0;
  int centerRow_ = 0;
  int centerX_ = 0;
  int centerY_ = 0;
  std::unique_ptr<CBArray> blank_;
  CMapOverlay overlay_;
  std::uint8_t fsbMode_ = 0;
  std::unique_ptr<CBArray> fsBuffer_;
  std::uint8_t animation_ = 1;
  std::uint16_t animDivisor_ = 1;
  CTile** block_ = nullptr;
  std::int16_t blockLeft_ = 0;
  std::int16_t blockTop_ = 0;
  std::int16_t blockRight_ = 0;
  std::int16_t blockBottom_ = 0;
  CBArraySet* blockFrameSet_ = nullptr;
  // What the cells showed when last drawn whole, and the draw serial then.
  std::vector<const unsigned char*> drawnBitmaps_;
  std::uint64_t drawnSerial_ = 0;
  // What the frame map was built from.
  std::uint32_t builtFrameCount_ = 0;
  std::uint32_t builtTileCount_ = 0;
  std::uint32_t builtBlockCount_ = 0;
  bool frameMapBuilt_ = false;
};

}  // namespace orvel
