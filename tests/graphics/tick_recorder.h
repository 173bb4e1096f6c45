// A window application that copies the window on every animation tick (an
// action may run first), so a test sees what a timed effect showed. Start
// makes it the window's application with a 10 ms game timer; Stop undoes it
// (before the window closes).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "framework/app_window.h"

namespace orvel::test {

class TickRecorder final : public CWindowApp {
 public:
  int HandleMessage(plat::Window, std::uint32_t message, std::uint64_t wParam, std::int64_t,
                    std::int64_t*) override {
    if (message != plat::kMsgTimer || wParam != kAnimationTimerId) return 0;
    if (action) action();
    shots.push_back(snapshot());
    return 1;
  }
  // True when the timer started.
  bool Start(std::function<std::vector<std::uint32_t>()> copyWindow) {
    snapshot = std::move(copyWindow);
    SetWindowApp(this);
    return StartGameTimer(10) == 1;
  }
  void Stop() {
    StopGameTimer();
    SetWindowApp(nullptr);
  }

  std::function<void()> action;
  std::function<std::vector<std::uint32_t>()> snapshot;
  std::vector<std::vector<std::uint32_t>> shots;
};

}  // namespace orvel::test
