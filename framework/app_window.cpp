// The main window and its procedure, painting helpers, timers and the
// quitting flag.
#include "framework/app_window.h"

#include <cstdio>
#include <string>

#include "framework/last_error.h"

namespace orvel {

void* gInstance = nullptr;
plat::Window gMainWindow = plat::kNoWindow;
CWindowApp* gWindowApp = nullptr;
unsigned char gQuitting = 0;
unsigned char gSleepDepth = 0;
const char* gCommandLine = nullptr;

int CreateWindow(void* instance, const char* className, const char* title, int whiteBackground,
                 int fullScreen, int width, int height, plat::Window* out) {
  (void)instance;  // one process, one set of window classes
  if (!plat::IsClassRegistered(className) &&
      !plat::RegisterWindowClass(className, WindowProc, whiteBackground != 0)) {
    char text[kLastErrorSize];
    GetSystemErrorText(text, sizeof text);
    SetLastError("ERROR (CreateWindow): Could not create class (%s)", text);
  }
  // For a full-screen window the screen's size replaces the width and height passed in; those
  // count only for a windowed one.
  if (fullScreen) GetScreenSize(&width, &height);
  plat::Window window = plat::CreateAppWindow(className, title, fullScreen != 0, width, height);
  if (window == plat::kNoWindow) {
    SetLastError("ERROR (CreateWindow): Could not create window");
    return 0;
  }
  // Written on success only, so after a failed CreateMainWindow gMainWindow still holds its
  // earlier value.
  if (out) *out = window;
  return 1;
}

int CreateMainWindow(int whiteBackground, int fullScreen, int width, int height) {
  return CreateWindow(gInstance, kWindowClassName, kWindowTitle, whiteBackground, fullScreen,
                      width, height, &gMainWindow);
}

std::int64_t WindowProc(plat::Window window, std::uint32_t message, std::uint64_t wParam,
                        std::int64_t lParam) {
  if (gWindowApp) {
    std::int64_t result = 0;
    // A zero return discards whatever the handler put in result, and the platform's default
    // processing supplies the answer instead.
    if (gWindowApp->HandleMessage(window, message, wParam, lParam, &result)) return result;
  }
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

void SetWindowApp(CWindowApp* app) { gWindowApp = app; }

int GetClientSize(int* width, int* height) {
  // Reading into locals leaves the caller's values untouched on failure and lets either pointer be
  // null.
  int w = 0, h = 0;
  if (!plat::GetClientSize(gMainWindow, &w, &h)) return 0;
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

int GetScreenSize(int* width, int* height) {
  plat::GetScreenSize(width, height);
  return 1;
}

void ShowMessageBox(const char* text) { plat::MessageBox(text, kMessageBoxCaption); }

void GetSystemErrorText(char* buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  std::string text = plat::SystemErrorText();
  BoundedCopy(buffer, size, text.empty() ? "(Error message lookup failed)" : text.c_str());
}

void ValidatePaint() { plat::ValidateWindow(gMainWindow); }

// Calls the procedure directly, not through the message queue, so the paint message has been
// handled when this returns.
void SendPaint() { WindowProc(gMainWindow, plat::kMsgPaint, 0, 0); }

void ForceRepaint() {
  // Messages already waiting get a turn before the window is marked for repainting; the second
  // pump gives the resulting paint its turn before the caller goes on.
  PumpMessage();
  plat::InvalidateWindow(gMainWindow, true);
  PumpMessage();
}

int StartGameTimer(std::uint32_t milliseconds) {
  return plat::SetTimer(gMainWindow, kAnimationTimerId, milliseconds) ? 1 : 0;
}

// Relies on the same window and timer id as StartGameTimer.
int StopGameTimer() { return plat::KillTimer(gMainWindow, kAnimationTimerId) ? 1 : 0; }

void PostQuit() {
  plat::PostQuitMessage(0);
  // The flag lets code that polls IsQuitting see the quit without having to fetch the posted
  // message.
  gQuitting = 1;
}

unsigned char IsQuitting() { return gQuitting; }

void FormatLocalTime(char* buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  plat::LocalTime t = plat::GetLocalTime();
  // Numbers are not padded: 9:05:03 and 7 ms gives "H:9 M:5 S:3 MS:7". A short buffer gets a cut
  // but terminated text.
  std::snprintf(buffer, size, "H:%d M:%d S:%d MS:%d", t.hour, t.minute, t.second, t.millisecond);
}

}  // namespace orvel
