// Pixel operations on 32-bit images (bytes blue, green, red, 0): the disc,
// the cell masks of the map effects, colour adjustment and greyscale. The
// map effects and the vector-frame commands share them.
#pragma once

#include <cstdint>

namespace orvel {

class CBArray;

// A pixel is black when its blue, green and red bytes are all 0.
inline bool IsBlackPixel(const unsigned char* p) { return (p[0] | p[1] | p[2]) == 0; }

// Fills a disc of radius min(halfWidth, halfHeight) centred in the image; on
// an image that is not square the longer side gets a band between the two
// half discs (a capsule). colour is one pixel (4 bytes).
int FillInscribedDisc(CBArray* image, const unsigned char* colour, int halfWidth, int halfHeight);
// A white disc filling the image's width and height.
int FillWhiteDisc(CBArray* image);

// How a work bitmap is combined with a cell's own bitmap (both frame-sized,
// 4-byte pixels, pixelCount pixels).
enum class CellMask {
  kNone,
  kSilhouette,  // black where the cell is not black, white elsewhere
  kShapeBlack,  // black where the cell is not black, the work pixel elsewhere
  kTileOver,    // the cell's own pixel where it is not black
};
void ApplyCellMask(unsigned char* work, const unsigned char* cell, std::int64_t pixelCount, CellMask mask);
// Lays every non-black pixel of top over work.
void LayNonBlack(unsigned char* work, const unsigned char* top, std::int64_t pixelCount);

// Every byte b of every pixel (with a key colour: of every pixel differing
// from it) becomes b * factor (mode 1) or b + factor (any other mode), by
// the factor of its byte position, truncated and clamped to 0..255.
int CBAAdjustAllColors(CBArray* image, int mode, const float* factors, const unsigned char* key);
// The four factors in pixel byte order: blue, green, red, and 0.
void SetColorFactors(float* factors, float red, float green, float blue);
// Every pixel's bytes of non-negative weight get their weighted mean; a pixel
// whose such bytes all equal the reserved value stays, and a mean equal to it
// is raised by 1.
int CBASetGreyscale(CBArray* image, const float* weights, std::uint8_t reserved);

}  // namespace orvel
