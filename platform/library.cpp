// Plugin libraries: loaded once, never unloaded.
#include <dlfcn.h>

#include <string>

#include "platform/platform.h"

namespace orvel::plat {

void* LoadLibrary(const char* path) {
  if (!path || !*path) return nullptr;
  std::string real = MapPath(path);
  // A bare name would make the loader search the system's folders.
  if (real.find('/') == std::string::npos) real = "./" + real;
  return dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetLibrarySymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

}  // namespace orvel::plat
