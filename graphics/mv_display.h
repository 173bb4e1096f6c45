// CMVDisplay: the first-person display. Minimal for now: the vector tile set
// that the game object takes from it; rendering comes with the display.
#pragma once

namespace orvel {

class CBArray;
class CTileMap;
class CVFrameSet;
class CVTileSet;

class CMVDisplay {
 public:
  CMVDisplay() = default;
  CMVDisplay(const CMVDisplay&) = delete;
  CMVDisplay& operator=(const CMVDisplay&) = delete;

  // Borrowed vector tile set (CVTile by tile id).
  CVTileSet* GetVTileSet() const { return vTileSet_; }

  // Placement and sets, until the display itself lands: stored, nothing drawn.
  int Init(int x, int y, int scale) {
    x_ = x;
    y_ = y;
    if (scale > 0) scale_ = scale;
    return 1;
  }
  int SetVSets(CVTileSet* tileSet, CVFrameSet* frameSet) {
    vTileSet_ = tileSet;
    vFrameSet_ = frameSet;
    return tileSet != nullptr && frameSet != nullptr;
  }
  int SetAnimDivisor(int divisor) {
    if (divisor <= 0 || divisor > 0xFFFF) return 0;
    animDivisor_ = divisor;
    return 1;
  }
  void GetRenderSize(int* width, int* height) const {
    if (width) *width = renderWidth_;
    if (height) *height = renderHeight_;
  }

  // Map, view and overlay, until the display itself lands: nothing can be
  // rendered, so every drawing step fails and no map is attached.
  int SetMap(CTileMap*) { return 0; }
  int SetPosition(int, int, int) { return 0; }
  int FullRedraw() { return 0; }
  int ClearAndDisplay() { return 0; }
  CBArray* CreateOverlayArray() { return nullptr; }
  int SetOverlayTile(int, int, int) { return 0; }
  int MoveOverlayTile(int, int, int, int) { return 0; }
  void SetDark(int flag) { dark_ = flag; }
  int SetAnimation(int flag) {
    animation_ = flag;
    return animation_;
  }

 private:
  int dark_ = 0;
  int animation_ = 0;
  CVTileSet* vTileSet_ = nullptr;
  CVFrameSet* vFrameSet_ = nullptr;
  int x_ = 0, y_ = 0, scale_ = 1, animDivisor_ = 1;
  int renderWidth_ = 0, renderHeight_ = 0;
};

}  // namespace orvel
