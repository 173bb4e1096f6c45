// The local clock of a POSIX system, and the signals the file hook sends.
#include <signal.h>
#include <sys/time.h>

#include <ctime>

#include "platform/platform_internal.h"

namespace orvel::plat {

LocalTime RealLocalTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::time_t secs = tv.tv_sec;
  std::tm tm{};
  localtime_r(&secs, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(tv.tv_usec / 1000)};
}

void SignalSelf(bool stop) { raise(stop ? SIGSTOP : SIGKILL); }

}  // namespace orvel::plat
