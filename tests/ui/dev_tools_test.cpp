// The strip tool's line rules and the conversation count's lists and files,
// called directly in a fresh working folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "tests/support/temp_dir.h"
#include "ui/dev_tools.h"
#include "world/creature.h"
#include "world/def_records.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// One run of the strip: the source's bytes with either the exact bytes expected in the destination
// or the one line expected on failure. The source is a std::string so that a case can begin with a
// NUL byte.
struct StripCase {
  const char* name;
  std::string source;
  std::string stripped;  // empty: the strip fails
  // This pointer alone picks the branch the loop checks. A failing case must set it, since an
  // empty stripped text by itself would be checked as a strip that succeeds with an empty result.
  const char* error;     // the failure line, or null
};

TEST(StripTextFile, KeepsTextLinesAndDropsBlanksCommentsAndBlocks) {
  // The lengths near 4096 sit on both sides of the limit: 4094 characters, a line feed and an end
  // mark make 4096 and pass, 4095 make 4097 and fail, while an unended last line of 4095 needs
  // only the end mark and passes.
  const StripCase cases[] = {
      {"crlf file", "A: 1\r\n\r\n# note\r\nB: 2\r\n/* block\r\nC: 3\r\n*/ end\r\nD: 4\r\n",
       "A: 1\nB: 2\nD: 4\n", nullptr},
      {"bare line feeds", "A: 1\n\n\n#x\nB: 2\n\n", "A: 1\nB: 2\n", nullptr},
      {"last line without an end", "A: 1\nB: 2", "A: 1\nB: 2", nullptr},
      {"closing mark outside a block is dropped", "*/ stray\nA: 1\n", "A: 1\n", nullptr},
      {"hash inside text is kept", "A: #1\n  # indented\n", "A: #1\n  # indented\n", nullptr},
      {"lone cr lines", "A\r\n\r\n\r\nB\r\n", "A\nB\n", nullptr},
      {"unclosed block drops the rest", "A\n/*\nB\nC\n", "A\n", nullptr},
      {"empty file", "", "", "ERROR (StripTextFile): No data read from line"},
      {"leading line feed", "\nA\n", "", "ERROR (StripTextFile): No data read from line"},
      {"nul first", std::string("\0x\n", 3), "", "ERROR (StripTextFile): Line length is 0"},
      // The line buffer (4096) holds a line, its line end and its end mark;
      // a last line without a line feed gets no line end, so one more fits.
      {"4094 and a line feed", std::string(4094, 'a') + "\nB\n", std::string(4094, 'a') + "\nB\n", nullptr},
      {"4095 and a line feed", "A\n" + std::string(4095, 'a') + "\n", "",
       "ERROR (StripTextFile): Line longer than 4094 characters"},
      {"4096 and a line feed", "A\n" + std::string(4096, 'a') + "\nB\n", "",
       "ERROR (StripTextFile): Line longer than 4094 characters"},
      {"4093 and cr lf", std::string(4093, 'a') + "\r\n", std::string(4093, 'a') + "\n", nullptr},
      // Its CR becomes its line end, in the same place.
      {"4094 and cr lf", std::string(4094, 'a') + "\r\nB", std::string(4094, 'a') + "\nB", nullptr},
      {"4095 and cr lf", std::string(4095, 'a') + "\r\n", "",
       "ERROR (StripTextFile): Line longer than 4095 characters"},
      {"last line of 4094", "A\n" + std::string(4094, 'b'), "A\n" + std::string(4094, 'b'), nullptr},
      {"last line of 4095", "A\n" + std::string(4095, 'b'), "A\n" + std::string(4095, 'b'), nullptr},
      {"whole file of 4095", std::string(4095, 'b'), std::string(4095, 'b'), nullptr},
      {"last line of 4096", "A\n" + std::string(4096, 'b'), "",
       "ERROR (StripTextFile): Line longer than 4095 characters"},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.Write("in.dat", c.source);
    // Known text in the destination shows a failure that cut or replaced it, and makes a success
    // replace a file that is already there.
    dir.Write("out.dat", "previous\n");
    TakeCapturedLines();
    const int ok = StripTextFile("in.dat", "out.dat");
    if (c.error) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(TakeCapturedLines(), Lines{c.error});
      // A failed strip leaves the earlier destination as it was.
      EXPECT_EQ(dir.Read("out.dat"), "previous\n");
    } else {
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(dir.Read("out.dat"), c.stripped);
      EXPECT_EQ(TakeCapturedLines(), Lines{});
    }
    EXPECT_FALSE(dir.Exists("out.dat.tmp"));
  }
}

TEST(StripTextFile, RefusesToWriteOntoItsOwnSource) {
  test::TempDir dir;
  dir.Write("src/a.dat", "# note\nA: 1\n");
  TakeCapturedLines();
  // The paths differ as text but name one file, so comparing the two strings would not be enough
  // to refuse this.
  EXPECT_EQ(StripTextFile("src/a.dat", "src/./a.dat"), 0);
  EXPECT_EQ(TakeCapturedLines(),
            Lines{"ERROR (StripTextFile): Source and destination are the same file: src/./a.dat"});
  EXPECT_EQ(dir.Read("src/a.dat"), "# note\nA: 1\n");
  EXPECT_EQ(StripTextFile("missing.dat", "out.dat"), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (StripTextFile): Could not open file: missing.dat"});
}

TEST(StripTextFile, ASourceThatNeverEndsFailsAtItsFirstLine) {
  // The zero device, read only: a line of NULs that never ends.
  test::TempDir dir;
  TakeCapturedLines();
  // A strip that read its whole source before checking would never return from this call. The
  // first line starts with a NUL, so its length counts as 0 and the failure comes at once.
  EXPECT_EQ(StripTextFile("/dev/zero", "out.dat"), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (StripTextFile): Line length is 0"});
  EXPECT_FALSE(dir.Exists("out.dat"));
  EXPECT_FALSE(dir.Exists("out.dat.tmp"));
}

// A destination the author names that is no plain file (a folder, a link,
// a pipe) is refused and stays as it is, never replaced by the stripped file.
TEST(StripTextFile, RefusesADestinationThatIsNoPlainFile) {
  test::TempDir dir;
  dir.Write("in.dat", "A: 1\n");
  dir.Write("elsewhere/victim", "untouched");
  dir.Write("folder.dat/mine", "mine");
  ASSERT_EQ(symlink((dir.path() + "/elsewhere/victim").c_str(), "link.dat"), 0);
  // Opening a pipe for writing normally waits for a reader, and there is none here, so a strip
  // that simply opened its target would hang the test.
  ASSERT_EQ(mkfifo("pipe.dat", 0644), 0);
  for (const char* target : {"folder.dat", "link.dat", "pipe.dat"}) {
    SCOPED_TRACE(target);
    TakeCapturedLines();
    EXPECT_EQ(StripTextFile("in.dat", target), 0);
    EXPECT_EQ(TakeCapturedLines(), Lines{std::string("ERROR (StripTextFile): Could not open file: ") + target});
    EXPECT_FALSE(dir.Exists(std::string(target) + ".tmp"));
  }
  struct stat st;
  EXPECT_EQ(dir.Read("folder.dat/mine"), "mine");
  // lstat looks at the entry itself. stat would follow the link to the victim and could not tell a
  // link that was kept from a plain file put in its place.
  EXPECT_TRUE(lstat("link.dat", &st) == 0 && S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("elsewhere/victim"), "untouched");
  EXPECT_TRUE(lstat("pipe.dat", &st) == 0 && S_ISFIFO(st.st_mode));
}

TEST(StripTextFileDir, StripsOnlyDatFilesAndCountsThem) {
  test::TempDir dir;
  dir.Write("src/a.dat", "A\n\n#c\n");
  dir.Write("src/b.dat", "B\r\n");
  dir.Write("src/notes.txt", "# keep\n");
  dir.Write("src/c.dat.bak", "x\n");
  dir.Write("dst/.keep", "");
  int count = -1;
  TakeCapturedLines();
  ASSERT_EQ(StripTextFileDir("src", "dst", &count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(dir.Read("dst/a.dat"), "A\n");
  EXPECT_EQ(dir.Read("dst/b.dat"), "B\n");
  EXPECT_FALSE(dir.Exists("dst/notes.txt"));
  EXPECT_FALSE(dir.Exists("dst/c.dat.bak"));
  // Four lines against a count of 2: the entries that are passed over are named too.
  EXPECT_EQ(TakeCapturedLines().size(), 4u);  // each entry's name
  EXPECT_EQ(StripTextFileDir("nowhere", "dst", &count), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (StripTextFileDir): Directory does not exist: nowhere"});
}

TEST(VFDisplayConfig, RefusesAPlaceTooFarToScale) {
  test::TempDir dir;
  TakeCapturedLines();
  // Each text puts one coordinate far out, one positive and one negative, and leaves the other at
  // 0, so each axis is tried by itself.
  for (const char* pos : {"POS: 1000000000 0\n", "POS: 0 -1000000000\n"}) {
    SCOPED_TRACE(pos);
    dir.Write("DATA1/VFDisplay.cfg", std::string("SIZE: 4 4\n") + pos);
    EXPECT_EQ(LoadVFDisplayConfig(1, 0), 0);
  }
  TakeCapturedLines();
}

TEST(ConvCountResultList, GrowsByThirtyTwoAndRefusesBadSizes) {
  CGConvCountResultList list;
  TakeCapturedLines();
  EXPECT_EQ(list.Init(0), 0);
  EXPECT_EQ(list.Init(70000), 0);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"ERROR (CGConvCountResultList::Init): Invalid list size 0",
                   "ERROR (CGConvCountResultList::Init): Could not allocate list element size 70000"}));
  // Room for two, so ids 7 and 9 fill the list and the new id 12 forces the growth: 2 + 32 = 34.
  ASSERT_EQ(list.Init(2), 1);
  list.FindOrAdd(7)->count = 3;
  list.FindOrAdd(9)->count = 1;
  EXPECT_EQ(list.FindOrAdd(7)->count, 3);
  auto* third = list.FindOrAdd(12);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(list.Capacity(), 34);
  EXPECT_EQ(third->id, 12);
  EXPECT_EQ(list.Find(9)->count, 1);
  EXPECT_EQ(list.Find(5), nullptr);
}

// Creatures of one map: definition 7 three times, 12 once, 8 has nothing to say.
class ConvCount : public testing::Test {
 protected:
  void SetUp() override {
    defs_[0].id = 7;
    defs_[0].cConv = 3;
    defs_[1].id = 12;
    // Having a store is enough to be counted: cConv is not set here, and 12 still appears in the
    // results below.
    defs_[1].store = 1;
    defs_[2].id = 8;
    // Index into defs_ for each creature, with -1 for one that has no definition and must be
    // stepped over. The six give id 7 for creatures 1, 2 and 5, id 12 for creature 3 and id 8 for
    // creature 6.
    const int uses[] = {0, 0, 1, -1, 0, 2};
    creatures_.Init(8);
    for (int i = 0; i < 6; ++i) {
      made_[i].npcDef = uses[i] < 0 ? nullptr : &defs_[uses[i]];
      creatures_.Set(i + 1, &made_[i]);
    }
  }
  test::TempDir dir_;
  CNPCDef defs_[3];
  CCreature made_[6];
  // Declared last, so it is destroyed before the creatures its entries point to.
  CVPList creatures_;
};

TEST_F(ConvCount, SavesTheMapCountsAndTotalsTheSavedFiles) {
  TakeCapturedLines();
  ASSERT_EQ(ConvCountCreatureList(&creatures_, 4), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Conv list:", "7: 3", "12: 1"}));
  EXPECT_EQ(dir_.Read("Tool-ConvCount/map4.txt"), "LIST: 8\n7: 3\n12: 1\n");
  dir_.Write("Tool-ConvCount/map9.txt", "LIST: 2\n7: 2\n30: 1\n");
  dir_.Write("Tool-ConvCount/notes.txt", "7: 100\n");
  ASSERT_EQ(ConvCountTotal(1), 1);
  const Lines lines = TakeCapturedLines();
  // Only the last three lines are compared. Id 7 adds 3 from map 4 and 2 from map 9; the 100 in
  // notes.txt must stay out, or the sum would be 105.
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()), (Lines{"7: 5", "12: 1", "30: 1"}));
  EXPECT_EQ(dir_.Read("Tool-ConvCount/total.txt"), "LIST: 32\n7: 5\n12: 1\n30: 1\n");
}

// A count as large as the number reader gives adds up to 65535, not past it.
TEST_F(ConvCount, TotalsStopAtTheLargestCount) {
  // The middle number does not fit in 64 bits. Even without it 3 + 65534 makes 65537, which 16
  // bits would wrap to 1, so the sum needs a limit as well as the value read.
  dir_.Write("Tool-ConvCount/map1.txt", "LIST: 8\n7: 3\n7: 99999999999999999999\n7: 65534\n");
  TakeCapturedLines();
  ASSERT_EQ(ConvCountTotal(0), 1);
  EXPECT_EQ(TakeCapturedLines().back(), "7: 65535");
}

TEST_F(ConvCount, BadResultFilesStopTheTotal) {
  struct Case {
    const char* text;
    const char* error;
  } const cases[] = {
      {"LIST: 4\n7: 0\n", "ERROR(TotalAccumConvCountFile): Invalid entry value \"0\""},
      {"LIST: 4\n7: many\n", "ERROR(TotalAccumConvCountFile): Invalid entry value \"many\""},
      {"LIST: 4\n7:\n", "ERROR(TotalAccumConvCountFile): Invalid entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each pass overwrites the one result file, so the only entry the total can stop at is this
    // case's.
    dir_.Write("Tool-ConvCount/map1.txt", c.text);
    TakeCapturedLines();
    EXPECT_EQ(ConvCountTotal(0), 0);
    EXPECT_EQ(TakeCapturedLines().back(), c.error);
  }
  // A map without talking creatures writes nothing.
  CVPList quiet;
  quiet.Init(1);
  // Nothing to count is a success that leaves no file, while the null list below is a failure.
  EXPECT_EQ(ConvCountCreatureList(&quiet, 5), 1);
  EXPECT_FALSE(dir_.Exists("Tool-ConvCount/map5.txt"));
  EXPECT_EQ(ConvCountCreatureList(nullptr, 5), 0);
}

}  // namespace
}  // namespace orvel
