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

 private:
  CVPIList* vTileSet_ = nullptr;
};

}  // namespace orvel
