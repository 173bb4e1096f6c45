// CMDisplay: the overhead and view-map displays. Minimal for now: the sets
// and the animation switch that the game object takes from an attached
// display; drawing, geometry and the rest come with the display itself.
#pragma once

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

 private:
  CTileSet* tileSet_ = nullptr;
  CBArraySet* frameSet_ = nullptr;
  int animation_ = 0;
};

}  // namespace orvel
