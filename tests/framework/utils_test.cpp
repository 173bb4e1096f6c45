// Random numbers, strings, bits and pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "framework/count_reader.h"
#include "framework/number_utils.h"
#include "framework/pixel_utils.h"
#include "framework/random.h"
#include "framework/shared_buffers.h"
#include "framework/string_utils.h"
#include "framework/text_facade.h"

namespace orvel {
namespace {

// These values are pinned in order because the tests that compare RandomInt with NextRandomValue
// would still pass if the generator's arithmetic changed.
TEST(Random, TheGeneratorIsTheClassicFifteenBitOne) {
  SetRandomSeed(1);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(NextRandomValue());
  EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Random, RandomIntStaysInsideItsBounds) {
  struct Case {
    int min, max;
  };
  // The wide cases matter most: INT_MIN..INT_MAX holds 4294967296 values, a span no 32-bit integer
  // can hold, and the cases at either end of int would overflow if a bound were passed by one.
  const Case cases[] = {{1, 6}, {0, 0}, {-10, -3}, {-5, 5}, {0, 32767}, {0, 99999},
                        {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}};
  SetRandomSeed(7);
  for (const Case& c : cases) {
    for (int i = 0; i < 500; ++i) {
      int r = RandomInt(c.min, c.max);
      ASSERT_GE(r, c.min) << c.min << ".." << c.max;
      ASSERT_LE(r, c.max) << c.min << ".." << c.max;
    }
  }
  // Drops whatever the rolls printed, so that it cannot turn up in a later test that compares
  // captured lines.
  TakeCapturedLines();
}

TEST(Random, RandomIntIsMinPlusTheValueModuloTheSpan) {
  struct Case {
    int min, max;
  };
  // Powers of two among the spans (a coin, eight, 65,536) as well as others;
  // every case both ways the roll is made: quietly and logged.
  const Case cases[] = {{1, 6},   {5, 5},     {-3, 3},      {INT_MIN, INT_MAX}, {10, 100000},
                        {0, 1},   {1, 8},     {-4, 3},      {0, 65535}};
  for (unsigned char debug : {0, 1}) {
    gDebugMessages = debug;
    for (const Case& c : cases) {
      for (unsigned seed : {99u, 12345u, 0xdeadbeefu}) {
        SetRandomSeed(seed);
        // Reads the raw value first, then seeds again so that RandomInt draws the same one. A raw
        // 41 in -3..3, a span of 7, gives -3 + 41 % 7 = 3.
        int value = NextRandomValue();
        SetRandomSeed(seed);
        // Widened before subtracting, since INT_MAX - INT_MIN does not fit in an int.
        long long span = static_cast<long long>(c.max) - c.min + 1;
        EXPECT_EQ(RandomInt(c.min, c.max), static_cast<int>(c.min + value % span))
            << c.min << ".." << c.max << " seed " << seed << " debug " << int{debug};
        // Exactly one value was used, whatever the span.
        int next = NextRandomValue();
        // Seeds once more and skips one value; the next must match the one that followed
        // RandomInt. A roll that drew twice, or not at all for a span of one, would shift every
        // later roll of a seeded run.
        SetRandomSeed(seed);
        NextRandomValue();
        EXPECT_EQ(next, NextRandomValue());
      }
    }
  }
  gDebugMessages = 0;
  TakeCapturedLines();
}

// Zero is also a valid roll in other ranges, so only the printed line tells a caller that the
// bounds were the wrong way round.
TEST(Random, MinAboveMaxPrintsTheErrorAndGivesZero) {
  TakeCapturedLines();
  EXPECT_EQ(RandomInt(6, 5), 0);
  EXPECT_EQ(RandomInt(-1, -7), 0);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"ERROR (RandomInt): Min 6 > Max 5",
                                                            "ERROR (RandomInt): Min -1 > Max -7"}));
}

TEST(Random, TheDebugLineShowsOnlyWhileDebugMessagesAreOn) {
  TakeCapturedLines();
  gDebugMessages = 1;
  // With both bounds at 4 the roll is 4 whatever the raw value, so the expected line needs no
  // seed.
  RandomInt(4, 4);
  gDebugMessages = 0;
  RandomInt(4, 4);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"DBG: Modified random number = 4"});
}

TEST(Strings, UpdateAllocStringReusesASameLengthBlock) {
  char* holder = AllocString("abc");
  char* block = holder;
  // "xyz" is as long as "abc", so the text is written into the same block and the pointer stays
  // the same. Another pointer to that block would therefore see the new text.
  EXPECT_EQ(UpdateAllocString(&holder, "xyz"), 1);
  EXPECT_EQ(holder, block);
  EXPECT_STREQ(holder, "xyz");
  // With a different length the holder may get a new block, so its address is not compared, and a
  // caller must read the pointer again through the holder.
  EXPECT_EQ(UpdateAllocString(&holder, "longer text"), 1);
  EXPECT_STREQ(holder, "longer text");
  std::free(holder);

  OwnedText owned;
  EXPECT_EQ(UpdateAllocString(owned, "save1"), 1);
  EXPECT_STREQ(owned.get(), "save1");

  TakeCapturedLines();
  EXPECT_EQ(UpdateAllocString(static_cast<char**>(nullptr), "x"), 0);
  // A missing new text is an error that leaves the old text in place; it does not clear it.
  EXPECT_EQ(UpdateAllocString(owned, nullptr), 0);
  EXPECT_STREQ(owned.get(), "save1");
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"ERROR (UpdateAllocString): Missing parameter(s)",
                                      "ERROR (UpdateAllocString): Missing parameter(s)"}));
  EXPECT_EQ(AllocString(nullptr), nullptr);
}

// The cursor moves on with each call, so repeated calls walk through the text. Leading spaces are
// skipped, a tab is part of the token, and a carriage return or newline ends the text, so the "b"
// after it is never reached. At the end the result is still 1 with an empty token, so a loop must
// stop on the empty token and not on the result.
TEST(Strings, ParseStringArgTakesOneTokenAtATime) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"  ONE two\tthree", {"ONE", "two\tthree", ""}},
      {"a\nb", {"a", ""}},
      {"a\r\nb", {"a", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text;
    char token[kLineBufferSize];
    std::vector<std::string> got;
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
      ASSERT_EQ(ParseStringArg(&cursor, token), 1);
      got.push_back(token);
    }
    EXPECT_EQ(got, c.tokens) << c.text;
  }
}

TEST(Strings, ParseStringArgNeverWritesPastItsBuffer) {
  struct Case {
    std::size_t blanks, length, expected;
  };
  // 4096 characters are examined in all; the buffer holds 4095 and the zero.
  const Case cases[] = {{0, 4094, 4094}, {0, 4095, 4095}, {0, 4096, 4095},
                        {0, 6000, 4095}, {10, 5000, 4086}};
  for (const Case& c : cases) {
    std::string text = std::string(c.blanks, ' ') + std::string(c.length, 'x');
    auto token = std::make_unique<char[]>(kLineBufferSize);
    const char* cursor = text.c_str();
    ASSERT_EQ(ParseStringArg(&cursor, token.get()), 1);
    EXPECT_EQ(std::strlen(token.get()), c.expected) << c.length;
    // The cursor stops right after the last character stored, so the rest of a token that was cut
    // comes back as the next token.
    EXPECT_EQ(static_cast<std::size_t>(cursor - text.c_str()), c.blanks + c.expected);
  }
  char small[4];
  const char* cursor = "abcdef";
  // A size of 4 leaves room for three characters and the zero.
  ASSERT_EQ(ParseStringArg(&cursor, small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");
  EXPECT_STREQ(cursor, "def");

  TakeCapturedLines();
  EXPECT_EQ(ParseStringArg(static_cast<const char**>(nullptr), small, sizeof small), 0);
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{"ERROR (ParseStringArg): Missing param(s)"});
}

TEST(Strings, LowerCasingSkippingAndFiltering) {
  // The filler shows which places are written: "abc" can only compare equal if a closing zero was
  // stored over a z.
  char target[8] = "zzzzzzz";
  ToLowerCopy("AbC", target, 8);
  EXPECT_STREQ(target, "abc");
  std::memset(target, 'z', sizeof target);
  ToLowerCopy("ABCDEF", target, 3);
  // With the count used up no closing zero is added, and the fourth place still holds its z. A
  // caller whose text may fill the count has to end the string itself.
  EXPECT_EQ(std::string(target, 4), "abcz");  // at most count characters

  std::string longText(700, 'Q');
  EXPECT_EQ(std::string(ToLowerShared(longText.c_str())), std::string(511, 'q'));
  // The result is the shared line buffer, so the next call overwrites it; copy the text to keep
  // it.
  EXPECT_EQ(ToLowerShared("MiXeD"), gLineBuffer);
  EXPECT_STREQ(gLineBuffer, "mixed");

  const char* cursor = "     x";
  // The second argument is the most spaces to skip: 3 of the 5 go and 2 remain.
  SkipSpaces(&cursor, 3);
  EXPECT_STREQ(cursor, "  x");
  SkipSpaces(&cursor, 10);
  EXPECT_STREQ(cursor, "x");

  EXPECT_EQ(FilterPrintable(13), 0);
  EXPECT_EQ(FilterPrintable('A'), 'A');
  EXPECT_EQ(FilterPrintable(31), 0);
  EXPECT_EQ(FilterPrintable(126), 126);
  EXPECT_EQ(FilterPrintable(127), 0);
  // Where char is signed this code is negative, and it too must give 0.
  EXPECT_EQ(FilterPrintable(static_cast<char>(0xE9)), 0);
}

TEST(Numbers, GcdBitsAndMovingArrayItems) {
  EXPECT_EQ(CalcGCD(12, 18), 6);
  // A zero or negative argument gives 1 and not the mathematical divisor, which would be 5 here
  // and 4 for the pair -4 and 8.
  EXPECT_EQ(CalcGCD(0, 5), 1);
  EXPECT_EQ(CalcGCD(7, 13), 1);
  EXPECT_EQ(CalcGCD(64, 16), 16);
  EXPECT_EQ(CalcGCD(-4, 8), 1);

  unsigned char flags = 0x10;
  // The last argument chooses between setting and clearing: 0x10 with 0x03 set is 0x13, and
  // clearing 0x11 from that leaves 0x02. Bits that were already clear stay clear.
  SetFlagBits(&flags, 0x03, 1);
  EXPECT_EQ(flags, 0x13);
  SetFlagBits(&flags, 0x11, 0);
  EXPECT_EQ(flags, 0x02);
  EXPECT_EQ(TestFlagBits(0x102, 0x002), 1);
  EXPECT_EQ(TestFlagBits(0x100, 0x100), 0);  // low byte only

  struct Case {
    int from, to, result;
    std::vector<std::uint16_t> after;
  };
  // The item is taken out and those between the two places close up by one, so this is a shift and
  // not a swap: moving 0 to 3 turns 10 20 30 40 into 20 30 40 10. Moving an item onto itself
  // succeeds, while an index outside 0..3 gives 0 and leaves the array as it was.
  const Case cases[] = {
      {0, 3, 1, {20, 30, 40, 10}}, {3, 0, 1, {40, 10, 20, 30}}, {1, 2, 1, {10, 30, 20, 40}},
      {2, 2, 1, {10, 20, 30, 40}}, {0, 4, 0, {10, 20, 30, 40}}, {-1, 2, 0, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> a{10, 20, 30, 40};
    EXPECT_EQ(MoveWordArrayItem(a.data(), 4, c.from, c.to), c.result);
    EXPECT_EQ(a, c.after) << c.from << "->" << c.to;
  }
  EXPECT_EQ(MoveWordArrayItem(nullptr, 4, 0, 1), 0);
}

// Narrowing keeps a value at the field's nearest limit: limit - 1, limit and
// limit + 1 on both sides of each width.
TEST(Numbers, SaturateCastHoldsTheFieldsLimits) {
  struct Case {
    std::int64_t value, kept;
  };
  // Worked in 64 bits so that one below INT32_MIN and one above INT32_MAX are real values. For
  // 0..255 the cases include -1, kept as 0, and 256, kept as 255.
  auto limits = [](std::int64_t low, std::int64_t high) {
    return std::vector<Case>{{low - 1, low},       {low, low},   {low + 1, low + 1},
                             {high - 1, high - 1}, {high, high}, {high + 1, high}};
  };
  for (const Case& c : limits(0, 255)) EXPECT_EQ(SaturateCast<std::uint8_t>(c.value), c.kept) << c.value;
  for (const Case& c : limits(-32768, 32767)) EXPECT_EQ(SaturateCast<std::int16_t>(c.value), c.kept) << c.value;
  for (const Case& c : limits(0, 65535)) EXPECT_EQ(SaturateCast<std::uint16_t>(c.value), c.kept) << c.value;
  for (const Case& c : limits(INT32_MIN, INT32_MAX))
    EXPECT_EQ(SaturateCast<std::int32_t>(c.value), c.kept) << c.value;
  // And far past them.
  EXPECT_EQ(SaturateCast<std::uint16_t>(-5), 0);
  EXPECT_EQ(SaturateCast<std::int32_t>(INT64_MAX), INT32_MAX);
  EXPECT_EQ(SaturateCast<std::int32_t>(INT64_MIN), INT32_MIN);
}

// A character code becomes the char that holds its byte, and back; a code
// that is no byte nor char value is a fault of ours, stopped where checks are on.
TEST(Numbers, CharactersAndTheirBytesGoBothWays) {
  struct Case {
    std::int64_t code;
    int byte;
  };
  // Codes -128 and 128 name the same byte, as do -1 and 255 seen from either side: a negative code
  // stands for itself plus 256.
  const Case cases[] = {{-128, 128}, {-127, 129}, {-1, 255}, {0, 0}, {'A', 65}, {127, 127}, {128, 128}, {254, 254}, {255, 255}};
  for (const Case& c : cases) EXPECT_EQ(AsByte(AsChar(c.code)), c.byte) << c.code;
  EXPECT_EQ(AsChar(0xC9), static_cast<char>(-55));
#ifdef ORVEL_CHECK_NARROWING
  // The check stops the program, so these run as death tests, and only in a build that defines the
  // checking macro.
  EXPECT_DEATH(AsChar(256), "a value known to fit does not: 256 outside -128..255");
  EXPECT_DEATH(AsChar(-129), "-129 outside");
  EXPECT_DEATH(CheckedCast<std::uint8_t>(256), "256 outside 0..255");
#endif
  // The low bits a format stores.
  EXPECT_EQ(WrapCast<std::uint16_t>(-1), 65535);
  // Only the low bits are kept: 65533 - 65536 = -3 in a signed 16-bit field, and 300 - 256 = 44 in
  // a byte.
  EXPECT_EQ(WrapCast<std::int16_t>(65533), -3);
  EXPECT_EQ(WrapCast<std::uint8_t>(300), 44);
}

// A sum added to a field is taken wide and held at the field's limits.
TEST(Numbers, AddSaturatedHoldsTheSumAtTheFieldsLimits) {
  std::int16_t signedField = 32000;
  // 32000 + 767 lands exactly on the limit, and one more is held there.
  AddSaturated(signedField, 767);
  EXPECT_EQ(signedField, 32767);
  AddSaturated(signedField, 1);
  EXPECT_EQ(signedField, 32767);
  // The amount itself does not fit the field, so it must not be narrowed before adding: 32767 -
  // 70000 = -37233, held at -32768.
  AddSaturated(signedField, -70000);
  EXPECT_EQ(signedField, -32768);
  std::uint8_t count = 5;
  AddSaturated(count, -1);
  EXPECT_EQ(count, 4);
  AddSaturated(count, -300);
  EXPECT_EQ(count, 0);
  std::int32_t gold = INT32_MAX - 1;
  // This sum overflows 32 bits, so it has to be taken in a wider type before it is held.
  AddSaturated(gold, INT32_MAX);
  EXPECT_EQ(gold, INT32_MAX);
}

TEST(Numbers, CountsOfDataFilesAreBoundedBeforeUse) {
  struct Case {
    const char* text;
    bool ok;
    int count;
  };
  // Leading blanks, a plus sign and trailing text are accepted. 4294967297 is 2^32 + 1, which
  // would pass as a count of 1 if it were cut to 32 bits before the range check.
  const Case cases[] = {
      {"0", true, 0},           {"65535", true, 65535},     {"65536", false, 0},
      {"  12 rest", true, 12},  {"+3", true, 3},            {"-1", false, 0},
      {"4294967297", false, 0}, {"99999999999999999999999999999999999999", false, 0},
      {"", false, 0},           {"many", false, 0},
  };
  for (const Case& c : cases) {
    // The odd start value shows that a refused count leaves the output untouched, so a caller must
    // look at the result before using it.
    int parsed = -7;
    EXPECT_EQ(ParseCount(c.text, &parsed), c.ok) << c.text;
    EXPECT_EQ(parsed, c.ok ? c.count : -7) << c.text;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs(c.text, f);
    // Puts a word after the count, so the empty text makes ReadCount meet "next" and refuse it, as
    // it would any word.
    std::fputs(" next", f);
    std::rewind(f);
    int read = -7;
    EXPECT_EQ(ReadCount(f, &read), c.ok) << c.text;
    EXPECT_EQ(read, c.ok ? c.count : -7) << c.text;
    std::fclose(f);
  }
}

TEST(Pixels, PackUnpackAndCellEquals) {
  // Starts with every bit set, so the zero in the fourth byte below proves that packing overwrites
  // the whole pixel.
  std::uint32_t pixel = 0xFFFFFFFF;
  std::uint32_t value = PackRGB(&pixel, 0x11, 0x22, 0x33);
  EXPECT_EQ(pixel, value);
  unsigned char bytes[4];
  std::memcpy(bytes, &pixel, 4);
  EXPECT_EQ(bytes[0], 0x33);  // blue first
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x11);
  EXPECT_EQ(bytes[3], 0);
  std::uint8_t r = 0, g = 0, b = 0;
  UnpackRGB(pixel, &r, &g, &b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  // A null output is skipped, so a caller can ask for a single colour.
  UnpackRGB(pixel, nullptr, &g, nullptr);

  // A 3 x 2 block of 2-byte cells.
  const unsigned char cells[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const unsigned char nine[2] = {9, 10};
  // Column 1 of row 1 is cell 1 * 3 + 1 = 4, at byte 8, where 9 and 10 stand.
  EXPECT_EQ(CellEquals(1, 1, nine, cells, 3, 2, 2), 1);
  EXPECT_EQ(CellEquals(0, 1, nine, cells, 3, 2, 2), 0);
  // Column 3 must be refused by its own check: its offset, byte 6, still lies inside the block, as
  // the first cell of the next row. Row 2 and column -1 would read outside the array.
  EXPECT_EQ(CellEquals(3, 0, nine, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEquals(0, 2, nine, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEquals(-1, 0, nine, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEquals(1, 1, nullptr, cells, 3, 2, 2), 0);
  EXPECT_EQ(CellEquals(1, 1, nine, nullptr, 3, 2, 2), 0);
}

}  // namespace
}  // namespace orvel
