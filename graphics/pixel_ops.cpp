// Pixel operations on 32-bit images.
#include "graphics/pixel_ops.h"

#include <cmath>
#include <cstring>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"

namespace orvel {
namespace {

constexpr int kPixelBytes = 4;

// The loops below step through the buffer four bytes at a time, so images with any other cell size
// are refused here.
bool IsImage(const CBArray* image) {
  return image && image->GetBuffer() && image->CellBytes() == kPixelBytes;
}

// The cast cuts toward zero, so this rounds properly only for v >= 0; HalfExtent passes nothing
// but square roots.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

// round(sqrt(r^2 - d^2)), 0 once d passes r.
int HalfExtent(int r, int d) {
  // Squared as doubles, since the square of a large radius would overflow an int.
  const double s = static_cast<double>(r) * r - static_cast<double>(d) * d;
  return s > 0 ? RoundHalfUp(std::sqrt(s)) : 0;
}

// Both corners are inclusive. The rectangle is clipped to the image, and one that ends up with x2
// < x1 or y2 < y1 paints nothing.
void FillRect(CBArray& image, const unsigned char* colour, int x1, int y1, int x2, int y2) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 >= image.Width()) x2 = image.Width() - 1;
  if (y2 >= image.Height()) y2 = image.Height() - 1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) image.SetCell(colour, x, y);
}

std::uint8_t Clamp255(double v) {
  // Truncated toward zero first, as the bytes are whole numbers; not a
  // number (a script's "nan" factor) gives 0, like any value below 0.
  const double t = std::trunc(v);
  if (!(t > 0)) return 0;
  // Fractions are dropped, not rounded: 254.9 becomes 254, and 300 becomes 255.
  return CheckedCast<std::uint8_t>(t > 255 ? 255 : t);
}

}  // namespace

// Draws the disc as horizontal and vertical strips mirrored about its centre, after limiting the
// radius to half of each image side.
int FillInscribedDisc(CBArray* image, const unsigned char* colour, int halfWidth, int halfHeight) {
  if (!IsImage(image) || !colour) return 0;
  const int width = image->Width(), height = image->Height();
  int r = halfWidth < halfHeight ? halfWidth : halfHeight;
  if (r > width / 2) r = width / 2;
  if (r > height / 2) r = height / 2;
  // An image one pixel wide or high has a radius of 0; nothing is painted, and that still counts
  // as success.
  if (r <= 0) return 1;
  // The two half discs of each axis; they meet in the middle of a square
  // image and leave a band between them on the longer side.
  const int left = r, right = width - r, top = r, bottom = height - r;
  // Stops where the strips reach the diagonal, because the vertical strips cover the rest by
  // symmetry. For r = 5, k runs from 1 to 3 with half extents 5, 5 and 4; at k = 4 the limit
  // HalfExtent(5, 3) is 4 and the loop ends.
  for (int k = 1; k < HalfExtent(r, k - 1); ++k) {
    const int e = HalfExtent(r, k);
    // right and bottom are the first column and row of the second half, hence the - 1 on that
    // side: in a 10 x 10 image with e = 5 the strip covers columns 0 to 9.
    FillRect(*image, colour, left - e, top - k, right + e - 1, top - k);
    FillRect(*image, colour, left - e, bottom + k - 1, right + e - 1, bottom + k - 1);
    FillRect(*image, colour, left - k, top - e, left - k, bottom + e - 1);
    FillRect(*image, colour, right + k - 1, top - e, right + k - 1, bottom + e - 1);
  }
  // An odd side also leaves a band: width 11 with r = 5 gives left 5 and right 6, so column 5 is
  // filled here.
  if (right > left) FillRect(*image, colour, left, top - r, right - 1, bottom + r - 1);
  if (bottom > top) FillRect(*image, colour, left - r, top, right + r - 1, bottom - 1);
  return 1;
}

int FillWhiteDisc(CBArray* image) {
  static const unsigned char kWhite[kPixelBytes] = {255, 255, 255, 0};
  if (!IsImage(image)) return 0;
  return FillInscribedDisc(image, kWhite, image->Width() / 2, image->Height() / 2);
}

// Changes work in place and only reads cell. Both must hold pixelCount pixels, as no size is
// checked here.
void ApplyCellMask(unsigned char* work, const unsigned char* cell, std::int64_t pixelCount, CellMask mask) {
  if (!work || !cell || mask == CellMask::kNone) return;
  for (std::int64_t i = 0; i < pixelCount; ++i) {
    unsigned char* w = work + i * kPixelBytes;
    const unsigned char* c = cell + i * kPixelBytes;
    // The fourth byte is not looked at, so a pixel with a non-zero fourth byte can still count as
    // black.
    const bool black = IsBlackPixel(c);
    switch (mask) {
      // Overwrites every work pixel, so whatever was drawn into work before does not show.
      case CellMask::kSilhouette: {
        const unsigned char v = black ? 255 : 0;
        w[0] = w[1] = w[2] = v;
        w[3] = 0;
        break;
      }
      case CellMask::kShapeBlack:
        if (!black) std::memset(w, 0, kPixelBytes);
        break;
      case CellMask::kTileOver:
        if (!black) std::memcpy(w, c, kPixelBytes);
        break;
      case CellMask::kNone: break;
    }
  }
}

// Black in top acts as transparent, leaving the work pixel beneath; other pixels are copied with
// their fourth byte.
void LayNonBlack(unsigned char* work, const unsigned char* top, std::int64_t pixelCount) {
  if (!work || !top) return;
  for (std::int64_t i = 0; i < pixelCount; ++i) {
    if (!IsBlackPixel(top + i * kPixelBytes)) std::memcpy(work + i * kPixelBytes, top + i * kPixelBytes, kPixelBytes);
  }
}

int CBAAdjustAllColors(CBArray* image, int mode, const float* factors, const unsigned char* key) {
  if (!image || !factors) {
    PrintLine("ERROR (CBAAdjustAllColors): Missing param(s)");
    return 0;
  }
  if (!IsImage(image)) {
    PrintLine("ERROR (CBAAdjustAllColors): Could not get array");
    return 0;
  }
  unsigned char* p = image->GetBuffer();
  const std::int64_t count = image->ByteSize() / kPixelBytes;
  for (std::int64_t i = 0; i < count; ++i, p += kPixelBytes) {
    // All four bytes must match the key, so a pixel of the key's colour with a different fourth
    // byte is still adjusted.
    if (key && std::memcmp(p, key, kPixelBytes) == 0) continue;
    // In mode 1 a byte of 200 with factor 1.5 gives 300 and is held at 255; in another mode 10
    // with factor -0.5 gives 9.5 and becomes 9.
    for (int b = 0; b < kPixelBytes; ++b)
      p[b] = Clamp255(mode == 1 ? static_cast<double>(p[b]) * factors[b] : static_cast<double>(p[b]) + factors[b]);
  }
  return 1;
}

void SetColorFactors(float* factors, float red, float green, float blue) {
  if (!factors) return;
  factors[0] = blue;
  factors[1] = green;
  factors[2] = red;
  // With this factor CBAAdjustAllColors zeroes the fourth byte in mode 1 and leaves it unchanged
  // in other modes.
  factors[3] = 0;
}

// A negative weight takes its byte out of both the mean and the result; with no byte left the
// image stays as it is and 1 is returned.
int CBASetGreyscale(CBArray* image, const float* weights, std::uint8_t reserved) {
  if (!image || !weights) {
    PrintLine("ERROR (CBASetGreyscale): Missing param(s)");
    return 0;
  }
  if (!IsImage(image)) {
    PrintLine("ERROR (CBASetGreyscale): Could not get array");
    return 0;
  }
  int used = 0;
  for (int b = 0; b < kPixelBytes; ++b) used += weights[b] >= 0;
  if (used == 0) return 1;
  unsigned char* p = image->GetBuffer();
  const std::int64_t count = image->ByteSize() / kPixelBytes;
  for (std::int64_t i = 0; i < count; ++i, p += kPixelBytes) {
    bool allReserved = true;
    double sum = 0;
    for (int b = 0; b < kPixelBytes; ++b) {
      if (weights[b] < 0) continue;
      allReserved = allReserved && p[b] == reserved;
      sum += static_cast<double>(weights[b]) * p[b];
    }
    if (allReserved) continue;
    // The sum is divided by the number of weights used, not by their total, so weights of 1 keep
    // the brightness: bytes 30, 60, 90 with weights 1, 1, 1, -1 give 180 / 3 = 60.
    auto v = CheckedCast<std::uint8_t>(static_cast<std::int64_t>(sum / used + 0.5));
    // Keeps changed pixels apart from reserved ones: with reserved 0 and weights 1, 1, 1, -1,
    // bytes 1, 0, 0 round to 0 and are stored as 1.
    if (v == reserved) ++v;
    for (int b = 0; b < kPixelBytes; ++b)
      if (weights[b] >= 0) p[b] = v;
  }
  return 1;
}

}  // namespace orvel
