// The game's map effects on a headless window: what a flash, an overlay
// animation and an area effect draw while they wait (read back on each
// animation timer tick), and that the picture and the animation come back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/app_window.h"
#include "framework/sound_set.h"
#include "framework/vpi_list.h"
#include "framework/text_facade.h"
#include "graphics/mv_display.h"
#include "graphics/standard_fx.h"
#include "graphics/tile_marker.h"
#include "tests/framework/sound_fixture.h"
#include "tests/graphics/fx_fixture.h"
#include "tests/graphics/tick_recorder.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"

namespace orvel {
namespace {

using test::Rgb;

const std::uint32_t kWhite = Rgb(255, 255, 255);

using test::TickRecorder;

// Frame 1: the left half colour A, the right half black; tile 1 shows it on
// every map cell. Frames 5 and 6 (tile 3) are the overlay animation.
class GameFX : public test::FxDisplayFixture {
 protected:
  const std::uint32_t kA = Rgb(200, 100, 50);
  void SetUp() override {
    FxDisplayFixture::SetUp();
    AddFrame(1, [this](int x, int) { return x < 4 ? kA : 0u; });
    AddFrame(5, [](int x, int) { return x == 7 ? 0u : Rgb(0, 250, 0); });
    AddSolidFrame(6, Rgb(0, 0, 250));
    AddTile(1, {1});
    AddTile(2, {6});
    AddTile(3, {5, 6});
    Use(5, 5);
    ASSERT_TRUE(recorder.Start([this] { return Pixels(); }));
    ClearCapturedText();
  }
  void TearDown() override {
    recorder.Stop();
    FxDisplayFixture::TearDown();
  }
  // A map of tile 1 everywhere, the 3 x 3 display centred on its middle.
  void Use(int width, int height) {
    ASSERT_EQ(display.Init(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(display.SetTileSet(&tiles, &frames), 1);
    game.ohDisplay = &display;
    game.ohTileSet = &tiles;
    game.visibility = 0;
    game.fxDelay = 100;
    ASSERT_EQ(game.InstallMapRecord(test::MakeMap(width, height, std::vector<std::uint16_t>(width * height, 1),
                                                  width / 2, height / 2)),
              1);
    ASSERT_EQ(game.RedrawAll(), 1);
    display.SetAnimation(1);
  }
  // Stored pixel (x, y) of screen cell (column, row) in a recorded window.
  static std::uint32_t ShotAt(const std::vector<std::uint32_t>& shot, int column, int row, int x, int y) {
    return shot[static_cast<std::size_t>((row * test::kFxFrame + test::kFxFrame - 1 - y) * 3 * test::kFxFrame +
                                         column * test::kFxFrame + x)];
  }

  CGame game;
  TickRecorder recorder;
};

TEST_F(GameFX, HitFlashesDrawTheirLookOverTheCellUntilTheDelayEnds) {
  // The cell's A pixel (1, 3), a black pixel inside the disc (5, 3) and a
  // black corner outside it (7, 0), then a neighbour's A pixel.
  const std::uint32_t A = kA, W = kWhite, O = 0;
  struct Case {
    int kind;
    std::uint32_t mid[4];
  } cases[] = {
      {2, {O, W, O, A}},  // white disc, the tile's shape black
      {3, {A, W, W, A}},  // white under the tile
      {4, {A, Rgb(255, 0, 0), Rgb(255, 0, 0), A}},
      {5, {A, Rgb(0, 255, 0), Rgb(0, 255, 0), A}},
      {6, {A, Rgb(0, 0, 255), Rgb(0, 0, 255), A}},
      {7, {O, W, W, A}},  // white with the tile's shape black
      {1, {O, W, W, O}},  // the whole screen's silhouette
      {9, {O, W, W, O}},
  };
  for (const Case& c : cases) {
    recorder.shots.clear();
    const std::uint64_t start = plat::TickCountMs();
    ASSERT_EQ(game.DoFX(c.kind, 0, 2, 2), 1) << c.kind;
    EXPECT_EQ(plat::TickCountMs() - start, 100u) << c.kind;
    ASSERT_FALSE(recorder.shots.empty());
    const auto& mid = recorder.shots.front();
    EXPECT_EQ(ShotAt(mid, 1, 1, 1, 3), c.mid[0]) << c.kind;
    EXPECT_EQ(ShotAt(mid, 1, 1, 5, 3), c.mid[1]) << c.kind;
    EXPECT_EQ(ShotAt(mid, 1, 1, 7, 0), c.mid[2]) << c.kind;
    EXPECT_EQ(ShotAt(mid, 0, 0, 1, 3), c.mid[3]) << c.kind;
    EXPECT_EQ(CellAt(1, 1, 1, 3), kA) << c.kind;  // drawn back
    EXPECT_EQ(CellAt(1, 1, 5, 3), 0u) << c.kind;
    EXPECT_EQ(display.GetAnimation(), 1) << c.kind;
  }
  // Off the screen, and kind 0: only the sound, no wait.
  for (int kind : {5, 0}) {
    const std::uint64_t start = plat::TickCountMs();
    EXPECT_EQ(game.DoFX(kind, 0, kind == 5 ? 0 : 2, 0), 1);
    EXPECT_EQ(plat::TickCountMs(), start);
  }
  // With the display off nothing is drawn either.
  game.displayOn = 0;
  recorder.shots.clear();
  EXPECT_EQ(game.DoFX(4, 0, 2, 2), 1);
  EXPECT_TRUE(recorder.shots.empty());
}

TEST_F(GameFX, TheOverlayAnimationPlaysTheTilesFramesOverTheCell) {
  CTileFXOptions options;
  options.delay = 30;
  struct Case {
    int passes;
    std::uint16_t delay;
    std::uint64_t elapsed;
  } cases[] = {{0, 30, 60}, {1, 30, 60}, {2, 30, 120}, {1, 0x8000, 200}, {3, 0, 0}};
  for (const Case& c : cases) {
    options.delay = c.delay;
    recorder.shots.clear();
    const std::uint64_t start = plat::TickCountMs();
    ASSERT_EQ(game.TileOLFX(2, 2, 3, c.passes, 0, &options), 1);
    EXPECT_EQ(plat::TickCountMs() - start, c.elapsed) << c.passes << " " << c.delay;
    EXPECT_EQ(display.GetOverlayBlock(), nullptr);
    EXPECT_EQ(CellAt(1, 1, 5, 3), 0u);
  }
  // The first frame over the cell (its black column transparent), then the second.
  options.delay = 30;
  recorder.shots.clear();
  ASSERT_EQ(game.TileOLFX(2, 2, 3, 1, 0, &options), 1);
  ASSERT_GE(recorder.shots.size(), 5u);
  EXPECT_EQ(ShotAt(recorder.shots[0], 1, 1, 5, 3), Rgb(0, 250, 0));
  EXPECT_EQ(ShotAt(recorder.shots[0], 1, 1, 7, 3), 0u);
  EXPECT_EQ(ShotAt(recorder.shots[4], 1, 1, 7, 3), Rgb(0, 0, 250));
  EXPECT_EQ(ShotAt(recorder.shots[4], 0, 1, 7, 3), 0u);

  EXPECT_EQ(game.TileOLFX(0, 0, 3, 1, 0, nullptr), 1);  // off the screen: nothing
  EXPECT_EQ(game.TileOLFX(2, 2, 99, 1, 0, nullptr), 0);
  EXPECT_EQ(game.TileOLFX(2, 2, 3, 1, 42, nullptr), 0);  // no such sound
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (TileOLFX)", "ERROR (TileOLFX)"}));
}

TEST_F(GameFX, TheOverlayAnimationRepeatsUntilItsSoundEnds) {
  // A 250 ms sound: passes of two 30 ms frames go on until it has ended.
  test::TempDir dir;
  dir.Write("7.wav", test::WavBytes({}));
  game.soundSet = std::make_unique<CVPIList>();
  ASSERT_EQ(game.soundSet->Init(4, 0), 1);
  ASSERT_EQ(LoadSoundIntoSet(game.soundSet.get(), 7, dir.path().c_str()), 1);
  CTileFXOptions options;
  options.delay = 30;
  std::uint64_t start = plat::TickCountMs();
  ASSERT_EQ(game.TileOLFX(2, 2, 3, 1, 7, &options), 1);
  EXPECT_EQ(plat::TickCountMs() - start, 300u);
  // A sound shorter than the passes asked for does not cut them short.
  start = plat::TickCountMs();
  ASSERT_EQ(game.TileOLFX(2, 2, 3, 6, 7, &options), 1);
  EXPECT_EQ(plat::TickCountMs() - start, 360u);
  // With sound off the frames do not wait for it.
  game.soundOn = 0;
  start = plat::TickCountMs();
  ASSERT_EQ(game.TileOLFX(2, 2, 3, 1, 7, &options), 1);
  EXPECT_EQ(plat::TickCountMs() - start, 60u);
  // The first-person view's flash with no sound does nothing at all.
  game.displayMode = 2;
  start = plat::TickCountMs();
  EXPECT_EQ(game.DoFX(4, 0, 2, 2), 1);
  EXPECT_EQ(plat::TickCountMs(), start);
  game.displayMode = 1;
  DeleteSoundSet(game.soundSet.release());
}

TEST_F(GameFX, TheFirstPersonFlashInvertsTheRenderBufferWhileItWaits) {
  CMVDisplay fp;
  ASSERT_EQ(fp.SetRenderSize(8, 4), 1);
  ASSERT_EQ(fp.Init(0, 0, 1), 1);
  CBArray* buffer = fp.GetRenderBuffer();
  ASSERT_TRUE(buffer);
  const std::uint32_t colour = Rgb(9, 8, 7);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) buffer->SetCell(&colour, x, y);
  game.fpDisplay = &fp;
  game.displayMode = 2;
  game.soundOn = 0;
  fp.SetAnimation(1);
  recorder.shots.clear();
  const std::uint64_t start = plat::TickCountMs();
  game.DoFX(3, 5, 0, 0);  // the redraw after it fails: no first-person map
  EXPECT_EQ(plat::TickCountMs() - start, 100u);
  ASSERT_FALSE(recorder.shots.empty());
  // Window row 3 shows stored row 0: coloured pixels turn black, black ones white.
  const auto& mid = recorder.shots.front();
  EXPECT_EQ(mid[static_cast<std::size_t>(3 * 3 * test::kFxFrame + 1)], 0u);
  EXPECT_EQ(mid[static_cast<std::size_t>(3 * 3 * test::kFxFrame + 6)], kWhite);
  EXPECT_EQ(fp.GetAnimation(), 1);
  game.displayMode = 1;
  game.fpDisplay = nullptr;
}

TEST_F(GameFX, AnOverlayAnimationThatFailsLeavesTheAnimationSafe) {
  // The display shrinks during the first wait, so the next frame cannot be
  // shown; the animation ticks after the failure draw the display's own frames.
  recorder.action = [this] {
    if (display.GetOverlayBlock()) display.Init(-1, -1, 1, 1, 0);
  };
  CTileFXOptions options;
  options.delay = 30;
  EXPECT_EQ(game.TileOLFX(2, 2, 3, 1, 0, &options), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (TileOLFX)"});
  EXPECT_EQ(display.GetOverlayBlock(), nullptr);
  recorder.action = nullptr;
  display.SetAnimation(1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  for (unsigned tick = 0; tick < 4; ++tick) display.AnimationTick(tick);
  EXPECT_EQ(CellAt(0, 0, 1, 3), kA);
}

TEST_F(GameFX, AreaEffectsMarkTheRingCellsInsideTheMap) {
  Use(3, 3);
  // With the display off the redraw that takes the effect away does
  // nothing, so the window keeps what the effect drew.
  game.displayOn = 0;
  ASSERT_EQ(game.FXCircleIterator(0, 0, 1, 0, 2, 0), 1);
  const std::uint32_t B = Rgb(0, 0, 250), A = kA;
  // Map (0, 0) is screen (0, 0): its ring-1 cells inside the map are (1, 0), (0, 1), (1, 1).
  const std::uint32_t tileForm[3][3] = {{A, B, A}, {B, B, A}, {A, A, A}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CellAt(c, r, 1, 3), tileForm[r][c]) << c << "," << r;

  game.displayOn = 1;
  ASSERT_EQ(game.RedrawAll(), 1);
  game.displayOn = 0;
  CFXDef def;
  def.type = kFXTypeStandard;
  def.mode = kFXFill;
  def.red = 255, def.green = 0, def.blue = 0;
  ASSERT_EQ(game.FXCircleIterator(2, 2, 1, 1, &def), 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const bool marked = c >= 1 && r >= 1;
      EXPECT_EQ(CellAt(c, r, 5, 3), marked ? Rgb(255, 0, 0) : 0u) << c << "," << r;
      EXPECT_EQ(CellAt(c, r, 1, 3), A);  // the tile over the colour
    }
  EXPECT_EQ(display.GetAnimation(), 1);

  def.type = 2;
  def.tile = 2;
  ASSERT_EQ(game.FXCircleIterator(1, 1, 1, 0, &def), 1);
  EXPECT_EQ(CellAt(1, 1, 1, 3), A);  // the centre was not asked for
  EXPECT_EQ(CellAt(2, 2, 1, 3), B);

  def.type = kFXTypeStandard;
  def.mode = kFXOverlayOver;
  def.tile = 77;  // no such frame
  EXPECT_EQ(game.FXCircleIterator(1, 1, 1, 0, &def), 0);
  EXPECT_EQ(display.GetAnimation(), 1);
  EXPECT_EQ(game.FXCircleIterator(1, 1, 1, 0, nullptr), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{
                                     "ERROR (FXCircleIterator): Error in draw function for pos 0 0",
                                     "ERROR (FXCircleIterator): FX definition param missing"}));
}

}  // namespace
}  // namespace orvel
