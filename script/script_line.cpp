/*
 * Stores the arguments of a script line as owned texts and reads them back as strings or numbers.
 * Changes to the arguments also drop the cached jump, which was read from the first one. The
 * cursor steps through option values using an index owned by the command's loop, so both always
 * stand at the same argument.
 */
#include "script/script_line.h"

#include <cctype>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "world/script_object_slot.h"

namespace orvel {

CScriptLine::~CScriptLine() { ScriptObjectSlot::ForgetDestroyedLine(this); }

std::int32_t ScriptNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Unsigned arithmetic wraps without undefined behaviour: 4294967297 reads as 1.
  std::uint32_t value = 0;
  while (std::isdigit(AsByte(*text)))
    value = value * 10u + static_cast<std::uint32_t>(*text++ - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

// The old arguments are freed before the count is checked, so a refused count leaves the line
// empty.
int CScriptLine::SetArgCount(int n) {
  jump = Jump{};
  args.reset();
  count = 0;
  // A line holds at most a word of arguments.
  if (n < 0 || n > INT16_MAX) return 0;
  if (n > 0) args = std::make_unique<OwnedText[]>(static_cast<std::size_t>(n));
  count = CheckedCast<std::int16_t>(n);
  return 1;
}

void CScriptLine::Clear() {
  jump = Jump{};
  args.reset();
  count = 0;
  code = 0;
}

// On 0 the text was not taken and still belongs to the caller.
int CScriptLine::SetArg(int i, char* text) {
  if (!InRange(i)) return 0;
  jump = Jump{};
  args[i].reset(text);
  return 1;
}

int CScriptLine::SetArgCopy(int i, const char* text) {
  if (!InRange(i)) return 0;
  jump = Jump{};
  // The copy is made before the old text is freed, so the slot's own text may be passed in.
  args[i].reset(text ? AllocString(text) : nullptr);
  return 1;
}

const char* CScriptLine::GetArg(int i) const { return InRange(i) ? args[i].get() : nullptr; }

char* CScriptLine::DetachArg(int i) {
  if (!InRange(i)) return nullptr;
  jump = Jump{};
  return args[i].release();
}

int CScriptArgCursor::Init(const char* commandName, std::int16_t argCount, const CScriptLine* scriptLine,
                           std::int32_t* indexVar) {
  name = commandName;
  count = argCount;
  line = scriptLine;
  index = indexVar;
  return 1;
}

int CScriptArgCursor::Underrun(const char* option) {
  PrintLineF("SCRIPT ERROR (%s %s): Argument underrun", name ? name : "", option);
  return 0;
}

int CScriptArgCursor::NextString(const char* option, const char** out) {
  if (!option || !out || !index || !line) return 0;
  // The index moves before the check and stays moved after an underrun.
  ++*index;
  if (*index < count) {
    *out = line->GetArg(*index);
    return 1;
  }
  return Underrun(option);
}

int CScriptArgCursor::NextNumber(const char* option, std::int32_t* out) {
  const char* text = nullptr;
  if (!out || !NextString(option, &text)) return 0;
  *out = ScriptNumber(text);
  return 1;
}

int CScriptArgCursor::Require(const char* option, int n) {
  if (!option || n < 1 || !index) return 0;
  // At index 2 with n 2, a count of 5 passes and a count of 4 fails.
  if (*index + n < count) return 1;
  return Underrun(option);
}

std::int32_t CScriptArgCursor::NextNumberUnchecked() {
  if (!index || !line) return 0;
  // Past the end GetArg gives null, which reads as 0.
  ++*index;
  return ScriptNumber(line->GetArg(*index));
}

const char* CStringObject::Alloc(const char* text) {
  // A second call keeps the first text and returns null.
  if (value) {
    PrintLine("ERROR (CStringObject::Alloc): Value already set");
    return nullptr;
  }
  value.reset(text ? AllocString(text) : nullptr);
  return value.get();
}

void SkipToNextScriptOption(const CScriptLine* line, std::int16_t argCount, std::int32_t* index) {
  if (!line || !index) return;
  // Stops on the last value, so the caller's own increment lands on the next option.
  while (*index + 1 < argCount) {
    const char* next = line->GetArg(*index + 1);
    if (!next || next[0] == '-') break;
    ++*index;
  }
}

}  // namespace orvel
