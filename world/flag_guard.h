// Sets a flag for the length of a scope and clears it on every way out.
#pragma once

#include <cstdint>

namespace orvel {

class FlagGuard {
 public:
  explicit FlagGuard(std::uint8_t& flag) : flag_(flag) { flag_ = 1; }
  ~FlagGuard() { flag_ = 0; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  std::uint8_t& flag_;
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
