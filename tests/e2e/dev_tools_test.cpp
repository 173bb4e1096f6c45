// The developer tools of the Special Options Menu end to end: the real host,
// headless, on a copy of tests/data/dev_tools in the build folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graphics/b_array.h"
#include "tests/support/host_process.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

class DevTools : public testing::Test {
 protected:
  // prepare, when given, runs in the fresh copy before the engine starts.
  void Play(std::string keys, const std::function<void(const fs::path&)>& prepare = nullptr) {
    work_ = fs::path(ORVEL_BINARY_DIR) / "tests" / "e2e" / "work" /
            (std::string("dev_tools_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::copy(fs::path(ORVEL_TEST_DATA) / "dev_tools", work_, fs::copy_options::recursive);
    if (prepare) prepare(work_);
    for (std::size_t at = keys.find("snap:"); at != std::string::npos; at = keys.find("snap:", at + 1))
      keys.insert(at + 5, work_.string() + "/");
    // "@WORK@" in the keys is the copy's full path.
    for (std::size_t at = keys.find("@WORK@"); at != std::string::npos; at = keys.find("@WORK@", at))
      keys.replace(at, 6, work_.string());
    std::ofstream(work_ / "keys.txt") << keys;
    pid_t host = test::Spawn({kHost, "--headless", "--dir", work_.string(), "--keys", (work_ / "keys.txt").string(),
                              "--transcript", (work_ / "transcript.txt").string(), "--sound-log",
                              (work_ / "sound.log").string()},
                             {});
    ASSERT_NE(host, 0);
    ASSERT_EQ(test::WaitFor(host, std::chrono::seconds(30)), 0);
  }
  std::string Read(const std::string& name) const { return test::ReadFile((work_ / name).string()); }
  test::Bitmap Shot(const std::string& name) {
    test::Bitmap shot;
    EXPECT_TRUE(test::ParseBmp(Read(name), shot)) << name << "; transcript:\n" << Read("transcript.txt");
    return shot;
  }
  // The text display's lines joined without blanks, as the display wraps
  // them; each expected line must follow the one before.
  void ExpectLines(const std::vector<std::string>& lines) {
    std::string text;
    std::istringstream in(Read("transcript.txt"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("T", 0) == 0)
        for (char ch : line.substr(2))
          if (ch != ' ') text += ch;
    std::size_t at = 0;
    for (const std::string& line : lines) {
      std::string want;
      for (char ch : line)
        if (ch != ' ') want += ch;
      const std::size_t found = text.find(want, at);
      ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << line << "\n" << Read("transcript.txt");
      at = found + want.size();
    }
  }

  fs::path work_;
};

TEST_F(DevTools, StripToolStripsTheFolderAndRefusesTheSameFolderUnderAnotherName) {
  // DFStrip.cfg names src and dst; then the destination becomes "./src".
  Play("F2\nE\nV\nEnter\nY\nSpace\nD\nBack\nBack\nBack\ntext:./src\nEnter\nEnter\nSpace\nEsc\n");
  EXPECT_EQ(Read("dst/one.dat"), "QUILLBARROW977 DATA V1\nA: 1\nC: 3\n");
  EXPECT_EQ(Read("dst/two.dat"), "X: 1\nY: 2");
  EXPECT_FALSE(fs::exists(work_ / "dst/readme.txt"));
  EXPECT_EQ(Read("src/one.dat").find("\r\n# The author notes this.\r\n") != std::string::npos, true);
  ExpectLines({"*** Data File Strip Tool ***", "Values:", "SDir: src", "DDir: dst", "Source: src",
               "Destination: dst", "Proceed? YES", "Done (2 processed)", "DDir: ./src", "Source: src",
               "Destination: ./src", "ERROR (UIDataFileStripTool): Source and destination may not be the same"});
}

TEST_F(DevTools, StripToolFailsASourceThatNeverEnds) {
  // The source is the zero device, read only: its first line begins with NUL.
  Play("F2\nE\nS\nBack\nBack\nBack\ntext:/dev\nEnter\nF\ntext:zero\nEnter\nEnter\nY\nSpace\nEsc\n");
  ExpectLines({"*** Data File Strip Tool ***", "SDir: /dev", "File: zero", "Source: /dev\\zero",
               "Destination: dst", "Proceed? YES", "ERROR (StripTextFile): Line length is 0", "Failed",
               "[Press any key to continue]"});
  EXPECT_FALSE(fs::exists(work_ / "dst" / "zero"));
}

TEST_F(DevTools, VectorFrameDisplayDrawsTheWallsAtHalvingScalesAndSteps) {
  // The 160 x 80 buffer is shown at scale 3 from (30, 90); buffer rows are
  // stored bottom-up. The red wall (16 x 16) stands at distances 0 to 3 from
  // the render offset (1, 1): at (1, 1), (65, 33), (97, 49), (113, 57), at
  // scales 1, 1/2, 1/4, 1/8; the blue end covers distance 3. Up adds a step.
  Play("F2\nA\nEnter\nsnap:four.bmp\nUp\nsnap:five.bmp\nD\ntext:2\nEnter\nEnter\nEsc\n");
  auto at = [](const test::Bitmap& shot, int bx, int by) {
    return shot.At(30 + 3 * bx + 1, 90 + 3 * (79 - by) + 1) & 0xFFFFFF;
  };
  const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
  const test::Bitmap four = Shot("four.bmp");
  ASSERT_GE(four.width, 30 + 3 * 160);
  struct Step {
    int x, y, size;
  } const steps[] = {{1, 1, 16}, {65, 33, 8}, {97, 49, 4}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    EXPECT_EQ(at(four, s.x + s.size / 2, s.y + s.size / 2), red);
    EXPECT_EQ(at(four, s.x + 2 * s.size, s.y + s.size / 2), 0u);
  }
  EXPECT_EQ(at(four, 113, 57), blue);  // the end covers the last wall
  EXPECT_EQ(at(four, 121, 61), 0u);    // nothing at distance 4 yet
  EXPECT_EQ(at(four, 0, 40), 0x1FBF00u);
  EXPECT_EQ(at(four, 159, 40), 0x9F00FFu);
  EXPECT_EQ(at(four, 80, 0), 0xFFFFFFu);
  EXPECT_EQ(at(four, 80, 79), 0xFFFFFFu);
  const test::Bitmap five = Shot("five.bmp");
  EXPECT_EQ(at(five, 113, 57), red);
  EXPECT_EQ(at(five, 121, 61), blue);
  ExpectLines({"*** Vector Frame Display ***", "RETURN: Display", "ESCAPE: Exit", "Displaying", "POS: +1",
               "Data ID?", "Displaying", "ERROR: Invalid X offset of 300, resetting to 0"});
}

TEST_F(DevTools, SoundTestPlaysInEveryModeAndEndsOnAMissingSet) {
  Play("F2\nB\nEnter\nI\ntext:2\nEnter\nS\nA\nC\nX\nI\ntext:9\nEnter\nEnter\nL\ntext:7\nEnter\n");
  ExpectLines({"*** Sound Test ***", "RETURN: Play", "L: Load data ID", "Playing...", "Done", "ID?",
               "Playing synchronous...", "Done", "Playing asynchronous...", "Done", "Playing continual...", "Done",
               "Stopping continual...", "Done", "ID?", "Playing...", "Could not play sound object", "Data ID?",
               "Loading ...", "Could not create sound set"});
  // Sound 1 played and waited for; sound 2 waited for, then in the
  // background and looped, and stopped; sound 9 is not in the set.
  EXPECT_EQ(Read("sound.log"),
            "open DATA1\\1.wav\nopen DATA1\\2.wav\nplay DATA1\\1.wav\ndone DATA1\\1.wav\n"
            "play DATA1\\2.wav\ndone DATA1\\2.wav\nplay DATA1\\2.wav\nplay DATA1\\2.wav\n"
            "stop DATA1\\2.wav\nclose DATA1\\1.wav\nclose DATA1\\2.wav\n");
}

TEST_F(DevTools, BitmapConversionKeepsThePixelsAndTheViewerShowsTheImage) {
  // pic.bmp is 3 x 2: bottom row red, green, blue; top row white, black, grey.
  // The tools take the file the author names wherever it lies: here by its
  // full path.
  Play("F2\nC\ntext:missing\nEnter\ntext:huge\nEnter\ntext:@WORK@/pic\nEnter\nsnap:preview.bmp\n"
       "Space\nEnter\nF2\nD\ntext:nothing.til\nEnter\ntext:@WORK@/pic.til\nEnter\nsnap:viewer.bmp\nEnter\n");
  ExpectLines({"*** Bitmap Conversion ***", "Enter filename (no extension)", "ERROR: Could not convert missing.bmp",
               "ERROR: Could not convert huge.bmp", "Converting bitmap ... DONE",
               "Displaying converted image ... DONE", "*** Image Viewer ***", "ERROR: Could not load nothing.til"});
  CBArray image;
  const fs::path til = work_ / "pic.til";
  ASSERT_EQ(image.Load(til.string().c_str()), 1) << Read("transcript.txt");
  ASSERT_EQ(image.Width(), 3);
  ASSERT_EQ(image.Height(), 2);
  const std::uint32_t want[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint32_t cell = 0;
      image.GetCell(&cell, x, y);
      EXPECT_EQ(cell, want[y][x]) << x << "," << y;
    }
  // Both the preview and the viewer show it at scale 4 from (0, 0), the
  // bottom row lowest.
  for (const char* name : {"preview.bmp", "viewer.bmp"}) {
    const test::Bitmap shot = Shot(name);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(shot.At(4 * x + 2, 4 * (1 - y) + 2) & 0xFFFFFF, want[y][x]) << name << " " << x << "," << y;
  }
}

TEST_F(DevTools, TheImageViewerEndsOnAFileThatNeverEnds) {
  // The zero device, read only: no blank ever comes, and no virtual time
  // passes while it is read, so only the tag's own bounds end it.
  Play("F2\nD\ntext:/dev/zero\nEnter\nEnter\n");
  ExpectLines({"*** Image Viewer ***", "Enter filename or <return> to exit", "ERROR: Could not load /dev/zero",
               "Enter filename or <return> to exit"});
}

// A pipe that nothing writes to, named at the image viewer or as the strip
// tool's source, reads as an empty file: the tools say so and go on.
TEST_F(DevTools, TheToolsReadAPipeNoOneWritesToAsEmpty) {
  const auto pipe = [](const fs::path& work) { ASSERT_EQ(mkfifo((work / "pipe").c_str(), 0644), 0); };
  Play("F2\nD\ntext:pipe\nEnter\nEnter\n", pipe);
  ExpectLines({"*** Image Viewer ***", "Enter filename or <return> to exit", "ERROR: Could not load pipe",
               "Enter filename or <return> to exit"});
  Play("F2\nE\nS\nBack\nBack\nBack\ntext:.\nEnter\nF\ntext:pipe\nEnter\nEnter\nY\nSpace\nEsc\n", pipe);
  ExpectLines({"*** Data File Strip Tool ***", "Source: .\\pipe", "Destination: dst", "Proceed? YES",
               "ERROR (StripTextFile): No data read from line", "Failed", "[Press any key to continue]"});
}

// A pipe with a live writer that sends a tag line (and a header), then the
// same character for as long as anyone reads: a word before the data tag,
// blanks before a size, or a size's digits. Each read gives up at its bound
// and the viewer says it could not load the file.
TEST_F(DevTools, TheImageViewerEndsOnAPipeWhoseWriterNeverStops) {
  struct Case {
    const char* start;
    char filler;
  } cases[] = {{"QUILLBARROW977 B1 V1\n1 1 4\n", 'A'}, {"QUILLBARROW977 B1 V1\n", ' '},
               {"QUILLBARROW977 B1 V1\n", '7'}, {"QUILLBARROW977 B1 V1\n1 ", '\n'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filler " << int{c.filler});
    std::atomic<bool> stop{false};
    std::thread writer;
    int fd = -1;
    Play("F2\nD\ntext:pipe\nEnter\nEnter\n", [&](const fs::path& work) {
      ASSERT_EQ(mkfifo((work / "pipe").c_str(), 0644), 0);
      // Open for both, so the pipe has a writer before the engine opens it
      // and the start waits in it; then the rest never blocks.
      fd = open((work / "pipe").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      const std::string start = c.start;
      ASSERT_EQ(write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
      writer = std::thread([fd, &stop, filler = c.filler] {
        const std::string more(4096, filler);
        while (!stop)
          if (write(fd, more.data(), more.size()) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
    });
    stop = true;
    if (writer.joinable()) writer.join();
    if (fd >= 0) close(fd);
    ExpectLines({"*** Image Viewer ***", "Enter filename or <return> to exit", "ERROR: Could not load pipe",
                 "Enter filename or <return> to exit"});
  }
}

TEST_F(DevTools, BitmapConversionLeavesALinkInTheImagesPlaceAsItIs) {
  // pic.til is a link to a file elsewhere: the converted image replaces
  // neither the link nor the file it names.
  Play("F2\nC\ntext:@WORK@/pic\nEnter\nSpace\nEnter\n", [](const fs::path& work) {
    std::ofstream(work / "victim") << "untouched";
    fs::create_symlink(work / "victim", work / "pic.til");
  });
  ExpectLines({"*** Bitmap Conversion ***", "Converting bitmap ... DONE", "Displaying converted image ... DONE",
               "ERROR: Could not save converted image", "Enter filename (no extension)"});
  EXPECT_TRUE(fs::is_symlink(work_ / "pic.til"));
  EXPECT_EQ(Read("victim"), "untouched");
}

}  // namespace
}  // namespace orvel
