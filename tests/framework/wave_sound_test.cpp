// CWaveSound and the play modes, on the headless device in virtual time (a
// 250 ms sound unless said otherwise), and once on the SDL mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/wave_sound.h"
#include "platform/platform.h"
#include "platform/wave_device.h"
#include "tests/framework/sound_fixture.h"

namespace orvel {
namespace {

using test::WavFormat;
using Lines = std::vector<std::string>;

// The tests drive a sound through PlaySound modes or its own methods, move the clock with
// plat::SleepMs and then compare the device events that Log() and Events() return. Sound() hands
// over a sound that is already loaded and open, so a test that checks opening itself builds its
// own CWaveSound instead.
class WaveSoundTest : public test::SoundFixture {
 protected:
  // A loaded and opened sound of "s.wav".
  std::unique_ptr<CWaveSound> Sound(const WavFormat& format = {}) {
    WriteWav("s.wav", format);
    auto sound = std::make_unique<CWaveSound>();
    // ASSERT_EQ cannot stand here, since it returns without a value and this function must return
    // a sound. A failed load is recorded and the test goes on.
    EXPECT_EQ(sound->Load("s.wav"), 1);
    EXPECT_EQ(sound->Open(), 1);
    return sound;
  }
};

TEST_F(WaveSoundTest, LoadTakesTheFormatFromFixedOffsets) {
  WavFormat format;
  format.channels = 2;
  format.bits = 16;
  format.rate = 22050;
  format.frames = 10;
  std::string bytes = test::WavBytes(format);
  // The chunk structure is not looked at: a wrong chunk name changes nothing.
  bytes.replace(12, 4, "junk");
  dir_.Write("s.wav", bytes);
  CWaveSound sound;
  ASSERT_EQ(sound.Load("s.wav"), 1);
  // The 44 header bytes count as part of the size; 10 frames of 2 channels at 2 bytes each add the
  // 40.
  EXPECT_EQ(sound.GetSize(), 44 + 40);
  const plat::WaveFormat& f = sound.GetFormat();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 22050u);
  // 22050 frames a second times 4 bytes a frame.
  EXPECT_EQ(f.avgBytesPerSec, 88200u);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bitsPerSample, 16);
}

TEST_F(WaveSoundTest, LoadRefusesMissingAndShortFiles) {
  CWaveSound sound;
  EXPECT_EQ(sound.Load("none.wav"), 0);
  // One byte less than the 44-byte header.
  dir_.Write("short.wav", test::WavBytes({}).substr(0, 43));
  EXPECT_EQ(sound.Load("short.wav"), 0);
  // A refused load leaves nothing to open.
  EXPECT_EQ(sound.Open(), 0);
  // Exactly the header: a sound of no samples still plays (and ends).
  dir_.Write("empty.wav", test::WavBytes({}).substr(0, 44));
  ASSERT_EQ(sound.Load("empty.wav"), 1);
  // The sound was never opened here, so the "open" event comes from PlaySound itself. Mode 1
  // waits, so "done" is in the log before it returns.
  EXPECT_EQ(PlaySound(&sound, 1), 1);
  EXPECT_EQ(Log(), (Lines{"open empty.wav", "play empty.wav", "done empty.wav"}));
}

TEST_F(WaveSoundTest, OpenRefusesWhatIsNotPlainPcm) {
  struct Case {
    const char* what;
    WavFormat format;
  };
  // Every row differs from plain PCM in one respect. In the last one two 16-bit channels need 4
  // bytes a frame, but the header gives 2.
  std::vector<Case> cases = {
      {"not PCM", {3, 1, 8000, 16, 0, 10}},
      {"three channels", {1, 3, 8000, 16, 0, 10}},
      {"no channels", {1, 0, 8000, 16, 2, 10}},
      {"24 bits", {1, 1, 8000, 24, 0, 10}},
      {"rate 0", {1, 1, 0, 16, 0, 10}},
      {"block alignment", {1, 2, 8000, 16, 2, 10}},
  };
  for (const Case& c : cases) {
    WriteWav("bad.wav", c.format);
    CWaveSound sound;
    // Load takes such a header as it is; the format is judged in Open, so both results are
    // checked.
    ASSERT_EQ(sound.Load("bad.wav"), 1) << c.what;
    EXPECT_EQ(sound.Open(), 0) << c.what;
    EXPECT_EQ(sound.Play(0, 0), 0) << c.what;
    EXPECT_EQ(sound.RecordCount(), 0u) << c.what;
  }
  // The refusals happen before the device gets an open, so it logs no event.
  EXPECT_TRUE(Log().empty());
}

TEST_F(WaveSoundTest, PlayAndWaitModesBlockUntilTheEnd) {
  // 8 and -1 are not modes of their own and must act like the waiting modes 0 and 1.
  for (int mode : {0, 1, 8, -1}) {
    auto sound = Sound();
    // The virtual clock runs on from one mode to the next, so each wait is measured from its own
    // start.
    std::uint64_t start = plat::TickCountMs();
    EXPECT_EQ(PlaySound(sound.get(), mode), 1) << mode;
    // Done at 250 ms, seen at the check every 100 ms.
    EXPECT_EQ(plat::TickCountMs() - start, 300u) << mode;
    EXPECT_EQ(sound->RecordCount(), 0u) << mode;
  }
  EXPECT_EQ(Events("done").size(), 4u);
}

TEST_F(WaveSoundTest, BackgroundPlayFreesItselfAndLaterModesAreSafe) {
  auto sound = Sound();
  EXPECT_EQ(PlaySound(sound.get(), 2), 1);
  EXPECT_EQ(plat::TickCountMs(), 0u);
  EXPECT_EQ(PlaySound(sound.get(), 6), 0) << "still playing";
  // 249 ms and then 1 ms pin the end to exactly 250 ms: still playing just before it, done right
  // at it.
  plat::SleepMs(249);
  EXPECT_EQ(Log(), (Lines{"open s.wav", "play s.wav"}));
  plat::SleepMs(1);
  EXPECT_EQ(Log(), (Lines{"open s.wav", "play s.wav", "done s.wav"}));
  // After a finished fire-and-forget play the sound has no record left.
  EXPECT_EQ(PlaySound(sound.get(), 6), 0);
  EXPECT_EQ(PlaySound(sound.get(), 7), 1);
  EXPECT_EQ(plat::TickCountMs(), 250u) << "nothing to wait for";
  // A stop without records answers 1 and sends the device nothing, which the empty "stop" list
  // below confirms.
  EXPECT_EQ(PlaySound(sound.get(), 4), 1);
  EXPECT_EQ(sound->RecordCount(), 0u);
  EXPECT_EQ(Events("stop").size(), 0u);
}

TEST_F(WaveSoundTest, BackgroundPlaysOfOneSoundQueueOneAfterTheOther) {
  auto sound = Sound();
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  // The second play has its record while it is still queued. The two ends then fall at 250 and 500
  // ms.
  EXPECT_EQ(sound->RecordCount(), 2u);
  plat::SleepMs(250);
  EXPECT_EQ(Events("done").size(), 1u);
  plat::SleepMs(250);
  EXPECT_EQ(Events("done").size(), 2u);
  EXPECT_EQ(PlaySound(sound.get(), 7), 1);
  EXPECT_EQ(sound->RecordCount(), 0u);
}

TEST_F(WaveSoundTest, SoundsOfTwoHandlesPlayAtOnce) {
  WriteWav("a.wav");
  WriteWav("b.wav", {1, 1, 8000, 8, 0, 4000});  // 500 ms
  CWaveSound a, b;
  // Both loads must answer 1 for the sum to be 2.
  ASSERT_EQ(a.Load("a.wav") + b.Load("b.wav"), 2);
  ASSERT_EQ(PlaySound(&b, 2), 1);
  ASSERT_EQ(PlaySound(&a, 1), 1);  // waits for a alone
  // a ends at 250 ms and is seen at the 300 ms check; b runs to 500 ms, which the 200 ms sleep
  // below reaches exactly.
  EXPECT_EQ(plat::TickCountMs(), 300u);
  EXPECT_EQ(Events("done"), (Lines{"done a.wav"}));
  plat::SleepMs(200);
  EXPECT_EQ(Events("done"), (Lines{"done a.wav", "done b.wav"}));
}

TEST_F(WaveSoundTest, LoopedPlayRepeatsUntilStopped) {
  auto sound = Sound();
  ASSERT_EQ(PlaySound(sound.get(), 3), 1);
  // Past the fourth repeat at 1000 ms and short of the fifth at 1250 ms.
  plat::SleepMs(1100);
  EXPECT_EQ(Events("loop").size(), 4u);  // at 250, 500, 750, 1000
  EXPECT_EQ(Events("done").size(), 0u);
  EXPECT_EQ(PlaySound(sound.get(), 4), 1);
  EXPECT_EQ(sound->RecordCount(), 0u);
  // A loop that was still alive would add 20 repeats in these 5 seconds.
  plat::SleepMs(5000);
  Lines log = Log();
  // back() on an empty vector is undefined, so the test must end here if nothing was logged.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "stop s.wav");
  EXPECT_EQ(Events("loop").size(), 4u);
}

TEST_F(WaveSoundTest, WaitGivesUpAfterItsLimit) {
  auto sound = Sound();
  ASSERT_EQ(PlaySound(sound.get(), 3), 1);
  // The loop never ends by itself, so the wait uses up its whole 300 ms and answers 0.
  EXPECT_EQ(sound->Wait(300, 100), 0);
  EXPECT_EQ(plat::TickCountMs(), 300u);
  // Mode 7 answers 1 even when its 60 s pass.
  EXPECT_EQ(PlaySound(sound.get(), 7), 1);
  // The 300 ms of the first wait plus the 60000 ms of mode 7.
  EXPECT_EQ(plat::TickCountMs(), 60300u);
  EXPECT_EQ(PlaySound(sound.get(), 4), 1);
}

TEST_F(WaveSoundTest, KeptPlayIsReleasedOnlyOnceDone) {
  auto sound = Sound();
  ASSERT_EQ(PlaySound(sound.get(), 5), 1);
  // Mode 6 answers 0 while the play runs, 1 when it releases a finished record, and 0 again once
  // there is none left.
  EXPECT_EQ(PlaySound(sound.get(), 6), 0);
  plat::SleepMs(250);
  EXPECT_EQ(sound->RecordCount(), 1u) << "kept and marked done";
  EXPECT_EQ(PlaySound(sound.get(), 6), 1);
  EXPECT_EQ(sound->RecordCount(), 0u);
  EXPECT_EQ(PlaySound(sound.get(), 6), 0);

  ASSERT_EQ(PlaySound(sound.get(), 5), 1);
  std::uint64_t start = plat::TickCountMs();
  // Mode 7 releases a kept record too, after waiting for the first 100 ms check past the end.
  EXPECT_EQ(PlaySound(sound.get(), 7), 1);
  EXPECT_EQ(plat::TickCountMs() - start, 300u);
  EXPECT_EQ(sound->RecordCount(), 0u);
}

TEST_F(WaveSoundTest, StopAndDestroyAfterTheEndTouchNothingFreed) {
  auto sound = Sound();
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  // Queued behind the first play, this one ends at 500 ms, well within the sleep. Its record stays
  // until mode 4 takes it, which gives the one "stop" counted at the end.
  ASSERT_EQ(PlaySound(sound.get(), 5), 1);
  plat::SleepMs(1000);
  EXPECT_EQ(PlaySound(sound.get(), 4), 1);
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  plat::SleepMs(1000);
  EXPECT_EQ(PlaySound(sound.get(), 6), 0);
  EXPECT_EQ(PlaySound(sound.get(), 7), 1);
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  plat::SleepMs(1000);
  sound->Destroy();
  EXPECT_EQ(Log().back(), "close s.wav");
  EXPECT_EQ(Events("stop").size(), 1u) << "only the kept record needed a stop";
}

TEST_F(WaveSoundTest, DeletingAPlayingSoundStopsItFirst) {
  auto sound = Sound();
  ASSERT_EQ(PlaySound(sound.get(), 3), 1);
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  // Less than one length of the sound, so no "loop" event comes before the stop.
  plat::SleepMs(100);
  // release() gives up the unique_ptr's ownership; otherwise the sound would be destroyed a second
  // time at the end of the test. One stop covers both the loop and the play queued behind it.
  EXPECT_EQ(CWaveSound::Delete(sound.release()), 1);
  plat::SleepMs(1000);
  EXPECT_EQ(Log(), (Lines{"open s.wav", "play s.wav", "play s.wav", "stop s.wav", "close s.wav"}));
  EXPECT_EQ(CWaveSound::Delete(nullptr), 0);
  EXPECT_EQ(PlaySound(nullptr, 2), 0);
}

TEST_F(WaveSoundTest, PlayOpensTheHandleWhenNeeded) {
  WriteWav("s.wav");
  CWaveSound sound;
  ASSERT_EQ(sound.Load("s.wav"), 1);
  EXPECT_FALSE(sound.IsOpen());
  ASSERT_EQ(PlaySound(&sound, 2), 1);
  EXPECT_TRUE(sound.IsOpen());
  // Opening an open sound answers 1 without asking the device again, hence the single "open"
  // event.
  EXPECT_EQ(sound.Open(), 1);
  EXPECT_EQ(Events("open").size(), 1u);
}

// The real mixer and its audio thread (SDL's disk driver, real time): the
// records handed between the threads are freed safely in every order.
TEST_F(WaveSoundTest, SdlMixerStopAfterTheEndAndStopWhilePlaying) {
  // SDL reads these variables when its audio starts, so they must be set before the device is
  // made.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  std::string raw = dir_.path() + "/out.raw";
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  std::unique_ptr<plat::WaveDevice> device = plat::MakeSdlWaveDevice();
  if (!device) GTEST_SKIP() << "SDL audio cannot start here";
  // The device has to be in place before Sound() opens a handle on it.
  plat::UseWaveDevice(std::move(device));
  auto sound = Sound({1, 1, 8000, 8, 0, 800});  // 100 ms
  // Polls in real time, since the virtual clock does not drive this device. The 10 s limit turns a
  // play that never ends into a failure instead of a hang.
  auto realWait = [](const std::function<bool()>& ready) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  ASSERT_EQ(PlaySound(sound.get(), 5), 1);
  EXPECT_TRUE(realWait([&] { return sound->ReleaseIfDone() == 1; }));
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  ASSERT_EQ(PlaySound(sound.get(), 2), 1);
  // Mode 6 answers 0 both while these plays run and after they have freed themselves, so it is the
  // record count that ends the wait.
  EXPECT_TRUE(realWait([&] { return PlaySound(sound.get(), 6) == 0 && sound->RecordCount() == 0; }));
  EXPECT_EQ(PlaySound(sound.get(), 4), 1);
  ASSERT_EQ(PlaySound(sound.get(), 3), 1);
  // Long enough for about three rounds of the 100 ms sound; the 150 ms below add about one. Real
  // time is inexact, so the test asks for only two in all.
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(PlaySound(sound.get(), 4), 1);
  EXPECT_EQ(sound->RecordCount(), 0u);
  ASSERT_EQ(PlaySound(sound.get(), 3), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // Destroyed in the middle of a loop, while the audio thread is still running; the device is shut
  // down only afterwards.
  sound.reset();
  plat::ShutdownWaveOut();
  EXPECT_GE(Events("loop").size(), 2u);
}

}  // namespace
}  // namespace orvel
