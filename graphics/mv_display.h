// CMVDisplay: the first-person display. It shows the map as seen from the
// player's cell facing one of four directions: three columns of cells (left,
// centre, right) and a number of rows ahead, each cell drawn from its vector
// tile as vector frames into a render buffer, at half the scale and half the
// step offset for every row further away, far to near, then stretched into
// the window. The view stops at the first cell ahead that blocks it.
//
// The map and both vector sets are borrowed; the render buffer, the
// renderer, the view arrays and an attached overlay array are owned.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/b_array.h"
#include "graphics/map_overlay.h"
#include "graphics/v_frame_renderer.h"

namespace orvel {

class CTileMap;
class CVFrameSet;
class CVTileSet;

// Background modes.
constexpr std::uint8_t kFPBackLines = 0;
constexpr std::uint8_t kFPBackNone = 1;
constexpr std::uint8_t kFPBackFrame = 2;
constexpr std::uint8_t kFPBackTile = 3;

class CMVDisplay {
 public:
  CMVDisplay();
  ~CMVDisplay();
  CMVDisplay(const CMVDisplay&) = delete;
  CMVDisplay& operator=(const CMVDisplay&) = delete;

  // --- set-up (the four setters only before Init) -----------------------------
  // Both above 0 and the buffer within kMaxRenderSide on each side.
  int SetRenderSize(int width, int height);
  int SetRows(int n);  // 1 to kMaxRows
  // Both 0 to kMaxRenderSide: an origin or a step beyond the largest buffer
  // draws nothing, and the sums of the rows stay far inside int.
  int SetRenderOffset(int x, int y);
  int SetStepOffset(int x, int y);
  int SetBackground(std::uint8_t mode, std::uint16_t id);
  // Position and scale; makes the view arrays, the render buffer and the
  // renderer. 0 when an allocation fails.
  int Init(int x, int y, int scale);
  int SetVSets(CVTileSet* tileSet, CVFrameSet* frameSet);
  CVTileSet* GetVTileSet() const { return vTileSet_; }
  CVFrameSet* GetVFrameSet() const { return vFrameSet_; }
  void GetRenderSize(int* width, int* height) const;
  CBArray* GetRenderBuffer() const { return renderBuffer_.get(); }

  // --- map, view and overlay --------------------------------------------------
  // Attaches the map and places the view at its start; 0 when the start
  // does not fit (the map stays attached).
  int SetMap(CTileMap* map);
  // A cell inside the map; facing 0 to 3 or 255 (keep the facing).
  int SetPosition(int x, int y, int facing);
  void GetPosition(int* x, int* y, int* facing) const;
  int CreateSTMap();
  // The tile and overlay ids shown at an off-map cell by the map's border links.
  void GetBorderTile(int x, int y, std::uint16_t* tile, std::uint16_t* overlay) const;
  // The view arrays: (column, row), row 0 the viewer's own cell; 0 outside.
  std::uint16_t ViewTile(int column, int row) const;
  std::uint16_t ViewOverlay(int column, int row) const;

  CBArray* CreateOverlayArray() { return overlay_.Create(mapWidth_, mapHeight_); }
  int SetOverlayTile(int x, int y, std::uint16_t id) { return overlay_.Set(mapWidth_, mapHeight_, x, y, id); }
  int MoveOverlayTile(int x1, int y1, int x2, int y2) {
    return overlay_.Move(mapWidth_, mapHeight_, x1, y1, x2, y2);
  }
  void SetOverlayArray(CBArray* array) { overlay_.Attach(array); }
  CBArray* GetOverlayArray() const { return overlay_.Get(); }
  CBArray* DetachOverlayArray() { return overlay_.Detach(); }
  // Shows another display's overlay, which that display keeps, until it is
  // given back (or another array is set).
  void BorrowOverlayArray(CMapOverlay& lender) { overlay_.Borrow(&lender); }
  void ReturnOverlayArray() { overlay_.GiveBack(); }
  CMapOverlay& Overlay() { return overlay_; }

  // --- drawing --------------------------------------------------------------
  int Render();
  int RenderBackground();
  int RenderSide(int side, int depth, bool farBlocks, bool ownBlocks);
  int RenderCenterCell(std::uint16_t tileId, int distance);
  int DrawAtDistance(std::uint16_t frameId, int distance);
  int Display();
  int ClearAndDisplay();
  int FullRedraw();
  void AnimationTick(unsigned tick);
  int Benchmark();

  void SetDark(int flag) { dark_ = flag ? 1 : 0; }
  int SetAnimation(int flag) {
    animation_ = flag ? 1 : 0;
    return 1;
  }
  int GetAnimation() const { return animation_; }
  int SetAnimDivisor(int divisor);
  int GetAnimStep() const { return animStep_; }
  void SetAnimStep(int n);
  void AdvanceAnimStep(int n) { SetAnimStep(animStep_ + n); }

  static constexpr int kMaxRenderSide = 4096;
  static constexpr int kMaxRows = 64;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < mapWidth_ && y < mapHeight_; }
  std::uint16_t MapTile(int x, int y) const;
  std::uint16_t OverlayTile(int x, int y) const;
  std::size_t ViewIndex(int column, int row) const {
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
  }
  // The tile's frame for a view key at a distance; false on a rule error.
  bool FrameFor(std::uint16_t tileId, int key, int distance, std::uint16_t* frame, bool* blocks) const;

  std::int32_t screenX_ = 0, screenY_ = 0, scale_ = 1;
  std::uint8_t dark_ = 0;
  std::unique_ptr<CBArray> renderBuffer_;
  std::int32_t renderWidth_ = 256, renderHeight_ = 128;
  std::unique_ptr<CVFrameRenderer> renderer_;
  std::int32_t renderOffsetX_ = 0, renderOffsetY_ = 0;
  std::int32_t stepOffsetX_ = 64, stepOffsetY_ = 32;
  CVFrameSet* vFrameSet_ = nullptr;
  CVTileSet* vTileSet_ = nullptr;
  std::int32_t animStep_ = 0;
  CTileMap* map_ = nullptr;
  const CBArray* mapCells_ = nullptr;
  std::int32_t mapWidth_ = 0, mapHeight_ = 0;
  std::unique_ptr<std::uint16_t[]> viewTiles_;
  std::unique_ptr<std::uint16_t[]> viewOverlays_;
  std::int32_t columns_ = 3, rows_ = 12;
  std::int32_t centerColumn_ = 1;
  std::int32_t posX_ = 0, posY_ = 0;
  std::uint8_t facing_ = 0;
  CMapOverlay overlay_;
  std::uint8_t animation_ = 1;
  std::uint16_t animDivisor_ = 1;
  std::uint8_t backgroundMode_ = kFPBackLines;
  std::uint16_t backgroundId_ = 0;
};

// "VConfig.dat" of DATA<n> into the display: 1 when read; 0 for a missing
// file (silently) and after "ERROR (LoadCVMDisplayConfig): Failed" for a
// null display, data set 0 or a bad value (what was set before stays).
int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet);

}  // namespace orvel
