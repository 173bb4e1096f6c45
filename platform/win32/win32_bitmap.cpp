// Windows bitmap files through the system's own reader (LoadImage), read
// back as 32-bit rows with GetDIBits. The header's size is checked first.
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/key_script.h"
#include "platform/win32/win32_include.h"

namespace orvel::plat {

bool LoadBitmapFile(const char* path, Bitmap& out) {
  out = Bitmap();
  int width = 0, height = 0;
  HBITMAP loaded = nullptr;
  // The file whose header was checked stays in its place until the system
  // has read it.
  win32::WhileFileHeld(path, [&] {
    if (!CheckBitmapFile(path, &width, &height)) return false;
    loaded = static_cast<HBITMAP>(
        ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    return loaded != nullptr;
  });
  if (!width) return false;  // the reason is noted
  if (!loaded) {
    NoteSystemError(EINVAL);
    return false;
  }
  BITMAP info{};
  bool ok = ::GetObjectA(loaded, sizeof info, &info) == sizeof info && info.bmWidth == width &&
            (info.bmHeight == height || info.bmHeight == -height);
  HDC dc = ok ? ::CreateCompatibleDC(nullptr) : nullptr;
  if (ok && dc) {
    BITMAPINFO want{};
    want.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    want.bmiHeader.biWidth = width;
    want.bmiHeader.biHeight = height;  // bottom-up, our row order
    want.bmiHeader.biPlanes = 1;
    want.bmiHeader.biBitCount = 32;
    want.bmiHeader.biCompression = BI_RGB;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ok = ::GetDIBits(dc, loaded, 0, static_cast<UINT>(height), out.pixels.data(), &want, DIB_RGB_COLORS) ==
         height;
  } else {
    ok = false;
  }
  if (dc) ::DeleteDC(dc);
  ::DeleteObject(loaded);
  if (!ok) {
    out = Bitmap();
    NoteSystemError(EINVAL);
    return false;
  }
  for (std::uint32_t& p : out.pixels) p &= 0x00FFFFFFu;
  out.width = width;
  out.height = height;
  out.bitsPerPixel = info.bmBitsPixel;
  return true;
}

// The Windows build carries no PNG encoder: a .png snapshot is refused (the
// runner says it cannot write the file) and .bmp is the form there.
bool WritePngFile(const char*, const Surface&) { return false; }

}  // namespace orvel::plat
