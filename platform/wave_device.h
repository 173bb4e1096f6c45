// The seam between the shared wave-output handles (wave_out.cpp) and the
// audio device of a backend: the SDL mixer, or a device that plays nothing
// (headless, or when no real device opens).
// Private to platform/ (and its tests).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace orvel::plat {

// Guards every handle and the device's voices. The SDL audio thread holds it
// while it mixes and delivers completions, so a reset that takes it knows no
// completion is running. Recursive: a callback may write its block again.
std::recursive_mutex& WaveLock();

// One device serves every handle; each handle is a voice of it. Every call
// is made with WaveLock held.
class WaveDevice {
 public:
  virtual ~WaveDevice() = default;
  virtual int DeviceCount() = 0;
  // The format has been checked (PCM, 1-2 channels, 8 or 16 bits).
  virtual bool OpenVoice(WaveOut voice, const WaveFormat& format) = 0;
  virtual bool QueueBlock(WaveOut voice, WaveBlock* block) = 0;
  virtual bool IsQueued(WaveOut voice, const WaveBlock* block) = 0;
  // Takes every queued block of the voice off the device, oldest first.
  virtual std::vector<WaveBlock*> TakeBlocks(WaveOut voice) = 0;
  virtual void CloseVoice(WaveOut voice) = 0;
};

// Queue helpers of the devices, whose voices (a map by handle) each keep a
// queue of entries that name their block.
template <class Voices>
bool VoiceQueues(const Voices& voices, WaveOut voice, const WaveBlock* block) {
  auto it = voices.find(voice);
  if (it == voices.end()) return false;
  return std::any_of(it->second.queue.begin(), it->second.queue.end(),
                     [block](const auto& entry) { return entry.block == block; });
}

template <class Voices>
std::vector<WaveBlock*> TakeVoiceQueue(Voices& voices, WaveOut voice) {
  std::vector<WaveBlock*> out;
  auto it = voices.find(voice);
  if (it == voices.end()) return out;
  for (const auto& entry : it->second.queue) out.push_back(entry.block);
  it->second.queue.clear();
  return out;
}

// Called by a device, WaveLock held, when a block has played to its end and
// left the queue: runs the handle's callback and writes the sound log.
void WaveBlockPlayed(WaveOut voice, WaveBlock* block);

// Playing time of a block in milliseconds, rounded up, at least 1.
std::uint64_t WaveBlockMs(const WaveFormat& format, std::uint32_t length);

std::unique_ptr<WaveDevice> MakeHeadlessWaveDevice();
std::unique_ptr<WaveDevice> MakeSdlWaveDevice();  // null when SDL audio cannot start
std::unique_ptr<WaveDevice> MakeWin32WaveDevice();  // the Windows build's waveOut device
// Plays nothing in real time: each block completes, on a thread of the
// device's own, once its length has passed. What a window's game gets when
// no real device opens, so it runs as it would, silently.
std::unique_ptr<WaveDevice> MakeSilentWaveDevice();

// Puts a device in place of the one the backend would choose (tests drive the
// SDL mixer without a window this way). Closes every handle first.
void UseWaveDevice(std::unique_ptr<WaveDevice> device);
// Closes every handle, delivering the completions of queued blocks, and
// releases the device (and with it the audio thread).
void ShutdownWaveOut();
// The headless clock moved: completions whose end has passed are delivered.
void AdvanceWaveClock(std::uint64_t nowMs);

}  // namespace orvel::plat
