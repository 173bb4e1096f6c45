// Print and input facade over the current text display and its key input.
// While no display is current, output goes to the capture (text_output).
#include "framework/text_facade.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/key_input.h"
#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/text_output.h"

namespace orvel {

char gFormatBuffer[kFormatBufferSize];
char gInputBuffer[kInputBufferSize];
unsigned char gDebugMessages = 0;
CTextDisplay* gCurrentDisplay = nullptr;
CKeyInput* gCurrentKeyInput = nullptr;

namespace {

constexpr int kMaxInputLine = static_cast<int>(kInputBufferSize) - 1;
constexpr const char kPausePrompt[] = "[Press any key to continue]";
constexpr int kPausePromptLength = sizeof kPausePrompt - 1;

// Formats into the caller's local buffer (cut at its size) and keeps a copy
// in gFormatBuffer. The caller prints its own copy: a print can pause and
// dispatch messages that format again before the text is written.
void FormatLocal(char (&local)[kFormatBufferSize], const char* format, va_list args) {
  local[0] = '\0';
  if (format) std::vsnprintf(local, sizeof local, format, args);
  std::memcpy(gFormatBuffer, local, sizeof local);
}

enum class Out { kLine, kPart, kClipped, kDebugLine };

int PrintFormatted(Out how, const char* format, va_list args) {
  char local[kFormatBufferSize];
  FormatLocal(local, format, args);
  switch (how) {
    case Out::kLine:
      return OutPrint(gCurrentDisplay, local, 1);
    case Out::kPart:
      return OutPrint(gCurrentDisplay, local, 0);
    case Out::kClipped:
      return OutPrintClipped(gCurrentDisplay, local, 1);
    case Out::kDebugLine: {
      // The prefixed line is cut like any other formatted message.
      char line[kFormatBufferSize] = "DBG: ";
      BoundedCopy(line + 5, sizeof line - 5, local);
      return OutPrint(gCurrentDisplay, line, 1);
    }
  }
  return 1;
}

#define ORVEL_PRINT_FORMATTED(how)                  \
  va_list args;                                     \
  va_start(args, format);                           \
  int result = PrintFormatted(how, format, args);   \
  va_end(args);                                     \
  return result;

// Reads a line and converts it as the standard decimal conversion does;
// false on an empty line.
bool InputNumber(long* value) {
  const char* line = InputLine(kMaxInputLine);
  if (!line[0]) return false;
  errno = 0;
  long v = std::strtol(line, nullptr, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) v = v < 0 ? INT_MIN : INT_MAX;
  *value = v;
  return true;
}

}  // namespace

// --- display selection ---------------------------------------------------------

int InitTextFacade(CKeyInput* keyInput) {
  gCurrentKeyInput = keyInput;
  gCurrentDisplay = keyInput ? keyInput->GetDisplay() : nullptr;
  return 1;
}

int SetTextDisplay(CTextDisplay* display) {
  gCurrentDisplay = display;
  if (gCurrentKeyInput) gCurrentKeyInput->SetDisplay(display);
  return 1;
}

int SwitchTextDisplay(CTextDisplay* display) {
  if (!display) return 0;
  if (display == gCurrentDisplay) return 1;
  if (gCurrentDisplay) {
    gCurrentDisplay->DestroyCaret();
    gCurrentDisplay->BlankRows();
  }
  SetTextDisplay(display);
  display->CreateCaret();
  return 1;
}

CTextDisplay* GetTextDisplay() { return gCurrentDisplay; }
CKeyInput* GetKeyInput() { return gCurrentKeyInput; }

// --- printing ------------------------------------------------------------------

int PrintLine(const char* text) { return OutPrint(gCurrentDisplay, text, 1); }

int PrintLineF(const char* format, ...) {
  ORVEL_PRINT_FORMATTED(Out::kLine)
}

int PrintF(const char* format, ...) {
  ORVEL_PRINT_FORMATTED(Out::kPart)
}

int PrintNewLine() { return OutNewLine(gCurrentDisplay); }
int PrintMultiLine(const char* text) { return OutPrintMultiLine(gCurrentDisplay, text); }
int PrintChar(char character) { return OutPutChar(gCurrentDisplay, character); }

int PrintLineClippedF(const char* format, ...) {
  ORVEL_PRINT_FORMATTED(Out::kClipped)
}

// --- input -----------------------------------------------------------------------

int InputKey() { return gCurrentKeyInput ? gCurrentKeyInput->WaitKey() : 0; }

int InputKeyEcho() {
  int key = InputKey();
  if (key >= 32 && key <= 126) PrintChar(AsChar(key));
  return key;
}

char* InputLine(int maximum) {
  if (maximum < 1 || maximum > kMaxInputLine) maximum = kMaxInputLine;
  gInputBuffer[0] = '\0';
  if (gCurrentKeyInput) gCurrentKeyInput->ReadLine(gInputBuffer, maximum, 0);
  return gInputBuffer;
}

int InputLineDefault(char** out, const char* defaultText) {
  BoundedCopy(gInputBuffer, sizeof gInputBuffer, defaultText ? defaultText : "");
  if (gCurrentKeyInput) {
    gCurrentKeyInput->ReadLine(gInputBuffer, kMaxInputLine, 1);
  } else {
    gInputBuffer[0] = '\0';
  }
  // A line cut short by the window closing was never entered.
  if (!gInputBuffer[0] || IsQuitting()) return 0;
  if (out) *out = gInputBuffer;
  return 1;
}

int InputInt(int* out) {
  long v = 0;
  if (!InputNumber(&v)) return 0;
  if (out) *out = static_cast<int>(v);
  return 1;
}

int InputShort(short* out) {
  long v = 0;
  if (!InputNumber(&v)) return 0;
  // The typed number's low word, read as signed.
  if (out) *out = WrapCast<short>(v);
  return 1;
}

int InputUShort(unsigned short* out) {
  long v = 0;
  if (!InputNumber(&v)) return 0;
  if (out) *out = (v < 0 || v > 65535) ? 0 : CheckedCast<unsigned short>(v);
  return 1;
}

char* GetInputBuffer() { return gInputBuffer; }

int SetAutoPause(int on) {
  if (gCurrentDisplay) gCurrentDisplay->SetAutoPause(on);
  return 1;
}

int GetAutoPause() { return gCurrentDisplay ? gCurrentDisplay->GetAutoPause() : 0; }

// --- questions -------------------------------------------------------------------

int GetYesNo() {
  if (InputKey() == 'Y') {
    PrintLine("YES");
    return 1;
  }
  PrintLine("NO");
  return 0;
}

int WaitYesNo() {
  for (;;) {
    int key = InputKey();
    if (IsQuitting()) return 0;
    if (key == 'Y') {
      PrintLine("YES");
      return 1;
    }
    if (key == 'N') {
      PrintLine("NO");
      return 0;
    }
  }
}

int ConfirmQuit() {
  PrintF("Are you sure you want to quit? ");
  return GetYesNo();
}

int PressAnyKey() {
  // Right after an auto-pause the screen has just been paused.
  if (gCurrentDisplay && gCurrentDisplay->IsPauseFresh()) return 1;
  return TextDisplayPause(gCurrentDisplay);
}

// The pause prompt on one display: shown, a key read, erased again.
int TextDisplayPause(CTextDisplay* display) {
  if (display) {
    display->HideCaret();
    display->EnableCaret(0);
  }
  OutPrint(display, kPausePrompt, 0);
  int key = InputKey();
  OutEraseBack(display, kPausePromptLength);
  if (display) {
    display->EnableCaret(1);
    display->ShowCaret();
  }
  return key == 'Q' ? 2 : 1;
}

// --- debug lines -------------------------------------------------------------------

int ToggleDebugMessages() {
  gDebugMessages = gDebugMessages ? 0 : 1;
  return gDebugMessages;
}

int DbgLog(const char* format, ...) {
  if (!gDebugMessages) return 1;
  ORVEL_PRINT_FORMATTED(Out::kDebugLine)
}

int DbgLogPlain(const char* format, ...) {
  if (!gDebugMessages) return 1;
  ORVEL_PRINT_FORMATTED(Out::kLine)
}

int DbgLogPart(const char* format, ...) {
  if (!gDebugMessages) return 1;
  ORVEL_PRINT_FORMATTED(Out::kPart)
}

int DbgLogEndLine() { return gDebugMessages ? OutNewLine(gCurrentDisplay) : 1; }

}  // namespace orvel
