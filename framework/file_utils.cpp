#include "framework/file_utils.h"

#include <cstring>

#include "platform/platform.h"

namespace orvel {

std::FILE* FOpenChecked(const char* path, const char* mode) {
  if (!path || !*path) return nullptr;
  return plat::OpenFile(path, mode);
}

int FileExists(const char* path) { return path && plat::PathExists(path) ? 1 : 0; }

int GetFileLength(long* length, const char* path) {
  std::FILE* f = FOpenChecked(path, "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fclose(f);
  if (length) *length = n;
  return 1;
}

const char* GetFileExtension(const char* name) {
  if (!name) return nullptr;
  const char* dot = std::strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

}  // namespace orvel
