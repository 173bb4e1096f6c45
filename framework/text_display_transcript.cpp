// CTextDisplay: the registry of live displays, the transcript of completed
// and unfinished lines, and the text of a dump.
#include <algorithm>
#include <cstdio>

#include "framework/text_display.h"

namespace orvel {
namespace {

// The vector is a function-local static, built on the first call, so a display registered during
// static initialization still finds it constructed. It holds the pointers in registration order.
std::vector<CTextDisplay*>& LiveDisplays() {
  static std::vector<CTextDisplay*> displays;
  return displays;
}

std::string StripTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// T, F, S first, then any other tag in creation order.
int TagOrder(char tag) {
  switch (tag) {
    case 'T': return 0;
    case 'F': return 1;
    case 'S': return 2;
    default: return 3;
  }
}

}  // namespace

void CTextDisplay::Register(CTextDisplay* display) { LiveDisplays().push_back(display); }

// Removes each entry equal to the pointer; one that was not registered leaves the list unchanged.
void CTextDisplay::Unregister(CTextDisplay* display) {
  auto& displays = LiveDisplays();
  displays.erase(std::remove(displays.begin(), displays.end(), display), displays.end());
}

void CTextDisplay::ReportLine(int line) {
  if (transcriptTag_) plat::TranscriptLine(transcriptTag_, LineText(line), false);
}

// Takes a buffer line, not a screen row, and returns columns_ characters with trailing blanks
// kept. An index outside the buffer gives an empty string.
std::string CTextDisplay::LineText(int bufferLine) const {
  if (!lineBuffer_ || bufferLine < 0 || bufferLine >= bufferLines_) return std::string();
  return std::string(LinePtr(bufferLine), columns_);
}

std::vector<std::string> CTextDisplay::VisibleRows() const {
  std::vector<std::string> rows;
  if (!lineBuffer_) return rows;
  int top = TopLine();
  // The row is an offset from the top line. The sum goes through Wrap first because LineText does
  // not wrap an index, it only answers with an empty string.
  for (int row = 0; row < rows_; ++row) rows.push_back(LineText(Wrap(top + row)));
  return rows;
}

// Sends each tagged display's current line with true as the last argument, where ReportLine sends
// false.
void CTextDisplay::FlushPendingTranscript() {
  for (CTextDisplay* display : LiveDisplays()) {
    if (display->transcriptTag_ && display->lineBuffer_)
      plat::TranscriptLine(display->transcriptTag_, display->LineText(display->currentLine_),
                           true);
  }
}

std::string CTextDisplay::BuildDump(int uiMode) {
  std::vector<CTextDisplay*> displays;
  for (CTextDisplay* display : LiveDisplays())
    if (display->transcriptTag_) displays.push_back(display);
  // The sort must be stable: tags outside T, F and S all rank 3 and keep their registration order.
  // X, S, T, Y comes out as T, S, X, Y.
  std::stable_sort(displays.begin(), displays.end(), [](CTextDisplay* a, CTextDisplay* b) {
    return TagOrder(a->transcriptTag_) < TagOrder(b->transcriptTag_);
  });
  char line[64];
  std::snprintf(line, sizeof line, "UI MODE: %d\n", uiMode);
  std::string out = line;
  for (CTextDisplay* display : displays) {
    std::snprintf(line, sizeof line, "DISPLAY %c: %d x %d\n", display->transcriptTag_,
                  display->columns_, display->rows_);
    out += line;
    // A blank row still adds its newline, so the dump keeps the row positions. A display with no
    // line buffer adds only its header.
    for (const std::string& row : display->VisibleRows()) out += StripTrailingBlanks(row) + "\n";
  }
  return out;
}

}  // namespace orvel
