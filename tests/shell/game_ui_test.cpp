// The application object: start-up, message routing, layout and the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/app_window.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "shell/engine_entry.h"
#include "shell/game_ui.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

// Strips trailing blanks only, so expected texts can be written without the padding of a display
// line. A line of nothing but blanks becomes empty; the empty() test keeps back() off an empty
// string.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Gives each test a headless platform and clean globals before it builds a CGameUI. Tests write
// their configuration files through dir first and call StartUI afterwards, because Init reads
// them.
class GameUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    ResetGlobals();
  }
  void TearDown() override {
    // The UI object is destroyed while the platform is still up; Shutdown comes after it.
    ui.reset();
    plat::Shutdown();
    ResetGlobals();
  }
  // These globals outlive a test, so they are cleared on both sides of it. A leftover quit flag or
  // sleep depth would change how the next test's messages are routed.
  static void ResetGlobals() {
    gMainWindow = plat::kNoWindow;
    gQuitting = 0;
    gSleepDepth = 0;
  }
  // The name has to be set before Init, which reads the file. The check is EXPECT because ASSERT
  // cannot be used in a function that returns a value, so a failed start-up still hands back the
  // object.
  CGameUI& StartUI(const char* configName = nullptr) {
    ui = std::make_unique<CGameUI>();
    ui->SetConfigName(configName);
    EXPECT_EQ(ui->Init(), 1);
    return *ui;
  }
  // Calls the handler directly, past the message queue, and returns whether the message was fully
  // handled (1) or left to default processing (0). The message result itself is dropped.
  int Send(std::uint32_t message, std::uint64_t wParam = 0) {
    std::int64_t result = 0;
    return ui->HandleMessage(gMainWindow, message, wParam, 0, &result);
  }
  test::TempDir dir;
  std::unique_ptr<CGameUI> ui;
};

TEST_F(GameUITest, InitWithoutSettingsReportsTheDataSetFileAndGoesOn) {
  CGameUI& g = StartUI();
  ASSERT_NE(g.textDisplay, nullptr);
  // A missing settings file is not fatal: Init has returned 1 and the error stands on the first
  // line of the main text display.
  EXPECT_EQ(Trimmed(g.textDisplay->LineText(0)), "ERROR: Unable to read config file \"DATA1\\main.cfg\"");
  ASSERT_NE(g.uiControl, nullptr);
  EXPECT_EQ(g.uiControl->uiMode, CGameUIControl::kModeMainMenu);
  EXPECT_EQ(g.uiControl->saveAllowed, 1);
  EXPECT_EQ(gWindowApp, &g);
  // The main menu is shown on the full-screen display.
  EXPECT_EQ(GetTextDisplay(), g.fullText.get());
  EXPECT_EQ(GetKeyInput(), g.keyInput.get());
  EXPECT_EQ(g.textDisplay->TranscriptTag(), 'T');
  ASSERT_NE(g.fullText, nullptr);
  EXPECT_EQ(g.fullText->TranscriptTag(), 'F');
  EXPECT_TRUE(g.fullText->HasAttributes());
  EXPECT_EQ(g.sidebar, nullptr);  // made by game set-up
  int w = 0, h = 0;
  ASSERT_EQ(GetClientSize(&w, &h), 1);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 650);
  // Destroying the object must also clear the globals that point to it and its displays, or they
  // would dangle.
  ui.reset();
  EXPECT_EQ(gWindowApp, nullptr);
  EXPECT_EQ(GetTextDisplay(), nullptr);
}

TEST_F(GameUITest, InitNamesTheFileThatWasTried) {
  CGameUI& g = StartUI("mine.cfg");
  EXPECT_EQ(Trimmed(g.textDisplay->LineText(0)), "ERROR: Unable to read config file \"mine.cfg\"");
}

TEST_F(GameUITest, InitReadsSettingsAndTheLastSaveName) {
  dir.Write("DATA1/main.cfg", "WINDOWSIZE: 640 480\nTDPOS: 0 300\nTDNOAUTO: 1\nTDSIZE: 40 10\n");
  // The last save name comes from this second file, not from the settings file.
  dir.Write("save/game.dat", "QUILLBARROW977 DATA V1\n\nLOADNAME: slot2\n");
  CGameUI& g = StartUI();
  int w = 0, h = 0;
  GetClientSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(g.textDisplay->OriginY(), 300);
  EXPECT_EQ(g.textDisplay->Columns(), 40);
  EXPECT_EQ(g.textDisplay->Rows(), 10);
  // An empty first line shows that no read error was reported.
  EXPECT_EQ(Trimmed(g.textDisplay->LineText(0)), "");
  ASSERT_NE(g.lastSaveName, nullptr);
  EXPECT_STREQ(g.lastSaveName.get(), "slot2");
}

TEST_F(GameUITest, AWindowThatCannotBeMadeEndsStartUp) {
  // The values are multiples of the screen size, so this asks for a window forty screens wide and
  // forty high. Start-up must then fail before any text display is made.
  dir.Write("DATA1/main.cfg", "RELWINDOWSIZE: 40 40\n");
  ui = std::make_unique<CGameUI>();
  EXPECT_EQ(ui->Init(), 0);
  EXPECT_EQ(gWindowApp, nullptr);
  EXPECT_EQ(ui->textDisplay, nullptr);
}

TEST_F(GameUITest, TimerTicksCountUpToTimerCountMax) {
  struct Case {
    const char* config;
    std::vector<int> ticks;  // animTick after each timer message
  };
  // A tick that would pass timerCountMax goes back to 0, so a maximum of 2 cycles through the
  // three values 1, 2, 0. With 0 or a negative maximum the count stays at 0. The first row never
  // reaches the default maximum of 23.
  const Case cases[] = {
      {"", {1, 2, 3}},
      {"TIMERCOUNTMAX: 2\n", {1, 2, 0, 1, 2, 0}},
      {"TIMERCOUNTMAX: 0\n", {0, 0, 0}},
      {"TIMERCOUNTMAX: -3\n", {0, 0}},
  };
  for (const Case& c : cases) {
    dir.Write("DATA1/main.cfg", c.config);
    StartUI();
    std::vector<int> got;
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      // Alternates the two timer ids to show that both advance the same counter.
      EXPECT_EQ(Send(plat::kMsgTimer, i % 2 ? kAnimationTimerId : kSleepTimerId), 1);
      got.push_back(ui->animTick);
    }
    EXPECT_EQ(got, c.ticks) << c.config;
    // The settings are read only at Init, so each row needs a new object. This repeats the order
    // of TearDown.
    ui.reset();
    plat::Shutdown();
    ResetGlobals();
  }
}

TEST_F(GameUITest, TimerTicksAnimateTheMapDisplayOfTheMode) {
  struct Case {
    int mode;
    int overheadSteps, viewMapSteps;  // after ticks 0 to 5 with divisor 2
  };
  // Six consecutive ticks hold three multiples of 2, hence 3 steps for the display that belongs to
  // the mode and 0 for the other one.
  const Case cases[] = {
      {CGameUIControl::kModeMainMenu, 0, 0},
      {CGameUIControl::kModeOverhead, 3, 0},
      {CGameUIControl::kModeFirstPerson, 0, 0},
      {CGameUIControl::kModeViewMap, 0, 3},
      {CGameUIControl::kModeImage, 0, 0},
  };
  CGameUI& g = StartUI();
  for (const Case& c : cases) {
    // New displays start each row with their step at 0.
    g.ohDisplay.reset(new CMDisplay());
    g.vmDisplay.reset(new CMDisplay());
    ASSERT_EQ(g.ohDisplay->SetAnimDivisor(2), 1);
    ASSERT_EQ(g.vmDisplay->SetAnimDivisor(2), 1);
    g.uiControl->uiMode = static_cast<unsigned char>(c.mode);
    // Without this the count would run on from row to row: five rows of six ticks make 30, past
    // the default maximum of 23.
    g.animTick = 0;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Send(plat::kMsgTimer, kAnimationTimerId), 1);
    EXPECT_EQ(g.ohDisplay->GetAnimStep(), c.overheadSteps) << c.mode;
    EXPECT_EQ(g.vmDisplay->GetAnimStep(), c.viewMapSteps) << c.mode;
    EXPECT_EQ(g.animTick, 6);
  }
  // A mode whose display does not exist only counts the tick.
  g.ohDisplay.reset();
  g.uiControl->uiMode = CGameUIControl::kModeOverhead;
  EXPECT_EQ(Send(plat::kMsgTimer, kAnimationTimerId), 1);
  EXPECT_EQ(g.animTick, 7);
}

TEST_F(GameUITest, MessagesGoNoFurtherWhileASleepIsOpenUnlessKeyInputTakesThem) {
  StartUI();
  struct Case {
    std::uint32_t message;
    std::uint64_t wParam;
    unsigned char sleepDepth;
    bool keyWait;
    int handled;  // 1: fully handled here; 0: the mode handler ran, default processing follows
  };
  // An open sleep swallows every message listed here, and an active key wait takes 'A' at any
  // depth. F9 is handled with or without a wait.
  const Case cases[] = {
      {plat::kMsgKeyDown, 'A', 0, false, 0},
      {plat::kMsgKeyDown, 'A', 1, false, 1},  // dropped during a wait
      {plat::kMsgKeyDown, 'A', 1, true, 1},   // taken by the key wait
      {plat::kMsgKeyDown, 'A', 0, true, 1},
      {plat::kMsgKeyDown, plat::kVkF9, 0, false, 1},
      {plat::kMsgKeyDown, plat::kVkF9, 1, true, 1},
      {plat::kMsgPaint, 0, 0, false, 0},
      {plat::kMsgPaint, 0, 1, false, 1},
      {plat::kMsgUser, 0, 0, false, 0},
      {plat::kMsgUser, 0, 2, false, 1},
  };
  for (const Case& c : cases) {
    gSleepDepth = c.sleepDepth;
    if (c.keyWait) ui->keyInput->StartKeyWait();
    EXPECT_EQ(Send(c.message, c.wParam), c.handled)
        << c.message << " " << c.wParam << " depth " << int(c.sleepDepth);
    if (c.keyWait) {
      int code = 0;
      // Only 'A' reaches the key wait. F9 is handled before it, so that row must find no key.
      bool arrived = ui->keyInput->PollKey(&code) == 1;
      EXPECT_EQ(arrived, c.message == plat::kMsgKeyDown && c.wParam == 'A')
          << c.message << " " << c.wParam;
      // Feeds a key so that the wait ends even in the F9 row, where none arrived; otherwise it
      // would still be open in the next row.
      ui->keyInput->KeyArrived(0);
      ui->keyInput->PollKey(&code);  // ends the wait
    }
    gSleepDepth = 0;
  }
  TakeCapturedLines();
}

TEST_F(GameUITest, TheDestroyMessagePostsTheQuit) {
  StartUI();
  EXPECT_EQ(Send(plat::kMsgDestroy), 1);
  EXPECT_EQ(IsQuitting(), 1);
  plat::Message m;
  // Drains the queue. GetMessage returns false at the quit message, which is then left in m.
  while (plat::GetMessage(m)) {
  }
  EXPECT_EQ(m.message, plat::kMsgQuit);
}

TEST_F(GameUITest, LayoutNeedsTheFrameSet) {
  CGameUI& g = StartUI();
  TakeCapturedLines();
  // Game set-up lays out with the main text display current.
  SwitchTextDisplay(g.textDisplay.get());
  g.textDisplay->Clear();
  int x = 0, y = 0;
  EXPECT_EQ(g.TextAutoPosition(), 0);
  EXPECT_EQ(g.TileRationScale(), 0);
  EXPECT_EQ(g.SetPosition(), 0);
  EXPECT_EQ(g.GetDisplayPosition(&x, &y, 10, 10), 0);
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(Trimmed(g.textDisplay->LineText(i)));
  EXPECT_EQ(lines, (std::vector<std::string>{"ERROR (TextAutoPosition): Frameset not created",
                                             "ERROR (TileRationScale): Frameset not created",
                                             "ERROR (TextAutoPosition): Frameset not created",
                                             "ERROR (GetDisplayPosition): MD size not set"}));
}

TEST_F(GameUITest, LayoutPlacesTheMapTextAndSidebar) {
  CGameUI& g = StartUI();
  g.ohFrameSet.reset(new CBArraySet());
  ASSERT_EQ(g.ohFrameSet->Init(16, 16, 4, 1, 0), 1);

  g.scale = 2;
  g.screenRelX = 0.5f;
  g.screenRelY = 0.5f;
  ASSERT_EQ(g.SetPosition(), 1);
  // 5 columns of 16 pixels at scale 2 make 160.
  EXPECT_EQ(g.mapPixelWidth, 160);
  EXPECT_EQ(g.mapPixelHeight, 160);
  EXPECT_EQ(g.screenX, 320);  // (800 - 160) / 2
  EXPECT_EQ(g.screenY, 245);  // (650 - 160) / 2

  int x = -1, y = -1;
  ASSERT_EQ(g.GetDisplayPosition(&x, &y, 100, 60), 1);
  // The box is centred on the map: 320 + (160 - 100) / 2 = 350 and 245 + (160 - 60) / 2 = 295.
  EXPECT_EQ(x, 350);
  EXPECT_EQ(y, 295);
  ASSERT_EQ(g.GetDisplayPosition(&x, &y, 1000, 1000), 1);
  // 320 + (160 - 1000) / 2 is -100, which is raised to 0.
  EXPECT_EQ(x, 0);  // raised from a negative value
  EXPECT_EQ(y, 0);
  // Null output pointers are accepted, and the call still succeeds.
  EXPECT_EQ(g.GetDisplayPosition(nullptr, nullptr, 1, 1), 1);

  ASSERT_EQ(g.TextAutoPosition(), 1);
  // The map ends at 245 + 160 = 405; one more pixel row at scale 2 puts the text at 407.
  EXPECT_EQ(g.tdMapY, 245 + (5 * 16 + 1) * 2);
  EXPECT_EQ(g.tdY, g.tdMapY);
  EXPECT_EQ(g.textDisplay->OriginY(), g.tdMapY);

  ASSERT_EQ(g.CreateSidebar(), 1);
  EXPECT_EQ(g.sidebar->TranscriptTag(), 'S');
  EXPECT_FALSE(g.sidebar->CaretEnabled());
  ASSERT_EQ(g.TDSBAutoPosition(), 1);
  EXPECT_EQ(g.sbY, g.tdMapY);
  // The sidebar sits against the right edge of the 800-pixel client area, ten characters wide.
  EXPECT_EQ(g.sbX, 800 - 10 * g.sidebar->CharWidth());
  EXPECT_EQ(g.sbAutoX, g.sbX);
  EXPECT_EQ(g.sidebar->OriginX(), g.sbX);
  // With automatic placement off the call still succeeds but leaves sbX alone.
  g.sbAuto = 0;
  g.sbX = 5;
  EXPECT_EQ(g.TDSBAutoPosition(), 1);
  EXPECT_EQ(g.sbX, 5);
}

TEST_F(GameUITest, TileRationScaleTakesTheSmallerFit) {
  CGameUI& g = StartUI();
  g.ohFrameSet.reset(new CBArraySet());
  ASSERT_EQ(g.ohFrameSet->Init(16, 16, 4, 1, 0), 1);
  int sw = 0, sh = 0;
  GetScreenSize(&sw, &sh);
  struct Case {
    float rx, ry;
    int expected;
  };
  // Each ratio gives the part of the screen that one 16-pixel tile may fill, and the smaller
  // result wins. A ratio of 0 leaves its axis out, and a result below 1 keeps the old scale.
  const Case cases[] = {
      {0, 0, 3},  // no ratio: the scale keeps its value
      {0.5f, 0.25f, static_cast<int>(sh * 0.25f / 16)},
      {0.1f, 0.5f, static_cast<int>(sw * 0.1f / 16)},
      {0, 0.5f, static_cast<int>(sh * 0.5f / 16)},
      {0.001f, 0.001f, 3},
  };
  for (const Case& c : cases) {
    g.scale = 3;
    g.scaleRatioX = c.rx;
    g.scaleRatioY = c.ry;
    EXPECT_EQ(g.TileRationScale(), 1);
    EXPECT_EQ(g.scale, c.expected) << c.rx << " " << c.ry;
  }
}

TEST_F(GameUITest, HugeLayoutFractionsGiveALayoutInRange) {
  dir.Write("DATA1/main.cfg", "SCALERATIO: 1e30 1e30\nSCREENPOSREL: 1e30 1e30\n");
  CGameUI& g = StartUI();
  g.ohFrameSet.reset(new CBArraySet());
  ASSERT_EQ(g.ohFrameSet->Init(16, 16, 4, 1, 0), 1);
  int sw = 0, sh = 0, cw = 0, ch = 0;
  GetScreenSize(&sw, &sh);
  ASSERT_EQ(GetClientSize(&cw, &ch), 1);
  ASSERT_EQ(g.TileRationScale(), 1);
  // The reader has already cut both ratios to 1, so the shorter screen side decides.
  EXPECT_EQ(g.scale, std::min(sw, sh) / 16);  // one tile as large as the screen
  ASSERT_EQ(g.SetPosition(), 1);
  // A relative position of 1 puts all the spare space before the map. If the map is larger than
  // the client area, this value is negative.
  EXPECT_EQ(g.screenX, cw - g.mapPixelWidth);  // at the far edge
  EXPECT_EQ(g.screenY, ch - g.mapPixelHeight);
}

// The largest scale and view size are kept to their bounds, and a frame of
// any size the loader takes leaves the layout in int.
TEST_F(GameUITest, HugeScaleAndViewSizeGiveALayoutInRange) {
  dir.Write("DATA1/main.cfg", "SCALE: 2147483647\nSCREENSIZE: 2147483647 -7\n");
  CGameUI& g = StartUI();
  // The reader limits scale to 64 and each view dimension to the range 1 to 1024, so -7 becomes 1.
  EXPECT_EQ(g.scale, 64);
  EXPECT_EQ(g.screenColumns, 1024);
  EXPECT_EQ(g.screenRows, 1);
  g.ohFrameSet.reset(new CBArraySet());
  ASSERT_EQ(g.ohFrameSet->Init(16, 16, 4, 1, 0), 1);
  ASSERT_EQ(g.SetPosition(), 1);
  EXPECT_EQ(g.mapPixelWidth, 64 * 1024 * 16);
  EXPECT_EQ(g.mapPixelHeight, 64 * 16);
  ASSERT_EQ(g.TextAutoPosition(), 1);
  EXPECT_EQ(g.tdMapY, g.screenY + (16 + 1) * 64);
  g.ohFrameSet.reset(new CBArraySet());
  ASSERT_EQ(g.ohFrameSet->Init(1 << 28, 1, 4, 1, 0), 1);
  ASSERT_EQ(g.SetPosition(), 1);
  // 2^28 pixels times 1024 columns times scale 64 is 2^44, so the width stops at the largest int
  // instead of wrapping.
  EXPECT_EQ(g.mapPixelWidth, INT32_MAX);
  int x = 0, y = 0;
  ASSERT_EQ(g.GetDisplayPosition(&x, &y, 0, 0), 1);
  EXPECT_GE(x, 0);
}

TEST_F(GameUITest, FontsFallBackOnceForEveryDisplay) {
  dir.Write("DATA1/main.cfg", "FONT: \"No Such Face\" 14 400\n");
  CGameUI& g = StartUI();
  ASSERT_NE(g.fontSpec, nullptr);
  unsigned char first = g.fontNumber;
  ASSERT_EQ(g.CreateSidebar(), 1);
  EXPECT_EQ(g.fontNumber, first);  // the later displays take the same font
  // Character width grows with the font size number, so the two displays differ only by that
  // ratio.
  EXPECT_EQ(g.sidebar->CharWidth(), g.textDisplay->CharWidth() * g.sbFontSize / g.fontSize);
}

TEST_F(GameUITest, ExeMainRunsAndShutsDown) {
  dir.Write("DATA1/main.cfg", "TITLE: Entry\n");
  OrvelHostOptions o{};
  o.headless = 1;
  o.hasSeed = 1;
  o.seed = 77;
  EXPECT_EQ(ExeMain(nullptr, &o, ""), 1);
  EXPECT_EQ(gUIObject, nullptr);
  EXPECT_EQ(gWindowApp, nullptr);
  EXPECT_EQ(GetConfigNameArg(), nullptr);
  // The first value after the run equals the first value after seeding with 77, so the entry used
  // the host's seed and the run left the sequence at its start.
  int next = NextRandomValue();
  SetRandomSeed(77);
  EXPECT_EQ(next, NextRandomValue());

  dir.Write("DATA1/main.cfg", "RELWINDOWSIZE: 40 40\n");
  // The second run must begin without a window, because it tests a window that cannot be made. The
  // UI object has to be released on that path too.
  gMainWindow = plat::kNoWindow;
  EXPECT_EQ(ExeMain(nullptr, &o, nullptr), 0);
  EXPECT_EQ(gUIObject, nullptr);
}

}  // namespace
}  // namespace orvel
