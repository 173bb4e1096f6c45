// CScriptLine: one parsed script line (command code and its argument texts),
// and CScriptArgCursor, the option reader of the commands with long option
// lists.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/string_utils.h"

namespace orvel {

// A script argument read as a number: leading blanks, an optional sign, then
// digits up to the first non-digit; anything else reads as 0. Overlong
// numbers are cut to 32 bits instead of overflowing.
std::int32_t ScriptNumber(const char* text);

class CScriptLine {
 public:
  CScriptLine() = default;
  // A register that still names the line lets go of it.
  ~CScriptLine();
  CScriptLine(const CScriptLine&) = delete;
  CScriptLine& operator=(const CScriptLine&) = delete;

  // Frees what is held; n empty slots (no array for 0). 0 when n is negative.
  int SetArgCount(int n);
  void Clear();
  std::int16_t GetArgCount() const { return count; }
  // Takes ownership of a heap text (AllocString); 0 for an index outside.
  int SetArg(int i, char* text);
  // Stores a copy (null empties the slot); 0 for an index outside.
  int SetArgCopy(int i, const char* text);
  const char* GetArg(int i) const;
  // The caller owns the text; the slot is left empty.
  char* DetachArg(int i);

  std::uint16_t GetCode() const { return code; }
  void SetCode(std::uint16_t value) { code = value; }

  std::int16_t count = 0;
  std::unique_ptr<OwnedText[]> args;
  std::uint16_t code = 0;

  // The jump the first argument names ("P20", "N5", "7"), read once: a loop
  // jumps on every pass. Any change to the arguments forgets it.
  struct Jump {
    bool known = false;
    char direction = 0;  // 'N', 'P' or 0
    std::uint16_t tag = 0;
  };
  mutable Jump jump;

 private:
  bool InRange(int i) const { return i >= 0 && i < count; }
};

// Reads option values after an option word; the index is the caller's, so
// its option loop and the cursor share one position.
class CScriptArgCursor {
 public:
  int Init(const char* commandName, std::int16_t argCount, const CScriptLine* scriptLine, std::int32_t* indexVar);
  int NextString(const char* option, const char** out);
  int NextNumber(const char* option, std::int32_t* out);
  // n more arguments follow the current one; the index does not move.
  int Require(const char* option, int n);
  std::int32_t NextNumberUnchecked();

  const char* name = nullptr;
  std::int16_t count = 0;
  const CScriptLine* line = nullptr;
  std::int32_t* index = nullptr;

 private:
  int Underrun(const char* option);
};

// Moves the index over the values that follow it, up to the last one before
// the next "-" option word (or the last argument). Nothing without an index.
void SkipToNextScriptOption(const CScriptLine* line, std::int16_t argCount, std::int32_t* index);

// An owned copy of a text that is set once.
class CStringObject {
 public:
  const char* Alloc(const char* text);
  const char* Get() const { return value.get(); }

  OwnedText value;
};

// What the script command EnterZM hands to the zoom-map start.
struct CZMEnterOptions {
  std::uint8_t fromScript = 0;
  std::uint16_t enemyTerrain = 0;
};

}  // namespace orvel
