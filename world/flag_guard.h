// Sets a flag for the length of a scope and puts back what it was on every
// way out, so a guard taken again inside one leaves the outer one standing.
#pragma once

#include <cstdint>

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

}  // namespace orvel
