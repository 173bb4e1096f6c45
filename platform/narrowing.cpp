/*
 * Stops the run with the value and its limits when narrowing checks are compiled in; otherwise it
 * returns and the caller narrows anyway.
 */
#include "platform/narrowing.h"

#include <cstdio>
#include <cstdlib>

namespace orvel {

void NarrowingFault(std::int64_t value, std::int64_t min, std::int64_t max) {
#ifdef ORVEL_CHECK_NARROWING
  std::fprintf(stderr, "orvel: a value known to fit does not: %lld outside %lld..%lld\n",
               static_cast<long long>(value), static_cast<long long>(min), static_cast<long long>(max));
  std::abort();
#else
  (void)value;
  (void)min;
  (void)max;
#endif
}

}  // namespace orvel
