// CMVDisplay: the first-person display. Minimal for now: the vector tile set
// that the game object takes from it; rendering comes with the display.
#pragma once

namespace orvel {

class CVPIList;

class CMVDisplay {
 public:
  CMVDisplay() = default;
  CMVDisplay(const CMVDisplay&) = delete;
  CMVDisplay& operator=(const CMVDisplay&) = delete;

  // Borrowed vector tile set (CVTile by tile id).
  void SetVTileSet(CVPIList* tileSet) { vTileSet_ = tileSet; }
  CVPIList* GetVTileSet() const { return vTileSet_; }

  // Placement and sets, until the display itself lands: stored, nothing drawn.
  int Init(int x, int y, int scale) {
    x_ = x;
    y_ = y;
    if (scale > 0) scale_ = scale;
    return 1;
  }
  int SetVSets(CVPIList* tileSet, CVPIList* frameSet) {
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

 private:
  CVPIList* vTileSet_ = nullptr;
  CVPIList* vFrameSet_ = nullptr;
  int x_ = 0, y_ = 0, scale_ = 1, animDivisor_ = 1;
  int renderWidth_ = 0, renderHeight_ = 0;
};

}  // namespace orvel
