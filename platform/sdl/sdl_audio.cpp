// The SDL audio device: one output device, opened on the first voice, with
// our own mixer. Each voice converts its blocks to the device format with
// SDL's audio streams when they are written, so the audio thread only adds
// samples up and delivers completions.
#include "platform/sdl/sdl_include.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/narrowing.h"
#include "platform/wave_device.h"

namespace orvel::plat {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrames = 1024;
// A voice whose blocks hold no samples and keep being written again from
// their callback would spin the audio thread; it waits for the next fill.
constexpr int kMaxEmptyCompletions = 8;

using Samples = std::vector<std::int16_t>;

// ALSA writes every failure of its own probing (no card, no default device)
// to standard error; the engine says "sound off" itself, once.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Quiets the ALSA library SDL opens, when there is one.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static const auto set =
      reinterpret_cast<SetHandler>(sdl::SharedLibrarySymbol("libasound.so.2", "snd_lib_error_set_handler"));
  if (set) set(&SilentAlsaError);
}

class SdlWaveDevice final : public WaveDevice {
 public:
  ~SdlWaveDevice() override {
    // Joins the audio thread; the caller holds no WaveLock.
    if (device_) SDL_CloseAudioDevice(device_);
    for (auto& [id, v] : voices_)
      if (v.stream) SDL_FreeAudioStream(v.stream);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Called without WaveLock held (see OpenDevice).
  static std::unique_ptr<WaveDevice> Create() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SdlWaveDevice> device(new SdlWaveDevice());
    if (!device->OpenDevice()) return nullptr;
    return device;
  }

  int DeviceCount() override {
    // Some drivers cannot list their devices but still open the default one.
    int n = SDL_GetNumAudioDevices(0);
    return n > 0 ? n : 1;
  }

  bool OpenVoice(WaveOut voice, const WaveFormat& format) override {
    SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(source, static_cast<Uint8>(format.channels),
                           static_cast<int>(format.samplesPerSec), AUDIO_S16SYS, kDeviceChannels,
                           have_.freq);
    if (!stream) return false;
    Voice& v = voices_[voice];
    v.format = format;
    v.stream = stream;
    return true;
  }

  bool QueueBlock(WaveOut voice, WaveBlock* block) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    Voice& v = it->second;
    // A looping sound writes the same samples again from the audio thread:
    // its conversion is kept, so that costs no work there.
    if (!v.converted || v.convertedData != block->data || v.convertedLength != block->length) {
      std::shared_ptr<Samples> samples = Convert(v, block->data, block->length);
      if (!samples) return false;
      v.converted = std::move(samples);
      v.convertedData = block->data;
      v.convertedLength = block->length;
    }
    v.queue.push_back({block, v.converted, 0});
    return true;
  }

  bool IsQueued(WaveOut voice, const WaveBlock* block) override {
    return VoiceQueues(voices_, voice, block);
  }

  std::vector<WaveBlock*> TakeBlocks(WaveOut voice) override {
    return TakeVoiceQueue(voices_, voice);
  }

  void CloseVoice(WaveOut voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.stream) SDL_FreeAudioStream(it->second.stream);
    voices_.erase(it);
  }

 private:
  struct Entry {
    WaveBlock* block;
    std::shared_ptr<const Samples> samples;
    std::size_t position;
  };
  struct Voice {
    WaveFormat format;
    SDL_AudioStream* stream = nullptr;
    std::deque<Entry> queue;
    std::shared_ptr<const Samples> converted;
    const std::uint8_t* convertedData = nullptr;
    std::uint32_t convertedLength = 0;
  };

  SdlWaveDevice() = default;

  bool OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = kDeviceFrames;
    want.callback = &SdlWaveDevice::Fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return false;
    // SDL holds its device lock around each Fill, and Fill takes WaveLock:
    // calls that take SDL's lock (this one, closing) are made without WaveLock.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  std::shared_ptr<Samples> Convert(Voice& v, const std::uint8_t* data, std::uint32_t length) {
    int bytes = static_cast<int>(length / v.format.blockAlign * v.format.blockAlign);
    SDL_AudioStreamClear(v.stream);
    if (bytes > 0 && SDL_AudioStreamPut(v.stream, data, bytes) != 0) return nullptr;
    if (SDL_AudioStreamFlush(v.stream) != 0) return nullptr;
    auto out = std::make_shared<Samples>(
        static_cast<std::size_t>(SDL_AudioStreamAvailable(v.stream)) / sizeof(std::int16_t));
    if (!out->empty()) {
      int got = SDL_AudioStreamGet(v.stream, out->data(),
                                   static_cast<int>(out->size() * sizeof(std::int16_t)));
      if (got < 0) return nullptr;
      out->resize(static_cast<std::size_t>(got) / sizeof(std::int16_t));
    }
    return out;
  }

  static void SDLCALL Fill(void* userdata, Uint8* stream, int len) {
    std::lock_guard<std::recursive_mutex> lock(WaveLock());
    static_cast<SdlWaveDevice*>(userdata)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                              static_cast<std::size_t>(len) / 2);
  }

  void Mix(std::int16_t* out, std::size_t count) {
    mix_.assign(count, 0);
    for (auto& [id, v] : voices_) {
      std::size_t at = 0;
      int empty = 0;
      while (at < count && !v.queue.empty() && empty < kMaxEmptyCompletions) {
        Entry& e = v.queue.front();
        const Samples& s = *e.samples;
        std::size_t n = std::min(count - at, s.size() - e.position);
        for (std::size_t i = 0; i < n; ++i) mix_[at + i] += s[e.position + i];
        at += n;
        e.position += n;
        if (e.position < s.size()) break;
        empty = n ? 0 : empty + 1;
        WaveBlock* block = e.block;
        v.queue.pop_front();
        WaveBlockPlayed(id, block);  // may queue the block again on this voice
      }
    }
    for (std::size_t i = 0; i < count; ++i)
      out[i] = CheckedCast<std::int16_t>(std::clamp(mix_[i], -32768, 32767));
  }

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec have_{};
  std::map<WaveOut, Voice> voices_;
  std::vector<int> mix_;
};

}  // namespace

std::unique_ptr<WaveDevice> MakeSdlWaveDevice() { return SdlWaveDevice::Create(); }

}  // namespace orvel::plat
