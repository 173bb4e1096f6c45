// The effect commands on a headless window: the cell a script's FX and
// TileFX reach, read on the animation ticks while they wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/app_window.h"
#include "framework/text_facade.h"
#include "tests/graphics/fx_fixture.h"
#include "tests/graphics/tick_recorder.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"

namespace orvel {
namespace {

using test::Rgb;
using test::TickRecorder;

// A 5 x 5 map of tile 1 (its left half colour A, its right half black) with
// the player in the middle, shown on the 3 x 3 display around it; tile 3 is
// a one-frame overlay of colour B.
class EffectCommands : public test::FxDisplayFixture {
 protected:
  const std::uint32_t kA = Rgb(200, 100, 50);
  const std::uint32_t kB = Rgb(0, 0, 250);
  void SetUp() override {
    FxDisplayFixture::SetUp();
    AddFrame(1, [this](int x, int) { return x < 4 ? kA : 0u; });
    AddSolidFrame(6, kB);
    AddTile(1, {1});
    AddTile(3, {6});
    ASSERT_EQ(display.Init(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(display.SetTileSet(&tiles, &frames), 1);
    game.ohDisplay = &display;
    game.ohTileSet = &tiles;
    game.visibility = 0;
    game.fxDelay = 100;
    ASSERT_EQ(game.InstallMapRecord(test::MakeMap(5, 5, std::vector<std::uint16_t>(25, 1), 2, 2)), 1);
    ASSERT_EQ(game.RedrawAll(), 1);
    game.scriptObjX = 1;
    game.scriptObjY = 1;
    ASSERT_TRUE(recorder.Start([this] { return Pixels(); }));
    ClearCapturedText();
  }
  void TearDown() override {
    recorder.Stop();
    FxDisplayFixture::TearDown();
  }
  // Runs one script line; the lines it printed.
  std::vector<std::string> Run(const std::string& line) {
    dir.Write("DATA1/s.dat", "SCRIPT: 1\n1 " + line + "\n");
    recorder.shots.clear();
    game.RunScript("s.dat", 0);
    return TakeCapturedLines();
  }
  // The screen cells whose black half shows the colour in the first
  // recorded tick.
  std::vector<int> CellsShowing(std::uint32_t colour) {
    std::vector<int> cells;
    if (recorder.shots.empty()) return cells;
    const auto& shot = recorder.shots.front();
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        if (shot[static_cast<std::size_t>((row * test::kFxFrame + 4) * 3 * test::kFxFrame + column * test::kFxFrame +
                                          5)] == colour)
          cells.push_back(row * 3 + column);
    return cells;
  }

  test::TempDir dir;
  CGame game;
  TickRecorder recorder;
};

TEST_F(EffectCommands, FlashesAndOverlaysReachTheCellTheArgumentsName) {
  const std::uint32_t red = Rgb(255, 0, 0);
  // Screen cell 4 is the player's (map 2 2), 0 the target's (map 1 1).
  const struct {
    const char* line;
    std::uint32_t colour;
    std::vector<int> cells;
  } cases[] = {
      {"FX 4", red, {4}},                  // no position: the player's cell
      {"FX 4 0 -1 5", red, {4}},           // a negative x: the player's cell
      {"FX 4 0 3 1", red, {2}},            // map 3 1
      {"FX 4 0 -TARGET", red, {0}},        // the target cell
      {"FX 4 0 1", red, {}},               // map 1 0 lies above the screen
      {"TileFX 3 1 -DELAY 30", kB, {4}},   // the player's cell by default
      {"TileFX 3 1 -DELAY 30 -TARGET", kB, {0}},
      {"TileFX 3 1 -DELAY 30 -POS 259 258", kB, {5}},  // their low bytes: map 3 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.line), std::vector<std::string>{});
    EXPECT_EQ(CellsShowing(c.colour), c.cells);
  }
}

}  // namespace
}  // namespace orvel
