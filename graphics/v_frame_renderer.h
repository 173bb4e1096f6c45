// CVFrameRenderer: draws a vector frame element by element into a 32-bit
// CBArray target at a drawing origin and scale. State elements change a small
// drawing state (colour, offset, element scale, mirroring, adjustments that
// apply only when scaled, a mode byte) and CSCALE / CELSE / CEND skip parts
// of the frame by the drawing scale. Coordinates address stored rows.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/v_frame.h"

namespace orvel {

class CBArray;

class CVFrameRenderer {
 public:
  CVFrameRenderer();

  // 1 when the target has cells.
  int SetTarget(CBArray* image);
  void SetVFrameSet(CVFrameSet* set) { frameSet_ = set; }
  CVFrameSet* GetVFrameSet() const { return frameSet_; }

  // 1 on success; 0 for depth 32 or more, a null frame or a failed element
  // (what was drawn before it stays).
  int DrawVFrame(const CVFrame* frame, int x, int y, float scaleX, float scaleY, int depth);
  // DrawVFrame at depth 0 of the set's frame; 0 when absent.
  int DrawVFrameByID(std::uint16_t id, int x, int y, float scaleX, float scaleY);

  void Reset();
  void ResetOrigin();
  void ResetElementState();

  // Most nested FRAME levels.
  static constexpr int kMaxDepth = 32;

 private:
  int DrawElement(const CVFrame* frame, int position, int depth);
  // The point transform of LINE, VFILL, HFILL, BOX and CLINE.
  void Transform(int x1, int y1, int x2, int y2, int* X1, int* Y1, int* X2, int* Y2) const;
  // The image origin of IMAGE, IMAGEREF, PPATBOX and PIXELS.
  void ImageOrigin(int* xi, int* yi) const;
  int DrawImage(const CBArray* image);
  int DrawPixels(const CVFPoint* points);
  int DrawPatBox(const CVFPatBox* box);
  void PrintLineDebug(int position, int x1, int y1, int x2, int y2, int X1, int Y1, int X2, int Y2);
  void PrintStateDebug(int position) const;
  float Tx() const { return elementScaleX_ * scaleX_; }
  float Ty() const { return elementScaleY_ * scaleY_; }

  CBArray* target_ = nullptr;
  unsigned char* cells_ = nullptr;
  std::int32_t width_ = 0, height_ = 0, bytesPerPixel_ = 0;
  std::uint32_t color_ = 0;
  std::uint32_t keyColor_ = 0;
  std::int32_t originX_ = 0, originY_ = 0;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  std::int32_t offsetX_ = 0, offsetY_ = 0;
  float elementScaleX_ = 1.0f, elementScaleY_ = 1.0f;
  std::uint8_t reverseX1_ = 0, reverseX2_ = 0, reverseY1_ = 0, reverseY2_ = 0;
  float adjustX1_ = 0.0f, adjustY1_ = 0.0f, adjustX2_ = 0.0f, adjustY2_ = 0.0f;
  std::uint8_t mode_ = 0;
  std::uint8_t debug_ = 0;
  CVFrameSet* frameSet_ = nullptr;
  // Counts of PIXELS blocks over the target's cells, kept between draws.
  std::vector<std::int32_t> coverage_;
};

// Where a frame stands at distance step n of a first-person picture: from
// the render offset, each step halves the scale and moves by the step
// offsets, which halve in turn.
struct VFPlacement {
  int x = 0, y = 0;
  float scale = 1.0f;
};
VFPlacement PlaceAtDistance(int offsetX, int offsetY, int stepX, int stepY, int n);

// The frame of an empty first-person buffer: white top and bottom rows, a
// green left and a purple right edge.
int DrawBufferEdges(CBArray* buffer);

}  // namespace orvel
