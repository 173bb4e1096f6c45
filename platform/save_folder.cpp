// Which paths the file services reach without following links: those in the
// save folder. Shared by the file services of every system.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (IsSeparator(x) && IsSeparator(y)) continue;
    if (ignoreCase) {
      x = (x >= 'A' && x <= 'Z') ? static_cast<char>(x - 'A' + 'a') : x;
      y = (y >= 'A' && y <= 'Z') ? static_cast<char>(y - 'A' + 'a') : y;
    }
    if (x != y) return false;
  }
  return true;
}

bool IsAbsolute(std::string_view path) {
  return (!path.empty() && IsSeparator(path[0])) || (path.size() >= 2 && path[1] == ':');
}

// "save" as Windows reads a name: trailing dots and blanks are dropped
// there, so "save." and "save " are the save folder too.
bool IsSaveName(std::string_view part, bool ignoreCase) {
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
  return SameText(part, kSaveFolderName, ignoreCase);
}

// "C:save": relative to the current folder of drive C, which is the working
// folder when that lies on C.
bool IsOnWorkingDrive(std::string_view path, std::string_view cwd) {
  return path.size() >= 2 && path[1] == ':' && (path.size() == 2 || !IsSeparator(path[2])) && cwd.size() >= 2 &&
         cwd[1] == ':' && SameText(path.substr(0, 1), cwd.substr(0, 1), true);
}

}  // namespace

bool IsWindowsDeviceName(std::string_view name) {
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  std::size_t n = std::min(name.find('.'), name.size());
  while (n > 0 && name[n - 1] == ' ') --n;
  for (const char* device : kDevices)
    if (SameText(name.substr(0, n), device, true)) return true;
  // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits 1, 2
  // and 3 of the 8-bit Windows text.
  if (n != 4 || (!SameText(name.substr(0, 3), "COM", true) && !SameText(name.substr(0, 3), "LPT", true))) return false;
  const unsigned char last = static_cast<unsigned char>(name[3]);
  return (last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
}

std::size_t SaveFolderStart(std::string_view path, std::string_view cwd, bool ignoreCase) {
  std::size_t start = 0;
  if (IsOnWorkingDrive(path, cwd)) {
    start = 2;
  } else if (IsAbsolute(path)) {
    // Only the working folder's own save folder counts; a root keeps its
    // separator, any other folder loses a trailing one.
    while (cwd.size() > 1 && IsSeparator(cwd.back()) && cwd[cwd.size() - 2] != ':') cwd.remove_suffix(1);
    if (cwd.empty() || path.size() < cwd.size() || !SameText(path.substr(0, cwd.size()), cwd, ignoreCase))
      return std::string_view::npos;
    if (!IsSeparator(cwd.back()) && path.size() > cwd.size() && !IsSeparator(path[cwd.size()]))
      return std::string_view::npos;
    start = cwd.size();
  }
  // In the save folder: its first named part is the save folder, or its
  // parts, ".." worked out by name, begin with it.
  std::vector<std::string_view> parts;
  bool named = false, throughSave = false, escaped = false;
  std::size_t at = start;
  while (at <= path.size() && !escaped) {
    std::size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (!named) {
      named = true;
      throughSave = IsSaveName(part, ignoreCase);
    }
    if (part != "..")
      parts.push_back(part);
    else if (parts.empty())
      escaped = true;
    else
      parts.pop_back();
  }
  const bool inSave = throughSave || (!escaped && !parts.empty() && IsSaveName(parts[0], ignoreCase));
  return inSave ? start : std::string_view::npos;
}

}  // namespace orvel::plat
