// CScriptEngine: one script interpreter. It walks a loaded script (borrowed)
// line by line, keeps the jump machinery, the keyword list of conversations,
// the step counter that stops runaway scripts, the turn-wait counter and the
// result state of the last line, and runs the core commands (codes 1 to 22)
// itself; every other line goes back to the caller for the executor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvel {

class CVPIList;
class CScriptLine;

// True when the input matches the keyword: letters in either case, "*" takes
// the rest of the input.
bool MatchKeyWord(const char* input, const char* keyword);

class CScriptEngine {
 public:
  CScriptEngine() { Reset(); }
  ~CScriptEngine() = default;
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  void Reset();
  // Attaches a loaded script (borrowed); none detaches it. The safety limit
  // is raised to the script's capacity.
  void SetScript(CVPIList* loaded);
  CVPIList* GetScript() const { return script; }
  void SetSafety(std::int16_t limit);
  void ResetSteps() { steps = 0; }

  // One step: a line for the command executor, or none.
  CScriptLine* Step();
  CScriptLine* NextLine();
  // Runs a core command (none back) or hands the line on.
  CScriptLine* ExecCoreCommand(CScriptLine* line);

  CScriptLine* GetLine(std::uint16_t id) const;
  int GotoTag(std::uint16_t tag);
  int GotoTextTag(const char* text);
  // GotoTextTag of the line's first argument, read once per line.
  int GotoLineTag(const CScriptLine& line);
  // A jump to the tag, searched forward (N), backward (P) or by id (0).
  int GotoDirected(char direction, std::uint16_t tag);
  void End() { done = 1; }
  bool IsDone() const { return done != 0; }
  bool IsWaiting() const { return waitCount != 0; }
  // Ends a wait at once: a run outside the turns has nothing to wait for, and
  // stepping through the count would only spin.
  void SkipWait() { waitCount = 0; }
  void PrintErrorLine() const;
  // The end of a failed command: state ERROR and the error line; 0.
  int CommandFailed();

  int InitKeyWords(int size);
  int AddKeyWord(const char* word, std::uint16_t tag);
  std::uint16_t FindKeyWord(const char* input) const;
  int ConvInput();

  const char* GetDefArg(std::uint16_t id, std::int16_t index) const;
  const char* ResolveArg(const CScriptLine* line, int index) const;
  int SetDefArg(std::uint16_t id, std::int16_t index, char* text, bool copy);

  std::uint8_t GetState() const { return state; }

  struct KeyWord {
    // Copied, so that no entry outlives its text (single lines run without
    // a script own none).
    std::string word;
    std::uint16_t tag = 0;
  };

  CVPIList* script = nullptr;
  std::int32_t lineCount = 0;
  std::int32_t nextPos = 0;
  std::int32_t curPos = 0;
  std::uint8_t done = 0;
  std::int16_t steps = 0;
  std::int16_t safety = 100;
  std::int32_t waitCount = 0;
  // Its size is the list's capacity (0: no list); empty slots have no word.
  std::vector<KeyWord> keywords;
  std::size_t keywordsUsed = 0;
  std::string prompt;
  std::string reply;
  std::uint8_t state = 0;
  std::uint8_t prevState = 0;
  std::uint16_t pendingTag = 0;

 private:
  int Fail();
  void CoreAddKeyWords(const CScriptLine& line);
  void CoreDoKeyWord(const CScriptLine& line);
  void CoreDoKeyInput();
  void CoreDoStringInput(const CScriptLine& line);
  void CoreVerify(const CScriptLine& line);
  void CoreRandom(const CScriptLine& line);
  void CoreCRandom(const CScriptLine& line);
  void CoreCheckState(const CScriptLine& line);
  void CoreWaitTime(const CScriptLine& line);
};

}  // namespace orvel
