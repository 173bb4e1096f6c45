// The guide's list of script commands, made from the engine's command
// table: every named code with its group, and whether it runs yet. Checks the
// block between the two marker lines of docs/authoring.md, or rewrites it
// with --write. A command added to the table changes the list; run
// scripts/gen-command-list.sh then.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "script/script_commands.h"
#include "script/script_protocol.h"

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

bool Runs(std::uint16_t code) {
  // The engine runs its own codes and CMessage; the rest through the table.
  return code <= orvel::kLastCoreCode || code == 23 || orvel::FindScriptCommand(code) != nullptr;
}

std::string MakeList() {
  std::ostringstream out;
  const int groups = sizeof kGroups / sizeof kGroups[0];
  for (int g = 0; g < groups; ++g) {
    const int last = g + 1 < groups ? kGroups[g + 1].first - 1 : orvel::kLastScriptCode;
    out << "\n### " << kGroups[g].title << "\n\n| Code | Command | Runs |\n|---|---|---|\n";
    for (int code = kGroups[g].first; code <= last; ++code) {
      const char* name = orvel::GetScriptCommandName(static_cast<std::uint16_t>(code));
      if (!name || !*name) continue;
      out << "| " << code << " | `" << name << "` | " << (Runs(static_cast<std::uint16_t>(code)) ? "yes" : "not yet")
          << " |\n";
    }
  }
  out << "\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: command_list DOC [--write]\n");
    return 2;
  }
  const std::string path = argv[1];
  const bool write = argc > 2 && std::string(argv[2]) == "--write";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string doc = buffer.str();
  const std::string::size_type begin = doc.find(kBegin);
  const std::string::size_type end = doc.find(kEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    std::fprintf(stderr, "%s: no %s ... %s block\n", path.c_str(), kBegin, kEnd);
    return 1;
  }
  const std::string::size_type from = begin + std::string(kBegin).size();
  const std::string have = doc.substr(from, end - from);
  const std::string want = "\n" + MakeList();
  if (have == want) return 0;
  if (write) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.substr(0, from) << want << doc.substr(end);
    return out ? 0 : 1;
  }
  std::fprintf(stderr,
               "The command list of %s differs from the command table. Run scripts/gen-command-list.sh, or put "
               "this between the markers:\n%s",
               path.c_str(), want.c_str());
  return 1;
}
