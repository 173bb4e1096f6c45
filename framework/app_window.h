// The main window, the message loop, the two window timers, the pumping
// waits and the quitting flag: the thin layer between the engine and the
// platform's windows and messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace orvel {

// The one object whose message handler the window procedure calls. The
// application object implements it; framework code knows only this much.
class CWindowApp {
 public:
  // Non-zero when the message is fully handled (no default processing);
  // result is preset to 0 and may be left so.
  virtual int HandleMessage(plat::Window window, std::uint32_t message, std::uint64_t wParam,
                            std::int64_t lParam, std::int64_t* result) = 0;
  virtual ~CWindowApp() = default;
};

constexpr const char* kWindowClassName = "APPFW1CW1";
constexpr const char* kWindowTitle = "Orvel Framework (v2.0)";
constexpr const char* kMessageBoxCaption = "MESSAGE, Orvel Framework (v2.0)";
constexpr std::uint32_t kAnimationTimerId = 1;
constexpr std::uint32_t kSleepTimerId = 2;

extern void* gInstance;
extern plat::Window gMainWindow;
extern CWindowApp* gWindowApp;       // borrowed; null until the app is ready
extern unsigned char gQuitting;      // set by PostQuit, never cleared
extern unsigned char gSleepDepth;    // open ASleep waits
extern const char* gCommandLine;     // borrowed from the host

// Window.
int CreateWindow(void* instance, const char* className, const char* title, int whiteBackground,
                 int fullScreen, int width, int height, plat::Window* out);
int CreateMainWindow(int whiteBackground, int fullScreen, int width, int height);
std::int64_t WindowProc(plat::Window window, std::uint32_t message, std::uint64_t wParam,
                        std::int64_t lParam);
void SetWindowApp(CWindowApp* app);
int GetClientSize(int* width, int* height);
int GetScreenSize(int* width, int* height);
void ShowMessageBox(const char* text);
void GetSystemErrorText(char* buffer, std::size_t size);

// Painting.
void ValidatePaint();
void SendPaint();
void ForceRepaint();

// Messages, waits and timers.
int PumpMessage();
int ASleep(std::uint32_t milliseconds);
unsigned char GetSleepDepth();
int SleepMs(std::uint32_t milliseconds);
int StartGameTimer(std::uint32_t milliseconds);
int StopGameTimer();
void PostQuit();
unsigned char IsQuitting();
// "H:%d M:%d S:%d MS:%d" of the local time.
void FormatLocalTime(char* buffer, std::size_t size);

}  // namespace orvel
