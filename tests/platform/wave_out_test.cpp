// Wave output below the engine: the handle rules on the headless device in
// virtual time, the SDL mixer on SDL's disk driver in real time, and the
// silent device that stands in when no real device opens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/wave_device.h"
#include "tests/support/temp_dir.h"

namespace orvel::plat {
namespace {

WaveFormat Pcm(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate) {
  WaveFormat f;
  f.formatTag = kWaveFormatPcm;
  f.channels = channels;
  f.bitsPerSample = bits;
  f.samplesPerSec = rate;
  f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// What the callbacks saw, in order.
struct Seen {
  std::vector<std::pair<WaveBlock*, std::uint64_t>> done;  // block, time
  int rewrites = 0;  // written again from the callback
  int refused = 0;   // a write again that the handle refused
};
Seen gSeen;

void Record(WaveOut handle, std::uint32_t message, WaveBlock* block) {
  ASSERT_EQ(message, kWaveMsgDone);
  gSeen.done.push_back({block, TickCountMs()});
  // The user word counts the plays still wanted.
  if (block->user > 0) {
    --block->user;
    if (WriteWaveOut(handle, block))
      ++gSeen.rewrites;
    else
      ++gSeen.refused;
  }
}

class HeadlessWaveOut : public ::testing::Test {
 protected:
  void SetUp() override {
    OrvelHostOptions o{};
    o.headless = 1;
    log_ = dir_.path() + "/sound.log";
    o.soundLogFile = log_.c_str();
    Configure(&o);
    gSeen = {};
  }
  void TearDown() override { Shutdown(); }
  std::string Log() const { return dir_.Read("sound.log"); }

  test::TempDir dir_;
  std::string log_;
};

TEST_F(HeadlessWaveOut, OpensOnlyPlayablePcm) {
  struct Case {
    WaveFormat format;
    bool opens;
  } cases[] = {
      {Pcm(1, 8, 8000), true},
      {Pcm(2, 16, 44100), true},
      {Pcm(1, 16, 1), true},
      {Pcm(3, 16, 8000), false},
      {Pcm(0, 16, 8000), false},
      {Pcm(1, 24, 8000), false},
      {Pcm(1, 8, 0), false},
  };
  for (const Case& c : cases) {
    WaveOut h = OpenWaveOut(c.format, &Record, "x.wav");
    EXPECT_EQ(h != kNoWaveOut, c.opens) << c.format.channels << " " << c.format.bitsPerSample;
    if (h) CloseWaveOut(h);
  }
  WaveFormat notPcm = Pcm(1, 16, 8000);
  notPcm.formatTag = 3;
  EXPECT_EQ(OpenWaveOut(notPcm, &Record, "x.wav"), kNoWaveOut);
  WaveFormat badAlign = Pcm(2, 16, 8000);
  badAlign.blockAlign = 2;
  EXPECT_EQ(OpenWaveOut(badAlign, &Record, "x.wav"), kNoWaveOut);
  EXPECT_EQ(OpenWaveOut(Pcm(1, 8, 8000), nullptr, "x.wav"), kNoWaveOut);
}

TEST_F(HeadlessWaveOut, BlocksOfOneHandleQueueAndHandlesMix) {
  std::vector<std::uint8_t> samples(8000);  // 1 s at 8 kHz, 8 bits mono
  WaveOut a = OpenWaveOut(Pcm(1, 8, 8000), &Record, "a.wav");
  WaveOut b = OpenWaveOut(Pcm(1, 8, 8000), &Record, "b.wav");
  WaveBlock a1, a2, b1;
  for (WaveBlock* blk : {&a1, &a2, &b1}) {
    blk->data = samples.data();
    blk->length = blk == &b1 ? 4000 : 8000;
  }
  ASSERT_TRUE(WriteWaveOut(a, &a1));
  ASSERT_TRUE(WriteWaveOut(a, &a2));
  EXPECT_FALSE(WriteWaveOut(a, &a2)) << "a block already queued";
  ASSERT_TRUE(WriteWaveOut(b, &b1));
  SleepMs(999);
  EXPECT_EQ(gSeen.done.size(), 1u);
  SleepMs(5000);
  ASSERT_EQ(gSeen.done.size(), 3u);
  // Completions are delivered in the order of their ends, each at its time.
  EXPECT_EQ(gSeen.done[0].first, &b1);
  EXPECT_EQ(gSeen.done[1].first, &a1);
  EXPECT_EQ(gSeen.done[2].first, &a2);
  EXPECT_EQ(gSeen.done[0].second, 999u) << "delivered when the clock passes 500";
  EXPECT_EQ(TickCountMs(), 5999u);
  EXPECT_EQ(Log(), "open a.wav\nopen b.wav\nplay a.wav\nplay a.wav\nplay b.wav\ndone b.wav\n"
                   "done a.wav\ndone a.wav\n");
}

TEST_F(HeadlessWaveOut, RewriteFromTheCallbackPlaysOnWithoutAGap) {
  std::vector<std::uint8_t> samples(800);  // 100 ms
  WaveOut h = OpenWaveOut(Pcm(1, 8, 8000), &Record, "loop.wav");
  WaveBlock blk;
  blk.data = samples.data();
  blk.length = 800;
  blk.user = 3;  // three more plays
  ASSERT_TRUE(WriteWaveOut(h, &blk));
  // One jump of the clock covers the repeats ending at 100, 200 and 300:
  // each is timed from the end before it, not from the jump.
  SleepMs(350);
  EXPECT_EQ(gSeen.done.size(), 3u);
  SleepMs(49);
  EXPECT_EQ(gSeen.done.size(), 3u);
  SleepMs(1);
  EXPECT_EQ(gSeen.done.size(), 4u);
  EXPECT_EQ(gSeen.rewrites, 3);
  EXPECT_EQ(Log(), "open loop.wav\nplay loop.wav\nloop loop.wav\nloop loop.wav\nloop loop.wav\n"
                   "done loop.wav\n");
}

TEST_F(HeadlessWaveOut, ResetDeliversQueuedBlocksAtOnceAndRefusesRewrites) {
  std::vector<std::uint8_t> samples(8000);
  WaveOut h = OpenWaveOut(Pcm(1, 8, 8000), &Record, "r.wav");
  WaveBlock b1, b2;
  b1.data = b2.data = samples.data();
  b1.length = b2.length = 8000;
  b1.user = 5;  // would loop, but a reset refuses the write
  ASSERT_TRUE(WriteWaveOut(h, &b1));
  ASSERT_TRUE(WriteWaveOut(h, &b2));
  EXPECT_TRUE(ResetWaveOut(h));
  EXPECT_EQ(gSeen.refused, 1);
  ASSERT_EQ(gSeen.done.size(), 2u);
  EXPECT_EQ(gSeen.done[0].second, 0u);
  SleepMs(10000);
  EXPECT_EQ(gSeen.done.size(), 2u) << "nothing completes after a reset";
  EXPECT_TRUE(CloseWaveOut(h));
  EXPECT_FALSE(WriteWaveOut(h, &b2));
  EXPECT_FALSE(ResetWaveOut(h));
  EXPECT_FALSE(CloseWaveOut(h));
  EXPECT_EQ(Log(), "open r.wav\nplay r.wav\nplay r.wav\nstop r.wav\nclose r.wav\n");
}

TEST_F(HeadlessWaveOut, CloseStopsWhatStillPlays) {
  std::vector<std::uint8_t> samples(8000);
  WaveOut h = OpenWaveOut(Pcm(1, 8, 8000), &Record, "c.wav");
  WaveBlock blk;
  blk.data = samples.data();
  blk.length = 8000;
  ASSERT_TRUE(WriteWaveOut(h, &blk));
  EXPECT_TRUE(CloseWaveOut(h));
  EXPECT_EQ(gSeen.done.size(), 1u);
  EXPECT_EQ(Log(), "open c.wav\nplay c.wav\nstop c.wav\nclose c.wav\n");
}

// --- the SDL mixer --------------------------------------------------------------

std::atomic<int> gSdlDone{0};
std::atomic<bool> gOnOtherThread{false};
std::thread::id gMainThread;

void SdlRecord(WaveOut handle, std::uint32_t, WaveBlock* block) {
  if (std::this_thread::get_id() != gMainThread) gOnOtherThread = true;
  // A plain word written here and read by the test after the reset: the
  // wave lock orders the two.
  std::uint32_t left = block->user.load();
  if (left > 0) {
    block->user.store(left - 1);
    if (WriteWaveOut(handle, block)) return;
  }
  gSdlDone.fetch_add(1);
}

bool WaitFor(const std::function<bool()>& ready) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SdlWaveOut, PlaysToTheEndMixedAndCallsBackOnTheAudioThread) {
  test::TempDir dir;
  std::string raw = dir.path() + "/out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  gMainThread = std::this_thread::get_id();
  std::unique_ptr<WaveDevice> device = MakeSdlWaveDevice();
  if (!device) GTEST_SKIP() << "SDL audio cannot start here";
  UseWaveDevice(std::move(device));
  ASSERT_GE(WaveOutDeviceCount(), 1);

  // A 200 ms tone at 22050 Hz, 16-bit mono, and an 8-bit stereo one at
  // 11025 Hz: both converted to the device's format and mixed.
  std::vector<std::int16_t> tone(4410);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
  std::vector<std::uint8_t> buzz(2 * 2205, 200);
  WaveOut a = OpenWaveOut(Pcm(1, 16, 22050), &SdlRecord, "tone.wav");
  WaveOut b = OpenWaveOut(Pcm(2, 8, 11025), &SdlRecord, "buzz.wav");
  ASSERT_NE(a, kNoWaveOut);
  ASSERT_NE(b, kNoWaveOut);
  WaveBlock ta, tb;
  ta.data = reinterpret_cast<const std::uint8_t*>(tone.data());
  ta.length = static_cast<std::uint32_t>(tone.size() * 2);
  tb.data = buzz.data();
  tb.length = static_cast<std::uint32_t>(buzz.size());
  ta.user = 1;  // played twice: once more from the audio thread
  ASSERT_TRUE(WriteWaveOut(a, &ta));
  ASSERT_TRUE(WriteWaveOut(b, &tb));
  ASSERT_TRUE(WaitFor([] { return gSdlDone.load() == 2; }));
  EXPECT_TRUE(gOnOtherThread.load());
  EXPECT_EQ(ta.user.load(), 0u);

  // A loop that never ends by itself stops on a reset, after which its block
  // may be freed at once.
  auto loop = std::make_unique<WaveBlock>();
  loop->data = ta.data;
  loop->length = 441 * 2;  // 20 ms
  loop->user = 1000000;
  ASSERT_TRUE(WriteWaveOut(a, loop.get()));
  ASSERT_TRUE(WaitFor([&] { return loop->user.load() < 999995u; }));
  EXPECT_TRUE(ResetWaveOut(a));
  loop.reset();
  EXPECT_TRUE(CloseWaveOut(a));
  EXPECT_TRUE(CloseWaveOut(b));
  ShutdownWaveOut();

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (std::abs(static_cast<std::int16_t>((bytes[i] & 0xFF) | (bytes[i + 1] << 8))) > 1000) ++loud;
  EXPECT_GT(loud, 4000u) << "the tones reached the device";
}

// --- the silent device ------------------------------------------------------

TEST(SilentWaveOut, BlocksTakeTheirTimeAndCompleteOnItsOwnThread) {
  gSdlDone = 0;
  gOnOtherThread = false;
  gMainThread = std::this_thread::get_id();
  UseWaveDevice(MakeSilentWaveDevice());
  ASSERT_EQ(WaveOutDeviceCount(), 1);
  // 150 ms of 8-bit mono at 8000 Hz, played twice (once more from its own
  // completion): about 300 ms before the second completion.
  std::vector<std::uint8_t> samples(1200, 128);
  WaveOut h = OpenWaveOut(Pcm(1, 8, 8000), &SdlRecord, "quiet.wav");
  ASSERT_NE(h, kNoWaveOut);
  WaveBlock blk;
  blk.data = samples.data();
  blk.length = static_cast<std::uint32_t>(samples.size());
  blk.user = 1;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WriteWaveOut(h, &blk));
  EXPECT_EQ(gSdlDone.load(), 0) << "nothing ends at once";
  ASSERT_TRUE(WaitFor([] { return gSdlDone.load() == 1; }));
  // The device's clock counts whole milliseconds, so a block written late in
  // one may end up to a millisecond short of its length.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(299));
  EXPECT_TRUE(gOnOtherThread.load());
  EXPECT_EQ(blk.user.load(), 0u);

  // A loop runs until a reset, after which its block may go at once.
  auto loop = std::make_unique<WaveBlock>();
  loop->data = samples.data();
  loop->length = 80;  // 10 ms
  loop->user = 1000000;
  ASSERT_TRUE(WriteWaveOut(h, loop.get()));
  ASSERT_TRUE(WaitFor([&] { return loop->user.load() < 999997u; }));
  EXPECT_TRUE(ResetWaveOut(h));
  loop.reset();
  EXPECT_TRUE(CloseWaveOut(h));
  ShutdownWaveOut();
}

}  // namespace
}  // namespace orvel::plat
