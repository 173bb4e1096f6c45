// CTextDisplay: font choice, automatic sizing, drawing, attributes and the
// caret.
#include <algorithm>

#include "framework/number_utils.h"
#include "framework/text_display.h"

namespace orvel {
namespace {

// Chooses the font, turns cells into pixels and paints only what the window does not already show.
// SetFont fixes the cell size from which the rows, columns and caret position are computed.
// DrawText compares the characters with shown_, draws them if they differ and records them through
// NoteShown. That record holds only while nothing else draws over the area, so CheckShown has to
// run before it is consulted. Attributes work by swapping the two current colours while a row is
// drawn, and gCaretOwner lets one display at a time control the caret.
struct BuiltinFont {
  std::uint8_t stockFontId;
  const char* face;
  std::uint8_t height;
  std::uint16_t weight;
  std::uint8_t flags;
};

// Number 1 (and any number not listed), 2, 3, 4. The last accepts any pitch,
// so a fallback from a variable-pitch font always ends.
constexpr BuiltinFont kBuiltinFonts[] = {
    {plat::kStockSystemFixed, "Fixedsys", 15, 0, 0},
    {0, "Courier New", 15, 700, kFontFlagBlankWidth},
    {plat::kStockAnsiFixed, "Courier", 13, 700, kFontFlagBlankWidth},
    {plat::kStockSystemFixed, "Fixedsys", 15, 0, kFontFlagAnyPitch},
};
// A backstop for the search in SetFont: the fourth table entry accepts any pitch, so the search
// ends there before this bound is reached.
constexpr int kLastFallback = 8;

FontSpec BuiltinSpec(int number) {
  if (number < 1 || number > static_cast<int>(std::size(kBuiltinFonts))) number = 1;
  const BuiltinFont& b = kBuiltinFonts[number - 1];
  FontSpec record;
  record.stockFontId = b.stockFontId;
  record.faceName = b.face;
  record.height = b.height;
  record.weight = b.weight;
  record.flags = b.flags;
  return record;
}

// The one caret belongs to the display that created it last.
CTextDisplay* gCaretOwner = nullptr;

}  // namespace

// --- fonts --------------------------------------------------------------------

int CTextDisplay::SetFontSpec(const FontSpec* record, int multiplier, std::uint8_t* builtinNumber) {
  return SetFont(record, multiplier, builtinNumber);
}

int CTextDisplay::SetBuiltinFont(int number, int multiplier) {
  // SetFont treats this as a given record, so if the font turns out not to be fixed-pitch the
  // fallback starts again at entry 1, not at the next number.
  FontSpec record = BuiltinSpec(number);
  return SetFont(&record, multiplier, nullptr);
}

int CTextDisplay::SetDefaultFont(int multiplier, std::uint8_t* builtinNumber) {
  return SetFont(nullptr, multiplier, builtinNumber);
}

// Tries fonts in turn until one is fixed-pitch or accepts any pitch. A given record counts as
// number 0, so its first fallback is entry 1. On failure the result is 0 and builtinNumber is not
// written.
int CTextDisplay::SetFont(const FontSpec* record, int multiplier, std::uint8_t* builtinNumber) {
  ForgetShown();  // other glyphs
  if (multiplier == 0) multiplier = 1;
  FontSpec current;
  int number = 0;
  if (!record || (record->faceName.empty() && record->stockFontId == 0)) {
    current = BuiltinSpec(1);
    number = 1;
  } else {
    current = *record;
  }
  for (;;) {
    plat::Font chosen = 0;
    plat::Font created = 0;
    // A stock font is taken as it is, so a multiplier or a weight calls for a created font. Entry
    // 3, with weight 700, is therefore created although it names a stock font.
    if (current.stockFontId && multiplier == 1 && current.weight == 0) {
      chosen = plat::GetStockFont(current.stockFontId);
    } else {
      created = plat::CreateFont(current.faceName.c_str(), current.height * multiplier,
                                 current.weight);
      chosen = created;
    }
    if (!chosen) return 0;
    // The old font is deleted only once its replacement exists; a failed creation leaves it in
    // use.
    if (font_) plat::DeleteFont(font_);
    font_ = created;
    // Either font_ or stockFontId_ names the font in use, which is how DrawingFont chooses between
    // them.
    stockFontId_ = created ? 0 : current.stockFontId;
    plat::FontMetrics metrics;
    if (!plat::GetFontMetrics(chosen, metrics)) return 0;
    charHeight_ = SaturateCast<std::int16_t>(metrics.height);
    charWidth_ = SaturateCast<std::int16_t>(std::max(metrics.maxCharWidth, 0));
    if ((current.flags & kFontFlagBlankWidth) && metrics.blankWidth)
      charWidth_ = SaturateCast<std::int16_t>(metrics.blankWidth);
    // The cell size has changed, so the cursor's pixel position has to be worked out again.
    caretX_ = ColumnX(cursorColumn_);
    caretY_ = RowY(cursorRow_);
    // Characters of differing widths would not line up with the column grid.
    if ((current.flags & kFontFlagAnyPitch) || metrics.fixedPitch) break;
    if (number > kLastFallback) break;
    current = BuiltinSpec(++number);
  }
  if (builtinNumber) *builtinNumber = CheckedCast<std::uint8_t>(number);
  return 1;
}

plat::Font CTextDisplay::DrawingFont() const {
  return font_ ? font_ : plat::GetStockFont(stockFontId_);
}

int CTextDisplay::AutoTextSize(int widthCap, int heightCap) {
  if (widthCap < 0 || heightCap < 0) return 0;
  int width = 0, height = 0;
  if (window_ == plat::kNoWindow || !plat::GetClientSize(window_, &width, &height)) {
    // Print stores the message in the line buffer, if there is one, even when there is no window
    // to draw it in.
    Print("ERROR (AutoTextSize): Could not get screen size", true, 0);
    return 0;
  }
  if (widthCap && widthCap < width) width = widthCap;
  if (heightCap && heightCap < height) height = heightCap;
  // Guards the divisions below; the size is 0 until a font has been set.
  if (charWidth_ <= 0 || charHeight_ <= 0) {
    Print("ERROR (AutoTextSize): Font size is 0", true, 0);
    return 0;
  }
  // The cap counts from the window's edge, not from the origin: a cap of 640 with origin 40 and
  // 8-pixel cells leaves 75 columns, or fewer if the configured size is smaller.
  int columns = std::min<int>((width - originX_) / charWidth_, configColumns_);
  int rows = std::min<int>((height - originY_) / charHeight_, configRows_);
  return Resize(columns, rows);
}

// --- drawing ------------------------------------------------------------------

std::uint32_t CTextDisplay::TextPixel() const {
  return (std::uint32_t{textColour_[0]} << 16) | (std::uint32_t{textColour_[1]} << 8) |
         textColour_[2];
}

std::uint32_t CTextDisplay::BackPixel() const {
  return (std::uint32_t{backColour_[0]} << 16) | (std::uint32_t{backColour_[1]} << 8) |
         backColour_[2];
}

// Returns to the initial white on black whatever number of swaps went before.
void CTextDisplay::ResetColours() {
  textColour_[0] = textColour_[1] = textColour_[2] = 255;
  backColour_[0] = backColour_[1] = backColour_[2] = 0;
}

bool CTextDisplay::Drawable() const {
  return window_ != plat::kNoWindow && plat::IsWindowAlive(window_);
}

void CTextDisplay::Present() {
  if (Drawable()) plat::PresentWindow(window_);
}

int CTextDisplay::DrawText(const char* characters, int x, int y, int count) {
  if (window_ == plat::kNoWindow) return 1;  // nothing to draw into
  if (!plat::IsWindowAlive(window_)) return 0;
  if (!characters || count <= 0) return 1;
  // Brings the record up to date, and to the right size, before CellsShow reads it and NoteShown
  // writes to it.
  CheckShown();
  // Rewriting what the screen already shows (the sidebar's fields each turn)
  // draws nothing.
  if (CellsShow(characters, x, y, count)) return 1;
  plat::DrawText(window_, DrawingFont(), x, y, std::string_view(characters, count), charWidth_,
                 TextPixel(), BackPixel());
  // Comes after the drawing, so that the serial it stores includes this draw and does not make it
  // look like someone else's.
  NoteShown(characters, x, y, count);
  return 1;
}

// --- what the screen shows ----------------------------------------------------

void CTextDisplay::ForgetShown() {
  // Cells start with character 0, which matches no text, so whatever is drawn next really is
  // painted.
  shown_.assign(static_cast<std::size_t>(std::max(0, static_cast<int>(rows_))) *
                    static_cast<std::size_t>(std::max(0, static_cast<int>(columns_))),
                ShownCell{});
}

void CTextDisplay::CheckShown() {
  // Resize and SetSize call ForgetShown before they change the size, so the table can still have
  // the old one; the size test catches that.
  if (shown_.size() != static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_) ||
      plat::DrawnSince(shownSerial_, originX_, originY_, columns_ * charWidth_, rows_ * charHeight_))
    ForgetShown();
  // The next check then asks only about drawing done after this point.
  shownSerial_ = plat::DrawSerial();
}

void CTextDisplay::NoteShown(const char* characters, int x, int y, int count) {
  shownSerial_ = plat::DrawSerial();
  if (charWidth_ <= 0 || charHeight_ <= 0) return;
  const int dx = x - originX_, dy = y - originY_;
  const int row = dy / charHeight_, column = dx / charWidth_;
  // Text off the grid covers parts of cells, as a start 12 pixels in does with 8-pixel cells, so
  // no single cell can be recorded for it.
  if (dx < 0 || dy < 0 || dx % charWidth_ || dy % charHeight_ || row >= rows_) {
    ForgetShown();  // text off the cell grid
    return;
  }
  const std::uint32_t text = TextPixel(), back = BackPixel();
  // Characters beyond the right edge are left out, or they would land in the cells of the next
  // row.
  for (int i = 0; i < count && column + i < columns_; ++i)
    shown_[static_cast<std::size_t>(row) * columns_ + column + i] = {characters[i], text, back};
}

bool CTextDisplay::RowShows(int row, int line) const {
  // A table of another size would be read at the wrong offsets, so it counts as showing nothing.
  if (row < 0 || row >= rows_ || shown_.size() != static_cast<std::size_t>(rows_) * columns_) return false;
  const char* characters = LinePtr(line);
  const std::uint32_t text = TextPixel(), back = BackPixel();
  const ShownCell* cell = shown_.data() + static_cast<std::size_t>(row) * columns_;
  for (int i = 0; i < columns_; ++i)
    if (cell[i].character == 0 || cell[i].character != characters[i] || cell[i].text != text || cell[i].back != back)
      return false;
  return true;
}

// A row holding "abc" and then blanks gives 3. A blank of unknown state or in another background
// colour counts as ink, because its pixels may differ.
int CTextDisplay::InkColumns(int row) const {
  const std::uint32_t back = BackPixel();
  const ShownCell* cell = shown_.data() + static_cast<std::size_t>(row) * columns_;
  int columns = columns_;
  while (columns > 0 && cell[columns - 1].character == ' ' && cell[columns - 1].back == back) --columns;
  return columns;
}

// False means the text must be drawn, so doubtful cases, such as text off the grid or running past
// the last column, answer false.
bool CTextDisplay::CellsShow(const char* characters, int x, int y, int count) const {
  if (charWidth_ <= 0 || charHeight_ <= 0) return false;
  const int dx = x - originX_, dy = y - originY_;
  if (dx < 0 || dy < 0 || dx % charWidth_ || dy % charHeight_) return false;
  const int row = dy / charHeight_, column = dx / charWidth_;
  if (row >= rows_ || column + count > columns_ ||
      shown_.size() != static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_))
    return false;
  const std::uint32_t text = TextPixel(), back = BackPixel();
  const ShownCell* cell = shown_.data() + static_cast<std::size_t>(row) * columns_ + column;
  for (int i = 0; i < count; ++i)
    if (cell[i].character == 0 || cell[i].character != characters[i] || cell[i].text != text || cell[i].back != back)
      return false;
  return true;
}

void CTextDisplay::ScrollShownUp() {
  // Rows with inverted runs are drawn whole by Redraw, so moving their pixels would gain nothing.
  if (!Drawable() || rows_ < 2 || (attributesOn_ && attributes_)) return;
  CheckShown();
  // The ring has already moved on, so row 1 must show the new top line; otherwise the move would
  // carry up the wrong text.
  if (!RowShows(1, TopLine())) return;
  // Each row takes the pixels of the row below, but only as far as either
  // shows more than blanks in the display's colours: beyond that both are
  // alike already, and most lines are short.
  for (int row = 0; row + 1 < rows_; ++row) {
    // The wider of the two rows counts: when 2 characters replace 6, six columns must move so that
    // blanks cover the old tail.
    const int columns = std::max(InkColumns(row), InkColumns(row + 1));
    if (columns > 0 && !plat::MoveRectRows(window_, originX_, originY_ + row * charHeight_, columns * charWidth_,
                                           2 * charHeight_, -charHeight_)) {
      // Some rows may have moved and others not. Forgetting the cells makes the Redraw that
      // follows paint them all.
      ForgetShown();
      return;
    }
  }
  // The record moves up just as the pixels did. The bottom row added after it is unknown, so
  // Redraw paints that row.
  shown_.erase(shown_.begin(), shown_.begin() + columns_);
  shown_.resize(static_cast<std::size_t>(rows_) * columns_, ShownCell{});
  // The moves made here must not count as foreign drawing at the next check.
  shownSerial_ = plat::DrawSerial();
}

// Draws the full width, trailing blanks included, so that leftovers of a longer line are painted
// over.
int CTextDisplay::DrawRow(const char* characters, int x, int y) {
  return DrawText(characters, x, y, columns_);
}

int CTextDisplay::DrawRowAttributed(const char* characters, const std::uint8_t* attributes, int x,
                                    int y, int count) {
  if (!attributes) return DrawText(characters, x, y, count);
  int ok = 1;
  int start = 0;
  // A non-zero attribute starts a new run. With a 1 at columns 4 and 9, columns 0 to 3 are drawn
  // normally, 4 to 8 swapped and the rest normally again. The colours are not reset between rows,
  // so a stretch can run on into the next one.
  for (int i = 0; i < count; ++i) {
    if (!attributes[i]) continue;
    // Skips the empty run when the row begins with an attribute.
    if (i > start) ok = DrawText(characters + start, x + start * charWidth_, y, i - start) && ok;
    ApplyAttribute(attributes[i]);
    start = i;
  }
  if (count > start)
    ok = DrawText(characters + start, x + start * charWidth_, y, count - start) && ok;
  return ok;
}

int CTextDisplay::BlankRows() {
  if (window_ == plat::kNoWindow) return 1;
  if (!plat::IsWindowAlive(window_)) return 0;
  // shown_ is not changed here; the next CheckShown has to learn of this fill through
  // plat::DrawnSince.
  plat::FillRect(window_, originX_, originY_, columns_ * charWidth_, rows_ * charHeight_,
                 BackPixel());
  plat::PresentWindow(window_);
  return 1;
}

// --- attributes ---------------------------------------------------------------

int CTextDisplay::SetAttribute(std::uint8_t value) {
  if (!attributes_) return 0;
  attributesOn_ = 1;
  // Swaps the colours for text written from now on, while the stored byte repeats the swap at the
  // same place on a redraw. An inverted stretch therefore takes two calls with 1, one before its
  // text and one after.
  ApplyAttribute(value);
  StoreAttribute(value);
  return 1;
}

void CTextDisplay::ApplyAttribute(std::uint8_t value) {
  // Other values change no colour; a second 1 undoes the first.
  if (value != 1) return;
  for (int i = 0; i < 3; ++i) std::swap(textColour_[i], backColour_[i]);
}

void CTextDisplay::StoreAttribute(std::uint8_t value) {
  // After a full line the cursor stands past the last column, where there is no cell to mark.
  if (!attributes_ || cursorColumn_ >= columns_) return;
  attributes_[Wrap(currentLine_) * columns_ + cursorColumn_] = value;
}

std::uint8_t CTextDisplay::AttributeAt(int bufferLine, int column) const {
  if (!attributes_ || bufferLine < 0 || bufferLine >= bufferLines_ || column < 0 ||
      column >= columns_)
    return 0;
  return attributes_[bufferLine * columns_ + column];
}

// --- caret --------------------------------------------------------------------

void CTextDisplay::CreateCaret() {
  if (!caretEnabled_ || !Drawable()) return;
  if (!plat::CreateCaret(window_, charWidth_, charHeight_)) return;
  // Takes the caret over from any other display, whose caret calls then do nothing. It must be set
  // before ShowCaret, which checks it.
  gCaretOwner = this;
  plat::SetCaretPos(caretX_, caretY_);
  ShowCaret();
}

void CTextDisplay::DestroyCaret() {
  if (!caretEnabled_ || gCaretOwner != this) return;
  plat::DestroyCaret();
  // Also keeps a display that is being destroyed from staying behind as the owner.
  gCaretOwner = nullptr;
}

// Unlike ShowCaret it does not look at scrollBack_, so Scroll can hide the caret after the view
// has moved.
void CTextDisplay::HideCaret() {
  if (!caretEnabled_ || gCaretOwner != this) return;
  plat::ShowCaret(false);
}

void CTextDisplay::ShowCaret() {
  // While scrolled back the cursor is off screen.
  if (!caretEnabled_ || gCaretOwner != this || scrollBack_ != 0) return;
  plat::ShowCaret(true);
}

void CTextDisplay::UpdateCaretPos() {
  // A display that does not own the caret still keeps caretX_ and caretY_ current, and CreateCaret
  // applies them when it takes over.
  if (!caretEnabled_ || gCaretOwner != this) return;
  plat::SetCaretPos(caretX_, caretY_);
}

}  // namespace orvel
