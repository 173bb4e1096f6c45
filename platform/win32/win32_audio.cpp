// The waveOut device: one wave-output handle of the system per voice, opened
// through the wave mapper. The system signals finished blocks on an event;
// a thread of our own delivers their completions, because the system's own
// callback may not call back into waveOut (a completion may write again).
#include <deque>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/wave_device.h"
#include "platform/win32/win32_include.h"

namespace orvel::plat {
namespace {

struct Entry {
  WaveBlock* block = nullptr;
  std::unique_ptr<WAVEHDR> header;
};

struct Voice {
  HWAVEOUT out = nullptr;
  std::uint16_t blockAlign = 1;
  std::deque<Entry> queue;
};

class Win32WaveDevice final : public WaveDevice {
 public:
  Win32WaveDevice() : done_(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
    if (done_) thread_ = std::thread([this] { Deliver(); });
  }
  // Called without WaveLock held, so the thread can finish its round.
  ~Win32WaveDevice() override {
    stop_ = true;
    if (done_) ::SetEvent(done_);
    if (thread_.joinable()) thread_.join();
    for (auto& [id, v] : voices_) {
      Unqueue(v);
      if (v.out) ::waveOutClose(v.out);
    }
    if (done_) ::CloseHandle(done_);
  }

  bool Usable() const { return done_ != nullptr; }

  int DeviceCount() override { return static_cast<int>(::waveOutGetNumDevs()); }

  bool OpenVoice(WaveOut voice, const WaveFormat& format) override {
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = format.channels;
    wfx.nSamplesPerSec = format.samplesPerSec;
    wfx.wBitsPerSample = format.bitsPerSample;
    wfx.nBlockAlign = format.blockAlign;
    wfx.nAvgBytesPerSec = format.samplesPerSec * format.blockAlign;
    HWAVEOUT out = nullptr;
    if (::waveOutOpen(&out, WAVE_MAPPER, &wfx, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR)
      return false;
    Voice& v = voices_[voice];
    v.out = out;
    v.blockAlign = format.blockAlign ? format.blockAlign : 1;
    return true;
  }

  bool QueueBlock(WaveOut voice, WaveBlock* block) override {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.out) return false;
    Voice& v = it->second;
    Entry e;
    e.block = block;
    e.header = std::make_unique<WAVEHDR>();
    e.header->lpData = reinterpret_cast<LPSTR>(const_cast<std::uint8_t*>(block->data));
    // A partial last sample frame is not played.
    e.header->dwBufferLength = block->data ? block->length - block->length % v.blockAlign : 0;
    if (::waveOutPrepareHeader(v.out, e.header.get(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return false;
    if (::waveOutWrite(v.out, e.header.get(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      ::waveOutUnprepareHeader(v.out, e.header.get(), sizeof(WAVEHDR));
      return false;
    }
    v.queue.push_back(std::move(e));
    return true;
  }

  bool IsQueued(WaveOut voice, const WaveBlock* block) override {
    return VoiceQueues(voices_, voice, block);
  }

  std::vector<WaveBlock*> TakeBlocks(WaveOut voice) override {
    std::vector<WaveBlock*> out;
    auto it = voices_.find(voice);
    if (it == voices_.end()) return out;
    for (const Entry& e : it->second.queue) out.push_back(e.block);
    Unqueue(it->second);
    return out;
  }

  void CloseVoice(WaveOut voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Unqueue(it->second);
    if (it->second.out) ::waveOutClose(it->second.out);
    voices_.erase(it);
  }

 private:
  // Stops the system's handle and takes every header back from it.
  static void Unqueue(Voice& v) {
    if (!v.out) return;
    ::waveOutReset(v.out);
    for (Entry& e : v.queue) ::waveOutUnprepareHeader(v.out, e.header.get(), sizeof(WAVEHDR));
    v.queue.clear();
  }

  // The audio thread: after each signal, every voice's finished blocks
  // leave its queue in order and their completions run, WaveLock held.
  void Deliver() {
    while (!stop_) {
      ::WaitForSingleObject(done_, INFINITE);
      if (stop_) break;
      std::lock_guard<std::recursive_mutex> lock(WaveLock());
      for (auto it = voices_.begin(); it != voices_.end();) {
        // A completion may close other voices: go on from the next id.
        const WaveOut id = it->first;
        Voice& v = it->second;
        if (v.queue.empty() || !(v.queue.front().header->dwFlags & WHDR_DONE)) {
          ++it;
          continue;
        }
        Entry e = std::move(v.queue.front());
        v.queue.pop_front();
        ::waveOutUnprepareHeader(v.out, e.header.get(), sizeof(WAVEHDR));
        WaveBlockPlayed(id, e.block);
        it = voices_.lower_bound(id);
      }
    }
  }

  HANDLE done_;
  std::atomic<bool> stop_{false};
  std::map<WaveOut, Voice> voices_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<WaveDevice> MakeWin32WaveDevice() {
  if (::waveOutGetNumDevs() == 0) return nullptr;
  auto device = std::make_unique<Win32WaveDevice>();
  if (!device->Usable()) return nullptr;
  return device;
}

}  // namespace orvel::plat
