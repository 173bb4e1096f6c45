// LineFields against the C library's sscanf, field for field, on the
// object-line formats of map files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/line_fields.h"

namespace orvel {
namespace {

// Blank texts, values at and just past the 16-, 32- and 64-bit limits, lone signs, junk after
// digits and an overlong word. What an out-of-range number becomes is taken from the C library at
// run time, not written down here.
const char* const kTexts[] = {
    "", "   ", "\t\r\n", "1 2 3 4", "  7\t-8\n+9 10", "65535 65536 32767 32768",
    "-1 -65536 -32768 -32769", "99999999999999999999 -99999999999999999999 9223372036854775808 -9223372036854775809",
    "18446744073709551615 18446744073709551616 -18446744073709551615 -9223372036854775808",
    "4294967296 4294967295 -2147483649 2147483648", "12abc 5", "1,2", "- 5", "+", "-", "x 1", "007 -0 +0 00",
    "3 4 wander", "3 4 averyveryverylongword", "5 6 \x01\x7f\xff"};

// Both sides start from the same distinct values, so a field that should stay unread shows up if
// it is written. For "1,2" only u1 changes, to 1, and the result is 1.
struct Fields {
  unsigned short u1 = 11, u2 = 12;
  short s1 = 13, s2 = 14;
  int i1 = 15, i2 = 16;
  char word[8] = "none";
  int result = 99;
  bool operator==(const Fields& o) const {
    return u1 == o.u1 && u2 == o.u2 && s1 == o.s1 && s2 == o.s2 && i1 == o.i1 && i2 == o.i2 &&
           std::string(word) == o.word && result == o.result;
  }
};

std::string Show(const Fields& f) {
  return std::to_string(f.result) + ": " + std::to_string(f.u1) + " " + std::to_string(f.u2) + " " +
         std::to_string(f.s1) + " " + std::to_string(f.s2) + " " + std::to_string(f.i1) + " " +
         std::to_string(f.i2) + " '" + f.word + "'";
}

TEST(LineFields, ReadWhatSscanfReads) {
  for (const char* text : kTexts) {
    {
      Fields want, got;
      want.result = std::sscanf(text, "%hu %hu %hd %hd", &want.u1, &want.u2, &want.s1, &want.s2);
      LineFields f(text);
      // The && chain stops at the first field that fails, as sscanf stops at its first failed
      // conversion.
      f.Read(got.u1) && f.Read(got.u2) && f.Read(got.s1) && f.Read(got.s2);
      // Result has to tell a blank text, where sscanf gives EOF, from "x 1", where it gives 0.
      got.result = f.Result();
      EXPECT_TRUE(got == want) << "'" << text << "' as ids and places: " << Show(got) << " not " << Show(want);
    }
    {
      Fields want, got;
      want.result = std::sscanf(text, "%hd %hu %7s", &want.s1, &want.u1, want.word);
      LineFields f(text);
      // The size counts the terminator, which matches %7s: "averyveryverylongword" is cut to
      // "averyve".
      f.Read(got.s1) && f.Read(got.u1) && f.ReadWord(got.word, sizeof got.word);
      got.result = f.Result();
      EXPECT_TRUE(got == want) << "'" << text << "' with a word: " << Show(got) << " not " << Show(want);
    }
    {
      Fields want, got;
      want.result = std::sscanf(text, "%d %hu %d", &want.i1, &want.u1, &want.i2);
      LineFields f(text);
      f.Read(got.i1) && f.Read(got.u1) && f.Read(got.i2);
      got.result = f.Result();
      EXPECT_TRUE(got == want) << "'" << text << "' as ints: " << Show(got) << " not " << Show(want);
    }
  }
}

}  // namespace
}  // namespace orvel
