// The benchmarks tool of the developer menus: a histogram of RandomInt.
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include "framework/random.h"
#include "framework/text_facade.h"

namespace orvel {
namespace {
// More counts than this are refused like a failed allocation: the generator
// reaches only 32768 values, and a larger table would only thrash memory.
constexpr std::int64_t kMaxCounts = std::int64_t{1} << 20;
}  // namespace

// Returns 1 when the run ends or an entry is refused, and 0 when the count table is too large or
// cannot be allocated.
int UtilityBenchmarks() {
  PrintLine("*** Utility Benchmarks ***");
  PrintLine("1) Random number generator");
  PrintF("Choice: ");
  int choice = 0;
  if (!InputInt(&choice) || choice != 1) return 1;

  int iterations = 2;
  PrintF("Iterations? ");
  if (!InputInt(&iterations)) return 1;
  if (iterations <= 0) {
    PrintLine("Out of range");
    return 1;
  }
  int minRoll = 1;
  PrintF("Min roll? ");
  if (!InputInt(&minRoll)) return 1;
  if (minRoll < 0) {
    PrintLine("Out of range");
    return 1;
  }
  int maxRoll = 2;
  PrintF("Max roll? ");
  if (!InputInt(&maxRoll)) return 1;
  if (maxRoll <= minRoll) {
    PrintLine("Max must be greater than min");
    return 1;
  }

  // Both ends count, so 1 to 6 gives 6. The sum is done in 64 bits because 0 to INT_MAX gives
  // 2147483648, one more than an int holds.
  std::int64_t span = static_cast<std::int64_t>(maxRoll) - minRoll + 1;
  if (span > kMaxCounts) return 0;
  std::unique_ptr<int[]> counts(new (std::nothrow) int[static_cast<std::size_t>(span)]);
  if (!counts) return 0;

  for (;;) {
    // The array form of new leaves the ints unset, and another round reuses the same table, so it
    // is cleared at the start of each round.
    for (std::int64_t i = 0; i < span; ++i) counts[i] = 0;
    // The limits start reversed so that the first value replaces both; iterations is at least 1
    // here.
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int i = 0; i < iterations; ++i) {
      int value = RandomInt(minRoll, maxRoll);
      // This check must come before the count, because the value becomes an index: with a minimum
      // of 1, a 3 is counted in counts[2].
      if (value < minRoll || value > maxRoll) {
        PrintLineF("A result was out of range: %d", value);
        return 1;
      }
      ++counts[value - minRoll];
      if (value < lowest) lowest = value;
      if (value > highest) highest = value;
    }
    PrintLine("Results:");
    for (std::int64_t i = 0; i < span; ++i) {
      PrintF("%d: %d  ", static_cast<int>(minRoll + i), counts[i]);
    }
    PrintNewLine();
    PrintLineF("Lowest: %d, Highest: %d", lowest, highest);
    PrintF("Again? ");
    // GetYesNo accepts only 'Y' as yes, so any other key ends the loop.
    if (!GetYesNo()) break;
  }
  return 1;
}

}  // namespace orvel
