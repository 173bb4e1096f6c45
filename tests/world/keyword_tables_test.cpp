/*
 * Checks the keyword tables in both directions: words from data files turned into numbers, and
 * numbers turned back into names. Both tests walk a table of cases and call the function each row
 * names, so a new case needs only a new row. The parsers take an exact keyword or leading digits
 * and give 0 for other words, while the name functions give null for a value that has no keyword.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/keyword_tables.h"

namespace orvel {
namespace {

struct ParseCase {
  const char* name;
  unsigned (*parse)(const char*);
  const char* word;
  unsigned expected;
};

// The parsers return different types, so each is wrapped at compile time into one signature that
// fits the table's function pointer. The cast to unsigned comes after the parser has cut the value
// to its own width.
template <auto F>
unsigned Wrap(const char* w) {
  return static_cast<unsigned>(F(w));
}

// The cut keeps the low bits: 300 becomes 300 - 256 = 44 in a byte, and 65537 becomes 65537 -
// 65536 = 1 in 16 bits. A sign stops the digits before they start, so -1 and +7 both give 0.
TEST(KeywordTables, ParseExactCaseOrLeadingDigits) {
  const ParseCase cases[] = {
      {"ai keyword", Wrap<ParseAIMode>, "HOSTILE", 3},
      {"ai lower case is no keyword", Wrap<ParseAIMode>, "hostile", 0},
      {"ai number with keyword", Wrap<ParseAIMode>, "12", 12},
      {"ai word with same value", Wrap<ParseAIMode>, "MERCHANT", 12},
      {"ai number without keyword", Wrap<ParseAIMode>, "9", 9},
      {"ai NONE", Wrap<ParseAIMode>, "NONE", 0},
      {"byte width cuts", Wrap<ParseAIMode>, "300", 44},
      {"16-bit width cuts", Wrap<ParseItemType>, "65537", 1},
      {"leading digits", Wrap<ParseItemType>, "12abc", 12},
      {"a minus sign is no digit", Wrap<ParseAIAttackType>, "-1", 0},
      {"a plus sign is no digit", Wrap<ParseAIMode>, "+7", 0},
      {"a long number wraps before the cut", Wrap<ParseItemType>, "4294967297", 1},
      {"security keyword", Wrap<ParseSecurity>, "SAFE", 101},
      {"security number", Wrap<ParseSecurity>, "1", 1},
      {"sidebar SP", Wrap<ParseSBField>, "SP", 8},
      {"sidebar TORCHES", Wrap<ParseSBField>, "TORCHES", 6},
      {"item ICONTAINER", Wrap<ParseItemType>, "ICONTAINER", 16},
      {"spell TELEPORT_RANDOM", Wrap<ParseItemSpellType>, "TELEPORT_RANDOM", 4},
      {"location kind 4 has no keyword", Wrap<ParseLocationKind>, "4", 4},
      {"location type ENTERBORDER", Wrap<ParseLocationType>, "ENTERBORDER", 5},
      {"colour TEST", Wrap<ParseRangeFXColor>, "TEST", 11},
      {"unknown word", Wrap<ParsePowerType>, "FIREBALL", 0},
      {"power SCRIPT", Wrap<ParsePowerType>, "SCRIPT", 13},
      {"object kind", Wrap<ParseObjectKind>, "TRIGGER", 5},
      {"give type", Wrap<ParseGiveType>, "ATTRIB", 5},
      {"mod type", Wrap<ParseModType>, "WILL", 6},
      {"res type", Wrap<ParsePCResType>, "PPOOL", 3},
      {"save type", Wrap<ParseSaveType>, "REF", 2},
      {"attack type", Wrap<ParseAIAttackType>, "ZOOM", 3},
      {"effect type", Wrap<ParseEffectType>, "MULTI", 9},
      {"pos type", Wrap<ParsePosType>, "MAP", 4},
      {"item ref type", Wrap<ParseItemRefType>, "KEY", 2},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(c.parse(c.word), c.expected) << c.name;
}

// Whether 0 has a name depends on the table: mod type 0 is NONE, AI mode 0 gives null. The AI mode
// is cut to a byte before the lookup, so 256 + 3 finds HOSTILE, the name of 3.
TEST(KeywordTables, NamesOrNullForValuesWithoutKeyword) {
  struct Case {
    const char* (*name)(unsigned);
    unsigned value;
    const char* expected;
  } cases[] = {
      {GetAIModeName, 3, "HOSTILE"},  {GetAIModeName, 13, "TEST"},   {GetAIModeName, 0, nullptr},
      {GetAIModeName, 9, nullptr},    {GetAIModeName, 10, nullptr},  {GetAIModeName, 256 + 3, "HOSTILE"},
      {GetItemRefTypeName, 0, nullptr}, {GetItemRefTypeName, 3, "SCRIPT"}, {GetItemRefTypeName, 7, nullptr},
      {GetLocationTypeName, 5, "ENTERBORDER"}, {GetLocationTypeName, 0, nullptr},
      {GetModTypeName, 0, "NONE"},    {GetModTypeName, 6, "WILL"},   {GetModTypeName, 7, nullptr},
      {GetPCResTypeName, 2, "PDEF"},  {GetPCResTypeName, 4, nullptr},
  };
  for (const auto& c : cases) {
    const char* got = c.name(c.value);
    if (!c.expected)
      EXPECT_EQ(got, nullptr) << c.value;
    else
      EXPECT_STREQ(got, c.expected) << c.value;
  }
}

}  // namespace
}  // namespace orvel
