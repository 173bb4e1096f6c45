// Text output on a given text display, or into the capture when there is
// none (unit tests, tools): the one place the facade and the key input write.
#pragma once

namespace orvel {

class CTextDisplay;

int OutPrint(CTextDisplay* display, const char* text, int lineEnd);
int OutPrintLength(CTextDisplay* display, const char* text, int length);
int OutPrintMultiLine(CTextDisplay* display, const char* text);
int OutPrintClipped(CTextDisplay* display, const char* text, int lineEnd);
int OutNewLine(CTextDisplay* display);
int OutPutChar(CTextDisplay* display, char character);
int OutEraseBack(CTextDisplay* display, int count);

}  // namespace orvel
