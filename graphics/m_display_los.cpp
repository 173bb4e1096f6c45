// CMDisplay: line-of-sight shadows and the benchmark menu.
#include <cstdio>

#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/tile.h"

namespace orvel {

namespace {

int Direction(int from, int to) { return from < to ? 1 : from > to ? -1 : 0; }

// Whether the walk from start in direction step has passed end before it began.
bool Beyond(int start, int end, int step) { return (step > 0 && start > end) || (step < 0 && start < end); }

}  // namespace

void CMDisplay::ShadowSector(int a, int b, int c, int d) {
  ShadowWalk(a, b, c, d, Direction(a, c), Direction(b, d));
}

// Walks outward from the viewer, and each blocked tile blanks the whole rectangle beyond it up to
// the screen's edges. On a 15 x 11 screen with steps 1 and -1, a blocked tile at column 7, row 4
// blanks columns 8 to 14 of rows 0 to 3. A step of 0 sets no limit on its axis, so a straight walk
// upward blanks the rows above at full width. Blanked cells lose their tile, so a wall in shadow
// casts none itself.
void CMDisplay::ShadowWalk(int a, int b, int c, int d, int columnStep, int rowStep) {
  // Without this test a walk that starts past its end would never meet it and would not stop
  // there.
  if (!stMap_ || Beyond(a, c, columnStep) || Beyond(b, d, rowStep)) return;
  EnsureFrameMap();
  int left = 0, top = 0, right = columns_ - 1, bottom = rows_ - 1;
  for (int y = b;; y += rowStep) {
    for (int x = a;; x += columnStep) {
      const CTile* tile = OnScreen(x, y) ? tiles_[Cell(x, y)] : nullptr;
      if (tile && tile->viewClass == kViewBlocked) {
        if (columnStep > 0) left = x + 1;
        if (columnStep < 0) right = x - 1;
        if (rowStep > 0) top = y + 1;
        if (rowStep < 0) bottom = y - 1;
        BlankCells(left, top, right, bottom);
      }
      if (x == c || columnStep == 0) break;
    }
    if (y == d || rowStep == 0) break;
  }
}

// Shadows from the centre cell in eight sectors that stop one cell short of the edges, as a
// blocked tile on the outermost cells has nothing behind it. Only the screen arrays change;
// drawing is left to the caller.
int CMDisplay::ApplyLOS() {
  if (!stMap_) return 0;
  const int cc = centerColumn_, cr = centerRow_;
  const int east = columns_ - 2, south = rows_ - 2;
  // Each sector keeps its own direction, so on a small display a one-cell
  // sector shadows away from the centre instead of over it.
  ShadowWalk(cc, cr - 1, cc, 1, 0, -1);
  ShadowWalk(cc + 1, cr - 1, east, 1, 1, -1);
  ShadowWalk(cc + 1, cr, east, cr, 1, 0);
  ShadowWalk(cc + 1, cr + 1, east, south, 1, 1);
  ShadowWalk(cc, cr + 1, cc, south, 0, 1);
  ShadowWalk(cc - 1, cr + 1, 1, south, -1, 1);
  ShadowWalk(cc - 1, cr, 1, cr, -1, 0);
  ShadowWalk(cc - 1, cr - 1, 1, 1, -1, -1);
  return 1;
}

int CMDisplay::ApplyLOSFrom(int a, int b) {
  if (!stMap_ || !OnScreen(a, b)) return 0;
  const int lastColumn = columns_ - 1, lastRow = rows_ - 1;
  const bool nearBottom = b >= rows_ - 2;
  // With the viewer in row 1 only row 0 lies above, and a blocked tile there has nothing to
  // shadow, so the upward walks are skipped. The tests for the other edges follow the same
  // reasoning.
  if (b > 1) ShadowWalk(a, b - 1, a, 0, 0, -1);
  if (a < columns_ - 2) {
    if (b > 1) ShadowWalk(a + 1, b - 1, lastColumn, 0, 1, -1);
    ShadowWalk(a + 1, b, lastColumn, b, 1, 0);
    if (!nearBottom) ShadowWalk(a + 1, b + 1, lastColumn, lastRow, 1, 1);
  }
  if (!nearBottom) ShadowWalk(a, b + 1, a, lastRow, 0, 1);
  if (a > 1) {
    if (!nearBottom) ShadowWalk(a - 1, b + 1, 0, lastRow, -1, 1);
    ShadowWalk(a - 1, b, 0, b, -1, 0);
    if (b > 1) ShadowWalk(a - 1, b - 1, 0, 0, -1, -1);
  }
  return 1;
}

int CMDisplay::UIBenchmark() {
  for (;;) {
    PrintLine("*** CMDisplay Benchmarks ***");
    PrintLine("1) CreateSTMap");
    PrintLine("2) CreateSFMap");
    PrintLine("3) Display");
    PrintLine("4) FS buffer");
    PrintLine("5) FSB display test");
    PrintF("Choice: ");
    int choice = 0;
    if (!InputInt(&choice) || choice == 0) return 1;
    PrintF("Iterations: ");
    int iterations = 0;
    if (!InputInt(&iterations)) iterations = 0;
    char start[64], end[64];
    FormatLocalTime(start, sizeof start);
    int result = 1;
    if (choice == 5) {
      // Animation is held off and the mode switched on for this test; both are put back
      // afterwards, also when a step failed.
      const int animation = animation_, mode = fsbMode_;
      animation_ = 0;
      if (!SetFSBMode(1)) {
        PrintLine("ERROR (UIBenchmark): SetFSBMode failed");
        result = 0;
      } else if (!RenderFSBuffer()) {
        PrintLine("ERROR (UIBenchmark): RenderFSBuffer failed");
        result = 0;
      } else {
        // The buffer is rendered once beforehand, so the loop times only the display.
        for (int i = 0; i < iterations; ++i) DisplayFSBuffer();
      }
      animation_ = CheckedCast<std::uint8_t>(animation);
      SetFSBMode(mode);
    } else {
      for (int i = 0; i < iterations; ++i) {
        switch (choice) {
          case 1: CreateSTMap(); break;
          case 2: CreateSFMap(); break;
          case 3: Display(); break;
          case 4: RenderFSBuffer(); break;
          default: break;
        }
      }
    }
    FormatLocalTime(end, sizeof end);
    PrintLineF("Start time: %s", start);
    PrintLineF("End time: %s", end);
    if (!result) return 0;
  }
}

}  // namespace orvel
