/*
 * Checks the message queue and clock of the headless platform: in which order messages are
 * delivered, when timers tick in virtual time, how key messages become characters and what local
 * time is reported. The queue tests configure a headless host without a key script, open one
 * window and shut the platform down afterwards. They then post messages, set timers or sleep, and
 * read back what the queue delivers. Time is virtual, so it moves by sleeps and by waits that jump
 * to a timer, and exact millisecond values can be expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace orvel {
namespace {

int gTimerTicks = 0;
std::int64_t CountingProc(plat::Window w, std::uint32_t msg, std::uint64_t wp, std::int64_t lp) {
  if (msg == plat::kMsgTimer) ++gTimerTicks;
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

class HeadlessQueueBase : public ::testing::Test {
 protected:
  // The window's first paint is left pending. Tests built directly on this take it as their first
  // message, while QueueRules validates it away.
  void SetUp() override {
    OrvelHostOptions o{};
    o.headless = 1;
    plat::Configure(&o);
    plat::RegisterWindowClass("TEST", CountingProc, false);
    window = plat::CreateAppWindow("TEST", "t", false, 64, 48);
    ASSERT_NE(window, plat::kNoWindow);
    gTimerTicks = 0;
  }
  void TearDown() override { plat::Shutdown(); }
  plat::Window window = plat::kNoWindow;
};

class HeadlessQueue : public HeadlessQueueBase {};

TEST_F(HeadlessQueue, VirtualTimeMovesToTheNextTimer) {
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));  // the first paint
  EXPECT_EQ(m.message, plat::kMsgPaint);
  // The open sleep is what lets the wait jump to the timer. Without it a wait with no input left
  // gives the quit message, as ExhaustedInputEndsWithTheQuitMessage shows.
  plat::SetPumpingSleep(true);
  ASSERT_TRUE(plat::SetTimer(window, 2, 250));
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgTimer);
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_EQ(plat::TickCountMs(), 250u);
  plat::SetPumpingSleep(false);
}

TEST_F(HeadlessQueue, ExhaustedInputEndsWithTheQuitMessage) {
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  plat::SetTimer(window, 1, 1000);
  EXPECT_FALSE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgQuit);
}

TEST_F(HeadlessQueue, TranslateFollowsKeyDownWithItsCharacter) {
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  // Shift is released between the two letters, and all four messages are queued before the first
  // is translated. The letter case must therefore follow the key messages as they are taken,
  // giving 'A' and then 'b'.
  plat::PostMessage(window, plat::kMsgKeyDown, plat::kVkShift, 0);
  plat::PostMessage(window, plat::kMsgKeyDown, 'A', 0);
  plat::PostMessage(window, plat::kMsgKeyUp, plat::kVkShift, 0);
  plat::PostMessage(window, plat::kMsgKeyDown, 'B', 0);
  std::string typed;
  while (plat::PeekMessage(m, true)) {
    plat::TranslateMessage(m);
    if (m.message == plat::kMsgChar) typed += static_cast<char>(m.wParam);
  }
  EXPECT_EQ(typed, "Ab");
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

class QueueRules : public HeadlessQueueBase {
 protected:
  void SetUp() override {
    HeadlessQueueBase::SetUp();
    plat::ValidateWindow(window);  // the first paint is not what these look at
  }
};

TEST_F(QueueRules, ATimerTicksOnceHoweverLongTheWait) {
  plat::SetPumpingSleep(true);
  plat::SetTimer(window, 1, 100);
  // All ten missed periods become a single tick, delivered at 1000 ms. The next one is due a full
  // period after that delivery, at 1000 + 100 = 1100 ms.
  plat::SleepMs(1000);  // ten periods pass without a pump
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgTimer);
  EXPECT_EQ(plat::TickCountMs(), 1000u);
  ASSERT_TRUE(plat::GetMessage(m));
  EXPECT_EQ(m.message, plat::kMsgTimer);
  EXPECT_EQ(plat::TickCountMs(), 1100u);  // the next period counts from the tick
  plat::SetPumpingSleep(false);
}

TEST_F(QueueRules, KillingATimerDropsItsQueuedTick) {
  plat::SetTimer(window, 2, 10);
  plat::SleepMs(10);
  plat::Message m;
  // Peeking with false leaves the tick in the queue, so there is something for KillTimer to drop.
  // The second KillTimer returns false because the timer no longer exists.
  ASSERT_TRUE(plat::PeekMessage(m, false));
  EXPECT_EQ(m.message, plat::kMsgTimer);
  EXPECT_TRUE(plat::KillTimer(window, 2));
  EXPECT_FALSE(plat::PeekMessage(m, false));
  EXPECT_FALSE(plat::KillTimer(window, 2));
}

TEST_F(QueueRules, PaintComesAfterQueuedMessagesAndQuitAfterPaint) {
  plat::InvalidateWindow(window, true);
  // Quit is posted before the two messages below and yet comes last: it waits until posted
  // messages and the pending paint have been taken. The posted ones keep their own order.
  plat::PostQuitMessage(0);
  plat::PostThreadMessage(plat::kMsgUser, 1, 2);
  plat::PostMessage(window, plat::kMsgUser + 1, 3, 4);
  plat::Message m;
  std::vector<std::uint32_t> order;
  while (plat::PeekMessage(m, true)) {
    order.push_back(m.message);
    if (m.message == plat::kMsgUser) {
      EXPECT_EQ(m.window, plat::kNoWindow);
      EXPECT_EQ(plat::DispatchMessage(m), 0);  // thread messages have no procedure
    }
  }
  std::vector<std::uint32_t> want = {plat::kMsgUser, plat::kMsgUser + 1, plat::kMsgPaint,
                                     plat::kMsgQuit};
  EXPECT_EQ(order, want);
}

TEST_F(QueueRules, ADueTimerWaitsForPostedMessagesAndPaint) {
  plat::SetTimer(window, 1, 10);
  // Timer 2 is set second but due first, at 5 ms against 10 ms, so its tick comes first. After 20
  // ms both have missed several periods, and each still gives one tick.
  plat::SetTimer(window, 2, 5);
  plat::SleepMs(20);
  plat::PostMessage(window, plat::kMsgUser, 0, 0);
  plat::InvalidateWindow(window, false);
  plat::PostQuitMessage(0);
  std::vector<std::pair<std::uint32_t, std::uint64_t>> order;
  plat::Message m;
  while (plat::PeekMessage(m, true)) order.push_back({m.message, m.wParam});
  using P = std::pair<std::uint32_t, std::uint64_t>;
  std::vector<P> want = {P(plat::kMsgUser, 0), P(plat::kMsgPaint, 0), P(plat::kMsgTimer, 2),
                         P(plat::kMsgTimer, 1), P(plat::kMsgQuit, 0)};
  EXPECT_EQ(order, want);
}

TEST_F(QueueRules, ValidatingClearsThePendingPaint) {
  plat::InvalidateWindow(window, false);
  plat::InvalidateWindow(window, false);  // one paint, however often
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(m, true));
  EXPECT_EQ(m.message, plat::kMsgPaint);
  EXPECT_FALSE(plat::PeekMessage(m, true));
  plat::InvalidateWindow(window, false);
  // Validating takes back a paint that was requested but not yet delivered, so the queue is empty
  // again.
  plat::ValidateWindow(window);
  EXPECT_FALSE(plat::PeekMessage(m, true));
}

TEST_F(QueueRules, ControlLettersAndShiftedDigitsTranslate) {
  struct Case {
    std::vector<std::uint32_t> held;
    std::uint32_t vk;
    // The key message can bring its character along here. The 0xBF case expects '?' with no shift
    // held, and the number pad case gets its '4' the same way; the cases with 0 go by key and held
    // keys.
    std::int64_t lParam;
    int want;  // 0: no character
  } cases[] = {
      {{}, 'Q', 0, 'q'},
      {{plat::kVkShift}, 'Q', 0, 'Q'},
      {{plat::kVkControl}, 'C', 0, 3},
      {{plat::kVkControl}, '5', 0, 0},
      {{plat::kVkShift}, '5', 0, '%'},
      {{}, plat::kVkReturn, 0, 13},
      {{}, plat::kVkEscape, 0, 27},
      {{}, plat::kVkBack, 0, 8},
      {{plat::kVkShift}, plat::kVkTab, 0, 9},
      {{}, plat::kVkF5, 0, 0},
      {{}, plat::kVkLeft, 0, 0},
      {{}, 0xBA, 0, ';'},
      {{plat::kVkShift}, 0xBA, 0, ':'},
      {{}, 0xBF, '?', '?'},
      {{}, plat::kVkNumpad0 + 4, '4', '4'},
  };
  for (const Case& c : cases) {
    for (std::uint32_t k : c.held) plat::PostMessage(window, plat::kMsgKeyDown, k, 0);
    plat::PostMessage(window, plat::kMsgKeyDown, c.vk, c.lParam);
    // Releasing the held keys keeps shift or control from leaking into the next case, as all cases
    // share one window and queue.
    for (std::uint32_t k : c.held) plat::PostMessage(window, plat::kMsgKeyUp, k, 0);
    int got = 0;
    plat::Message m;
    while (plat::PeekMessage(m, true)) {
      plat::TranslateMessage(m);
      if (m.message == plat::kMsgChar) got = static_cast<int>(m.wParam);
    }
    EXPECT_EQ(got, c.want) << "vk " << c.vk;
  }
}

TEST(LocalClock, HeadlessTimeIsNoonPlusVirtualTimeOrTheHostsTime) {
  OrvelHostOptions o{};
  o.headless = 1;
  plat::Configure(&o);
  // 61001 ms are one minute, one second and one millisecond, counted from noon because the host
  // gave no time.
  plat::SleepMs(61001);
  plat::LocalTime t = plat::GetLocalTime();
  EXPECT_EQ(t.hour, 12);
  EXPECT_EQ(t.minute, 1);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.millisecond, 1);
  o.hasLocalTime = 1;
  o.hour = 23;
  o.minute = 59;
  o.second = 59;
  o.millisecond = 500;
  // The host's time counts from this call: the 61001 ms slept before it are not added to
  // 23:59:59.500.
  plat::Configure(&o);
  t = plat::GetLocalTime();
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.millisecond, 500);
  // 59.500 s plus 0.700 s is 60.200 s, so seconds, minutes and hours all roll over and 200 ms
  // remain.
  plat::SleepMs(700);  // runs on past midnight
  t = plat::GetLocalTime();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.millisecond, 200);
  // This test has no fixture, so it has to shut the platform down itself.
  plat::Shutdown();
}

}  // namespace
}  // namespace orvel
