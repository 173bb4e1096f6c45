// The headless backend: no window, an in-memory client area, virtual time.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform_internal.h"
#include "platform/wave_device.h"

namespace orvel::plat {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

class HeadlessBackend final : public Backend {
 public:
  bool IsHeadless() const override { return true; }
  std::uint64_t NowMs() override { return now_; }
  void WaitEvents(std::uint64_t deadlineMs) override {
    if (deadlineMs != UINT64_MAX && deadlineMs > now_) now_ = deadlineMs;
    AdvanceWaveClock(now_);
  }
  void Sleep(std::uint32_t ms) override {
    now_ += ms;
    AdvanceWaveClock(now_);
  }
  LocalTime LocalNow() override {
    // A fixed noon, moved on by virtual time, so runs repeat.
    std::uint64_t t = now_ + 12ull * 3600 * 1000;
    return {2000, 1, 1, static_cast<int>((t / 3600000) % 24), static_cast<int>((t / 60000) % 60),
            static_cast<int>((t / 1000) % 60), static_cast<int>(t % 1000)};
  }
  bool OpenWindow(const char*, bool fullScreen, int width, int height) override {
    if (fullScreen) {
      width = kScreenWidth;
      height = kScreenHeight;
    }
    if (width <= 0 || height <= 0 || width > kMaxClientSide || height > kMaxClientSide) return false;
    pixels_.assign(static_cast<size_t>(width) * height, 0);
    surface_ = {pixels_.data(), width, height, width};
    open_ = true;
    return true;
  }
  void CloseWindow() override {
    open_ = false;
    pixels_.clear();
    surface_ = {};
  }
  void ScreenSize(int* width, int* height) override {
    *width = kScreenWidth;
    *height = kScreenHeight;
  }
  Surface* WindowSurface() override { return open_ ? &surface_ : nullptr; }
  void Present() override {}
  // The picture would be shown scaled in such a window: the client area,
  // all a headless run has, stays as it is.
  void RequestWindowSize(int, int) override {}
  void ShowMessageBox(const char* text, const char* caption) override {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
  }

 private:
  std::uint64_t now_ = 0;
  std::vector<std::uint32_t> pixels_;
  Surface surface_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace orvel::plat
