// Shared state of the platform layer and the seam between the common message
// machinery (platform.cpp) and the two backends. Private to platform/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace orvel::plat {

// Records errno-style failures for SystemErrorText.
void NoteSystemError(int code);

// What differs between the backends. The message queue, timers, window
// registry and key script live in platform.cpp and are shared.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsHeadless() const = 0;
  virtual std::uint64_t NowMs() = 0;
  // Blocks until external events may have arrived or deadlineMs passes
  // (UINT64_MAX: no deadline). Headless moves its clock to the deadline.
  virtual void WaitEvents(std::uint64_t deadlineMs) = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual LocalTime LocalNow() = 0;
  virtual bool OpenWindow(const char* title, bool fullScreen, int width, int height) = 0;
  virtual void CloseWindow() = 0;
  virtual void ScreenSize(int* width, int* height) = 0;
  // The client-area pixels (top-down rows).
  virtual Surface* WindowSurface() = 0;
  virtual void Present() = 0;
  virtual void ShowMessageBox(const char* text, const char* caption) = 0;
};

// The backend in use (created on first need).
Backend& CurrentBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeSdlBackend();  // null when SDL cannot start

// Posts a message from a backend's event translation (keys, close).
void QueueMessage(const Message& message);

}  // namespace orvel::plat
