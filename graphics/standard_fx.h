// CStandardFX: a pixel effect drawn over single screen cells of an overhead
// display (a disc, a colour, diagonals, a dotted pattern, an overlay frame),
// combined with the cell's own bitmap by a mask. While it exists the
// display's animation is off, so the marks stay until the next redraw; the
// flag comes back with RestoreAnimation or, at the latest, the destructor.
#pragma once

#include <cstdint>
#include <memory>
#include "framework/number_utils.h"

namespace orvel {

class CBArray;
class CBArraySet;
class CMDisplay;

// An area effect of the circle iterator: FX type 1 a pixel effect (mode,
// colour, frame id, mask mode), any other type a tile id on the screen.
struct CFXDef {
  std::uint8_t type = 0;
  std::uint8_t mode = 0;
  std::uint8_t red = 255;
  std::uint8_t green = 255;
  std::uint8_t blue = 255;
  std::uint16_t tile = 0;
  std::uint16_t sound = 0;
  std::uint8_t maskMode = 0;
};

constexpr std::uint8_t kFXTypeStandard = 1;

// Effect modes of CStandardFX::Apply.
enum StandardFXMode : int {
  kFXKeep = 1,
  kFXDisc = 2,
  kFXFill = 3,
  kFXDiagonals = 4,
  kFXDotted = 5,
  kFXOverlayOver = 6,
  kFXOverlayUnder = 7,
  kFXOverlayDotted = 8,
};

class CStandardFX {
 public:
  CStandardFX();
  ~CStandardFX();
  CStandardFX(const CStandardFX&) = delete;
  CStandardFX& operator=(const CStandardFX&) = delete;

  // Takes the display's frame set and frame size, makes the (zeroed) work
  // bitmap and switches the display's animation off. 0 without a display or
  // a frame set of 4-byte frames.
  int Init(CMDisplay* display);
  void SetMode(int mode) { mode_ = SaturateCast<std::uint8_t>(mode); }
  // 0 takes the mode's own mask.
  void SetMaskMode(int mode) { maskMode_ = SaturateCast<std::uint8_t>(mode); }
  void SetFrame(std::uint16_t frameId) { frame_ = frameId; }
  void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Builds the effect for a screen cell and draws it there; 0 when the cell
  // has no bitmap or a step fails.
  int Apply(int column, int row);
  void RestoreAnimation();

 private:
  // The work bitmap for the mode from the cell's bitmap; false on failure.
  bool Build(const unsigned char* cell);
  void PaintOddPixels(const unsigned char* source);

  CMDisplay* display_ = nullptr;
  CBArraySet* frameSet_ = nullptr;
  std::int16_t width_ = 0;
  std::int16_t height_ = 0;
  std::int16_t bytesPerPixel_ = 0;
  std::int64_t frameBytes_ = 0;
  std::unique_ptr<CBArray> work_;
  unsigned char* pixels_ = nullptr;
  unsigned char colour_[4] = {255, 255, 255, 0};
  std::uint8_t mode_ = 0;
  std::uint8_t maskMode_ = 0;
  std::uint16_t frame_ = 0;
  std::uint8_t savedAnimation_ = 1;
  bool animationTaken_ = false;
};

}  // namespace orvel
