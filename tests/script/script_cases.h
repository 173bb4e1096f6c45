// Table cases of the script command tests: a script of a few lines, the
// lines it prints and a check of the world afterwards, each run on a fresh
// world (a ThingsWorld or one built on it).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvel::test {

using Lines = std::vector<std::string>;

// What a failing command prints, its script line given.
inline Lines Fail(const std::string& text, int line = 0) {
  return {text, "SCRIPT ERROR: Line " + std::to_string(line), "ERROR (RunScript): Could not run script"};
}
inline Lines With(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

template <class World>
struct ScriptCase {
  const char* name;
  const char* script;
  Lines expected;
  std::function<void(World&)> check = nullptr;
  std::function<void(World&)> before = nullptr;  // set-up beyond the world's own
};

template <class World, std::size_t N>
void RunScriptCases(const ScriptCase<World> (&cases)[N]) {
  for (const ScriptCase<World>& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    if (c.before) c.before(w);
    EXPECT_EQ(w.RunLines(c.script), c.expected);
    if (c.check) c.check(w);
  }
}

}  // namespace orvel::test
