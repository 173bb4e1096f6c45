// Devices that play nothing: a block plays for its length and completes when
// a clock passes its end. The headless device runs on the backend's virtual
// clock, so a run gives the same sound log every time; the silent device
// stands in for a real one that cannot open, on a clock and a thread of its
// own, so sounds take their time and complete as they would on a speaker.
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <thread>

#include "platform/platform_internal.h"
#include "platform/wave_device.h"

namespace orvel::plat {
namespace {

class TimedWaveDevice : public WaveDevice {
 public:
  int DeviceCount() override { return 1; }

  bool OpenVoice(WaveOut voice, const WaveFormat& format) override {
    voices_[voice].format = format;
    return true;
  }

  bool QueueBlock(WaveOut voice, WaveBlock* block) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    Voice& v = it->second;
    // A block written again from its own completion follows on from that
    // completion's time, not from wherever the clock has jumped to.
    std::uint64_t start = delivering_ ? deliveringAt_ : Now();
    if (!v.queue.empty()) start = std::max(start, v.queue.back().end);
    v.queue.push_back({block, start + WaveBlockMs(v.format, block->length)});
    Queued();
    return true;
  }

  bool IsQueued(WaveOut voice, const WaveBlock* block) override {
    return VoiceQueues(voices_, voice, block);
  }

  std::vector<WaveBlock*> TakeBlocks(WaveOut voice) override {
    return TakeVoiceQueue(voices_, voice);
  }

  void CloseVoice(WaveOut voice) override { voices_.erase(voice); }

  // Delivers, in the order of their ends, every completion due by now.
  // WaveLock is held.
  void Advance(std::uint64_t nowMs) {
    for (;;) {
      auto next = voices_.end();
      for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->second.queue.empty() || it->second.queue.front().end > nowMs) continue;
        if (next == voices_.end() || it->second.queue.front().end < next->second.queue.front().end)
          next = it;
      }
      if (next == voices_.end()) return;
      Entry done = next->second.queue.front();
      next->second.queue.pop_front();
      delivering_ = true;
      deliveringAt_ = done.end;
      WaveBlockPlayed(next->first, done.block);
      delivering_ = false;
    }
  }

  // The earliest end of a queued block (UINT64_MAX when nothing plays).
  std::uint64_t NextEnd() const {
    std::uint64_t next = UINT64_MAX;
    for (const auto& [id, v] : voices_)
      if (!v.queue.empty()) next = std::min(next, v.queue.front().end);
    return next;
  }

 protected:
  virtual std::uint64_t Now() = 0;
  // A block joined a queue (WaveLock held).
  virtual void Queued() {}

 private:
  struct Entry {
    WaveBlock* block;
    std::uint64_t end;  // clock time at which the block has played
  };
  struct Voice {
    WaveFormat format;
    std::deque<Entry> queue;
  };
  std::map<WaveOut, Voice> voices_;
  bool delivering_ = false;
  std::uint64_t deliveringAt_ = 0;
};

class HeadlessWaveDevice;
HeadlessWaveDevice* gActive = nullptr;  // guarded by WaveLock

class HeadlessWaveDevice final : public TimedWaveDevice {
 public:
  HeadlessWaveDevice() {
    std::lock_guard<std::recursive_mutex> lock(WaveLock());
    gActive = this;
  }
  ~HeadlessWaveDevice() override {
    std::lock_guard<std::recursive_mutex> lock(WaveLock());
    if (gActive == this) gActive = nullptr;
  }

 protected:
  std::uint64_t Now() override { return CurrentBackend().NowMs(); }
};

// Its thread sleeps until the next block ends and delivers the completions
// then, WaveLock held, as an audio thread does.
class SilentWaveDevice final : public TimedWaveDevice {
 public:
  SilentWaveDevice() : start_(std::chrono::steady_clock::now()), thread_([this] { Run(); }) {}
  // Made and destroyed without WaveLock held: the thread takes it.
  ~SilentWaveDevice() override {
    {
      std::lock_guard<std::recursive_mutex> lock(WaveLock());
      stop_ = true;
      wake_.notify_all();
    }
    thread_.join();
  }

 protected:
  std::uint64_t Now() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_).count());
  }
  void Queued() override { wake_.notify_all(); }

 private:
  void Run() {
    std::unique_lock<std::recursive_mutex> lock(WaveLock());
    while (!stop_) {
      const std::uint64_t next = NextEnd(), now = Now();
      if (next > now) {
        if (next == UINT64_MAX)
          wake_.wait(lock);
        else
          wake_.wait_for(lock, std::chrono::milliseconds(next - now));
        continue;
      }
      Advance(now);
    }
  }

  const std::chrono::steady_clock::time_point start_;
  bool stop_ = false;  // guarded by WaveLock
  std::condition_variable_any wake_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

std::unique_ptr<WaveDevice> MakeHeadlessWaveDevice() {
  return std::make_unique<HeadlessWaveDevice>();
}

std::unique_ptr<WaveDevice> MakeSilentWaveDevice() { return std::make_unique<SilentWaveDevice>(); }

void AdvanceWaveClock(std::uint64_t nowMs) {
  std::lock_guard<std::recursive_mutex> lock(WaveLock());
  if (gActive) gActive->Advance(nowMs);
}

}  // namespace orvel::plat
