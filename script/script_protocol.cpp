/*
 * Gives script commands their common tools: failure reporting, jumps, comparisons, prices, number
 * parsing and a cursor over a line's options. Failures go through one function that prints the
 * message and returns the engine's failure result, so a command can return it directly. The number
 * readers differ in what they do with values too large for their type, wrapping or holding at the
 * limit. The option cursor keeps two positions, the current option word and the first argument not
 * yet taken, and relies on Next being called before the current word or its values are read.
 */
#include "script/script_protocol.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/dice.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {

int ScriptFail(CScriptEngine& engine, const char* format, ...) {
  // A message longer than the buffer is cut to 1023 characters.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  PrintLine(text);
  return engine.CommandFailed();
}

int ArgUnderrun(CScriptEngine& engine, const char* command, const char* option) {
  if (option) return ScriptFail(engine, "SCRIPT ERROR (%s %s): Argument underrun", command, option);
  return ScriptFail(engine, "SCRIPT ERROR (%s): Argument underrun", command);
}

int InvalidOption(CScriptEngine& engine, const char* command, const char* word) {
  return ScriptFail(engine, "SCRIPT ERROR (%s): Invalid option: %s", command, word ? word : "");
}

int JumpTag(CScriptEngine& engine, const char* command, std::uint16_t tag) {
  if (engine.GotoTag(tag)) return 1;
  return ScriptFail(engine, "SCRIPT ERROR (%s): Invalid tag %d", command, tag);
}

int JumpTextTag(CScriptEngine& engine, const char* command, const char* text) {
  if (engine.GotoTextTag(text)) return 1;
  return ScriptFail(engine, "SCRIPT ERROR (%s): Invalid tag %s", command, text ? text : "");
}

// The result has three values: 1 or 0 for the comparison, -1 for an unknown condition. A caller
// must test for -1 first, as it would otherwise pass for true.
int CompareByCondition(const char* cond, std::int32_t value, std::int32_t number) {
  if (IsWord(cond, "==")) return value == number;
  if (IsWord(cond, "!=")) return value != number;
  if (IsWord(cond, ">")) return value > number;
  if (IsWord(cond, "<")) return value < number;
  if (IsWord(cond, ">=")) return value >= number;
  if (IsWord(cond, "<=")) return value <= number;
  return -1;
}

// Looks for the held address in the player's vehicle, the zoomLeftVehicle and then the map's list.
// It must not be dereferenced until one of them matches.
CVehicle* ScriptCargoVehicle(CGame& game) {
  CVehicle* held = game.scriptObject.GetCargoVehicle();
  if (!held) return nullptr;
  // Compared by address only: the object may be freed already.
  if (game.pc && game.pc->vehicle.get() == held) return held;
  if (game.zoomLeftVehicle.get() == held) return held;
  if (game.vehicles) {
    const CVPList& list = *game.vehicles;
    for (int i = 0; i < list.GetCount(); ++i)
      if (list.GetByIndex(i) == held) return held;
  }
  game.scriptObject.Clear();
  return nullptr;
}

// With a factor of 1.25 a price of 10 becomes 12.5, then 13 after the added half is truncated. The
// limits are tested while the value is still a double, since converting one outside the int range
// is undefined.
std::int32_t BuyingPrice(const CGame& game, std::int32_t price, std::uint8_t rate) {
  const double v = static_cast<double>(price) * game.GetPriceFactor(rate) + 0.5;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

std::int32_t SellingPrice(const CGame& game, std::int32_t price, std::uint8_t rate) {
  const float factor = game.GetPriceFactor(rate);
  // A factor of zero or less cannot divide the price, so the price is returned unchanged. With
  // 1.25, a price of 10 gives 8.5 after the added half, thus 8.
  if (factor <= 0.0f) return price;
  const double v = static_cast<double>(price) / factor + 0.5;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

bool IsWord(const char* arg, const char* word) { return arg && std::strcmp(arg, word) == 0; }

// "5-9" gives 5 and 9, "7" gives 7 and 7 because the unread last id stays 0 and is raised to the
// first, and "9-5" gives 9 and 9. Null or unreadable text gives 0 and 0.
void ScriptIdRange(const char* text, int* first, int* last) {
  long first16 = 0, last16 = 0;
  if (!text || std::sscanf(text, "%ld-%ld", &first16, &last16) < 1) first16 = 0;
  // Ids are words: each keeps its low 16 bits, as ScriptWord reads one.
  const std::uint16_t low = WrapCast<std::uint16_t>(first16);
  std::uint16_t high = WrapCast<std::uint16_t>(last16);
  if (high < low) high = low;
  *first = low;
  *last = high;
}

const CCreatureDef* ScriptCreatureDef(const CGame& game, std::uint16_t id) {
  const CVPList* defs = game.creatureDefs.get();
  // Ids start at 1 while the list starts at 0, so id 1 is index 0 and an id equal to the count is
  // the last definition. Id 0 would give index -1.
  if (!defs || id == 0 || id > defs->GetCount()) return nullptr;
  return static_cast<const CCreatureDef*>(defs->GetByIndex(id - 1));
}

// The first scan reads a number and the character after it, which picks the form. "2d6+1" is
// scanned again and rolls 2, 6 and 1; "2d6" rolls with a bonus of 0; "2d" fails the second scan
// and stays 2. A plain number is not limited to max.
int ScriptAmount(const char* text, std::uint16_t max) {
  int number = 0;
  char unit = 0;
  const int read = std::sscanf(text ? text : "", "%d%c", &number, &unit);
  if (read < 1) return 0;
  if (read == 2 && unit == '%') return PercentOf(max, number);
  if (read == 2 && unit == 'd') {
    int count = 0, sides = 0, bonus = 0;
    if (std::sscanf(text, "%dd%d+%d", &count, &sides, &bonus) >= 2) return DiceRoll(count, sides, bonus);
  }
  return number;
}

namespace {

// A script number as ScriptNumber reads it, but not wrapped at 32 bits:
// digits past any 16-bit limit only keep it there.
std::int64_t WideScriptNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  constexpr std::int64_t kFar = std::int64_t{1} << 40;
  std::int64_t value = 0;
  // Digits stop counting once the value reaches 2^40. The last multiplication starts below that,
  // so 64 bits cannot overflow, and the result still lies far outside 16 bits.
  for (; *text >= '0' && *text <= '9'; ++text)
    if (value < kFar) value = value * 10 + (*text - '0');
  return negative ? -value : value;
}

}  // namespace

// The wraps keep the low bits of the 32-bit number, as the record stores them.
std::uint8_t ScriptByteWrapped(const char* text) { return WrapCast<std::uint8_t>(ScriptNumber(text)); }
std::uint16_t ScriptWord(const char* text) { return WrapCast<std::uint16_t>(ScriptNumber(text)); }
std::int16_t ScriptShortWrapped(const char* text) { return WrapCast<std::int16_t>(ScriptNumber(text)); }
// "70000" is held at 32767 here, where ScriptShortWrapped gives 70000 - 65536 = 4464.
std::int16_t ScriptShortHeld(const char* text) { return SaturateCast<std::int16_t>(WideScriptNumber(text)); }

ScriptOptions::ScriptOptions(const CScriptLine& line, int first)
    : line_(line), count_(line.GetArgCount()), next_(first) {}

// Takes the next argument as the option word whether or not it begins with "-", so values the
// command does not take come up as options themselves.
bool ScriptOptions::Next() {
  if (next_ >= count_) return false;
  word_ = next_++;
  return true;
}

const char* ScriptOptions::Word() const { return line_.GetArg(static_cast<std::int16_t>(word_)); }

bool ScriptOptions::Is(const char* option) const { return IsWord(Word(), option); }

// All or nothing: when too few arguments remain, the cursor does not move. For "-POS 3 4", Next
// puts the word at 0 and the cursor at 1, Take(2) moves the cursor to 3, and Value(0) and Value(1)
// read arguments 1 and 2.
bool ScriptOptions::Take(int k) {
  if (next_ + k > count_) return false;
  next_ += k;
  return true;
}

int ScriptOptions::TakeUntilOption() {
  int taken = 0;
  while (next_ < count_) {
    const char* arg = line_.GetArg(static_cast<std::int16_t>(next_));
    // A negative number such as "-5" also ends the run, as only the first character is tested.
    if (arg && arg[0] == '-') break;
    ++next_;
    ++taken;
  }
  return taken;
}

// Counts from the option word and checks no bound, so j must lie within what Take or
// TakeUntilOption accepted.
const char* ScriptOptions::Value(int j) const { return line_.GetArg(static_cast<std::int16_t>(word_ + 1 + j)); }

// Counts from the cursor, so the same j names a later argument after a Take.
const char* ScriptOptions::Peek(int j) const {
  return next_ + j < count_ ? line_.GetArg(static_cast<std::int16_t>(next_ + j)) : nullptr;
}

}  // namespace orvel
