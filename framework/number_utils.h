// Bit flags in a byte, a greatest common divisor, moving an element of a
// 16-bit array, and narrowing and adding without wrapping.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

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

// A value computed wide, narrowed into a field of type T (at most 32 bits):
// kept at the field's nearest limit instead of wrapping round.
template <class T>
constexpr T SaturateCast(std::int64_t value) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a field of at most 32 bits");
  constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<T>::min());
  constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<T>::max());
  return static_cast<T>(value < kMin ? kMin : value > kMax ? kMax : value);
}

// The low bits of a value kept in a field of type T (at most 32 bits), for a
// field whose file or record stores just that byte or word: the wrap is the
// format's, so every use says so by name.
template <class T>
constexpr T WrapCast(std::int64_t value) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a field of at most 32 bits");
  return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(value)));
}

// Reports a value that a CheckedCast was told always fits and did not: stops
// the run where narrowing checks are on (tests, sanitizer and fuzz builds).
void NarrowingFault(std::int64_t value, std::int64_t min, std::int64_t max);

// A value known to fit a field of type T (at most 32 bits), narrowed with a
// check: a value out of range is a fault of ours, reported, then held at the
// field's nearest limit so a run without checks stays sound.
template <class T>
constexpr T CheckedCast(std::int64_t value) {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 4, "a field of at most 32 bits");
  constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<T>::min());
  constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<T>::max());
  if (value < kMin || value > kMax) NarrowingFault(value, kMin, kMax);
  return SaturateCast<T>(value);
}

// Adds to a field of type T (at most 32 bits) wide, the sum kept at the
// field's nearest limit.
template <class T>
constexpr void AddSaturated(T& field, std::int64_t amount) {
  field = SaturateCast<T>(std::int64_t{field} + amount);
}

}  // namespace orvel
