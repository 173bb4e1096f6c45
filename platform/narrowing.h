// Every narrowing to a 16- or 8-bit type says what it means: a value held
// at the type's limits, the low bits a format stores, or a value known to
// fit (checked where tests and fuzzers run). The lowest layer holds them so
// every layer above can use them; framework/number_utils.h includes this.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace orvel {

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

// The byte a char holds (0..255): what <cctype> and tables indexed by byte
// take. Not a narrowing of a number, so it is no cast to decide.
constexpr unsigned char AsByte(char c) { return static_cast<unsigned char>(c); }

// A character code as the char that holds it: a byte 0..255 (from getc,
// <cctype> or a key) or a char's own value -128..127. Anything else is a
// fault of ours, reported as a CheckedCast is, then its low byte.
constexpr char AsChar(std::int64_t code) {
  if (code < -128 || code > 255) NarrowingFault(code, -128, 255);
  return static_cast<char>(static_cast<unsigned char>(static_cast<std::uint64_t>(code)));
}

}  // namespace orvel
