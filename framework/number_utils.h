// Bit flags in a byte, a greatest common divisor, moving an element of a
// 16-bit array, and adding without wrapping. The named narrowings live in
// platform/narrowing.h, so the lowest layer uses them too.
#pragma once

#include <cstdint>

#include "platform/narrowing.h"

namespace orvel {

// Sets the mask's bits when on, else clears them.
void SetFlagBits(unsigned char* byte, unsigned char mask, int on);
// Whether a and b share a set bit in their low byte.
int TestFlagBits(int a, int b);
// The greatest common divisor of two positive integers; 1 when either is not
// positive.
int CalcGCD(int a, int b);
// Takes the element at from out and puts it at to, the ones between moving
// one place toward from. 0 when an index is out of range.
int MoveWordArrayItem(std::uint16_t* array, int size, int from, int to);

// Truncates toward zero, saturating at the int range (NaN gives 0), so a
// float read from a data file never converts out of range.
int TruncateToInt(double value);

// Adds to a field of type T (at most 32 bits) wide, the sum kept at the
// field's nearest limit.
template <class T>
constexpr void AddSaturated(T& field, std::int64_t amount) {
  field = SaturateCast<T>(std::int64_t{field} + amount);
}

}  // namespace orvel
