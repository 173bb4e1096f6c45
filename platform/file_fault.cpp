// Fault injection of the changing file operations (SetFileFault), and the
// flush, shared by the file services of every system.
#include <cerrno>
#include <cstdio>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

// Changing operations still allowed (negative: no fault).
long gFaultCountdown = -1;
bool gFaultSticky = false;
bool gFaultFired = false;

}  // namespace

bool FileChangeAllowed() {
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
  if (!file || !FileChangeAllowed()) return false;
  if (std::fflush(file) == 0 && SyncFileData(file)) return true;
  NoteSystemError(errno);
  return false;
}

}  // namespace orvel::plat
