// Placing the overhead display, the main text display and the sidebar from
// the frame size, the scale and the window.
#include <cstdint>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array_set.h"
#include "shell/game_ui.h"

namespace orvel {

// Returns 0 and leaves both outputs untouched when there is no frame set, so the callers below
// print their own error line.
int CGameUI::OHFrameSize(int* width, int* height) const {
  if (!ohFrameSet) return 0;
  int cellBytes = 0;
  ohFrameSet->GetFrameSize(width, height, &cellBytes);
  return 1;
}

// Uses screenY and scale, so TileRationScale and SetPosition have to run first when they are to
// affect the result. With screenY 10, 5 rows of 32 pixels and scale 2, tdMapY is 10 + (160 + 1) *
// 2 = 332, one scaled pixel below the map. tdMapY is set even when tdAuto is off, because
// TDSBAutoPosition reads it.
int CGameUI::TextAutoPosition() {
  int frameWidth = 0, frameHeight = 0;
  if (!OHFrameSize(&frameWidth, &frameHeight)) {
    PrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  // Summed wide: a frame of any size the loader takes keeps the place in int.
  tdMapY = SaturateCast<int>(screenY + (std::int64_t{screenRows} * frameHeight + 1) * scale);
  if (tdAuto) {
    tdY = tdMapY;
    if (textDisplay) textDisplay->SetOrigin(tdX, tdY);
  }
  return 1;
}

// Takes its y from tdMapY, so TextAutoPosition must have run for the current layout. A sidebar
// that is absent or placed by hand counts as success.
int CGameUI::TDSBAutoPosition() {
  if (!sbAuto) return 1;
  if (!sidebar) return 1;
  int clientWidth = 0;
  if (!GetClientSize(&clientWidth, nullptr)) {
    PrintLine("ERROR (TDSBAutoPosition): Could not get screen size");
    return 0;
  }
  sbY = tdMapY;
  // Flush with the right edge: a client width of 800 and 20 columns of 8 pixels give 800 - 160 =
  // 640.
  sbAutoX = sbX = SaturateCast<int>(clientWidth - std::int64_t{sbColumns} * sidebar->CharWidth());
  sidebar->SetOrigin(sbX, sbY);
  return 1;
}

int CGameUI::TileRationScale() {
  int frameWidth = 0, frameHeight = 0;
  if (!OHFrameSize(&frameWidth, &frameHeight)) {
    PrintLine("ERROR (TileRationScale): Frameset not created");
    return 0;
  }
  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(&screenWidth, &screenHeight);
  // Guards the divisions below; the scale stays as it was and the call still succeeds.
  if (frameWidth <= 0 || frameHeight <= 0) return 1;
  int a = TruncateToInt(static_cast<float>(screenWidth) * scaleRatioX / static_cast<float>(frameWidth));
  int b = TruncateToInt(static_cast<float>(screenHeight) * scaleRatioY / static_cast<float>(frameHeight));
  // Each candidate is the whole scale at which one tile takes its ratio of the screen. For a 1024
  // x 768 screen, ratios of 0.1 and 32-pixel frames, a is 3 and b is 2, so 2 is chosen. Ratios of
  // 0, the reset values, give 0 and keep the configured scale.
  int chosen = (a != 0 && a < b) ? a : b;
  if (chosen != 0) scale = chosen;
  return 1;
}

int CGameUI::SetPosition() {
  int frameWidth = 0, frameHeight = 0;
  if (!OHFrameSize(&frameWidth, &frameHeight)) {
    // Same wording as TextAutoPosition's message.
    PrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    PrintLine("ERROR (SetPosition): Could not get screen size");
    return 0;
  }
  mapPixelWidth = SaturateCast<int>(std::int64_t{scale} * screenColumns * frameWidth);
  mapPixelHeight = SaturateCast<int>(std::int64_t{scale} * screenRows * frameHeight);
  // The relative position is a share of the space left beside the map: with 800 pixels, a map of
  // 320 and 0.5, screenX is 240. A negative value keeps the absolute position.
  if (screenRelX >= 0)
    screenX = TruncateToInt(static_cast<float>(std::int64_t{clientWidth} - mapPixelWidth) * screenRelX);
  if (screenRelY >= 0)
    screenY = TruncateToInt(static_cast<float>(std::int64_t{clientHeight} - mapPixelHeight) * screenRelY);
  return 1;
}

// Centres a box of the given size over the map, so SetPosition must have filled the map's pixel
// size. A map 320 wide at screenX 240 puts a box 100 wide at 240 + 110 = 350. A box that would
// start left of or above the window is moved to 0.
int CGameUI::GetDisplayPosition(int* x, int* y, int width, int height) {
  if (mapPixelWidth == 0 || mapPixelHeight == 0) {
    PrintLine("ERROR (GetDisplayPosition): MD size not set");
    return 0;
  }
  const int px = SaturateCast<int>(screenX + (std::int64_t{mapPixelWidth} - width) / 2);
  const int py = SaturateCast<int>(screenY + (std::int64_t{mapPixelHeight} - height) / 2);
  if (x) *x = px < 0 ? 0 : px;
  if (y) *y = py < 0 ? 0 : py;
  return 1;
}

}  // namespace orvel
