// Temporary, weak versions of PumpMessage and IsQuitting, so key input links
// before the window layer lands; its definitions take precedence.
#include "framework/message_pump_seam.h"

#include "platform/platform.h"

namespace orvel {
namespace {
unsigned char gSeamQuitting = 0;
}

__attribute__((weak)) int PumpMessage() {
  plat::Message m;
  for (;;) {
    if (!plat::GetMessage(m)) {
      gSeamQuitting = 1;
      plat::PostQuitMessage(0);
      return 1;
    }
    if (m.window != plat::kNoWindow) break;
  }
  plat::TranslateMessage(m);
  plat::DispatchMessage(m);
  return 1;
}

__attribute__((weak)) unsigned char IsQuitting() { return gSeamQuitting; }

}  // namespace orvel
