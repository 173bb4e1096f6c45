/*
 * Loads a whole wave file into memory and plays it through an output handle that is opened on the
 * first play. Each play queues its own record pointing into the shared samples, so several can run
 * at once. The record's atomic user word is the link between threads: the completion callback on
 * the audio thread sets the done flag, and the window thread's methods look for it and free the
 * record. Samples must outlive the queued records, so teardown stops the output first.
 */
#include "framework/wave_sound.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "framework/file_utils.h"
#include "framework/number_utils.h"

namespace orvel {
namespace {

constexpr int kWaitLimitMs = 60000;
constexpr int kWaitStepMs = 100;

// Low byte first, whatever the host's byte order: bytes 2, 1 give 2 + 256 = 258.
std::uint16_t Read16(const std::uint8_t* p) {
  return CheckedCast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before the shift, so a top byte of 128 or more never reaches
// the sign bit of an int.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The acquire pairs with the release in WaveOutDone.
bool IsDone(const plat::WaveBlock* record) {
  return (record->user.load(std::memory_order_acquire) & kPlayDone) != 0;
}

}  // namespace

CWaveSound::CWaveSound() = default;

CWaveSound::~CWaveSound() { Destroy(); }

int CWaveSound::Load(const char* path) {
  // Earlier plays may still be reading the old samples, so they are stopped before anything is
  // replaced. A load that fails later leaves the sound without samples.
  Destroy();
  std::FILE* f = FOpenChecked(path, "rb");
  if (!f) return 0;
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  // A failed seek or tell leaves -1, which the header size test also catches.
  if (length < kWaveHeaderSize || length > INT32_MAX || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return 0;
  }
  auto bytes = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
  std::size_t got = std::fread(bytes.get(), 1, static_cast<std::size_t>(length), f);
  std::fclose(f);
  if (got != static_cast<std::size_t>(length)) return 0;
  const std::uint8_t* h = bytes.get();
  waveFormat_.formatTag = Read16(h + 20);
  waveFormat_.channels = Read16(h + 22);
  waveFormat_.samplesPerSec = Read32(h + 24);
  waveFormat_.avgBytesPerSec = Read32(h + 28);
  waveFormat_.blockAlign = Read16(h + 32);
  waveFormat_.bitsPerSample = Read16(h + 34);
  data_ = std::move(bytes);
  size_ = static_cast<std::int32_t>(length);
  path_ = path;
  return 1;
}

int CWaveSound::Open() {
  if (open_) return 1;
  // The format comes from Load, so there is nothing to open with before it.
  if (!data_) return 0;
  int devices = plat::WaveOutDeviceCount();
  for (int attempt = 0; attempt < devices; ++attempt) {
    outputHandle_ = plat::OpenWaveOut(waveFormat_, &WaveOutDone, path_.c_str());
    if (outputHandle_ != plat::kNoWaveOut) {
      open_ = 1;
      return 1;
    }
  }
  return 0;
}

void CWaveSound::Close() {
  if (!open_) return;
  // The reset in Stop needs the handle, so it comes before the close.
  if (!records_.empty()) Stop();
  plat::CloseWaveOut(outputHandle_);
  outputHandle_ = plat::kNoWaveOut;
  open_ = 0;
}

void CWaveSound::Destroy() {
  Close();
  // Nothing can be queued any more: the handle is gone.
  records_.clear();
  playRecord_ = nullptr;
  // Last, because the records point into these bytes.
  data_.reset();
  size_ = 0;
}

int CWaveSound::Play(int keep, int loop) {
  if (!open_ && !Open()) return 0;
  FreeDoneRecords();
  auto record = std::make_unique<plat::WaveBlock>();
  record->data = data_.get() + kWaveHeaderSize;
  // A file of 1044 bytes plays 1000; one of exactly 44 gives a block of length 0.
  record->length = static_cast<std::uint32_t>(size_ - kWaveHeaderSize);
  record->user.store((loop ? kPlayLoop : 0) | (keep ? kPlayKeep : 0), std::memory_order_relaxed);
  plat::WaveBlock* raw = record.get();
  // Owned before it is written: its completion may come at once.
  records_.push_back(std::move(record));
  if (!plat::WriteWaveOut(outputHandle_, raw)) {
    // The refused record is the last one, and playRecord_ still names the earlier play.
    records_.pop_back();
    return 0;
  }
  // An earlier record stays owned here until its own end or a stop.
  playRecord_ = raw;
  return 1;
}

// The time is counted in whole steps, so it can pass the limit: limit 250 with step 100 checks at
// 0, 100, 200 and 300, then gives 0. A limit of 0 checks once without sleeping.
int CWaveSound::Wait(int limit, int step) {
  FreeDoneRecords();
  if (!playRecord_) return 1;
  // A step of 0 would never bring waited up to the limit.
  if (step < 1) step = 1;
  for (int waited = 0;; waited += step) {
    if (IsDone(playRecord_)) {
      FreeRecord(playRecord_);
      return 1;
    }
    if (waited >= limit) return 0;
    plat::SleepMs(static_cast<std::uint32_t>(step));
  }
}

int CWaveSound::ReleaseIfDone() {
  // This already frees a finished play that was not kept, so the result for such a play is
  // normally 0.
  FreeDoneRecords();
  if (!playRecord_ || !IsDone(playRecord_)) return 0;
  FreeRecord(playRecord_);
  return 1;
}

int CWaveSound::Stop() {
  FreeDoneRecords();
  if (records_.empty()) return 1;
  // Done only: the completions the reset delivers then leave the records be.
  for (auto& record : records_) record->user.store(kPlayDone, std::memory_order_release);
  // The reset returns after every completion of the handle, queued or
  // running on the audio thread, so the records are free to go.
  bool reset = plat::ResetWaveOut(outputHandle_);
  records_.clear();
  playRecord_ = nullptr;
  return reset ? 1 : 0;
}

int CWaveSound::Delete(CWaveSound* sound) {
  if (!sound) return 0;
  sound->Destroy();
  delete sound;
  return 1;
}

// A done record goes unless it is both kept and current. Flags 6 (keep and done) stay on the
// current record but not on an older one, which Wait and ReleaseIfDone can no longer reach.
void CWaveSound::FreeDoneRecords() {
  for (auto it = records_.begin(); it != records_.end();) {
    plat::WaveBlock* record = it->get();
    std::uint32_t flags = record->user.load(std::memory_order_acquire);
    bool keptCurrent = record == playRecord_ && (flags & kPlayKeep);
    if ((flags & kPlayDone) && !keptCurrent) {
      if (record == playRecord_) playRecord_ = nullptr;
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
}

void CWaveSound::FreeRecord(plat::WaveBlock* record) {
  if (record == playRecord_) playRecord_ = nullptr;
  std::erase_if(records_, [record](const auto& owned) { return owned.get() == record; });
}

void WaveOutDone(plat::WaveOut handle, std::uint32_t message, plat::WaveBlock* record) {
  if (message != plat::kWaveMsgDone || !record) return;
  std::uint32_t flags = record->user.load(std::memory_order_acquire);
  // Stop has already marked the record, so a loop must not be queued again.
  if (flags & kPlayDone) return;
  // If the loop cannot be written again, control falls through and the record is marked done like
  // any other.
  if ((flags & kPlayLoop) && plat::WriteWaveOut(handle, record)) return;
  // Kept or not, the record is only marked: the window thread frees it.
  record->user.fetch_or(kPlayDone, std::memory_order_release);
}

int PlaySound(CWaveSound* sound, int mode) {
  if (!sound) return 0;
  switch (mode) {
    case 2:
      return sound->Play(0, 0);
    case 3:
      return sound->Play(0, 1);
    case 4:
      return sound->Stop();
    case 5:
      return sound->Play(1, 0);
    case 6:
      return sound->ReleaseIfDone();
    case 7:
      // The result is dropped, so a timeout also gives 1; the play then goes on and its record
      // stays for a later call.
      sound->Wait(kWaitLimitMs, kWaitStepMs);
      return 1;
    default:
      if (!sound->Play(1, 0)) return 0;
      sound->Wait(kWaitLimitMs, kWaitStepMs);
      return 1;
  }
}

}  // namespace orvel
