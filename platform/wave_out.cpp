// Wave-output handles shared by both backends: format checks, the handle
// table, completion delivery and the sound log. The device behind them
// (SDL mixer or headless fake) only queues, plays and mixes blocks.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform_internal.h"
#include "platform/wave_device.h"

namespace orvel::plat {
namespace {

struct Handle {
  WaveDoneProc done = nullptr;
  std::string name;
  bool stopping = false;           // inside a reset or close: writes refused
  WaveBlock* completing = nullptr;  // the block whose callback is running
  bool rewritten = false;           // that callback wrote the block again
};

struct WaveState {
  // The device goes first: its audio thread may still deliver to handles.
  ~WaveState() { device.reset(); }
  std::unique_ptr<WaveDevice> device;
  bool deviceFailed = false;
  std::map<WaveOut, Handle> handles;
  WaveOut nextHandle = 1;  // never reused, so a stale handle stays invalid
};

WaveState& W() {
  static WaveState state;
  return state;
}

bool IsPlayableFormat(const WaveFormat& f) {
  return f.formatTag == kWaveFormatPcm && (f.channels == 1 || f.channels == 2) &&
         (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec > 0 &&
         f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// The device is made on first need. Making the SDL one (or the silent one)
// starts its audio thread, which takes WaveLock in every fill while SDL holds
// its own device lock: so it is made with WaveLock let go, never inside it.
WaveDevice* EnsureDevice(std::unique_lock<std::recursive_mutex>& lock) {
  WaveState& w = W();
  if (!w.device && !w.deviceFailed) {
    bool headless = CurrentBackend().IsHeadless();
    lock.unlock();
#ifdef _WIN32
    std::unique_ptr<WaveDevice> made = headless ? MakeHeadlessWaveDevice() : MakeWin32WaveDevice();
#else
    std::unique_ptr<WaveDevice> made = headless ? MakeHeadlessWaveDevice() : MakeSdlWaveDevice();
#endif
    if (!made) {
      // Once, where the player can see it. The game goes on as with a
      // device, silently: its sounds load, play and end in their time.
      std::fprintf(stderr, "orvel: no audio device: sound off\n");
      made = MakeSilentWaveDevice();
    }
    lock.lock();
    w.device = std::move(made);
    w.deviceFailed = !w.device;
  }
  return w.device.get();
}

// Takes the queued blocks off and hands each back to its owner. Called with
// WaveLock held, so no completion of the audio thread runs meanwhile. A close
// logs the stop only when something was still playing.
void StopHandle(WaveOut id, Handle& h, bool closing) {
  WaveState& w = W();
  h.stopping = true;
  std::vector<WaveBlock*> blocks;
  if (w.device) blocks = w.device->TakeBlocks(id);
  if (!closing || !blocks.empty()) SoundLogLine("stop", h.name.c_str());
  for (WaveBlock* block : blocks) h.done(id, kWaveMsgDone, block);
  h.stopping = false;
}

}  // namespace

std::recursive_mutex& WaveLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::uint64_t WaveBlockMs(const WaveFormat& format, std::uint32_t length) {
  if (format.blockAlign == 0 || format.samplesPerSec == 0) return 1;
  std::uint64_t frames = length / format.blockAlign;
  std::uint64_t ms = (frames * 1000 + format.samplesPerSec - 1) / format.samplesPerSec;
  return ms ? ms : 1;
}

int WaveOutDeviceCount() {
  std::unique_lock<std::recursive_mutex> lock(WaveLock());
  WaveDevice* device = EnsureDevice(lock);
  return device ? device->DeviceCount() : 0;
}

WaveOut OpenWaveOut(const WaveFormat& format, WaveDoneProc done, const char* name) {
  if (!done || !IsPlayableFormat(format)) return kNoWaveOut;
  std::unique_lock<std::recursive_mutex> lock(WaveLock());
  WaveDevice* device = EnsureDevice(lock);
  if (!device) return kNoWaveOut;
  WaveState& w = W();
  WaveOut id = w.nextHandle++;
  if (!device->OpenVoice(id, format)) return kNoWaveOut;
  Handle& h = w.handles[id];
  h.done = done;
  h.name = name ? name : "";
  SoundLogLine("open", h.name.c_str());
  return id;
}

bool WriteWaveOut(WaveOut handle, WaveBlock* block) {
  std::lock_guard<std::recursive_mutex> lock(WaveLock());
  WaveState& w = W();
  auto it = w.handles.find(handle);
  if (!block || it == w.handles.end() || it->second.stopping || !w.device) return false;
  if (w.device->IsQueued(handle, block) || !w.device->QueueBlock(handle, block)) return false;
  Handle& h = it->second;
  bool again = h.completing == block;
  if (again) h.rewritten = true;
  SoundLogLine(again ? "loop" : "play", h.name.c_str());
  return true;
}

bool ResetWaveOut(WaveOut handle) {
  std::lock_guard<std::recursive_mutex> lock(WaveLock());
  auto it = W().handles.find(handle);
  if (it == W().handles.end() || it->second.stopping) return false;
  StopHandle(handle, it->second, false);
  return true;
}

bool CloseWaveOut(WaveOut handle) {
  std::lock_guard<std::recursive_mutex> lock(WaveLock());
  WaveState& w = W();
  auto it = w.handles.find(handle);
  if (it == w.handles.end() || it->second.stopping) return false;
  Handle& h = it->second;
  StopHandle(handle, h, true);
  if (w.device) w.device->CloseVoice(handle);
  SoundLogLine("close", h.name.c_str());
  w.handles.erase(it);
  return true;
}

void WaveBlockPlayed(WaveOut voice, WaveBlock* block) {
  auto it = W().handles.find(voice);
  if (it == W().handles.end()) return;
  Handle& h = it->second;
  h.completing = block;
  h.rewritten = false;
  h.done(voice, kWaveMsgDone, block);
  // The block may be freed by now: only the handle is looked at.
  if (!h.rewritten) SoundLogLine("done", h.name.c_str());
  h.completing = nullptr;
}

void ShutdownWaveOut() {
  std::unique_ptr<WaveDevice> old;
  {
    std::lock_guard<std::recursive_mutex> lock(WaveLock());
    WaveState& w = W();
    while (!w.handles.empty()) CloseWaveOut(w.handles.begin()->first);
    old = std::move(w.device);
    w.deviceFailed = false;
  }
  // The audio thread may be waiting for WaveLock: release the device (and
  // join the thread) only after letting go of it.
  old.reset();
}

void UseWaveDevice(std::unique_ptr<WaveDevice> device) {
  ShutdownWaveOut();
  std::lock_guard<std::recursive_mutex> lock(WaveLock());
  W().deviceFailed = !device;
  W().device = std::move(device);
}

}  // namespace orvel::plat
