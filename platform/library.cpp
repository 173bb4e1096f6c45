// Plugin libraries: loaded once, never unloaded.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {

void* LoadLibrary(const char* path) {
  if (!path || !*path) return nullptr;
  if (InSaveFolder(path)) {
    // Opened through the walk like every file there, and loaded from that
    // open file: a link on the way is never followed, even one planted
    // while the library loads.
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return nullptr;
    const std::string opened = "/proc/self/fd/" + std::to_string(fileno(file));
    void* library = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::fclose(file);
    return library;
  }
  std::string real = MapPath(path);
  // A bare name would make the loader search the system's folders.
  if (real.find('/') == std::string::npos) real = "./" + real;
  return dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetLibrarySymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

}  // namespace orvel::plat
