// Sound sets read from SSET.dat, against the headless sound log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound_set.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "framework/wave_sound.h"
#include "platform/platform.h"
#include "tests/framework/sound_fixture.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Wave files have to be written before Read, because the set opens its sounds while it loads.
class SoundSetTest : public test::SoundFixture {
 protected:
  void Wavs(std::initializer_list<int> ids) {
    for (int id : ids) WriteWav("DATA1/" + std::to_string(id) + ".wav");
  }
  // Stores the text as DATA1/SSET.dat and loads it. The caller owns the set and frees it with
  // DeleteSoundSet; a refused file gives null.
  CVPIList* Read(const std::string& sset) {
    dir_.Write("DATA1/SSET.dat", sset);
    return LoadDataSoundSet(1);
  }
  // The ids of the set's filled slots, in slot order.
  static std::vector<int> Ids(const CVPIList* set) {
    std::vector<int> ids;
    for (int i = 0; i < set->GetCount(); ++i)
      if (set->GetAt(i)) ids.push_back(set->GetIDAt(i));
    return ids;
  }
};

// Each case compares the filled slots, the files opened and the lines printed. A refused set can
// still have opened files: with 4.wav missing, "S: 2 4" opens 2 and 3 before it fails, and the
// whole set is dropped.
TEST_F(SoundSetTest, LinesOfTheFile) {
  struct Case {
    const char* what;
    const char* sset;
    bool loads;
    std::vector<int> ids;   // filled slots in order
    Lines opened;           // wave files opened
    Lines printed;
  };
  // Ids are 16-bit, so the range 65534 to 70000 ends at 65535. In a set of size 2 the third sound
  // goes back to the first slot, which gives the order {3, 2}. An id that cannot be read skips its
  // line, while a faulty alias or size refuses the set.
  const std::vector<Case> cases = {
      {"range", "SS: 8\nS: 3 5\n", true, {3, 4, 5},
       {"open DATA1\\3.wav", "open DATA1\\4.wav", "open DATA1\\5.wav"}, {}},
      {"range backwards", "SS: 8\nS: 5 3\n", true, {}, {}, {}},
      {"single ids, comments, unknown lines",
       "QUILLBARROW977\n# S: 4\nSS: 8\n#\nS: 2   \nFOO: 3\nS: 4\r\n", true, {2, 4},
       {"open DATA1\\2.wav", "open DATA1\\4.wav"}, {}},
      {"a last id that is no number", "SS: 8\nS: 4 x\n", true, {}, {}, {}},
      {"an id that cannot be read", "SS: 8\nS: x 3\nS: -1\nS: 70000\nS:\nS: 2\n", true, {2},
       {"open DATA1\\2.wav"}, {}},
      {"a range ending at the last id", "SS: 4\nS: 65534 70000\n", true, {65534, 65535},
       {"open DATA1\\65534.wav", "open DATA1\\65535.wav"}, {}},
      {"ring overwrite", "SS: 2\nS: 1\nS: 2\nS: 3\n", true, {3, 2},
       {"open DATA1\\1.wav", "open DATA1\\2.wav", "open DATA1\\3.wav"}, {}},
      {"alias", "SS: 8\nS: 2\nALIAS: 7 2\n", true, {2, 7}, {"open DATA1\\2.wav"}, {}},
      {"alias before its target", "SS: 8\nALIAS: 7 2\nS: 2\n", false, {}, {},
       {"ERROR (LoadCreateSoundSet, Alias): Could not get target 2 for alias 7"}},
      {"alias with one number", "SS: 8\nS: 2\nALIAS: 7\n", false, {}, {"open DATA1\\2.wav"},
       {"ERROR (LoadCreateSoundSet, Alias): Argument underrun"}},
      {"alias without a set", "ALIAS: 7 2\n", false, {}, {},
       {"ERROR (LoadCreateSoundSet, Alias): The soundset has not been created"}},
      // A set that cannot be read is dropped without a line of its own.
      {"a missing file", "SS: 8\nS: 1\nS: 2 4\n", false, {},
       {"open DATA1\\1.wav", "open DATA1\\2.wav", "open DATA1\\3.wav"}, {}},
      {"a sound before the size", "S: 1\nSS: 8\n", false, {}, {}, {}},
      {"size 0", "SS: 0\n", false, {}, {}, {}},
      {"negative size", "SS: -3\n", false, {}, {}, {}},
      {"a size past the 16-bit ids", "SS: 2000000000\n", false, {}, {}, {}},
      {"size that is no number", "SS: many\n", false, {}, {}, {}},
      {"no size line", "# nothing\n", false, {}, {}, {}},
      {"a second size line starts again", "SS: 4\nS: 1\nSS: 4\nS: 2\n", true, {2},
       {"open DATA1\\1.wav", "open DATA1\\2.wav"}, {}},
  };
  Wavs({1, 2, 3, 5, 65534, 65535});
  WriteWav("DATA1/4.wav");
  for (const Case& c : cases) {
    plat::Shutdown();  // a fresh sound log per case
    OrvelHostOptions o{};
    o.headless = 1;
    o.soundLogFile = logPath_.c_str();
    plat::Configure(&o);
    // Chosen by the case's name, so the two strings must stay equal; 4.wav is written again at the
    // end of each pass.
    if (std::string(c.what) == "a missing file") std::remove((dir_.path() + "/DATA1/4.wav").c_str());
    CVPIList* set = Read(c.sset);
    EXPECT_EQ(set != nullptr, c.loads) << c.what;
    if (set) {
      EXPECT_EQ(Ids(set), c.ids) << c.what;
    }
    EXPECT_EQ(Events("open"), c.opened) << c.what;
    // Taking the lines also empties the store, so a case sees only its own output.
    EXPECT_EQ(TakeCapturedLines(), c.printed) << c.what;
    // The set is null for refused cases, which DeleteSoundSet accepts.
    DeleteSoundSet(set);
    // Every sound opened was closed once, and nothing else was.
    Lines closed = Events("close");
    // Holds for refused sets too: whatever the loader opened before the fault, it has closed
    // itself.
    EXPECT_EQ(closed.size(), c.opened.size()) << c.what;
    WriteWav("DATA1/4.wav");
  }
}

TEST_F(SoundSetTest, MissingFileGivesNoSet) {
  // The working folder is new and holds no SSET.dat yet.
  EXPECT_EQ(LoadDataSoundSet(1), nullptr);
  EXPECT_EQ(LoadCreateSoundSet(nullptr, "SSET.dat"), nullptr);
}

TEST_F(SoundSetTest, RingOverwriteDestroysTheSoundItReplaces) {
  Wavs({1, 2, 3});
  CVPIList* set = Read("SS: 2\nS: 1\nS: 2\nS: 3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(GetSoundByID(set, 1), nullptr);
  ASSERT_NE(GetSoundByID(set, 3), nullptr);
  EXPECT_EQ(GetSoundByID(set, 3)->GetPath(), "DATA1\\3.wav");
  // The replacement is opened first; only then is the overwritten sound closed.
  EXPECT_EQ(Log(), (Lines{"open DATA1\\1.wav", "open DATA1\\2.wav", "open DATA1\\3.wav",
                          "close DATA1\\1.wav"}));
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, RingOverwriteOfAnAliasedSoundKeepsIt) {
  Wavs({1, 3});
  // Id 1 takes the first slot and alias 5 the second, so id 3 overwrites id 1. The sound stays
  // reachable through 5 and must not be freed.
  CVPIList* set = Read("SS: 2\nS: 1\nALIAS: 5 1\nS: 3\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(GetSoundByID(set, 1), nullptr);
  EXPECT_NE(GetSoundByID(set, 5), nullptr);
  EXPECT_EQ(Events("close").size(), 0u);
  DeleteSoundSet(set);
  // The two closes are 1.wav, kept alive by its alias, and 3.wav.
  EXPECT_EQ(Events("close").size(), 2u);
}

TEST_F(SoundSetTest, DeletingASetDestroysAnAliasedSoundOnce) {
  Wavs({2, 3});
  // Ids 2, 7 and 8 share one object. Deleting slot by slot without checking for that would free it
  // three times.
  CVPIList* set = Read("SS: 8\nS: 2 3\nALIAS: 7 2\nALIAS: 8 2\n");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(GetSoundByID(set, 7), GetSoundByID(set, 2));
  DeleteSoundSet(set);
  EXPECT_EQ(Events("close"), (Lines{"close DATA1\\2.wav", "close DATA1\\3.wav"}));
  EXPECT_TRUE(TakeCapturedLines().empty());
  DeleteSoundSet(nullptr);
}

TEST_F(SoundSetTest, DeleteSoundByIdEmptiesEveryIdOfTheSound) {
  Wavs({2, 3});
  CVPIList* set = Read("SS: 8\nS: 2 3\nALIAS: 7 2\n");
  ASSERT_NE(set, nullptr);
  // Id 0, an id that is not in the set and a null set all return 0 and delete nothing.
  EXPECT_EQ(DeleteSoundByID(set, 0), 0);
  EXPECT_EQ(DeleteSoundByID(set, 9), 0);
  EXPECT_EQ(DeleteSoundByID(nullptr, 2), 0);
  // Deleting through the alias also empties id 2, which would otherwise point at a freed sound.
  EXPECT_EQ(DeleteSoundByID(set, 7), 1);
  EXPECT_EQ(GetSoundByID(set, 2), nullptr);
  EXPECT_EQ(GetSoundByID(set, 7), nullptr);
  EXPECT_NE(GetSoundByID(set, 3), nullptr);
  EXPECT_EQ(Events("close"), (Lines{"close DATA1\\2.wav"}));
  // A script may load the id again.
  EXPECT_EQ(LoadSoundIntoSet(set, 2, "DATA1"), 1);
  // No 4.wav was written, so this load fails.
  EXPECT_EQ(LoadSoundIntoSet(set, 4, "DATA1"), 0);
  EXPECT_NE(GetSoundByID(set, 2), nullptr);
  DeleteSoundSet(set);
  // Three closes in all: the first 2.wav, its reload, and 3.wav.
  EXPECT_EQ(Events("close").size(), 3u);
}

TEST_F(SoundSetTest, DeletingAPlayingSoundStopsItBeforeFreeing) {
  Wavs({2});
  CVPIList* set = Read("SS: 8\nS: 2\n");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(PlaySoundByID(set, 2, 3), 1);
  // The default wave lasts 2000 / 8000 s = 250 ms, so the deletion comes well after one pass of
  // it.
  plat::SleepMs(600);
  EXPECT_EQ(DeleteSoundByID(set, 2), 1);
  // Time runs on so that a sound still playing after its deletion would log something behind the
  // close and fail the checks below.
  plat::SleepMs(1000);
  Lines log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "stop DATA1\\2.wav");
  EXPECT_EQ(log.back(), "close DATA1\\2.wav");
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, PlayByIdAndByObject) {
  Wavs({2});
  CVPIList* set = Read("SS: 8\nS: 2\nALIAS: 7 2\n");
  ASSERT_NE(set, nullptr);
  // Id 0 stands for no sound and counts as success, as does a null object; a null set or an
  // unknown id is a failure.
  EXPECT_EQ(PlaySoundByID(set, 0, 1), 1);
  EXPECT_EQ(PlaySoundByID(nullptr, 2, 1), 0);
  EXPECT_EQ(PlaySoundByID(set, 9, 1), 0);
  EXPECT_EQ(PlaySoundObj(nullptr, 1), 1);
  EXPECT_EQ(GetSoundByID(set, 0), nullptr);
  EXPECT_EQ(GetSoundByID(nullptr, 2), nullptr);
  EXPECT_EQ(Events("play").size(), 0u);
  EXPECT_EQ(PlaySoundByID(set, 7, 1), 1);
  // Mode 1 waits for the end: the 250 ms wave takes 300 ms on the virtual clock, which started at
  // 0.
  EXPECT_EQ(plat::TickCountMs(), 300u);
  EXPECT_EQ(PlaySoundObj(GetSoundByID(set, 2), 2), 1);
  EXPECT_EQ(Events("play"), (Lines{"play DATA1\\2.wav", "play DATA1\\2.wav"}));
  DeleteSoundSet(set);
}

TEST_F(SoundSetTest, DemoSoundsLoadAndPlay) {
  // These are the sounds in the source tree's data folder, not files written by the test.
  std::string data = std::string(ORVEL_TEST_DATA) + "/../../data/DATA1";
  CVPIList* set = LoadCreateSoundSet(data.c_str(), "SSET.dat");
  ASSERT_NE(set, nullptr);
  for (int id : {1, 2, 3}) {
    CWaveSound* sound = GetSoundByID(set, static_cast<std::uint16_t>(id));
    ASSERT_NE(sound, nullptr) << id;
    EXPECT_GT(sound->GetSize(), 1000) << id;
    std::uint64_t start = plat::TickCountMs();
    EXPECT_EQ(PlaySound(sound, 1), 1);
    std::uint64_t took = plat::TickCountMs() - start;
    // Only bounds are checked, so a demo sound can be replaced by another that plays for 0.1 to
    // 1.5 seconds.
    EXPECT_GE(took, 100u) << id;
    EXPECT_LE(took, 1500u) << id;
  }
  DeleteSoundSet(set);
}

}  // namespace
}  // namespace orvel
