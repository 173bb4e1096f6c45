// The guide's list of script commands, made from the engine's command
// table: every named code in its group, with the usage written for it in
// docs/script-commands.txt. Checks the block between the two marker lines of
// docs/authoring.md, or rewrites it with --write. A command the table holds
// without a usage, a usage of a name the table lacks, or a guide that differs
// from the generated list fails; run scripts/gen-command-list.sh after
// editing the usage file.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fuzz/script_usages.h"
#include "script/script_commands.h"

namespace {

constexpr const char* kBegin = "<!-- commands -->";
constexpr const char* kEnd = "<!-- /commands -->";

// The groups by their first code, as the engine splits the codes.
struct Group {
  std::uint16_t first;
  const char* title;
};
constexpr Group kGroups[] = {
    {1, "Flow, messages, conversation and input"},
    {23, "Texts, sounds and effects"},
    {28, "Teleport, positions and tiles"},
    {37, "Position and player tests"},
    {43, "Map objects"},
    {48, "Creatures and map items"},
    {56, "Combat and zoom maps"},
    {66, "Traps, damage and ability checks"},
    {71, "Flags, light, wind and images"},
    {85, "Conditions, healing, targets and effects"},
    {99, "Iterators"},
    {108, "Curing and spell points"},
    {110, "Items, payment and stored values"},
    {121, "Actions, stores and cargo"},
    {135, "Player advancement"},
    {144, "Checks, triggers and settings"},
    {160, "Frames, tiles and sounds"},
    {167, "Creature and NPC definitions"},
    {172, "Vector frames and vector tiles"},
    {177, "Flow, templates, menus and plugins"},
};

using orvel::usage::ReadUsages;
using orvel::usage::Usage;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

// Every named code of the table needs a usage, and every usage a code.
bool CheckNames(const std::string& path, const std::map<std::string, Usage>& usages) {
  bool ok = true;
  for (int code = 1; code <= orvel::kLastScriptCode; ++code) {
    const char* name = orvel::GetScriptCommandName(static_cast<std::uint16_t>(code));
    if (!name || !*name) continue;
    const auto found = usages.find(name);
    if (found == usages.end()) {
      std::fprintf(stderr, "%s: no usage for %s (%d)\n", path.c_str(), name, code);
      ok = false;
    } else if (found->second.text.empty()) {
      std::fprintf(stderr, "%s:%d: the usage of %s says nothing\n", path.c_str(), found->second.line, name);
      ok = false;
    }
  }
  for (const auto& [name, usage] : usages) {
    const std::uint16_t code = orvel::GetScriptCommandCode(name.c_str());
    if (code == 0 || name != orvel::GetScriptCommandName(code)) {
      std::fprintf(stderr, "%s:%d: %s is not a command of the table\n", path.c_str(), usage.line, name.c_str());
      ok = false;
    }
  }
  return ok;
}

std::string MakeList(const std::map<std::string, Usage>& usages) {
  std::ostringstream out;
  const int groups = sizeof kGroups / sizeof kGroups[0];
  for (int g = 0; g < groups; ++g) {
    const int last = g + 1 < groups ? kGroups[g + 1].first - 1 : orvel::kLastScriptCode;
    out << "\n### " << kGroups[g].title << "\n\n";
    for (int code = kGroups[g].first; code <= last; ++code) {
      const char* name = orvel::GetScriptCommandName(static_cast<std::uint16_t>(code));
      if (!name || !*name) continue;
      const Usage& usage = usages.at(name);
      out << "- `" << name << (usage.synopsis.empty() ? "" : " ") << usage.synopsis << "` (" << code << "):\n";
      std::istringstream text(usage.text);
      std::string line;
      while (std::getline(text, line)) out << (line.empty() ? "" : "  ") << line << "\n";
    }
  }
  out << "\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: command_list GUIDE USAGES [--write]\n");
    return 2;
  }
  const std::string path = argv[1];
  const std::string usagePath = argv[2];
  const bool write = argc > 3 && std::string(argv[3]) == "--write";
  std::map<std::string, Usage> usages;
  if (!ReadUsages(usagePath, usages) || !CheckNames(usagePath, usages)) return 1;
  std::string doc;
  if (!ReadFile(path, doc)) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const std::string::size_type begin = doc.find(kBegin);
  const std::string::size_type end = doc.find(kEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    std::fprintf(stderr, "%s: no %s ... %s block\n", path.c_str(), kBegin, kEnd);
    return 1;
  }
  const std::string::size_type from = begin + std::string(kBegin).size();
  const std::string have = doc.substr(from, end - from);
  const std::string want = "\n" + MakeList(usages);
  if (have == want) return 0;
  if (write) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.substr(0, from) << want << doc.substr(end);
    return out ? 0 : 1;
  }
  // Show the first line that differs, not the whole list.
  std::istringstream haveLines(have), wantLines(want);
  std::string h, w;
  int number = 0;
  for (;;) {
    ++number;
    const bool moreHave = static_cast<bool>(std::getline(haveLines, h));
    const bool moreWant = static_cast<bool>(std::getline(wantLines, w));
    if (!moreHave) h = "(end of the list)";
    if (!moreWant) w = "(end of the list)";
    // Lines that agree to the end: the texts differ only in a last line end.
    if (moreHave != moreWant || h != w || !moreHave) break;
  }
  std::fprintf(stderr,
               "The command list of %s differs from the command table and %s at line %d of the list:\n"
               "  the guide has: %s\n  it should be:  %s\nRun scripts/gen-command-list.sh to rewrite it.\n",
               path.c_str(), usagePath.c_str(), number, h.c_str(), w.c_str());
  return 1;
}
