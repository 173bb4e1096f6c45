// A window application that copies the window on every animation tick (an
// action may run first), so a test sees what a timed effect showed.
#pragma once

#include <cstdint>
#include <functional>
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
  std::function<void()> action;
  std::function<std::vector<std::uint32_t>()> snapshot;
  std::vector<std::vector<std::uint32_t>> shots;
};

}  // namespace orvel::test
