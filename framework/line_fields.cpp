/*
 * Walks one pointer along a line and turns its text into numbers and words with sscanf's results.
 * The numeric reads go through Number, which like ReadWord skips white space first. They share the
 * position, the count of stored fields and a stopped flag that makes later reads fail.
 */
#include "framework/line_fields.h"
#include "framework/number_utils.h"

#include <cstdint>
#include <limits>

namespace orvel {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool LineFields::SkipSpace() {
  while (IsSpace(*p_)) ++p_;
  if (*p_) return true;
  // ended_ is set only here, so Result gives -1 for a blank line but 0 for "x", where a number was
  // expected.
  ended_ = stopped_ = true;
  return false;
}

bool LineFields::Number(bool isSigned, long long& value) {
  if (stopped_ || !SkipSpace()) return false;
  const bool negative = *p_ == '-';
  if (*p_ == '-' || *p_ == '+') ++p_;
  if (!IsDigit(*p_)) {
    stopped_ = true;
    return false;
  }
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; IsDigit(*p_); ++p_) {
    const auto digit = static_cast<std::uint64_t>(*p_ - '0');
    // Tested before multiplying: after 1844674407370955161 a digit 5 just fits and a 6 overflows.
    // The loop still runs to the last digit, so the next field starts behind the number.
    if (magnitude > (kMax - digit) / 10) overflow = true;
    magnitude = magnitude * 10 + digit;
  }
  constexpr std::uint64_t kLongMax = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
  if (isSigned) {
    if (!negative)
      value = overflow || magnitude > kLongMax ? std::numeric_limits<long long>::max() : static_cast<long long>(magnitude);
    else if (overflow || magnitude > kLongMax + 1)
      value = std::numeric_limits<long long>::min();
    else
      value = static_cast<long long>(0 - magnitude);  // two's complement: -magnitude
  } else {
    // strtoul: a minus sign negates in the unsigned range.
    const std::uint64_t u = overflow ? kMax : negative ? 0 - magnitude : magnitude;
    value = static_cast<long long>(u);
  }
  ++stored_;
  return true;
}

bool LineFields::Read(int& out) {
  long long v = 0;
  if (!Number(true, v)) return false;
  out = static_cast<int>(v);
  return true;
}

bool LineFields::Read(short& out) {
  long long v = 0;
  if (!Number(true, v)) return false;
  // Cut to the field's width, as a short scan of the stored word gives.
  out = WrapCast<short>(v);
  return true;
}

bool LineFields::Read(unsigned short& out) {
  long long v = 0;
  if (!Number(false, v)) return false;
  // Cut to the field's width, as a short scan of the stored word gives.
  out = WrapCast<unsigned short>(v);
  return true;
}

// With size 4, "abcdef" gives "abc" and the next read starts at "def".
bool LineFields::ReadWord(char* out, std::size_t size) {
  if (stopped_ || size < 2 || !SkipSpace()) return false;
  std::size_t n = 0;
  while (*p_ && !IsSpace(*p_) && n + 1 < size) out[n++] = *p_++;
  out[n] = '\0';
  ++stored_;
  return true;
}

}  // namespace orvel
