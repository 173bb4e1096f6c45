// The key script format: one input event a line. Shared by the engine's
// runner and the host, which checks a script before the run. Private to
// platform/ and host/.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::plat {

enum class KeyEventKind { kKey, kText, kWait, kDump, kSnap, kClose, kSize };

struct KeyEvent {
  KeyEventKind kind = KeyEventKind::kKey;
  std::uint32_t vk = 0;  // kKey
  bool shift = false;    // kKey: Shift+ before the name
  bool ctrl = false;     // kKey: Ctrl+ before the name
  std::string text;      // kText: characters to type; kDump, kSnap: file name
  std::uint32_t ms = 0;  // kWait
  int width = 0, height = 0;  // kSize: the client size asked for
};

// Parses one line (a trailing CR or LF is dropped). Blank and "#" lines add
// nothing. False, with the reason in error, for a line that is not valid.
bool ParseKeyScriptLine(std::string_view line, std::vector<KeyEvent>& out, std::string* error);

// Parses a whole script file into out. False when it cannot be read; each
// bad line is handed to onError as "file:line: reason" and skipped.
bool ParseKeyScriptFile(const std::string& path, std::vector<KeyEvent>& out,
                        const std::function<void(const std::string&)>& onError);

// US keyboard placement of a typed punctuation character: its key code and
// whether Shift is held for it (shifted digits give the digit's code). False
// for characters without a key.
bool PunctuationKey(char c, std::uint32_t& vk, bool& shift);
// The character a US keyboard types for a punctuation key code; 0 for none.
char PunctuationChar(std::uint32_t vk, bool shift);

}  // namespace orvel::plat
