// Sets a flag for the length of a scope and puts back what it was on every
// way out, so a guard taken again inside one leaves the outer one standing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvel {

class FlagGuard {
 public:
  explicit FlagGuard(std::uint8_t& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
  ~FlagGuard() { flag_ = saved_; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  std::uint8_t& flag_;
  std::uint8_t saved_;
};

// Clears a flag on every way out of a scope, leaving it as it is until then.
class FlagClearGuard {
 public:
  explicit FlagClearGuard(std::uint8_t& flag) : flag_(flag) {}
  ~FlagClearGuard() { flag_ = 0; }
  FlagClearGuard(const FlagClearGuard&) = delete;
  FlagClearGuard& operator=(const FlagClearGuard&) = delete;

 private:
  std::uint8_t& flag_;
};

// Keeps a value in a list of what runs now for the length of a scope. A
// rule whose run may pass world turns in which it comes round again (a
// power's script, a step-on trigger) asks Runs first and is not run again
// inside itself: each run would pass turns of its own, up to the script
// limit and without end.
template <class T>
class RunningGuard {
 public:
  RunningGuard(std::vector<T>& running, T value) : running_(running), value_(value) { running_.push_back(value); }
  ~RunningGuard() {
    // Compared only: the thing itself may be gone by now.
    const auto found = std::find(running_.begin(), running_.end(), value_);
    if (found != running_.end()) running_.erase(found);
  }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

  static bool Runs(const std::vector<T>& running, const T& value) {
    return std::find(running.begin(), running.end(), value) != running.end();
  }

 private:
  std::vector<T>& running_;
  T value_;
};

}  // namespace orvel
