// Vector frames: VFSET.dat with every kind of element and load-time image
// command, its error lines, the copy and colour operations, and the set
// freeing what a wrapping add overwrites.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/pixel_utils.h"
#include "framework/text_facade.h"
#include "graphics/b_array.h"
#include "tests/graphics/cell_grid.h"
#include "graphics/v_frame.h"
#include "graphics/v_frame_loader.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// A cell file of w x h cells, every pixel (red, green, blue).
std::string ImageFile(int w, int h, int red, int green, int blue, int cellBytes = 4) {
  // The header gives the height before the width, then the bytes per cell. A 4 x 2 image with
  // 4-byte cells would start its size line with "2 4 4".
  std::string s = "QUILLBARROW977 B1 V1\n" + std::to_string(h) + " " + std::to_string(w) + " " +
                  std::to_string(cellBytes) + "\n<Data>\n";
  for (int i = 0; i < w * h; ++i) {
    // The cell starts zeroed, so bytes that no colour fills stay 0, such as the fourth byte of a
    // 4-byte cell.
    std::string cell(static_cast<std::size_t>(cellBytes), '\0');
    cell[0] = static_cast<char>(blue);
    // Colour bytes are stored blue, green, red. A 2-byte cell takes the blue value only, so
    // grey.til holds 9 and 0 in its cells; it serves as an image of another cell size, not as a
    // colour.
    if (cellBytes >= 3) {
      cell[1] = static_cast<char>(green);
      cell[2] = static_cast<char>(red);
    }
    s += cell;
  }
  return s;
}

using test::Rgb;

std::uint32_t PixelAt(const CBArray* image, int x, int y) {
  // The start value stands out if GetCell writes nothing, so a failed read shows up in the
  // comparison instead of passing as a leftover colour.
  std::uint32_t px = 0xDEADBEEF;
  image->GetCell(&px, x, y);
  return px;
}

// The fixture owns the last loaded set, and SetUp gives each test the same three images: red 4 x 4
// and blue 2 x 2 with 4-byte cells, and grey 2 x 2 with 2-byte cells. The coordinates used in the
// tests depend on these sizes.
struct VFrameFileTest : testing::Test {
  test::TempDir dir;
  std::unique_ptr<CVFrameSet> set;

  void SetUp() override {
    ClearCapturedText();
    dir.Write("DATA1/red.til", ImageFile(4, 4, 255, 0, 0));
    dir.Write("DATA1/blue.til", ImageFile(2, 2, 0, 0, 255));
    dir.Write("DATA1/grey.til", ImageFile(2, 2, 9, 9, 9, 2));
  }
  // Writes the text as VFSET.dat under a header line and loads it. The new set is built before
  // reset frees the old one, and a failed load leaves the fixture without a set. The returned
  // pointer is borrowed and lasts until the next Load.
  CVFrameSet* Load(const std::string& text) {
    dir.Write("DATA1/VFSET.dat", "QUILLBARROW977\n" + text);
    set.reset(LoadCreateVFrameSet("DATA1", "VFSET.dat"));
    return set.get();
  }
  // Gives null both without a set and for an id the set does not hold, so a test can ask for a
  // frame even after a failed load.
  CVFrame* Frame(int id) { return set ? set->Find(static_cast<std::uint16_t>(id)) : nullptr; }
};

// The frame declares 24 slots but the text fills 23: UNKNOWN is passed over and takes no slot,
// which puts DBGON at position 22 and DBG at 23. Position 24 stays empty with type 0. A new
// element line in the middle shifts the positions used below.
TEST_F(VFrameFileTest, EveryElementKeepsItsOperands) {
  ASSERT_TRUE(Load("FS: 4\n"
                   "# a comment\n"
                   "F: 7 24\n"
                   "LINE 1 2 3 4\n"
                   "IMAGE red.til\n"
                   "IMAGEREF 7 2\n"
                   "VFILL -1 2 3 4\n"
                   "HFILL 1 2 3 4\n"
                   "HFILLFVL 5 6 7\n"
                   "BOX 0 0 9 9\n"
                   "FRAME 3\n"
                   "COLOR 10 20 30\n"
                   "REV 1 0 0 5\n"
                   "SCALE 0.5 2\n"
                   "OFFSET -3 4\n"
                   "RA 1.5 2.5\n"
                   "RA2 3 4\n"
                   "TYPE 258\n"
                   "CSCALE 0.25 0.5\n"
                   "CEND\n"
                   "CELSE\n"
                   "PIXELS 3 1 2\n"
                   "  3 4\n"
                   "  5 6 and the rest is skipped\n"
                   "CLINE 1 2 3 4 -RT 1 -RAM 0.5\n"
                   "PPATBOX 8 6 1 2 -FAST -OFFSET 3 4\n"
                   "UNKNOWN 1 2 3\n"
                   "DBGON\n"
                   "DBG\n"));
  CVFrame* f = Frame(7);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetCount(), 24);
  const std::int16_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0};
  for (int p = 1; p <= 24; ++p) EXPECT_EQ(f->GetType(p), types[p - 1]) << p;
  auto* line = f->GetAs<CVFRect>(1);
  // Packs four operands into one number, 1 + 20 + 300 + 4000 = 4321, so a swapped or lost
  // coordinate changes the sum.
  EXPECT_EQ(line->x1 + line->y1 * 10 + line->x2 * 100 + line->y2 * 1000, 4321);
  EXPECT_EQ(f->GetAs<CBArray>(2)->Width(), 4);
  EXPECT_EQ(f->GetAs<CVFImageRef>(3)->position, 2);
  EXPECT_EQ(f->GetAs<CVFRect>(4)->x1, -1);
  // HFILLFVL brings three operands only. The last one, 7, lands in y2, and mode is not read from
  // the line but stays 0.
  EXPECT_EQ(f->GetAs<CVFFillLine>(6)->mode, 0);
  EXPECT_EQ(f->GetAs<CVFFillLine>(6)->y2, 7);
  EXPECT_EQ(*f->GetAs<std::uint16_t>(8), 3);
  EXPECT_EQ(f->GetAs<CVFColor>(9)->blue, 30);
  // The REV operands shrink to one bit apiece in a single byte. The first and the last are
  // nonzero, giving 1 + 8 = 9, and the 5 counts merely as nonzero.
  EXPECT_EQ(*f->GetAs<std::uint8_t>(10), 9);
  EXPECT_FLOAT_EQ(f->GetAs<CVFScale>(11)->x, 0.5f);
  EXPECT_EQ(f->GetAs<CVFOffset>(12)->x, -3);
  EXPECT_EQ(*f->GetAs<std::uint8_t>(15), 2);  // 258 kept in 8 bits
  auto* points = f->GetAs<CVFPoint>(19);
  // PIXELS declares 3 points, but count holds the single values, 3 x 2 = 6. They are gathered over
  // as many lines as needed, and the words after the sixth value are dropped.
  ASSERT_EQ(points->count, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(points->values[i], i + 1);
  auto* cline = f->GetAs<CVFCLine>(20);
  EXPECT_EQ(cline->rounding, 1);
  EXPECT_FLOAT_EQ(cline->shift, 0.5f);
  auto* box = f->GetAs<CVFPatBox>(21);
  // Only -FAST sets a flag; -OFFSET stores its two numbers and leaves flags alone.
  EXPECT_EQ(box->flags, kPatBoxFast);
  EXPECT_EQ(box->offsetX * 10 + box->offsetY, 34);
  EXPECT_EQ(box->hgap * 10 + box->vgap, 12);
  // The unknown keyword is skipped without an error line.
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(VFrameFileTest, LoadTimeImageCommandsDrawIntoTheCurrentImage) {
  // The order of the commands matters. Green is drawn and blue copied in first, then the current
  // colour changes to (1, 2, 3) and ICREPIMAGECOLOR names the old colour to be replaced. Only
  // pixels that are still red at that point change, so the box, the line and the copy survive.
  ASSERT_TRUE(Load("FS: 2\n"
                   "F: 1 2\n"
                   "IMAGE red.til\n"
                   "ICCOLOR 0 255 0\n"
                   "ICIMAGEBOX 0 0 1 0\n"
                   "ICIMAGELINE 3 0 3 3\n"
                   "ICCOPYIMAGE blue.til 0 2 1 1 0 0\n"
                   "ICCOLOR 1 2 3\n"
                   "ICREPIMAGECOLOR 255 0 0\n"
                   "F: 2 1\n"
                   "IMAGEREFCOPY 1 0\n"));
  CBArray* image = GetVFImage(Frame(1), 1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(PixelAt(image, 0, 0), Rgb(0, 255, 0));   // the box
  EXPECT_EQ(PixelAt(image, 3, 2), Rgb(0, 255, 0));   // the line
  EXPECT_EQ(PixelAt(image, 1, 3), Rgb(0, 0, 255));   // the copied corner
  EXPECT_EQ(PixelAt(image, 2, 1), Rgb(1, 2, 3));     // red replaced
  // The copy of frame 1's first image belongs to frame 2.
  CBArray* copy = GetVFImage(Frame(2), 0);
  // Slots count from 1, so position 0 names no slot. Both IMAGEREFCOPY 1 0 and this lookup still
  // find the frame's image with it.
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, image);
  // The copy was made after the drawing commands, so it carries their result and not the plain red
  // of the file.
  EXPECT_EQ(PixelAt(copy, 1, 3), Rgb(0, 0, 255));
}

TEST_F(VFrameFileTest, VerticalFillStopsAtTheColour) {
  // The box blackens row 3, then the fill starts along y = 1 for x from 0 to 3. Row 2 turns black
  // while row 0 keeps its red. The frame has a single slot, which the image takes, so the load
  // also shows that IC commands use no slots.
  ASSERT_TRUE(Load("FS: 1\nF: 1 1\nIMAGE red.til\nICCOLOR 0 0 0\n"
                   "ICIMAGEBOX 0 3 3 3\nICCOLOR 0 0 0\nICIMAGEVFILL 0 1 3 1\n"));
  CBArray* image = GetVFImage(Frame(1), 1);
  EXPECT_EQ(PixelAt(image, 2, 0), Rgb(255, 0, 0));  // above the line: untouched
  EXPECT_EQ(PixelAt(image, 2, 2), Rgb(0, 0, 0));
}

// One broken file: lines is the full list of expected messages in their order, so an extra message
// fails the case just as a missing one does.
struct BrokenCase {
  const char* name;
  const char* text;
  Lines lines;
};

const Lines kFailed = {"ERROR (LoadCreateVFrameSet): Failed"};

// A command with its own message reports first, and the loader's general line follows as it gives
// up.
Lines With(const char* line) { return {line, "ERROR (LoadCreateVFrameSet): Failed"}; }

TEST_F(VFrameFileTest, BrokenFilesFailWithTheirLines) {
  // Each text is sound up to the one thing its name tells, so that nothing else can cause the
  // failure. Limits are tested close by where possible: the red image has columns 0 to 3, so a box
  // reaching x = 4 is the first one outside, and a frame of 3 gets a fourth LINE.
  const BrokenCase cases[] = {
      {"frame full", "FS: 1\nF: 1 3\nLINE 0 0 1 1\nLINE 0 0 1 1\nLINE 0 0 1 1\nLINE 0 0 1 1\n", kFailed},
      {"element before a frame", "FS: 1\nLINE 0 0 1 1\n", kFailed},
      {"frame before a set", "F: 1 3\n", kFailed},
      {"short LINE", "FS: 1\nF: 1 1\nLINE 0 0 1\n", kFailed},
      {"HFILLFVL with two", "FS: 1\nF: 1 1\nHFILLFVL 1 2\n", kFailed},
      {"ICCOLOR before an image", "FS: 1\nF: 1 1\nICCOLOR 1 2 3\n", kFailed},
      {"capacity 0", "FS: 0\n", kFailed},
      {"huge capacity", "FS: 99999999\n", kFailed},
      {"negative element count", "FS: 1\nF: 1 -5\n", kFailed},
      {"huge element count", "FS: 1\nF: 1 2000000000\n", kFailed},
      {"negative PIXELS", "FS: 1\nF: 1 1\nPIXELS -2 1 1\n", kFailed},
      {"huge PIXELS", "FS: 1\nF: 1 1\nPIXELS 1000000000 1 1\n", kFailed},
      {"PIXELS short of values", "FS: 1\nF: 1 1\nPIXELS 2 1 1 1\n", kFailed},
      {"missing image", "FS: 1\nF: 1 1\nIMAGE none.til\n", kFailed},
      {"image outside the folder", "FS: 1\nF: 1 1\nIMAGE ../DATA1/red.til\n", kFailed},
      {"absolute image", "FS: 1\nF: 1 1\nIMAGE /etc/passwd\n", kFailed},
      {"CLINE option", "FS: 1\nF: 1 1\nCLINE 0 0 1 1 -XX\n",
       With("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: -XX")},
      {"CLINE RT", "FS: 1\nF: 1 1\nCLINE 0 0 1 1 -RT\n",
       With("ERROR (LoadCreateVFrameSet/CLINE/RT): Missing param")},
      {"CLINE RAM", "FS: 1\nF: 1 1\nCLINE 0 0 1 1 -RAM\n",
       With("ERROR (LoadCreateVFrameSet/CLINE/RAM): Missing param")},
      {"PPATBOX option", "FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -SLOW\n",
       With("ERROR (LoadCreateVFrameSet/CLINE): Invalid option: -SLOW")},
      {"PPATBOX X", "FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -OFFSET\n",
       With("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param X")},
      {"PPATBOX Y", "FS: 1\nF: 1 1\nPPATBOX 1 1 0 0 -OFFSET 1\n",
       With("ERROR (LoadCreateVFrameSet/PPATBOX/OFFSET): Missing param Y")},
      {"box outside", "FS: 1\nF: 1 1\nIMAGE red.til\nICIMAGEBOX 0 0 4 1\n", With("ERROR (ICIMAGEBOX): Failed")},
      {"line outside", "FS: 1\nF: 1 1\nIMAGE red.til\nICIMAGELINE 0 0 9 1\n", With("ERROR (ICIMAGELINE): Failed")},
      {"vfill outside", "FS: 1\nF: 1 1\nIMAGE red.til\nICIMAGEVFILL 0 0 9 1\n", With("ERROR (ICIMAGEVFILL): Failed")},
      {"replace without image", "FS: 1\nF: 1 1\nICREPIMAGECOLOR 1 1 1\n", With("ERROR (ICREPIMAGECOLOR): Failed")},
      {"copy other cell size", "FS: 1\nF: 1 1\nIMAGE red.til\nICCOPYIMAGE grey.til 0 0 0 0 1 1\n",
       With("ERROR (ICCOPYIMAGE): Failed")},
      {"copy missing file", "FS: 1\nF: 1 1\nIMAGE red.til\nICCOPYIMAGE no.til 0 0 0 0 1 1\n",
       With("ERROR (ICCOPYIMAGE): Failed")},
      {"draw on 2-byte image", "FS: 1\nF: 1 1\nIMAGE grey.til\nICIMAGEBOX 0 0 1 1\n", With("ERROR (ICIMAGEBOX): Failed")},
      {"refcopy frame", "FS: 1\nF: 1 1\nIMAGEREFCOPY 9 1\n", With("ERROR (IMAGEREFCOPY): Could not get frame 9")},
      {"refcopy image", "FS: 2\nF: 1 1\nF: 2 1\nIMAGEREFCOPY 1 2\n", With("ERROR (IMAGEREFCOPY): Could not get image 2")},
      {"refcopy full", "FS: 1\nF: 1 1\nIMAGE red.til\nIMAGEREFCOPY 1 1\n",
       With("ERROR (IMAGEREFCOPY): Could not create add new image to frame")},
  };
  for (const BrokenCase& c : cases) {
    // Emptied for each case, so that messages of an earlier one cannot mix into this list.
    ClearCapturedText();
    EXPECT_EQ(Load(c.text), nullptr) << c.name;
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.name;
  }
}

// Null alone does not mean that an error was printed: a file that cannot be found and a file that
// never starts a set both give null with no message.
TEST_F(VFrameFileTest, MissingFileIsSilentAndAFileWithoutASetGivesNone) {
  set.reset(LoadCreateVFrameSet("DATA1", "nothere.dat"));
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(Load("WORDS that are no keyword\n"), nullptr);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

// The slot that a wrapping add overwrites, and a second "FS:", free what
// they held (the leak checker of the sanitizer build watches this), and the
// image of an overwritten frame is no longer current.
TEST_F(VFrameFileTest, OverwrittenFramesAndSetsAreFreed) {
  // Frame 2 takes the only slot of the first set and pushes out frame 1. The second "FS:" then
  // replaces that whole set. In its two slots, frame 5 wraps round to the slot of frame 3, while
  // frame 4 stays.
  ASSERT_TRUE(Load("FS: 1\nF: 1 1\nIMAGE red.til\nF: 2 1\nIMAGE blue.til\n"
                   "FS: 2\nF: 3 1\nIMAGE red.til\nF: 4 1\nF: 5 1\n"));
  EXPECT_EQ(Frame(3), nullptr);
  EXPECT_EQ(Frame(4)->GetCount(), 1);
  ASSERT_NE(Frame(5), nullptr);
  // Frame 2 overwrites frame 1 together with its red image. ICCOLOR needs a current image, and
  // since none is left the load must fail instead of using the freed one.
  EXPECT_EQ(Load("FS: 1\nF: 1 1\nIMAGE red.til\nF: 2 1\nICCOLOR 1 1 1\n"), nullptr);
  // The failed load above left the fixture's set null, so both calls pass a null set and report 0
  // removed.
  EXPECT_EQ(RemoveVFrame(nullptr, 1), 0);
  EXPECT_EQ(RemoveVFrame(set.get(), 0), 0);
}

TEST_F(VFrameFileTest, AnExistingSetAndFrameTakeTheFileAndStayTheCallers) {
  CVFrameSet own;
  ASSERT_TRUE(own.Init(2, 0));
  auto frame = std::make_unique<CVFrame>();
  frame->Init(2);
  // The raw pointer is taken before the move and stays usable because own keeps the frame alive at
  // the same address.
  CVFrame* mine = frame.get();
  ASSERT_TRUE(own.AddOwned(5, std::move(frame)));
  // With a set and a frame passed in, the file needs no "FS:" or "F:" line; its elements go
  // straight into the given frame. The returned pointer is the caller's own set, here on the
  // stack, so it must not be freed.
  dir.Write("DATA1/part.dat", "COLOR 1 2 3\nIMAGE blue.til\n");
  EXPECT_EQ(LoadCreateVFrameSet("DATA1", "part.dat", &own, mine), &own);
  EXPECT_EQ(mine->GetType(2), kVFImage);
  // The two slots are already taken by the colour and the image, so one more COLOR makes the read
  // fail.
  dir.Write("DATA1/bad.dat", "COLOR 1 2 3\n");
  EXPECT_EQ(LoadCreateVFrameSet("DATA1", "bad.dat", &own, mine), nullptr);
  EXPECT_EQ(own.Find(5), mine);  // not freed by the failed read
}

TEST(VFrameOps, CopySkipsEmptySlotsAndCopiesDeeply) {
  CVFrame source;
  ASSERT_TRUE(source.Init(4));
  source.Add(kVFColor, std::make_unique<CVFColor>(CVFColor{1, 2, 3}));
  source.AddMarker(kVFCEnd);
  auto points = std::make_unique<CVFPoint>();
  points->count = 2;
  points->values.reset(new std::int16_t[2]{7, 8});
  source.Add(kVFPixels, std::move(points));
  // Leaves a hole at position 2 between the colour and the points, beside the unused position 4.
  source.RemoveElement(2);
  CVFrame copy;
  ClearCapturedText();
  ASSERT_TRUE(InitByCopyVFrame(&source, &copy));
  // The copy keeps the capacity of 4 but closes the hole: the points move from position 3 to 2,
  // and the free slots gather at the end. Positions noted for the source therefore need not hold
  // for the copy.
  EXPECT_EQ(copy.GetCount(), 4);
  EXPECT_EQ(copy.GetType(1), kVFColor);
  EXPECT_EQ(copy.GetType(2), kVFPixels);
  EXPECT_EQ(copy.GetType(3), kVFNone);
  // A different address shows that the copy has its own points, so the two frames can be freed
  // independently.
  EXPECT_NE(copy.GetAs<CVFPoint>(2), source.GetAs<CVFPoint>(3));
  EXPECT_EQ(copy.GetAs<CVFPoint>(2)->values[1], 8);
  EXPECT_FALSE(InitByCopyVFrame(&source, &copy));
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (InitByCopyVFrame): Frame already initialized"});
  // A source that was never initialised is no error; the target just ends with no slots.
  CVFrame empty, target;
  EXPECT_TRUE(InitByCopyVFrame(&empty, &target));
  EXPECT_EQ(target.GetCount(), 0);
}

TEST(VFrameOps, ReplaceColourAndImageLookup) {
  CVFrame frame;
  ASSERT_TRUE(frame.Init(3));
  frame.Add(kVFColor, std::make_unique<CVFColor>(CVFColor{1, 2, 3}));
  frame.Add(kVFColor, std::make_unique<CVFColor>(CVFColor{4, 5, 6}));
  const CVFColor from{1, 2, 3}, to{9, 9, 9};
  ClearCapturedText();
  // An element changes only if its whole colour equals from, so (1, 2, 3) becomes (9, 9, 9) and
  // (4, 5, 6) stays.
  EXPECT_TRUE(ReplaceVFColor(&frame, &from, &to));
  EXPECT_EQ(*frame.GetAs<CVFColor>(1), to);
  EXPECT_EQ(frame.GetAs<CVFColor>(2)->red, 4);
  EXPECT_FALSE(ReplaceVFColor(&frame, nullptr, &to));
  // Position 1 holds a colour, and the lookup gives null instead of handing it out as an image.
  EXPECT_EQ(GetVFImage(&frame, 1), nullptr);
  EXPECT_EQ(GetVFImage(nullptr, 1), nullptr);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (ReplaceVFColor): Missing param(s)",
                                        "ERROR (ReplaceVFColor): Missing param(s)"}));
}

}  // namespace
}  // namespace orvel
