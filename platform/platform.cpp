// The message queue, timers, window registry and runner hooks shared by both
// backends. Everything runs on the window's thread.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>


#include "platform/key_script.h"
#include "platform/key_script_parse.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/wave_device.h"

namespace orvel::plat {
namespace {

struct WindowClass {
  WindowProc proc = nullptr;
  bool whiteBackground = false;
};

struct TimerEntry {
  std::uint32_t period = 0;
  std::uint64_t due = 0;
};

struct State {
  OrvelHostOptions options{};
  std::unique_ptr<Backend> backend;
  std::map<std::string, WindowClass> classes;
  Window window = kNoWindow;
  WindowProc proc = nullptr;
  std::deque<Message> queue;
  std::map<std::uint32_t, TimerEntry> timers;  // by id, for the one window
  bool paintPending = false;
  bool quitPosted = false;
  int quitCode = 0;
  bool pumpingSleep = false;
  bool inputPolling = false;
  // A timer tick was taken since the last scripted event: a polling engine
  // has had its chance to see that event.
  bool tickSinceInput = true;
  std::uint64_t doneAt = UINT64_MAX;  // virtual time the script was first seen done
  // Script lines run since the engine last waited for a message, took one
  // or let virtual time pass (the clock then read busyClock).
  std::uint64_t busyLines = 0;
  std::uint64_t busyClock = 0;
  bool keyDown[256] = {};
  std::function<void()> idleHook;
  std::function<std::string()> dumpProvider;
  int lastError = 0;
  std::uint64_t presents = 0;  // since Configure
  // The rectangles of the latest draws, each with the serial of its latest
  // draw. Draws that tile a rectangle exactly (the cells of a map display)
  // share one entry; a hand-out of the surface may draw anywhere.
  struct DrawnRect {
    std::uint64_t serial = 0;
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  static constexpr std::size_t kDrawLog = 128;
  DrawnRect drawn[kDrawLog];
  std::size_t drawnNext = 0;  // ring slot of the next entry
  std::uint64_t drawSerial = 0;
  std::uint64_t forgottenUpTo = 0;  // the last serial of an entry dropped from the ring
  // The surface last seen: a new one (a window made, resized or gone) has
  // pixels no draw put there.
  const std::uint32_t* seenPixels = nullptr;
  int seenWidth = 0, seenHeight = 0;
};

State& S() {
  static State state;
  return state;
}

// The earliest due timer, or nullptr.
std::pair<const std::uint32_t, TimerEntry>* NextTimer() {
  auto& timers = S().timers;
  auto best = timers.end();
  for (auto it = timers.begin(); it != timers.end(); ++it)
    if (best == timers.end() || it->second.due < best->second.due) best = it;
  return best == timers.end() ? nullptr : &*best;
}

bool TakeQueued(Message& out, bool remove) {
  State& s = S();
  if (!s.queue.empty()) {
    out = s.queue.front();
    if (remove) {
      s.queue.pop_front();
      // Key state follows the messages as they are taken, as a queue's
      // key state does, so Shift+A reads Shift down at the A.
      if (out.message == kMsgKeyDown && out.wParam < 256) s.keyDown[out.wParam] = true;
      if (out.message == kMsgKeyUp && out.wParam < 256) s.keyDown[out.wParam] = false;
    }
    return true;
  }
  if (s.paintPending && s.window != kNoWindow) {
    out = {s.window, kMsgPaint, 0, 0};
    if (remove) s.paintPending = false;
    return true;
  }
  // Timer messages are made when taken, after everything else, one per
  // timer however many periods have passed, as the classic queue does.
  if (auto* t = NextTimer(); t && t->second.due <= CurrentBackend().NowMs()) {
    out = {s.window, kMsgTimer, t->first, 0};
    if (remove) {
      t->second.due = CurrentBackend().NowMs() + std::max<std::uint32_t>(t->second.period, 1);
      s.tickSinceInput = true;
    }
    return true;
  }
  if (s.quitPosted) {
    out = {kNoWindow, kMsgQuit, static_cast<std::uint64_t>(s.quitCode), 0};
    if (remove) s.quitPosted = false;
    return true;
  }
  return false;
}

}  // namespace

void NoteSystemError(int code) { S().lastError = code; }

namespace {

// Joins b into a when the two tile their joint box exactly: side by side
// with the same rows, or one above the other with the same columns (the
// cells of a display drawn one after the other), so one entry stands for them.
bool JoinExact(State::DrawnRect& a, const State::DrawnRect& b) {
  const bool sideBySide = a.y0 == b.y0 && a.y1 == b.y1 && (a.x1 == b.x0 || b.x1 == a.x0);
  const bool stacked = a.x0 == b.x0 && a.x1 == b.x1 && (a.y1 == b.y0 || b.y1 == a.y0);
  if (!sideBySide && !stacked) return false;
  a = {std::max(a.serial, b.serial), std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
       std::max(a.y1, b.y1)};
  return true;
}

}  // namespace

void NoteDrawn(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  State& s = S();
  ++s.drawSerial;
  const State::DrawnRect drawn{s.drawSerial, x, y, x + std::max<std::int64_t>(w, 0), y + std::max<std::int64_t>(h, 0)};
  auto slot = [&s](std::size_t back) -> State::DrawnRect& {
    return s.drawn[(s.drawnNext + State::kDrawLog - back) % State::kDrawLog];
  };
  State::DrawnRect& last = slot(1);
  if (last.serial != 0 && JoinExact(last, drawn)) {
    // A finished row of cells may now tile with the rows before it.
    State::DrawnRect& before = slot(2);
    if (before.serial != 0 && JoinExact(before, last)) {
      last = {};
      s.drawnNext = (s.drawnNext + State::kDrawLog - 1) % State::kDrawLog;
    }
    return;
  }
  State::DrawnRect& next = s.drawn[s.drawnNext];
  if (next.serial != 0) s.forgottenUpTo = next.serial;
  next = drawn;
  s.drawnNext = (s.drawnNext + 1) % State::kDrawLog;
}

Backend& CurrentBackend() {
  State& s = S();
  if (!s.backend) s.backend = MakeHeadlessBackend();
  return *s.backend;
}

void QueueMessage(const Message& message) { S().queue.push_back(message); }

Window CurrentWindow() { return S().window; }

void Configure(const OrvelHostOptions* options) {
  State& s = S();
  // A second start (tests do it) begins from nothing, like the first.
  if (s.backend) Shutdown();
  ShutdownWaveOut();  // its device belongs to the backend being replaced
  s.options = options ? *options : OrvelHostOptions{};
  s.presents = 0;
  s.backend.reset();
#ifdef _WIN32
  if (!s.options.headless) s.backend = MakeWin32Backend();
#else
  if (!s.options.headless) s.backend = MakeSdlBackend();
#endif
  if (!s.backend) s.backend = MakeHeadlessBackend();
  LoadKeyScript(s.options.keysFile, s.options.startDir);
  OpenRunnerLogs(s.options);
}

void Shutdown() {
  State& s = S();
  // The hooks belong to engine objects that are going away.
  s.idleHook = nullptr;
  s.dumpProvider = nullptr;
  ShutdownWaveOut();  // before the sound log closes: the audio thread writes to it
  FinishRunner();
  if (s.window != kNoWindow) DestroyAppWindow(s.window);
  s.backend.reset();
  s.queue.clear();
  s.timers.clear();
  s.classes.clear();
  s.quitPosted = false;
  s.paintPending = false;
  s.pumpingSleep = false;
  s.inputPolling = false;
  s.tickSinceInput = true;
  s.doneAt = UINT64_MAX;
  s.busyLines = 0;
  std::fill(std::begin(s.keyDown), std::end(s.keyDown), false);
}

bool IsHeadless() { return CurrentBackend().IsHeadless(); }
const OrvelHostOptions& Options() { return S().options; }

// --- windows -----------------------------------------------------------------

bool IsClassRegistered(const char* className) {
  return className && S().classes.count(className) > 0;
}

bool RegisterWindowClass(const char* className, WindowProc proc, bool whiteBackground) {
  if (!className || !proc || IsClassRegistered(className)) return false;
  S().classes[className] = {proc, whiteBackground};
  return true;
}

static void WatchSurface();

Window CreateAppWindow(const char* className, const char* title, bool fullScreen, int width,
                       int height) {
  State& s = S();
  auto it = className ? s.classes.find(className) : s.classes.end();
  if (it == s.classes.end() || s.window != kNoWindow) return kNoWindow;
  if (!CurrentBackend().OpenWindow(title ? title : "", fullScreen, width, height)) return kNoWindow;
  s.window = 1;
  s.proc = it->second.proc;
  if (Surface* surf = CurrentBackend().WindowSurface()) {
    std::uint32_t back = it->second.whiteBackground ? 0x00FFFFFFu : 0u;
    std::fill(surf->pixels, surf->pixels + static_cast<size_t>(surf->pitch) * surf->height, back);
  }
  s.paintPending = true;
  NoteDrawn(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX);  // the fill
  WatchSurface();
  return s.window;
}

void DestroyAppWindow(Window window) {
  State& s = S();
  if (window == kNoWindow || window != s.window) return;
  WindowProc proc = s.proc;
  if (proc) proc(window, kMsgDestroy, 0, 0);
  s.window = kNoWindow;
  s.proc = nullptr;
  s.timers.clear();
  DestroyCaret();
  s.paintPending = false;
  // Messages still queued for the window are dropped with it.
  std::erase_if(s.queue, [window](const Message& m) { return m.window == window; });
  CurrentBackend().CloseWindow();
  NoteDrawn(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX);  // its pixels are gone
}

bool IsWindowAlive(Window window) { return window != kNoWindow && window == S().window; }

std::int64_t DefaultWindowProc(Window window, std::uint32_t message, std::uint64_t, std::int64_t) {
  if (message == kMsgClose) DestroyAppWindow(window);
  return 0;
}

// --- messages ------------------------------------------------------------------

namespace {

// Scripted input may come when the engine pumps with no message-pumping
// sleep open, or when it polls for a key between the pauses of a sleep.
bool ScriptMayDeliver() { return !S().pumpingSleep || S().inputPolling; }

// One step of the key script. An exhausted script ends a headless run where
// the engine waits for input: at once in a plain wait, and in a polling
// loop once a pause has passed since the last event, so that event is seen.
ScriptStep StepScript(Backend& b) {
  State& s = S();
  if (s.idleHook) s.idleHook();
  ScriptStep step = NextScriptStep(b.NowMs());
  if (step == ScriptStep::kDelivered) s.tickSinceInput = false;
  if (step == ScriptStep::kExhausted && b.IsHeadless() &&
      (!s.pumpingSleep || s.tickSinceInput)) {
    PostQuitMessage(0);
    return ScriptStep::kDelivered;
  }
  return step;
}

bool PeekQueued(Message& out, bool remove) {
  if (TakeQueued(out, remove)) return true;
  Backend& b = CurrentBackend();
  if (!b.IsHeadless()) {
    // Pick up events that arrived meanwhile without blocking.
    b.WaitEvents(b.NowMs());
    if (TakeQueued(out, remove)) return true;
  }
  if (!S().inputPolling) return false;
  StepScript(b);
  return TakeQueued(out, remove);
}

}  // namespace

// A headless run without a key script ends at the latest after this much
// virtual time, however the engine waits (a loop of pauses that no key can
// reach otherwise never ends). One with a key script stops sooner, below.
constexpr std::uint64_t kRunOutMs = 10 * 60 * 1000;

bool RunHasRunOut(Backend& b) {
  State& s = S();
  if (!b.IsHeadless() || !ScriptDone()) return false;
  std::uint64_t now = b.NowMs();
  if (s.doneAt == UINT64_MAX) s.doneAt = now;
  return now - s.doneAt >= kRunOutMs;
}

// A headless run that is stuck in waits that never end by itself stops with
// exit code 3, so the one who started it sees a hang instead of waiting for
// ever.
[[noreturn]] static void EndHungRun(const char* why, std::uint64_t bound) {
  std::fprintf(stderr, why, static_cast<unsigned long long>(bound));
  std::fflush(nullptr);
  std::_Exit(3);
}

// Its virtual clock has passed the time limit the host gave.
static void CheckTimeLimit(Backend& b) {
  const std::uint64_t limit = S().options.timeLimitMs;
  if (!limit || !b.IsHeadless() || b.NowMs() <= limit) return;
  EndHungRun("orvel: the run passed its time limit of %llu ms of virtual time\n", limit);
}

// Its key script is used up, and it still pauses this long after: a script
// that would end by itself has had its time (its pauses run on after the
// last key, and the run quits at its next wait for input), one still
// pausing loops for ever. A time limit the host gave is the run's budget
// instead, so a longer cut-scene after the last key can be allowed.
constexpr std::uint64_t kPausingAfterKeysMs = 60 * 1000;

static void CheckPausingAfterKeys(Backend& b) {
  if (S().options.timeLimitMs) return;
  const std::uint64_t usedUp = ScriptUsedUpAt(), now = b.NowMs();
  if (!b.IsHeadless() || usedUp == UINT64_MAX || now <= usedUp || now - usedUp <= kPausingAfterKeysMs) return;
  EndHungRun("orvel: the run still pauses %llu ms of virtual time after its last key: a script that never ends\n",
             kPausingAfterKeysMs);
}

// A script that runs this many lines with no pause, no wait for input and no
// virtual time passing loops for ever: a script's safety limit (at most
// 32767) stops it before this unless it resets the limit itself, no script
// of the tests or the demo runs even a thousand lines that way, and a loop
// printing a line each time round gets here in seconds on a sanitizer build.
constexpr std::uint64_t kBusyScriptLines = 32768;

void NoteScriptLine() {
  State& s = S();
  // Only a run the host made headless: the window keeps an author's
  // endless loop, and tests that drive the engine themselves know better.
  if (!s.options.headless) return;
  const std::uint64_t now = CurrentBackend().NowMs();
  if (now != s.busyClock) {
    s.busyClock = now;
    s.busyLines = 0;
  }
  if (++s.busyLines <= kBusyScriptLines) return;
  EndHungRun("orvel: a script ran %llu lines with no pause, no wait for input and no virtual time passing: "
             "a script that never ends\n",
             kBusyScriptLines);
}

// Everything asked to be shown since the engine last waited is shown now.
static void FlushPresent(Backend& b) {
  if (S().window != kNoWindow && b.FlushPresent()) ++S().presents;
}

bool GetMessage(Message& out) {
  S().busyLines = 0;
  for (;;) {
    if (TakeQueued(out, true)) return out.message != kMsgQuit;
    Backend& b = CurrentBackend();
    FlushPresent(b);
    if (RunHasRunOut(b)) {
      PostQuitMessage(0);
      continue;
    }
    std::uint64_t until = UINT64_MAX;
    if (ScriptMayDeliver()) {
      ScriptStep step = StepScript(b);
      if (step == ScriptStep::kDelivered) continue;
      if (step == ScriptStep::kWaiting) until = ScriptWaitDeadline();
    }
    if (auto* t = NextTimer(); t && t->second.due < until) until = t->second.due;
    if (until == UINT64_MAX && b.IsHeadless()) {
      // Nothing can ever arrive: end the wait rather than hang.
      PostQuitMessage(0);
      continue;
    }
    b.WaitEvents(until);
    CheckTimeLimit(b);
    CheckPausingAfterKeys(b);
  }
}

bool PeekMessage(Message& out, bool remove) {
  const bool took = PeekQueued(out, remove);
  if (took) S().busyLines = 0;
  return took;
}

void TranslateMessage(const Message& m) {
  if (m.message != kMsgKeyDown) return;
  std::uint32_t vk = static_cast<std::uint32_t>(m.wParam);
  int ch = 0;
  bool shift = IsKeyDown(kVkShift);
  bool ctrl = IsKeyDown(kVkControl);
  if (vk == kVkBack || vk == kVkTab || vk == kVkReturn || vk == kVkEscape || vk == kVkSpace) {
    ch = static_cast<int>(vk);
  } else if (vk >= 'A' && vk <= 'Z') {
    ch = ctrl ? static_cast<int>(vk - 'A' + 1) : static_cast<int>(shift ? vk : vk + 32);
  } else if (ctrl) {
    // Control with a digit or punctuation types nothing.
  } else if (vk >= '0' && vk <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    ch = shift ? shifted[vk - '0'] : static_cast<int>(vk);
  } else if (m.lParam > 0 && m.lParam < 256) {
    // Backends pass the typed character of punctuation and keypad keys.
    ch = static_cast<int>(m.lParam);
  } else {
    ch = static_cast<unsigned char>(PunctuationChar(vk, shift));
  }
  // The character comes straight after its key-down, before anything queued.
  if (ch) S().queue.push_front({m.window, kMsgChar, static_cast<std::uint64_t>(ch), 0});
}

std::int64_t DispatchMessage(const Message& m) {
  State& s = S();
  if (m.window == kNoWindow || m.window != s.window || !s.proc) return 0;
  return s.proc(m.window, m.message, m.wParam, m.lParam);
}

bool PostMessage(Window window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
  if (window != kNoWindow && !IsWindowAlive(window)) return false;
  QueueMessage({window, message, wParam, lParam});
  return true;
}

bool PostThreadMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
  QueueMessage({kNoWindow, message, wParam, lParam});
  return true;
}

void PostQuitMessage(int exitCode) {
  S().quitPosted = true;
  S().quitCode = exitCode;
}

bool IsKeyDown(std::uint32_t vk) { return vk < 256 && S().keyDown[vk]; }

// --- timers and clock ------------------------------------------------------------

bool SetTimer(Window window, std::uint32_t id, std::uint32_t periodMs) {
  if (!IsWindowAlive(window)) return false;
  S().timers[id] = {periodMs, CurrentBackend().NowMs() + std::max<std::uint32_t>(periodMs, 1)};
  return true;
}

bool KillTimer(Window window, std::uint32_t id) {
  State& s = S();
  if (!IsWindowAlive(window) || !s.timers.erase(id)) return false;
  // A tick already queued for the timer goes with it.
  std::erase_if(s.queue, [id](const Message& m) { return m.message == kMsgTimer && m.wParam == id; });
  return true;
}

void SleepMs(std::uint32_t ms) {
  // Loops of their own (missiles, flight) show each step before pausing.
  FlushPresent(CurrentBackend());
  CurrentBackend().Sleep(ms);
  CheckTimeLimit(CurrentBackend());
  CheckPausingAfterKeys(CurrentBackend());
}

std::uint64_t TickCountMs() { return CurrentBackend().NowMs(); }

LocalTime GetLocalTime() {
  const OrvelHostOptions& o = S().options;
  if (!o.hasLocalTime) return CurrentBackend().LocalNow();
  // The clock starts at the time the host gave and runs with the backend's.
  std::uint64_t dayMs = 24ull * 3600 * 1000;
  std::uint64_t t = (static_cast<std::uint64_t>(o.hour) * 3600000 + o.minute * 60000ull +
                     o.second * 1000ull + static_cast<std::uint64_t>(o.millisecond) +
                     CurrentBackend().NowMs()) % dayMs;
  return {2000, 1, 1, static_cast<int>(t / 3600000), static_cast<int>(t / 60000 % 60),
          static_cast<int>(t / 1000 % 60), static_cast<int>(t % 1000)};
}

// --- painting ------------------------------------------------------------------------

PixelClip ClipToSurface(const Surface& surface, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  if (!surface.pixels || w <= 0 || h <= 0) return {};
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(x + w, surface.width), y1 = std::min<std::int64_t>(y + h, surface.height);
  if (x0 >= x1 || y0 >= y1) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// The surface for a draw into the given rectangle, which is logged.
static Surface* SurfaceToDraw(Window window, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  if (!IsWindowAlive(window)) return nullptr;
  Surface* surface = CurrentBackend().WindowSurface();
  if (!surface) return nullptr;
  CurrentBackend().MarkDirty();
  NoteDrawn(x, y, w, h);
  return surface;
}

Surface* GetWindowSurface(Window window) {
  // Handing out the pixels means they are about to change, anywhere.
  return SurfaceToDraw(window, INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX);
}

// A surface other than the one last seen (a window made, resized or gone)
// holds pixels that no logged draw put there.
static void WatchSurface() {
  State& s = S();
  const Surface* now = s.window != kNoWindow ? CurrentBackend().WindowSurface() : nullptr;
  const std::uint32_t* pixels = now ? now->pixels : nullptr;
  const int width = now ? now->width : 0, height = now ? now->height : 0;
  if (pixels == s.seenPixels && width == s.seenWidth && height == s.seenHeight) return;
  s.seenPixels = pixels;
  s.seenWidth = width;
  s.seenHeight = height;
  NoteDrawn(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX);
}

std::uint64_t DrawSerial() { return S().drawSerial; }

bool DrawnSince(std::uint64_t serial, int x, int y, std::int64_t w, std::int64_t h) {
  WatchSurface();
  const State& s = S();
  if (serial >= s.drawSerial) return false;
  if (s.forgottenUpTo > serial) return true;
  const std::int64_t x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
  for (const State::DrawnRect& r : s.drawn)
    if (r.serial > serial && r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1) return true;
  return false;
}

bool MoveRectRows(Window window, int x, int y, int w, int h, int dy) {
  if (!IsWindowAlive(window)) return false;
  Surface* s = CurrentBackend().WindowSurface();
  if (!s) return false;
  const PixelClip clip = ClipToSurface(*s, x, y, w, h);
  if (clip.Empty() || clip.x0 != x || clip.y0 != y || clip.Width() != w || clip.Height() != h) return false;
  if (dy == 0) return true;
  if (dy <= -h || dy >= h) return true;  // every row leaves the rectangle
  s = SurfaceToDraw(window, x, y, w, h);
  const int rows = h - (dy < 0 ? -dy : dy);
  const int from = dy < 0 ? y - dy : y, to = dy < 0 ? y : y + dy;
  // Row by row in the direction that never reads a row already written.
  for (int i = 0; i < rows; ++i) {
    const int k = dy < 0 ? i : rows - 1 - i;
    std::memmove(s->pixels + static_cast<size_t>(to + k) * s->pitch + x,
                 s->pixels + static_cast<size_t>(from + k) * s->pitch + x, static_cast<size_t>(w) * sizeof *s->pixels);
  }
  return true;
}

void PresentWindow(Window window) {
  if (IsWindowAlive(window)) CurrentBackend().MarkDirty();
}

std::uint64_t PresentCount() { return S().presents; }

std::uint64_t ScreenUpdateNs() { return CurrentBackend().ScreenUpdateNs(); }

void InvalidateWindow(Window window, bool) {
  if (IsWindowAlive(window)) S().paintPending = true;
}

void ValidateWindow(Window window) {
  if (IsWindowAlive(window)) S().paintPending = false;
}

void CopyPicture(const Surface& from, Surface& to) {
  if (!from.pixels || !to.pixels) return;
  const int keepW = std::min(from.width, to.width), keepH = std::min(from.height, to.height);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(from.pixels + static_cast<size_t>(y) * from.pitch, keepW, to.pixels + static_cast<size_t>(y) * to.pitch);
}

void ResizeClientPixels(std::vector<std::uint32_t>& pixels, Surface& surface, int width, int height) {
  width = std::clamp(width, 1, kMaxClientSide);
  height = std::clamp(height, 1, kMaxClientSide);
  if (width == surface.width && height == surface.height && surface.pixels) return;
  std::vector<std::uint32_t> resized(static_cast<size_t>(width) * height, 0);
  Surface into{resized.data(), width, height, width};
  CopyPicture(surface, into);
  pixels = std::move(resized);
  surface = into;
  // The engine draws the whole picture again into the new size.
  InvalidateWindow(S().window, true);
}

bool GetClientSize(Window window, int* width, int* height) {
  // Asking the size draws nothing, so it marks nothing to be shown.
  Surface* surf = IsWindowAlive(window) ? CurrentBackend().WindowSurface() : nullptr;
  if (!surf) return false;
  if (width) *width = surf->width;
  if (height) *height = surf->height;
  return true;
}

void GetScreenSize(int* width, int* height) {
  int w = 0, h = 0;
  CurrentBackend().ScreenSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void FillRect(Window window, int x, int y, int w, int h, std::uint32_t pixel) {
  Surface* s = SurfaceToDraw(window, x, y, w, h);
  if (!s) return;
  const PixelClip clip = ClipToSurface(*s, x, y, w, h);
  for (int row = clip.y0; row < clip.y1; ++row)
    std::fill(s->pixels + static_cast<size_t>(row) * s->pitch + clip.x0,
              s->pixels + static_cast<size_t>(row) * s->pitch + clip.x1, pixel);
}

// A row of a cell (a few dozen pixels) is copied inline: a library call per
// row of each cell costs more than the copy. Longer rows go to memcpy.
static inline void CopyPixelRow(std::uint32_t* to, const std::uint32_t* from, int n) {
  constexpr int kInlineUpTo = 128;
  if (n > kInlineUpTo) {
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof *to);
    return;
  }
  for (; n >= 8; n -= 8, to += 8, from += 8) std::memcpy(to, from, 8 * sizeof *to);
  if (n >= 4) {
    std::memcpy(to, from, 4 * sizeof *to);
    n -= 4;
    to += 4;
    from += 4;
  }
  for (; n > 0; --n) *to++ = *from++;
}

void WidenPixelRow(std::uint32_t* dst, int x0, int x1, const std::uint32_t* srcRow, std::int64_t offset, int kx) {
  if (kx == 1) {
    CopyPixelRow(dst + x0, srcRow + offset, x1 - x0);
    return;
  }
  // The source column and what is left of it: below the source's width and kx.
  std::int64_t sx = offset / kx;
  if (kx == 2) {
    // Pairs of equal pixels, stored together.
    int col = x0;
    if (offset % 2) dst[col++] = srcRow[sx++];
    const int pairs = (x1 - col) / 2;
    std::uint32_t* out = dst + col;
    const std::uint32_t* in = srcRow + sx;
    for (int j = 0; j < pairs; ++j) out[2 * j] = out[2 * j + 1] = in[j];
    col += 2 * pairs;
    if (col < x1) dst[col] = in[pairs];
    return;
  }
  int run = kx - static_cast<int>(offset % kx);  // what is left of the first source pixel
  for (int col = x0; col < x1; ++sx, run = kx) {
    const int n = std::min(run, x1 - col);
    std::fill(dst + col, dst + col + n, srcRow[sx]);
    col += n;
  }
}

// Whole-number factors: each source row is widened once into its first
// destination row, which the rows repeating it copy. The same pixels as the
// general stretch: destination column c shows source column (c - dx) / kx.
static void StretchWhole(Surface& s, int dx, int dy, int kx, int ky, int x0, int y0, int x1, int y1,
                         const std::uint32_t* src, int srcW, int srcH) {
  const size_t width = static_cast<size_t>(x1 - x0);
  for (int row = y0; row < y1;) {
    // Distances from a place far outside the client area are wide.
    const std::int64_t sy = (row - std::int64_t{dy}) / ky;
    const int end = static_cast<int>(std::min<std::int64_t>(y1, dy + (sy + 1) * ky));
    const std::uint32_t* srcRow = src + static_cast<size_t>(srcH - 1 - sy) * srcW;
    std::uint32_t* first = s.pixels + static_cast<size_t>(row) * s.pitch;
    WidenPixelRow(first, x0, x1, srcRow, x0 - std::int64_t{dx}, kx);
    for (int r = row + 1; r < end; ++r)
      std::memcpy(s.pixels + static_cast<size_t>(r) * s.pitch + x0, first + x0, width * sizeof *first);
    row = end;
  }
}

// The width of count cells of cellW pixels, held at 2^62 (the clip's
// bound): a row reaching that far already runs past any client area.
static std::int64_t RowWidth(std::int64_t cellW, int count) {
  constexpr std::int64_t kFar = std::int64_t{1} << 62;
  return cellW > kFar / count ? kFar : cellW * count;
}

void StretchCellRow(Window window, int x, int y, int kx, int ky, const std::uint32_t* const* cells,
                    int count, int srcW, int srcH) {
  if (!cells || count <= 0 || srcW <= 0 || srcH <= 0 || kx <= 0 || ky <= 0) return;
  // Products of two ints: below 2^62, so every sum below fits in 64 bits.
  const std::int64_t cellW = std::int64_t{srcW} * kx, cellH = std::int64_t{srcH} * ky;
  const std::int64_t rowW = RowWidth(cellW, count);
  Surface* s = SurfaceToDraw(window, x, y, rowW, cellH);
  if (!s) return;
  const PixelClip rows = ClipToSurface(*s, x, y, rowW, cellH);
  if (rows.Empty()) return;
  // Only the cells that reach into the clip: from the one holding its left
  // column to the one holding its right one.
  const int first = static_cast<int>((rows.x0 - std::int64_t{x}) / cellW);
  const int last = static_cast<int>((rows.x1 - 1 - std::int64_t{x}) / cellW);
  if (kx == 1 && ky == 1) {
    // Unscaled: each screen row from the cells' rows, copied inline; only
    // the cells at the surface's edges are cut.
    for (int row = rows.y0; row < rows.y1; ++row) {
      std::uint32_t* dst = s->pixels + static_cast<size_t>(row) * s->pitch;
      const size_t srcRow = static_cast<size_t>(srcH - 1 - (row - std::int64_t{y})) * srcW;
      for (int i = first; i <= last; ++i) {
        if (!cells[i]) continue;
        const std::int64_t left = x + cellW * i;
        const std::int64_t x0 = std::max<std::int64_t>(left, rows.x0), x1 = std::min<std::int64_t>(left + cellW, rows.x1);
        CopyPixelRow(dst + x0, cells[i] + srcRow + (x0 - left), static_cast<int>(x1 - x0));
      }
    }
    return;
  }
  for (int row = rows.y0; row < rows.y1; ++row) {
    const std::int64_t sy = (row - std::int64_t{y}) / ky;
    std::uint32_t* dst = s->pixels + static_cast<size_t>(row) * s->pitch;
    // The rows repeating a source row copy the one above, a run of drawn
    // cells at a time.
    const bool repeat = row > rows.y0 && (row - std::int64_t{y}) % ky != 0;
    int runStart = 0, runEnd = 0;
    auto copyRun = [&] {
      if (runEnd > runStart)
        std::memcpy(dst + runStart, dst - s->pitch + runStart, static_cast<size_t>(runEnd - runStart) * sizeof *dst);
    };
    for (int i = first; i <= last; ++i) {
      if (!cells[i]) continue;
      const std::int64_t left = x + cellW * i;
      const PixelClip cell = ClipToSurface(*s, left, y, cellW, cellH);
      if (cell.Empty()) continue;
      if (repeat) {
        if (cell.x0 != runEnd) {
          copyRun();
          runStart = cell.x0;
        }
        runEnd = cell.x1;
        continue;
      }
      const std::uint32_t* srcRow = cells[i] + static_cast<size_t>(srcH - 1 - sy) * srcW;
      WidenPixelRow(dst, cell.x0, cell.x1, srcRow, cell.x0 - left, kx);
    }
    if (repeat) copyRun();
  }
}

void StretchBottomUp(Window window, int dx, int dy, std::int64_t dw, std::int64_t dh, const std::uint32_t* src,
                     int srcW, int srcH) {
  Surface* s = SurfaceToDraw(window, dx, dy, dw, dh);
  if (!s || !src || srcW <= 0 || srcH <= 0) return;
  const PixelClip clip = ClipToSurface(*s, dx, dy, dw, dh);
  if (clip.Empty()) return;
  const int x0 = clip.x0, y0 = clip.y0, x1 = clip.x1, y1 = clip.y1;
  if (dw % srcW == 0 && dh % srcH == 0 && dw / srcW <= INT_MAX && dh / srcH <= INT_MAX) {
    StretchWhole(*s, dx, dy, static_cast<int>(dw / srcW), static_cast<int>(dh / srcH), x0, y0, x1, y1, src, srcW, srcH);
    return;
  }
  // The source column of each destination column, worked out once per draw
  // (whole displays are drawn this way every animation step). The products
  // stay below 2^62 + 2^45: a distance within the clip times a source side.
  thread_local std::vector<int> sourceColumns;
  const bool unscaled = dw == srcW;
  if (!unscaled) {
    sourceColumns.resize(static_cast<size_t>(x1 - x0));
    for (int col = x0; col < x1; ++col)
      sourceColumns[static_cast<size_t>(col - x0)] = static_cast<int>((col - std::int64_t{dx}) * srcW / dw);
  }
  for (int row = y0; row < y1; ++row) {
    // Row 0 of the destination is the source's last stored row.
    const std::int64_t sy = (row - std::int64_t{dy}) * srcH / dh;
    const std::uint32_t* srcRow = src + static_cast<size_t>(srcH - 1 - sy) * srcW;
    std::uint32_t* dst = s->pixels + static_cast<size_t>(row) * s->pitch;
    if (unscaled) {
      std::memcpy(dst + x0, srcRow + (x0 - std::int64_t{dx}), static_cast<size_t>(x1 - x0) * sizeof *dst);
      continue;
    }
    for (int col = x0; col < x1; ++col) dst[col] = srcRow[sourceColumns[static_cast<size_t>(col - x0)]];
  }
}

// --- message box and errors --------------------------------------------------------

void MessageBox(const char* text, const char* caption) {
  if (!text) text = "";
  TranscriptLine('M', text, false);
  CurrentBackend().ShowMessageBox(text, caption ? caption : "");
}

std::string SystemErrorText() {
  int code = S().lastError;
  if (!code) return "";
  if (code == kLinkRefused) return "A link is on the way (nothing in the save folder is reached through a link)";
  if (code == kNotPlainFile) return "Not a plain file (nothing else in the save folder is opened)";
  if (code == kLockUnsupported) return "The file system cannot lock files";
  return std::strerror(code);
}

// --- runner hooks ------------------------------------------------------------------

void SetIdleHook(std::function<void()> hook) { S().idleHook = std::move(hook); }
void SetDumpProvider(std::function<std::string()> provider) { S().dumpProvider = std::move(provider); }
std::string CurrentDump() { return S().dumpProvider ? S().dumpProvider() : std::string(); }
void SetPumpingSleep(bool open) { S().pumpingSleep = open; }
void SetInputPolling(bool polling) { S().inputPolling = polling; }

}  // namespace orvel::plat
