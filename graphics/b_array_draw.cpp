// CBArray drawing primitives: cells, lines, fills bounded by a value, blits
// and dot patterns. Cells are copied byte for byte with the array's cell size,
// so every primitive serves 1-, 2- and 4-byte cells alike.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "graphics/b_array.h"

namespace orvel {

namespace {

// A float coordinate as a cell index: truncated, or rounded by adding 0.5
// and truncating. Values far outside any array are refused instead of being
// converted (the conversion would be undefined).
bool ToCell(float v, bool truncate, int* out) {
  if (!truncate) v += 0.5f;
  if (!(v > -1e9f && v < 1e9f)) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ToCell(float v, int* out) { return ToCell(v, true, out); }

int BlockSide(float scale) {
  int side = 1;
  if (ToCell(scale, &side) && side > 1) return std::min(side, 1 << 20);
  return 1;
}

// The cell offset trunc(scale x index) of a scaled dot pattern's dot.
int DotCell(float scale, std::int64_t index) {
  int cell = 0;
  ToCell(scale * static_cast<float>(index), &cell);
  return cell;
}

// The next index of the lattice from, from + step, ... below end whose dot
// lands on another cell than the dot at from; end when none does. The
// offsets move away from 0 as the index grows (the scale has one sign), so
// the dots skipped land on from's cell, drawn already: a pattern costs the
// cells it draws, not its dot count. The jump is worked out from the scale
// and then checked with the product the dots use, a step either way.
std::int64_t NextDotCell(float scale, std::int64_t from, int step, std::int64_t end) {
  const int at = DotCell(scale, from);
  const double size = std::fabs(static_cast<double>(scale));
  const std::int64_t last = from + (end - 1 - from) / step * step;  // the last index below end
  if (!(size > 0) || last <= from) return end;
  // |scale x index| reaches |at| + 1 from this index on.
  const double want = (std::fabs(static_cast<double>(at)) + 1) / size;
  std::int64_t next = last + step;
  if (want < static_cast<double>(last))
    next = std::max(from + step, from + static_cast<std::int64_t>(std::ceil((want - static_cast<double>(from)) / step)) * step);
  while (next - step > from && DotCell(scale, next - step) != at) next -= step;
  while (next <= last && DotCell(scale, next) == at) next += step;
  return next <= last ? next : end;
}

// A scaled box of the given span from start fits in a side of size cells
// when both of its ends lie within the side. A positive span covers the
// cells start to start + span - 1; a negative scale spans back from the
// start, over the cells start down to start + span + 1.
bool SpanFits(int start, int span, int size) {
  const std::int64_t end = static_cast<std::int64_t>(start) + span;
  if (span < 0) return start < size && end + 1 >= 0;
  return start >= 0 && end <= size;
}

}  // namespace

void CBArray::PutCellClipped(const void* value, int x, int y) {
  if (Contains(x, y)) PutCell(value, x, y);
}

int CBArray::SetCell(const void* value, int x, int y) {
  if (!value || !cells_ || !Contains(x, y)) return 0;
  PutCell(value, x, y);
  return 1;
}

int CBArray::GetCell(void* out, int x, int y) const {
  if (!out || !cells_ || !Contains(x, y)) return 0;
  CopyCellOut(out, x, y);
  return 1;
}

int CBArray::LineCore(const void* value, int x1, int y1, int x2, int y2, int truncate,
                      float shift) {
  if (!value || !cells_ || !Contains(x1, y1) || !Contains(x2, y2)) return 0;
  const bool cut = truncate == 1;
  if (x1 == x2 && y1 == y2) {
    PutCell(value, x1, y1);
    return 1;
  }
  // Step along the longer axis from its smaller end; the other coordinate
  // grows by the slope per step and is rounded (or cut) to a cell.
  const bool alongY = std::abs(x2 - x1) < std::abs(y2 - y1);
  int major1 = alongY ? y1 : x1, minor1 = alongY ? x1 : y1;
  int major2 = alongY ? y2 : x2, minor2 = alongY ? x2 : y2;
  if (major2 < major1) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  float slope = static_cast<float>(minor2 - minor1) / static_cast<float>(major2 - major1);
  float minor = static_cast<float>(minor1) + slope * shift;
  for (int major = major1; major <= major2; ++major, minor += slope) {
    int at = 0;
    if (!ToCell(minor, cut, &at)) continue;
    PutCellClipped(value, alongY ? at : major, alongY ? major : at);
  }
  return 1;
}

int CBArray::DrawLine(const void* value, int x1, int y1, int x2, int y2) {
  return LineCore(value, x1, y1, x2, y2, 0, 0.0f);
}

int CBArray::DrawLineEx(const void* value, int x1, int y1, int x2, int y2, int truncate) {
  return LineCore(value, x1, y1, x2, y2, truncate, 0.0f);
}

int CBArray::DrawLineShifted(const void* value, int x1, int y1, int x2, int y2, int truncate,
                             float shift) {
  return LineCore(value, x1, y1, x2, y2, truncate, shift);
}

int CBArray::DrawHLine(const void* value, int x1, int x2, int y) {
  if (!value || !cells_ || !Contains(x1, y) || !Contains(x2, y)) return 0;
  for (int x = x1; x <= x2; ++x) PutCell(value, x, y);
  return 1;
}

int CBArray::DrawVLine(const void* value, int x, int y1, int y2) {
  if (!value || !cells_ || !Contains(x, y1) || !Contains(x, y2)) return 0;
  for (int y = y1; y <= y2; ++y) PutCell(value, x, y);
  return 1;
}

int CBArray::FillBox(const void* value, int x1, int y1, int x2, int y2) {
  if (!value || !cells_ || !Contains(x1, y1) || !Contains(x2, y2)) return 0;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) PutCell(value, x, y);
  return 1;
}

void CBArray::FillRun(const void* value, const void* boundary, int x, int y, int dx, int dy) {
  PutCell(value, x, y);
  for (x += dx, y += dy; Contains(x, y) && !CellIs(x, y, boundary); x += dx, y += dy)
    PutCell(value, x, y);
}

int CBArray::FillFromLine(const void* value, const void* boundary, int x1, int y1, int x2, int y2,
                          int towardZero, int truncate, bool byColumn) {
  if (!value || !boundary || !cells_ || !Contains(x1, y1) || !Contains(x2, y2)) return 0;
  // Walk the major axis (columns for a vertical fill, rows for a horizontal
  // one); the line gives the minor coordinate where each run starts.
  int major1 = byColumn ? x1 : y1, minor1 = byColumn ? y1 : x1;
  int major2 = byColumn ? x2 : y2, minor2 = byColumn ? y2 : x2;
  if (major2 < major1) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  // A line across the fill has one step; it fills from its first end point.
  float slope = major2 == major1 ? 0.0f
                                 : static_cast<float>(minor2 - minor1) / static_cast<float>(major2 - major1);
  float minor = static_cast<float>(minor1);
  const int step = towardZero ? -1 : 1;
  for (int major = major1; major <= major2; ++major, minor += slope) {
    int at = 0;
    if (!ToCell(minor, truncate == 1, &at)) continue;
    int x = byColumn ? major : at, y = byColumn ? at : major;
    if (Contains(x, y)) FillRun(value, boundary, x, y, byColumn ? 0 : step, byColumn ? step : 0);
  }
  return 1;
}

int CBArray::VFillFromLine(const void* value, const void* boundary, int x1, int y1, int x2,
                           int y2, int towardRow0, int truncate) {
  return FillFromLine(value, boundary, x1, y1, x2, y2, towardRow0, truncate, true);
}

int CBArray::HFillFromLine(const void* value, const void* boundary, int x1, int y1, int x2,
                           int y2, int towardColumn0, int truncate) {
  return FillFromLine(value, boundary, x1, y1, x2, y2, towardColumn0, truncate, false);
}

int CBArray::HFillFromVLine(const void* value, const void* boundary, int x, int y1, int y2,
                            int mode) {
  if (!value || !boundary || !cells_ || !Contains(x, y1) || !Contains(x, y2)) return 0;
  if (y2 < y1) std::swap(y1, y2);
  // Mode 0 fills toward the last column, 2 that way and then back toward
  // column 0, every other mode toward column 0. The start cell is always set.
  if (mode == 0 || mode == 2)
    for (int y = y1; y <= y2; ++y) FillRun(value, boundary, x, y, 1, 0);
  if (mode != 0)
    for (int y = y1; y <= y2; ++y) FillRun(value, boundary, x, y, -1, 0);
  return 1;
}

int CBArray::CopyRect(const CBArray& source, int x, int y, int sx1, int sy1, int sx2, int sy2) {
  if (!cells_ || !source.cells_ || source.cellBytes_ != cellBytes_) return 0;
  if (&source == this) {
    // Copying within one array reads a snapshot, so overlapping parts stay intact.
    CBArray snapshot;
    if (!snapshot.Copy(source)) return 0;
    return CopyRect(snapshot, x, y, sx1, sy1, sx2, sy2);
  }
  if (sx2 < sx1) std::swap(sx1, sx2);
  if (sy2 < sy1) std::swap(sy1, sy2);
  sx1 = std::max(sx1, 0);
  sy1 = std::max(sy1, 0);
  sx2 = std::min(sx2, source.width_ - 1);
  sy2 = std::min(sy2, source.height_ - 1);
  for (int j = sy1; j <= sy2; ++j) {
    std::int64_t ty = static_cast<std::int64_t>(y) + (j - sy1);
    if (ty < 0 || ty >= height_) continue;
    for (int i = sx1; i <= sx2; ++i) {
      std::int64_t tx = static_cast<std::int64_t>(x) + (i - sx1);
      if (tx >= 0 && tx < width_)
        PutCell(source.CellAt(i, j), static_cast<int>(tx), static_cast<int>(ty));
    }
  }
  return 1;
}

int CBArray::DrawScaled(const CBArray& source, int x, int y, float scaleX, float scaleY,
                        const void* transparent, bool mirrored) {
  if (!cells_ || !source.cells_ || source.cellBytes_ != cellBytes_) return 0;
  if (&source == this) {
    CBArray snapshot;
    if (!snapshot.Copy(source)) return 0;
    return DrawScaled(snapshot, x, y, scaleX, scaleY, transparent, mirrored);
  }
  const int bw = BlockSide(scaleX), bh = BlockSide(scaleY);
  for (int j = 0; j < source.height_; ++j) {
    int oy = 0;
    if (!ToCell(scaleY * static_cast<float>(j), &oy)) continue;
    std::int64_t top = static_cast<std::int64_t>(y) + oy;
    std::int64_t rowLo = std::max<std::int64_t>(top, 0);
    std::int64_t rowHi = std::min<std::int64_t>(top + bh, height_);
    if (rowLo >= rowHi) continue;
    for (int i = 0; i < source.width_; ++i) {
      const unsigned char* cell = source.CellAt(mirrored ? source.width_ - 1 - i : i, j);
      if (transparent &&
          std::memcmp(cell, transparent, static_cast<std::size_t>(cellBytes_)) == 0)
        continue;
      int ox = 0;
      if (!ToCell(scaleX * static_cast<float>(i), &ox)) continue;
      std::int64_t left = static_cast<std::int64_t>(x) + ox;
      std::int64_t colLo = std::max<std::int64_t>(left, 0);
      std::int64_t colHi = std::min<std::int64_t>(left + bw, width_);
      for (std::int64_t ty = rowLo; ty < rowHi; ++ty)
        for (std::int64_t tx = colLo; tx < colHi; ++tx)
          PutCell(cell, static_cast<int>(tx), static_cast<int>(ty));
    }
  }
  return 1;
}

int CBArray::DrawImageScaled(const CBArray& source, int x, int y, float scaleX, float scaleY,
                             const void* transparent) {
  return DrawScaled(source, x, y, scaleX, scaleY, transparent, false);
}

int CBArray::DrawImageScaledMirrored(const CBArray& source, int x, int y, float scaleX,
                                     float scaleY, const void* transparent, int mirror) {
  return DrawScaled(source, x, y, scaleX, scaleY, transparent, mirror == 1);
}

int CBArray::DotPatternBox(int x, int y, int columns, int rows, const void* value,
                           unsigned char columnGap, unsigned char rowGap,
                           unsigned char columnOffset, unsigned char rowOffset) {
  if (!value || !cells_ || columns < 1 || rows < 1 || x < 0 || y < 0 ||
      static_cast<std::int64_t>(x) + columns > width_ ||
      static_cast<std::int64_t>(y) + rows > height_)
    return 0;
  for (int r = rowOffset; r < rows; r += rowGap + 1)
    for (int c = columnOffset; c < columns; c += columnGap + 1) PutCell(value, x + c, y + r);
  return 1;
}

int CBArray::DotPatternBoxScaled(int x, int y, int columns, int rows, const void* value,
                                 unsigned char columnGap, unsigned char rowGap,
                                 unsigned char columnOffset, unsigned char rowOffset,
                                 float scaleX, float scaleY) {
  int spanX = 0, spanY = 0;
  if (!value || !cells_ || columns < 1 || rows < 1 || !ToCell(scaleX * static_cast<float>(columns), &spanX) ||
      !ToCell(scaleY * static_cast<float>(rows), &spanY) || !SpanFits(x, spanX, width_) ||
      !SpanFits(y, spanY, height_))
    return 0;
  const int bw = BlockSide(scaleX), bh = BlockSide(scaleY);
  // Each row and column of cells once: the dots between land on it too.
  for (std::int64_t r = rowOffset; r < rows; r = NextDotCell(scaleY, r, rowGap + 1, rows)) {
    const int oy = DotCell(scaleY, r);
    for (std::int64_t c = columnOffset; c < columns; c = NextDotCell(scaleX, c, columnGap + 1, columns)) {
      const int ox = DotCell(scaleX, c);
      // A dot block may reach past a box whose scale is below 1: clipped.
      for (int dy = 0; dy < bh; ++dy)
        for (int dx = 0; dx < bw; ++dx) PutCellClipped(value, x + ox + dx, y + oy + dy);
    }
  }
  return 1;
}

}  // namespace orvel
