// Print and input facade. Until a text display is current, output is kept in
// a capture that tests and tools read.
#include "framework/text_facade.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace orvel {

char gFormatBuffer[kFormatBufferSize];
char gInputBuffer[kInputBufferSize];
unsigned char gDebugMessages = 0;

namespace {

CTextDisplay* gCurrentDisplay = nullptr;
CKeyInput* gCurrentKeyInput = nullptr;
std::vector<std::string> gCaptured;
std::string gCapturedPartial;

void CaptureText(const char* text, bool lineEnd) {
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      gCaptured.push_back(gCapturedPartial);
      gCapturedPartial.clear();
    } else {
      gCapturedPartial += *p;
    }
  }
  if (lineEnd) {
    gCaptured.push_back(gCapturedPartial);
    gCapturedPartial.clear();
  }
}

int Emit(const char* text, bool lineEnd) {
  CaptureText(text ? text : "", lineEnd);
  return 1;
}

// Formats into a local buffer first: a print may pause and dispatch messages
// before its text is written.
int EmitFormatted(bool lineEnd, const char* format, va_list args) {
  char local[kFormatBufferSize];
  if (!format) {
    local[0] = '\0';
  } else {
    std::vsnprintf(local, sizeof local, format, args);
  }
  std::memcpy(gFormatBuffer, local, sizeof local);
  return Emit(local, lineEnd);
}

}  // namespace

int InitTextFacade(CKeyInput* keyInput) {
  gCurrentKeyInput = keyInput;
  return 1;
}
int SetTextDisplay(CTextDisplay* display) {
  gCurrentDisplay = display;
  return 1;
}
int SwitchTextDisplay(CTextDisplay* display) {
  if (!display) return 0;
  gCurrentDisplay = display;
  return 1;
}
CTextDisplay* GetTextDisplay() { return gCurrentDisplay; }
CKeyInput* GetKeyInput() { return gCurrentKeyInput; }

int PrintLine(const char* text) { return Emit(text, true); }
int PrintLineF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(true, format, args);
  va_end(args);
  return r;
}
int PrintF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(false, format, args);
  va_end(args);
  return r;
}
int PrintNewLine() { return Emit("", true); }
int PrintMultiLine(const char* text) { return Emit(text, true); }
int PrintChar(char character) {
  char s[2] = {character, 0};
  return Emit(s, false);
}
int PrintLineClippedF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int r = EmitFormatted(true, format, args);
  va_end(args);
  return r;
}

int InputKey() { return 0; }
int InputKeyEcho() { return 0; }
char* InputLine(int) {
  gInputBuffer[0] = '\0';
  return gInputBuffer;
}
int InputLineDefault(char**, const char*) { return 0; }
int InputInt(int*) { return 0; }
int InputShort(short*) { return 0; }
int InputUShort(unsigned short*) { return 0; }
char* GetInputBuffer() { return gInputBuffer; }
int SetAutoPause(int) { return 1; }
int GetAutoPause() { return 0; }

int GetYesNo() {
  PrintLine("NO");
  return 0;
}
int WaitYesNo() { return 0; }
int ConfirmQuit() {
  PrintF("Are you sure you want to quit? ");
  return GetYesNo();
}
int PressAnyKey() { return 1; }
int TextDisplayPause(CTextDisplay*) { return 1; }

int ToggleDebugMessages() {
  gDebugMessages = gDebugMessages ? 0 : 1;
  return gDebugMessages;
}

#define ORVEL_DEBUG_PRINT(prefix, lineEnd)                  \
  if (!gDebugMessages) return 1;                            \
  char local[kFormatBufferSize];                            \
  va_list args;                                             \
  va_start(args, format);                                   \
  std::vsnprintf(local, sizeof local, format, args);        \
  va_end(args);                                             \
  if (prefix) {                                             \
    char line[kFormatBufferSize + 8];                       \
    std::snprintf(line, sizeof line, "DBG: %s", local);     \
    return Emit(line, lineEnd);                             \
  }                                                         \
  return Emit(local, lineEnd);

int DbgLog(const char* format, ...) { ORVEL_DEBUG_PRINT(true, true) }
int DbgLogPlain(const char* format, ...) { ORVEL_DEBUG_PRINT(false, true) }
int DbgLogPart(const char* format, ...) { ORVEL_DEBUG_PRINT(false, false) }
int DbgLogEndLine() { return gDebugMessages ? Emit("", true) : 1; }

int UtilityBenchmarks() { return 1; }

std::vector<std::string> TakeCapturedLines() {
  std::vector<std::string> out;
  out.swap(gCaptured);
  return out;
}
std::string CapturedPartialLine() { return gCapturedPartial; }

}  // namespace orvel
