/*
 * Starts programs for tests, waits for them and reads back what they wrote. The id from Spawn goes
 * to WaitFor, which collects the process and so ends the use of that id; WaitStopped can be called
 * in between. Text loaded with ReadFile is then passed to ShownText or ParseBmp.
 */
#include "tests/support/host_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orvel::test {

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd,
            int stderrFd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The extra variables come first, so a lookup that takes the first match prefers them to
  // inherited ones of the same name.
  std::vector<std::string> envStrings(extraEnv);
  for (char** e = environ; *e; ++e) envStrings.push_back(*e);
  // Pointers are gathered only once envStrings is complete, because adding strings can move the
  // earlier ones.
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After the timeout the process is killed and then waited for, so no zombie stays behind.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool WaitStopped(pid_t pid, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t got = waitpid(pid, &status, WNOHANG | WUNTRACED);
    // An ended process is also reported here, and this call collects it; the result is then false.
    if (got == pid) return WIFSTOPPED(status);
    if (got < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ShownText(const std::string& transcript, const std::string& tag) {
  std::string shown;
  std::size_t at = 0;
  while (at < transcript.size()) {
    std::size_t end = transcript.find('\n', at);
    if (end == std::string::npos) end = transcript.size();
    if (transcript.compare(at, tag.size(), tag) == 0)
      shown += transcript.substr(at + tag.size(), end - at - tag.size()) + " ";
    at = end + 1;
  }
  return shown;
}

bool ParseBmp(const std::string& data, Bitmap& out) {
  // 54 bytes cover the 14-byte file header and the 40-byte info header, so the fixed offsets below
  // stay inside the data.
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
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
  size_t stride = ((static_cast<size_t>(width) * (bpp / 8)) + 3) & ~size_t{3};
  if (data.size() < offset + stride * height) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first, so with 4 rows the top one is stored
    // row 3.
    size_t row = offset + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      size_t p = row + static_cast<size_t>(x) * (bpp / 8);
      // The file stores blue, green, red, which gives 0x00RRGGBB; a fourth byte is ignored.
      out.pixels[static_cast<size_t>(y) * width + x] =
          std::uint32_t(std::uint8_t(data[p])) | std::uint32_t(std::uint8_t(data[p + 1])) << 8 |
          std::uint32_t(std::uint8_t(data[p + 2])) << 16;
    }
  }
  return true;
}

}  // namespace orvel::test
