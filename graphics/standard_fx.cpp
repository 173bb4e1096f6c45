// CStandardFX: the cell effects of the area effects and the object-state
// display.
#include "graphics/standard_fx.h"

#include <cstring>

#include "framework/number_utils.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/pixel_ops.h"

namespace orvel {
namespace {

constexpr int kPixelBytes = 4;

// The mask for a mask mode of 0. Modes from kFXDiagonals on get none, because Build already
// combines them with the cell's bitmap.
CellMask DefaultMask(int mode) {
  switch (mode) {
    case kFXKeep: return CellMask::kSilhouette;
    case kFXDisc: return CellMask::kShapeBlack;
    case kFXFill: return CellMask::kTileOver;
    default: return CellMask::kNone;
  }
}

// Mode 1 falls to the default and gives no mask, which switches off a mode's own mask; 0 does not
// do that, as Apply then takes DefaultMask.
CellMask MaskOf(int maskMode) {
  switch (maskMode) {
    case 2: return CellMask::kSilhouette;
    case 3: return CellMask::kShapeBlack;
    case 4: return CellMask::kTileOver;
    default: return CellMask::kNone;
  }
}

}  // namespace

CStandardFX::CStandardFX() = default;

// Calls into the display if its animation is still held, so the display must outlive this object
// or RestoreAnimation must run first.
CStandardFX::~CStandardFX() { RestoreAnimation(); }

void CStandardFX::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  colour_[0] = blue;
  colour_[1] = green;
  colour_[2] = red;
  colour_[3] = 0;
}

// Everything that can fail comes before the first member changes, so a refused Init keeps the
// earlier display and work bitmap.
int CStandardFX::Init(CMDisplay* display) {
  if (!display) return 0;
  CBArraySet* frames = display->GetFrameSet();
  if (!frames) return 0;
  int width = 0, height = 0, bytes = 0;
  display->GetFrameSize(&width, &height, &bytes);
  // The upper bound is what the 16-bit width_ and height_ can hold.
  if (bytes != kPixelBytes || width <= 0 || height <= 0 || width > 0x7fff || height > 0x7fff) return 0;
  auto work = std::make_unique<CBArray>();
  if (!work->Init(width, height, bytes)) return 0;
  work->Fill(0);
  // Must come before GetAnimation below: on a second Init for the same display, the value saved
  // would otherwise be the 0 set by the first one.
  RestoreAnimation();
  display_ = display;
  frameSet_ = frames;
  width_ = SaturateCast<std::int16_t>(width);
  height_ = SaturateCast<std::int16_t>(height);
  bytesPerPixel_ = SaturateCast<std::int16_t>(bytes);
  frameBytes_ = work->ByteSize();
  work_ = std::move(work);
  // Points into work_, so the two must change together.
  pixels_ = work_->GetBuffer();
  savedAnimation_ = CheckedCast<std::uint8_t>(display->GetAnimation());
  display->SetAnimation(0);
  animationTaken_ = true;
  return 1;
}

// The flag makes repeated calls harmless: only the first one after Init writes the saved value
// back.
void CStandardFX::RestoreAnimation() {
  if (!animationTaken_ || !display_) return;
  display_->SetAnimation(savedAnimation_);
  animationTaken_ = false;
}

// Paints one pixel in four, those with odd x and odd y; in a 5 x 5 frame these are (1, 1), (3, 1),
// (1, 3) and (3, 3). A null source paints the effect colour, otherwise the source's non-black
// pixels are copied from the same places.
void CStandardFX::PaintOddPixels(const unsigned char* source) {
  for (int y = 1; y < height_; y += 2) {
    for (int x = 1; x < width_; x += 2) {
      const std::int64_t at = (static_cast<std::int64_t>(y) * width_ + x) * kPixelBytes;
      const unsigned char* from = source ? source + at : colour_;
      if (source && IsBlackPixel(from)) continue;
      std::memcpy(pixels_ + at, from, kPixelBytes);
    }
  }
}

bool CStandardFX::Build(const unsigned char* cell) {
  const auto bytes = static_cast<std::size_t>(frameBytes_);
  const std::int64_t pixels = frameBytes_ / kPixelBytes;
  const unsigned char* overlay = nullptr;
  if (mode_ >= kFXOverlayOver && mode_ <= kFXOverlayDotted) {
    // The frame set keys a frame's word id as signed.
    overlay = frameSet_ ? frameSet_->Get(WrapCast<std::int16_t>(frame_)) : nullptr;
    // An overlay mode cannot be built without its frame, so Apply fails before drawing.
    if (!overlay) return false;
  }
  switch (mode_) {
    // Leaves the work bitmap untouched; the default silhouette mask then rewrites every pixel,
    // while other masks can let its earlier contents through.
    case kFXKeep: break;
    case kFXDisc:
      // The disc does not reach the corners, so the previous cell's effect has to be cleared
      // first.
      work_->Fill(0);
      if (!FillWhiteDisc(work_.get())) return false;
      break;
    case kFXFill: work_->FillValue(colour_, kPixelBytes); break;
    case kFXDiagonals:
      std::memcpy(pixels_, cell, bytes);
      work_->DrawLine(colour_, 0, 0, width_ - 1, height_ - 1);
      work_->DrawLine(colour_, width_ - 1, 0, 0, height_ - 1);
      break;
    case kFXDotted:
      std::memcpy(pixels_, cell, bytes);
      PaintOddPixels(nullptr);
      break;
    case kFXOverlayOver:
      std::memcpy(pixels_, cell, bytes);
      LayNonBlack(pixels_, overlay, pixels);
      break;
    case kFXOverlayUnder:
      // The reverse of kFXOverlayOver: the overlay is the base, and the cell's non-black pixels go
      // on top.
      std::memcpy(pixels_, overlay, bytes);
      LayNonBlack(pixels_, cell, pixels);
      break;
    case kFXOverlayDotted:
      std::memcpy(pixels_, cell, bytes);
      PaintOddPixels(overlay);
      break;
    default: break;
  }
  return true;
}

// A cell without a bitmap gives 0 even for an unknown mode; with a bitmap, an unknown mode draws
// nothing and gives 1.
int CStandardFX::Apply(int column, int row) {
  if (!display_ || !work_) return 0;
  const unsigned char* cell = display_->GetCellBitmap(column, row);
  if (!cell) return 0;
  if (mode_ < kFXKeep || mode_ > kFXOverlayDotted) return 1;
  if (!Build(cell)) return 0;
  // For a disc with mask mode 0 this is kShapeBlack, so the white disc shows only where the cell
  // is black.
  ApplyCellMask(pixels_, cell, frameBytes_ / kPixelBytes, maskMode_ ? MaskOf(maskMode_) : DefaultMask(mode_));
  return display_->DrawCellBitmap(pixels_, column, row);
}

}  // namespace orvel
