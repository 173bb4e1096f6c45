// CGameUI: the handlers of the view map (UI mode 4) and the full-window image
// (mode 5), the full-text toggle (F9) and the quick help.
#include "framework/app_window.h"
#include "framework/key_input.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "graphics/screen_image.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "world/game.h"

namespace orvel {

int CGameUI::VMHandler(std::uint32_t message, std::uint64_t wParam) {
  if (!game) return 1;
  if (message == plat::kMsgPaint) {
    // The map buffer is drawn only while the displays are shown, so a repaint does not cover the
    // full-window text; the sidebar is redrawn regardless.
    if (displaysShown && vmDisplay) vmDisplay->DisplayFSBuffer();
    if (sidebar) sidebar->Redraw();
    return 1;
  }
  if (message != plat::kMsgKeyDown) return 1;
  switch (wParam) {
    case plat::kVkSpace: return game->CenterViewMap(0.5f, 0.5f);
    case plat::kVkLeft: return game->ScrollViewMap(-1, 0);
    case plat::kVkUp: return game->ScrollViewMap(0, -1);
    case plat::kVkRight: return game->ScrollViewMap(1, 0);
    case plat::kVkDown: return game->ScrollViewMap(0, 1);
    default:
      // Keys other than space and the arrows close the view map.
      game->CloseViewMap();
      return 1;
  }
}

int CGameUI::ImageHandler(std::uint32_t message, std::uint64_t wParam) {
  if (message == plat::kMsgPaint) {
    if (displaysShown && imageDisplay) imageDisplay->Display();
    if (sidebar) sidebar->Redraw();
  } else if (message == plat::kMsgKeyDown) {
    if (wParam == 'Q' && keyInput && keyInput->IsCtrlDown())
      PostQuit();
    else if (wParam == plat::kVkF12 && game) {
      game->CheatMenu();
      CheckEndMenu();
    }
  }
  return 1;
}

// Returns 0 and changes nothing outside the modes from kModeOverhead to kModeImage, or without a
// game or text display.
int CGameUI::ToggleFullText() {
  if (!game || !uiControl || uiControl->uiMode < CGameUIControl::kModeOverhead ||
      uiControl->uiMode > CGameUIControl::kModeImage || !textDisplay)
    return 0;
  const int on = fullTextMode ? 0 : 1;
  fullTextMode = CheckedCast<unsigned char>(on);
  if (on) {
    // The displays go off before the text takes over the window; on the way back they come on only
    // after the text has returned to its place.
    displaysShown = 0;
    game->SetDisplayOn(0);
  }
  textDisplay->HideCaret();
  // Blanked while the origin is still the old one, before the text moves.
  textDisplay->BlankRows();
  if (on)
    textDisplay->SetOrigin(0, 0);
  else
    textDisplay->SetOrigin(tdX, tdY);
  if (tdAuto) textDisplay->AutoTextSize(tdWidthCap, 0);
  // Follows the resizing, since the pause length is taken from the row count.
  textDisplay->SetPauseLinesFromRows();
  textDisplay->Redraw();
  textDisplay->ShowCaret();
  if (on) {
    game->AnimateDisplays(0);
  } else {
    displaysShown = 1;
    game->SetDisplayOn(1);
    game->AnimateDisplays(1);
    // The full text may have covered the sidebar: the repaint of the mode
    // draws the map and the sidebar again.
    plat::InvalidateWindow(gMainWindow, true);
  }
  return 1;
}

int CGameUI::QuickHelp() {
  if (!game) return 0;
  // Set only when this call turned full text on, so a player already in that mode stays in it. The
  // key press below gives time to read the help before the text shrinks back.
  const int switchedHere = !fullTextMode && ToggleFullText();
  const int shown = game->Help(nullptr);
  if (switchedHere) {
    PressAnyKey();
    ToggleFullText();
  }
  Reprompt();
  return shown ? 1 : 0;
}

}  // namespace orvel
