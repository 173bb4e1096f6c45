// The numbers of the scenario fuzzer's data set at and past their limits:
// counts, weights, charges, prices, credit, experience, levels, gold and
// the scenario settings. Each data file that holds them is kept as a
// template of its own text; a seed writes some of them again with some of
// their numbers (and optional lines) at the boundaries that narrowing and
// sums meet, so an overflow of the rules stops a fuzzing run.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvel::scenario {

// The data files this seed writes again (name relative to DATA1, text),
// added to files. Drawn from a generator of its own, so the scripts and keys
// of a seed do not depend on it.
void AddNumberFiles(std::uint64_t seed, std::vector<std::pair<std::string, std::string>>& files);

// Each template with every number at its own value and no optional line:
// the data set's file as it is, so a test can keep the two in step.
std::vector<std::pair<std::string, std::string>> NumberTemplatesAsTheyAre();

}  // namespace orvel::scenario
