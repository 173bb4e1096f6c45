// CBArray drawing primitives: cells, lines, fills bounded by a value, blits
// and dot patterns. Each loop is compiled for the cell sizes the engine uses
// (1 to 4 bytes, written and compared as words, a row of a box as one run)
// and once more for every other size (byte for byte): the same cells either way.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "graphics/b_array.h"
#include "graphics/cell_pen.h"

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

// Sets the cell at start, then steps step bytes at a time over at most more
// cells, setting each until one holds the boundary; gives the cells set.
template <class Pen>
std::int64_t FillRun(const Pen& value, const Pen& boundary, unsigned char* start, std::ptrdiff_t step,
                     std::int64_t more) {
  const std::ptrdiff_t bytes = value.Bytes();
  value.Put(start);
  if (more <= 0) return 1;
  if (step == bytes) return 1 + value.template PutUntil<false>(boundary, start + step, more);
  if (step == -bytes) return 1 + value.template PutUntil<true>(boundary, start + step, more);
  std::int64_t n = 0;
  for (; n < more; ++n) {
    start += step;
    if (boundary.Is(start)) break;
    value.Put(start);
  }
  return n + 1;
}

// A box of columns x rows cells from first, each row a run; gives the cells.
template <class Pen>
std::uint64_t PutBox(const Pen& pen, unsigned char* first, std::ptrdiff_t rowBytes, std::int64_t columns,
                     std::int64_t rows) {
  for (std::int64_t row = 0; row < rows; ++row) pen.PutRun(first + row * rowBytes, columns);
  return static_cast<std::uint64_t>(columns * rows);
}

// Where one column's run of a vertical fill starts.
struct ColumnStart {
  int x, y;
};

// Columns running from one row to the next, as spans [first, end) in order.
using ColumnSpans = std::vector<std::pair<int, int>>;

void AddSpan(ColumnSpans& spans, int first, int end) {
  if (!spans.empty() && spans.back().second == first)
    spans.back().second = end;
  else
    spans.emplace_back(first, end);
}

// The runs of a vertical fill, one a column, swept a row at a time toward
// the last row (back: row 0): on each row the columns still running are
// tested and set as runs along the row, so the fill reads and writes the
// cells in the order they are stored instead of a row's width apart. Each
// run stays in its own column, and no two runs share one, so the order in
// which their cells are visited does not change what is set: each start
// cell is set, then each cell after it until one holds the boundary or the
// edge is reached. starts are in column order; gives the cells set.
template <class Pen>
std::int64_t SweepColumns(const Pen& value, const Pen& boundary, unsigned char* cells, int width, int height,
                          std::vector<ColumnStart>& starts, bool back) {
  std::stable_sort(starts.begin(), starts.end(),
                   [back](const ColumnStart& a, const ColumnStart& b) { return back ? a.y > b.y : a.y < b.y; });
  const std::ptrdiff_t bytes = value.Bytes(), rowBytes = bytes * width;
  auto at = [&](int x, int y) { return cells + y * rowBytes + x * bytes; };
  ColumnSpans running, next, joined;
  std::int64_t written = 0;
  std::size_t pending = 0;
  int row = starts.empty() ? 0 : starts.front().y;
  while (pending < starts.size() || !running.empty()) {
    if (running.empty()) row = starts[pending].y;
    next.clear();
    for (auto [first, end] : running) {
      // A column whose cell holds the boundary stops; the others go on.
      for (int x = first; x < end;) {
        const auto n = static_cast<int>(value.template PutUntil<false>(boundary, at(x, row), end - x));
        if (n > 0) AddSpan(next, x, x + n);
        written += n;
        x += n + 1;
      }
    }
    // The columns that start on this row join from the next one on.
    joined.clear();
    std::size_t kept = 0;
    for (; pending < starts.size() && starts[pending].y == row; ++pending) {
      const int x = starts[pending].x;
      value.Put(at(x, row));
      ++written;
      for (; kept < next.size() && next[kept].first < x; ++kept) AddSpan(joined, next[kept].first, next[kept].second);
      AddSpan(joined, x, x + 1);
    }
    for (; kept < next.size(); ++kept) AddSpan(joined, next[kept].first, next[kept].second);
    running.swap(joined);
    row += back ? -1 : 1;
    if (row < 0 || row >= height) break;
  }
  return written;
}

}  // namespace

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
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen pen(value, cellBytes_);
    std::uint64_t written = 0;
    for (int major = major1; major <= major2; ++major, minor += slope) {
      int at = 0;
      if (!ToCell(minor, cut, &at)) continue;
      const int x = alongY ? at : major, y = alongY ? major : at;
      if (!Contains(x, y)) continue;
      pen.Put(CellAt(x, y));
      ++written;
    }
    return written;
  });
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
  if (x2 < x1) return 1;
  WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    Pen(value, cellBytes_).PutRun(CellAt(x1, y), x2 - x1 + 1);
  });
  cellsWritten_ += static_cast<std::uint64_t>(x2 - x1 + 1);
  return 1;
}

int CBArray::DrawVLine(const void* value, int x, int y1, int y2) {
  if (!value || !cells_ || !Contains(x, y1) || !Contains(x, y2)) return 0;
  WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen pen(value, cellBytes_);
    for (int y = y1; y <= y2; ++y) pen.Put(CellAt(x, y));
  });
  if (y2 >= y1) cellsWritten_ += static_cast<std::uint64_t>(y2 - y1 + 1);
  return 1;
}

int CBArray::FillBox(const void* value, int x1, int y1, int x2, int y2) {
  if (!value || !cells_ || !Contains(x1, y1) || !Contains(x2, y2)) return 0;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen pen(value, cellBytes_);
    // Rows as wide as the array lie end to end: one run for them all.
    if (x1 == 0 && x2 == width_ - 1) {
      pen.PutRun(CellAt(0, y1), std::int64_t{width_} * (y2 - y1 + 1));
      return;
    }
    PutBox(pen, CellAt(x1, y1), RowBytes(), x2 - x1 + 1, y2 - y1 + 1);
  });
  cellsWritten_ += static_cast<std::uint64_t>(x2 - x1 + 1) * static_cast<std::uint64_t>(y2 - y1 + 1);
  return 1;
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
  const bool back = towardZero != 0;
  // A run moves one cell along its column (a row's width of bytes) or its row.
  const std::ptrdiff_t step = (byColumn ? RowBytes() : cellBytes_) * (back ? -1 : 1);
  const int runSide = byColumn ? height_ : width_;
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen fill(value, cellBytes_), stop(boundary, cellBytes_);
    // Cells of the sizes the engine uses fill their columns a row at a
    // time; the others a column at a time.
    constexpr bool kSweep = !std::is_same_v<Pen, ByteCellPen>;
    std::vector<ColumnStart> starts;
    std::int64_t written = 0;
    for (int major = major1; major <= major2; ++major, minor += slope) {
      int at = 0;
      if (!ToCell(minor, truncate == 1, &at)) continue;
      int x = byColumn ? major : at, y = byColumn ? at : major;
      if (!Contains(x, y)) continue;
      if (kSweep && byColumn)
        starts.push_back({x, y});
      else
        written += FillRun(fill, stop, CellAt(x, y), step, back ? at : runSide - 1 - at);
    }
    if (!starts.empty()) written += SweepColumns(fill, stop, cells_, width_, height_, starts, back);
    return static_cast<std::uint64_t>(written);
  });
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
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen fill(value, cellBytes_), stop(boundary, cellBytes_);
    std::int64_t written = 0;
    // Mode 0 fills toward the last column, 2 that way and then back toward
    // column 0, every other mode toward column 0. The start cell is always set.
    if (mode == 0 || mode == 2)
      for (int y = y1; y <= y2; ++y) written += FillRun(fill, stop, CellAt(x, y), cellBytes_, width_ - 1 - x);
    if (mode != 0)
      for (int y = y1; y <= y2; ++y) written += FillRun(fill, stop, CellAt(x, y), -cellBytes_, x);
    return static_cast<std::uint64_t>(written);
  });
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
  // The source columns whose target column lies inside: one copy a row.
  const std::int64_t left = std::max<std::int64_t>(sx1, std::int64_t{sx1} - x);
  const std::int64_t right = std::min<std::int64_t>(sx2, std::int64_t{sx1} - x + width_ - 1);
  if (left > right) return 1;
  const auto rowBytes = static_cast<std::size_t>((right - left + 1) * cellBytes_);
  const int tx = static_cast<int>(x + (left - sx1));
  for (int j = sy1; j <= sy2; ++j) {
    std::int64_t ty = static_cast<std::int64_t>(y) + (j - sy1);
    if (ty < 0 || ty >= height_) continue;
    std::memcpy(CellAt(tx, static_cast<int>(ty)), source.CellAt(static_cast<int>(left), j), rowBytes);
    cellsWritten_ += static_cast<std::uint64_t>(right - left + 1);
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
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    std::uint64_t written = 0;
    const unsigned char none[4] = {};  // read only with a key
    const Pen key(transparent ? transparent : none, cellBytes_);
    // The cells of this array that source cell index covers along one side,
    // cut to [0, limit); false when none.
    const auto span = [](float scale, int index, int origin, int side, int limit, std::int64_t* lo,
                         std::int64_t* hi) {
      int offset = 0;
      if (!ToCell(scale * static_cast<float>(index), &offset)) return false;
      const std::int64_t start = static_cast<std::int64_t>(origin) + offset;
      *lo = std::max<std::int64_t>(start, 0);
      *hi = std::min<std::int64_t>(start + side, limit);
      return *lo < *hi;
    };
    for (int j = 0; j < source.height_; ++j) {
      std::int64_t rowLo = 0, rowHi = 0;
      if (!span(scaleY, j, y, bh, height_, &rowLo, &rowHi)) continue;
      for (int i = 0; i < source.width_; ++i) {
        const unsigned char* cell = source.CellAt(mirrored ? source.width_ - 1 - i : i, j);
        if (transparent && key.Is(cell)) continue;
        std::int64_t colLo = 0, colHi = 0;
        if (!span(scaleX, i, x, bw, width_, &colLo, &colHi)) continue;
        written += PutBox(Pen(cell, cellBytes_), CellAt(static_cast<int>(colLo), static_cast<int>(rowLo)), RowBytes(),
                          colHi - colLo, rowHi - rowLo);
      }
    }
    return written;
  });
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
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen pen(value, cellBytes_);
    std::uint64_t written = 0;
    for (int r = rowOffset; r < rows; r += rowGap + 1) {
      // Dots without gaps between them make one run.
      if (columnGap == 0) {
        if (columnOffset >= columns) continue;
        pen.PutRun(CellAt(x + columnOffset, y + r), columns - columnOffset);
        written += static_cast<std::uint64_t>(columns - columnOffset);
        continue;
      }
      for (int c = columnOffset; c < columns; c += columnGap + 1, ++written) pen.Put(CellAt(x + c, y + r));
    }
    return written;
  });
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
  cellsWritten_ += WithCellPen(cellBytes_, [&](auto kind) {
    using Pen = typename decltype(kind)::type;
    const Pen pen(value, cellBytes_);
    std::uint64_t written = 0;
    // Each row and column of cells once: the dots between land on it too.
    for (std::int64_t r = rowOffset; r < rows; r = NextDotCell(scaleY, r, rowGap + 1, rows)) {
      const std::int64_t top = std::int64_t{y} + DotCell(scaleY, r);
      // A dot block may reach past a box whose scale is below 1: clipped.
      const std::int64_t rowLo = std::max<std::int64_t>(top, 0), rowHi = std::min<std::int64_t>(top + bh, height_);
      if (rowLo >= rowHi) continue;
      for (std::int64_t c = columnOffset; c < columns; c = NextDotCell(scaleX, c, columnGap + 1, columns)) {
        const std::int64_t left = std::int64_t{x} + DotCell(scaleX, c);
        const std::int64_t colLo = std::max<std::int64_t>(left, 0), colHi = std::min<std::int64_t>(left + bw, width_);
        if (colLo >= colHi) continue;
        written += PutBox(pen, CellAt(static_cast<int>(colLo), static_cast<int>(rowLo)), RowBytes(), colHi - colLo,
                          rowHi - rowLo);
      }
    }
    return written;
  });
  return 1;
}

}  // namespace orvel
