/*
 * Runs a loaded script one line per Step. Step applies the wait counter and the step limit,
 * NextLine fetches the line at nextPos, and ExecCoreCommand either carries it out or returns it
 * for the caller to execute. Jumps simply change nextPos, and once done is set no further line is
 * fetched. Each command's outcome goes into state, with the one before it kept in prevState. The
 * keyword table connects typed input to the tags that ConvInput jumps to.
 */
#include "script/script_engine.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/app_window.h"
#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "platform/platform.h"
#include "script/script_commands.h"
#include "script/script_line.h"

namespace orvel {
namespace {

constexpr int kDefaultKeyWords = 64;
constexpr int kInputWidth = 512;

// The numbers must match the first 22 places of the command name table, from NOOP as 1 to PING as
// 22.
enum CoreCode : std::uint16_t {
  kNoop = 1, kBreak, kGoto, kWaitTurns, kWaitTime, kMessage, kDbg, kAddKeyWords, kDoKeyWord, kDoConvInput,
  kDoKeyInput, kDoStringInput, kVerify, kPause, kRandom, kCRandom, kCheckState, kSetSafety, kInitKWList,
  kDef, kTime, kPing
};

std::uint16_t Tag(const char* text) { return static_cast<std::uint16_t>(ScriptNumber(text)); }

// The casts are needed because isalpha and tolower are undefined for negative char values.
bool SameLetter(char a, char b) {
  if (std::isalpha(static_cast<unsigned char>(a)) && std::isalpha(static_cast<unsigned char>(b)))
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  return a == b;
}

}  // namespace

// Letters match in either case, and a star in the keyword accepts whatever is left of the input.
bool MatchKeyWord(const char* input, const char* keyword) {
  if (!input || !keyword) return false;
  for (;; ++input, ++keyword) {
    // Tested before the end of the input, so "hel*" matches "hel" as well as "HELLO".
    if (*keyword == '*') return true;
    if (*keyword == '\0' || *input == '\0') return *keyword == *input;
    if (!SameLetter(*input, *keyword)) return false;
  }
}

// Only forgets the script pointer; the list itself is not freed here.
void CScriptEngine::Reset() {
  script = nullptr;
  lineCount = nextPos = curPos = 0;
  done = 0;
  steps = 0;
  safety = 100;
  waitCount = 0;
  keywords.clear();
  keywords.shrink_to_fit();
  keywordsUsed = 0;
  prompt = "> ";
  reply = "Huh?";
  state = prevState = 0;
  pendingTag = 0;
}

void CScriptEngine::SetScript(CVPIList* loaded) {
  script = loaded;
  if (!loaded) return;
  lineCount = loaded->GetCount();
  // Raises the limit so that a long script can run straight through once: 250 lines lift 100 to
  // 250, while 30 lines leave it at 100. The cap is the largest value safety can hold.
  if (lineCount > safety) safety = static_cast<std::int16_t>(lineCount > INT16_MAX ? INT16_MAX : lineCount);
}

// The count starts again too, so a script can renew its allowance. A limit of 0 stops it at the
// next Step.
void CScriptEngine::SetSafety(std::int16_t limit) {
  steps = 0;
  safety = limit;
}

// Null can mean finished, waiting or already carried out here, so a caller has to look at done to
// tell them apart.
CScriptLine* CScriptEngine::Step() {
  if (done) return nullptr;
  // With a count of 3, two calls return null and the third goes on to run a line. Waiting calls do
  // not use up steps.
  if (waitCount != 0 && --waitCount != 0) return nullptr;
  if (steps >= safety) {
    PrintLineF("SCRIPT ERROR (Safety Mechanism): Reached safety value of %d", safety);
    done = 1;
    return nullptr;
  }
  ++steps;
  plat::NoteScriptLine();
  return ExecCoreCommand(NextLine());
}

// An empty slot ends the script just as running past the last line does.
CScriptLine* CScriptEngine::NextLine() {
  if (done) return nullptr;
  if (!script || nextPos >= lineCount || nextPos < 0) {
    done = 1;
    return nullptr;
  }
  auto* line = static_cast<CScriptLine*>(script->GetAt(nextPos));
  if (!line) {
    done = 1;
    return nullptr;
  }
  // nextPos moves on before the line runs, so a jump can overwrite it freely, and curPos still
  // names the running line for error messages.
  curPos = nextPos++;
  return line;
}

CScriptLine* CScriptEngine::GetLine(std::uint16_t id) const {
  if (id == 0 || !script) return nullptr;
  int pos = 0;
  if (!script->FindPos(id, &pos)) return nullptr;
  return static_cast<CScriptLine*>(script->GetAt(pos));
}

// Tag 0 ends the script and counts as success. Without a script the tag is only noted in
// pendingTag, and an unknown tag returns 0 with the position unchanged.
int CScriptEngine::GotoTag(std::uint16_t tag) {
  if (tag == 0) {
    done = 1;
    return 1;
  }
  if (!script) {
    pendingTag = tag;
    return 1;
  }
  int pos = 0;
  if (!script->FindPos(tag, &pos)) return 0;
  nextPos = curPos = pos;
  return 1;
}

// "N12" searches forward, "P12" backward, and "12" uses the plain lookup; the letters must be
// capitals.
int CScriptEngine::GotoTextTag(const char* text) {
  if (!text) return 0;
  const char direction = (*text == 'N' || *text == 'P') ? *text : 0;
  return GotoDirected(direction, Tag(direction ? text + 1 : text));
}

int CScriptEngine::GotoLineTag(const CScriptLine& line) {
  const char* text = line.GetArg(0);
  if (!text) return 0;
  // The text is parsed on the first jump and the result kept in the line, so a loop does not parse
  // it again.
  if (!line.jump.known) {
    const char direction = (*text == 'N' || *text == 'P') ? *text : 0;
    line.jump = CScriptLine::Jump{true, direction, Tag(direction ? text + 1 : text)};
  }
  return GotoDirected(line.jump.direction, line.jump.tag);
}

int CScriptEngine::GotoDirected(char direction, std::uint16_t tag) {
  if (tag == 0 || !script || !direction) return GotoTag(tag);
  int pos = 0;
  // The search starts from curPos, the running line, since nextPos already points past it.
  const int found = direction == 'N' ? script->GetPosLSForward(tag, &pos, curPos)
                                     : script->GetPosLSBackward(tag, &pos, curPos);
  if (!found) return 0;
  nextPos = curPos = pos;
  return 1;
}

void CScriptEngine::PrintErrorLine() const { PrintLineF("SCRIPT ERROR: Line %d", curPos); }

// The script is not stopped: done stays as it was, and the next command finds the error in
// prevState.
int CScriptEngine::CommandFailed() {
  state = kStateError;
  PrintErrorLine();
  return 0;
}

int CScriptEngine::Fail() { return CommandFailed(); }

// Discards all earlier keywords, and a size below 1 becomes 64.
int CScriptEngine::InitKeyWords(int size) {
  if (size <= 0) size = kDefaultKeyWords;
  keywords.assign(static_cast<std::size_t>(size), KeyWord{});
  keywordsUsed = 0;
  return 1;
}

int CScriptEngine::AddKeyWord(const char* word, std::uint16_t tag) {
  if (!word) return 0;
  if (keywords.empty() && !InitKeyWords(kDefaultKeyWords)) {
    PrintLine("ERROR (AddKeyWord): Init failed");
    return 0;
  }
  // A known word, compared without case, gets the new tag in place. This comes before the check
  // for a full list, so it works there too.
  for (std::size_t i = 0; i < keywordsUsed; ++i) {
    if (strcasecmp(keywords[i].word.c_str(), word) == 0) {
      keywords[i].tag = tag;
      return 1;
    }
  }
  if (keywordsUsed >= keywords.size()) {
    PrintLine("ERROR (AddKeyWord): List full, could not add keyword");
    return 0;
  }
  keywords[keywordsUsed++] = KeyWord{word, tag};
  return 1;
}

// The first match in order of adding wins, so an early "*" hides all later words. A result of 0
// means no match.
std::uint16_t CScriptEngine::FindKeyWord(const char* input) const {
  if (!input) return 0;
  for (std::size_t i = 0; i < keywordsUsed; ++i)
    if (MatchKeyWord(input, keywords[i].word.c_str())) return keywords[i].tag;
  return 0;
}

int CScriptEngine::ConvInput() {
  // Waiting for the player is no runaway loop, so each conversation input restores the full step
  // allowance.
  steps = 0;
  for (;;) {
    PrintF("%s", prompt.c_str());
    const char* input = InputLine(kInputWidth);
    // Empty input leaves without a jump, and the script goes on with the next line.
    if (IsQuitting() || !input || !*input) return 1;
    if (std::strcmp(input, "!EXIT") == 0) {
      done = 1;
      return 1;
    }
    if (*input == '_') continue;
    const std::uint16_t tag = FindKeyWord(input);
    if (tag != 0) {
      // A tag that does not exist is reported and the player is asked again.
      if (GotoTag(tag)) return 1;
      PrintLineF("SCRIPT ERROR (ConvInput): Invalid tag %d", tag);
      continue;
    }
    PrintLine(reply.c_str());
  }
}

const char* CScriptEngine::GetDefArg(std::uint16_t id, std::int16_t index) const {
  const CScriptLine* line = GetLine(id);
  if (!line || line->GetCode() != kDef) return nullptr;
  return line->GetArg(index);
}

// "$12" is replaced by the first argument of the Def line with id 12, one level deep only. If
// there is no such line, the text comes back unchanged, dollar sign included.
const char* CScriptEngine::ResolveArg(const CScriptLine* line, std::int16_t index) const {
  if (!line) return nullptr;
  const char* arg = line->GetArg(index);
  if (arg && arg[0] == '$') {
    unsigned short id = 0;
    if (std::sscanf(arg, "$%hu", &id) == 1) {
      if (const char* def = GetDefArg(id, 0)) return def;
    }
  }
  return arg;
}

// Only an argument that already exists on a Def line can be changed; anything else returns 0.
int CScriptEngine::SetDefArg(std::uint16_t id, std::int16_t index, char* text, bool copy) {
  CScriptLine* line = GetLine(id);
  if (!line || line->GetCode() != kDef || index < 0 || index >= line->GetArgCount()) return 0;
  return copy ? line->SetArgCopy(index, text) : line->SetArg(index, text);
}

CScriptLine* CScriptEngine::ExecCoreCommand(CScriptLine* line) {
  if (!line) return nullptr;
  // Saved before the reset, so a command can still see how the previous line ended.
  prevState = state;
  state = kStateNorm;
  const std::int16_t n = line->GetArgCount();
  const char* a1 = line->GetArg(0);
  switch (line->GetCode()) {
    // Def lines only hold data for GetDefArg and do nothing when reached.
    case kNoop:
    case kDef:
      break;
    case kBreak:
      done = 1;
      if (n >= 1) state = GetScriptStateCode(a1);
      break;
    case kGoto:
      if (n < 1) {
        PrintLine("SCRIPT ERROR (GOTO): Argument underrun");
        Fail();
      } else if (!GotoLineTag(*line)) {
        PrintLineF("SCRIPT ERROR (GOTO): Invalid tag %s", a1 ? a1 : "");
        Fail();
      }
      break;
    case kWaitTurns:
      if (n < 1) {
        PrintLine("SCRIPT ERROR (WaitTurns): Argument underrun");
        Fail();
      } else {
        // A count below 1 waits for nothing; counting it down would never end.
        waitCount = std::max<std::int32_t>(0, ScriptNumber(a1));
      }
      break;
    case kWaitTime:
      CoreWaitTime(*line);
      break;
    case kMessage:
    case kDbg:
      if (n < 1) {
        PrintLine("SCRIPT ERROR (Message): Argument underrun");
        // The missing argument is reported for DBG too, even when debug messages are off.
        Fail();
      } else if (line->GetCode() == kMessage || gDebugMessages) {
        PrintLine(a1 ? a1 : "");
      }
      break;
    case kAddKeyWords:
      CoreAddKeyWords(*line);
      break;
    case kDoKeyWord:
      CoreDoKeyWord(*line);
      break;
    case kDoConvInput:
      // The text stays in force for later DoConvInput lines that bring no argument.
      if (n >= 1 && a1) reply = a1;
      if (!ConvInput()) {
        PrintLine("SCRIPT ERROR (DoConvInput): Failed");
        Fail();
      }
      break;
    case kDoKeyInput:
      CoreDoKeyInput();
      break;
    case kDoStringInput:
      CoreDoStringInput(*line);
      break;
    case kVerify:
      CoreVerify(*line);
      break;
    case kPause:
      PressAnyKey();
      break;
    case kRandom:
      CoreRandom(*line);
      break;
    case kCRandom:
      CoreCRandom(*line);
      break;
    case kCheckState:
      CoreCheckState(*line);
      break;
    case kSetSafety:
      if (n < 1) {
        PrintLine("SCRIPT ERROR (SetSafety): Argument underrun");
        Fail();
      } else {
        SetSafety(static_cast<std::int16_t>(ScriptNumber(a1)));
      }
      break;
    case kInitKWList: {
      if (n < 1) {
        PrintLine("SCRIPT ERROR (InitKWList): Argument underrun");
        Fail();
        break;
      }
      const auto size = static_cast<std::int16_t>(ScriptNumber(a1));
      // Checked here because InitKeyWords would quietly turn such a size into 64.
      if (size < 1) {
        PrintLineF("SCRIPT ERROR (InitKWList): Keyword list size %d out of range", size);
        Fail();
      } else if (!InitKeyWords(size)) {
        PrintLine("SCRIPT ERROR (InitKWList): Init failed");
        Fail();
      }
      break;
    }
    case kTime: {
      char text[64];
      FormatLocalTime(text, sizeof text);
      PrintLineF("Time: %s", text);
      break;
    }
    case kPing:
      PrintLine("Script running");
      break;
    default:
      // Codes outside the core set go back to the caller, with state already reset to NORM.
      return line;
  }
  return nullptr;
}

}  // namespace orvel
