/*
 * Paints a vector frame by walking its elements in order: some change the drawing state kept in
 * the members, the others paint through the target with the state as it stands. SetTarget must
 * have accepted an image before anything can be painted, and a frame set is needed for drawing by
 * id, for nested frames and for image references into another frame. DrawVFrame starts from a
 * fresh state, so nothing set before the call but the target and the frame set affects the
 * picture. The first element that fails ends the frame, and the failure passes up through the
 * nested calls.
 */
#include "graphics/v_frame_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/pixel_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"

namespace orvel {
namespace {

// A float coordinate as a cell index, truncated toward zero. Values far
// outside any target are pinned (converting them would be undefined); they
// stay outside every target.
int Trunc(float v) {
  constexpr float kFar = 1e9f;
  // The negated comparison also catches NaN, for which both plain comparisons are false; it comes
  // out as the low pin.
  if (!(v > -kFar)) return -1000000000;
  if (!(v < kFar)) return 1000000000;
  return static_cast<int>(v);
}

// After a failed CSCALE the walk skips to CELSE or CEND; after a branch that ran, CELSE makes it
// skip to CEND alone.
enum class Condition { kRunning, kSkipToElse, kSkipToEnd };

}  // namespace

CVFrameRenderer::CVFrameRenderer() { Reset(); }

// The image stays the caller's and must outlive the drawing. Its size is copied here, so an image
// whose size changes has to be set again.
int CVFrameRenderer::SetTarget(CBArray* image) {
  // Cleared first, so a refused image leaves no target and not the previous one; DrawElement then
  // fails on the first element that needs it.
  target_ = nullptr;
  cells_ = nullptr;
  width_ = height_ = bytesPerPixel_ = 0;
  // Colours are 4-byte pixels: a target of another cell size is refused.
  if (!image || !image->GetBuffer() || image->CellBytes() != 4) return 0;
  target_ = image;
  cells_ = image->GetBuffer();
  width_ = image->Width();
  height_ = image->Height();
  bytesPerPixel_ = image->CellBytes();
  return 1;
}

// Leaves the target, the frame set and the coverage table alone.
void CVFrameRenderer::Reset() {
  ResetOrigin();
  ResetElementState();
}

void CVFrameRenderer::ResetOrigin() {
  originX_ = originY_ = 0;
  scaleX_ = scaleY_ = 1.0f;
}

// The state a frame starts with, and the one that holds again after a nested frame: white,
// unscaled, not mirrored, mode 0.
void CVFrameRenderer::ResetElementState() {
  PackRGB(&color_, 255, 255, 255);
  keyColor_ = 0;
  offsetX_ = offsetY_ = 0;
  elementScaleX_ = elementScaleY_ = 1.0f;
  reverseX1_ = reverseX2_ = reverseY1_ = reverseY2_ = 0;
  adjustX1_ = adjustY1_ = adjustX2_ = adjustY2_ = 0.0f;
  mode_ = 0;
  debug_ = 0;
}

int CVFrameRenderer::DrawVFrameByID(std::uint16_t id, int x, int y, float scaleX, float scaleY) {
  const CVFrame* frame = frameSet_ ? frameSet_->Find(id) : nullptr;
  if (!frame) return 0;
  return DrawVFrame(frame, x, y, scaleX, scaleY, 0);
}

int CVFrameRenderer::DrawVFrame(const CVFrame* frame, int x, int y, float scaleX, float scaleY,
                                int depth) {
  // The depth limit is what ends a frame that contains itself, directly or through others: the
  // call at depth 32 returns 0 and the whole drawing fails.
  if (depth >= kMaxDepth || !frame) return 0;
  Reset();
  originX_ = x;
  originY_ = y;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  // Conditions do not nest: a CSCALE met while skipping is ignored.
  Condition condition = Condition::kRunning;
  // Element positions count from 1 up to and including GetCount().
  for (int p = 1; p <= frame->GetCount(); ++p) {
    const std::int16_t type = frame->GetType(p);
    // State elements are skipped as well, so a colour or offset set in the branch not taken has no
    // effect after CEND.
    if (condition != Condition::kRunning) {
      if (type == kVFCEnd)
        condition = Condition::kRunning;
      else if (type == kVFCElse && condition == Condition::kSkipToElse)
        condition = Condition::kRunning;
      continue;
    }
    // Reaching CELSE while running means the part before it was drawn, so the part after it must
    // not be.
    if (type == kVFCElse) {
      condition = Condition::kSkipToEnd;
      continue;
    }
    if (type == kVFCScale) {
      const auto* s = frame->GetAs<CVFScale>(p);
      // Both axes must reach the threshold, and only the drawing scale counts, not the element
      // scale. With a threshold of 0.5 by 0.5, a drawing scale of 0.5 runs the first part and 0.25
      // goes to the CELSE part.
      if (s && !(scaleX_ >= s->x && scaleY_ >= s->y)) condition = Condition::kSkipToElse;
      continue;
    }
    if (!DrawElement(frame, p, depth)) return 0;
  }
  return 1;
}

// The offset is added unscaled, unlike in ImageOrigin, and the sum is truncated once at the end.
// With origin 100, offset 10, no adjustment, x1 = 7 and a total scale of 0.5, the sum is 113.5 and
// X1 becomes 113.
void CVFrameRenderer::Transform(int x1, int y1, int x2, int y2, int* X1, int* Y1, int* X2,
                                int* Y2) const {
  const float baseX = static_cast<float>(originX_ + offsetX_);
  const float baseY = static_cast<float>(originY_ + offsetY_);
  *X1 = Trunc(baseX + adjustX1_ + static_cast<float>(x1) * Tx());
  *Y1 = Trunc(baseY + adjustY1_ + static_cast<float>(y1) * Ty());
  *X2 = Trunc(baseX + adjustX2_ + static_cast<float>(x2) * Tx());
  *Y2 = Trunc(baseY + adjustY2_ + static_cast<float>(y2) * Ty());
  // Mirroring works on whole cells after truncation: in a target 320 wide, column 113 becomes 319
  // - 113 = 206. Each end has its own flag, so a line can have one end mirrored and the other not.
  if (reverseX1_) *X1 = width_ - 1 - *X1;
  if (reverseX2_) *X2 = width_ - 1 - *X2;
  if (reverseY1_) *Y1 = height_ - 1 - *Y1;
  if (reverseY2_) *Y2 = height_ - 1 - *Y2;
}

// Here the offset is multiplied by the drawing scale, without the element scale, and truncated
// before the origin is added; the mirror flags play no part. Offset 5 at scale 0.5 with origin 100
// and no adjustment gives 102.
void CVFrameRenderer::ImageOrigin(int* xi, int* yi) const {
  *xi = Trunc(static_cast<float>(offsetX_) * scaleX_ + adjustX1_) + originX_;
  *yi = Trunc(static_cast<float>(offsetY_) * scaleY_ + adjustY1_) + originY_;
}

int CVFrameRenderer::DrawElement(const CVFrame* frame, int position, int depth) {
  const std::int16_t type = frame->GetType(position);
  const void* data = frame->Get(position);
  // These succeed without data or target; CELSE and CSCALE do not get here because DrawVFrame
  // handles them itself.
  if (type == kVFNone || type == kVFCEnd || type == kVFTest) return 1;
  // State elements need a target too, so without one a frame fails even if it would paint nothing.
  if (!data || !target_) return 0;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  switch (type) {
    case kVFLine: {
      const auto* r = static_cast<const CVFRect*>(data);
      Transform(r->x1, r->y1, r->x2, r->y2, &X1, &Y1, &X2, &Y2);
      if (debug_) PrintLineDebug(position, r->x1, r->y1, r->x2, r->y2, X1, Y1, X2, Y2);
      return target_->DrawLineEx(&color_, X1, Y1, X2, Y2, mode_ == 1 ? 1 : 0);
    }
    case kVFImage: return DrawImage(static_cast<const CBArray*>(data));
    case kVFImageRef: {
      const auto* ref = static_cast<const CVFImageRef*>(data);
      if (!frameSet_) return 0;
      // Frame id 0 stands for the frame being drawn, which needs no lookup.
      const CVFrame* owner = ref->frameId == 0 ? frame : frameSet_->Find(ref->frameId);
      // The type is checked before the data is read as an image. It also means that a reference to
      // another reference is refused, not followed.
      if (!owner || owner->GetType(ref->position) != kVFImage) return 0;
      return DrawImage(owner->GetAs<CBArray>(ref->position));
    }
    case kVFVFill:
    case kVFHFill: {
      const auto* r = static_cast<const CVFRect*>(data);
      Transform(r->x1, r->y1, r->x2, r->y2, &X1, &Y1, &X2, &Y2);
      // Mode 1 sets the first flag, 2 the second and 3 both; any other mode sets neither.
      const int towardZero = mode_ == 1 || mode_ == 3;
      const int truncate = mode_ == 2 || mode_ == 3;
      return type == kVFVFill
                 ? target_->VFillFromLine(&color_, &color_, X1, Y1, X2, Y2, towardZero, truncate)
                 : target_->HFillFromLine(&color_, &color_, X1, Y1, X2, Y2, towardZero, truncate);
    }
    case kVFHFillFVL: {
      const auto* f = static_cast<const CVFFillLine*>(data);
      // The line is vertical, so x goes in for both ends and only X1 is used afterwards. The fill
      // mode comes from the element itself, not from mode_.
      Transform(f->x, f->y1, f->x, f->y2, &X1, &Y1, &X2, &Y2);
      // Mode 1 fills toward column 0, 2 both ways, any other toward the last
      // column. An X, Y1 or Y2 outside the target fails the element.
      const int mode = f->mode == 1 ? 1 : f->mode == 2 ? 2 : 0;
      return target_->HFillFromVLine(&color_, &color_, X1, Y1, Y2, mode);
    }
    case kVFBox: {
      const auto* r = static_cast<const CVFRect*>(data);
      Transform(r->x1, r->y1, r->x2, r->y2, &X1, &Y1, &X2, &Y2);
      return target_->FillBox(&color_, X1, Y1, X2, Y2);
    }
    case kVFFrame: {
      const CVFrame* other = frameSet_ ? frameSet_->Find(*static_cast<const std::uint16_t*>(data)) : nullptr;
      if (!other) return 0;
      // The nested frame gets the origin and drawing scale only; an offset or element scale set
      // before it does not move or resize it. They are saved because DrawVFrame overwrites them.
      const int x = originX_, y = originY_;
      const float sx = scaleX_, sy = scaleY_;
      const int ok = DrawVFrame(other, x, y, sx, sy, depth + 1);
      // The nested call reset the state: origin and scale are this call's
      // again, the element state starts afresh.
      originX_ = x;
      originY_ = y;
      scaleX_ = sx;
      scaleY_ = sy;
      ResetElementState();
      return ok;
    }
    case kVFColor: {
      const auto* c = static_cast<const CVFColor*>(data);
      PackRGB(&color_, c->red, c->green, c->blue);
      return 1;
    }
    case kVFRev: {
      // All four flags are replaced together, so 0 turns mirroring off. A value of 5 (1 + 4)
      // mirrors X1 and X2, which flips a shape left to right.
      const std::uint8_t flags = *static_cast<const std::uint8_t*>(data);
      reverseX1_ = flags & 1 ? 1 : 0;
      reverseY1_ = flags & 2 ? 1 : 0;
      reverseX2_ = flags & 4 ? 1 : 0;
      reverseY2_ = flags & 8 ? 1 : 0;
      return 1;
    }
    case kVFScale: {
      const auto* s = static_cast<const CVFScale*>(data);
      // Replaces the previous element scale; two SCALE elements in a row do not multiply.
      elementScaleX_ = s->x;
      elementScaleY_ = s->y;
      return 1;
    }
    case kVFOffset: {
      const auto* o = static_cast<const CVFOffset*>(data);
      offsetX_ = o->x;
      offsetY_ = o->y;
      return 1;
    }
    case kVFRA:
    case kVFRA2: {
      const auto* s = static_cast<const CVFScale*>(data);
      // Each axis is tested by itself, and the drawing scale must differ from exactly 1. Where it
      // is 1, an earlier adjustment stays as it was. RA sets both ends, RA2 only the second.
      if (scaleX_ != 1.0f) {
        if (type == kVFRA) adjustX1_ = s->x;
        adjustX2_ = s->x;
      }
      if (scaleY_ != 1.0f) {
        if (type == kVFRA) adjustY1_ = s->y;
        adjustY2_ = s->y;
      }
      return 1;
    }
    case kVFType: mode_ = *static_cast<const std::uint8_t*>(data); return 1;
    case kVFPixels: return DrawPixels(static_cast<const CVFPoint*>(data));
    case kVFCLine: {
      const auto* l = static_cast<const CVFCLine*>(data);
      Transform(l->x1, l->y1, l->x2, l->y2, &X1, &Y1, &X2, &Y2);
      return target_->DrawLineShifted(&color_, X1, Y1, X2, Y2, l->rounding == 1 ? 1 : 0, l->shift);
    }
    case kVFPPatBox: return DrawPatBox(static_cast<const CVFPatBox*>(data));
    // Reports the next LINE only, since PrintLineDebug clears the flag.
    case kVFDbgOn: debug_ = 1; return 1;
    case kVFDbg: PrintStateDebug(position); return 1;
    // An unknown element type fails the frame.
    default: return 0;
  }
}

// No element changes the key colour, so it is the 0 set by ResetElementState.
int CVFrameRenderer::DrawImage(const CBArray* image) {
  if (!image) return 0;
  int xi = 0, yi = 0;
  ImageOrigin(&xi, &yi);
  // Fails (in the blit) when the image's cell size is not the target's.
  return target_->DrawImageScaledMirrored(*image, xi, yi, Tx(), Ty(), &keyColor_,
                                          mode_ == 1 ? 1 : 0);
}

// Paints one block of the current colour per point. The values are x, y pairs, and an odd value
// left at the end is ignored. A first pass adds up the cost of painting block by block; depending
// on it, the blocks are painted directly or merged through a coverage table.
int CVFrameRenderer::DrawPixels(const CVFPoint* points) {
  int xi = 0, yi = 0;
  ImageOrigin(&xi, &yi);
  int bw = Trunc(Tx() + adjustX1_), bh = Trunc(Ty() + adjustY1_);
  // Keeps points visible when scaled down: at scale 0.5 the size truncates to 0, yet one cell is
  // drawn. A size below zero is kept and makes the block empty.
  if (bw == 0) bw = 1;
  if (bh == 0) bh = 1;
  // The cells of point i's block that lie in the target (cells outside are
  // not drawn); empty when none do.
  struct Block {
    // x1 and y1 are one past the last cell. The default block is empty and holds no block that has
    // cells, so it serves as the starting value of last.
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Within(const Block& b) const { return x0 >= b.x0 && y0 >= b.y0 && x1 <= b.x1 && y1 <= b.y1; }
  };
  const auto blockOf = [&](std::int32_t i) {
    // Added in 64 bits, because a coordinate pinned by Trunc plus the origin and block size could
    // overflow an int. With xi = 10, value 4, scale 3 and no adjustment, x is 22 and the block
    // covers columns 22 to 24.
    const std::int64_t x = static_cast<std::int64_t>(xi) +
                           Trunc(static_cast<float>(points->values[i]) * Tx() + adjustX1_);
    const std::int64_t y = static_cast<std::int64_t>(yi) +
                           Trunc(static_cast<float>(points->values[i + 1]) * Ty() + adjustY1_);
    return Block{std::max<std::int64_t>(x, 0), std::max<std::int64_t>(y, 0), std::min<std::int64_t>(x + bw, width_),
                 std::min<std::int64_t>(y + bh, height_)};
  };
  // Every block has the one colour, so the element paints the union of its
  // blocks. Block by block, each left out when the one painted just before
  // holds it, unless that would cost more than a few times the target.
  const std::int64_t cells = std::int64_t{width_} * height_;
  // Stops counting once the limit is passed. A 320 by 200 target has 64000 cells, so the limit is
  // 256000 painted cells.
  std::int64_t cost = 0;
  Block last;
  for (std::int32_t i = 0; i + 1 < points->count && cost <= 4 * cells; i += 2) {
    const Block b = blockOf(i);
    // The painting loop below must skip by this same test, or the cost would not match what it
    // paints.
    if (b.Empty() || b.Within(last)) continue;
    cost += (b.x1 - b.x0) * (b.y1 - b.y0);
    last = b;
  }
  if (cost <= 4 * cells) {
    last = {};
    for (std::int32_t i = 0; i + 1 < points->count; i += 2) {
      const Block b = blockOf(i);
      if (b.Empty() || b.Within(last)) continue;
      // The block's cells inside the target, as one box.
      target_->FillBox(&color_, static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1 - 1),
                       static_cast<int>(b.y1 - 1));
      last = b;
    }
    return 1;
  }
  // Many large blocks over the same cells (a huge scale): each block counts
  // its corners into a table of the target's size, whose running sums give
  // the number of blocks over each cell, so every cell is painted once at
  // most and the cost is bounded by the target, whatever the scale.
  const std::size_t stride = static_cast<std::size_t>(width_) + 1;
  // Zeroes the counts of the last draw while reusing the vector's memory where it is large enough.
  coverage_.assign(stride * (static_cast<std::size_t>(height_) + 1), 0);
  for (std::int32_t i = 0; i + 1 < points->count; i += 2) {
    const Block b = blockOf(i);
    if (b.Empty()) continue;
    const auto at = [&](std::int64_t x, std::int64_t y) -> std::int32_t& {
      return coverage_[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
    };
    // A block over columns 2 to 4 puts +1 at column 2 and -1 at column 5, so the running sum along
    // the row is 1 just over the block. The opposite signs at y1 cancel it for the rows below.
    ++at(b.x0, b.y0);
    --at(b.x1, b.y0);
    --at(b.x0, b.y1);
    ++at(b.x1, b.y1);
  }
  unsigned char* pixels = target_->GetBuffer();
  for (int row = 0; row < height_; ++row) {
    std::int32_t* line = coverage_.data() + static_cast<std::size_t>(row) * stride;
    const std::int32_t* above = row > 0 ? line - stride : nullptr;
    // The target's cells are 4 bytes (SetTarget takes no other).
    unsigned char* out = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) * 4;
    std::int32_t left = 0;  // the running sum of this row's corner counts
    for (int column = 0; column < width_; ++column) {
      left += line[column];
      // The table's row above already holds its running sums.
      line[column] = left + (above ? above[column] : 0);
      // Copying bytes avoids any need for the buffer to be aligned for 32-bit access.
      if (line[column] > 0) std::memcpy(out + static_cast<std::size_t>(column) * 4, &color_, 4);
    }
  }
  return 1;
}

// With the fast flag the pattern is drawn unscaled, though its origin still follows the drawing
// scale. The offsets passed on are the box's own, not the state's.
int CVFrameRenderer::DrawPatBox(const CVFPatBox* box) {
  int xi = 0, yi = 0;
  ImageOrigin(&xi, &yi);
  if (box->flags & kPatBoxFast)
    return target_->DotPatternBox(xi, yi, box->width, box->height, &color_, box->hgap, box->vgap,
                                  box->offsetX, box->offsetY);
  return target_->DotPatternBoxScaled(xi, yi, box->width, box->height, &color_, box->hgap,
                                      box->vgap, box->offsetX, box->offsetY, Tx(), Ty());
}

// Prints each coordinate with the parts that Transform adds up, so a wrong position can be traced
// to its cause.
void CVFrameRenderer::PrintLineDebug(int position, int x1, int y1, int x2, int y2, int X1, int Y1,
                                     int X2, int Y2) {
  PrintLineF("*** LINE:  E#%d  TP: %d %d %d %d", position, X1, Y1, X2, Y2);
  struct Axis {
    const char* name;
    int value;
    float scale;
    int origin, offset;
    float adjust;
    int reverse;
  };
  const Axis axes[] = {
      {"x1", x1, Tx(), originX_, offsetX_, adjustX1_, reverseX1_},
      {"y1", y1, Ty(), originY_, offsetY_, adjustY1_, reverseY1_},
      {"x2", x2, Tx(), originX_, offsetX_, adjustX2_, reverseX2_},
      {"y2", y2, Ty(), originY_, offsetY_, adjustY2_, reverseY2_},
  };
  for (const Axis& a : axes) {
    PrintF("%s: %d * %g (%g) + %g  ", a.name, a.value, static_cast<double>(a.scale),
           static_cast<double>(static_cast<float>(a.value) * a.scale),
           static_cast<double>(static_cast<float>(a.origin + a.offset) + a.adjust));
    PrintLineF("OS: %d + %d + %g  R: %d", a.origin, a.offset, static_cast<double>(a.adjust),
               a.reverse);
  }
  debug_ = 0;
}

// TSC and TOS are the scale and the shift that Transform applies, before truncation and mirroring.
// The state is left unchanged.
void CVFrameRenderer::PrintStateDebug(int position) const {
  PrintLineF("*** DBG: E#%d", position);
  struct Axis {
    const char* name;
    int origin;
    float scale, elementScale;
    int offset;
    float total, adjust1, adjust2;
    int reverse1, reverse2;
    float total2;
  };
  const Axis axes[] = {
      {"X", originX_, scaleX_, elementScaleX_, offsetX_,
       static_cast<float>(originX_ + offsetX_) + adjustX1_, adjustX1_, adjustX2_, reverseX1_,
       reverseX2_, static_cast<float>(originX_ + offsetX_) + adjustX2_},
      {"Y", originY_, scaleY_, elementScaleY_, offsetY_,
       static_cast<float>(originY_ + offsetY_) + adjustY1_, adjustY1_, adjustY2_, reverseY1_,
       reverseY2_, static_cast<float>(originY_ + offsetY_) + adjustY2_},
  };
  for (const Axis& a : axes) {
    const double t = static_cast<double>(a.elementScale * a.scale);
    PrintLineF("%s: ST %d  SC %g  ESC %g  OS %d  EOS %d", a.name, a.origin,
               static_cast<double>(a.scale), static_cast<double>(a.elementScale), a.origin,
               a.offset);
    PrintLineF("%s1: TSC %g  TOS %g  RA %g  RV %d", a.name, t, static_cast<double>(a.total),
               static_cast<double>(a.adjust1), a.reverse1);
    PrintLineF("%s2: TSC %g  TOS %g  RA %g  RV %d", a.name, t, static_cast<double>(a.total2),
               static_cast<double>(a.adjust2), a.reverse2);
  }
}

// With offset 0, step 40 and n = 3, x goes 40, 60, 70 and the scale ends at 0.125. The steps halve
// as integers (5, 2, 1, 0), so a far frame stops moving while it still shrinks. For n of 0 or less
// the offset comes back at scale 1.
VFPlacement PlaceAtDistance(int offsetX, int offsetY, int stepX, int stepY, int n) {
  VFPlacement at{offsetX, offsetY, 1.0f};
  for (int i = 0; i < n; ++i) {
    at.scale /= 2.0f;
    at.x += stepX;
    at.y += stepY;
    stepX /= 2;
    stepY /= 2;
  }
  return at;
}

int DrawBufferEdges(CBArray* buffer) {
  if (!buffer || buffer->Width() < 1 || buffer->Height() < 1) return 0;
  const int w = buffer->Width(), h = buffer->Height();
  std::uint32_t white = 0, left = 0, right = 0;
  PackRGB(&white, 255, 255, 255);
  PackRGB(&left, 31, 191, 0);
  PackRGB(&right, 159, 0, 255);
  int ok = buffer->DrawHLine(&white, 0, w - 1, 0) && buffer->DrawHLine(&white, 0, w - 1, h - 1);
  // The side edges leave out the first and last rows, so the corners stay white; with two rows or
  // fewer there is nothing between them. In a buffer one column wide the right edge covers the
  // left.
  if (ok && h > 2) ok = buffer->DrawVLine(&left, 0, 1, h - 2) && buffer->DrawVLine(&right, w - 1, 1, h - 2);
  return ok;
}

}  // namespace orvel
