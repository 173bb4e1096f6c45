// The window procedure, PumpMessage and ASleep over the headless backend
// (virtual time, so every wait is exact).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "framework/app_window.h"
#include "framework/last_error.h"
#include "platform/platform.h"

namespace orvel {
namespace {

// Two message numbers above kMsgUser, kept distinct so that an action can start a sleep on one and
// record or quit on the other.
constexpr std::uint32_t kPing = plat::kMsgUser + 1;
constexpr std::uint32_t kPong = plat::kMsgUser + 2;

// Records what reaches it and runs a per-message action.
class RecordingApp final : public CWindowApp {
 public:
  // The message is recorded before the action runs, so whatever a nested sleep inside the action
  // dispatches is appended after it.
  int HandleMessage(plat::Window, std::uint32_t message, std::uint64_t wParam, std::int64_t,
                    std::int64_t*) override {
    seen.push_back(message);
    // Only the animation timer's id is counted; ticks of the sleep timer must not raise the
    // number.
    if (message == plat::kMsgTimer && wParam == kAnimationTimerId) ++animationTicks;
    if (action) action(message);
    return handled;
  }
  std::vector<std::uint32_t> seen;
  std::function<void(std::uint32_t)> action;
  int animationTicks = 0;
  // What HandleMessage returns: 1 means handled, 0 makes WindowProc fall back to default
  // processing.
  int handled = 1;
};

// The loop's state is global (gQuitting, gSleepDepth, gMainWindow). It is set on both sides of
// each test, because a quit or a depth left over would carry into the next one.
class MessageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    gQuitting = 0;
    gSleepDepth = 0;
    gMainWindow = plat::kNoWindow;
    ASSERT_EQ(CreateMainWindow(0, 0, 320, 200), 1);
    SetWindowApp(&app);
    // The first paint of a new window.
    ASSERT_EQ(PumpMessage(), 1);
    // The first paint is dropped here so that tests can compare seen with exact lists.
    app.seen.clear();
  }
  void TearDown() override {
    // Detached first, since app is a member and dies with the fixture.
    SetWindowApp(nullptr);
    plat::Shutdown();
    gMainWindow = plat::kNoWindow;
    gQuitting = 0;
    gSleepDepth = 0;
  }
  std::uint64_t Now() const { return plat::TickCountMs(); }
  RecordingApp app;
};

TEST_F(MessageLoop, PumpMessageDropsThreadMessagesAndHandsOnOneWindowMessage) {
  plat::PostThreadMessage(kPing, 0, 0);
  plat::PostMessage(gMainWindow, kPong, 0, 0);
  plat::PostMessage(gMainWindow, kPing, 0, 0);
  // One call passes over the thread's kPing, which has no window, and still delivers kPong. The
  // window's own kPing waits for the next call.
  EXPECT_EQ(PumpMessage(), 1);
  EXPECT_EQ(app.seen, std::vector<std::uint32_t>{kPong});
  EXPECT_EQ(PumpMessage(), 1);
  EXPECT_EQ(app.seen, (std::vector<std::uint32_t>{kPong, kPing}));
  EXPECT_EQ(IsQuitting(), 0);
}

TEST_F(MessageLoop, PumpMessageThatMeetsTheQuitPostsItAgain) {
  PostQuit();
  // Cleared so that the 1 expected below can only come from PumpMessage meeting the quit message.
  gQuitting = 0;
  EXPECT_EQ(PumpMessage(), 1);
  EXPECT_EQ(IsQuitting(), 1);
  plat::Message m;
  EXPECT_FALSE(plat::GetMessage(m));  // the outer loop still sees it
  EXPECT_EQ(m.message, plat::kMsgQuit);
}

TEST_F(MessageLoop, ASleepWaitsItsTimeDispatchingEverythingAndCountsDepth) {
  std::vector<unsigned char> depths;
  app.action = [&](std::uint32_t message) {
    if (message == kPing) depths.push_back(GetSleepDepth());
  };
  plat::PostThreadMessage(kPong, 0, 0);  // dispatched: reaches no window, ends nothing
  plat::PostMessage(gMainWindow, kPing, 0, 0);
  ASSERT_EQ(StartGameTimer(40), 1);
  std::uint64_t start = Now();
  EXPECT_EQ(ASleep(250), 1);
  EXPECT_EQ(Now() - start, 250u);
  // The sleep raises the depth before it dispatches, so the handler sees 1, and the depth is back
  // at 0 after the return.
  EXPECT_EQ(depths, std::vector<unsigned char>{1});
  EXPECT_EQ(app.animationTicks, 6);  // 40, 80, ..., 240: animation goes on
  EXPECT_EQ(GetSleepDepth(), 0);
  EXPECT_FALSE(plat::KillTimer(gMainWindow, kSleepTimerId));  // timer 2 is gone
  EXPECT_EQ(IsQuitting(), 0);
}

// The outer sleep dispatches kPing, whose action sleeps again; the inner loop then dispatches
// kPong at depth 2.
TEST_F(MessageLoop, NestedSleepsKeepTheirOwnDeadlines) {
  struct Case {
    std::uint32_t outer, inner;
    std::uint64_t outerEnds;  // virtual ms from the start
  };
  // With 100 and 300 the inner sleep runs until 300, past the outer deadline of 100. The outer one
  // then ends a virtual millisecond later, at 301.
  const Case cases[] = {
      {100, 30, 100},   // a short inner wait must not end the outer one early
      {100, 300, 301},  // a longer one must not leave the outer waiting forever
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> depths;
    std::uint64_t innerEnded = 0;
    std::uint64_t start = Now();
    app.action = [&](std::uint32_t message) {
      if (message == kPing) {
        // Posted before the inner sleep starts, so that it is the inner loop that dispatches it.
        plat::PostMessage(gMainWindow, kPong, 0, 0);
        EXPECT_EQ(ASleep(c.inner), 1);
        innerEnded = Now() - start;
      } else if (message == kPong) {
        depths.push_back(GetSleepDepth());
      }
    };
    plat::PostMessage(gMainWindow, kPing, 0, 0);
    EXPECT_EQ(ASleep(c.outer), 1);
    EXPECT_EQ(innerEnded, c.inner) << c.outer << "/" << c.inner;
    EXPECT_EQ(Now() - start, c.outerEnds) << c.outer << "/" << c.inner;
    EXPECT_EQ(depths, std::vector<unsigned char>{2});
    EXPECT_EQ(GetSleepDepth(), 0);
    EXPECT_EQ(IsQuitting(), 0);
    // The action holds references to this pass's locals and must not outlive them.
    app.action = nullptr;
  }
}

TEST_F(MessageLoop, QuitInsideNestedSleepsEndsThemAllAndTheOuterLoop) {
  app.action = [&](std::uint32_t message) {
    if (message == kPing) {
      plat::PostMessage(gMainWindow, kPong, 0, 0);
      EXPECT_EQ(ASleep(500), 1);
    } else if (message == kPong) {
      PostQuit();
    }
  };
  plat::PostMessage(gMainWindow, kPing, 0, 0);
  std::uint64_t start = Now();
  // A sleep cut short by a quit still returns 1; callers tell the difference through IsQuitting.
  EXPECT_EQ(ASleep(1000), 1);
  EXPECT_EQ(Now(), start);  // ended at once, not at a deadline
  EXPECT_EQ(GetSleepDepth(), 0);
  EXPECT_EQ(IsQuitting(), 1);
  EXPECT_FALSE(plat::KillTimer(gMainWindow, kSleepTimerId));
  // The loop around it ends too.
  plat::Message m;
  // GetMessage returns false at the quit message, so the loop body is not entered even once.
  int dispatched = 0;
  while (plat::GetMessage(m)) ++dispatched;
  EXPECT_EQ(dispatched, 0);
}

TEST_F(MessageLoop, ASleepWithoutAWindowFailsAndChangesNothing) {
  plat::DestroyAppWindow(gMainWindow);
  EXPECT_EQ(ASleep(10), 0);
  EXPECT_EQ(GetSleepDepth(), 0);
}

TEST_F(MessageLoop, WindowProcFallsBackToDefaultProcessingOnlyWhenNotHandled) {
  app.handled = 1;
  // Close is used because its default processing leaves a visible trace: the window is destroyed.
  WindowProc(gMainWindow, plat::kMsgClose, 0, 0);
  EXPECT_TRUE(plat::IsWindowAlive(gMainWindow));
  app.handled = 0;
  WindowProc(gMainWindow, plat::kMsgClose, 0, 0);  // default: close destroys
  EXPECT_FALSE(plat::IsWindowAlive(gMainWindow));
}

TEST_F(MessageLoop, SendPaintCallsTheHandlerAtOnce) {
  // Nothing is pumped in this test, so the recorded paint comes from a direct call.
  SendPaint();
  EXPECT_EQ(app.seen, std::vector<std::uint32_t>{plat::kMsgPaint});
}

TEST_F(MessageLoop, ForceRepaintHandsOnWhatIsPendingThenRepaints) {
  plat::PostMessage(gMainWindow, kPing, 0, 0);
  ForceRepaint();
  EXPECT_EQ(app.seen, (std::vector<std::uint32_t>{kPing, plat::kMsgPaint}));
  app.seen.clear();
  plat::InvalidateWindow(gMainWindow, true);
  ValidatePaint();  // the pending paint is gone
  plat::PostMessage(gMainWindow, kPong, 0, 0);
  EXPECT_EQ(PumpMessage(), 1);
  EXPECT_EQ(app.seen, std::vector<std::uint32_t>{kPong});
}

TEST_F(MessageLoop, ASecondWindowIsRefusedButTheClassIsRegisteredOnce) {
  plat::Window other = plat::kNoWindow;
  // Emptied before each creation so that the text compared afterwards was written by that call
  // alone.
  gLastError[0] = '\0';
  EXPECT_EQ(CreateWindow(nullptr, kWindowClassName, kWindowTitle, 0, 0, 10, 10, &other), 0);
  EXPECT_STREQ(gLastError, "ERROR (CreateWindow): Could not create window");
  // Only one window may exist, so the old one has to go before the next creation can succeed.
  plat::DestroyAppWindow(gMainWindow);
  gLastError[0] = '\0';
  EXPECT_EQ(CreateMainWindow(0, 1, 10, 10), 1);  // class found, not registered again
  EXPECT_STREQ(gLastError, "");
  int w = 0, h = 0, sw = 0, sh = 0;
  ASSERT_EQ(GetClientSize(&w, &h), 1);
  GetScreenSize(&sw, &sh);
  EXPECT_EQ(w, sw);  // full screen takes the screen's size
  EXPECT_EQ(h, sh);
  // Both pointers may be null when only the success matters.
  EXPECT_EQ(GetClientSize(nullptr, nullptr), 1);
}

TEST_F(MessageLoop, FormatLocalTimeAndSystemErrorText) {
  char text[64];
  FormatLocalTime(text, sizeof text);
  EXPECT_STREQ(text, "H:12 M:0 S:0 MS:0");
  char error[128];
  // The failed open provides the system error that the next call turns into text.
  std::FILE* f = plat::OpenFile("no-such-file", "rb");
  EXPECT_EQ(f, nullptr);
  GetSystemErrorText(error, sizeof error);
  // The wording differs between systems, so the test asks only for some text other than the
  // fallback.
  EXPECT_GT(std::strlen(error), 0u);
  EXPECT_STRNE(error, "(Error message lookup failed)");
}

}  // namespace
}  // namespace orvel
