// Fault injection of the changing file operations (SetFileFault), the
// test-only hook that cuts a real run short at one of them, and the flush,
// shared by the file services of every system.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

// Changing operations still allowed (negative: no fault).
long gFaultCountdown = -1;
bool gFaultSticky = false;
bool gFaultFired = false;

constexpr const char* kOpNames[] = {"open", "write", "rename", "unlink", "mkdir", "rmdir"};

// The hook, for scripts and tests that kill or stop a real engine at a
// chosen file operation. Off unless the environment names it:
//   ORVEL_TEST_FILE_OP_LOG=<file>   one line per changing operation: its
//                                   kind, a blank and its path ("-": none)
//   ORVEL_TEST_FILE_OP_SIGNAL=<kind>:<n>:<KILL|STOP>[:<part of the path>]
//                                   just before the n-th operation of that
//                                   kind ("any": of every kind) whose path
//                                   holds the part, the process kills itself
//                                   (as kill -9) or stops until continued
struct Hook {
  std::FILE* log = nullptr;
  bool armed = false;
  bool anyKind = false;
  FileOp kind = FileOp::kOpen;
  long remaining = 0;
  bool stop = false;
  std::string pathPart;
};

bool ParseSignal(const char* text, Hook& hook) {
  const std::string hookText = text;
  const std::size_t a = hookText.find(':'), b = a == std::string::npos ? a : hookText.find(':', a + 1);
  if (b == std::string::npos) return false;
  const std::string kind = hookText.substr(0, a), count = hookText.substr(a + 1, b - a - 1);
  std::size_t c = hookText.find(':', b + 1);
  const std::string action = hookText.substr(b + 1, c == std::string::npos ? c : c - b - 1);
  if (c != std::string::npos) hook.pathPart = hookText.substr(c + 1);
  hook.anyKind = kind == "any";
  bool known = hook.anyKind;
  for (int i = 0; i < static_cast<int>(std::size(kOpNames)); ++i)
    if (kind == kOpNames[i]) {
      hook.kind = static_cast<FileOp>(i);
      known = true;
    }
  char* end = nullptr;
  hook.remaining = std::strtol(count.c_str(), &end, 10);
  if (!known || count.empty() || *end || hook.remaining < 1 || (action != "KILL" && action != "STOP")) return false;
  hook.stop = action == "STOP";
  return true;
}

Hook& TheHook() {
  static Hook hook = [] {
    Hook h;
    if (const char* log = std::getenv("ORVEL_TEST_FILE_OP_LOG"); log && *log) {
      h.log = std::fopen(log, "a");
      // Unbuffered: a line is in the file before the operation it names, even
      // when the process is killed right after.
      if (h.log) std::setvbuf(h.log, nullptr, _IONBF, 0);
    }
    if (const char* signal = std::getenv("ORVEL_TEST_FILE_OP_SIGNAL"); signal && *signal) {
      h.armed = ParseSignal(signal, h);
      if (!h.armed) std::fprintf(stderr, "orvel: ignored ORVEL_TEST_FILE_OP_SIGNAL=%s\n", signal);
    }
    return h;
  }();
  return hook;
}

void RunHook(FileOp op, const char* path) {
  Hook& hook = TheHook();
  if (hook.armed && (hook.anyKind || hook.kind == op) &&
      (hook.pathPart.empty() || (path && std::strstr(path, hook.pathPart.c_str()))) && --hook.remaining == 0) {
    hook.armed = false;
    SignalSelf(hook.stop);
  }
  // Logged once it is sure to happen now: a run stopped here and continued
  // logs it after the stop.
  if (hook.log) std::fprintf(hook.log, "%s %s\n", kOpNames[static_cast<int>(op)], path && *path ? path : "-");
}

}  // namespace

bool FileChangeAllowed(FileOp op, const char* path) {
  RunHook(op, path);
  if (gFaultCountdown < 0) return true;
  if (gFaultFired ? gFaultSticky : gFaultCountdown == 0) {
    gFaultFired = true;
    NoteSystemError(EIO);
    return false;
  }
  if (!gFaultFired) --gFaultCountdown;
  return true;
}

bool SetFileFault(long count, bool sticky) {
  const bool fired = gFaultFired;
  gFaultCountdown = count;
  gFaultSticky = sticky;
  gFaultFired = false;
  return fired;
}

bool FlushFile(std::FILE* file) {
  if (!file || !FileChangeAllowed(FileOp::kWrite, nullptr)) return false;
  if (std::fflush(file) == 0 && SyncFileData(file)) return true;
  NoteSystemError(errno);
  return false;
}

}  // namespace orvel::plat
