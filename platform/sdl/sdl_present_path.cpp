// The present path: SDL shows a window surface either through an OpenGL
// texture or by copying into the X server's shared memory. Without a GPU the
// OpenGL path runs in a software rasteriser that costs far more than the
// copy, so the copy is chosen there.
#include <cstring>

#include "platform/sdl/sdl_include.h"

namespace orvel::plat::sdl {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

bool IsSoftwareRenderer(const char* renderer) {
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "Software", "swrast", "SWR"};
  for (const char* name : kSoftware)
    if (std::strstr(renderer, name)) return true;
  return false;
}

// Whether a hidden OpenGL window gets a hardware renderer.
bool HasHardwareOpenGl() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return false;
  bool hardware = false;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* renderer = getString ? getString(kGlRenderer) : nullptr;
    hardware = renderer && !IsSoftwareRenderer(reinterpret_cast<const char*>(renderer));
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return hardware;
}

}  // namespace

void ChoosePresentPath() {
  // A choice made by the user (SDL_FRAMEBUFFER_ACCELERATION) stands.
  if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) return;
  if (!HasHardwareOpenGl()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace orvel::plat::sdl
