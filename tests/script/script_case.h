// Runs the lines of one script case in a test world: the script is written
// with its line count, run by name, and the printed lines come back with the
// unfinished last one.
#pragma once

#include <string>
#include <vector>

#include "tests/rules/things_world.h"

namespace orvel::test {

inline std::vector<std::string> RunScriptCase(ThingsWorld& w, const std::string& body) {
  int count = 1;
  for (char ch : body) count += ch == '\n';
  w.dir.Write("DATA1/s.dat", "SCRIPT: " + std::to_string(count) + "\n" + body);
  w.game.RunScript("s.dat", 0);
  std::vector<std::string> lines = TakeCapturedLines();
  const std::string rest = CapturedPartialLine();
  if (!rest.empty()) lines.push_back(rest);
  ClearCapturedText();
  return lines;
}

}  // namespace orvel::test
