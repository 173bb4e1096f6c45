// "main.cfg": lines of a key, a colon, at least one blank and a value; "#"
// comment lines, "/*" ... "*/" comment blocks and one level of INCLUDE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/file_utils.h"
#include "framework/limits.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

constexpr std::size_t kConfigLineSize = kLineBufferSize;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one line without its line end; a longer line is cut and the rest of
// it dropped. False at the end of the file.
bool ReadLine(std::FILE* file, char (&line)[kConfigLineSize]) {
  if (!std::fgets(line, sizeof line, file)) return false;
  std::size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == '\n') {
    line[--n] = '\0';
  } else {
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
  }
  if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
  return true;
}

// One decimal integer, as the formatted readers take it; false when none.
bool ScanLong(const char*& p, long& out) {
  char* end = nullptr;
  long v = std::strtol(p, &end, 10);
  if (end == p) return false;
  out = v;
  p = end;
  return true;
}

bool ScanFloat(const char*& p, float& out) {
  char* end = nullptr;
  float v = std::strtof(p, &end);
  if (end == p) return false;
  out = v;
  p = end;
  return true;
}

// Up to n integers; returns how many were read.
int ScanLongs(const char* value, long* out, int n) {
  int read = 0;
  while (read < n && ScanLong(value, out[read])) ++read;
  return read;
}

int ScanFloats(const char* value, float* out, int n) {
  int read = 0;
  while (read < n && ScanFloat(value, out[read])) ++read;
  return read;
}

// "number": a decimal integer from the start of the value, 0 when none.
long Number(const char* value) {
  long v = 0;
  return ScanLong(value, v) ? v : 0;
}

// An included name stays inside the data set's folder.
bool IsSafeIncludeName(const char* name) {
  if (!*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return false;
  const char* p = name;
  while (*p) {
    const char* end = p + std::strcspn(p, "/\\");
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

}  // namespace

std::string CGameUI::ConfigPath() const {
  if (configName) return configName;
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\main.cfg", static_cast<int>(dataSet));
  return path;
}

int CGameUI::ReadMainConfig(const char* path) {
  std::string name = path ? std::string(path) : ConfigPath();
  std::FILE* file = FOpenChecked(name.c_str(), "r");
  if (!file) return 0;
  int ok = ReadConfigFile(file, 0);
  std::fclose(file);
  return ok;
}

int CGameUI::ReadConfigFile(std::FILE* file, int includeDepth) {
  char line[kConfigLineSize];
  bool inCommentBlock = false;
  while (ReadLine(file, line)) {
    char* colon = std::strchr(line, ':');
    std::string key = colon ? std::string(line, colon) : std::string(line);
    if (inCommentBlock) {
      if (key == "*/") inCommentBlock = false;
      continue;
    }
    if (key == "/*") {
      inCommentBlock = true;
      continue;
    }
    if (key.empty() || key[0] == '#' || !colon || !IsBlank(colon[1])) continue;
    const char* value = colon + 1;
    while (IsBlank(*value)) ++value;
    if (key == "INCLUDE") {
      if (includeDepth > 0) return 0;
      char includePath[kConfigLineSize + 16];
      std::snprintf(includePath, sizeof includePath, "DATA%d\\%s", static_cast<int>(dataSet),
                    value);
      std::FILE* included = IsSafeIncludeName(value) ? FOpenChecked(includePath, "r") : nullptr;
      if (!included) return 0;
      int ok = ReadConfigFile(included, includeDepth + 1);
      std::fclose(included);
      if (!ok) return 0;
      continue;
    }
    if (key == "FONT" && !fontSpec) {
      fontSpec.reset(new (std::nothrow) FontSpec());
      if (!fontSpec) return 0;
    }
    ApplyConfigLine(key.c_str(), value);
  }
  return 1;
}

void CGameUI::ApplyConfigLine(const char* key, const char* value) {
  auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
  long n[2] = {0, 0};
  float f[2] = {0, 0};
  if (is("WINDOW")) {
    if (std::strcmp(value, "FULL") == 0) fullScreen = 1;
    if (std::strcmp(value, "WINDOW") == 0) fullScreen = 0;
  } else if (is("WINDOWSIZE")) {
    int read = ScanLongs(value, n, 2);
    if (read > 0 && n[0] > 0) windowWidth = static_cast<std::int32_t>(n[0]);
    if (read > 1 && n[1] > 0) windowHeight = static_cast<std::int32_t>(n[1]);
  } else if (is("RELWINDOWSIZE")) {
    int read = ScanFloats(value, f, 2);
    if (read > 0 && f[0] > 0) relWindowWidth = f[0];
    if (read > 1 && f[1] > 0) relWindowHeight = f[1];
  } else if (is("SCALE")) {
    if (Number(value) > 0) scale = static_cast<std::int32_t>(Number(value));
  } else if (is("SCALERATIO")) {
    int read = ScanFloats(value, f, 2);
    if (read > 0) scaleRatioX = f[0];
    if (read > 1) scaleRatioY = f[1];
  } else if (is("FPSCALE")) {
    if (Number(value) > 0) fpScale = static_cast<std::int32_t>(Number(value));
  } else if (is("VMSCALE")) {
    if (Number(value) > 0) vmScale = static_cast<std::int32_t>(Number(value));
  } else if (is("FONTSIZE")) {
    if (ScanLongs(value, n, 1)) fontSize = static_cast<std::int16_t>(n[0]);
  } else if (is("TDNOAUTO")) {
    tdAuto = 0;
  } else if (is("TDPOS")) {
    int read = ScanLongs(value, n, 2);
    if (read > 0) tdX = static_cast<std::int32_t>(n[0]);
    if (read > 1) tdY = static_cast<std::int32_t>(n[1]);
  } else if (is("TDSIZE")) {
    int read = ScanLongs(value, n, 2);
    if (read > 0) tdColumns = static_cast<std::int16_t>(n[0]);
    if (read > 1) tdRows = static_cast<std::int16_t>(n[1]);
  } else if (is("TDBUFFER")) {
    if (ScanLongs(value, n, 1)) tdBufferLines = static_cast<std::int16_t>(n[0]);
  } else if (is("FSFONTSIZE")) {
    if (ScanLongs(value, n, 1)) fsFontSize = static_cast<std::int16_t>(n[0]);
  } else if (is("FSBUFFER")) {
    if (ScanLongs(value, n, 1)) fsBufferLines = static_cast<std::int16_t>(n[0]);
  } else if (is("SBFONTSIZE")) {
    if (ScanLongs(value, n, 1)) sbFontSize = static_cast<std::int16_t>(n[0]);
  } else if (is("SBNOAUTO")) {
    sbAuto = 0;
  } else if (is("SBPOS")) {
    int read = ScanLongs(value, n, 2);
    if (read > 0) sbX = static_cast<std::int32_t>(n[0]);
    if (read > 1) sbY = static_cast<std::int32_t>(n[1]);
  } else if (is("SBSIZE")) {
    int read = ScanLongs(value, n, 2);
    if (read > 0) sbColumns = static_cast<std::int16_t>(n[0]);
    if (read > 1) sbRows = static_cast<std::int16_t>(n[1]);
  } else if (is("SCREENPOS")) {
    int read = ScanLongs(value, n, 2);
    if (read > 0) screenX = static_cast<std::int32_t>(n[0]);
    if (read > 1) screenY = static_cast<std::int32_t>(n[1]);
  } else if (is("SCREENPOSREL")) {
    int read = ScanFloats(value, f, 2);
    if (read > 0) screenRelX = f[0];
    if (read > 1) screenRelY = f[1];
  } else if (is("SCREENSIZE")) {
    ScanLongs(value, n, 2);
    if (n[0] != 0 && n[1] != 0) {
      screenColumns = static_cast<std::int32_t>(n[0]);
      screenRows = static_cast<std::int32_t>(n[1]);
    }
  } else if (is("FSDRAW")) {
    if (Number(value) >= 0) fsDraw = static_cast<unsigned char>(Number(value) & 0xFF);
  } else if (is("DATASET")) {
    if (Number(value) > 0) dataSet = static_cast<std::uint16_t>(Number(value));
  } else if (is("TITLE")) {
    if (std::strcmp(value, "<NULL>") == 0)
      title.reset();
    else
      UpdateAllocString(title, value);
  } else if (is("TIMER")) {
    if (Number(value) > 0) timerPeriod = static_cast<std::uint16_t>(Number(value));
  } else if (is("TIMERCOUNTMAX")) {
    timerCountMax = static_cast<std::int32_t>(Number(value));
  } else if (is("OHANIMFREQ")) {
    if (Number(value) > 0) ohAnimFreq = static_cast<std::uint16_t>(Number(value));
  } else if (is("FPANIMFREQ")) {
    if (Number(value) > 0) fpAnimFreq = static_cast<std::uint16_t>(Number(value));
  } else if (is("VMANIMFREQ")) {
    if (Number(value) > 0) vmAnimFreq = static_cast<std::uint16_t>(Number(value));
  } else if (is("FONT")) {
    // "\"%[^\"]\" %hu %hu": what cannot be read keeps the record's value.
    if (value[0] != '"') return;
    const char* start = value + 1;
    const char* close = std::strchr(start, '"');
    std::size_t length = close ? static_cast<std::size_t>(close - start) : std::strlen(start);
    if (length == 0) return;
    fontSpec->faceName.assign(start, length);
    if (!close) return;
    int read = ScanLongs(close + 1, n, 2);
    if (read > 0) fontSpec->height = static_cast<std::uint8_t>(static_cast<std::uint16_t>(n[0]));
    if (read > 1) fontSpec->weight = static_cast<std::uint16_t>(n[1]);
  } else if (is("FONTGCW")) {
    if (fontSpec) fontSpec->flags |= kFontFlagBlankWidth;
  } else if (is("FONTFIXED")) {
    if (fontSpec) fontSpec->flags |= kFontFlagAnyPitch;
  }
}

void CGameUI::ResetConfig() {
  tdAuto = 1;
  sbAuto = 1;
  scale = 1;
  ohAnimFreq = fpAnimFreq = vmAnimFreq = 1;
  screenRelX = screenRelY = -1;
  sbX = sbY = 0;
  sbFontSize = 2;
  screenX = screenY = 0;
  screenColumns = screenRows = 5;
  scaleRatioX = scaleRatioY = 0;
  fpScale = vmScale = 0;
  fsDraw = 0;
  timerPeriod = 1000;
  title.reset();
}

}  // namespace orvel
