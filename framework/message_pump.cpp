// The pumps: PumpMessage handles one message of the main window; ASleep waits
// while dispatching everything, so the window stays alive and animates.
#include <vector>

#include "framework/app_window.h"
#include "framework/last_error.h"

namespace orvel {
namespace {

// Deadlines of the open ASleep waits, innermost last. Timer 2 is shared by
// all of them, so each wait keeps its own deadline and the one that ends
// hands the timer back to the wait around it.
std::vector<std::uint64_t>& OpenDeadlines() {
  static std::vector<std::uint64_t> deadlines;
  return deadlines;
}

std::uint32_t RemainingMs(std::uint64_t deadline) {
  std::uint64_t now = plat::TickCountMs();
  return deadline > now ? static_cast<std::uint32_t>(deadline - now) : 0;
}

// Closes the innermost wait; false when timer 2 could not be released.
bool CloseSleep() {
  std::vector<std::uint64_t>& open = OpenDeadlines();
  open.pop_back();
  if (gSleepDepth > 0) --gSleepDepth;
  if (!open.empty()) return plat::SetTimer(gMainWindow, kSleepTimerId, RemainingMs(open.back()));
  plat::SetPumpingSleep(false);
  return plat::KillTimer(gMainWindow, kSleepTimerId);
}

}  // namespace

int PumpMessage() {
  plat::Message m;
  for (;;) {
    if (!plat::GetMessage(m)) {
      // Post it again so that the outer loop sees it too.
      PostQuit();
      return 1;
    }
    if (m.window == plat::kNoWindow || m.window != gMainWindow) continue;
    plat::TranslateMessage(m);
    plat::DispatchMessage(m);
    return 1;
  }
}

int ASleep(std::uint32_t milliseconds) {
  if (!plat::SetTimer(gMainWindow, kSleepTimerId, milliseconds)) return 0;
  const std::uint64_t deadline = plat::TickCountMs() + milliseconds;
  ++gSleepDepth;
  OpenDeadlines().push_back(deadline);
  plat::SetPumpingSleep(true);
  plat::Message m;
  for (;;) {
    if (!plat::GetMessage(m)) {
      CloseSleep();
      PostQuit();
      return 1;
    }
    if (m.window == gMainWindow && m.window != plat::kNoWindow && m.message == plat::kMsgTimer &&
        m.wParam == kSleepTimerId) {
      if (plat::TickCountMs() < deadline) {
        // A tick meant for a nested wait: keep waiting for our own deadline.
        plat::SetTimer(gMainWindow, kSleepTimerId, RemainingMs(deadline));
        continue;
      }
      if (!CloseSleep()) {
        SetLastError("ERROR (ASleep): Failed to kill timer");
        return 0;
      }
      return 1;
    }
    plat::TranslateMessage(m);
    plat::DispatchMessage(m);
  }
}

unsigned char GetSleepDepth() { return gSleepDepth; }

int SleepMs(std::uint32_t milliseconds) {
  plat::SleepMs(milliseconds);
  return 1;
}

}  // namespace orvel
