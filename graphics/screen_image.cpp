#include "graphics/screen_image.h"

#include <cstdint>

#include "framework/app_window.h"
#include "framework/last_error.h"
#include "framework/number_utils.h"
#include "graphics/b_array.h"
#include "platform/platform.h"

namespace orvel {

namespace {

int gBatchDepth = 0;
bool gBatchDrawn = false;

}  // namespace

CPresentBatch::CPresentBatch() { ++gBatchDepth; }

CPresentBatch::~CPresentBatch() {
  if (--gBatchDepth == 0 && gBatchDrawn) {
    gBatchDrawn = false;
    plat::PresentWindow(gMainWindow);
  }
}

int DisplayScaledBitmap(const unsigned char* pixels, int width, int height, int x, int y,
                        int xFactor, int yFactor) {
  if (!pixels) return 0;
  // Asking for the size draws nothing (handing out the surface would count
  // as a draw anywhere).
  if (!plat::GetClientSize(gMainWindow, nullptr, nullptr)) {
    SetLastError("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return 0;
  }
  if (width <= 0 || height <= 0 || xFactor <= 0 || yFactor <= 0) {
    SetLastError("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  // Wide: a buffer stretched past the int range is drawn where it lies in
  // the window, as the clip works it out.
  const std::int64_t w = std::int64_t{width} * xFactor, h = std::int64_t{height} * yFactor;
  // Pixel buffers come from new[] blocks, aligned for 32-bit access.
  plat::StretchBottomUp(gMainWindow, x, y, w, h, reinterpret_cast<const std::uint32_t*>(pixels), width, height);
  if (gBatchDepth > 0)
    gBatchDrawn = true;
  else
    plat::PresentWindow(gMainWindow);
  return 1;
}

int DisplayCellRow(const unsigned char* const* cells, int count, int width, int height, int x, int y,
                   int scale) {
  if (!cells) return 0;
  if (!plat::GetClientSize(gMainWindow, nullptr, nullptr)) {
    SetLastError("ERROR (DisplayScaledBitmap): Failed to get DC from given Window handle");
    return 0;
  }
  // Each cell is drawn on its own wherever it lies: a row wider than the int
  // range is no refusal, the platform works its width out wide.
  if (width <= 0 || height <= 0 || scale <= 0 || count <= 0) {
    SetLastError("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  // Pixel buffers come from new[] blocks, aligned for 32-bit access.
  plat::StretchCellRow(gMainWindow, x, y, scale, scale, reinterpret_cast<const std::uint32_t* const*>(cells), count,
                       width, height);
  if (gBatchDepth > 0)
    gBatchDrawn = true;
  else
    plat::PresentWindow(gMainWindow);
  return 1;
}

int DisplayCBArray(const CBArray* image, int x, int y, int scale) {
  if (!image || !image->GetBuffer()) return 0;
  // Only 32-bit pixels can be drawn; other cells would be read past their end.
  if (image->CellBytes() != 4) {
    SetLastError("ERROR (DisplayScaledBitmap): Failed to draw bitmap");
    return 0;
  }
  return DisplayScaledBitmap(image->GetBuffer(), image->Width(), image->Height(), x, y, scale, scale);
}

void CScreenImage::SetPos(int x, int y, int scale) {
  x_ = x;
  y_ = y;
  scale_ = scale;
}

void CScreenImage::SetScaledPos(int x, int y) {
  // Worked out wide: a place past the int range lies outside the window.
  x_ = SaturateCast<int>(std::int64_t{x} * scale_);
  y_ = SaturateCast<int>(std::int64_t{y} * scale_);
}

int CScreenImage::SetImage(const CBArray* image) {
  pixels_ = image ? image->GetBuffer() : nullptr;
  width_ = image ? image->Width() : 0;
  height_ = image ? image->Height() : 0;
  cellBytes_ = image ? image->CellBytes() : 0;
  return pixels_ != nullptr;
}

int CScreenImage::Display() const {
  if (!pixels_ || cellBytes_ != 4) return 0;
  return DisplayScaledBitmap(pixels_, width_, height_, x_, y_, scale_, scale_);
}

}  // namespace orvel
