/*
 * Translates between keywords and the numbers records store. Each enumeration has a table of word
 * and value pairs; the parse functions search it by word through Match and cut the result to their
 * return type, while the name functions search by value through Name. Some enumerations use one
 * table both ways, others have a second table for names because the two directions accept
 * different sets. The values have to agree with the enums in the header, since rules compare
 * against those.
 */
#include "world/keyword_tables.h"
#include "framework/number_utils.h"

#include <cstring>

namespace orvel {
namespace {

// One pair of a table. Both searches take the first hit, so a word or value listed twice would
// resolve to the earlier row.
struct Keyword {
  const char* word;
  unsigned value;
};

// The one matcher: exact keyword, else the word's leading decimal digits.
template <size_t N>
unsigned Match(const char* word, const Keyword (&table)[N]) {
  // A missing word reads as 0, the same result as a word that is neither a keyword nor starts with
  // a digit.
  if (!word) return 0;
  // The comparison is exact, so "Hostile" does not match "HOSTILE" and falls through to the
  // digits, giving 0.
  for (const Keyword& k : table)
    if (std::strcmp(word, k.word) == 0) return k.value;
  // Only leading digits count: a sign is no digit, so "-1" and "+7" read 0.
  // The sum wraps like the cut to the enumeration's width that follows.
  unsigned value = 0;
  // Stops at the first character that is no digit: "12abc" gives 12, through 1 and then 1 * 10 +
  // 2.
  for (const char* p = word; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<unsigned>(*p - '0');
  return value;
}

template <size_t N>
const char* Name(unsigned value, const Keyword (&table)[N]) {
  // Only the low byte counts, so 258 is looked up as 2. A table value above 255 could not be found
  // here.
  value &= 0xFF;
  for (const Keyword& k : table)
    if (k.value == value) return k.word;
  // Values in a gap of the table end here, so callers have to handle null before printing the
  // name.
  return nullptr;
}

// No row has the value 0, so a parsed 0 means that the word was not recognised or was itself a
// zero.
const Keyword kObjectKinds[] = {{"CREATURE", 1}, {"VEHICLE", 2}, {"LOCATION", 3},
                                {"ITEM", 4},     {"TRIGGER", 5}, {"SCRIPT", 6}};
// 9 and 10 have no keyword, though the header names them kAIPlayer and kAIOffMap; a file can still
// give them as digits.
const Keyword kAIModes[] = {{"NONE", 0},    {"INACTIVE", 1}, {"STATIC", 2},    {"HOSTILE", 3},
                            {"FOLLOW", 4},  {"WANDER", 5},   {"RETREAT", 6},   {"ENRAGED", 7},
                            {"ATTACK", 8},  {"CORNERED", 11}, {"MERCHANT", 12}};
// Must stay in step with EItemType, whose members count up from 1 without gaps.
const Keyword kItemTypes[] = {{"CURRENCY", 1}, {"FOOD", 2},        {"DOOR", 3},     {"KEY", 4},
                              {"TOOL", 5},     {"WEAPON", 6},      {"ARMOR", 7},    {"SHIELD", 8},
                              {"AMMO", 9},     {"SPELL", 10},      {"LIGHT", 11},   {"CONTAINER", 12},
                              {"NEGATE", 13},  {"VIEW", 14},       {"VEHICLE", 15}, {"ICONTAINER", 16},
                              {"SCRIPT", 17}};
// NONE is accepted when reading, but writing uses kItemRefTypeNames, which has no row for 0.
const Keyword kItemRefTypes[] = {{"NONE", 0}, {"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}};
// Serves both parsing and naming. The header's value 6, kLocTypeObjLink, has no row: "6" parses to
// it, and its name is null.
const Keyword kLocationTypes[] = {
    {"NORMAL", 1}, {"ENTER", 2}, {"EXIT", 3}, {"BORDER", 4}, {"ENTERBORDER", 5}};
// 4 is left out, as in ELocationKind, so UPDOWN is 5 and not the next number after DOWN.
const Keyword kLocationKinds[] = {{"NORMAL", 1}, {"UP", 2}, {"DOWN", 3}, {"UPDOWN", 5}, {"SIGN", 6}};
const Keyword kPosTypes[] = {{"NONE", 0}, {"GIVEN", 1}, {"OFFSET", 2}, {"CURRENT", 3}, {"MAP", 4}};
const Keyword kPowerTypes[] = {{"LPARALYZE", 1},  {"APARALYZE", 2}, {"THEFT", 3},   {"DARKNESS", 4},
                               {"DAMAGE", 5},     {"POISON", 6},    {"SLEEP", 7},   {"STUN", 8},
                               {"HEALSELF", 9},   {"TRANSFERHP", 10}, {"SLEEPEX", 11},
                               {"PENALTY", 12},   {"SCRIPT", 13}};
const Keyword kEffectTypes[] = {{"POWER", 1}, {"COUNTER", 2}, {"LDOOR", 3},  {"BOARD", 4}, {"GET", 5},
                                {"UD", 6},    {"USE", 7},     {"HIDDEN", 8}, {"MULTI", 9}};
// Also used for names, so here 0 comes back as "NONE" and not as null.
const Keyword kModTypes[] = {{"NONE", 0}, {"ALL", 1}, {"AC", 2},  {"AB", 3},
                             {"FORT", 4}, {"REF", 5}, {"WILL", 6}};
const Keyword kPCResTypes[] = {{"NONE", 0}, {"ITEM", 1}, {"PDEF", 2}, {"PPOOL", 3}};
const Keyword kItemSpellTypes[] = {{"LIGHT", 1},         {"TELEPORT_UP", 2}, {"TELEPORT_DOWN", 3},
                                   {"TELEPORT_RANDOM", 4}, {"EXIT", 5},      {"REMOVE_MAPOBJ", 6},
                                   {"DAMAGE", 7},        {"KILL", 8},        {"SCRIPT", 9}};
const Keyword kSaveTypes[] = {{"NONE", 0}, {"FORT", 1}, {"REF", 2}, {"WILL", 3}};
const Keyword kGiveTypes[] = {{"ITEM", 1}, {"XHP", 2}, {"VEHICLE", 3}, {"FLAG", 4}, {"ATTRIB", 5}};
const Keyword kAIAttackTypes[] = {{"NORMAL", 1}, {"CLOSEST", 2}, {"ZOOM", 3}};
const Keyword kSBFields[] = {{"HP", 1},  {"FOOD", 2},    {"XP", 3},   {"GOLD", 4},
                             {"VHP", 5}, {"TORCHES", 6}, {"WIND", 7}, {"SP", 8}};
// The values start at 101, well clear of the 0 that an unknown word gives.
const Keyword kSecurities[] = {{"SAFE", 101}, {"UNSAFE", 102}};
// 1, 2 and 7 have no word and can be given only as digits.
const Keyword kRangeFXColors[] = {{"NONE", 0}, {"WHITE", 3}, {"RED", 4},    {"GREEN", 5}, {"BLUE", 6},
                                  {"GREY", 8}, {"DGREY", 9}, {"BLACK", 10}, {"TEST", 11}};
// The AI-mode names of a writer: no keyword for 0, 9 and 10; TEST for 13.
const Keyword kAIModeNames[] = {{"INACTIVE", 1}, {"STATIC", 2},  {"HOSTILE", 3},   {"FOLLOW", 4},
                                {"WANDER", 5},   {"RETREAT", 6}, {"ENRAGED", 7},   {"ATTACK", 8},
                                {"CORNERED", 11}, {"MERCHANT", 12}, {"TEST", 13}};
// Leaves out NONE, so a reference type of 0 gives a null name.
const Keyword kItemRefTypeNames[] = {{"TRAP", 1}, {"KEY", 2}, {"SCRIPT", 3}};

// A word read as a number keeps the byte or word the record stores.
std::uint8_t Byte(unsigned v) { return WrapCast<std::uint8_t>(v); }
std::uint16_t Word(unsigned v) { return WrapCast<std::uint16_t>(v); }

}  // namespace

// The return type sets the cut: "300" keeps its low byte, 44, in a byte-wide parse like this one,
// but stays 300 in a word-wide one like ParseItemType.
std::uint8_t ParseObjectKind(const char* w) { return Byte(Match(w, kObjectKinds)); }
std::uint8_t ParseAIMode(const char* w) { return Byte(Match(w, kAIModes)); }
std::uint16_t ParseItemType(const char* w) { return Word(Match(w, kItemTypes)); }
std::uint8_t ParseItemRefType(const char* w) { return Byte(Match(w, kItemRefTypes)); }
std::uint8_t ParseLocationType(const char* w) { return Byte(Match(w, kLocationTypes)); }
std::uint16_t ParseLocationKind(const char* w) { return Word(Match(w, kLocationKinds)); }
std::uint8_t ParsePosType(const char* w) { return Byte(Match(w, kPosTypes)); }
std::uint16_t ParsePowerType(const char* w) { return Word(Match(w, kPowerTypes)); }
std::uint16_t ParseEffectType(const char* w) { return Word(Match(w, kEffectTypes)); }
std::uint8_t ParseModType(const char* w) { return Byte(Match(w, kModTypes)); }
std::uint8_t ParsePCResType(const char* w) { return Byte(Match(w, kPCResTypes)); }
std::uint16_t ParseItemSpellType(const char* w) { return Word(Match(w, kItemSpellTypes)); }
std::uint8_t ParseSaveType(const char* w) { return Byte(Match(w, kSaveTypes)); }
std::uint16_t ParseGiveType(const char* w) { return Word(Match(w, kGiveTypes)); }
std::uint8_t ParseAIAttackType(const char* w) { return Byte(Match(w, kAIAttackTypes)); }
std::uint8_t ParseSBField(const char* w) { return Byte(Match(w, kSBFields)); }
std::uint8_t ParseSecurity(const char* w) { return Byte(Match(w, kSecurities)); }
std::uint16_t ParseRangeFXColor(const char* w) { return Word(Match(w, kRangeFXColors)); }

// Uses the writer's table, not the parser's: 13 is named "TEST", a word ParseAIMode does not know
// and reads as 0.
const char* GetAIModeName(unsigned v) { return Name(v, kAIModeNames); }
const char* GetItemRefTypeName(unsigned v) { return Name(v, kItemRefTypeNames); }
const char* GetLocationTypeName(unsigned v) { return Name(v, kLocationTypes); }
const char* GetModTypeName(unsigned v) { return Name(v, kModTypes); }
const char* GetPCResTypeName(unsigned v) { return Name(v, kPCResTypes); }

}  // namespace orvel
