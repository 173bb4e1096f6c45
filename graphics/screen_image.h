// The one path from a 32-bit bottom-up pixel buffer (bytes blue, green, red,
// 0; first stored row at the bottom) to the main window: stretched by integer
// factors into a window rectangle, clipped to the client area.
//
// Failures write their reason into gLastError and return 0; nothing prints.
#pragma once

namespace orvel {

class CBArray;

// Draws width x height pixels at window (x, y), each pixel xFactor x yFactor.
// Shown at once unless a CPresentBatch is open.
int DisplayScaledBitmap(const unsigned char* pixels, int width, int height, int x, int y,
                        int xFactor, int yFactor);
// A row of count equal cells side by side from (x, y), each width x height
// pixels at the scale; a null cell is left as it is.
int DisplayCellRow(const unsigned char* const* cells, int count, int width, int height, int x, int y, int scale);
// A whole image at one scale; 0 when it has no cells.
int DisplayCBArray(const CBArray* image, int x, int y, int scale);

// While one is open, drawn pixels wait to be shown until the outermost one
// closes, so a display drawn cell by cell reaches the screen once.
class CPresentBatch {
 public:
  CPresentBatch();
  ~CPresentBatch();
  CPresentBatch(const CPresentBatch&) = delete;
  CPresentBatch& operator=(const CPresentBatch&) = delete;
};

// An image placed at a fixed window position and scale. The image is borrowed.
class CScreenImage {
 public:
  CScreenImage() = default;
  CScreenImage(const CScreenImage&) = delete;
  CScreenImage& operator=(const CScreenImage&) = delete;
  void SetPos(int x, int y, int scale);
  // Position x * scale, y * scale with the stored scale.
  void SetScaledPos(int x, int y);
  // 1 when the image has cells.
  int SetImage(const CBArray* image);
  int Display() const;

  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  const unsigned char* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int cellBytes_ = 0;
  int x_ = 0;
  int y_ = 0;
  int scale_ = 0;
};

}  // namespace orvel
