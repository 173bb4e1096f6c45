// The SDL backend in a real window (run under Xvfb by with_display.sh).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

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
