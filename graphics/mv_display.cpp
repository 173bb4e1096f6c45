// CMVDisplay: set-up, the map and the position, showing the render buffer,
// the animation, the benchmark and "VConfig.dat".
#include "graphics/mv_display.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/data_file_reader.h"
#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/operand_words.h"
#include "graphics/screen_image.h"
#include "graphics/tile_map.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"

namespace orvel {

CMVDisplay::CMVDisplay() = default;
CMVDisplay::~CMVDisplay() = default;

int CMVDisplay::SetRenderSize(int width, int height) {
  // The render buffer exists once Init has succeeded, so it serves as the "set up" mark here and
  // in the next setters. The buffer takes its size from these fields in Init, and a later change
  // would make GetRenderSize disagree with it.
  if (renderBuffer_ || width <= 0 || height <= 0 || width > kMaxRenderSide ||
      height > kMaxRenderSide)
    return 0;
  renderWidth_ = width;
  renderHeight_ = height;
  return 1;
}

int CMVDisplay::SetRows(int n) {
  // rows_ is also the stride in ViewIndex and sizes the view arrays in Init. Raising it afterwards
  // would index past their end.
  if (renderBuffer_ || n <= 0 || n > kMaxRows) return 0;
  rows_ = n;
  return 1;
}

namespace {
bool OffsetInRange(int v) { return v >= 0 && v <= CMVDisplay::kMaxRenderSide; }
}  // namespace

int CMVDisplay::SetRenderOffset(int x, int y) {
  // Both values are checked before either is stored, so a refused call changes nothing.
  if (renderBuffer_ || !OffsetInRange(x) || !OffsetInRange(y)) return 0;
  renderOffsetX_ = x;
  renderOffsetY_ = y;
  return 1;
}

int CMVDisplay::SetStepOffset(int x, int y) {
  if (renderBuffer_ || !OffsetInRange(x) || !OffsetInRange(y)) return 0;
  stepOffsetX_ = x;
  stepOffsetY_ = y;
  return 1;
}

int CMVDisplay::SetBackground(std::uint8_t mode, std::uint16_t id) {
  // Id 0 names nothing: no background beyond black.
  backgroundMode_ = (mode == kFPBackFrame || mode == kFPBackTile) && id == 0 ? kFPBackNone : mode;
  // This setter does not look at the render buffer, so the background may change after Init as
  // well. A frame or tile mode with id 0 is stored as kFPBackNone, and the call still returns 1.
  backgroundId_ = id;
  return 1;
}

int CMVDisplay::Init(int x, int y, int scale) {
  screenX_ = x;
  screenY_ = y;
  scale_ = scale > 0 ? scale : 1;
  centerColumn_ = columns_ / 2;
  // One cell per column and row: the default 3 columns and 12 rows give 36. The trailing "()" in
  // the allocations sets the cells to 0.
  const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  viewTiles_.reset(new (std::nothrow) std::uint16_t[cells]());
  viewOverlays_.reset(new (std::nothrow) std::uint16_t[cells]());
  // The sides are bounded by SetRenderSize, so the byte size is far below 2^31.
  auto buffer = std::unique_ptr<CBArray>(new (std::nothrow) CBArray());
  // The buffer and the renderer are built in locals and moved into the members only when all steps
  // worked. A first Init that fails thus leaves renderBuffer_ null, and the size setters can still
  // be used before another try.
  auto renderer = std::unique_ptr<CVFrameRenderer>(new (std::nothrow) CVFrameRenderer());
  if (!viewTiles_ || !viewOverlays_ || !buffer || !renderer ||
      GridBytes(renderWidth_, renderHeight_, 4) < 0 || !buffer->Init(renderWidth_, renderHeight_, 4) ||
      !renderer->SetTarget(buffer.get()))
    return 0;
  // Passes on a frame set given before Init; SetVSets does the same for one given later, so the
  // two calls may come in either order.
  renderer->SetVFrameSet(vFrameSet_);
  renderBuffer_ = std::move(buffer);
  renderer_ = std::move(renderer);
  return 1;
}

int CMVDisplay::SetVSets(CVTileSet* tileSet, CVFrameSet* frameSet) {
  vTileSet_ = tileSet;
  vFrameSet_ = frameSet;
  if (renderer_) renderer_->SetVFrameSet(frameSet);
  return 1;
}

void CMVDisplay::GetRenderSize(int* width, int* height) const {
  if (width) *width = renderWidth_;
  if (height) *height = renderHeight_;
}

int CMVDisplay::SetMap(CTileMap* map) {
  // Cells are read as 16-bit ids, hence the test for 2 bytes each.
  if (!map || !map->cells || !map->cells->GetBuffer() || map->cells->CellBytes() != 2) return 0;
  map_ = map;
  // Points at the array the map owns, so the map must outlive its use here, and SetMap has to be
  // called again if that array is replaced.
  mapCells_ = map->cells.get();
  mapWidth_ = mapCells_->Width();
  mapHeight_ = mapCells_->Height();
  // The width and height must be stored first, as SetPosition checks the start against them. The
  // overlay and the darkness are reset only when the start fits.
  if (!SetPosition(map->startX, map->startY, map->startFacing)) return 0;
  overlay_.Reset();
  dark_ = 0;
  return 1;
}

int CMVDisplay::SetPosition(int x, int y, int facing) {
  // All three values are checked before any is stored. On a map 10 cells wide x may be 0 to 9, and
  // a facing of 4 is refused.
  if (!Inside(x, y) || !((facing >= 0 && facing <= 3) || facing == kNoFacing)) return 0;
  posX_ = x;
  posY_ = y;
  if (facing != kNoFacing) facing_ = SaturateCast<std::uint8_t>(facing);
  return 1;
}

void CMVDisplay::GetPosition(int* x, int* y, int* facing) const {
  if (x) *x = posX_;
  if (y) *y = posY_;
  if (facing) *facing = facing_;
}

int CMVDisplay::Display() {
  return renderBuffer_ ? DisplayCBArray(renderBuffer_.get(), screenX_, screenY_, scale_) : 0;
}

int CMVDisplay::ClearAndDisplay() {
  if (!renderBuffer_) return 0;
  renderBuffer_->Fill(0);
  return Display();
}

int CMVDisplay::FullRedraw() {
  // Each step uses the result of the one before: the view cells, then the frames drawn into the
  // render buffer, then the window. The first failure stops the redraw.
  if (!CreateSTMap()) {
    PrintLine("ERROR (FullRedraw vector): Create screen tile map failed");
    return 0;
  }
  if (!Render()) {
    PrintLine("ERROR (FullRedraw vector): Render failed");
    return 0;
  }
  if (!Display()) {
    PrintLine("ERROR (FullRedraw vector): Display function failed");
    return 0;
  }
  return 1;
}

int CMVDisplay::SetAnimDivisor(int divisor) {
  // 0 must be refused because AnimationTick divides by this value, and the upper limit is what the
  // 16-bit field holds.
  if (divisor <= 0 || divisor > 0xFFFF) return 0;
  animDivisor_ = CheckedCast<std::uint16_t>(divisor);
  return 1;
}

void CMVDisplay::SetAnimStep(int n) {
  // The remainder keeps the sign of n, so a step back from 0 gives -1; adding kAnimSteps turns it
  // into the last step.
  n %= kAnimSteps;
  if (n < 0) n += kAnimSteps;
  animStep_ = n;
}

void CMVDisplay::AnimationTick(unsigned tick) {
  // With a divisor of 3 the ticks 0, 3 and 6 advance the animation and those between do nothing.
  if (!animation_ || tick % animDivisor_ != 0) return;
  AdvanceAnimStep(1);
  // The view cells stay as they are: only the frames of the step change.
  if (Render()) Display();
}

int CMVDisplay::Benchmark() {
  PrintLine("*** CMVDisplay Benchmarks ***");
  PrintLine("1) Render frame");
  PrintLine("2) Full render");
  PrintF("Choice: ");
  int choice = 0;
  if (!InputInt(&choice) || (choice != 1 && choice != 2)) return 1;
  int frame = 0;
  if (choice == 1) {
    PrintF("Frame? ");
    if (!InputInt(&frame)) return 1;
  }
  PrintF("Iterations? ");
  int iterations = 0;
  if (!InputInt(&iterations)) return 1;
  char start[64], end[64];
  FormatLocalTime(start, sizeof start);
  int ok = 1;
  // The first failed draw ends the loop, and so does a missing renderer for choice 1. With 0 or
  // fewer iterations nothing is drawn, and both times are still printed.
  for (int i = 0; ok && i < iterations; ++i)
    // A vector frame's id is a word.
    ok = choice == 1 ? renderer_ && renderer_->DrawVFrameByID(WrapCast<std::uint16_t>(frame),
                                                              renderOffsetX_, renderOffsetY_, 1.0f, 1.0f)
                     : Render();
  if (!ok) {
    PrintLine("ERROR (Benchmark)");
    return 1;
  }
  FormatLocalTime(end, sizeof end);
  PrintLineF("Start time: %s", start);
  PrintLineF("End time: %s", end);
  return 1;
}

namespace {

// One "VConfig.dat" line into the display; false for a value that cannot
// be read or is refused.
bool ApplyConfigLine(CMVDisplay& display, const char* key, const char* value) {
  // A size, offset or row line is good only if all its numbers are read and the setter accepts
  // them.
  int a = 0, b = 0;
  if (std::strcmp(key, "SIZE:") == 0)
    return std::sscanf(value, "%d %d", &a, &b) == 2 && display.SetRenderSize(a, b);
  if (std::strcmp(key, "ROFFSET:") == 0)
    return std::sscanf(value, "%d %d", &a, &b) == 2 && display.SetRenderOffset(a, b);
  if (std::strcmp(key, "SIDE:") == 0)
    return std::sscanf(value, "%d %d", &a, &b) == 2 && display.SetStepOffset(a, b);
  if (std::strcmp(key, "ROWS:") == 0) return std::sscanf(value, "%d", &a) == 1 && display.SetRows(a);
  if (std::strcmp(key, "BORDER:") == 0) {
    const char* p = value;
    std::string word;
    if (!NextWord(p, word)) return false;
    if (word == "NONE") return display.SetBackground(kFPBackNone, 0);
    // A bare number means a frame: "BORDER: 12" equals "BORDER: FRAME 12", while "BORDER: TILE 12"
    // picks the tile. After either word a second word with the id is required.
    std::uint8_t mode = kFPBackFrame;
    if (word == "FRAME" || word == "TILE") {
      mode = word == "TILE" ? kFPBackTile : kFPBackFrame;
      if (!NextWord(p, word)) return false;
    }
    int id = 0;
    if (std::sscanf(word.c_str(), "%d", &id) != 1) return false;
    return display.SetBackground(mode, WrapCast<std::uint16_t>(id));  // the word the file stores
  }
  return true;  // other keys are skipped
}

}  // namespace

int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet) {
  if (!display || dataSet == 0) {
    PrintLine("ERROR (LoadCVMDisplayConfig): Failed");
    return 0;
  }
  const std::string path = "DATA" + std::to_string(dataSet) + "\\VConfig.dat";
  CDataFileReader reader;
  if (!reader.Open(path.c_str())) return 0;
  // Has to run before Init: afterwards the setters behind "SIZE:", "ROFFSET:", "SIDE:" and "ROWS:"
  // return 0, which counts as a bad value and fails the load.
  const bool ok = ForEachKeyword(reader, [&](const char* keyword) {
    const char* rest = reader.ReadRestOfLine();
    return ApplyConfigLine(*display, keyword, rest ? rest : "");
  });
  if (!ok) {
    PrintLine("ERROR (LoadCVMDisplayConfig): Failed");
    return 0;
  }
  return 1;
}

}  // namespace orvel
