// The SDL2 backend: a real window showing the client-area surface (scaled
// to fit when the window's size differs), real time, keyboard and window
// events turned into the engine's messages.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_include.h"

namespace orvel::plat {
namespace {

using sdl::TtfFonts;

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(std::unique_ptr<TtfFonts> fonts)
      : fonts_(std::move(fonts)), start_(SDL_GetTicks64()) {}
  ~SdlBackend() override {
    CloseWindow();
    fonts_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }

  bool IsHeadless() const override { return false; }
  std::uint64_t NowMs() override { return SDL_GetTicks64() - start_; }

  void WaitEvents(std::uint64_t deadlineMs) override {
    std::uint64_t now = NowMs();
    SDL_Event e;
    int got;
    if (deadlineMs <= now)
      got = SDL_PollEvent(&e);
    else if (deadlineMs == UINT64_MAX)
      got = SDL_WaitEvent(&e);
    else
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, INT_MAX)));
    while (got) {
      Handle(e);
      got = SDL_PollEvent(&e);
    }
  }

  void Sleep(std::uint32_t ms) override {
    // A pause of 0 only shows what was drawn; giving up the processor would
    // add a wait nobody asked for. A longer one sleeps in short slices and
    // ends once the window is asked to close, which it leaves queued.
    constexpr std::uint64_t kSliceMs = 20;
    const std::uint64_t end = NowMs() + ms;
    for (std::uint64_t now = NowMs(); now < end && !CloseWaiting(); now = NowMs())
      SDL_Delay(static_cast<Uint32>(std::min(end - now, kSliceMs)));
  }

  // Whether a close of the window (or of the program) waits in the queue.
  static bool CloseWaiting() {
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) return true;
    SDL_Event events[16];
    const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
      if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
  }

  LocalTime LocalNow() override { return RealLocalTime(); }

  bool OpenWindow(const char* title, bool fullScreen, int width, int height) override {
    if (window_) return false;
    // An overlapped window: the player may resize and maximise it.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (fullScreen) {
      ScreenSize(&width, &height);
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (width <= 0 || height <= 0 || width > kMaxClientSide || height > kMaxClientSide) return false;
    window_ = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!window_) {
      SDL_Log("orvel: cannot create the window: %s", SDL_GetError());
      return false;
    }
    // The client area keeps this size whatever the window's size becomes:
    // a resized window shows the picture scaled to fit.
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    surface_ = {pixels_.data(), width, height, width};
    FitWindow();
    return true;
  }

  void RequestWindowSize(int width, int height) override {
    // The size-changed event that follows fits the picture into it.
    if (window_) SDL_SetWindowSize(window_, width, height);
  }

  void CloseWindow() override {
    if (source_) SDL_FreeSurface(source_);
    source_ = nullptr;
    drawsIntoScreen_ = false;
    if (window_) SDL_DestroyWindow(window_);  // and SDL's surface with it
    window_ = nullptr;
    pixels_.clear();
    surface_ = {};
  }

  void ScreenSize(int* width, int* height) override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      *width = mode.w;
      *height = mode.h;
    } else {
      *width = 1280;
      *height = 1024;
    }
  }

  Surface* WindowSurface() override {
    if (!window_) return nullptr;
    return &surface_;
  }

  void Present() override {
    if (!window_) return;
    // The caret is inverted over the picture only on its way to the screen:
    // the update has handed the pixels to the window system when it returns.
    if (drawsIntoScreen_) {
      InvertCaret(surface_);
      UpdateScreen();
      InvertCaret(surface_);
      return;
    }
    if (!source_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen || screen->w <= 0 || screen->h <= 0) return;
    const SDL_Rect into = FitRect(surface_.width, surface_.height, screen->w, screen->h);
    // The bars around the picture, black.
    const SDL_Rect bars[] = {{0, 0, screen->w, into.y},
                             {0, into.y + into.h, screen->w, screen->h - into.y - into.h},
                             {0, into.y, into.x, into.h},
                             {into.x + into.w, into.y, screen->w - into.x - into.w, into.h}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 0, 0, 0));
    InvertCaret(surface_);
    ShowScaled(screen, into);
    InvertCaret(surface_);
    UpdateScreen();
  }

  void ShowMessageBox(const char* text, const char* caption) override {
    // A scripted run must never stop at a box nobody can click.
    const char* keys = Options().keysFile;
    bool scripted = keys && *keys;
    if (scripted ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0)
      std::fprintf(stderr, "[%s] %s\n", caption, text);
  }

  FontMetrics MetricsOf(const FontFace& face) override {
    FontMetrics m;
    if (fonts_ && fonts_->Metrics(face, m)) return m;
    return Backend::MetricsOf(face);
  }

  unsigned GlyphCoverage(const FontFace& face, unsigned char c, int cx, int cy, int cellWidth) override {
    unsigned coverage = 0;
    if (fonts_ && fonts_->Coverage(face, c, cx, cy, &coverage)) return coverage;
    return Backend::GlyphCoverage(face, c, cx, cy, cellWidth);
  }

  void DrawTextRun(Surface& surface, const FontFace& face, int x, int y, std::string_view text,
                   int cellWidth, std::uint32_t textPixel, std::uint32_t backPixel) override {
    if (fonts_ && fonts_->Draw(surface, face, x, y, text, cellWidth, textPixel, backPixel)) return;
    Backend::DrawTextRun(surface, face, x, y, text, cellWidth, textPixel, backPixel);
  }

 private:
  // Our pixels are bytes blue, green, red, 0: SDL's XRGB8888. A window
  // surface in that format is drawn into directly, which saves copying
  // every frame into it.
  static bool HoldsOurPixels(const SDL_Surface* s) {
    return s && s->pixels && s->format && s->format->format == SDL_PIXELFORMAT_XRGB8888 &&
           !SDL_MUSTLOCK(s) && s->w > 0 && s->h > 0 && s->w <= kMaxClientSide && s->h <= kMaxClientSide &&
           s->pitch % 4 == 0 && s->pitch / 4 >= s->w;
  }

  // Where a picture of w x h is shown in a window of W x H: centred, its
  // aspect kept, as large as fits. At twice its size or more it is scaled by
  // the largest whole number that fits, so every pixel stays square; below
  // that (and below its own size) by the exact factor that fills the window
  // one way.
  static SDL_Rect FitRect(int w, int h, int W, int H) {
    SDL_Rect r{0, 0, w, h};
    const int whole = std::min(W / w, H / h);
    if (whole >= 2) {
      r.w = w * whole;
      r.h = h * whole;
    } else if (static_cast<long long>(W) * h <= static_cast<long long>(H) * w) {
      r.w = W;
      r.h = std::max(1, static_cast<int>(static_cast<long long>(h) * W / w));
    } else {
      r.h = H;
      r.w = std::max(1, static_cast<int>(static_cast<long long>(w) * H / h));
    }
    r.x = (W - r.w) / 2;
    r.y = (H - r.h) / 2;
    return r;
  }

  // Copies our pixels into the window surface's rectangle: unscaled, each
  // pixel made k x k, or filtered to the exact size.
  void ShowScaled(SDL_Surface* screen, SDL_Rect into) {
    const int k = into.w / surface_.width;
    const bool same = HoldsOurPixels(screen);
    if (into.w == surface_.width && into.h == surface_.height) {
      SDL_BlitSurface(source_, nullptr, screen, &into);
    } else if (same && into.w == k * surface_.width && into.h == k * surface_.height) {
      const int pitch = screen->pitch / 4;
      auto* pixels = static_cast<std::uint32_t*>(screen->pixels);
      for (int y = 0; y < surface_.height; ++y) {
        std::uint32_t* first = pixels + static_cast<size_t>(into.y + y * k) * pitch;
        WidenPixelRow(first, into.x, into.x + into.w, surface_.pixels + static_cast<size_t>(y) * surface_.pitch,
                      0, k);
        for (int r = 1; r < k; ++r)
          std::memcpy(first + pitch * r + into.x, first + into.x, static_cast<size_t>(into.w) * sizeof *first);
      }
    } else if (!same || SDL_SoftStretchLinear(source_, nullptr, screen, &into) != 0) {
      SDL_BlitScaled(source_, nullptr, screen, &into);
    }
  }

  // Fits the picture to the window at its current size. When the window's
  // surface has the picture's size and our format, the engine draws into it
  // straight (else into our own pixels, which each present scales into it).
  void FitWindow() {
    if (drawsIntoScreen_) {
      // Asking SDL for the surface of a resized window frees the old one,
      // so its picture moves into our own pixels first.
      pixels_.resize(static_cast<size_t>(surface_.width) * surface_.height);
      Surface kept{pixels_.data(), surface_.width, surface_.height, surface_.width};
      CopyPicture(surface_, kept);
      surface_ = kept;
      drawsIntoScreen_ = false;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (HoldsOurPixels(screen) && screen->w == surface_.width && screen->h == surface_.height) {
      Surface shown{static_cast<std::uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch / 4};
      CopyPicture(surface_, shown);
      surface_ = shown;
      std::vector<std::uint32_t>().swap(pixels_);
      drawsIntoScreen_ = true;
    }
    MakeSource();
  }

  // The SDL view of our own pixels (none when drawing into the window
  // surface), made again whenever they move.
  void MakeSource() {
    if (source_) SDL_FreeSurface(source_);
    source_ = nullptr;
    if (!drawsIntoScreen_) {
      source_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), surface_.width, surface_.height, 32,
                                                   surface_.pitch * 4, SDL_PIXELFORMAT_XRGB8888);
      if (source_) SDL_SetSurfaceBlendMode(source_, SDL_BLENDMODE_NONE);
    }
    MarkDirty();
  }

  // The window system's own copy of the picture onto the screen, timed.
  void UpdateScreen() {
    const auto start = std::chrono::steady_clock::now();
    SDL_UpdateWindowSurface(window_);
    AddScreenUpdateTime(std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - start).count());
  }

  void Handle(const SDL_Event& e) {
    Window w = CurrentWindow();
    switch (e.type) {
      case SDL_QUIT:
        // SIGINT and SIGTERM arrive here: ask the window to close, as its
        // close button does, so the engine ends the way it always does.
        if (w != kNoWindow)
          QueueMessage({w, kMsgClose, 0, 0});
        else
          PostQuitMessage(0);
        break;
      case SDL_WINDOWEVENT:
        if (w == kNoWindow) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: QueueMessage({w, kMsgClose, 0, 0}); break;
          case SDL_WINDOWEVENT_EXPOSED:
            MarkDirty();
            InvalidateWindow(w, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            FitWindow();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: QueueMessage({w, kMsgSetFocus, 0, 0}); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: QueueMessage({w, kMsgKillFocus, 0, 0}); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (w == kNoWindow) break;
        std::uint32_t vk = sdl::VirtualKeyOf(e.key.keysym);
        if (!vk) break;
        std::int64_t typed = 0;
        if (e.type == SDL_KEYDOWN && sdl::NeedsTypedChar(vk)) typed = TypedChar(e.key.keysym, vk);
        QueueMessage({w, e.type == SDL_KEYDOWN ? kMsgKeyDown : kMsgKeyUp, vk, typed});
        break;
      }
      default: break;
    }
  }

  // The character of a punctuation key: the text event SDL queues right
  // behind the key when there is one (it knows the layout), else the US one.
  std::int64_t TypedChar(const SDL_Keysym& key, std::uint32_t vk) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
      unsigned char c = static_cast<unsigned char>(next.text.text[0]);
      if (c >= 32 && c < 127 && next.text.text[1] == '\0') {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        return c;
      }
    }
    if (key.mod & KMOD_CTRL) return 0;
    return static_cast<unsigned char>(sdl::FallbackChar(key, vk));
  }

  std::unique_ptr<TtfFonts> fonts_;
  std::uint64_t start_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* source_ = nullptr;
  // The client area is SDL's window surface itself (else our own pixels_,
  // copied into it by each present).
  bool drawsIntoScreen_ = false;
  std::vector<std::uint32_t> pixels_;
  Surface surface_;
};

// The Wayland library writes the failures of SDL's probing for a display
// (no XDG_RUNTIME_DIR, no compositor) to standard error; the engine says "no
// display" itself, once. Once a display is open its lines go through again.
bool gProbingDisplay = false;

void WaylandLog(const char* format, va_list args) {
  if (!gProbingDisplay) std::vfprintf(stderr, format, args);
}

void RouteWaylandLog() {
  using SetHandler = void (*)(void (*)(const char*, va_list));
  static const auto set = reinterpret_cast<SetHandler>(
      sdl::SharedLibrarySymbol("libwayland-client.so.0", "wl_log_set_handler_client"));
  if (set) set(&WaylandLog);
}

}  // namespace

void* sdl::SharedLibrarySymbol(const char* library, const char* symbol) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  return handle ? dlsym(handle, symbol) : nullptr;
}

std::unique_ptr<Backend> MakeSdlBackend() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  RouteWaylandLog();
  gProbingDisplay = true;
  const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  gProbingDisplay = false;
  if (failed != 0) {
    std::fprintf(stderr, "orvel: no display (%s); running headless\n", SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to drivers nobody can see or type
  // into; those count as no display unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
      !(asked && !std::strcmp(asked, driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::fprintf(stderr, "orvel: no display; running headless\n");
    return nullptr;
  }
  SDL_StartTextInput();
  sdl::ChoosePresentPath();
  return std::make_unique<SdlBackend>(TtfFonts::Open());
}

}  // namespace orvel::plat
