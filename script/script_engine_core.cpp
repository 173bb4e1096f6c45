// The core commands with arguments of their own to read: keywords, input,
// questions, chance and state jumps, and the timed wait.
#include <algorithm>
#include <cstring>
#include <string>

#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"

namespace orvel {
namespace {

constexpr int kInputWidth = 512;
// The longest timed wait a script gets: a count from a script never holds
// the game (or a headless run) for weeks.
constexpr std::int32_t kMaxWaitMs = 60000;
// Key codes 37 to 40 index kArrows directly: 38 minus 37 is 1, "UP". The names must stay in key
// code order.
constexpr int kKeyLeft = 37;
constexpr int kKeyDown = 40;

// A tag is a script's word argument: its low word.
std::uint16_t Tag(const char* text) { return WrapCast<std::uint16_t>(ScriptNumber(text)); }
// Turns a null argument into an empty text, so the strcmp and %s uses below get a valid string.
const char* Text(const char* text) { return text ? text : ""; }

}  // namespace

// Reads the arguments as word and tag pairs and adds each pair as it goes, so the pairs before a
// failing one stay in the list.
void CScriptEngine::CoreAddKeyWords(const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 1) {
    PrintLine("SCRIPT ERROR (AddKeyWords): Argument underrun");
    Fail();
    return;
  }
  for (std::int16_t i = 0; i < n; i += 2) {
    // The result is the 1-based position of the bad argument, or 0 for a complete pair. With three
    // arguments, i is 2 for the last word and its absent tag is reported as argument 4.
    const char* word = line.GetArg(i);
    // A last word without its tag is refused like an empty one.
    const int missing = (!word || !*word) ? i + 1 : (i + 1 >= n ? i + 2 : 0);
    if (missing) {
      PrintLineF("SCRIPT ERROR (AddKeyWords): Empty argument (argument %d)", missing);
      Fail();
      return;
    }
    if (!AddKeyWord(word, Tag(line.GetArg(i + 1)))) {
      PrintLineF("SCRIPT ERROR (AddKeyWords): Could not add keyword \"%s\"", word);
      Fail();
      return;
    }
  }
}

// Jumps to the tag of a word given in the script. A word without a keyword is an error here, while
// the two input commands below accept one.
void CScriptEngine::CoreDoKeyWord(const CScriptLine& line) {
  if (line.GetArgCount() < 1) {
    PrintLine("SCRIPT ERROR (DoKeyWord): Argument underrun");
    Fail();
    return;
  }
  const char* word = Text(line.GetArg(0));
  const std::uint16_t tag = FindKeyWord(word);
  if (tag == 0) {
    PrintLineF("SCRIPT ERROR (DoKeyWord): Invalid tag for \"%s\"", word);
  } else if (!GotoTag(tag)) {
    PrintLineF("SCRIPT ERROR (DoKeyWord): Invalid tag %d", tag);
  } else {
    return;
  }
  Fail();
  // Besides failing the line, this ends the script: after a missed keyword jump there is no
  // sensible next line.
  done = 1;
}

void CScriptEngine::CoreDoKeyInput() {
  static const char* const kArrows[] = {"LEFT", "UP", "RIGHT", "DOWN"};
  const int key = InputKey();
  char single[2] = {0, 0};
  const char* word = nullptr;
  // The arrow test has to come first, because 37 to 40 also lie inside the printable range tested
  // next.
  if (key >= kKeyLeft && key <= kKeyDown) {
    word = kArrows[key - kKeyLeft];
  } else if (key >= 32 && key <= 126) {
    single[0] = AsChar(key);
    word = single;
  }
  // Keys with no name and keys without a keyword cause no error; the script goes on with its next
  // line.
  if (!word) return;
  const std::uint16_t tag = FindKeyWord(word);
  if (tag != 0 && !GotoTag(tag)) {
    PrintLineF("SCRIPT ERROR (DoKeyInput): Invalid tag %d", tag);
    Fail();
  }
}

// Reads all options first, then one line of input, and jumps by keyword. -PROMPT prints while the
// options are being read, so its text is out even if a later option fails.
void CScriptEngine::CoreDoStringInput(const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  std::uint16_t invalidTag = 0;
  const char* invalidMessage = nullptr;
  bool noNewLine = false;
  bool pause = false;
  for (std::int16_t i = 0; i < n; ++i) {
    const char* option = Text(line.GetArg(i));
    if (std::strcmp(option, "-PROMPT") == 0) {
      PrintF("%s", prompt.c_str());
    } else if (std::strcmp(option, "-ITAG") == 0 || std::strcmp(option, "-IMESSAGE") == 0) {
      if (i + 1 >= n) {
        PrintLineF("SCRIPT ERROR (DoStringInput %s): Argument underrun", option);
        Fail();
        return;
      }
      const char* value = line.GetArg(++i);
      // The third character tells the two options apart: 'T' in -ITAG, 'M' in -IMESSAGE. The value
      // was already consumed by the ++i above, so the loop does not take it for an option.
      if (option[2] == 'T') {
        invalidTag = Tag(value);
      } else {
        invalidMessage = value;
      }
    } else if (std::strcmp(option, "-NNL") == 0) {
      noNewLine = true;
    } else if (std::strcmp(option, "-IPAUSE") == 0) {
      pause = true;
    } else {
      PrintLineF("SCRIPT ERROR (DoStringInput): Invalid option: %s", option);
      Fail();
      return;
    }
  }
  // Asking the player restarts the runaway count, so a conversation that loops through questions
  // does not add up to the step limit.
  steps = 0;
  const char* input = InputLine(kInputWidth);
  // Empty input is not treated as an unknown word: no message, no pause and no jump to the -ITAG
  // tag.
  if (!input || !*input) return;
  const std::uint16_t tag = FindKeyWord(input);
  if (tag != 0) {
    if (!GotoTag(tag)) {
      PrintLineF("SCRIPT ERROR (DoStringInput): Invalid tag %d", tag);
      Fail();
    }
    return;
  }
  if (invalidMessage) {
    if (noNewLine) {
      PrintF("%s", invalidMessage);
    } else {
      PrintLine(invalidMessage);
    }
  }
  // The pause sits between message and jump, so the player can read the message before the lines
  // at the new tag run.
  if (pause) PressAnyKey();
  if (invalidTag != 0 && !GotoTag(invalidTag)) {
    PrintLineF("SCRIPT ERROR (DoStringInput): Invalid tag %d for \"invalid\" (unknown) string", invalidTag);
    Fail();
  }
}

// Argument 0 is the tag and options start at 1. An invalid option fails the line before the
// question is asked.
void CScriptEngine::CoreVerify(const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 1) {
    PrintLine("SCRIPT ERROR (Verify): Argument underrun");
    Fail();
    return;
  }
  bool negate = false;
  bool waitAnswer = false;
  for (std::int16_t i = 1; i < n; ++i) {
    const char* option = Text(line.GetArg(i));
    if (std::strcmp(option, "-NOT") == 0) {
      negate = true;
    } else if (std::strcmp(option, "-ND") == 0) {
      waitAnswer = true;
    } else {
      PrintLineF("SCRIPT ERROR (Verify): Invalid option: %s", option);
      Fail();
      return;
    }
  }
  steps = 0;
  const bool yes = (waitAnswer ? WaitYesNo() : GetYesNo()) != 0;
  // Jumps when the answer and -NOT disagree: yes without -NOT, or no with it. In the other two
  // cases the tag is not even looked up.
  if (yes != negate && !GotoTextTag(line.GetArg(0))) {
    PrintLineF("SCRIPT ERROR (Verify): Invalid tag %s", Text(line.GetArg(0)));
    Fail();
  }
}

void CScriptEngine::CoreRandom(const CScriptLine& line) {
  if (line.GetArgCount() < 2) {
    PrintLine("SCRIPT ERROR (Random): Argument underrun");
    Fail();
    return;
  }
  const std::int32_t chance = ScriptNumber(line.GetArg(0));
  const std::uint16_t tag = Tag(line.GetArg(1));
  const int roll = RandomInt(1, 100);
  DbgLog("DBG (Random): Rolled %d (chance %d)", roll, chance);
  // With chance 30 a roll of 30 jumps and a roll of 31 goes on to the next line. A bad tag is
  // reported when a roll picks it, not before.
  if (roll <= chance && !GotoTag(tag)) {
    PrintLineF("SCRIPT ERROR (Random): Invalid tag %d", tag);
    Fail();
  }
}

// Picks one of several weighted tags. Arguments come as weight and tag pairs, so the count must be
// even and at least 4.
void CScriptEngine::CoreCRandom(const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 4) {
    PrintLine("SCRIPT ERROR (CRandom): Argument underrun");
    Fail();
    return;
  }
  if (n % 2 != 0) {
    PrintLine("SCRIPT ERROR (CRandom): Missing argument");
    Fail();
    return;
  }
  // The weights add up wide, so two of 20,000 make 40,000; the sum the roll
  // takes stops at the int range.
  auto weight = [&line](std::int16_t i) { return std::int64_t{ScriptNumber(line.GetArg(i))}; };
  std::int64_t wide = 0;
  for (std::int16_t i = 0; i < n; i += 2) wide += weight(i);
  const int sum = SaturateCast<int>(wide);
  const int roll = RandomInt(1, sum);
  DbgLog("DBG (CRandom): Rolled %d (chance %d)", roll, sum);
  std::int64_t total = 0;
  for (std::int16_t i = 0; i < n; i += 2) {
    total += weight(i);
    // The first running total that reaches the roll wins. Weights 20, 30 and 50 with a roll of 45
    // give totals 20, then 50, so the second tag is taken.
    if (total < roll) continue;
    const char* tagText = Text(line.GetArg(i + 1));
    // A "-" tag is a share of the chance that makes no jump. It is compared as text, since as a
    // number it would read as tag 0.
    if (std::strcmp(tagText, "-") == 0) return;
    const std::uint16_t tag = Tag(tagText);
    if (!GotoTag(tag)) {
      PrintLineF("SCRIPT ERROR (CRandom): Invalid tag %d", tag);
      Fail();
    }
    return;
  }
  // Reached when the running total never gets up to the roll.
  PrintLine("SCRIPT ERROR (CRandom): Could not find tag");
  Fail();
}

void CScriptEngine::CoreCheckState(const CScriptLine& line) {
  if (line.GetArgCount() < 2) {
    PrintLine("SCRIPT ERROR (CheckState): Argument underrun");
    Fail();
    return;
  }
  const char* word = Text(line.GetArg(0));
  // A leading '!' reverses the test and is skipped before the name is looked up, so the jump is
  // taken when the state is not the named one.
  const bool differs = word[0] == '!';
  const std::uint8_t wanted = GetScriptStateCode(differs ? word + 1 : word);
  const std::uint16_t tag = Tag(line.GetArg(1));
  // Compares prevState, not state. The inequality of the two flags jumps on a match without '!'
  // and on a mismatch with it.
  if ((prevState == wanted) != differs && !GotoTag(tag)) {
    PrintLineF("SCRIPT ERROR (CheckState): Invalid tag %d", tag);
    Fail();
  }
}

void CScriptEngine::CoreWaitTime(const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 1) {
    PrintLine("SCRIPT ERROR (WaitTime): Argument underrun");
    Fail();
    return;
  }
  const std::int32_t asked = ScriptNumber(line.GetArg(0));
  // Without a second argument the wait is -SYNC. An unknown type prints a message but does not
  // fail the line, and it waits as -SYNC too.
  const char* type = n >= 2 ? Text(line.GetArg(1)) : "-SYNC";
  const bool pumping = std::strcmp(type, "-ASYNC") == 0;
  if (!pumping && std::strcmp(type, "-SYNC") != 0)
    PrintLineF("SCRIPT ERROR (WaitTime): Ignoring invalid type: %s", type);
  // Below 0 waits for nothing, as a turn wait below 1 does.
  if (asked < 0) return;
  // A request for 90000 is cut to 60000. Negative values have already returned, so the cast to
  // unsigned keeps the number.
  const auto ms = static_cast<std::uint32_t>(std::min(asked, kMaxWaitMs));
  if (pumping)
    ASleep(ms);
  else
    SleepMs(ms);
}

}  // namespace orvel
