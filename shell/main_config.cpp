// "main.cfg": lines of a key, a colon, at least one blank and a value; "#"
// comment lines, "/*" ... "*/" comment blocks and one level of INCLUDE.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/file_utils.h"
#include "framework/limits.h"
#include "framework/number_utils.h"
#include "shell/game_ui.h"

namespace orvel {
namespace {

constexpr std::size_t kConfigLineSize = kLineBufferSize;
// A view's scale is at most 64: a tile of 256 pixels then fills the largest
// window. The overhead view is at most 1024 cells a side, so its cell
// arrays stay small and its pixel sizes far inside int.
constexpr long kMaxScale = 64;
constexpr long kMaxScreenCells = 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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

// "number" into a field when it is above 0; narrowed to the field's width.
template <class T>
void ReadPositive(const char* value, T& field) {
  long v = Number(value);
  if (v > 0) field = static_cast<T>(v);
}

// One formatted integer into a field; the field keeps its value when none.
template <class T>
void ReadOne(const char* value, T& field) {
  long n = 0;
  if (ScanLongs(value, &n, 1)) field = static_cast<T>(n);
}

bool Always(long) { return true; }

// "number" above 0 into a scale, kept at most kMaxScale.
void ReadScale(const char* value, std::int32_t& field) {
  const long v = Number(value);
  if (v > 0) field = static_cast<std::int32_t>(std::min(v, kMaxScale));
}

// "%d %d" into two fields; each is set only when read and accepted.
template <class T, class Accept = bool (*)(long)>
void ReadPair(const char* value, T& first, T& second, Accept accept = Always) {
  long n[2] = {0, 0};
  int read = ScanLongs(value, n, 2);
  if (read > 0 && accept(n[0])) first = static_cast<T>(n[0]);
  if (read > 1 && accept(n[1])) second = static_cast<T>(n[1]);
}

// "%f %f" likewise.
template <class Accept>
void ReadFloatPair(const char* value, float& first, float& second, Accept accept) {
  float f[2] = {0, 0};
  int read = ScanFloats(value, f, 2);
  if (read > 0 && accept(f[0])) first = f[0];
  if (read > 1 && accept(f[1])) second = f[1];
}

// "%f %f" kept within [low, high]; a value that is no number (NaN) is not
// taken. The layout multiplies these by screen sizes in int, so a huge one
// must not reach it.
void ReadClampedFloatPair(const char* value, float& first, float& second, float low, float high) {
  ReadFloatPair(value, first, second, [](float v) { return !std::isnan(v); });
  first = std::clamp(first, low, high);
  second = std::clamp(second, low, high);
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
  while (ReadCutLine(file, line, sizeof line)) {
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
      // An included name stays inside the data set's folder.
      std::FILE* included = IsFolderRelativeName(value) ? FOpenChecked(includePath, "r") : nullptr;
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
  if (is("WINDOW")) {
    if (std::strcmp(value, "FULL") == 0) fullScreen = 1;
    if (std::strcmp(value, "WINDOW") == 0) fullScreen = 0;
  } else if (is("WINDOWSIZE")) {
    ReadPair(value, windowWidth, windowHeight, [](long v) { return v > 0; });
  } else if (is("RELWINDOWSIZE")) {
    ReadFloatPair(value, relWindowWidth, relWindowHeight, [](float v) { return v > 0; });
  } else if (is("SCALE")) {
    ReadScale(value, scale);
  } else if (is("SCALERATIO")) {
    // 1 is a tile as large as the screen: no larger ratio means anything.
    ReadClampedFloatPair(value, scaleRatioX, scaleRatioY, 0.0f, 1.0f);
  } else if (is("FPSCALE")) {
    ReadScale(value, fpScale);
  } else if (is("VMSCALE")) {
    ReadScale(value, vmScale);
  } else if (is("FONTSIZE")) {
    ReadOne(value, fontSize);
  } else if (is("TDNOAUTO")) {
    tdAuto = 0;
  } else if (is("TDPOS")) {
    ReadPair(value, tdX, tdY);
  } else if (is("TDSIZE")) {
    ReadPair(value, tdColumns, tdRows);
  } else if (is("TDBUFFER")) {
    ReadOne(value, tdBufferLines);
  } else if (is("FSFONTSIZE")) {
    ReadOne(value, fsFontSize);
  } else if (is("FSBUFFER")) {
    ReadOne(value, fsBufferLines);
  } else if (is("SBFONTSIZE")) {
    ReadOne(value, sbFontSize);
  } else if (is("SBNOAUTO")) {
    sbAuto = 0;
  } else if (is("SBPOS")) {
    ReadPair(value, sbX, sbY);
  } else if (is("SBSIZE")) {
    ReadPair(value, sbColumns, sbRows);
  } else if (is("SCREENPOS")) {
    ReadPair(value, screenX, screenY);
  } else if (is("SCREENPOSREL")) {
    // Below 0 is "not used", 1 the far edge of the window.
    ReadClampedFloatPair(value, screenRelX, screenRelY, -1.0f, 1.0f);
  } else if (is("SCREENSIZE")) {
    long n[2] = {0, 0};
    ScanLongs(value, n, 2);
    if (n[0] != 0 && n[1] != 0) {
      screenColumns = static_cast<std::int32_t>(std::clamp(n[0], 1L, kMaxScreenCells));
      screenRows = static_cast<std::int32_t>(std::clamp(n[1], 1L, kMaxScreenCells));
    }
  } else if (is("FSDRAW")) {
    if (Number(value) >= 0) fsDraw = CheckedCast<unsigned char>(Number(value) & 0xFF);
  } else if (is("DATASET")) {
    ReadPositive(value, dataSet);
  } else if (is("TITLE")) {
    if (std::strcmp(value, "<NULL>") == 0)
      title.reset();
    else
      UpdateAllocString(title, value);
  } else if (is("TIMER")) {
    ReadPositive(value, timerPeriod);
  } else if (is("TIMERCOUNTMAX")) {
    timerCountMax = static_cast<std::int32_t>(Number(value));
  } else if (is("OHANIMFREQ")) {
    ReadPositive(value, ohAnimFreq);
  } else if (is("FPANIMFREQ")) {
    ReadPositive(value, fpAnimFreq);
  } else if (is("VMANIMFREQ")) {
    ReadPositive(value, vmAnimFreq);
  } else if (is("FONT")) {
    // A quoted face name, a height and a weight: what cannot be read keeps the record's value.
    if (value[0] != '"') return;
    const char* start = value + 1;
    const char* close = std::strchr(start, '"');
    std::size_t length = close ? static_cast<std::size_t>(close - start) : std::strlen(start);
    if (length == 0) return;
    fontSpec->faceName.assign(start, length);
    if (!close) return;
    long n[2] = {0, 0};
    int read = ScanLongs(close + 1, n, 2);
    // The height is the byte the font record keeps of the word read.
    if (read > 0) fontSpec->height = WrapCast<std::uint8_t>(n[0]);
    // The weight is the word the settings store.
    if (read > 1) fontSpec->weight = WrapCast<std::uint16_t>(n[1]);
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
