// Running the real host from a test: starting a program with extra
// environment, waiting for it with a timeout, reading back what it wrote and
// the BMP snapshots of its window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace orvel::test {

// Starts a program (argv[0] a path) with the given variables added to the
// environment; standard output goes to stdoutFd when it is not -1. Returns
// the process id, or 0 when it could not be started. Standard error goes to
// stderrFd likewise.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            int stdoutFd = -1, int stderrFd = -1);

// Waits for a process, killing it after the timeout. Its exit code, or -1
// when it was killed or died of a signal.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout);

// Waits until a process has stopped (SIGSTOP); false when it ended or the
// timeout passed first.
bool WaitStopped(pid_t pid, std::chrono::milliseconds timeout);

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// The completed lines of one display in a transcript (tag "T: ", "F: "...)
// as one text, each followed by a blank, so that a line the display wrapped
// at a blank reads whole again.
std::string ShownText(const std::string& transcript, const std::string& tag);

struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // top row first, 0x00RRGGBB

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// An uncompressed 24- or 32-bit BMP file, bottom-up or top-down.
bool ParseBmp(const std::string& data, Bitmap& out);

}  // namespace orvel::test
