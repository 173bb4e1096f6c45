// CTileMarker: a mark over one cell of an overhead display (a box, a cross,
// a colour or an overlay frame) that animates with the cell's tile: the
// display's overlay block shows the cell's own tile record with marked
// copies of its frames. The target cursor, the missile animation and the
// tile overlay effect use it.
#pragma once

#include <cstdint>
#include <memory>

namespace orvel {

class CBArraySet;
class CMDisplay;
class CTile;

struct CTileMarkerParams {
  std::uint8_t autoColor = 0;
  std::uint16_t overlayFrame = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// Marker types of CTileMarker::Show.
enum TileMarkerType : int {
  kMarkBox = 1,
  kMarkBoxCross = 2,
  kMarkCross = 3,
  kMarkRed = 4,
  kMarkGreen = 5,
  kMarkBlue = 6,
  kMarkOverlay = 7,
  kMarkGrey127 = 8,
  kMarkGrey63 = 9,
  kMarkNearBlack = 10,
  kMarkBlack = 11,
};

class CTileMarker {
 public:
  CTileMarker();
  // Clears the display's overlay block when it is still this marker's, so
  // the display never draws from the freed copy.
  ~CTileMarker();
  CTileMarker(const CTileMarker&) = delete;
  CTileMarker& operator=(const CTileMarker&) = delete;

  // 0 for a null display.
  int Init(CMDisplay* display);
  // Marks screen cell (column, row); params may be null (type 7 needs them).
  int Show(int column, int row, int type, const CTileMarkerParams* params);
  // Takes the mark off the display; 0, keeping the copy, when the display
  // could not be redrawn.
  int Remove();

 private:
  bool OwnsDisplayBlock() const;
  void ReleaseDisplayBlock();
  int PutOnDisplay(int column, int row);
  int BuildCopy(int type, const CTileMarkerParams* params);

  CTile* currentTile_ = nullptr;
  std::unique_ptr<CBArraySet> frames_;
  std::unique_ptr<CTile> fallback_;
  CTile* lastTile_ = nullptr;
  std::uint16_t lastType_ = 0;
  CMDisplay* display_ = nullptr;
};

}  // namespace orvel

namespace orvel {

// Options of the tile overlay effect: the delay per frame in milliseconds
// (the high bit set means the default 100) and the transparent colour.
struct CTileFXOptions {
  std::uint16_t delay = 0xFFFF;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

}  // namespace orvel
