// The SDL backend in a real window (run under Xvfb by with_display.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "tests/support/temp_dir.h"

#ifdef ORVEL_TEST_XLIB
#include "tests/support/x_screen.h"
#endif

namespace orvel {
namespace {


std::vector<std::uint32_t> gSeen;
std::int64_t RecordingProc(plat::Window w, std::uint32_t msg, std::uint64_t wp, std::int64_t lp) {
  gSeen.push_back(msg);
  if (msg == plat::kMsgDestroy) plat::PostQuitMessage(0);
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

class SdlWindow : public ::testing::Test {
 protected:
  void Start(const char* keysFile) {
    OrvelHostOptions o{};
    o.keysFile = keysFile;
    plat::Configure(&o);
    if (plat::IsHeadless()) {
      // with_display.sh provides a display; there a fallback is a failure.
      if (std::getenv("ORVEL_REQUIRE_DISPLAY")) FAIL() << "SDL could not open the display";
      GTEST_SKIP() << "no display: run through with_display.sh";
    }
    ASSERT_TRUE(plat::RegisterWindowClass("WINTEST", RecordingProc, false));
    gSeen.clear();
  }
  void TearDown() override { plat::Shutdown(); }

  // Runs the message loop until the quit message; a watchdog timer bounds it.
  bool RunUntilQuit(plat::Window w, int maxTicks) {
    plat::SetTimer(w, 7, 50);
    int ticks = 0;
    plat::Message m;
    while (plat::GetMessage(m)) {
      plat::TranslateMessage(m);
      plat::DispatchMessage(m);
      if (m.message == plat::kMsgTimer && ++ticks > maxTicks) return false;
    }
    return true;
  }
};

TEST_F(SdlWindow, OpensDrawsTextAndEndsOnTheQuitSignal) {
  test::TempDir dir;
  dir.Write("keys.txt", "wait:200\nsnap:shot.bmp\n");
  std::string keys = dir.path() + "/keys.txt";
  Start(keys.c_str());
  if (IsSkipped() || HasFatalFailure()) return;
  plat::Window w = plat::CreateAppWindow("WINTEST", "Orvel window test", false, 320, 200);
  ASSERT_NE(w, plat::kNoWindow);
  int cw = 0, ch = 0;
  ASSERT_TRUE(plat::GetClientSize(w, &cw, &ch));
  EXPECT_EQ(cw, 320);
  EXPECT_EQ(ch, 200);

  plat::Font font = plat::CreateFont("Fixedsys", 15, 0);
  plat::FontMetrics fm;
  ASSERT_TRUE(plat::GetFontMetrics(font, fm));
  EXPECT_EQ(fm.height, 15);
  EXPECT_GT(fm.averageWidth, 4);
  EXPECT_EQ(fm.blankWidth, fm.averageWidth);
  EXPECT_TRUE(fm.fixedPitch);
  plat::FillRect(w, 0, 0, 320, 200, 0x00000080);
  plat::DrawText(w, font, 10, 10, "Orvel", fm.averageWidth, 0x00FFFFFF, 0x00000080);
  plat::CreateCaret(w, fm.averageWidth, fm.height);
  plat::SetCaretPos(10 + 5 * fm.averageWidth, 10);
  plat::ShowCaret(true);
  plat::PresentWindow(w);

  // Let the script's wait pass and its snap: run, then ask to quit the way
  // a terminal does; the window is closed, destroyed and the loop ends.
  plat::Message m;
  for (int i = 0; i < 400 && !dir.Exists("shot.bmp"); ++i) {
    plat::SetTimer(w, 8, 20);
    ASSERT_TRUE(plat::GetMessage(m));
    plat::DispatchMessage(m);
  }
  ASSERT_TRUE(dir.Exists("shot.bmp"));
  std::raise(SIGTERM);
  EXPECT_TRUE(RunUntilQuit(w, 100));
  EXPECT_FALSE(plat::IsWindowAlive(w));
  EXPECT_NE(std::find(gSeen.begin(), gSeen.end(), plat::kMsgClose), gSeen.end());
  EXPECT_NE(std::find(gSeen.begin(), gSeen.end(), plat::kMsgDestroy), gSeen.end());

  // The snapshot holds the background and the white text; the caret is not
  // part of it.
  std::string bmp = dir.Read("shot.bmp");
  ASSERT_EQ(bmp.size(), 54u + 320u * 3 * 200);
  int white = 0, back = 0;
  for (size_t i = 54; i + 2 < bmp.size(); i += 3) {
    auto b = static_cast<unsigned char>(bmp[i]), g = static_cast<unsigned char>(bmp[i + 1]),
         r = static_cast<unsigned char>(bmp[i + 2]);
    if (b > 160 && g > 160 && r > 160) ++white;
    if (b == 0x80 && g == 0 && r == 0) ++back;
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(back, 320 * 150);
  // After the window is gone drawing does nothing and does not crash.
  plat::DrawText(w, font, 0, 0, "late", 8, 0, 0);
  plat::FillRect(w, 0, 0, 10, 10, 0);
  plat::PresentWindow(w);
  EXPECT_EQ(plat::GetWindowSurface(w), nullptr);
}

// A blocking sleep ends as soon as the program is asked to close, and the
// close still reaches the window afterwards.
TEST_F(SdlWindow, ABlockingSleepEndsWhenTheWindowIsAskedToClose) {
  Start(nullptr);
  if (IsSkipped() || HasFatalFailure()) return;
  plat::Window w = plat::CreateAppWindow("WINTEST", "Orvel sleep", false, 100, 100);
  ASSERT_NE(w, plat::kNoWindow);
  std::raise(SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  plat::SleepMs(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(RunUntilQuit(w, 100));
  EXPECT_NE(std::find(gSeen.begin(), gSeen.end(), plat::kMsgClose), gSeen.end());
}

// Real key presses through the X server (xdotool's XTEST), as a player
// types them: codes, Shift, and the characters of punctuation keys.
TEST_F(SdlWindow, KeyPressesBecomeKeyAndCharacterMessages) {
  Start(nullptr);
  if (IsSkipped() || HasFatalFailure()) return;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
  plat::Window w = plat::CreateAppWindow("WINTEST", "Orvel keys", false, 200, 100);
  ASSERT_NE(w, plat::kNoWindow);
  plat::Message m;
  // Let the window map before typing into it.
  for (int i = 0; i < 10; ++i) {
    plat::SetTimer(w, 8, 20);
    ASSERT_TRUE(plat::GetMessage(m));
  }
  ASSERT_EQ(std::system("xdotool mousemove 50 50 key --delay 20 a shift+b semicolon shift+semicolon "
                        "F1 Left KP_Up Return 7 shift+slash"),
            0);
  std::vector<std::uint32_t> downs;
  std::string typed;
  plat::SetTimer(w, 8, 20);
  for (int ticks = 0; ticks < 50 && typed.size() < 7;) {
    ASSERT_TRUE(plat::GetMessage(m));
    plat::TranslateMessage(m);
    if (m.message == plat::kMsgTimer) ++ticks;
    if (m.message == plat::kMsgKeyDown && m.wParam != plat::kVkShift) downs.push_back(static_cast<std::uint32_t>(m.wParam));
    if (m.message == plat::kMsgChar) typed += static_cast<char>(m.wParam);
  }
  std::vector<std::uint32_t> want = {'A', 'B', 0xBA, 0xBA, plat::kVkF1, plat::kVkLeft, plat::kVkUp, plat::kVkReturn, '7', 0xBF};
  EXPECT_EQ(downs, want);
  EXPECT_EQ(typed, "aB;:\r7?");
}

#ifdef ORVEL_TEST_XLIB
// The engine draws into the window's own surface: the screen must show the
// picture with the caret over it while the picture itself never keeps the
// caret. A resized window shows the picture, which keeps its size, scaled
// to fit with its aspect kept: by whole numbers from twice its size, else
// filling the window one way, with black bars round it.
TEST_F(SdlWindow, TheScreenShowsThePictureWithItsCaretScaledToFitAResizedWindow) {
  Start(nullptr);
  if (IsSkipped() || HasFatalFailure()) return;
  const char* title = "Orvel screen test";
  plat::Window w = plat::CreateAppWindow("WINTEST", title, false, 320, 200);
  ASSERT_NE(w, plat::kNoWindow);
  constexpr std::uint32_t kBack = 0x00000080, kMark = 0x00C02010, kCaret = kBack ^ 0xFFFFFFu;
  plat::FillRect(w, 0, 0, 320, 200, kBack);
  plat::FillRect(w, 300, 180, 20, 20, kMark);  // the bottom-right corner
  plat::FillRect(w, 0, 0, 8, 8, 0x00FFFFFF);    // the top-left corner
  plat::CreateCaret(w, 6, 12);
  plat::SetCaretPos(40, 30);
  plat::ShowCaret(true);
  plat::PresentWindow(w);
  auto pixel = [&](int x, int y) {
    const plat::Surface* s = plat::GetWindowSurface(w);
    return s->pixels[static_cast<size_t>(y) * s->pitch + x] & 0xFFFFFFu;
  };
  // The window is asked for the size (as the player or a key script's size:
  // line does), and messages pass (and the window is presented at each wait)
  // until the X server has the window at that size, and a little longer.
  auto pump = [&](int width, int height) {
    if (width) plat::CurrentBackend().RequestWindowSize(width, height);
    plat::Message m;
    plat::SetTimer(w, 8, 20);
    int after = 5;
    for (int i = 0; i < 400 && after > 0; ++i) {
      if (!plat::GetMessage(m)) return false;
      plat::DispatchMessage(m);
      if (m.message == plat::kMsgTimer && (width == 0 || test::ScreenWindowSize(title) == std::pair{width, height})) --after;
    }
    return after == 0;
  };
  auto clientStays = [&](std::uint32_t atCaret) {
    int cw = 0, ch = 0;
    ASSERT_TRUE(plat::GetClientSize(w, &cw, &ch));
    EXPECT_EQ(cw, 320);
    EXPECT_EQ(ch, 200);
    EXPECT_EQ(pixel(310, 190), kMark);
    EXPECT_EQ(pixel(40, 30), atCaret) << "the caret is not left in the picture";
  };
  ASSERT_TRUE(pump(0, 0));
  std::vector<std::uint32_t> screen = test::ScreenPixels(title, 320, 200);
  ASSERT_EQ(screen.size(), 320u * 200);
  EXPECT_EQ(screen[30 * 320 + 40], kCaret) << "the caret is on screen";
  EXPECT_EQ(screen[35 * 320 + 45], kCaret);
  EXPECT_EQ(screen[29 * 320 + 40], kBack);
  EXPECT_EQ(screen[190 * 320 + 310], kMark);
  clientStays(kBack);

  // 400 x 260: 1.25 times the width fills it across; 250 rows, centred
  // between two bars of 5.
  ASSERT_TRUE(pump(400, 260)) << "the window never took the new size";
  clientStays(kBack);
  screen = test::ScreenPixels(title, 400, 260);
  ASSERT_EQ(screen.size(), 400u * 260);
  for (int x : {0, 200, 399}) {
    EXPECT_EQ(screen[2 * 400 + x], 0u) << "the bar above, column " << x;
    EXPECT_EQ(screen[257 * 400 + x], 0u) << "the bar below, column " << x;
  }
  EXPECT_EQ(screen[6 * 400 + 4], 0xFFFFFFu) << "the picture starts below the bar";
  EXPECT_EQ(screen[100 * 400 + 200], kBack);
  EXPECT_EQ(screen[242 * 400 + 390], kMark) << "the corner, 1.25 times as far";
  EXPECT_EQ(screen[48 * 400 + 53], kCaret) << "the caret, scaled with the picture";

  // 640 x 400: twice the picture, every pixel doubled.
  ASSERT_TRUE(pump(640, 400));
  clientStays(kBack);
  screen = test::ScreenPixels(title, 640, 400);
  ASSERT_EQ(screen.size(), 640u * 400);
  int wrong = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool caret = x / 2 >= 40 && x / 2 < 46 && y / 2 >= 30 && y / 2 < 42;
      wrong += screen[static_cast<size_t>(y) * 640 + x] != (caret ? kCaret : pixel(x / 2, y / 2));
    }
  EXPECT_EQ(wrong, 0);

  // 700 x 400: still twice, centred between bars of 30 columns.
  ASSERT_TRUE(pump(700, 400));
  screen = test::ScreenPixels(title, 700, 400);
  ASSERT_EQ(screen.size(), 700u * 400);
  EXPECT_EQ(screen[200 * 700 + 15], 0u);
  EXPECT_EQ(screen[200 * 700 + 685], 0u);
  EXPECT_EQ(screen[0 * 700 + 30], 0xFFFFFFu);
  EXPECT_EQ(screen[0 * 700 + 29], 0u);
  EXPECT_EQ(screen[399 * 700 + 669], kMark);
  EXPECT_EQ(screen[399 * 700 + 670], 0u);

  // Drawn after the resizes and shown: the picture reaches the screen.
  plat::FillRect(w, 0, 0, 320, 200, kMark);
  plat::PresentWindow(w);
  ASSERT_TRUE(pump(0, 0));
  screen = test::ScreenPixels(title, 700, 400);
  ASSERT_EQ(screen.size(), 700u * 400);
  EXPECT_EQ(screen[200 * 700 + 350], kMark);

  // Back at the picture's own size: shown as it is, with the caret.
  plat::FillRect(w, 100, 100, 10, 10, kBack);
  plat::PresentWindow(w);
  ASSERT_TRUE(pump(320, 200));
  clientStays(kMark);
  screen = test::ScreenPixels(title, 320, 200);
  ASSERT_EQ(screen.size(), 320u * 200);
  EXPECT_EQ(screen[105 * 320 + 105], kBack);
  EXPECT_EQ(screen[99 * 320 + 105], kMark);
  EXPECT_EQ(screen[30 * 320 + 40], kMark ^ 0xFFFFFFu) << "the caret is on screen";
  plat::PostMessage(w, plat::kMsgClose, 0, 0);
  EXPECT_TRUE(RunUntilQuit(w, 100));
}
#endif

TEST_F(SdlWindow, FullScreenTakesTheScreenSize) {
  Start(nullptr);
  if (IsSkipped() || HasFatalFailure()) return;
  int sw = 0, sh = 0;
  plat::GetScreenSize(&sw, &sh);
  EXPECT_EQ(sw, 1024);
  EXPECT_EQ(sh, 768);
  plat::Window w = plat::CreateAppWindow("WINTEST", "Orvel full screen", true, 100, 100);
  ASSERT_NE(w, plat::kNoWindow);
  int cw = 0, ch = 0;
  ASSERT_TRUE(plat::GetClientSize(w, &cw, &ch));
  EXPECT_EQ(cw, sw);
  EXPECT_EQ(ch, sh);
  plat::PostMessage(w, plat::kMsgClose, 0, 0);
  EXPECT_TRUE(RunUntilQuit(w, 100));
}

}  // namespace
}  // namespace orvel
