// Built into each window test binary. Without Xlib's headers the checks of
// what the X server shows are left out of the binary; this test then fails
// and says why, so that no machine passes the window tests without them.
#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(ScreenChecks, AreBuilt) {
#ifndef ORVEL_TEST_XLIB
  FAIL() << "the screen checks of the window tests could not be built: Xlib's headers are "
            "missing (Debian's libx11-dev, which scripts/install-deps.sh installs)";
#endif
}

}  // namespace
}  // namespace orvel
