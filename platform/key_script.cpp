// Key scripts, transcripts, dumps, snapshots and the sound log.
#include "platform/key_script.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

enum class EventKind { kKey, kText, kWait, kDump, kSnap };

struct Event {
  EventKind kind;
  std::uint32_t vk = 0;
  bool shift = false;
  bool ctrl = false;
  std::string text;  // text to type, or a file name
  std::uint32_t ms = 0;
};

struct Runner {
  std::deque<Event> events;
  bool waiting = false;
  std::uint64_t waitUntil = 0;
  std::FILE* transcript = nullptr;
  std::FILE* soundLog = nullptr;
  std::map<char, std::string> lastPartial;  // per display tag
};

Runner& R() {
  static Runner runner;
  return runner;
}

bool ParseKeyName(const std::string& name, std::uint32_t& vk) {
  static const std::map<std::string, std::uint32_t> named = {
      {"Enter", kVkReturn}, {"Space", kVkSpace}, {"Tab", kVkTab},     {"Esc", kVkEscape},
      {"Back", kVkBack},    {"Up", kVkUp},       {"Down", kVkDown},   {"Left", kVkLeft},
      {"Right", kVkRight},  {"PgUp", kVkPrior},  {"PgDn", kVkNext},   {"Home", kVkHome},
      {"End", kVkEnd},      {"Shift", kVkShift}, {"Ctrl", kVkControl}, {"Del", kVkDelete},
      {"Ins", kVkInsert}};
  if (auto it = named.find(name); it != named.end()) {
    vk = it->second;
    return true;
  }
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      vk = static_cast<std::uint32_t>(c);
      return true;
    }
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12 && std::to_string(n) == name.substr(1)) {
      vk = kVkF1 + static_cast<std::uint32_t>(n - 1);
      return true;
    }
  }
  return false;
}

bool ParseLine(std::string line, std::vector<Event>& out, std::string* error) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty() || line[0] == '#') return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (line.rfind("text:", 0) == 0) {
    out.push_back({EventKind::kText, 0, false, false, line.substr(5), 0});
    return true;
  }
  if (line.rfind("wait:", 0) == 0) {
    char* end = nullptr;
    long ms = std::strtol(line.c_str() + 5, &end, 10);
    if (ms < 0 || end == line.c_str() + 5 || *end) return fail("bad wait: " + line);
    out.push_back({EventKind::kWait, 0, false, false, "", static_cast<std::uint32_t>(ms)});
    return true;
  }
  if (line.rfind("dump:", 0) == 0 || line.rfind("snap:", 0) == 0) {
    if (line.size() == 5) return fail("missing file name: " + line);
    out.push_back({line[0] == 'd' ? EventKind::kDump : EventKind::kSnap, 0, false, false,
                   line.substr(5), 0});
    return true;
  }
  Event e{EventKind::kKey, 0, false, false, "", 0};
  std::string name = line;
  for (;;) {
    if (name.rfind("Shift+", 0) == 0) {
      e.shift = true;
      name = name.substr(6);
    } else if (name.rfind("Ctrl+", 0) == 0) {
      e.ctrl = true;
      name = name.substr(5);
    } else {
      break;
    }
  }
  if (!ParseKeyName(name, e.vk)) return fail("unknown key: " + line);
  out.push_back(e);
  return true;
}

// A typed character's key: letters and digits have their own codes; other
// characters travel as the character in lParam with a neutral code.
void QueueKey(std::uint32_t vk, bool shift, bool ctrl, int character) {
  if (shift) QueueMessage({1, kMsgKeyDown, kVkShift, 0});
  if (ctrl) QueueMessage({1, kMsgKeyDown, kVkControl, 0});
  QueueMessage({1, kMsgKeyDown, vk, character});
  QueueMessage({1, kMsgKeyUp, vk, 0});
  if (ctrl) QueueMessage({1, kMsgKeyUp, kVkControl, 0});
  if (shift) QueueMessage({1, kMsgKeyUp, kVkShift, 0});
}

void QueueText(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 'a' && c <= 'z') {
      QueueKey(static_cast<std::uint32_t>(c - 32), false, false, 0);
    } else if (c >= 'A' && c <= 'Z') {
      QueueKey(c, true, false, 0);
    } else if (c >= '0' && c <= '9') {
      QueueKey(c, false, false, 0);
    } else if (c == ' ') {
      QueueKey(kVkSpace, false, false, 0);
    } else {
      // Punctuation: a key code outside the letters, the character rides along.
      QueueKey(0xBA, false, false, c);
    }
  }
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "orvel: cannot write %s\n", path.c_str());
    return;
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

bool ValidateKeyScriptLine(const std::string& line, std::string* error) {
  std::vector<Event> ignored;
  return ParseLine(line, ignored, error);
}

bool LoadKeyScript(const char* path) {
  R().events.clear();
  R().waiting = false;
  if (!path || !*path) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  std::vector<Event> events;
  while (std::getline(in, line)) {
    std::string error;
    if (!ParseLine(line, events, &error)) std::fprintf(stderr, "orvel: %s\n", error.c_str());
  }
  R().events.assign(events.begin(), events.end());
  return true;
}

ScriptStep NextScriptStep(std::uint64_t nowMs) {
  Runner& r = R();
  for (;;) {
    if (r.waiting) {
      if (nowMs < r.waitUntil) return ScriptStep::kWaiting;
      r.waiting = false;
    }
    if (r.events.empty()) return ScriptStep::kExhausted;
    Event e = r.events.front();
    r.events.pop_front();
    switch (e.kind) {
      case EventKind::kKey:
        QueueKey(e.vk, e.shift, e.ctrl, 0);
        return ScriptStep::kDelivered;
      case EventKind::kText:
        QueueText(e.text);
        if (e.text.empty()) continue;
        return ScriptStep::kDelivered;
      case EventKind::kWait:
        r.waiting = true;
        r.waitUntil = nowMs + e.ms;
        continue;
      case EventKind::kDump:
        WriteFileText(e.text, CurrentDump());
        continue;
      case EventKind::kSnap:
        if (!WriteSnapshot(e.text.c_str()))
          std::fprintf(stderr, "orvel: cannot write %s\n", e.text.c_str());
        continue;
    }
  }
}

std::uint64_t ScriptWaitDeadline() { return R().waiting ? R().waitUntil : UINT64_MAX; }

void OpenRunnerLogs(const OrvelHostOptions& options) {
  Runner& r = R();
  if (options.transcriptFile && *options.transcriptFile)
    r.transcript = std::fopen(options.transcriptFile, "wb");
  if (options.soundLogFile && *options.soundLogFile)
    r.soundLog = std::fopen(options.soundLogFile, "wb");
}

void FinishRunner() {
  Runner& r = R();
  if (r.transcript) {
    std::fclose(r.transcript);
    r.transcript = nullptr;
  }
  if (r.soundLog) {
    std::fclose(r.soundLog);
    r.soundLog = nullptr;
  }
  r.lastPartial.clear();
}

void TranscriptLine(char tag, std::string_view text, bool partial) {
  Runner& r = R();
  if (!r.transcript) return;
  std::string line(text);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (partial) {
    // An unfinished line is written only when it is not empty and changed.
    if (line.empty() || r.lastPartial[tag] == line) return;
    r.lastPartial[tag] = line;
  } else {
    r.lastPartial[tag].clear();
  }
  std::fprintf(r.transcript, "%c%c %s\n", tag, partial ? '>' : ':', line.c_str());
  std::fflush(r.transcript);
}

void SoundLogLine(const char* event, const char* path) {
  Runner& r = R();
  if (!r.soundLog) return;
  std::fprintf(r.soundLog, "%s %s\n", event, path ? path : "");
  std::fflush(r.soundLog);
}

bool WriteSnapshot(const char* path) {
  Surface* s = CurrentBackend().WindowSurface();
  if (!s || !path) return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  auto put32 = [&](std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto put16 = [&](std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::uint32_t imageSize = static_cast<std::uint32_t>(s->width) * s->height * 4;
  std::fwrite("BM", 1, 2, f);
  put32(54 + imageSize);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(s->width));
  put32(static_cast<std::uint32_t>(-s->height));  // negative: top-down rows
  put16(1);
  put16(32);
  put32(0);
  put32(imageSize);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = 0; y < s->height; ++y)
    std::fwrite(s->pixels + static_cast<size_t>(y) * s->pitch, 4, static_cast<size_t>(s->width), f);
  return std::fclose(f) == 0;
}

}  // namespace orvel::plat
