// The scenario fuzzer's number templates: as they are, each is its data
// file byte for byte (so the two stay in step); a seed writes the same
// files every time, and over a batch the boundaries reach every template.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/scenario_numbers.h"

namespace orvel::scenario {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScenarioNumbers, TemplatesAsTheyAreAreTheDataFiles) {
  const auto templates = NumberTemplatesAsTheyAre();
  ASSERT_FALSE(templates.empty());
  for (const auto& [file, text] : templates) {
    SCOPED_TRACE(file);
    EXPECT_EQ(text, ReadFile(std::string(ORVEL_SCENARIO_DATA) + "/" + file));
  }
}

TEST(ScenarioNumbers, ASeedWritesTheSameFilesAndABatchChangesEveryTemplate) {
  std::vector<std::pair<std::string, std::string>> first, again;
  AddNumberFiles(7, first);
  AddNumberFiles(7, again);
  EXPECT_EQ(first, again);
  std::set<std::string> changed;
  const auto templates = NumberTemplatesAsTheyAre();
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    std::vector<std::pair<std::string, std::string>> files;
    AddNumberFiles(seed, files);
    for (const auto& [file, text] : files)
      for (const auto& [name, plain] : templates)
        if (name == file && text != plain) changed.insert(file);
  }
  EXPECT_EQ(changed.size(), templates.size());
}

}  // namespace
}  // namespace orvel::scenario
