// What every executor command shares: the argument-count check, the option
// loop, jumps by numeric and text tag, and the failure line. Command bodies
// call these and keep only what is particular to them.
#pragma once

#include <cstdint>

namespace orvel {

class CGame;
class CScriptEngine;
class CScriptLine;
class CVehicle;
class CCreatureDef;

// An executor command: 1 when the script may go on, 0 after a failure.
using ScriptCommandFn = int (*)(CGame&, CScriptEngine&, const CScriptLine&);

// The executor of a code, null when its group is not built.
ScriptCommandFn FindScriptCommand(std::uint16_t code);

// Prints one failure line from a constant format and fails the command
// (state ERROR, the script position line, 0).
int ScriptFail(CScriptEngine& engine, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "SCRIPT ERROR (<command>[ <option>]): Argument underrun", then the failure.
int ArgUnderrun(CScriptEngine& engine, const char* command, const char* option = nullptr);
// "SCRIPT ERROR (<command>): Invalid option: <word>", then the failure.
int InvalidOption(CScriptEngine& engine, const char* command, const char* word);
// Jumps to a line id; a missing line gives "Invalid tag %d" and the failure.
int JumpTag(CScriptEngine& engine, const char* command, std::uint16_t tag);
// Jumps to a text tag ("N"/"P" prefixes); a missing line gives
// "Invalid tag %s" with the text as written, and the failure.
int JumpTextTag(CScriptEngine& engine, const char* command, const char* text);

// value <cond> number for "==", "!=", ">", "<", ">=", "<=" (value on the
// left); -1 for any other condition word.
int CompareByCondition(const char* cond, std::int32_t value, std::int32_t number);

// The cargo vehicle scriptObject holds, while it is still in the game (on
// the map's vehicle list or boarded); a vehicle gone since clears the
// register and gives null. Any other kind held gives null.
CVehicle* ScriptCargoVehicle(CGame& game);

// A price modified for selling: price / GetPriceFactor(rate) + 0.5,
// truncated and held within 32 bits.
std::int32_t SellingPrice(const CGame& game, std::int32_t price, std::uint8_t rate);
// A price modified for buying: price * GetPriceFactor(rate) + 0.5, truncated
// and held within 32 bits.
std::int32_t BuyingPrice(const CGame& game, std::int32_t price, std::uint8_t rate);

// Exact-case comparison that treats a missing argument as no match.
bool IsWord(const char* arg, const char* word);
// An id range "first-last" or one id (unsigned 16-bit); a last id below the
// first is the first.
void ScriptIdRange(const char* text, int* first, int* last);
// The creature definition of an id, none (without a message) when the list
// has no such slot.
const CCreatureDef* ScriptCreatureDef(const CGame& game, std::uint16_t id);

// An amount of hit or spell points: a number, a percentage ("n%") of max
// (at least 1), or dice ("2d6+1"); a count alone before the d is the count,
// text that is no number 0.
int ScriptAmount(const char* text, std::uint16_t max);
// Decimal numbers narrowed to a command's width, each call saying how:
// - Wrapped: the low byte or word, for a field whose record stores just
//   that (an id, a code, a flag byte, a signed value whose 16 bits a script
//   may write as 65535 for -1); ScriptWord always wraps so;
// - Held: the nearest limit of the type, for a value whose meaning a wrap
//   would turn round (a signed amount compared as such, a light's
//   strength); read wide, so a number past 32 bits holds too.
std::uint8_t ScriptByteWrapped(const char* text);
std::uint16_t ScriptWord(const char* text);
std::int16_t ScriptShortWrapped(const char* text);
std::int16_t ScriptShortHeld(const char* text);

// The "-OPT" loop over the arguments from `first` on: Next() moves to the next
// option word; Take(k) consumes k values after it (false when fewer remain).
class ScriptOptions {
 public:
  ScriptOptions(const CScriptLine& line, int first);
  bool Next();
  const char* Word() const;
  bool Is(const char* option) const;
  bool Take(int k);
  // Consumes the values up to the next word beginning with "-"; their count.
  int TakeUntilOption();
  // The j-th value taken for the current option.
  const char* Value(int j) const;
  // The j-th argument not yet taken, null past the end.
  const char* Peek(int j) const;
  // Its position among the line's arguments.
  int ValueIndex(int j) const { return word_ + 1 + j; }

 private:
  const CScriptLine& line_;
  int count_;
  int next_;
  int word_ = -1;
};

}  // namespace orvel
