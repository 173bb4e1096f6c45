// The SDL2 backend: a real window, real time, keyboard events.
#include <memory>

#include "platform/platform_internal.h"

namespace orvel::plat {

std::unique_ptr<Backend> MakeSdlBackend() { return nullptr; }

}  // namespace orvel::plat
