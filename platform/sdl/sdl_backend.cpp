// The SDL2 backend: a real window showing the client-area surface, real
// time, keyboard and window events turned into the engine's messages.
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
    SDL_Delay(ms);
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
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    surface_ = {pixels_.data(), width, height, width};
    MakeSource();
    return true;
  }

  void RequestClientSize(int width, int height) override {
    // The size-changed event that follows resizes the pixels.
    if (window_) SDL_SetWindowSize(window_, width, height);
  }

  void CloseWindow() override {
    if (source_) SDL_FreeSurface(source_);
    source_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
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
    if (!window_ || !source_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    if (screen->w != surface_.width || screen->h != surface_.height)
      SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    // The caret is inverted over the picture only on its way to the screen.
    InvertCaret(surface_);
    SDL_BlitSurface(source_, nullptr, screen, nullptr);
    InvertCaret(surface_);
    SDL_UpdateWindowSurface(window_);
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

  void DrawTextRun(Surface& surface, const FontFace& face, int x, int y, std::string_view text,
                   int cellWidth, std::uint32_t textPixel, std::uint32_t backPixel) override {
    if (fonts_ && fonts_->Draw(surface, face, x, y, text, cellWidth, textPixel, backPixel)) return;
    Backend::DrawTextRun(surface, face, x, y, text, cellWidth, textPixel, backPixel);
  }

 private:
  // The SDL view of our pixels, made again whenever they move.
  void MakeSource() {
    if (source_) SDL_FreeSurface(source_);
    // Our pixels are bytes blue, green, red, 0: SDL's XRGB8888.
    source_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), surface_.width, surface_.height, 32,
                                                 surface_.pitch * 4, SDL_PIXELFORMAT_RGB888);
    if (source_) SDL_SetSurfaceBlendMode(source_, SDL_BLENDMODE_NONE);
    MarkDirty();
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
            ResizeClientPixels(pixels_, surface_, e.window.data1, e.window.data2);
            MakeSource();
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
  std::vector<std::uint32_t> pixels_;
  Surface surface_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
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
