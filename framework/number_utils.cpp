/*
 * Small integer and bit helpers that answer unusable arguments with a fixed result instead of
 * failing.
 */
#include "framework/number_utils.h"

#include <algorithm>
#include <climits>

namespace orvel {

void SetFlagBits(unsigned char* byte, unsigned char mask, int on) {
  if (!byte) return;
  if (on)
    *byte = CheckedCast<unsigned char>(*byte | mask);
  else
    *byte = CheckedCast<unsigned char>(*byte & ~mask);
}

int TestFlagBits(int a, int b) { return (a & b & 0xFF) != 0 ? 1 : 0; }

int CalcGCD(int a, int b) {
  if (a <= 0 || b <= 0) return 1;
  int m = std::min(a, b);
  // m / i meets every divisor of m, largest first.
  for (int i = 1; i <= m; ++i) {
    // For 12 and 18, m is 12: 12 does not divide 18, then 12 / 2 = 6 divides both and is returned.
    int d = m / i;
    if (a % d == 0 && b % d == 0) return d;
  }
  return 1;
}

int MoveWordArrayItem(std::uint16_t* array, int size, int from, int to) {
  if (!array) return 0;
  if (from == to) return 1;
  if (from < 0 || to < 0 || from >= size || to >= size) return 0;
  std::uint16_t item = array[from];
  // The ranges overlap, so the copy direction matters: moving 1 to 3 in {a, b, c, d} shifts c and
  // d down front first, giving {a, c, d, b}.
  if (from < to)
    std::copy(array + from + 1, array + to + 1, array + from);
  else
    std::copy_backward(array + to, array + from, array + from + 1);
  array[to] = item;
  return 1;
}

int TruncateToInt(double value) {
  // Only NaN differs from itself; it would pass both limit tests below and reach a cast that is
  // undefined for it.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace orvel
