#include "script/script_protocol.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/text_facade.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "framework/vp_list.h"
#include "world/game.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {

int ScriptFail(CScriptEngine& engine, const char* format, ...) {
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

int CompareByCondition(const char* cond, std::int32_t value, std::int32_t number) {
  if (IsWord(cond, "==")) return value == number;
  if (IsWord(cond, "!=")) return value != number;
  if (IsWord(cond, ">")) return value > number;
  if (IsWord(cond, "<")) return value < number;
  if (IsWord(cond, ">=")) return value >= number;
  if (IsWord(cond, "<=")) return value <= number;
  return -1;
}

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

std::int32_t BuyingPrice(const CGame& game, std::int32_t price, std::uint8_t rate) {
  const double v = static_cast<double>(price) * game.GetPriceFactor(rate) + 0.5;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

std::int32_t SellingPrice(const CGame& game, std::int32_t price, std::uint8_t rate) {
  const float factor = game.GetPriceFactor(rate);
  if (factor <= 0.0f) return price;
  const double v = static_cast<double>(price) / factor + 0.5;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

bool IsWord(const char* arg, const char* word) { return arg && std::strcmp(arg, word) == 0; }

void ScriptIdRange(const char* text, int* first, int* last) {
  unsigned short low = 0, high = 0;
  if (!text || std::sscanf(text, "%hu-%hu", &low, &high) < 1) low = 0;
  if (high < low) high = low;
  *first = low;
  *last = high;
}

std::uint8_t ScriptByte(const char* text) { return static_cast<std::uint8_t>(ScriptNumber(text) & 0xFF); }
std::uint16_t ScriptWord(const char* text) { return static_cast<std::uint16_t>(ScriptNumber(text) & 0xFFFF); }
std::int16_t ScriptShort(const char* text) { return static_cast<std::int16_t>(ScriptWord(text)); }

ScriptOptions::ScriptOptions(const CScriptLine& line, int first)
    : line_(line), count_(line.GetArgCount()), next_(first) {}

bool ScriptOptions::Next() {
  if (next_ >= count_) return false;
  word_ = next_++;
  return true;
}

const char* ScriptOptions::Word() const { return line_.GetArg(static_cast<std::int16_t>(word_)); }

bool ScriptOptions::Is(const char* option) const { return IsWord(Word(), option); }

bool ScriptOptions::Take(int k) {
  if (next_ + k > count_) return false;
  next_ += k;
  return true;
}

int ScriptOptions::TakeUntilOption() {
  int taken = 0;
  while (next_ < count_) {
    const char* arg = line_.GetArg(static_cast<std::int16_t>(next_));
    if (arg && arg[0] == '-') break;
    ++next_;
    ++taken;
  }
  return taken;
}

const char* ScriptOptions::Value(int j) const { return line_.GetArg(static_cast<std::int16_t>(word_ + 1 + j)); }

const char* ScriptOptions::Peek(int j) const {
  return next_ + j < count_ ? line_.GetArg(static_cast<std::int16_t>(next_ + j)) : nullptr;
}

}  // namespace orvel
