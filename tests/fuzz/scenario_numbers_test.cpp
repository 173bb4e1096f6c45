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

#include "fuzz/scenario_gen.h"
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

// The first-person seeds write the data set's MAPSET.dat with the field
// seen in first person and nothing else changed; over a batch some seeds
// see it so, with frames, tiles and settings, and some give the overhead
// frames extreme sizes.
TEST(ScenarioViews, FirstPersonSeedsChangeOnlyTheFieldsView) {
  std::string mapSet = Generator::FirstPersonMapSet();
  const std::size_t fp = mapSet.find("\nFP\n");
  ASSERT_NE(fp, std::string::npos);
  mapSet.erase(fp + 1, 3);
  EXPECT_EQ(mapSet, ReadFile(std::string(ORVEL_SCENARIO_DATA) + "/MAPSET.dat"));
  EXPECT_EQ(Generator::ViewFiles(11), Generator::ViewFiles(11));
  std::set<std::string> written;
  for (std::uint64_t seed = 1; seed <= 100; ++seed)
    for (const auto& [file, text] : Generator::ViewFiles(seed)) written.insert(file);
  EXPECT_EQ(written, (std::set<std::string>{"1.til", "2.til", "3.til", "4.til", "MAPSET.dat", "TILESET.dat",
                                             "VConfig.dat", "VFSET.dat", "VTSET.dat"}));
}

}  // namespace
}  // namespace orvel::scenario
