// Moves the test into the repository's data folder, where DATA1 lives, and
// back out when it ends.
#pragma once

#include <unistd.h>

#include <cstdlib>

namespace orvel::test {

class DemoDataDir {
 public:
  DemoDataDir() {
    if (!getcwd(previous_, sizeof previous_) || chdir(ORVEL_TEST_DATA "/../../data") != 0) std::abort();
  }
  ~DemoDataDir() {
    if (chdir(previous_) != 0) std::abort();
  }
  DemoDataDir(const DemoDataDir&) = delete;
  DemoDataDir& operator=(const DemoDataDir&) = delete;

 private:
  char previous_[4096] = {};
};

}  // namespace orvel::test
