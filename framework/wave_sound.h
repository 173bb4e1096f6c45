// One loaded .wav file with its own open wave-output handle, and the play
// modes the game uses to play it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvel {

// The flags of a play record's user word.
constexpr std::uint32_t kPlayLoop = 1;  // written again each time it ends
constexpr std::uint32_t kPlayKeep = 2;  // kept at its end and marked done
constexpr std::uint32_t kPlayDone = 4;

// The samples start after the canonical header.
constexpr std::int32_t kWaveHeaderSize = 44;

class CWaveSound {
 public:
  CWaveSound();
  ~CWaveSound();
  CWaveSound(const CWaveSound&) = delete;
  CWaveSound& operator=(const CWaveSound&) = delete;

  // Reads the whole file and takes the format from the header's fixed
  // offsets; 0 for a missing file or one shorter than the header.
  int Load(const char* path);
  // Opens the output handle (1 when already open); 0 without an output
  // device or for a format the output cannot play.
  int Open();
  // Stops whatever still plays, then closes the handle.
  void Close();
  // Closes and frees the samples.
  void Destroy();
  // Starts a play of the whole sample block; opens the handle when needed.
  int Play(int keep, int loop);
  // 1 when the current play record is done (it is released) or there is
  // none; 0 when limit milliseconds passed first. Sleeps step ms a check.
  int Wait(int limit, int step);
  // 1 when the current play record is done (it is released), else 0.
  int ReleaseIfDone();
  // Stops every play of the sound and releases the records; 1 with nothing
  // to stop, 0 when the output could not be reset.
  int Stop();
  // Destroys and deletes the sound: 1, or 0 for null.
  static int Delete(CWaveSound* sound);

  std::int32_t GetSize() const { return size_; }
  bool IsOpen() const { return open_ != 0; }
  const plat::WaveFormat& GetFormat() const { return waveFormat_; }
  const std::string& GetPath() const { return path_; }
  // Play records not yet released (in flight, or done and kept).
  std::size_t RecordCount() const { return records_.size(); }

 private:
  // Frees the records the completion has marked done, except a kept current
  // one, which waits for Wait, ReleaseIfDone or Stop. Records are freed here
  // on the window thread only, never by the completion callback.
  void FreeDoneRecords();
  void FreeRecord(plat::WaveBlock* record);

  std::unique_ptr<std::uint8_t[]> data_;
  std::int32_t size_ = 0;
  std::uint8_t open_ = 0;
  plat::WaveFormat waveFormat_;
  plat::WaveOut outputHandle_ = plat::kNoWaveOut;
  plat::WaveBlock* playRecord_ = nullptr;  // the latest play's record, one of records_
  std::vector<std::unique_ptr<plat::WaveBlock>> records_;
  std::string path_;
};

// The completion callback of every sound's output handle. Runs on the audio
// thread: it writes a looped record again or marks the record done.
void WaveOutDone(plat::WaveOut handle, std::uint32_t message, plat::WaveBlock* record);

// Plays a sound in one of the play modes: 2 background, 3 looped, 4 stop,
// 5 background and kept, 6 release a kept play if done, 7 wait for a kept
// play; any other mode plays and waits for the end (at most 60 s).
int PlaySound(CWaveSound* sound, int mode);

}  // namespace orvel
