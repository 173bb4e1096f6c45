// Key scripts, transcripts, dumps, snapshots and the sound log.
#include "platform/key_script.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/narrowing.h"
#include "platform/key_script_parse.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace orvel::plat {
namespace {

struct Runner {
  std::deque<KeyEvent> events;
  std::string outputDir;  // where relative dump: and snap: files go
  bool waiting = false;
  std::uint64_t waitUntil = 0;
  bool given = false;  // a key script was loaded (it may be empty)
  // UINT64_MAX means not used up, and CheckPausingAfterKeys then skips its check.
  std::uint64_t usedUpAt = UINT64_MAX;
  std::FILE* transcript = nullptr;
  std::FILE* soundLog = nullptr;
  std::map<char, std::string> lastPartial;  // per display tag
};

Runner& R() {
  static Runner runner;
  return runner;
}

// Scripted keys go to the main window as they would from the keyboard:
// modifiers first, released last.
void QueueKey(std::uint32_t vk, bool shift, bool ctrl, int character) {
  Window w = CurrentWindow();
  if (shift) QueueMessage({w, kMsgKeyDown, kVkShift, 0});
  if (ctrl) QueueMessage({w, kMsgKeyDown, kVkControl, 0});
  QueueMessage({w, kMsgKeyDown, vk, character});
  QueueMessage({w, kMsgKeyUp, vk, 0});
  if (ctrl) QueueMessage({w, kMsgKeyUp, kVkControl, 0});
  if (shift) QueueMessage({w, kMsgKeyUp, kVkShift, 0});
}

// Each character presses and releases its own Shift: "Ab" queues Shift down, A down, A up, Shift
// up, B down, B up.
void QueueText(const std::string& text) {
  for (unsigned char c : text) {
    std::uint32_t vk = 0;
    bool shift = false;
    if (c >= 'a' && c <= 'z') {
      // Letter key codes are the upper-case characters: 'a' is 97 and goes out as 65, and without
      // Shift TranslateMessage adds the 32 back.
      QueueKey(static_cast<std::uint32_t>(c - 32), false, false, 0);
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      // Digits (48 to 57) lie below 'A' (65), so the comparison holds Shift for capitals only.
      QueueKey(c, c >= 'A', false, 0);
    } else if (c == ' ') {
      QueueKey(kVkSpace, false, false, 0);
    } else if (PunctuationKey(AsChar(c), vk, shift)) {
      // The typed character rides along, as the SDL backend sends it.
      QueueKey(vk, shift, false, c);
    }
  }
}

std::string OutputPath(const std::string& name) {
  const std::string& dir = R().outputDir;
  if (name.empty() || name[0] == '/' || dir.empty()) return name;
  return dir + "/" + name;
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

// Returns false only when the file cannot be read. Bad lines are printed and left out, and the
// rest of the script still runs.
bool LoadKeyScript(const char* path, const char* outputDir) {
  Runner& r = R();
  r.events.clear();
  r.waiting = false;
  r.outputDir = outputDir ? outputDir : "";
  r.given = path && *path;
  r.usedUpAt = UINT64_MAX;
  if (!r.given) return true;
  std::vector<KeyEvent> events;
  if (!ParseKeyScriptFile(path, events, [](const std::string& why) {
        std::fprintf(stderr, "orvel: %s\n", why.c_str());
      }))
    return false;
  r.events.assign(events.begin(), events.end());
  // With no events NextScriptStep never sets the time, so a script of comments alone counts as
  // used up from the start.
  if (r.events.empty()) r.usedUpAt = 0;
  return true;
}

// Runs on through dumps, snapshots, finished waits and empty texts in one call, and returns at the
// first other event, a running wait or the end.
ScriptStep NextScriptStep(std::uint64_t nowMs) {
  Runner& r = R();
  for (;;) {
    if (r.waiting) {
      if (nowMs < r.waitUntil) return ScriptStep::kWaiting;
      r.waiting = false;
    }
    if (r.events.empty()) return ScriptStep::kExhausted;
    KeyEvent e = std::move(r.events.front());
    r.events.pop_front();
    // Stamped as the last event is taken: at time 1000 a final wait of 500 gives 1500, a final key
    // 1000.
    if (r.events.empty()) r.usedUpAt = e.kind == KeyEventKind::kWait ? nowMs + e.ms : nowMs;
    switch (e.kind) {
      case KeyEventKind::kKey:
        QueueKey(e.vk, e.shift, e.ctrl, 0);
        return ScriptStep::kDelivered;
      case KeyEventKind::kText:
        QueueText(e.text);
        // Nothing was queued, and kDelivered would make StepScript clear tickSinceInput.
        if (e.text.empty()) continue;
        return ScriptStep::kDelivered;
      case KeyEventKind::kWait:
        r.waiting = true;
        // Taken at 1000, a wait of 500 reports kWaiting until a call at 1500 or later; a wait of 0
        // ends on the next pass of the loop.
        r.waitUntil = nowMs + e.ms;
        continue;
      case KeyEventKind::kClose:
        // The window's close button.
        if (CurrentWindow() != kNoWindow) QueueMessage({CurrentWindow(), kMsgClose, 0, 0});
        return ScriptStep::kDelivered;
      case KeyEventKind::kSize:
        CurrentBackend().RequestWindowSize(e.width, e.height);
        return ScriptStep::kDelivered;
      case KeyEventKind::kDump:
        // Earlier keys have left the queue by now: GetMessage and PeekQueued step the script only
        // after TakeQueued finds nothing, and a key ends the call before a dump can run.
        WriteFileText(OutputPath(e.text), CurrentDump());
        continue;
      case KeyEventKind::kSnap: {
        std::string path = OutputPath(e.text);
        if (!WriteSnapshot(path.c_str())) std::fprintf(stderr, "orvel: cannot write %s\n", path.c_str());
        continue;
      }
    }
  }
}

std::uint64_t ScriptWaitDeadline() { return R().waiting ? R().waitUntil : UINT64_MAX; }
// The flag falls only inside NextScriptStep, so a last wait keeps this false until a step after
// its end.
bool ScriptDone() { return !R().waiting && R().events.empty(); }

std::uint64_t ScriptUsedUpAt() { return R().usedUpAt; }

// A file that cannot be opened leaves its pointer null, and its lines are dropped. Logs still open
// must go through FinishRunner first, since the pointers are overwritten.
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
  // Trailing blanks go first, so a partial line that only gained padding counts as unchanged.
  std::string line(text);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (partial) {
    // An unfinished line is written only when it is not empty and changed.
    if (line.empty() || r.lastPartial[tag] == line) return;
    r.lastPartial[tag] = line;
  } else {
    // Forgotten once the line is finished, so the same words begun again are written again.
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
  std::string_view name(path);
  // c is the lower-case letter l, or its upper-case form.
  auto same = [](char c, char l) { return c == l || (c >= 'A' && c <= 'Z' && c - 'A' + 'a' == l); };
  bool png = name.size() >= 4;
  for (std::size_t i = 0; png && i < 4; ++i) png = same(name[name.size() - 4 + i], ".png"[i]);
  return png ? WritePngFile(path, *s) : WriteBmpFile(path, *s);
}

bool WriteBmpFile(const char* path, const Surface& picture) {
  const Surface* s = &picture;
  if (!s->pixels || !path || s->width <= 0 || s->height <= 0) return false;
  // 24-bit, rows bottom-up and padded to four bytes: the form every reader takes.
  size_t rowBytes = (static_cast<size_t>(s->width) * 3 + 3) & ~static_cast<size_t>(3);
  // A width of 5 needs 15 bytes, padded to 16; two such rows make 32, and the file 86.
  size_t imageSize = rowBytes * static_cast<size_t>(s->height);
  // The file header takes 14 bytes and the info header 40. The zero fill also covers the row
  // padding and the header fields not set below.
  std::vector<unsigned char> bmp(54 + imageSize, 0);
  auto put = [&](size_t at, std::uint32_t v, int bytes) {
    // The file stores each field's little-endian bytes.
    for (int i = 0; i < bytes; ++i) bmp[at + i] = WrapCast<unsigned char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, static_cast<std::uint32_t>(bmp.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(s->width), 4);
  put(22, static_cast<std::uint32_t>(s->height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, static_cast<std::uint32_t>(imageSize), 4);
  put(38, 2835, 4);
  put(42, 2835, 4);
  for (int y = 0; y < s->height; ++y) {
    const std::uint32_t* src = s->pixels + static_cast<size_t>(y) * s->pitch;
    // With three rows, y 0 lands in the file's third row and y 2 in its first.
    unsigned char* dst = bmp.data() + 54 + rowBytes * static_cast<size_t>(s->height - 1 - y);
    for (int x = 0; x < s->width; ++x) {
      // A pixel's blue, green and red bytes, as a 24-bit file stores them.
      dst[3 * x] = WrapCast<unsigned char>(src[x]);
      // The pixel 0x00FF8040 is stored as 40, 80, FF; its top byte is dropped.
      dst[3 * x + 1] = WrapCast<unsigned char>(src[x] >> 8);
      dst[3 * x + 2] = WrapCast<unsigned char>(src[x] >> 16);
    }
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
  // fclose comes first so the file is closed even after a short write, and its own failure counts,
  // since buffered bytes may be written only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace orvel::plat
