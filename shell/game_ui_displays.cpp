// The three text displays of the application object and their fonts.
#include <new>

#include "framework/text_facade.h"
#include "shell/game_ui.h"

namespace orvel {

// Builds the main, full-text and sidebar text displays inside the main window, which must exist
// first. One shared helper places and sizes a display and gives it its buffer; the font follows
// only once that has worked. The font choice is shared state, so creation order matters, and Init
// makes the main display first.
int CGameUI::CreateTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows,
                               int bufferLines) {
  if (!display) return 0;
  display->SetWindow(gMainWindow, x, y);
  display->SetSize(columns, rows);
  return display->InitBuffer(bufferLines);
}

void CGameUI::SetDisplayFont(CTextDisplay* display, int multiplier) {
  if (!display) return;
  // The first display whose font fell back fixes the font of the later ones.
  if (fontNumber != 0)
    display->SetBuiltinFont(fontNumber, multiplier);
  else if (fontSpec)
    display->SetFontSpec(fontSpec.get(), multiplier, &fontNumber);
  else
    display->SetDefaultFont(multiplier, &fontNumber);
}

int CGameUI::CreateMainTextDisplay() {
  textDisplay.reset(new (std::nothrow) CTextDisplay());
  if (!textDisplay) return 0;
  // The key input borrows the display's raw pointer, so the display is made before it and the
  // destructor frees it after.
  keyInput.reset(new (std::nothrow) CKeyInput(textDisplay.get()));
  if (!keyInput) return 0;
  textDisplay->SetTranscriptTag('T');
  if (!CreateTextDisplay(textDisplay.get(), tdX, tdY, tdColumns, tdRows, tdBufferLines)) return 0;
  SetDisplayFont(textDisplay.get(), fontSize);
  if (tdAuto) textDisplay->AutoTextSize(0, 0);
  textDisplay->SetPauseCallback(TextDisplayPause, 0);
  textDisplay->EnableCaret(true);
  textDisplay->CreateCaret();
  // Comes last, so Init reports a failure above in a message box and later ones as printed text.
  InitTextFacade(keyInput.get());
  return 1;
}

int CGameUI::CreateFullText() {
  fullText.reset(new (std::nothrow) CTextDisplay());
  if (!fullText) return 0;
  fullText->SetTranscriptTag('F');
  if (!CreateTextDisplay(fullText.get(), 0, 0, fsColumns, fsRows, fsBufferLines)) return 0;
  SetDisplayFont(fullText.get(), fsFontSize);
  fullText->AutoTextSize(0, 0);
  // On failure the display stays in fullText; Init returns 0 and the destructor frees it.
  if (!fullText->AllocAttributes()) return 0;
  fullText->EnableCaret(true);
  return 1;
}

// The row count doubles as the buffer length: the default 4 rows get 4 lines, while the main
// display's 25 rows get 100.
int CGameUI::CreateSidebar() {
  sidebar.reset(new (std::nothrow) CTextDisplay());
  if (!sidebar) return 0;
  sidebar->SetTranscriptTag('S');
  // Set-up goes on without a sidebar, so a half-made one is not kept.
  if (!CreateTextDisplay(sidebar.get(), sbX, sbY, sbColumns, sbRows, sbRows)) {
    sidebar.reset();
    return 0;
  }
  SetDisplayFont(sidebar.get(), sbFontSize);
  if (!sidebar->AllocAttributes()) {
    sidebar.reset();
    return 0;
  }
  return 1;
}

}  // namespace orvel
