// CTextDisplay: the ring buffer, writing, wrapping, the cursor, scroll-back
// and auto-pause. Fonts, drawing and the caret are in text_display_draw.cpp,
// the transcript and dump in text_display_transcript.cpp.
#include "framework/text_display.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/number_utils.h"

namespace orvel {
namespace {

// Stores text in a ring of fixed-width lines and keeps the window in step with it. PrintCount
// breaks text into pieces, WriteCount stores each piece at the cursor and draws it or redraws the
// view, and CheckAutoPause counts the line ends. currentLine_ is the ring line being written,
// while the visible rows are counted back from viewLine_, which scrolling moves on its own.
// SetSize has to come before InitBuffer, and without a buffer WriteCount stores nothing and
// returns 0.
constexpr int kWrapLookBack = 24;  // characters searched back for a blank
constexpr char kNoCallbackMessage[] = "ERROR (CheckAutoPause): TextDisplayPause undefined";

// Cuts toward zero, so 34.5 gives 34 and -0.5 gives 0.
int Truncate(float value) { return static_cast<int>(value); }

}  // namespace

CTextDisplay::CTextDisplay() { Register(this); }

CTextDisplay::~CTextDisplay() {
  // The run may end here: the unfinished line still belongs in the transcript.
  if (transcriptTag_ && lineBuffer_)
    plat::TranscriptLine(transcriptTag_, LineText(currentLine_), true);
  // The caret goes with its display even while it is disabled.
  caretEnabled_ = 1;
  DestroyCaret();
  // font_ holds only a font made with CreateFont; with a stock font it is 0 and there is nothing
  // to delete.
  if (font_) plat::DeleteFont(font_);
  Unregister(this);
}

// --- set-up -------------------------------------------------------------------

void CTextDisplay::SetWindow(plat::Window window, int x, int y) {
  ForgetShown();  // the cells move or change size
  window_ = window;
  PlaceOrigin(x, y);
}

// Works out only the stored caret pixels; SetOrigin then hands them to the platform through
// UpdateCaretPos.
void CTextDisplay::PlaceOrigin(int x, int y) {
  // A place beyond what the origin holds is held at its limit, outside
  // every window (a display wider than 32768 pixels held at the left or top
  // limit still reaches in); the caret is worked out from it again.
  originX_ = SaturateCast<std::int16_t>(x);
  originY_ = SaturateCast<std::int16_t>(y);
  caretX_ = ColumnX(cursorColumn_);
  caretY_ = RowY(cursorRow_);
}

// The line buffer is not touched, so InitBuffer has to follow a change made here. The configured
// size stays as the upper limit for AutoTextSize, while Resize changes only the live size.
void CTextDisplay::SetSize(int columns, int rows) {
  ForgetShown();  // the cells move or change size
  if (columns) columns_ = configColumns_ = SaturateCast<std::int16_t>(columns);
  if (rows) rows_ = configRows_ = SaturateCast<std::int16_t>(rows);
}

// Both allocations are made before a member changes, so a failure returns 0 and leaves the old
// buffer in place.
int CTextDisplay::InitBuffer(int lines) {
  if (columns_ <= 0 || rows_ <= 0 || lines <= 0) return 0;
  // Every visible row needs a line of its own, or rows would alias lines;
  // beyond that, as many of the lines asked for as the size allows.
  const long keep = std::min<long>(std::max<long>(lines, rows_), kMaxTextBufferSize / columns_);
  // With 80 columns the limit is 32767 / 80 = 409 lines: a request for 500 lines gets 409, and a
  // display of 410 rows fails here.
  if (keep < rows_) return 0;
  const long size = keep * columns_;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
  if (!buffer) return 0;
  std::memset(buffer.get(), ' ', size);
  if (attributes_) {
    std::unique_ptr<std::uint8_t[]> attributes(new (std::nothrow) std::uint8_t[size]);
    if (!attributes) return 0;
    std::memset(attributes.get(), 0, size);
    attributes_ = std::move(attributes);
  }
  lineBuffer_ = std::move(buffer);
  bufferSize_ = CheckedCast<std::int16_t>(size);
  bufferLines_ = CheckedCast<std::int16_t>(keep);
  // The empty line the cursor stands on already counts as in use.
  linesInUse_ = 1;
  currentLine_ = viewLine_ = 0;
  wrapped_ = 0;
  scrollBack_ = 0;
  return 1;
}

// Changes size and cursor but draws nothing, so the caller has to redraw. Text is cut or padded to
// the new width, not wrapped again, when it moves to a larger buffer.
int CTextDisplay::Resize(int columns, int rows) {
  ForgetShown();  // the cells move or change size
  int newColumns = columns > 0 ? columns : columns_;
  int newRows = rows > 0 ? rows : rows_;
  if (lineBuffer_) {
    long lines = std::max<long>(bufferLines_, newRows);
    long need = lines * newColumns;
    if (need > kMaxTextBufferSize) return 0;
    if (need > bufferSize_) {
      std::unique_ptr<char[]> buffer(new (std::nothrow) char[need]);
      if (!buffer) return 0;
      std::unique_ptr<std::uint8_t[]> attributes;
      if (attributes_) {
        attributes.reset(new (std::nothrow) std::uint8_t[need]);
        if (!attributes) return 0;
        std::memset(attributes.get(), 0, need);
      }
      std::memset(buffer.get(), ' ', need);
      int keep = std::min<int>(columns_, newColumns);
      for (int line = 0; line < bufferLines_; ++line) {
        std::memcpy(buffer.get() + line * newColumns, lineBuffer_.get() + line * columns_, keep);
        if (attributes)
          std::memcpy(attributes.get() + line * newColumns, attributes_.get() + line * columns_,
                      keep);
      }
      lineBuffer_ = std::move(buffer);
      if (attributes) attributes_ = std::move(attributes);
      bufferSize_ = CheckedCast<std::int16_t>(need);
    }
    // A buffer that is large enough is read with the new width; it must still
    // count a line for every row.
    bufferLines_ = CheckedCast<std::int16_t>(lines);
  }
  columns_ = SaturateCast<std::int16_t>(newColumns);
  // The cursor may stand at columns_, just past the last character, as it does after a line has
  // been filled without a line end.
  if (cursorColumn_ > columns_) cursorColumn_ = columns_;
  // The margin must leave at least one column to write in: margin 50 in a display cut to 40
  // columns becomes 39.
  if (margin_ >= columns_) margin_ = CheckedCast<std::int16_t>(std::max(0, columns_ - 1));
  caretX_ = ColumnX(cursorColumn_);
  if (newRows != rows_) {
    int oldRows = rows_;
    rows_ = SaturateCast<std::int16_t>(newRows);
    int row = cursorRow_;
    // Puts the cursor on the row where the current line will appear. Growing from 10 to 25 rows
    // with 18 lines in use gives row 17; shrinking from 25 to 10 rows with the same 18 lines gives
    // row 9, the new bottom.
    if (newRows > oldRows && linesInUse_ > oldRows)
      row = std::min(newRows, static_cast<int>(linesInUse_)) - 1;
    else if (newRows < oldRows && newRows < linesInUse_)
      row = newRows - 1;
    // newRows differs from rows_ only when the caller passed a value above 0, so the upper bound
    // of the clamp is at least 0.
    cursorRow_ = SaturateCast<std::int16_t>(std::clamp(row, 0, newRows - 1));
    caretY_ = RowY(cursorRow_);
  }
  UpdateCaretPos();
  return 1;
}

int CTextDisplay::SetOrigin(int x, int y) {
  ForgetShown();  // the cells move or change size
  PlaceOrigin(x, y);
  UpdateCaretPos();
  return 1;
}

// Needs the buffer from InitBuffer, because there is one attribute byte for each character at the
// same index. The bytes have no effect on drawing until SetAttribute turns them on.
int CTextDisplay::AllocAttributes() {
  if (bufferSize_ <= 0) return 0;
  std::unique_ptr<std::uint8_t[]> attributes(new (std::nothrow) std::uint8_t[bufferSize_]);
  if (!attributes) return 0;
  std::memset(attributes.get(), 0, bufferSize_);
  attributes_ = std::move(attributes);
  return 1;
}

// Sets only the flag. Once it is off the caret methods return early, DestroyCaret included, so a
// caret that should disappear has to be destroyed first.
void CTextDisplay::EnableCaret(bool on) { caretEnabled_ = on ? 1 : 0; }

// --- buffer helpers -----------------------------------------------------------

int CTextDisplay::Wrap(int line) const {
  if (bufferLines_ <= 0) return 0;
  // In C++ the remainder takes the sign of the dividend: with 100 lines, -1 % 100 is -1 and
  // becomes 99.
  int m = line % bufferLines_;
  return m < 0 ? m + bufferLines_ : m;
}

// Takes line numbers outside the ring too, and needs lineBuffer_ to exist. The line is columns_
// characters long with no terminating zero.
char* CTextDisplay::LinePtr(int line) const { return lineBuffer_.get() + Wrap(line) * columns_; }

int CTextDisplay::TextLength(const char* text, int length) const {
  if (!text) return 0;
  // A positive length is an upper limit: the text may end sooner, and need not be terminated
  // within it.
  if (length > 0) return static_cast<int>(strnlen(text, length));
  return static_cast<int>(std::strlen(text));
}

int CTextDisplay::TopLine() const {
  int top = viewLine_ - rows_ + 1;
  if (top < 0) top = wrapped_ ? top + bufferLines_ : 0;
  return Wrap(top);
}

// --- writing ------------------------------------------------------------------

int CTextDisplay::Write(const char* text, bool lineEnd, int length) {
  return WriteCount(text, lineEnd, TextLength(text, length));
}

int CTextDisplay::WriteCount(const char* text, bool lineEnd, int count) {
  if (!lineBuffer_ || columns_ <= 0) return 0;
  bool fullRedraw = false;
  // The window still shows older lines, so returning to the current line needs a full redraw
  // rather than drawing just the new characters.
  if (scrollBack_ != 0) {
    EndScrollBack();
    fullRedraw = true;
  }
  // Never past the end of the line: the rest of an over-long text is cut.
  count = std::clamp(count, 0, std::max(0, columns_ - cursorColumn_));
  char* line = LinePtr(currentLine_);
  for (int i = 0; i < count; ++i) {
    unsigned char c = AsByte(text[i]);
    // Control characters, a newline included, are stored as blanks. The test is made on the
    // unsigned byte, so characters above 127 do not look negative and get blanked.
    line[cursorColumn_ + i] = c < 32 ? ' ' : AsChar(c);
  }
  int ok = 1;
  // Taken before viewLine_ moves, to tell below whether the view advanced by exactly one line.
  const int oldTop = TopLine();
  bool scrolls = false;
  // A line end on the bottom row moves the whole view, so the new text is left to Redraw. Pixels
  // can be moved only if the window was showing the live view, hence scrolls stays false after a
  // scroll-back.
  if (lineEnd && cursorRow_ >= rows_ - 1) {
    scrolls = !fullRedraw;
    fullRedraw = true;
  } else if (!fullRedraw && count > 0) {
    HideCaret();
    ok = DrawText(line + cursorColumn_, caretX_, caretY_, count);
    ShowCaret();
  }
  if (lineEnd) {
    // Has to run while currentLine_ still names the finished line.
    ReportLine(currentLine_);
    cursorColumn_ = margin_;
    caretX_ = ColumnX(margin_);
    // On the bottom row the cursor stays where it is and the text moves up instead.
    if (cursorRow_ < rows_ - 1) {
      ++cursorRow_;
      caretY_ = RowY(cursorRow_);
    }
    UpdateCaretPos();
    ++currentLine_;
    if (currentLine_ >= bufferLines_) {
      currentLine_ = 0;
      wrapped_ = 1;
    }
    viewLine_ = currentLine_;
    if (linesInUse_ < bufferLines_) ++linesInUse_;
    // In a wrapped ring the line just reached still holds the oldest text and attributes, which
    // must go before new text is written over part of it.
    if (wrapped_) {
      std::memset(LinePtr(currentLine_), ' ', columns_);
      if (attributes_) std::memset(attributes_.get() + currentLine_ * columns_, 0, columns_);
    }
  } else {
    cursorColumn_ = CheckedCast<std::int16_t>(cursorColumn_ + count);
    caretX_ = ColumnX(cursorColumn_);
    UpdateCaretPos();
  }
  if (fullRedraw) {
    // The view moved on by a line: the rows still shown move up with it.
    if (scrolls && TopLine() == Wrap(oldTop + 1)) ScrollShownUp();
    return Redraw() && ok;
  }
  Present();
  return ok;
}

// Write already cuts the text at the end of the line.
int CTextDisplay::WriteClipped(const char* text, bool lineEnd, int length) {
  return Write(text, lineEnd, length);
}

int CTextDisplay::Print(const char* text, bool lineEnd, int length) {
  if (!text) return 1;
  return PrintCount(text, lineEnd, TextLength(text, length));
}

// Each pass of the loop writes one full line. At 80 columns, 100 characters from column 0 with a
// blank at index 74 give a first line of 75 characters, and the remaining 25 are written after the
// loop.
int CTextDisplay::PrintCount(const char* text, bool lineEnd, int count) {
  if (!text) return 1;
  if (!lineBuffer_ || columns_ <= 0) return 0;
  int ok = 1;
  // The total keeps the starting column: a row after text printed without a
  // line end that exactly fills the width is still broken at a blank.
  int total = count + cursorColumn_;
  while (total >= columns_) {
    int room = std::max(0, columns_ - cursorColumn_);
    // What is left fits before the edge, so no break is needed.
    if (count < room) break;
    int piece = room;
    // A text that ends exactly at the edge needs no search for a blank.
    if (total > columns_) {
      int look = std::min(room, kWrapLookBack);
      for (int i = room - 1; i >= room - look; --i) {
        if (text[i] == ' ') {
          // The blank stays at the end of the broken line, so the next line starts with a word.
          piece = i + 1;
          break;
        }
      }
    }
    // Worked out before WriteCount, which moves the cursor to the margin. A piece of 0 elsewhere
    // is normal: the cursor was just past a full line, and the line end makes room.
    bool stalled = piece == 0 && cursorColumn_ == margin_;
    ok = WriteCount(text, true, piece) && ok;
    CheckAutoPause(true);
    text += piece;
    count -= piece;
    total -= piece;
    if (stalled) break;  // no room even at the margin
  }
  // Runs even with no characters left, because the line end is still due. An 80-character text
  // printed from column 0 of 80 with a line end therefore ends two lines, one in the loop and one
  // here.
  ok = WriteCount(text, lineEnd, count) && ok;
  CheckAutoPause(lineEnd);
  return ok;
}

int CTextDisplay::PrintMultiLine(const char* text) {
  if (!text) return 1;
  int ok = 1;
  for (;;) {
    const char* end = std::strchr(text, '\n');
    if (!end) break;
    // The exact count lets an empty segment, as between two newlines, end a blank line; Print
    // would read a length of 0 as the whole text.
    ok = PrintCount(text, true, static_cast<int>(end - text)) && ok;
    text = end + 1;
  }
  return PrintCount(text, false, static_cast<int>(std::strlen(text))) && ok;
}

int CTextDisplay::NewLine() {
  int ok = WriteCount("", true, 0);
  CheckAutoPause(true);
  return ok;
}

// A single character has no terminating zero after it, so the exact-count form is required.
int CTextDisplay::PutChar(char character) { return PrintCount(&character, false, 1); }

int CTextDisplay::PrintClipped(const char* text, bool lineEnd, int length) {
  return WriteClipped(text, lineEnd, length);
}

int CTextDisplay::PrintAligned(float fraction, const char* text, bool lineEnd) {
  if (!text) text = "";
  // Ten characters centred in 80 columns start at column 35. A text longer than the line gives a
  // negative column, which is raised to 0 and the end of the text cut.
  SetColumn(std::max(0, GetAlignedColumn(fraction, text)));
  return WriteClipped(text, lineEnd, 0);
}

int CTextDisplay::PrintAlignedMargin(float fraction, const char* text, bool lineEnd) {
  if (!text) text = "";
  SetColumnMargin(std::max(0, GetAlignedColumn(fraction, text)));
  return WriteClipped(text, lineEnd, 0);
}

int CTextDisplay::PrintAlignedWrap(float fraction, const char* text, bool lineEnd) {
  if (!text) text = "";
  int column = GetAlignedColumn(fraction, text);
  // A negative column means the text is longer than a line; it is wrapped from where the cursor
  // stands. The other path writes a single line without a pause check.
  if (column < 0) return Print(text, lineEnd, 0);
  SetColumn(column);
  return WriteCount(text, lineEnd, static_cast<int>(std::strlen(text)));
}

int CTextDisplay::EraseBack(int count) {
  if (!lineBuffer_ || columns_ <= 0) return 0;
  bool fullRedraw = false;
  if (scrollBack_ != 0) {
    EndScrollBack();
    fullRedraw = true;
  }
  // The cursor goes back no further than the margin: from column 5 with margin 2, erasing 10 ends
  // at column 2. A cursor already left of the margin stays put.
  int column = std::min<int>(std::max(cursorColumn_ - count, static_cast<int>(margin_)),
                             cursorColumn_);
  // A line filled to its last column leaves the cursor just past it.
  int last = std::min<int>(cursorColumn_, columns_ - 1);
  char* line = LinePtr(currentLine_);
  // The cell under the old cursor is blanked too. With the cursor at 80 of 80 columns, erasing 3
  // blanks columns 77 to 79.
  for (int c = column; c <= last; ++c) line[c] = ' ';
  cursorColumn_ = CheckedCast<std::int16_t>(column);
  caretX_ = ColumnX(column);
  int ok;
  if (fullRedraw) {
    ok = Redraw();
  } else {
    HideCaret();
    ok = DrawLine(cursorRow_, currentLine_);
    ShowCaret();
    Present();
  }
  UpdateCaretPos();
  return ok;
}

// --- screen -------------------------------------------------------------------

int CTextDisplay::Clear() {
  currentLine_ = viewLine_ = 0;
  wrapped_ = 0;
  scrollBack_ = 0;
  mostLinesUsed_ = 0;
  margin_ = 0;
  linesInUse_ = 1;
  if (lineBuffer_) std::memset(lineBuffer_.get(), ' ', bufferSize_);
  cursorRow_ = cursorColumn_ = 0;
  caretX_ = originX_;
  caretY_ = originY_;
  UpdateCaretPos();
  attributesOn_ = 0;
  if (attributes_) std::memset(attributes_.get(), 0, bufferSize_);
  // An inverted stretch left open must not outlive the text it marked.
  ResetColours();
  // Clearing also switches auto-pause off and drops its line count, so a caller that wants pauses
  // has to set both again; the callback itself is kept.
  autoPauseMode_ = 0;
  linesPerPause_ = 0;
  linesSincePause_ = 0;
  return Redraw();
}

int CTextDisplay::Redraw() {
  if (!lineBuffer_) return 0;
  HideCaret();
  int top = TopLine();
  int ok = 1;
  // Inverted runs change the colours as they are drawn, so such rows are
  // always drawn whole.
  const bool plain = !(attributesOn_ && attributes_) && Drawable();
  // Must come before RowShows, which would otherwise trust cells that something else has drawn
  // over.
  if (plain) CheckShown();
  for (int row = 0; row < rows_; ++row) {
    if (plain && RowShows(row, top + row)) continue;
    // DrawLine stands first so that a failed row does not keep the later ones from being drawn.
    ok = DrawLine(row, top + row) && ok;
  }
  ShowCaret();
  Present();
  return ok;
}

int CTextDisplay::DrawLine(int row, int line) {
  int index = Wrap(line);
  if (attributesOn_ && attributes_)
    return DrawRowAttributed(LinePtr(index), attributes_.get() + index * columns_, originX_,
                             RowY(row), columns_);
  return DrawRow(LinePtr(index), originX_, RowY(row));
}

// --- cursor and view ----------------------------------------------------------

int CTextDisplay::SetLine(int line) {
  if (line < 0 || line >= bufferLines_) return 0;
  if (line == currentLine_) return 1;
  int old = currentLine_;
  cursorRow_ = CheckedCast<std::int16_t>(std::min(line, rows_ - 1));
  caretY_ = RowY(cursorRow_);
  // Going back to an earlier line lowers linesInUse_; the highest count is kept so that Scroll can
  // still move forward to the lines below.
  mostLinesUsed_ = std::max(mostLinesUsed_, linesInUse_);
  currentLine_ = viewLine_ = CheckedCast<std::int16_t>(line);
  linesInUse_ = CheckedCast<std::int16_t>(line + 1);
  UpdateCaretPos();
  // In an unwrapped ring TopLine is 0 for either line, so the rows keep their contents.
  if (old < rows_ && line < rows_) return 1;
  return Redraw();
}

int CTextDisplay::SetRow(int row) {
  if (row < 0 || row >= rows_ || row >= bufferLines_) return 0;
  // The row number doubles as the buffer line, so this addresses the first rows_ lines of the
  // ring. viewLine_ is left alone and nothing is redrawn.
  cursorRow_ = currentLine_ = CheckedCast<std::int16_t>(row);
  linesInUse_ = CheckedCast<std::int16_t>(row + 1);
  caretY_ = RowY(row);
  UpdateCaretPos();
  return 1;
}

int CTextDisplay::SetRowAligned(float fraction, int blockRows) {
  // A block of 5 rows at 0.5 in 25 rows starts at row 10.
  return SetRow(Truncate(static_cast<float>(rows_ - blockRows) * fraction));
}

int CTextDisplay::SetColumn(int column) {
  if (column < 0 || column >= columns_) return 0;
  cursorColumn_ = CheckedCast<std::int16_t>(column);
  caretX_ = ColumnX(column);
  UpdateCaretPos();
  return 1;
}

int CTextDisplay::SetLineColumn(int line, int column) {
  // Both targets are checked first, so a bad column cannot leave the line already changed.
  if (line < 0 || line >= bufferLines_ || column < 0 || column >= columns_) return 0;
  SetLine(line);
  return SetColumn(column);
}

int CTextDisplay::SetColumnMargin(int column) {
  if (!SetColumn(column)) return 0;
  margin_ = CheckedCast<std::int16_t>(column);
  return 1;
}

int CTextDisplay::SetMarginAligned(float fraction, const char* text) {
  return SetColumnMargin(std::max(0, GetAlignedColumn(fraction, text)));
}

int CTextDisplay::SetMarginFraction(float fraction) {
  // A quarter of 80 columns gives margin 20; a fraction of 1.0 gives 80, which SetColumn refuses,
  // and the margin stays.
  return SetColumnMargin(Truncate(static_cast<float>(columns_) * fraction));
}

int CTextDisplay::Scroll(int lines) {
  if (!lineBuffer_) return 0;
  int available = std::max<int>(linesInUse_, rows_);
  // Positions are relative to the current line: 0 is the live view and negative values are older.
  // With 100 lines in use and 25 rows the oldest is -75, so a request for -90 stops there.
  int oldest = rows_ - available;
  int newest = std::max(0, mostLinesUsed_ - available);
  int target = std::clamp(scrollBack_ + lines, oldest, newest);
  int step = target - scrollBack_;
  if (step == 0) return 1;
  if (!wrapped_ && viewLine_ < rows_ - 1) viewLine_ = CheckedCast<std::int16_t>(rows_ - 1);
  viewLine_ = CheckedCast<std::int16_t>(Wrap(viewLine_ + step));
  // Set before the caret calls, because ShowCaret does nothing while this is not 0.
  scrollBack_ = CheckedCast<std::int16_t>(target);
  if (target == 0)
    ShowCaret();
  else
    HideCaret();
  return Redraw();
}

int CTextDisplay::ScrollPages(int pages) { return Scroll(pages * rows_); }

// Restores only the state; WriteCount and EraseBack follow it with a full redraw of their own.
int CTextDisplay::EndScrollBack() {
  scrollBack_ = 0;
  viewLine_ = currentLine_;
  ShowCaret();
  return 1;
}

int CTextDisplay::ScrollToOldest() {
  if (!lineBuffer_) return 0;
  if (linesInUse_ < rows_) return 1;
  viewLine_ = CheckedCast<std::int16_t>(Wrap(viewLine_ - (linesInUse_ - rows_)));
  scrollBack_ = CheckedCast<std::int16_t>(rows_ - linesInUse_);
  if (scrollBack_ != 0) HideCaret();
  return Redraw();
}

void CTextDisplay::GetCharSize(int* width, int* height) const {
  if (width) *width = charWidth_;
  if (height) *height = charHeight_;
}

void CTextDisplay::GetLineColumn(int* line, int* column) const {
  if (line) *line = currentLine_;
  if (column) *column = cursorColumn_;
}

int CTextDisplay::GetLine() const { return currentLine_; }
int CTextDisplay::GetMargin() const { return margin_; }

int CTextDisplay::GetAlignedColumn(float fraction, const char* text) const {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  return Truncate(static_cast<float>(columns_ - length) * fraction);
}

// --- auto-pause ---------------------------------------------------------------

void CTextDisplay::SetPauseCallback(PauseCallback callback, int linesPerPause) {
  pauseCallback_ = callback;
  linesPerPause_ = SaturateCast<std::uint8_t>(linesPerPause);
}

// Turning it on also ends a suspension, since 1 replaces 2; the lines counted so far are kept.
void CTextDisplay::SetAutoPause(bool on) { autoPauseMode_ = on ? 1 : 0; }
int CTextDisplay::GetAutoPause() const { return autoPauseMode_; }

void CTextDisplay::SetPauseLinesFromRows() {
  // The count is 8 bits wide; a taller display pauses after 255 lines.
  linesPerPause_ = CheckedCast<std::uint8_t>(std::clamp(rows_ - 1, 1, 255));
}

void CTextDisplay::ResetPauseCount() {
  linesSincePause_ = 0;
  if (autoPauseMode_ == 2) autoPauseMode_ = 1;
}

bool CTextDisplay::IsPauseFresh() const { return autoPauseMode_ == 1 && linesSincePause_ == 0; }

int CTextDisplay::CheckAutoPause(bool lineEnd) {
  // Whatever the pause itself prints must not pause again.
  if (autoPauseMode_ != 1 || !lineEnd || inPauseCheck_) return 1;
  linesSincePause_ = CheckedCast<std::uint8_t>(linesSincePause_ + 1);
  // With a limit of 24 the pause comes at the 24th line end; a limit of 0 pauses at each one.
  if (linesSincePause_ < linesPerPause_) return 1;
  inPauseCheck_ = true;
  if (pauseCallback_) {
    if (pauseCallback_(this) == 2) autoPauseMode_ = 2;
    linesSincePause_ = 0;
  } else {
    linesSincePause_ = 0;
    // Print comes back into CheckAutoPause for this line end, and inPauseCheck_ stops it there.
    Print(kNoCallbackMessage, true, 0);
  }
  inPauseCheck_ = false;
  return 1;
}

}  // namespace orvel
