// The headless audio device: nothing is heard; a block plays for its length
// in virtual time and completes when the clock passes its end, so a run
// gives the same sound log every time.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "platform/platform_internal.h"
#include "platform/wave_device.h"

namespace orvel::plat {
namespace {

class HeadlessWaveDevice;
HeadlessWaveDevice* gActive = nullptr;  // guarded by WaveLock

class HeadlessWaveDevice final : public WaveDevice {
 public:
  HeadlessWaveDevice() {
    std::lock_guard<std::recursive_mutex> lock(WaveLock());
    gActive = this;
  }
  ~HeadlessWaveDevice() override {
    std::lock_guard<std::recursive_mutex> lock(WaveLock());
    if (gActive == this) gActive = nullptr;
  }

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
    std::uint64_t start = delivering_ ? deliveringAt_ : CurrentBackend().NowMs();
    if (!v.queue.empty()) start = std::max(start, v.queue.back().end);
    v.queue.push_back({block, start + WaveBlockMs(v.format, block->length)});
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

 private:
  struct Entry {
    WaveBlock* block;
    std::uint64_t end;  // virtual time at which the block has played
  };
  struct Voice {
    WaveFormat format;
    std::deque<Entry> queue;
  };
  std::map<WaveOut, Voice> voices_;
  bool delivering_ = false;
  std::uint64_t deliveringAt_ = 0;
};

}  // namespace

std::unique_ptr<WaveDevice> MakeHeadlessWaveDevice() {
  return std::make_unique<HeadlessWaveDevice>();
}

void AdvanceWaveClock(std::uint64_t nowMs) {
  std::lock_guard<std::recursive_mutex> lock(WaveLock());
  if (gActive) gActive->Advance(nowMs);
}

}  // namespace orvel::plat
