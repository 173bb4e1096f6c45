// The text displays end to end through the real host: a snapshot of the SDL
// window under a virtual X server shows rows of text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace orvel {
namespace {

const std::string kHost = std::string(ORVEL_BINARY_DIR) + "/orvel";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts a program; returns its process id (0 on failure).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            int stdoutFd = -1) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings(extraEnv);
  for (char** e = environ; *e; ++e) envStrings.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// Waits for a process, killing it after the timeout. Returns its exit code
// (-1 when it was killed or failed).
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // top row first, 0x00RRGGBB
};

bool ParseBmp(const std::string& data, Bitmap& out) {
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
  auto u32 = [&](size_t at) {
    return std::uint32_t(std::uint8_t(data[at])) | std::uint32_t(std::uint8_t(data[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(data[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(data[at + 3])) << 24;
  };
  std::uint32_t offset = u32(10);
  int width = static_cast<std::int32_t>(u32(18));
  int height = static_cast<std::int32_t>(u32(22));
  int bpp = std::uint8_t(data[28]) | std::uint8_t(data[29]) << 8;
  if (width <= 0 || height == 0 || (bpp != 24 && bpp != 32)) return false;
  bool topDown = height < 0;
  if (topDown) height = -height;
  size_t stride = ((static_cast<size_t>(width) * (bpp / 8)) + 3) & ~size_t{3};
  if (data.size() < offset + stride * height) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    size_t row = offset + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      size_t p = row + static_cast<size_t>(x) * (bpp / 8);
      out.pixels[static_cast<size_t>(y) * width + x] =
          std::uint32_t(std::uint8_t(data[p])) | std::uint32_t(std::uint8_t(data[p + 1])) << 8 |
          std::uint32_t(std::uint8_t(data[p + 2])) << 16;
    }
  }
  return true;
}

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
