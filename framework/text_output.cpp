// Output on a text display, or the capture of printed lines while none is
// given. The capture mirrors what a display would show line by line.
#include "framework/text_output.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"

namespace orvel {
namespace {

// Text captured while no display is given: completed lines here, the unfinished one in
// gCapturedPartial.
std::vector<std::string> gCaptured;
std::string gCapturedPartial;

void CaptureLineEnd() {
  gCaptured.push_back(gCapturedPartial);
  gCapturedPartial.clear();
}

// A newline completes the pending line, the rest is appended to it. With "x" pending, "ab\ncd"
// completes "xab" and leaves "cd".
void CaptureText(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\n') {
      CaptureLineEnd();
    } else {
      gCapturedPartial += text[i];
    }
  }
}

}  // namespace

// In the capture a newline in the text and lineEnd both count: "a\n" with lineEnd set gives "a"
// and an empty line. A null text adds nothing, not even the line end.
int OutPrint(CTextDisplay* display, const char* text, int lineEnd) {
  if (display) return display->Print(text, lineEnd, 0);
  if (text) {
    CaptureText(text, std::strlen(text));
    if (lineEnd) CaptureLineEnd();
  }
  return 1;
}

int OutPrintLength(CTextDisplay* display, const char* text, int length) {
  // A length of 0 must stop here, since OutPrint passes that same 0 to Print when it wants the
  // whole string.
  if (!text || length <= 0) return 1;
  if (display) return display->Print(text, 0, length);
  // strnlen stops at the terminator, so length may exceed the text.
  CaptureText(text, strnlen(text, static_cast<std::size_t>(length)));
  return 1;
}

int OutPrintMultiLine(CTextDisplay* display, const char* text) {
  if (display) return display->PrintMultiLine(text);
  if (text) CaptureText(text, std::strlen(text));
  return 1;
}

int OutPrintClipped(CTextDisplay* display, const char* text, int lineEnd) {
  if (display) return display->PrintClipped(text, lineEnd, 0);
  // The capture has no width to clip to, so the text is kept whole.
  return OutPrint(nullptr, text, lineEnd);
}

int OutNewLine(CTextDisplay* display) {
  if (display) return display->NewLine();
  CaptureLineEnd();
  return 1;
}

int OutPutChar(CTextDisplay* display, char character) {
  if (display) return display->PutChar(character);
  CaptureText(&character, 1);
  return 1;
}

int OutEraseBack(CTextDisplay* display, int count) {
  if (display) return display->EraseBack(count);
  if (count > 0) {
    // Erasing stops at the start of the unfinished line: a count of 27 with 10 characters pending
    // removes 10. Completed lines are never reopened.
    std::size_t n = std::min(gCapturedPartial.size(), static_cast<std::size_t>(count));
    gCapturedPartial.erase(gCapturedPartial.size() - n);
  }
  return 1;
}

std::vector<std::string> TakeCapturedLines() {
  std::vector<std::string> out;
  // The swap empties the store, so the next call returns only lines completed since. The
  // unfinished line stays.
  out.swap(gCaptured);
  return out;
}

std::string CapturedPartialLine() { return gCapturedPartial; }

void ClearCapturedText() {
  gCaptured.clear();
  gCapturedPartial.clear();
}

}  // namespace orvel
