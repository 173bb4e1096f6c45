// The print and input facade: game code prints and reads through these free
// functions, which act on the current text display and its key input.
#pragma once

#include <string>
#include <vector>

#include "framework/limits.h"

namespace orvel {

class CTextDisplay;
class CKeyInput;

extern char gFormatBuffer[kFormatBufferSize];
extern char gInputBuffer[kInputBufferSize];
extern unsigned char gDebugMessages;
// The display every print goes to, and the key input bound to it (borrowed).
extern CTextDisplay* gCurrentDisplay;
extern CKeyInput* gCurrentKeyInput;

// Display selection.
int InitTextFacade(CKeyInput* keyInput);
int SetTextDisplay(CTextDisplay* display);
int SwitchTextDisplay(CTextDisplay* display);
CTextDisplay* GetTextDisplay();
CKeyInput* GetKeyInput();

// Printing. Texts from data files, scripts, plugins and the player go through
// PrintLine / PrintMultiLine, never as a format.
int PrintLine(const char* text);
int PrintLineF(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintF(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintNewLine();
int PrintMultiLine(const char* text);
int PrintChar(char character);
int PrintLineClippedF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Input.
int InputKey();
int InputKeyEcho();
char* InputLine(int maximum);
int InputLineDefault(char** out, const char* defaultText);
int InputInt(int* out);
int InputShort(short* out);
int InputUShort(unsigned short* out);
char* GetInputBuffer();
int SetAutoPause(int on);
int GetAutoPause();

// Questions.
int GetYesNo();
int WaitYesNo();
int ConfirmQuit();
int PressAnyKey();
int TextDisplayPause(CTextDisplay* display);

// Debug lines: nothing is formatted while gDebugMessages is 0.
int ToggleDebugMessages();
int DbgLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
int DbgLogPlain(const char* format, ...) __attribute__((format(printf, 1, 2)));
int DbgLogPart(const char* format, ...) __attribute__((format(printf, 1, 2)));
int DbgLogEndLine();

int UtilityBenchmarks();

// With no display (unit tests, tools), printed text is kept here: completed
// lines, and the unfinished last line (text_output.cpp).
std::vector<std::string> TakeCapturedLines();
std::string CapturedPartialLine();
// Forgets both (a test starting afresh).
void ClearCapturedText();

}  // namespace orvel
