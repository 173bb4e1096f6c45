// CMDisplay drawing through the headless window: cells and the full-screen
// buffer, animation, missing frames, clearing and the overlay block.
#include <gtest/gtest.h>

#include "platform/platform.h"

#include <cstring>

#include "framework/text_facade.h"
#include "tests/graphics/display_fixture.h"

namespace orvel {
namespace {

using test::ColourOf;

// Each test builds its own data in order: frames, tiles that name them by id, a map of tile ids,
// then the display over it. A frame is 2 x 2 pixels, so a cell covers 2 * scale window pixels a
// side and a probed pixel can be worked out by hand.
class MDisplayDraw : public test::DisplayFixture {};

// The display is 5 x 3 cells at (4, 2) with scale 3, so it covers x 4 to 33 and y 2 to 19. The
// pixels probed lie at the corners of cells or just outside the display, where an error of one
// would show.
TEST_F(MDisplayDraw, CellsAndTheFullScreenBufferGiveTheSameWindow) {
  for (int f : {1, 2, 3, 4}) AddFrame(f);
  AddTile(1, {1});
  AddTile(2, {2});
  AddTile(3, {3});
  AddTile(4, {4});
  // The centre (1, 1) falls in column 2, row 1, so columns 0 and 4 show map x = -1 and 3, which
  // need the wrapping border.
  map = test::MakeMap(3, 3, {1, 2, 3, 4, 1, 2, 3, 4, 1}, 1, 1);
  map->SetAllBorders(std::make_unique<CBorderLink>())->displayKind = kBorderShowWrap;
  Show(4, 2, 5, 3, 3);
  ASSERT_EQ(display.Display(), 1);
  const std::vector<std::uint32_t> cells = Pixels();
  // The centre cell (2, 1) shows map cell (1, 1) = tile 1 at 4 + 2 * 6, 2 + 1 * 6.
  EXPECT_EQ(At(16, 8), ColourOf(1));
  EXPECT_EQ(At(21, 13), ColourOf(1));
  EXPECT_EQ(At(4, 2), ColourOf(3));  // wrapped (-1, 0) = (2, 0)
  EXPECT_EQ(At(3, 2), kBackground);
  EXPECT_EQ(At(34, 20), kBackground);

  // Wiping the window first means the equal pixels can only come from the buffer, not from the
  // cell drawing before it.
  Paint(kBackground);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_EQ(display.RenderFSBuffer(), 1);
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(Pixels(), cells);
  // Refresh and the animation tick in buffer mode draw the same again.
  Paint(kBackground);
  ASSERT_EQ(display.Refresh(), 1);
  EXPECT_EQ(Pixels(), cells);
}

// Screen row 0 goes into buffer rows 2 and 3 and screen row 1 into rows 0 and 1. Stored row 0 of a
// frame is its lowest line, so the window's top line shows stored row 1, colour 2.
TEST_F(MDisplayDraw, TheBufferStacksScreenRowsBottomUp) {
  // Frame 1: stored row 0 colour 1, row 1 colour 2 (2 x 2 pixels).
  CBArray frame;
  frame.Init(2, 2, 4);
  const std::uint32_t rows[4] = {ColourOf(1), ColourOf(1), ColourOf(2), ColourOf(2)};
  std::memcpy(frame.GetBuffer(), rows, sizeof rows);
  frames.Add(1, frame, 1);
  AddFrame(3);
  AddTile(1, {1});
  AddTile(3, {3});
  map = test::MakeMap(3, 2, {1, 3, 3, 3, 3, 3}, 1, 1);
  Show(0, 0, 3, 2, 1);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_EQ(display.RenderFSBuffer(), 1);
  CBArray* buffer = display.GetFSBuffer();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->Width(), 6);
  EXPECT_EQ(buffer->Height(), 4);
  std::uint32_t pixel = 0;
  // Buffer row 2 is the start of screen row 0, hence stored row 0 of frame 1; row 1 below it
  // already belongs to screen row 1, which holds tile 3.
  buffer->GetCell(&pixel, 0, 2);
  EXPECT_EQ(pixel, ColourOf(1));
  buffer->GetCell(&pixel, 1, 3);
  EXPECT_EQ(pixel, ColourOf(2));
  buffer->GetCell(&pixel, 0, 1);
  EXPECT_EQ(pixel, ColourOf(3));
  ASSERT_EQ(display.DisplayFSBuffer(), 1);
  EXPECT_EQ(At(0, 0), ColourOf(2));
  EXPECT_EQ(At(0, 1), ColourOf(1));
}

// A tick draws only when a cell's frame changes or something else drew over
// the display since it was drawn; a still screen costs no draw and no present.
TEST_F(MDisplayDraw, ATickDrawsOnlyWhatAnimatesOrWasDrawnOver) {
  for (int f : {1, 5, 6}) AddFrame(f);
  AddTile(1, {1});
  AddTile(2, {5, 6});
  map = test::MakeMap(2, 1, {1, 1}, 1, 0);
  Show(0, 0, 2, 1, 1);
  ASSERT_EQ(display.Display(), 1);
  struct Step {
    const char* what;
    void (*before)();
    bool draws;
    std::uint32_t cornerAfter;
  } steps[] = {
      {"a still screen", [] {}, false, ColourOf(1)},
      {"a fill beside the display", [] { plat::FillRect(gMainWindow, 20, 20, 2, 2, 0x00FF00FF); }, false, ColourOf(1)},
      {"a fill over a cell", [] { plat::FillRect(gMainWindow, 0, 0, 1, 1, 0x00FF00FF); }, true, ColourOf(1)},
      {"still again", [] {}, false, ColourOf(1)},
  };
  for (const Step& s : steps) {
    s.before();
    // The serial is read after before() has run, so the step's own fill does not count as a draw
    // by the tick.
    const std::uint64_t serial = plat::DrawSerial();
    display.AnimationTick(0);
    EXPECT_EQ(plat::DrawSerial() != serial, s.draws) << s.what;
    EXPECT_EQ(At(0, 0), s.cornerAfter) << s.what;
    ASSERT_EQ(display.Display(), 1);  // At handed the surface out: draw whole again
  }
  // A tile with two frames on screen: every tick draws.
  map = test::MakeMap(2, 1, {1, 2}, 1, 0);
  Show(0, 0, 2, 1, 1);
  ASSERT_EQ(display.Display(), 1);
  for (int i = 0; i < 2; ++i) {
    const std::uint64_t serial = plat::DrawSerial();
    display.AnimationTick(0);
    EXPECT_NE(plat::DrawSerial(), serial);
  }
}

TEST_F(MDisplayDraw, AThreeFrameTileAnimatesWithTheDivisor) {
  for (int f : {5, 6, 7}) AddFrame(f);
  AddTile(1, {5, 6, 7});
  map = test::MakeMap(1, 1, {1}, 0, 0);
  // Scale 2 makes the single cell 4 x 4 pixels, so (3, 3) is its last pixel.
  Show(0, 0, 1, 1, 2);
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(At(0, 0), ColourOf(5));
  std::vector<std::uint32_t> shown;
  for (unsigned tick = 0; tick < 3; ++tick) {
    display.AnimationTick(tick);
    shown.push_back(At(3, 3));
  }
  // The first tick already moves on from frame 5, and the third step wraps back to it: 3 % 3 = 0.
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{ColourOf(6), ColourOf(7), ColourOf(5)}));

  ASSERT_EQ(display.SetAnimDivisor(0), 0);
  // With divisor 3 the step advances on ticks divisible by 3, tick 0 included. The 24 ticks
  // therefore give 8 advances, and 8 % 3 = 2 picks frame 7.
  ASSERT_EQ(display.SetAnimDivisor(3), 1);
  display.SetAnimStep(0);
  std::vector<int> steps;
  for (unsigned tick = 0; tick < 24; ++tick) {
    const int before = display.GetAnimStep();
    display.AnimationTick(tick);
    if (display.GetAnimStep() != before) steps.push_back(static_cast<int>(tick));
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21}));
  EXPECT_EQ(At(0, 0), ColourOf(5 + 8 % 3));

  // Off, nothing moves.
  EXPECT_EQ(display.SetAnimation(0), 0);
  display.AnimationTick(0);
  EXPECT_EQ(display.GetAnimStep(), 8);
  // Steps run from 0 to 23 and wrap both ways: -1 becomes 23, and 0 + 25 becomes 1.
  display.SetAnimStep(-1);
  EXPECT_EQ(display.GetAnimStep(), 23);
  display.SetAnimStep(0);
  display.AdvanceAnimStep(25);
  EXPECT_EQ(display.GetAnimStep(), 1);
}

// Frame 5 is never added, so odd steps pick an id the set lacks. The cell then turns black instead
// of keeping the old picture, and it still reports its tile.
TEST_F(MDisplayDraw, AFrameMissingFromTheSetDrawsBlackAtItsSteps) {
  AddFrame(4);
  AddTile(1, {4, 5});
  map = test::MakeMap(1, 1, {1}, 0, 0);
  for (int step = 0; step < 4; ++step) {
    // The step is set before Show so that the frame is chosen for this step without any tick.
    display.SetAnimStep(step);
    Show(0, 0, 1, 1, 1);
    ASSERT_EQ(display.Display(), 1);
    EXPECT_EQ(At(0, 0), step % 2 ? 0u : ColourOf(4)) << step;
    EXPECT_EQ(At(2, 0), kBackground);
    EXPECT_NE(display.GetCellTile(0, 0), nullptr);
  }
}

TEST_F(MDisplayDraw, ClearShowsBlankAndKeepsTheIds) {
  AddFrame(1);
  AddTile(1, {1});
  // With the centre at map (0, 0), only screen cell (1, 1) lies on the map, so the test probes
  // pixel (3, 3).
  map = test::MakeMap(2, 2, {1, 1, 1, 1}, 0, 0);
  Show(0, 0, 2, 2, 1);
  ASSERT_EQ(display.Display(), 1);
  EXPECT_EQ(At(3, 3), ColourOf(1));
  ASSERT_EQ(display.Clear(), 1);
  EXPECT_EQ(At(3, 3), 0u);
  EXPECT_EQ(Ids()[1][1], 1);
  // The kept ids are enough for Refresh to bring the picture back, now through the buffer; the
  // second Clear must blank that path too.
  display.SetFSBMode(1);
  display.Refresh();
  EXPECT_EQ(At(3, 3), ColourOf(1));
  ASSERT_EQ(display.Clear(), 1);
  EXPECT_EQ(At(3, 3), 0u);
}

TEST_F(MDisplayDraw, TheBufferFollowsTheDisplaySizeWhetherTheModeIsOnOrNot) {
  AddFrame(1);
  AddTile(1, {1});
  map = test::MakeMap(4, 4, std::vector<std::uint16_t>(16, 1), 1, 1);
  Show(0, 0, 2, 2, 1);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_EQ(display.SetFSBMode(0), 1);
  ASSERT_TRUE(display.GetFSBuffer());  // switching off keeps it
  // -1 keeps the position and 0 the scale, so only the size changes, and it does so while the mode
  // is off. The buffer must still come out as 4 * 2 by 3 * 2 pixels.
  ASSERT_EQ(display.Init(-1, -1, 4, 3, 0), 1);
  ASSERT_EQ(display.SetFSBMode(1), 1);
  ASSERT_TRUE(display.GetFSBuffer());
  EXPECT_EQ(display.GetFSBuffer()->Width(), 8);
  EXPECT_EQ(display.GetFSBuffer()->Height(), 6);
  // The ids are rebuilt for the new 4 x 3 size before Refresh draws from them.
  display.CreateSTMap();
  ASSERT_EQ(display.Refresh(), 1);
  EXPECT_EQ(At(7, 5), ColourOf(1));
  EXPECT_EQ(At(8, 5), kBackground);
}

TEST_F(MDisplayDraw, OverlayBlockShowsItsFramesAndHidesViewClassFourTiles) {
  for (int f : {1, 2, 3}) AddFrame(f);
  AddTile(1, {1});
  // These tiles belong to the test, not to the tile set; their frame ids are looked up in the
  // display's own frames, as no other frames are passed.
  CTile marker, hidden;
  marker.AllocFrames(1);
  marker.SetFrame(0, 2);
  hidden.AllocFrames(1);
  hidden.SetFrame(0, 3);
  hidden.viewClass = 4;
  map = test::MakeMap(3, 3, std::vector<std::uint16_t>(9, 1), 1, 1);
  Show(0, 0, 3, 3, 1);
  CTile* block[2] = {&marker, &hidden};
  EXPECT_EQ(display.SetOverlayBlock(block, 1, 0, 3, 0, nullptr), 0);  // last column = columns
  EXPECT_EQ(display.SetOverlayBlock(block, 1, 1, 0, 1, nullptr), 0);  // inverted
  // The bounds are first column, first row, last column and last row, both ends included, so the
  // two tiles cover columns 1 and 2 of row 0.
  ASSERT_EQ(display.SetOverlayBlock(block, 1, 0, 2, 0, nullptr), 1);
  display.AnimationTick(0);
  EXPECT_EQ(At(0, 0), ColourOf(1));
  EXPECT_EQ(At(2, 0), ColourOf(2));
  EXPECT_EQ(At(4, 0), ColourOf(3));
  EXPECT_EQ(display.GetCellTile(1, 0), &marker);
  // View class 4 hides the tile from GetCellTile only; its frame is still drawn.
  EXPECT_EQ(display.GetCellTile(2, 0), nullptr);
  EXPECT_EQ(Ids()[0][2], 1);  // ids unchanged
  // A null block takes the overlay off, and the next tick shows the map's own tile again.
  ASSERT_EQ(display.SetOverlayBlock(nullptr, 0, 0, 0, 0, nullptr), 1);
  display.AnimationTick(0);
  EXPECT_EQ(At(4, 0), ColourOf(1));
}

TEST_F(MDisplayDraw, CellBitmapsAndBlankCells) {
  AddFrame(1);
  AddFrame(2);
  AddTile(1, {1});
  map = test::MakeMap(2, 2, {1, 1, 1, 1}, 0, 0);
  Show(10, 10, 2, 2, 1);
  EXPECT_EQ(display.GetCellBitmap(1, 1), frames.Get(1));
  EXPECT_EQ(display.GetCellBitmap(2, 1), nullptr);
  EXPECT_EQ(display.GetCellTile(-1, 0), nullptr);
  EXPECT_EQ(display.GetCellTile(0, 0), nullptr);  // off the map: id 0
  // This paints the window only: the cell keeps its own bitmap, as the check after it shows.
  EXPECT_EQ(display.DrawCellBitmap(frames.Get(2), 1, 1), 1);
  EXPECT_EQ(display.DrawCellBitmap(frames.Get(2), 2, 1), 0);
  EXPECT_EQ(At(12, 12), ColourOf(2));
  EXPECT_EQ(display.GetCellBitmap(1, 1), frames.Get(1));
  // The range is clipped to the display, here columns 0 and 1 of row 1. Unlike Clear, this also
  // sets the ids to 0.
  display.BlankCells(-5, 1, 7, 1);
  EXPECT_EQ(display.GetCellBitmap(1, 1), display.GetBlankTile());
  EXPECT_EQ(display.GetCellTile(1, 1), nullptr);
  EXPECT_EQ(Ids()[1][1], 0);
}

TEST_F(MDisplayDraw, SetTileSetTakesTheFrameSize) {
  CMDisplay fresh;
  // A null tile set is refused while the display has none, but accepted further down once one is
  // held, where only the frames change.
  EXPECT_EQ(fresh.SetTileSet(nullptr, &frames), 0);
  EXPECT_EQ(fresh.SetTileSet(&tiles, nullptr), 0);
  EXPECT_EQ(fresh.SetTileSet(&tiles, &frames), 1);
  int w = 0, h = 0, b = 0;
  fresh.GetFrameSize(&w, &h, &b);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(b, 4);
  ASSERT_TRUE(fresh.GetBlankTile());
  // A 2 x 2 frame of 4 bytes a pixel takes 16 bytes, so index 15 is the blank tile's last.
  EXPECT_EQ(fresh.GetBlankTile()[15], 0);
  CBArraySet big;
  big.Init(3, 1, 4, 4, 0);
  EXPECT_EQ(fresh.SetTileSet(nullptr, &big), 1);
  fresh.GetFrameSize(&w, &h, &b);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
}

TEST(MDisplayBenchmark, ANonNumberEndsTheMenu) {
  // Text captured earlier is dropped so that lines[0] is the menu's title.
  ClearCapturedText();
  CMDisplay display;
  EXPECT_EQ(display.UIBenchmark(), 1);
  const std::vector<std::string> lines = TakeCapturedLines();
  // The size check must stop the test here, or lines[5] could read past the end.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "*** CMDisplay Benchmarks ***");
  EXPECT_EQ(lines[5], "5) FSB display test");
}

}  // namespace
}  // namespace orvel
