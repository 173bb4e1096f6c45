// CTextDisplay: wrapping, the ring buffer and scroll-back, auto-pause, the
// buffer-size limits, erasing, attribute runs, fonts and the transcript.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/text_display.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

// Only trailing blanks go; leading ones show margins and alignment and have to stay in the
// comparison.
std::string Strip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The rows follow the view, so after a scroll back they are the older lines. An empty string
// stands for a blank row.
std::vector<std::string> Rows(const CTextDisplay& d) {
  std::vector<std::string> rows;
  for (const std::string& r : d.VisibleRows()) rows.push_back(Strip(r));
  return rows;
}

// A display without a window: it keeps its buffer and draws nothing.
void MakeDisplay(CTextDisplay& d, int columns, int rows, int lines) {
  // The size comes first because InitBuffer multiplies the columns by the lines. A failed ASSERT
  // here leaves only this helper; the calling test goes on.
  d.SetSize(columns, rows);
  ASSERT_EQ(d.InitBuffer(lines), 1);
  ASSERT_EQ(d.SetDefaultFont(1, nullptr), 1);
}

// --- wrapping ------------------------------------------------------------------

struct PrintStep {
  std::string text;
  bool lineEnd;
  // When set, the text goes through PrintMultiLine and lineEnd is not used.
  bool multiLine = false;
};

struct WrapCase {
  const char* name;
  int columns;
  std::vector<PrintStep> steps;
  std::vector<std::string> rows;  // all visible rows, trailing blanks removed
  // Where the cursor stands after the last step, counted from 0 within the visible rows.
  int cursorRow, cursorColumn;
};

// A line that gets filled moves the cursor on by itself. Thirty z in 30 columns with a line end
// therefore leave an empty row: the full line steps to row 1, the line end to row 2. Without a
// line end, 10 + 20 characters stop at row 1, column 0.
TEST(TextDisplayWrap, PrintGivesExactRows) {
  const std::string x30(30, 'x'), x32(32, 'x'), y20(20, 'y'), z30(30, 'z');
  // The break is sought backwards from the last column, at most 24 characters. In the first case
  // the 30 characters end right after "epsilon", but the last blank among them is at index 22, so
  // "epsilon" moves down. In "ab xxx..." the blank at index 2 is 27 back from index 29, so the
  // word is cut. A blank in the last column is itself the break, which keeps "abcdefghi" whole.
  const std::vector<WrapCase> cases = {
      {"blank within 24 characters", 30, {{"alpha beta gamma delta epsilon zeta", true}},
       {"alpha beta gamma delta", "epsilon zeta", "", ""}, 2, 0},
      {"word cut when the blank is further back", 30, {{"ab " + x32, true}},
       {"ab " + std::string(27, 'x'), std::string(5, 'x'), "", ""}, 2, 0},
      {"20-character word moves whole", 30, {{"hello world " + y20, true}},
       {"hello world", y20, "", ""}, 2, 0},
      {"exactly one line, then an empty row", 30, {{z30, true}, {"next", true}},
       {z30, "", "next", ""}, 3, 0},
      {"exactly the room left, no blank searched", 30, {{"0123456789", false}, {y20, false}},
       {"0123456789" + y20, "", "", ""}, 1, 0},
      {"a later row that exactly fills the line after a prefix is broken at its blank", 30,
       {{"ABCDE", false}, {std::string(24, 'x') + " " + std::string(10, 'y') + " " + std::string(19, 'y'), true}},
       {"ABCDE" + std::string(24, 'x'), std::string(10, 'y'), std::string(19, 'y'), ""}, 3, 0},
      {"multi-line text", 30, {{"one\n\ntwo\nthree", false, true}}, {"one", "", "two", "three"},
       3, 5},
      {"long text over three rows", 20,
       {{"The quick brown fox jumps over the lazy dog twice", true}},
       {"The quick brown fox", "jumps over the lazy", "dog twice", ""}, 3, 0},
      {"blank in the last column stays on the line", 10, {{"abcdefghi jkl", true}},
       {"abcdefghi", "jkl", "", ""}, 2, 0},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new display for each case, since cursor and buffer carry over from print to print.
    CTextDisplay d;
    MakeDisplay(d, c.columns, 4, 20);
    for (const PrintStep& s : c.steps) {
      if (s.multiLine)
        EXPECT_EQ(d.PrintMultiLine(s.text.c_str()), 1);
      else
        EXPECT_EQ(d.Print(s.text.c_str(), s.lineEnd), 1);
    }
    EXPECT_EQ(Rows(d), c.rows);
    EXPECT_EQ(d.CursorRow(), c.cursorRow);
    EXPECT_EQ(d.CursorColumn(), c.cursorColumn);
  }
}

TEST(TextDisplayWrap, WrappedLinesReturnToTheMargin) {
  CTextDisplay d;
  MakeDisplay(d, 20, 4, 20);
  // Setting the margin also moves the cursor there, so the first row is indented too. That leaves
  // 16 columns: the first 16 characters end inside "dddd", and the break falls after "cccc".
  ASSERT_EQ(d.SetColumnMargin(4), 1);
  d.Print("aaaa bbbb cccc dddd eeee ffff", true);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"    aaaa bbbb cccc", "    dddd eeee ffff", "",
                                               ""}));
  EXPECT_EQ(d.CursorColumn(), 4);
}

TEST(TextDisplayWrap, ClippedAndAlignedOutput) {
  CTextDisplay d;
  MakeDisplay(d, 20, 6, 20);
  // The column is the fraction of the free space, cut to a whole number: (20 - 5) * 0.5 = 7.5
  // gives 7 for "Title", and 1.0 gives 15 for "right".
  d.PrintAligned(0.5f, "Title", true);
  d.PrintAligned(1.0f, "right", true);
  // The first 20 characters are kept and the rest is dropped. Although they fill the line, the
  // line end adds no empty row here, unlike with Print.
  d.PrintClipped("this text is far too long for one row", true);
  d.PrintAlignedWrap(0.5f, "a text that is longer than the line is wrapped", false);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"       Title", "               right",
                                               "this text is far too", "a text that is",
                                               "longer than the", "line is wrapped"}));
  EXPECT_EQ(d.GetAlignedColumn(1.0f, "TORCHES-xxxxx"), 7);
  // Text wider than the line gives a negative column, (20 - 30) * 0.5 = -5, which the caller has
  // to handle.
  EXPECT_EQ(d.GetAlignedColumn(0.5f, std::string(30, 'q').c_str()), -5);
}

TEST(TextDisplayWrap, NullTextPrintsNothing) {
  CTextDisplay d;
  MakeDisplay(d, 10, 2, 4);
  // Null counts as success, and even the requested line end is left out.
  EXPECT_EQ(d.Print(nullptr, true), 1);
  EXPECT_EQ(d.CursorRow(), 0);
  EXPECT_EQ(d.GetLine(), 0);
}

// --- ring buffer and scroll-back -------------------------------------------------

TEST(TextDisplayScroll, StopsAtTheOldestKeptLineAndNextPrintSnapsBack) {
  CTextDisplay d;
  MakeDisplay(d, 10, 3, 5);
  // Eight line ends pass through nine lines. The ring of 5 keeps L4 to L7 and the empty line now
  // being written.
  for (int i = 0; i < 8; ++i) d.Print(("L" + std::to_string(i)).c_str(), true);
  ASSERT_TRUE(d.Wrapped());
  EXPECT_EQ(d.LinesInUse(), 5);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"L6", "L7", ""}));

  EXPECT_EQ(d.Scroll(-1), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"L5", "L6", "L7"}));
  EXPECT_EQ(d.Scroll(-100), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"L4", "L5", "L6"}));  // L0..L3 are gone
  // The offset is negative when scrolled back and is held at -2: 5 kept lines less the 3 in view.
  EXPECT_EQ(d.ScrollBack(), -2);
  EXPECT_EQ(d.Scroll(-1), 1);  // nothing older is kept
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"L4", "L5", "L6"}));

  // Printing ends the scroll-back, so new output is seen even if the player was reading older
  // lines.
  d.Print("new", true);
  EXPECT_EQ(d.ScrollBack(), 0);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"L7", "new", ""}));
}

TEST(TextDisplayScroll, PagesAndOldestWithoutWrap) {
  CTextDisplay d;
  MakeDisplay(d, 10, 3, 50);
  for (int i = 0; i < 10; ++i) d.Print(("P" + std::to_string(i)).c_str(), true);
  EXPECT_EQ(d.ScrollPages(-1), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"P5", "P6", "P7"}));
  EXPECT_EQ(d.ScrollPages(-10), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"P0", "P1", "P2"}));
  EXPECT_EQ(d.ScrollPages(1), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"P3", "P4", "P5"}));
  EXPECT_EQ(d.ScrollPages(10), 1);
  EXPECT_EQ(d.ScrollBack(), 0);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"P8", "P9", ""}));

  EXPECT_EQ(d.ScrollToOldest(), 1);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"P0", "P1", "P2"}));
  // The cursor is at column 0, so nothing is erased; the call still returns to the newest lines.
  EXPECT_EQ(d.EraseBack(1), 1);  // an erase also ends scroll-back
  EXPECT_EQ(d.ScrollBack(), 0);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"P8", "P9", ""}));
}

TEST(TextDisplayScroll, LongRunKeepsEveryIndexInRange) {
  CTextDisplay d;
  MakeDisplay(d, 8, 4, 6);
  for (int i = 0; i < 200; ++i) {
    d.Print(("n" + std::to_string(i)).c_str(), true);
    // Offsets from 0 to 6 go past the 2 lines that a ring of 6 has beyond the 4 rows, so the limit
    // is met at many positions of the ring.
    d.Scroll(-(i % 7));
    ASSERT_GE(d.ViewLine(), 0);
    ASSERT_LT(d.ViewLine(), d.BufferLines());
  }
  // The last pass scrolls back by 199 % 7 = 3, so the view has to return before the newest rows
  // can be compared.
  d.EndScrollBack();
  EXPECT_EQ(Rows(d), (std::vector<std::string>{"n197", "n198", "n199", ""}));
}

TEST(TextDisplayCursor, RangeErrorsChangeNothing) {
  CTextDisplay d;
  MakeDisplay(d, 10, 4, 8);
  d.Print("abc", false);
  EXPECT_EQ(d.SetColumn(10), 0);
  EXPECT_EQ(d.SetColumn(-1), 0);
  EXPECT_EQ(d.SetRow(4), 0);
  EXPECT_EQ(d.SetLine(8), 0);
  EXPECT_EQ(d.SetLineColumn(2, 10), 0);
  EXPECT_EQ(d.CursorColumn(), 3);
  EXPECT_EQ(d.GetLine(), 0);

  // Two lines of text centred in four rows start at (4 - 2) * 0.5 = row 1.
  EXPECT_EQ(d.SetRowAligned(0.5f, 2), 1);
  EXPECT_EQ(d.CursorRow(), 1);
  EXPECT_EQ(d.SetMarginFraction(0.5f), 1);
  EXPECT_EQ(d.GetMargin(), 5);
  EXPECT_EQ(d.SetLineColumn(6, 2), 1);
  EXPECT_EQ(d.GetLine(), 6);
  EXPECT_EQ(d.CursorRow(), 3);
  int line = -1, column = -1;
  d.GetLineColumn(&line, &column);
  EXPECT_EQ(line, 6);
  EXPECT_EQ(column, 2);
}

// --- auto-pause ------------------------------------------------------------------

struct FakePause {
  // The callback is a plain function that receives only the display, so its state is static. Each
  // test that uses it calls Reset first, or it would count on from the one before.
  static int calls;
  static int result;
  static std::vector<std::string> rowsSeen;
  static int Callback(CTextDisplay* d) {
    ++calls;
    // Taken before the prompt is printed, so it shows what the player sees when the pause begins.
    rowsSeen = Rows(*d);
    // What the print layer does: a prompt, a key, the prompt erased again.
    d->Print("[Press any key to continue]", false);
    // The prompt is 27 characters long and this number must match it. Printed without a line end,
    // it adds nothing to the pause count, so the callback does not call itself.
    d->EraseBack(27);
    // 1 goes on pausing as before; 2 suspends pausing until the next ResetPauseCount.
    return result;
  }
  static void Reset(int r) {
    calls = 0;
    result = r;
    rowsSeen.clear();
  }
};
int FakePause::calls = 0;
int FakePause::result = 1;
std::vector<std::string> FakePause::rowsSeen;

TEST(TextDisplayPause, CallbackAfterRowsMinusOneLineEnds) {
  FakePause::Reset(1);
  CTextDisplay d;
  MakeDisplay(d, 30, 5, 50);
  // The 0 is replaced by SetPauseLinesFromRows, which sets 5 - 1 = 4 lines and so leaves a row
  // free for the prompt.
  d.SetPauseCallback(&FakePause::Callback, 0);
  d.SetPauseLinesFromRows();
  EXPECT_EQ(d.LinesPerPause(), 4);
  d.SetAutoPause(true);
  for (int i = 0; i < 3; ++i) d.Print("line", true);
  EXPECT_EQ(FakePause::calls, 0);
  d.Print("line 4", true);
  EXPECT_EQ(FakePause::calls, 1);
  EXPECT_EQ(FakePause::rowsSeen[3], "line 4");
  EXPECT_TRUE(d.IsPauseFresh());
  EXPECT_EQ(Strip(d.LineText(d.GetLine())), "");  // the prompt is erased
  EXPECT_EQ(d.CursorColumn(), 0);
  // Wrapped lines count as line ends too.
  d.Print(std::string(45, 'w').c_str(), true);
  // The 45 characters wrap once in 30 columns, which makes two line ends with their own. This x is
  // the third, and the next one reaches 4 and pauses.
  d.Print("x", true);
  EXPECT_EQ(FakePause::calls, 1);
  d.Print("x", true);
  EXPECT_EQ(FakePause::calls, 2);
  d.Print("x", false);  // no line end, no count
  EXPECT_EQ(d.LinesSincePause(), 0);
  EXPECT_TRUE(d.IsPauseFresh());
  d.NewLine();
  EXPECT_FALSE(d.IsPauseFresh());
}

TEST(TextDisplayPause, PauseLinesFromRows) {
  // The number is one less than the rows, held between 1 and 255: a single row still gives 1, and
  // both 256 and 300 rows give 255.
  const int cases[][2] = {{1, 1}, {2, 1}, {25, 24}, {256, 255}, {300, 255}};
  for (const auto& c : cases) {
    CTextDisplay d;
    MakeDisplay(d, 10, c[0], c[0]);
    d.SetPauseLinesFromRows();
    EXPECT_EQ(d.LinesPerPause(), c[1]) << c[0] << " rows";
  }
}

TEST(TextDisplayPause, ResultTwoSuspendsUntilTheNextKeyWait) {
  FakePause::Reset(2);
  CTextDisplay d;
  MakeDisplay(d, 30, 25, 100);
  d.SetPauseCallback(&FakePause::Callback, 24);
  d.SetAutoPause(true);
  // The 24th line end calls the callback, whose result 2 changes the auto-pause state from 1 to 2.
  for (int i = 0; i < 24; ++i) d.Print("a", true);
  EXPECT_EQ(FakePause::calls, 1);
  EXPECT_EQ(d.GetAutoPause(), 2);
  for (int i = 0; i < 100; ++i) d.Print("b", true);
  EXPECT_EQ(FakePause::calls, 1);
  // Puts state 2 back to 1 and starts the count at 0, so it takes another 24 line ends to pause.
  d.ResetPauseCount();  // a key wait
  EXPECT_EQ(d.GetAutoPause(), 1);
  for (int i = 0; i < 24; ++i) d.Print("c", true);
  EXPECT_EQ(FakePause::calls, 2);
}

TEST(TextDisplayPause, ClearSwitchesOffAndZeroLinesPausesEveryLine) {
  FakePause::Reset(1);
  CTextDisplay d;
  MakeDisplay(d, 30, 5, 50);
  d.SetPauseCallback(&FakePause::Callback, 4);
  d.SetAutoPause(true);
  // Clear resets the switch and the line number but keeps the callback, which is called again
  // below without being set anew.
  d.Clear();
  EXPECT_EQ(d.GetAutoPause(), 0);
  EXPECT_EQ(d.LinesPerPause(), 0);
  d.Print("off", true);
  EXPECT_EQ(FakePause::calls, 0);
  d.SetAutoPause(true);
  d.Print("one", true);
  // With 0 lines per pause, NewLine is a pause point just as the end of a Print is, hence two
  // calls.
  d.NewLine();
  EXPECT_EQ(FakePause::calls, 2);
}

TEST(TextDisplayPause, WithoutCallbackPrintsTheErrorOnce) {
  CTextDisplay d;
  MakeDisplay(d, 60, 5, 50);
  d.SetAutoPause(true);  // lines per pause 0: every line end is a pause point
  // The error goes into the same display, where every line end is a pause point. It must not set
  // off the check again, or it would repeat itself.
  d.Print("text", true);
  EXPECT_EQ(Rows(d), (std::vector<std::string>{
                         "text", "ERROR (CheckAutoPause): TextDisplayPause undefined", "", "",
                         ""}));
  EXPECT_EQ(d.LinesSincePause(), 0);
}

// --- buffer limits ------------------------------------------------------------------

// Of more lines than fit in the signed 16-bit size, as many as fit are kept;
// only rows that do not fit on their own fail.
TEST(TextDisplayBuffer, InitBufferKeepsTheLinesThatFitTheSigned16BitField) {
  struct Case {
    // The limit is 32767 cells: 32767 / 64 gives 511 lines, so requests for 600 and 100000 both
    // end there. A request below the row count is raised to it, as 64 x 511 with 10 lines shows,
    // while 512 rows would need 32768 cells and are refused.
    int columns, rows, lines, kept;  // kept 0: refused
  };
  // 7 x 4681 = 32767 exactly; 64 x 511 = 32704.
  const Case cases[] = {
      {7, 1, 4680, 4680}, {7, 1, 4681, 4681}, {7, 1, 4682, 4681}, {1, 1, 32767, 32767}, {1, 1, 32768, 32767},
      {64, 25, 600, 511}, {64, 25, 100000, 511}, {64, 511, 10, 511}, {64, 512, 10, 0},
      {64, 25, 0, 0},  {64, 25, -1, 0}, {0, 25, 100, 0}, {64, 0, 100, 0},  {-5, 25, 100, 0},
      {64, 600, 10, 0},  // the rows alone need 64 x 600
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << " lines " << c.lines);
    CTextDisplay d;
    d.SetSize(c.columns, c.rows);
    EXPECT_EQ(d.InitBuffer(c.lines), c.kept ? 1 : 0);
    // A refused buffer leaves size and lines at 0, which the kept value of 0 covers as well.
    EXPECT_EQ(d.BufferSize(), c.columns * c.kept);
    EXPECT_EQ(d.BufferLines(), c.kept);
  }
}

TEST(TextDisplayBuffer, InitBufferKeepsALineForEveryRow) {
  CTextDisplay d;
  d.SetSize(10, 4);  // the sidebar keeps as many lines as rows; fewer would alias
  ASSERT_EQ(d.InitBuffer(2), 1);
  EXPECT_EQ(d.BufferLines(), 4);
  // With only the two requested lines, row 3 would fall on a line that another row already shows.
  EXPECT_EQ(d.SetRow(3), 1);
}

TEST(TextDisplayBuffer, ResizeRefusesSizesPastTheSigned16BitField) {
  struct Case {
    // A refused resize returns 0 and changes nothing, so the expected size is then the starting
    // one.
    int columns, rows, result, expectColumns, expectRows;
  };
  // 100 columns x 300 lines to start; rows may grow the buffer.
  const Case cases[] = {
      {0, 326, 1, 100, 326}, {0, 327, 1, 100, 327}, {0, 328, 0, 100, 10},
      {109, 0, 1, 109, 10},  // 109 x 300 = 32700
      {110, 0, 0, 100, 10},  // 110 x 300 = 33000
      {-3, -3, 1, 100, 10},  // values of 0 or less keep the current ones
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows);
    CTextDisplay d;
    MakeDisplay(d, 100, 10, 300);
    d.Print("kept text", true);
    // 327 rows need 100 x 327 = 32700 cells and fit; 328 need 32800, past 32767.
    EXPECT_EQ(d.Resize(c.columns, c.rows), c.result);
    EXPECT_EQ(d.Columns(), c.expectColumns);
    EXPECT_EQ(d.Rows(), c.expectRows);
    // Checked after refusals too: the lines must fit the allocated cells, and each row needs a
    // line of its own.
    EXPECT_LE(d.BufferLines() * d.Columns(), d.BufferSize());
    EXPECT_GE(d.BufferLines(), d.Rows());
    EXPECT_EQ(Strip(d.LineText(0)), "kept text");
  }
}

TEST(TextDisplayBuffer, ResizeKeepsLinesAndPullsTheCursorIntoRange) {
  CTextDisplay d;
  MakeDisplay(d, 10, 5, 5);
  for (int i = 0; i < 4; ++i) d.Print(("r" + std::to_string(i)).c_str(), true);
  EXPECT_EQ(d.CursorRow(), 4);
  ASSERT_EQ(d.Resize(20, 3), 1);
  EXPECT_EQ(d.CursorRow(), 2);
  EXPECT_EQ(Strip(d.LineText(3)), "r3");
  EXPECT_EQ(d.BufferLines(), 5);
  ASSERT_EQ(d.Resize(0, 8), 1);
  EXPECT_EQ(d.CursorRow(), 4);  // min(new rows, lines in use) - 1
  EXPECT_EQ(d.BufferLines(), 8);
}

// --- erasing ----------------------------------------------------------------------

TEST(TextDisplayErase, EraseBackAtTheLastColumnStaysInsideTheLine) {
  CTextDisplay d;
  MakeDisplay(d, 10, 2, 2);
  d.SetRow(1);
  // Write does not move on from a filled line: the cursor rests at column 10, one past the last
  // cell. Erasing has to start from there without touching the cell behind the line, here the end
  // of the buffer.
  d.Write("ABCDEFGHIJ", false);  // the last buffer line, filled
  ASSERT_EQ(d.CursorColumn(), 10);
  EXPECT_EQ(d.EraseBack(3), 1);
  EXPECT_EQ(d.LineText(1), "ABCDEFG   ");
  EXPECT_EQ(d.CursorColumn(), 7);

  d.SetRow(0);
  d.SetColumn(0);
  d.Write("0123456789", false);
  EXPECT_EQ(d.EraseBack(2), 1);
  EXPECT_EQ(d.LineText(0), "01234567  ");
  EXPECT_EQ(d.LineText(1), "ABCDEFG   ");  // the next line is untouched
}

TEST(TextDisplayErase, StopsAtTheMargin) {
  CTextDisplay d;
  MakeDisplay(d, 20, 2, 4);
  d.Print("Name: ", false);
  // From here on the margin protects the prompt: ten characters are to be erased below, but only
  // the three of "Bob" go.
  d.SetColumnMargin(6);
  d.Print("Bob", false);
  EXPECT_EQ(d.EraseBack(10), 1);
  EXPECT_EQ(d.LineText(0), "Name:               ");
  EXPECT_EQ(d.CursorColumn(), 6);
  EXPECT_EQ(d.EraseBack(-4), 1);  // never moves forward
  EXPECT_EQ(d.CursorColumn(), 6);
}

TEST(TextDisplayErase, OverLongWriteIsCutAtTheLineEnd) {
  CTextDisplay d;
  MakeDisplay(d, 8, 2, 3);
  d.SetRow(1);
  EXPECT_EQ(d.Write("0123456789abcdef", false), 1);
  EXPECT_EQ(d.LineText(1), "01234567");
  EXPECT_EQ(d.CursorColumn(), 8);
  // The cursor still stands past the last column, so Print has to move down before it writes.
  d.Print("x", true);  // the next print starts a new line
  EXPECT_EQ(d.LineText(1), "01234567");
  EXPECT_EQ(Strip(d.LineText(2)), "x");
}

// --- window, attributes, fonts --------------------------------------------------------

std::int64_t Proc(plat::Window w, std::uint32_t m, std::uint64_t wp, std::int64_t lp) {
  return plat::DefaultWindowProc(w, m, wp, lp);
}

class TextDisplayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvelHostOptions o{};
    o.headless = 1;
    // Empty unless a derived fixture fills it in before it calls this SetUp.
    if (!transcript.empty()) o.transcriptFile = transcript.c_str();
    plat::Configure(&o);
    // Registered only if the name is not yet known, because a class may remain from an earlier
    // test.
    if (!plat::IsClassRegistered("TextDisplayTest")) {
      ASSERT_TRUE(plat::RegisterWindowClass("TextDisplayTest", &Proc, false));
    }
    window = plat::CreateAppWindow("TextDisplayTest", "test", false, 800, 650);
    ASSERT_NE(window, plat::kNoWindow);
  }
  void TearDown() override {
    plat::DestroyAppWindow(window);
    plat::Shutdown();
  }
  // The pitch is counted in pixels, not bytes, and the top byte is masked off. The position is not
  // checked and must lie inside the window.
  std::uint32_t Pixel(int x, int y) {
    plat::Surface* s = plat::GetWindowSurface(window);
    return s->pixels[y * s->pitch + x] & 0xFFFFFF;
  }
  std::string transcript;
  plat::Window window = plat::kNoWindow;
};

// Scrolling moves the rows already on screen and draws only what changed;
// whatever else drew over the display meanwhile, the result is what drawing
// every row anew shows.
TEST_F(TextDisplayWindow, ScrollingShowsWhatAFullRedrawShows) {
  struct Case {
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    const char* name;
    void (*between)(plat::Window window, CTextDisplay& d);
  } cases[] = {
      {"nothing else drawn", [](plat::Window, CTextDisplay&) {}},
      {"a fill over two rows", [](plat::Window w, CTextDisplay&) { plat::FillRect(w, 20, 40, 60, 20, 0x00AA0000); }},
      {"a fill beside the display", [](plat::Window w, CTextDisplay&) { plat::FillRect(w, 400, 0, 50, 50, 0x0000AA00); }},
      {"the rows blanked", [](plat::Window, CTextDisplay& d) { d.BlankRows(); }},
      {"other colours", [](plat::Window, CTextDisplay& d) { d.SetAttribute(0); }},
  };
  // Copies only the display's own cells, from its origin at 8, 16. A fill beside the display is
  // thus not compared, only its effect on the scrolling.
  auto capture = [this](int w, int h) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(Pixel(8 + x, 16 + y));
    return pixels;
  };
  for (const Case& c : cases) {
    plat::FillRect(window, 0, 0, 800, 650, 0x00102030);
    CTextDisplay d;
    d.SetWindow(window, 8, 16);
    MakeDisplay(d, 20, 5, 12);
    // Thirty lines in a ring of 12 under 5 rows make both the view and the ring move on many
    // times. Texts of different lengths show whether a shorter row clears what a longer one left.
    for (int i = 0; i < 30; ++i) {
      d.Print(("line " + std::to_string(i) + (i % 3 ? " of text" : "")).c_str(), true);
      // By the tenth line the view is already scrolling, so the change lands between two scroll
      // steps.
      if (i == 9) c.between(window, d);
    }
    d.Print("last", false);
    const std::vector<std::uint32_t> scrolled = capture(20 * d.CharWidth(), 5 * d.CharHeight());
    // The screen is wiped first, so that Redraw cannot profit from what scrolling left there.
    plat::FillRect(window, 0, 0, 800, 650, 0x00102030);
    ASSERT_EQ(d.Redraw(), 1);
    EXPECT_EQ(scrolled, capture(20 * d.CharWidth(), 5 * d.CharHeight())) << c.name;
  }
}

// Writing again what a row already shows draws nothing; anything that makes
// the screen differ (other text, other colours, a fill over it) draws, and
// the pixels are what one plain drawing gives.
TEST_F(TextDisplayWindow, RewritingWhatIsShownDrawsNothing) {
  struct Case {
    const char* name;
    void (*before)(plat::Window window, CTextDisplay& d);
    // Write does not clear the rest of the row. "HP 001" over "HP 0012" leaves the final 2
    // standing, so nothing changes and nothing need be drawn.
    const char* text;
    bool draws;
  } cases[] = {
      {"the same text", [](plat::Window, CTextDisplay&) {}, "HP 0012", false},
      {"a shorter text", [](plat::Window, CTextDisplay&) {}, "HP 001", false},
      {"other text", [](plat::Window, CTextDisplay&) {}, "HP 0011", true},
      {"inverted colours",
       [](plat::Window, CTextDisplay& d) {
         // Without this buffer SetAttribute(1) fails and the colours would stay as they were.
         d.AllocAttributes();
         d.SetAttribute(1);
       },
       "HP 0012", true},
      {"a fill over the row", [](plat::Window w, CTextDisplay&) { plat::FillRect(w, 0, 0, 30, 10, 0x00AA0000); }, "HP 0012", true},
  };
  for (const Case& c : cases) {
    plat::FillRect(window, 0, 0, 800, 650, 0);
    CTextDisplay d;
    d.SetWindow(window, 0, 0);
    MakeDisplay(d, 20, 3, 12);
    d.SetRow(1);
    d.SetColumn(0);
    d.Write("HP 0012", false);
    c.before(window, d);
    // Read after the change made by the case, so that a fill does not count as drawing by the
    // display.
    const std::uint64_t serial = plat::DrawSerial();
    d.SetRow(1);
    d.SetColumn(0);
    d.Write(c.text, false);
    EXPECT_EQ(plat::DrawSerial() != serial, c.draws) << c.name;
  }
  // What a skipped write leaves is what drawing it anew shows.
  CTextDisplay d;
  d.SetWindow(window, 0, 0);
  MakeDisplay(d, 20, 3, 12);
  d.Write("HP 0012", false);
  std::vector<std::uint32_t> once;
  // One line of pixels through the middle of the seven characters is enough to compare the glyphs.
  for (int x = 0; x < 7 * d.CharWidth(); ++x) once.push_back(Pixel(x, d.CharHeight() / 2));
  d.SetColumn(0);
  d.Write("HP 0012", false);
  std::vector<std::uint32_t> twice;
  for (int x = 0; x < 7 * d.CharWidth(); ++x) twice.push_back(Pixel(x, d.CharHeight() / 2));
  EXPECT_EQ(once, twice);
}

TEST_F(TextDisplayWindow, AttributeRunsDrawInverted) {
  CTextDisplay d;
  d.SetWindow(window, 0, 0);
  MakeDisplay(d, 10, 2, 4);
  ASSERT_EQ(d.SetAttribute(1), 0);  // no attribute buffer yet
  ASSERT_EQ(d.AllocAttributes(), 1);
  d.Print("a", false);
  ASSERT_EQ(d.SetAttribute(1), 1);  // the inverted run starts at column 1
  EXPECT_EQ(d.TextPixel(), 0x000000u);
  // Takes up columns 1 to 3; the blank in column 2 shows the background colour inside the run.
  d.Print("X Z", false);
  // Setting the same attribute a second time ends the run. Only the two ends are marked, at
  // columns 1 and 4, which is why column 3 holds 0.
  ASSERT_EQ(d.SetAttribute(1), 1);  // and ends at column 4
  d.Print("  b", true);
  EXPECT_EQ(d.AttributeAt(0, 1), 1);
  EXPECT_EQ(d.AttributeAt(0, 4), 1);
  EXPECT_EQ(d.AttributeAt(0, 3), 0);
  ASSERT_TRUE(d.AttributesOn());
  ASSERT_EQ(d.Redraw(), 1);
  const int cw = d.CharWidth(), ch = d.CharHeight();
  // Samples the middle of a cell. Only blank cells are asked for, since a glyph could cover that
  // point.
  auto cell = [&](int column) { return Pixel(column * cw + cw / 2, ch / 2); };
  EXPECT_EQ(cell(2), 0xFFFFFFu);  // a blank inside the run: inverted background
  EXPECT_EQ(cell(5), 0x000000u);  // a blank after it
  EXPECT_EQ(cell(8), 0x000000u);
  EXPECT_EQ(d.TextPixel(), 0xFFFFFFu);  // a closed pair leaves the colours as they were
  // Clearing removes the marks and switches attributes off, so old runs do not colour new text.
  d.Clear();
  EXPECT_FALSE(d.AttributesOn());
  EXPECT_EQ(d.AttributeAt(0, 1), 0);
}

TEST_F(TextDisplayWindow, FontMultiplierAndAutoSize) {
  CTextDisplay d;
  // Starting at 450 in a window 650 high leaves 200 pixels for the rows, the figure used further
  // down.
  d.SetWindow(window, 0, 450);
  MakeDisplay(d, 64, 25, 100);
  EXPECT_EQ(d.StockFontId(), plat::kStockSystemFixed);  // multiplier 1: the stock font
  EXPECT_EQ(d.CreatedFont(), 0u);
  // Starts at a value that no call here returns, so the check proves that it was written.
  std::uint8_t number = 9;
  ASSERT_EQ(d.SetDefaultFont(2, &number), 1);
  EXPECT_EQ(number, 1);
  EXPECT_NE(d.CreatedFont(), 0u);  // a created Fixedsys of height 30
  EXPECT_EQ(d.CharHeight(), 30);
  ASSERT_GT(d.CharWidth(), 0);

  FontSpec record;
  record.faceName = "Courier New";
  record.height = 15;
  record.weight = 700;
  record.flags = kFontFlagBlankWidth;
  ASSERT_EQ(d.SetFontSpec(&record, 0, &number), 1);
  EXPECT_EQ(number, 0);  // the record itself was used
  EXPECT_EQ(d.CharHeight(), 15);

  ASSERT_EQ(d.SetBuiltinFont(1, 2), 1);
  ASSERT_EQ(d.AutoTextSize(0, 0), 1);
  // The fitted size does not grow past the 64 x 25 set before; the window can only reduce it.
  EXPECT_EQ(d.Columns(), std::min(800 / d.CharWidth(), 64));
  EXPECT_EQ(d.Rows(), std::min(200 / d.CharHeight(), 25));
  EXPECT_EQ(d.AutoTextSize(-1, 0), 0);
  ASSERT_EQ(d.AutoTextSize(160, 0), 1);
  EXPECT_EQ(d.Columns(), 160 / d.CharWidth());
}

TEST_F(TextDisplayWindow, CaretFollowsTheCursorAndHidesInScrollBack) {
  bool visible = false;
  int x = -1, y = -1;
  {
    // The inner block ends the display's life early, so that the caret can be looked for after its
    // destruction.
    CTextDisplay d;
    d.SetWindow(window, 0, 100);
    MakeDisplay(d, 10, 2, 10);
    d.CreateCaret();  // not enabled: nothing happens
    EXPECT_FALSE(plat::GetCaretState(&visible, &x, &y));
    d.EnableCaret(true);
    d.CreateCaret();
    ASSERT_TRUE(plat::GetCaretState(&visible, &x, &y));
    EXPECT_TRUE(visible);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 100);
    d.Print("abc", false);
    plat::GetCaretState(&visible, &x, &y);
    EXPECT_EQ(x, 3 * d.CharWidth());
    for (int i = 0; i < 5; ++i) d.Print("line", true);
    plat::GetCaretState(&visible, &x, &y);
    EXPECT_EQ(y, 100 + d.CharHeight());  // the last row
    // The cursor's row is no longer in view, so the caret has no place to show.
    d.Scroll(-2);
    plat::GetCaretState(&visible, &x, &y);
    EXPECT_FALSE(visible);
    d.Redraw();  // a repaint while scrolled back keeps it hidden
    plat::GetCaretState(&visible, &x, &y);
    EXPECT_FALSE(visible);
    d.EndScrollBack();
    plat::GetCaretState(&visible, &x, &y);
    EXPECT_TRUE(visible);
    d.HideCaret();
    // Even hidden and switched off, the caret still exists and the display has to remove it when
    // it goes.
    d.EnableCaret(false);  // as the pause prompt leaves it
  }
  EXPECT_FALSE(plat::GetCaretState(&visible, &x, &y));  // gone with its display
}

// A display placed past what its origin holds (anywhere in the int range)
// draws nothing in the window; moved back, its caret and the text written
// at it are where the cursor is.
TEST_F(TextDisplayWindow, AFarOriginStaysOutsideTheWindow) {
  const struct {
    // 65536 + 8 becomes 8 when cut to 16 bits and would land inside the window. At the ends of the
    // int range, adding a row or column offset could overflow.
    int x, y;
  } places[] = {{65536 + 8, 16}, {8, 65536 + 16}, {-65536 + 8, 16}, {2147483647, 16}, {8, -2147483647 - 1}};
  for (const auto& p : places) {
    plat::FillRect(window, 0, 0, 800, 650, 0x00102030);
    CTextDisplay d;
    d.SetWindow(window, p.x, p.y);
    MakeDisplay(d, 20, 3, 10);
    d.EnableCaret(true);
    d.CreateCaret();
    d.Print("far away", true);
    d.Print("abc", false);
    d.BlankRows();
    d.Redraw();
    // Compares the whole window with the fill colour, since a wrapped position could turn up
    // anywhere.
    int drawn = 0;
    for (int y = 0; y < 650; ++y)
      for (int x = 0; x < 800; ++x) drawn += Pixel(x, y) != 0x00102030;
    EXPECT_EQ(drawn, 0) << p.x << "," << p.y;
    // F9 moves a display to the corner and back the same way.
    d.SetOrigin(8, 16);
    bool visible = false;
    int x = -1, y = -1;
    plat::GetCaretState(&visible, &x, &y);
    // "far away" ended row 0 and "abc" stands on row 1, so the caret belongs at column 3 of row 1.
    EXPECT_EQ(x, 8 + 3 * d.CharWidth()) << p.x << "," << p.y;
    EXPECT_EQ(y, 16 + d.CharHeight()) << p.x << "," << p.y;
    d.Print("d", false);
    // The corner of the new cell shows the black text background in place of the fill, so the
    // letter was drawn at the caret.
    EXPECT_EQ(Pixel(8 + 3 * d.CharWidth(), 16 + d.CharHeight()), 0x000000u) << p.x << "," << p.y;
    // A second trip out and back, now with the cursor at column 4.
    d.SetOrigin(p.x, p.y);
    d.SetOrigin(8, 16);
    plat::GetCaretState(&visible, &x, &y);
    EXPECT_EQ(x, 8 + 4 * d.CharWidth()) << p.x << "," << p.y;
  }
}

TEST_F(TextDisplayWindow, AutoSizeWithoutWindowPrintsItsError) {
  CTextDisplay d;
  MakeDisplay(d, 60, 3, 10);
  EXPECT_EQ(d.AutoTextSize(0, 0), 0);
  // The error is printed into the display itself, which works without a window.
  EXPECT_EQ(Rows(d)[0], "ERROR (AutoTextSize): Could not get screen size");
}

TEST_F(TextDisplayWindow, BlankRowsKeepsTheBuffer) {
  CTextDisplay d;
  d.SetWindow(window, 0, 0);
  MakeDisplay(d, 10, 2, 4);
  d.SetAttribute(0);
  plat::FillRect(window, 0, 0, 800, 650, 0x123456);
  EXPECT_EQ(d.BlankRows(), 1);
  EXPECT_EQ(Pixel(1, 1), 0x000000u);
  // One pixel to the right of the last column keeps the fill, so blanking stops at the display's
  // width.
  EXPECT_EQ(Pixel(10 * d.CharWidth() + 1, 1), 0x123456u);  // outside the display
  d.Print("kept", false);
  EXPECT_EQ(d.BlankRows(), 1);
  EXPECT_EQ(Strip(d.LineText(0)), "kept");
}

class TextDisplayTranscript : public TextDisplayWindow {
 protected:
  void SetUp() override {
    dir = std::make_unique<test::TempDir>();
    // The path has to be set before the base SetUp, which hands it to the backend.
    transcript = dir->path() + "/transcript.txt";
    TextDisplayWindow::SetUp();
  }
  std::unique_ptr<test::TempDir> dir;
};

TEST_F(TextDisplayTranscript, CompletedAndUnfinishedLines) {
  {
    CTextDisplay main;
    main.SetTranscriptTag('T');
    MakeDisplay(main, 30, 4, 20);
    CTextDisplay side;
    side.SetTranscriptTag('S');
    MakeDisplay(side, 10, 2, 2);
    CTextDisplay quiet;  // untagged: never transcribed
    MakeDisplay(quiet, 10, 2, 2);
    quiet.Print("hidden", true);
    main.Print("alpha beta gamma delta epsilon zeta", true);
    side.Print("HP 10", true);
    main.Print("CMD: ", false);
    // Writes the unfinished line with the mark "T>". When "N" completes it, the whole line is
    // written again as "T: CMD: N".
    CTextDisplay::FlushPendingTranscript();
    CTextDisplay::FlushPendingTranscript();  // unchanged: written once
    main.Print("N", true);
    main.Print("Which? ", false);
    // The dump lists the tagged displays in the order they were created, joins an unfinished line
    // with what followed it, and leaves out trailing blanks and empty rows.
    EXPECT_EQ(CTextDisplay::BuildDump(2),
              "UI MODE: 2\n"
              "DISPLAY T: 30 x 4\n"
              "alpha beta gamma delta\nepsilon zeta\nCMD: N\nWhich?\n"
              "DISPLAY S: 10 x 2\n"
              "HP 10\n\n");
  }  // the run ends: the unfinished line is written too
  // Ends the backend before the transcript is read; TearDown calls it once more afterwards.
  plat::Shutdown();
  std::ifstream in(transcript);
  std::stringstream text;
  text << in.rdbuf();
  // Lines of both displays share one file in the order in which they were completed or flushed.
  EXPECT_EQ(text.str(),
            "T: alpha beta gamma delta\n"
            "T: epsilon zeta\n"
            "S: HP 10\n"
            "T> CMD:\n"
            "T: CMD: N\n"
            "T> Which?\n");
}

}  // namespace
}  // namespace orvel
