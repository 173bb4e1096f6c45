/*
 * Turns the host program's argument list into a HostArgs in one left-to-right pass and holds the
 * help text that goes with it. Numbers and times are checked here, while file and folder names are
 * stored as typed, for main to resolve and test. A failure stops the pass with one message in
 * error, which main prints together with the usage text before exiting with code 2. A repeated
 * option overwrites its earlier value, but a second settings file is refused.
 */
#include "host/host_options_parse.h"

#include <cstdio>
#include <cstdlib>

namespace orvel::host {

// Ends with its own newline, since main prints it without adding one.
const char* HostUsage() {
  return "usage: orvel [options] [settings-file]\n"
         "  --dir DIR          working folder holding DATA<n> and save\n"
         "  --headless         no window: virtual time, scripted input\n"
         "  --keys FILE        scripted input, one event a line\n"
         "  --transcript FILE  every line the text displays show\n"
         "  --sound-log FILE   one line per wave-output event\n"
         "  --seed N           seeds the random generator\n"
         "  --time H:M:S.MS    the local time the clock starts at\n"
         "  --time-limit MS    headless: stop with exit code 3 once MS of\n"
         "                     virtual time have passed (a run that hangs)\n"
         "  --help             this text\n"
         "Exit codes: 0 a run that ended; 1 the engine failed to start; 2 bad\n"
         "options or files, before the engine starts; 3 a headless run that\n"
         "hangs (past --time-limit; pausing a minute after its last key, when\n"
         "no --time-limit is given; or a script looping with no pause at all).\n"
         "Key script lines: a key (A, 7, Enter, Space, Tab, Esc, Back, Up, Down,\n"
         "Left, Right, PgUp, PgDn, Home, End, Ins, Del, F1..F12; Shift+ or Ctrl+\n"
         "before it), text:CHARACTERS, wait:MS, dump:FILE, snap:FILE, # comment.\n"
         "Those files are relative to the folder orvel was started in; the\n"
         "settings file to the working folder.\n";
}

// On false, out may already hold the options before the bad one, so callers must test the result
// first. --help does not end the pass: a bad option after it still fails.
bool ParseHostArgs(const std::vector<std::string>& args, HostArgs& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop never sees it as an option. It is
    // taken even when it starts with a dash: "--keys --headless" makes "--headless" the file name.
    auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) {
        error = "missing value for " + a;
        return false;
      }
      target = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--headless") {
      out.options.headless = 1;
    } else if (a == "--dir") {
      if (!value(out.dir)) return false;
    } else if (a == "--keys") {
      if (!value(out.keys)) return false;
    } else if (a == "--transcript") {
      if (!value(out.transcript)) return false;
    } else if (a == "--sound-log") {
      if (!value(out.soundLog)) return false;
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      unsigned long n = std::strtoul(v.c_str(), &end, 10);
      // An empty string also leaves end at the terminator, hence the separate test; "12x" stops at
      // the x and is refused.
      if (v.empty() || *end) {
        error = "bad seed: " + v;
        return false;
      }
      out.options.hasSeed = 1;
      out.options.seed = static_cast<unsigned>(n);
    } else if (a == "--time") {
      std::string v;
      if (!value(v)) return false;
      int h, m, s, ms = 0;
      // Three fields are enough, so "7:05:30" keeps ms at 0. The count is tested first because h,
      // m and s have no value until sscanf fills them. The last field is a whole number, not a
      // fraction: "7:05:30.5" means 5 ms.
      if (std::sscanf(v.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms) < 3 || h < 0 || h > 23 ||
          m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) {
        error = "bad time: " + v;
        return false;
      }
      out.options.hasLocalTime = 1;
      out.options.hour = h;
      out.options.minute = m;
      out.options.second = s;
      out.options.millisecond = ms;
    } else if (a == "--time-limit") {
      std::string v;
      if (!value(v)) return false;
      char* end = nullptr;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps, so "-1" would otherwise become a huge limit.
      if (v.empty() || *end || v[0] == '-' || n == 0) {
        error = "bad time limit: " + v;
        return false;
      }
      out.options.timeLimitMs = n;
    } else if (!a.empty() && a[0] == '-') {
      error = "unknown option: " + a;
      // An empty argument lands here too and leaves settingsFile empty, so a later name is still
      // accepted.
      return false;
    } else if (out.settingsFile.empty()) {
      out.settingsFile = a;
    } else {
      error = "more than one settings file: " + a;
      return false;
    }
  }
  return true;
}

}  // namespace orvel::host
