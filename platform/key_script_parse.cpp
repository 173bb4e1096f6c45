// Key script lines and the US keyboard's punctuation keys.
#include "platform/key_script_parse.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/narrowing.h"
#include "platform/platform.h"

namespace orvel::plat {
namespace {

// Punctuation keys: code, character, shifted character.
struct PunctKey {
  std::uint32_t vk;
  char plain, shifted;
};
// No character appears twice, here or in kShiftedDigits, so the order of the lookups in
// PunctuationKey does not matter.
constexpr PunctKey kPunctKeys[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
    {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
// The index is the digit: '!' at 1 is Shift with 1, ')' at 0 is Shift with 0.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Names are case-sensitive, single letters are not: "a" and "A" give the same key, and only
// "Shift+" in front holds Shift. vk is written only on success.
bool ParseKeyName(std::string_view name, std::uint32_t& vk) {
  static const std::map<std::string_view, std::uint32_t> named = {
      {"Enter", kVkReturn}, {"Space", kVkSpace}, {"Tab", kVkTab},      {"Esc", kVkEscape},
      {"Back", kVkBack},    {"Up", kVkUp},       {"Down", kVkDown},    {"Left", kVkLeft},
      {"Right", kVkRight},  {"PgUp", kVkPrior},  {"PgDn", kVkNext},    {"Home", kVkHome},
      {"End", kVkEnd},      {"Shift", kVkShift}, {"Ctrl", kVkControl}, {"Del", kVkDelete},
      {"Ins", kVkInsert}};
  if (auto it = named.find(name); it != named.end()) {
    vk = it->second;
    return true;
  }
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = AsChar(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      vk = static_cast<std::uint32_t>(c);
      return true;
    }
  }
  // Names such as "Up" and "Del" were found above, so only function keys are left: "F12" gives 12
  // and so kVkF1 + 11, while "F0" and "F13" fail.
  if (name.size() == 2 || name.size() == 3) {
    if (name[0] != 'F' || name[1] < '1' || name[1] > '9') return false;
    int n = name[1] - '0';
    if (name.size() == 3) {
      if (name[2] < '0' || name[2] > '9') return false;
      n = n * 10 + (name[2] - '0');
    }
    if (n < 1 || n > 12) return false;
    vk = kVkF1 + static_cast<std::uint32_t>(n - 1);
    return true;
  }
  return false;
}

bool HasPrefix(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Every refusal comes before push_back, so a bad line leaves out as it was. Blanks are not
// trimmed: "text:a " types the space, and "Enter " is an unknown key.
bool ParseKeyScriptLine(std::string_view line, std::vector<KeyEvent>& out, std::string* error) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.empty() || line[0] == '#') return true;
  auto fail = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + std::string(line);
    return false;
  };
  KeyEvent e;
  if (HasPrefix(line, "text:")) {
    e.kind = KeyEventKind::kText;
    e.text = line.substr(5);
    // Accepts the same characters as QueueText, which would skip one without a key and say
    // nothing. An empty text passes and types nothing.
    for (unsigned char c : e.text) {
      std::uint32_t vk;
      bool shift;
      bool known = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == ' ' || PunctuationKey(AsChar(c), vk, shift);
      if (!known) return fail("a character no key types");
    }
    out.push_back(e);
    return true;
  }
  if (HasPrefix(line, "wait:")) {
    std::string digits(line.substr(5));
    // At most nine digits, so the longest wait, 999999999, fits in 32 bits. Signs and blanks,
    // which strtoul would take, are refused.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      return fail("bad wait");
    e.kind = KeyEventKind::kWait;
    e.ms = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 10));
    out.push_back(e);
    return true;
  }
  if (line == "close") {
    e.kind = KeyEventKind::kClose;
    out.push_back(e);
    return true;
  }
  if (HasPrefix(line, "size:")) {
    // Two numbers of at most five digits, one blank between them.
    std::string rest(line.substr(5));
    std::size_t blank = rest.find(' ');
    auto valid = [](const std::string& n) {
      return !n.empty() && n.size() <= 5 && n.find_first_not_of("0123456789") == std::string::npos;
    };
    // "640 480" splits at index 3. A second blank ends up in the second part, where it is no
    // digit, so the line is refused.
    if (blank == std::string::npos || !valid(rest.substr(0, blank)) || !valid(rest.substr(blank + 1)))
      return fail("bad size");
    e.kind = KeyEventKind::kSize;
    e.width = std::atoi(rest.substr(0, blank).c_str());
    e.height = std::atoi(rest.substr(blank + 1).c_str());
    if (e.width < 1 || e.height < 1 || e.width > kMaxClientSide || e.height > kMaxClientSide)
      return fail("bad size");
    out.push_back(e);
    return true;
  }
  if (HasPrefix(line, "dump:") || HasPrefix(line, "snap:")) {
    if (line.size() == 5) return fail("missing file name");
    e.kind = line[0] == 'd' ? KeyEventKind::kDump : KeyEventKind::kSnap;
    e.text = line.substr(5);
    out.push_back(e);
    return true;
  }
  // Takes the modifiers off in any order, repeats included: "Ctrl+Shift+A" leaves "A". "Shift"
  // without a plus is a key name itself, and "Shift+" leaves nothing, which is refused.
  std::string_view name = line;
  for (;;) {
    if (HasPrefix(name, "Shift+")) {
      e.shift = true;
      name.remove_prefix(6);
    } else if (HasPrefix(name, "Ctrl+")) {
      e.ctrl = true;
      name.remove_prefix(5);
    } else {
      break;
    }
  }
  if (!ParseKeyName(name, e.vk)) return fail("unknown key");
  out.push_back(e);
  return true;
}

bool PunctuationKey(char c, std::uint32_t& vk, bool& shift) {
  for (const PunctKey& k : kPunctKeys) {
    if (c == k.plain || c == k.shifted) {
      vk = k.vk;
      shift = c == k.shifted;
      return true;
    }
  }
  // strchr also finds the string's ending zero, so a c of 0 must be kept out or it would give the
  // code after '9'.
  if (const char* p = c ? std::strchr(kShiftedDigits, c) : nullptr) {
    vk = static_cast<std::uint32_t>('0' + (p - kShiftedDigits));
    shift = true;
    return true;
  }
  return false;
}

// Digits are not in the table and give 0; TranslateMessage handles them before it calls this.
char PunctuationChar(std::uint32_t vk, bool shift) {
  for (const PunctKey& k : kPunctKeys)
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  return 0;
}

bool ParseKeyScriptFile(const std::string& path, std::vector<KeyEvent>& out,
                        const std::function<void(const std::string&)>& onError) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line, error;
  // Blank and comment lines are counted too, so the number matches the line in an editor.
  for (int number = 1; std::getline(in, line); ++number)
    if (!ParseKeyScriptLine(line, out, &error))
      onError(path + ":" + std::to_string(number) + ": " + error);
  return true;
}

}  // namespace orvel::plat
