// The size a Windows bitmap file's header declares, read before any reader
// of the system sees the file, so a forged header never makes it allocate a
// huge picture.
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

std::int32_t Le32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

int Le16(const unsigned char* p) { return p[0] | p[1] << 8; }

}  // namespace

bool BitmapHeaderSize(std::FILE* file, int* width, int* height) {
  unsigned char head[26];
  if (std::fread(head, 1, sizeof head, file) != sizeof head || head[0] != 'B' || head[1] != 'M') return false;
  const std::int32_t infoSize = Le32(head + 14);
  std::int64_t w = 0, h = 0;
  if (infoSize == 12) {  // the old core header: 16-bit sizes
    w = Le16(head + 18);
    h = Le16(head + 20);
  } else if (infoSize >= 40) {
    w = Le32(head + 18);
    h = Le32(head + 22);
  } else {
    return false;
  }
  if (h < 0) h = -h;  // a top-down bitmap
  if (w < 1 || h < 1 || w > kMaxBitmapSide || h > kMaxBitmapSide) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

std::FILE* OpenBitmapFile(const char* path, int* width, int* height) {
  if (!path || !*path) {
    NoteSystemError(EINVAL);
    return nullptr;
  }
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;  // the reason is noted
  if (!BitmapHeaderSize(file, width, height) || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    NoteSystemError(EINVAL);
    return nullptr;
  }
  return file;
}

bool CheckBitmapFile(const char* path, int* width, int* height) {
  std::FILE* file = OpenBitmapFile(path, width, height);
  if (file) std::fclose(file);
  return file != nullptr;
}

}  // namespace orvel::plat
