// CTextDisplay: a scrolling text area drawn straight into the main window.
// It keeps a ring buffer of fixed-width lines, draws them in one monospaced
// font, wraps words, scrolls back through the kept lines, draws inverted runs
// from an attribute buffer and pauses output after a screenful through a
// callback into the print layer.
//
// Conventions: operations return 1 on success and 0 on failure. Writing
// operations return 0 only when drawing failed; the buffer is updated all the
// same. A display without a window keeps its buffer and draws nothing (that is
// no failure). Cursor operations given a target out of range return 0 and
// change nothing. Lengths of 0 mean "the whole text".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvel {

// The configured font of the text displays ("main.cfg" FONT, FONTGCW,
// FONTFIXED). All zero / empty: no font configured.
struct FontSpec {
  std::uint8_t stockFontId = 0;  // platform stock font, 0 = none
  std::string faceName;
  std::uint8_t height = 0;
  std::uint16_t weight = 0;
  std::uint8_t flags = 0;  // kFontFlag...
};
constexpr std::uint8_t kFontFlagBlankWidth = 1;  // character width = width of ' '
constexpr std::uint8_t kFontFlagAnyPitch = 2;    // accept a font that is not fixed-pitch

// Largest character count of a line buffer (a signed 16-bit size).
constexpr int kMaxTextBufferSize = 32767;

class CTextDisplay {
 public:
  // Called at each auto-pause point; a result of 2 suspends pausing until the
  // next key wait or line input (ResetPauseCount).
  using PauseCallback = int (*)(CTextDisplay* display);

  CTextDisplay();
  ~CTextDisplay();
  CTextDisplay(const CTextDisplay&) = delete;
  CTextDisplay& operator=(const CTextDisplay&) = delete;

  // --- Set-up -------------------------------------------------------------
  void SetWindow(plat::Window window, int x, int y);
  // Each non-zero value sets both the size and the configured size.
  void SetSize(int columns, int rows);
  // Allocates lines x columns blanks (at least rows lines); of more lines
  // than fit in 32767 characters it keeps as many as fit. 0 when columns or
  // rows are 0 or less, lines is 0 or less, or the rows alone do not fit.
  int InitBuffer(int lines);
  // Font choice with the built-in fallback table. multiplier 0 counts as 1.
  // builtinNumber (may be null) receives the built-in number reached, 0 when
  // the record itself was used.
  int SetFontSpec(const FontSpec* record, int multiplier, std::uint8_t* builtinNumber);
  int SetBuiltinFont(int number, int multiplier);
  int SetDefaultFont(int multiplier, std::uint8_t* builtinNumber);
  // Sizes the display to the window's client area (caps: 0 = none), limited
  // to the configured size. Prints its errors on this display.
  int AutoTextSize(int widthCap, int heightCap);
  // A value of 0 or less keeps the current one. 0 (nothing changed) when the
  // buffer needed would pass 32767 characters.
  int Resize(int columns, int rows);
  int SetOrigin(int x, int y);
  int AllocAttributes();
  void EnableCaret(bool on);

  // --- Writing ------------------------------------------------------------
  // Word-wrapped output: a line is broken after the last blank among its
  // final 24 characters, else at the edge.
  int Print(const char* text, bool lineEnd, int length = 0);
  // Each '\n'-ended segment is printed with a line end, the rest without.
  int PrintMultiLine(const char* text);
  int NewLine();
  int PutChar(char character);
  // Cut at the line's end; no wrap, no auto-pause check.
  int PrintClipped(const char* text, bool lineEnd, int length = 0);
  // Column = trunc((columns - length) x fraction), at least 0; 0.5 centres,
  // 1.0 aligns right.
  int PrintAligned(float fraction, const char* text, bool lineEnd);
  // Also makes that column the margin.
  int PrintAlignedMargin(float fraction, const char* text, bool lineEnd);
  // Word-wrapped from the current column when the text is longer than a line.
  int PrintAlignedWrap(float fraction, const char* text, bool lineEnd);
  // The one routine that changes the buffer (and feeds the transcript).
  int Write(const char* text, bool lineEnd, int length = 0);
  int WriteClipped(const char* text, bool lineEnd, int length = 0);
  // Blanks count characters before the cursor (not past the margin).
  int EraseBack(int count);

  // --- Screen -------------------------------------------------------------
  int Clear();
  int Redraw();
  // Blanks the visible area on the window; the buffer stays unchanged.
  int BlankRows();
  int DrawText(const char* characters, int x, int y, int count);
  int DrawRow(const char* characters, int x, int y);
  int DrawRowAttributed(const char* characters, const std::uint8_t* attributes, int x, int y,
                        int count);

  // --- Caret (each does nothing unless the caret is enabled) ---------------
  void CreateCaret();
  void DestroyCaret();
  void HideCaret();
  void ShowCaret();
  void UpdateCaretPos();

  // --- Cursor and view ------------------------------------------------------
  int SetLine(int line);
  int SetRow(int row);
  int SetRowAligned(float fraction, int blockRows);
  int SetColumn(int column);
  int SetLineColumn(int line, int column);
  int SetColumnMargin(int column);
  int SetMarginAligned(float fraction, const char* text);
  int SetMarginFraction(float fraction);
  int Scroll(int lines);
  int ScrollPages(int pages);
  int EndScrollBack();
  int ScrollToOldest();
  void GetCharSize(int* width, int* height) const;
  // Current buffer line and cursor column.
  void GetLineColumn(int* line, int* column) const;
  int GetLine() const;
  int GetMargin() const;
  // May be negative when the text is longer than the line.
  int GetAlignedColumn(float fraction, const char* text) const;

  // --- Attributes (value 1 swaps text and background colours) -------------
  int SetAttribute(std::uint8_t value);
  void ApplyAttribute(std::uint8_t value);
  void StoreAttribute(std::uint8_t value);

  // --- Auto-pause -----------------------------------------------------------
  void SetPauseCallback(PauseCallback callback, int linesPerPause);
  void SetAutoPause(bool on);
  // 0 off, 1 on, 2 suspended until the next key wait or line input.
  int GetAutoPause() const;
  void SetPauseLinesFromRows();
  void ResetPauseCount();
  // Auto-pause is on and no line was printed since the last pause.
  bool IsPauseFresh() const;
  int CheckAutoPause(bool lineEnd);

  // --- Transcript and dump (headless runner) --------------------------------
  // 'T' main, 'F' full-screen, 'S' sidebar; 0 = not transcribed or dumped.
  void SetTranscriptTag(char tag) { transcriptTag_ = tag; }
  char TranscriptTag() const { return transcriptTag_; }
  // The visible rows, top to bottom, as drawn (trailing blanks kept).
  std::vector<std::string> VisibleRows() const;
  // Writes each tagged live display's unfinished line as a partial transcript
  // line (the platform skips empty and unchanged ones). For the idle hook.
  static void FlushPendingTranscript();
  // What a dump: line writes: the UI mode, then each tagged live display's
  // visible rows (trailing blanks removed), displays in the order T, F, S.
  static std::string BuildDump(int uiMode);

  // --- State queries --------------------------------------------------------
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  int CharWidth() const { return charWidth_; }
  int CharHeight() const { return charHeight_; }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  int BufferLines() const { return bufferLines_; }
  int BufferSize() const { return bufferSize_; }
  int LinesInUse() const { return linesInUse_; }
  int ViewLine() const { return viewLine_; }
  bool Wrapped() const { return wrapped_ != 0; }
  int ScrollBack() const { return scrollBack_; }
  bool AttributesOn() const { return attributesOn_ != 0; }
  bool HasAttributes() const { return attributes_ != nullptr; }
  int LinesPerPause() const { return linesPerPause_; }
  int LinesSincePause() const { return linesSincePause_; }
  bool CaretEnabled() const { return caretEnabled_ != 0; }
  int StockFontId() const { return stockFontId_; }
  plat::Font CreatedFont() const { return font_; }
  // 0x00RRGGBB pixels of the current colours.
  std::uint32_t TextPixel() const;
  std::uint32_t BackPixel() const;
  // The text of one buffer line (columns characters; "" when out of range).
  std::string LineText(int bufferLine) const;
  // The attribute byte of one buffer position (0 when none).
  std::uint8_t AttributeAt(int bufferLine, int column) const;

 private:
  int SetFont(const FontSpec* record, int multiplier, std::uint8_t* builtinNumber);
  plat::Font DrawingFont() const;
  char* LinePtr(int line) const;
  int Wrap(int line) const;  // non-negative modulo the buffer lines
  // 16-bit origins, rows, columns and cell sizes: the sums fit in an int.
  int RowY(int row) const { return originY_ + row * charHeight_; }
  int ColumnX(int column) const { return originX_ + column * charWidth_; }
  bool Drawable() const;
  void Present();
  void ReportLine(int line);
  int TextLength(const char* text, int length) const;
  // Exact-count forms behind the public "0 = the whole text" ones.
  int WriteCount(const char* text, bool lineEnd, int count);
  int PrintCount(const char* text, bool lineEnd, int count);
  int DrawLine(int row, int line);
  int TopLine() const;  // buffer line shown on row 0
  // The origin, held at the limits of its 16 bits, and the caret under it.
  void PlaceOrigin(int x, int y);
  void ResetColours();
  // What each screen cell shows (its character and colours), so a row that
  // already shows its line is not drawn again and scrolling moves pixels.
  struct ShownCell {
    char character = 0;  // 0: not known
    std::uint32_t text = 0, back = 0;
  };
  void ForgetShown();
  // Forgets what was shown when anything else drew over the display since.
  void CheckShown();
  void NoteShown(const char* characters, int x, int y, int count);
  bool RowShows(int row, int line) const;
  // The cells at x, y already show these characters in the current colours.
  bool CellsShow(const char* characters, int x, int y, int count) const;
  // Moves the rows up one when row 1 shows what row 0 will show.
  void ScrollShownUp();
  // The columns of a screen row up to its last cell that is not a known blank
  // in the display's background colour.
  int InkColumns(int row) const;
  static void Register(CTextDisplay* display);
  static void Unregister(CTextDisplay* display);

  plat::Window window_ = plat::kNoWindow;
  std::uint8_t stockFontId_ = 0;
  plat::Font font_ = 0;  // own
  std::uint8_t caretEnabled_ = 0;
  std::uint8_t textColour_[3] = {255, 255, 255};
  std::uint8_t backColour_[3] = {0, 0, 0};
  std::int16_t originX_ = 0, originY_ = 0;
  std::int16_t columns_ = 0, rows_ = 0;
  std::int16_t configColumns_ = 0, configRows_ = 0;
  // The origin plus a column or row in pixels: wider than the origin, so a
  // display reaching past what 16 bits hold keeps its caret there.
  std::int32_t caretX_ = 0, caretY_ = 0;
  std::int16_t cursorColumn_ = 0, cursorRow_ = 0;
  std::int16_t charWidth_ = 0, charHeight_ = 0;
  std::int16_t margin_ = 0;
  std::unique_ptr<char[]> lineBuffer_;
  std::int16_t bufferSize_ = 0;
  std::int16_t bufferLines_ = 0;
  std::int16_t linesInUse_ = 0;
  std::int16_t mostLinesUsed_ = 0;
  std::int16_t currentLine_ = 0;
  std::int16_t viewLine_ = 0;
  std::uint8_t wrapped_ = 0;
  std::int16_t scrollBack_ = 0;
  std::uint8_t attributesOn_ = 0;
  std::unique_ptr<std::uint8_t[]> attributes_;
  PauseCallback pauseCallback_ = nullptr;
  std::uint8_t autoPauseMode_ = 0;
  std::uint8_t linesPerPause_ = 0;
  std::uint8_t linesSincePause_ = 0;

  std::vector<ShownCell> shown_;  // rows x columns
  std::uint64_t shownSerial_ = 0;  // the draw serial after this display last drew
  char transcriptTag_ = 0;
  bool inPauseCheck_ = false;
};

}  // namespace orvel
