#include <gtest/gtest.h>

#include "platform/platform.h"

namespace orvel {
namespace {

int gTimerTicks = 0;
std::int64_t CountingProc(plat::Window w, std::uint32_t msg, std::uint64_t wp, std::int64_t lp) {
  if (msg == plat::kMsgTimer) ++gTimerTicks;
  return plat::DefaultWindowProc(w, msg, wp, lp);
}

class HeadlessQueue : public ::testing::Test {
 protected:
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

TEST_F(HeadlessQueue, VirtualTimeMovesToTheNextTimer) {
  plat::Message m;
  ASSERT_TRUE(plat::GetMessage(m));  // the first paint
  EXPECT_EQ(m.message, plat::kMsgPaint);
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
