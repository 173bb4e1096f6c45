// CScreenImage: an image shown at a fixed window position and scale (the
// full-window image display). Minimal for now: the position and the attached
// image; drawing comes with the scaled bitmap output.
#pragma once

namespace orvel {

class CBArray;

class CScreenImage {
 public:
  CScreenImage() = default;
  CScreenImage(const CScreenImage&) = delete;
  CScreenImage& operator=(const CScreenImage&) = delete;

  void SetPos(int x, int y, int scale) {
    x_ = x;
    y_ = y;
    scale_ = scale;
  }
  void SetScaledPos(int x, int y) {
    x_ = x * scale_;
    y_ = y * scale_;
  }
  int SetImage(CBArray* image) {
    image_ = image;
    return image_ != nullptr;
  }
  // Nothing is drawn yet, so nothing was shown.
  int Display() { return 0; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Scale() const { return scale_; }

 private:
  CBArray* image_ = nullptr;
  int x_ = 0, y_ = 0, scale_ = 0;
};

}  // namespace orvel
