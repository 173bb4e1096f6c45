// CMDisplay: the overhead and view-map displays. Minimal for now: the sets
// and the animation switch that the game object takes from an attached
// display; drawing, geometry and the rest come with the display itself.
#pragma once

#include <cstdint>

namespace orvel {

class CTileSet;
class CBArraySet;

class CMDisplay {
 public:
  CMDisplay() = default;
  CMDisplay(const CMDisplay&) = delete;
  CMDisplay& operator=(const CMDisplay&) = delete;

  // Borrowed sets; a null tile set keeps the current one.
  int SetTileSet(CTileSet* tileSet, CBArraySet* frameSet) {
    if (tileSet) tileSet_ = tileSet;
    if (frameSet) frameSet_ = frameSet;
    return tileSet_ != nullptr && frameSet_ != nullptr;
  }
  CTileSet* GetTileSet() const { return tileSet_; }
  CBArraySet* GetFrameSet() const { return frameSet_; }
  // Returns the flag it stored.
  int SetAnimation(int flag) {
    animation_ = flag;
    return animation_;
  }
  int GetAnimation() const { return animation_; }

  // Geometry, animation divisor and the full-screen buffer, until the display
  // itself lands: they store what they are given and draw nothing.
  int Init(int x, int y, int columns, int rows, int scale) {
    if (x >= 0) screenX_ = x;
    if (y >= 0) screenY_ = y;
    if (scale > 0) scale_ = scale;
    if (columns >= 0) columns_ = columns;
    if (rows >= 0) rows_ = rows;
    return 1;
  }
  int SetAnimDivisor(std::uint16_t divisor) {
    if (divisor == 0) return 0;
    animDivisor_ = divisor;
    return 1;
  }
  int SetFSBMode(int flag) {
    fsbMode_ = flag ? 1 : 0;
    return 1;
  }
  int GetFSBMode() const { return fsbMode_; }
  int DisplayFSBuffer() { return 1; }
  int Clear() { return 1; }
  void GetScreenPos(int* x, int* y) const {
    if (x) *x = screenX_;
    if (y) *y = screenY_;
  }
  void GetScreenSize(int* columns, int* rows) const {
    if (columns) *columns = columns_;
    if (rows) *rows = rows_;
  }
  int GetScale() const { return scale_; }

 private:
  CTileSet* tileSet_ = nullptr;
  CBArraySet* frameSet_ = nullptr;
  int animation_ = 0;
  int screenX_ = 0, screenY_ = 0, scale_ = 1, columns_ = 1, rows_ = 1;
  int animDivisor_ = 1;
  int fsbMode_ = 0;
};

}  // namespace orvel
