// The Windows backend: one real window of our own class, Windows messages
// turned into the engine's, window timers waking the waits, the client-area
// pixels shown with StretchDIBits, text drawn with GDI fonts and the boxes
// of the system.
#include <algorithm>
#include <climits>
#include <iterator>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/narrowing.h"
#include "platform/win32/win32_include.h"

namespace orvel::plat {
namespace {

// Runs the engine in a real window and draws its text with GDI. WaitEvents takes messages from the
// queue and Handle turns key presses into engine messages; the rest are dispatched to Proc, whose
// OnMessage queues close and focus changes and resizes the pixels. The engine draws into pixels_
// through surface_, and Present or WM_PAINT copies them out with Show. Text goes by way of FontFor
// and a scratch bitmap, with the base class drawing whatever GDI cannot. Font measuring and text
// drawing share memoryDc_, so each puts back what it selected there.
constexpr const char* kClassName = "OrvelWin32Window";
// The window timer that ends a wait at the engine's next due time.
constexpr UINT_PTR kWakeTimer = 1;
constexpr DWORD kWindowedStyle = WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                 WS_MAXIMIZEBOX | WS_CAPTION;
// A popup has no frame or caption, so its client area is the whole window and AdjustWindowRectEx
// adds nothing.
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;
// The characters the text displays print.
constexpr UINT kFirstPrintable = 32, kLastPrintable = 126;

// Our pixels keep red in the high byte and a COLORREF keeps it in the low one: 0xFF8000 becomes
// 0x0080FF.
COLORREF ColourOf(std::uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A top-down 32-bit picture, the layout of our pixels.
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height tells GDI that the first row in memory is the top one; a positive height
  // would turn the picture upside down.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Keys whose character depends on the keyboard layout.
bool NeedsTypedChar(std::uint32_t vk) { return (vk >= kVkNumpad0 && vk <= kVkDivide) || vk >= 0xBA; }

// Windows calls Proc without an object, so the backend with the open window is found through the
// static current_. One backend at a time can therefore have a window.
class Win32Backend final : public Backend {
 public:
  Win32Backend() : start_(::GetTickCount64()) {
    instance_ = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Win32Backend::Proc;
    wc.hInstance = instance_;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    // A class already registered under this name in the process will do, so that error counts as
    // success.
    registered_ = ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    memoryDc_ = ::CreateCompatibleDC(nullptr);
  }
  // The window goes before its class, because a class cannot be unregistered while a window of it
  // exists. Stock fonts belong to the system and are not deleted.
  ~Win32Backend() override {
    CloseWindow();
    for (auto& [key, font] : fonts_)
      if (font.owned) ::DeleteObject(font.handle);
    if (scratch_) ::DeleteObject(scratch_);
    if (memoryDc_) ::DeleteDC(memoryDc_);
    if (registered_) ::UnregisterClassA(kClassName, instance_);
  }

  bool Usable() const { return registered_ && memoryDc_; }

  bool IsHeadless() const override { return false; }
  // Time counts from the making of the backend, and WaitEvents takes its deadline on this same
  // clock.
  std::uint64_t NowMs() override { return ::GetTickCount64() - start_; }

  // Waits for one message at most, then drains whatever else is queued without waiting. A deadline
  // already past skips the wait and just drains; a wait that runs out returns at once.
  void WaitEvents(std::uint64_t deadlineMs) override {
    std::uint64_t now = NowMs();
    MSG msg;
    if (deadlineMs > now) {
      if (deadlineMs == UINT64_MAX) {
        if (!NextMessage(msg, INFINITE)) return;
      } else {
        // The bound keeps the cast from wrapping: a wait of 4294967301 ms would otherwise become 5
        // ms. A longer wait simply ends early.
        DWORD ms = static_cast<DWORD>(std::min<std::uint64_t>(deadlineMs - now, INT_MAX));
        if (!NextMessage(msg, ms)) return;
      }
      Handle(msg);
    }
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Handle(msg);
  }

  void Sleep(std::uint32_t ms) override { ::Sleep(ms); }
  LocalTime LocalNow() override { return RealLocalTime(); }

  bool OpenWindow(const char* title, bool fullScreen, int width, int height) override {
    // A second open is refused until CloseWindow has run.
    if (window_ || !Usable()) return false;
    DWORD style = fullScreen ? kFullScreenStyle : kWindowedStyle;
    // Full screen replaces the size asked for with the screen's, before the range check below.
    if (fullScreen) ScreenSize(&width, &height);
    if (width <= 0 || height <= 0 || width > kMaxClientSide || height > kMaxClientSide) return false;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    // The pitch counts pixels, not bytes. surface_ points into pixels_, so the two must change
    // together.
    surface_ = {pixels_.data(), width, height, width};
    // The size asked for is the client area's, as the engine draws it.
    RECT r{0, 0, width, height};
    ::AdjustWindowRectEx(&r, style, FALSE, 0);
    // Set before the window is made, because CreateWindowExA sends messages to Proc before it
    // returns.
    current_ = this;
    window_ = ::CreateWindowExA(0, kClassName, title ? title : "", style, 0, 0, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, instance_, nullptr);
    if (!window_) {
      win32::NoteLastError();
      current_ = nullptr;
      pixels_.clear();
      surface_ = {};
      return false;
    }
    // Kept for RequestWindowSize, which needs the same style to work out the frame around a client
    // area.
    style_ = style;
    return true;
  }

  void RequestWindowSize(int width, int height) override {
    if (!window_) return;
    RECT r{0, 0, width, height};
    ::AdjustWindowRectEx(&r, style_, FALSE, 0);
    // WM_SIZE, which follows, gives the pixels their new size.
    ::SetWindowPos(window_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void CloseWindow() override {
    if (window_) {
      HWND w = window_;
      // Cleared first, so that messages sent while the window is being destroyed find no window to
      // paint or resize.
      window_ = nullptr;
      ::DestroyWindow(w);
    }
    current_ = nullptr;
    pixels_.clear();
    surface_ = {};
  }

  void ScreenSize(int* width, int* height) override {
    *width = ::GetSystemMetrics(SM_CXSCREEN);
    *height = ::GetSystemMetrics(SM_CYSCREEN);
    if (*width <= 0 || *height <= 0) {
      *width = 1280;
      *height = 1024;
    }
  }

  // The pointer stays the same while the window is open, but the size behind it can change
  // whenever messages are handled.
  Surface* WindowSurface() override { return window_ ? &surface_ : nullptr; }

  void Present() override {
    if (!window_) return;
    HDC dc = ::GetDC(window_);
    if (!dc) return;
    Show(dc);
    ::ReleaseDC(window_, dc);
  }

  void ShowMessageBox(const char* text, const char* caption) override {
    // A scripted run must never stop at a box nobody can click.
    const char* keys = Options().keysFile;
    // With a key script the test stops before the box is opened. MessageBoxA returns 0 when it
    // fails, and then too the text goes to stderr.
    if ((keys && *keys) || !::MessageBoxA(nullptr, text, caption, MB_OK))
      std::fprintf(stderr, "[%s] %s\n", caption, text);
  }

  FontMetrics MetricsOf(const FontFace& face) override {
    const GdiFont* font = FontFor(face);
    return font ? font->metrics : Backend::MetricsOf(face);
  }

  void DrawTextRun(Surface& surface, const FontFace& face, int x, int y, std::string_view text,
                   int cellWidth, std::uint32_t textPixel, std::uint32_t backPixel) override {
    const GdiFont* font = FontFor(face);
    // DrawWithGdi also returns true for a run that lies wholly outside the surface, so the
    // fallback is not run for nothing.
    if (!font || text.empty() || cellWidth <= 0 || !DrawWithGdi(surface, *font, x, y, text, cellWidth,
                                                                textPixel, backPixel))
      Backend::DrawTextRun(surface, face, x, y, text, cellWidth, textPixel, backPixel);
  }

 private:
  // A null handle marks a face that could not be made; the entry stays in fonts_ so it is not
  // tried again. owned is false for stock fonts.
  struct GdiFont {
    HFONT handle = nullptr;
    bool owned = false;
    FontMetrics metrics;
  };
  using FontKey = std::tuple<int, std::string, int, int>;

  // Waits for the next message, a window timer ending the wait at the
  // deadline; false when the wait ran out with nothing but that timer.
  bool NextMessage(MSG& msg, DWORD ms) {
    if (ms == INFINITE || !window_) {
      // With no window to own the timer, the wait itself carries the time limit.
      if (ms != INFINITE && ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT) != WAIT_OBJECT_0)
        return false;
      // The wait can also wake for a message sent straight to a window procedure, which leaves
      // nothing to take; that returns false.
      if (ms != INFINITE) return ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != 0;
      return ::GetMessageA(&msg, nullptr, 0, 0) > 0;
    }
    ::SetTimer(window_, kWakeTimer, std::max<DWORD>(ms, USER_TIMER_MINIMUM), nullptr);
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    // KillTimer does not remove a timer message already in the queue, which is why Handle drops
    // such a message as well.
    if (window_) ::KillTimer(window_, kWakeTimer);
    if (got <= 0) return false;
    return !(msg.message == WM_TIMER && msg.hwnd == window_ && msg.wParam == kWakeTimer);
  }

  void Handle(MSG& msg) {
    if (msg.message == WM_TIMER && msg.hwnd == window_ && msg.wParam == kWakeTimer) return;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(0);
      return;
    }
    Window w = CurrentWindow();
    if (window_ && msg.hwnd == window_ && w != kNoWindow) {
      switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
          std::uint32_t vk = static_cast<std::uint32_t>(msg.wParam) & 0xFF;
          // A system key that breaks out below is dispatched to Proc and on to the default
          // handling, where Alt+F4 comes back as WM_CLOSE. F10 also arrives as a system key but
          // goes to the engine.
          bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
          // Alt+F4 and the system keys stay the system's.
          if (msg.message == WM_SYSKEYDOWN && vk != kVkF10) break;
          // The last field carries a character just for a key going down whose character depends
          // on the layout; otherwise it is 0.
          QueueMessage({w, down ? kMsgKeyDown : kMsgKeyUp, vk, down && NeedsTypedChar(vk) ? TypedChar(msg) : 0});
          return;
        }
        case WM_CHAR:
        case WM_SYSCHAR: return;  // the engine makes its own characters
        default: break;
      }
    }
    ::DispatchMessageA(&msg);
  }

  // The character the layout gives the key, when it is a plain one.
  static std::int64_t TypedChar(const MSG& msg) {
    BYTE state[256];
    // This is the state as of the last message taken from the queue, so Shift counts as it was at
    // this key press, not as it is now.
    if (!::GetKeyboardState(state)) return 0;
    if (state[VK_CONTROL] & 0x80) return 0;
    WORD out = 0;
    // Bits 16 to 23 of lParam hold the scan code: 0x00270001 gives 0x27.
    UINT scan = (static_cast<UINT>(msg.lParam) >> 16) & 0xFF;
    // ToAscii returns 1 for exactly one character; no character, a dead key or a pair gives
    // another value and types nothing.
    if (::ToAscii(static_cast<UINT>(msg.wParam), scan, state, &out, 0) != 1) return 0;
    unsigned char c = CheckedCast<unsigned char>(out & 0xFF);
    return c >= 32 && c < 127 ? c : 0;
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Backend* self = current_;
    // A null window_ is let through as well: that is the state while CreateWindowExA or
    // DestroyWindow is still running.
    if (self && (self->window_ == hwnd || !self->window_)) {
      LRESULT result = 0;
      if (self->OnMessage(hwnd, message, wParam, lParam, result)) return result;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
  }

  // True means the message is answered with result; false passes it on to DefWindowProcA.
  bool OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Window w = CurrentWindow();
    switch (message) {
      case WM_CLOSE:
        // The engine decides whether the window closes.
        if (w != kNoWindow) QueueMessage({w, kMsgClose, 0, 0});
        // The default handling would destroy the window, so the message is kept from it even when
        // there is no engine window to tell.
        return true;
      case WM_ERASEBKGND:
        // Nonzero says the background is already erased; otherwise black would flash up before the
        // pixels cover it.
        result = 1;
        return true;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint marks the area as painted, so it runs even when nothing is shown; without it
        // WM_PAINT would keep coming.
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (dc && hwnd == window_) Show(dc);
        ::EndPaint(hwnd, &ps);
        return true;
      }
      case WM_SIZE: {
        int width = LOWORD(lParam), height = HIWORD(lParam);
        // Minimizing reports an empty client area; the pixels keep their size for when the window
        // comes back.
        if (hwnd != window_ || wParam == SIZE_MINIMIZED || width <= 0 || height <= 0) return false;
        if (width != surface_.width || height != surface_.height) {
          ResizeClientPixels(pixels_, surface_, std::min(width, kMaxClientSide),
                             std::min(height, kMaxClientSide));
          MarkDirty();
        }
        return true;
      }
      case WM_SETFOCUS:
        if (w != kNoWindow) QueueMessage({w, kMsgSetFocus, 0, 0});
        // False lets the default handling of the focus change run too.
        return false;
      case WM_KILLFOCUS:
        if (w != kNoWindow) QueueMessage({w, kMsgKillFocus, 0, 0});
        return false;
      default: return false;
    }
  }

  // Copies the pixels to the window, the caret inverted over them.
  void Show(HDC dc) {
    if (surface_.width <= 0 || surface_.height <= 0) return;
    InvertCaret(surface_);
    // The picture is declared as wide as the pitch, so GDI steps from row to row correctly, while
    // the call below copies surface_.width columns.
    BITMAPINFO info = TopDownInfo(surface_.pitch, surface_.height);
    ::StretchDIBits(dc, 0, 0, surface_.width, surface_.height, 0, 0, surface_.width, surface_.height,
                    pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    // Inverting a second time undoes the first, so the caret never stays in the engine's pixels.
    InvertCaret(surface_);
  }

  // The GDI font of a face, made on first use. Stock ids are the system's
  // stock fonts; any other face is created at the height asked for.
  const GdiFont* FontFor(const FontFace& face) {
    FontKey key{face.stockId, face.face, face.height, face.weight};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.handle ? &it->second : nullptr;
    // The entry is made before the font, so a failure is remembered too. Map entries do not move,
    // so pointers returned earlier stay valid as fonts are added.
    GdiFont& font = fonts_[key];
    if (!memoryDc_) return nullptr;
    if (face.stockId) {
      font.handle = static_cast<HFONT>(::GetStockObject(face.stockId));
    } else {
      // No height given means 15. CreateFontA takes a positive height as the whole cell and a
      // negative one as the characters alone; the sign is dropped, so -12 asks for a 12-pixel
      // cell.
      int height = face.height == 0 ? 15 : face.height;
      font.handle = ::CreateFontA(height < 0 ? -height : height, 0, 0, 0, face.weight, FALSE, FALSE,
                                  FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face.face.c_str());
      font.owned = font.handle != nullptr;
    }
    if (!font.handle) return nullptr;
    // The old font is selected back after measuring, before the failure branch may delete this
    // one.
    HGDIOBJ old = ::SelectObject(memoryDc_, font.handle);
    TEXTMETRICA tm{};
    SIZE blank{};
    // One width for each character from 32 to 126, 95 in all.
    INT widths[kLastPrintable - kFirstPrintable + 1] = {};
    bool ok = ::GetTextMetricsA(memoryDc_, &tm) && ::GetTextExtentPoint32A(memoryDc_, " ", 1, &blank) &&
              ::GetCharWidth32A(memoryDc_, kFirstPrintable, kLastPrintable, widths);
    ::SelectObject(memoryDc_, old);
    if (!ok || tm.tmHeight <= 0 || tm.tmAveCharWidth <= 0) {
      if (font.owned) ::DeleteObject(font.handle);
      // The emptied entry stays in the map, so later calls return null at once.
      font = GdiFont{};
      return nullptr;
    }
    font.metrics.height = tm.tmHeight;
    font.metrics.averageWidth = tm.tmAveCharWidth;
    // The widest character the engine prints: a font that stands in for a
    // missing face may hold far wider glyphs of other scripts, which would
    // spread every line out.
    font.metrics.maxCharWidth = *std::max_element(std::begin(widths), std::end(widths));
    font.metrics.blankWidth = blank.cx;
    // The bit is set for a variable pitch, despite its name.
    font.metrics.fixedPitch = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    return &font;
  }

  // Draws the run into a scratch DIB section, one glyph a cell, and copies
  // what lies in the client area into the surface.
  bool DrawWithGdi(Surface& surface, const GdiFont& font, int x, int y, std::string_view text,
                   int cellWidth, std::uint32_t textPixel, std::uint32_t backPixel) {
    const int height = font.metrics.height;
    // Worked out in 64 bits so that a long text cannot overflow before the limit below is checked.
    const long long wide = static_cast<long long>(text.size()) * cellWidth;
    if (wide > kMaxClientSide * 2LL || height > kMaxClientSide) return false;
    const int width = static_cast<int>(wide);
    const PixelClip clip = ClipToSurface(surface, x, y, width, height);
    // Nothing of the run is visible, which counts as drawn.
    if (clip.Empty()) return true;
    if (!EnsureScratch(width, height)) return false;
    // The bitmap is selected just for this call, because EnsureScratch may delete it later and a
    // selected bitmap cannot be deleted.
    HGDIOBJ oldBitmap = ::SelectObject(memoryDc_, scratch_);
    HGDIOBJ oldFont = ::SelectObject(memoryDc_, font.handle);
    ::SetTextColor(memoryDc_, ColourOf(textPixel));
    ::SetBkColor(memoryDc_, ColourOf(backPixel));
    ::SetBkMode(memoryDc_, OPAQUE);
    ::SetTextAlign(memoryDc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    RECT all{0, 0, width, height};
    // One advance per character overrides the font's own widths, so character i starts at i *
    // cellWidth.
    std::vector<INT> advance(text.size(), cellWidth);
    ::ExtTextOutA(memoryDc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &all, text.data(),
                  static_cast<UINT>(text.size()), advance.data());
    ::GdiFlush();
    ::SelectObject(memoryDc_, oldFont);
    ::SelectObject(memoryDc_, oldBitmap);
    for (int row = clip.y0; row < clip.y1; ++row) {
      // The scratch holds the whole run, unclipped. With x = -5 and clip.x0 = 0 a row is read from
      // column 5. Rows are scratchWidth_ apart, which may be more than this run's width. GdiFlush
      // has finished the drawing by now, so the bits can be read directly.
      const std::uint32_t* from = scratchBits_ + static_cast<size_t>(row - y) * scratchWidth_ + (clip.x0 - x);
      std::uint32_t* to = surface.pixels + static_cast<size_t>(row) * surface.pitch + clip.x0;
      // GDI does not keep the top byte meaningful, so it is cleared.
      for (int i = 0; i < clip.Width(); ++i) to[i] = from[i] & 0x00FFFFFFu;
    }
    return true;
  }

  // The scratch grows and never shrinks, so most runs reuse it.
  bool EnsureScratch(int width, int height) {
    if (scratch_ && width <= scratchWidth_ && height <= scratchHeight_) return true;
    if (scratch_) ::DeleteObject(scratch_);
    scratch_ = nullptr;
    // Each side keeps its larger value: an 800 by 16 scratch asked for 100 by 20 becomes 800 by
    // 20.
    scratchWidth_ = std::max(width, scratchWidth_);
    scratchHeight_ = std::max(height, scratchHeight_);
    BITMAPINFO info = TopDownInfo(scratchWidth_, scratchHeight_);
    void* bits = nullptr;
    scratch_ = ::CreateDIBSection(memoryDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    scratchBits_ = static_cast<std::uint32_t*>(bits);
    if (!scratch_ || !bits) {
      scratch_ = nullptr;
      // Forgetting the old size lets the next call start from just what it needs.
      scratchWidth_ = scratchHeight_ = 0;
      return false;
    }
    return true;
  }

  // Set from just before the window is made until CloseWindow, or until making it fails.
  static inline Win32Backend* current_ = nullptr;
  HINSTANCE instance_ = nullptr;
  bool registered_ = false;
  std::uint64_t start_;
  HWND window_ = nullptr;
  DWORD style_ = kWindowedStyle;
  std::vector<std::uint32_t> pixels_;
  Surface surface_;
  HDC memoryDc_ = nullptr;
  HBITMAP scratch_ = nullptr;
  // Points into the memory of scratch_ and is valid only as long as that bitmap.
  std::uint32_t* scratchBits_ = nullptr;
  int scratchWidth_ = 0, scratchHeight_ = 0;
  std::map<FontKey, GdiFont> fonts_;
};

}  // namespace

std::unique_ptr<Backend> MakeWin32Backend() {
  auto backend = std::make_unique<Win32Backend>();
  // An unusable backend is destroyed on return, and its destructor releases just the parts that
  // were made.
  if (!backend->Usable()) {
    std::fprintf(stderr, "orvel: cannot register the window class; running headless\n");
    return nullptr;
  }
  return backend;
}

}  // namespace orvel::plat
