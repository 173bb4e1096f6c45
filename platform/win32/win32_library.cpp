// Plugin libraries on Windows: DLLs, loaded once and never unloaded. The
// altered search path lets a plugin find the DLLs beside it.
#include "platform/win32/win32_include.h"

namespace orvel::plat {

void* LoadLibrary(const char* path) {
  if (!path || !*path) return nullptr;
  // The altered search path is defined for a full path only, and a plugin
  // is the file the data set names, never one found on the system's path.
  char full[MAX_PATH];
  DWORD n = ::GetFullPathNameA(path, sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) {
    win32::NoteLastError();
    return nullptr;
  }
  HMODULE module = nullptr;
  win32::WhileFileHeld(path, [&] {
    module = ::LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) win32::NoteLastError();
    return module != nullptr;
  });
  return reinterpret_cast<void*>(module);
}

void* GetLibrarySymbol(void* library, const char* name) {
  if (!library || !name) return nullptr;
  FARPROC proc = ::GetProcAddress(static_cast<HMODULE>(library), name);
  return reinterpret_cast<void*>(proc);
}

}  // namespace orvel::plat
