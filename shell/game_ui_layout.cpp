// Placing the overhead display, the main text display and the sidebar from
// the frame size, the scale and the window.
#include "framework/text_facade.h"
#include "shell/game_ui.h"

namespace orvel {

int CGameUI::TextAutoPosition() {
  int frameWidth = 0, frameHeight = 0;
  if (!OHFrameSize(&frameWidth, &frameHeight)) {
    PrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  tdMapY = screenY + (screenRows * frameHeight + 1) * scale;
  if (tdAuto) {
    tdY = tdMapY;
    if (textDisplay) textDisplay->SetOrigin(tdX, tdY);
  }
  return 1;
}

int CGameUI::TDSBAutoPosition() {
  if (!sbAuto) return 1;
  if (!sidebar) return 1;
  int clientWidth = 0;
  if (!GetClientSize(&clientWidth, nullptr)) {
    PrintLine("ERROR (TDSBAutoPosition): Could not get screen size");
    return 0;
  }
  sbY = tdMapY;
  sbAutoX = sbX = clientWidth - sbColumns * sidebar->CharWidth();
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
  int a = static_cast<int>(screenWidth * scaleRatioX / frameWidth);
  int b = static_cast<int>(screenHeight * scaleRatioY / frameHeight);
  int chosen = (a != 0 && a < b) ? a : b;
  if (chosen != 0) scale = chosen;
  return 1;
}

int CGameUI::SetPosition() {
  int frameWidth = 0, frameHeight = 0;
  if (!OHFrameSize(&frameWidth, &frameHeight)) {
    // The original wording of this message names TextAutoPosition.
    PrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    PrintLine("ERROR (SetPosition): Could not get screen size");
    return 0;
  }
  mapPixelWidth = scale * screenColumns * frameWidth;
  mapPixelHeight = scale * screenRows * frameHeight;
  if (screenRelX >= 0)
    screenX = static_cast<std::int32_t>((clientWidth - mapPixelWidth) * screenRelX);
  if (screenRelY >= 0)
    screenY = static_cast<std::int32_t>((clientHeight - mapPixelHeight) * screenRelY);
  return 1;
}

int CGameUI::GetDisplayPosition(int* x, int* y, int width, int height) {
  if (mapPixelWidth == 0 || mapPixelHeight == 0) {
    PrintLine("ERROR (GetDisplayPosition): MD size not set");
    return 0;
  }
  int px = screenX + (mapPixelWidth - width) / 2;
  int py = screenY + (mapPixelHeight - height) / 2;
  if (x) *x = px < 0 ? 0 : px;
  if (y) *y = py < 0 ? 0 : py;
  return 1;
}

}  // namespace orvel
