// The text displays end to end through the real host: a snapshot of the SDL
// window under a virtual X server shows rows of text.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

using test::Bitmap;
using test::ParseBmp;
using test::ReadFile;
using test::Spawn;
using test::WaitFor;

// Bands of 15 pixel rows that look like a row of text: some lit pixels spread
// over many columns, but far from a solid fill.
int TextLikeBands(const Bitmap& b) {
  constexpr int kBand = 15;
  int bands = 0;
  for (int top = 0; top + kBand <= b.height; top += kBand) {
    int lit = 0;
    std::vector<bool> litColumn(b.width, false);
    for (int y = top; y < top + kBand; ++y)
      for (int x = 0; x < b.width; ++x)
        if ((b.pixels[static_cast<size_t>(y) * b.width + x] & 0xFFFFFF) > 0x404040) {
          ++lit;
          litColumn[x] = true;
        }
    int columns = 0;
    for (bool c : litColumn) columns += c;
    double fraction = static_cast<double>(lit) / (kBand * b.width);
    if (columns >= 40 && fraction > 0.002 && fraction < 0.5) ++bands;
  }
  return bands;
}

TEST(TextE2E, SdlWindowSnapshotShowsTextRows) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  test::TempDir dir;
  dir.Write("DATA1/readme.txt", "A data set without main.cfg.\n");
  const std::string snap = dir.path() + "/window.bmp";
  dir.Write("keys.txt", "wait:500\nsnap:" + snap + "\n");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t xvfb = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      "1024x768x24", "-nolisten", "tcp"},
                     {});
  close(fds[1]);
  ASSERT_NE(xvfb, 0);
  std::string display;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(fds[0]);
  ASSERT_FALSE(display.empty());

  pid_t host = Spawn({kHost, "--dir", dir.path(), "--keys", dir.path() + "/keys.txt"},
                     {"DISPLAY=:" + display, "SDL_AUDIODRIVER=dummy"});
  ASSERT_NE(host, 0);
  // The window stays open once the script is done: wait for the snapshot.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string data;
  bool exited = false;
  while (!exited && std::chrono::steady_clock::now() < end) {
    int status = 0;
    exited = waitpid(host, &status, WNOHANG) == host;
    data = ReadFile(snap);
    if (data.size() > 54) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      data = ReadFile(snap);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!exited) {
    kill(host, SIGTERM);
    WaitFor(host, std::chrono::seconds(5));
  }
  kill(xvfb, SIGTERM);
  WaitFor(xvfb, std::chrono::seconds(5));

  Bitmap bitmap;
  ASSERT_TRUE(ParseBmp(data, bitmap)) << "no snapshot written (display :" << display
                                      << ", host " << (exited ? "exited" : "killed") << ")";
  EXPECT_GE(TextLikeBands(bitmap), 1);
  if (const char* keep = std::getenv("ORVEL_KEEP_SNAPSHOT"))
    std::ofstream(keep, std::ios::binary) << data;
}

}  // namespace
}  // namespace orvel
