// orvel-mapconv: turns a map drawn as text into a map cell file (a cell-array
// file of 16-bit tile ids, row 0 at the top), the form MAPSET.dat's maps load.
//
//   orvel-mapconv INPUT.txt OUTPUT.map
//
// The input holds "tile C ID" lines, each naming the tile id that the
// character C stands for, then a line "map" and the map's rows, all of one
// length. Blank lines and lines starting with "#" before "map" are skipped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/number_utils.h"

#include "framework/last_error.h"
#include "graphics/b_array.h"
#include "tools/tool_usage.h"

namespace {

int Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "orvel-mapconv: %s: %s\n", where.c_str(), what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char usage[] =
      "usage: orvel-mapconv INPUT.txt OUTPUT.map\n"
      "\n"
      "Turns a map drawn as text into a map cell file (16-bit tile ids), the\n"
      "form MAPSET.dat's maps load. The text holds \"tile C ID\" lines, each\n"
      "naming the tile id the character C stands for, then a line \"map\" and\n"
      "the map's rows, one row a line, all of one width, the top row first.\n"
      "Blank lines and lines starting with # before \"map\" are skipped.\n";
  if (orvel::tools::AskedForHelp(argc, argv)) return orvel::tools::PrintUsage(usage, true);
  if (argc != 3) return orvel::tools::PrintUsage(usage, false);
  const std::string input = argv[1];
  std::ifstream in(input);
  if (!in) return Fail(input, "cannot be read");

  std::map<char, std::uint16_t> legend;
  std::vector<std::string> rows;
  bool inMap = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = input + ":" + std::to_string(number);
    if (inMap) {
      if (line.empty()) continue;  // a trailing blank line
      if (!rows.empty() && line.size() != rows.front().size())
        return Fail(where, "row is " + std::to_string(line.size()) + " wide, the first one " +
                               std::to_string(rows.front().size()));
      for (std::size_t x = 0; x < line.size(); ++x)
        if (!legend.count(line[x])) return Fail(where, std::string("no tile for '") + line[x] + "'");
      rows.push_back(line);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line == "map") {
      inMap = true;
      continue;
    }
    // "tile C ID"
    char* end = nullptr;
    if (line.size() < 8 || line.compare(0, 5, "tile ") != 0 || line[6] != ' ')
      return Fail(where, "expected \"tile C ID\" or \"map\"");
    long id = std::strtol(line.c_str() + 7, &end, 10);
    if (*end || id < 0 || id > 65535) return Fail(where, "bad tile id");
    legend[line[5]] = orvel::CheckedCast<std::uint16_t>(id);
  }
  if (rows.empty()) return Fail(input, "no map rows");

  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  orvel::CBArray cells;
  if (!cells.Init(width, height, 2)) return Fail(input, "map too large");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint16_t id = legend[rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]];
      cells.SetCell(&id, x, y);
    }
  if (!cells.Save(argv[2])) return Fail(argv[2], orvel::gLastError);
  return 0;
}
