// The script console and the plugin console: lines typed by a scenario
// author, run as one script line on the built-in engine or passed to the
// plugins. Both print what comes back as plain text.
#include <cstring>
#include <string>
#include <vector>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "shell/plug_in_manager.h"
#include "world/game.h"

namespace orvel {
namespace {

// A typed line holds at most 511 characters, so at most 256 arguments.
constexpr std::size_t kMaxConsoleArgs = 256;
constexpr std::size_t kMaxConsoleText = 511;

// The arguments after the command word: blanks apart, or one double-quoted
// text with its closing quote. A quote that never closes ends the list
// there; an empty pair of quotes is the two-character argument itself.
std::vector<std::string> ConsoleArgs(const char* p) {
  std::vector<std::string> args;
  while (args.size() < kMaxConsoleArgs) {
    while (*p == ' ') ++p;
    if (!*p) break;
    if (*p == '"' && p[1] != '"') {
      const char* close = std::strchr(p + 1, '"');
      if (!close) break;
      args.emplace_back(p + 1, close);
      p = close + 1;
      continue;
    }
    const char* end = p;
    while (*end && *end != ' ') ++end;
    args.emplace_back(p, end);
    p = end;
  }
  return args;
}

void PrintResultState(std::uint8_t state) {
  switch (state) {
    case kStateNorm: break;
    case kStateError: PrintLine("Result state: ERROR"); break;
    case kStateAbort: PrintLine("Result state: ABORT"); break;
    case kStateInc: PrintLine("Result state: INCOMPLETE"); break;
    default: PrintLineF("Result state: %d", state); break;
  }
}

}  // namespace

int CGame::RunConsoleLine(CScriptLine* line) {
  RunAPIScriptLine(line);
  PrintResultState(scriptEngine.GetState());
  if (scriptEngine.pendingTag) PrintLineF("Tag: %d", scriptEngine.pendingTag);
  return 1;
}

int CGame::BuildConsoleLine(CScriptLine* line, const char* text) {
  const char* end = text;
  while (*end && *end != ' ') ++end;
  const std::string word(text, end);
  if (word.empty()) {
    PrintLine("Invalid command");
    return 0;
  }
  const std::uint16_t code = GetScriptCommandCode(word.c_str());
  if (!code) {
    PrintLineF("Invalid command %s", word.c_str());
    return 0;
  }
  const std::vector<std::string> args = ConsoleArgs(end);
  // The line object is about to hold other texts: a selection naming it lets go.
  scriptObject.Forget(line);
  line->Clear();
  line->SetArgCount(SaturateCast<int>(static_cast<std::int64_t>(args.size())));
  line->SetCode(code);
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!line->SetArgCopy(i, args[i].c_str()))
      PrintLineF("ERROR (console): Could not set arg %d (%s)", static_cast<int>(i), args[i].c_str());
  return 1;
}

int CGame::console() {
  for (const char* text : {"*** Script Console ***", "!!: Repeat)", "t: Display tag", "e: Edit previous command",
                           "<Return>: Exit", ""})
    PrintLine(text);
  CScriptLine line;
  bool built = false;
  bool edit = false;
  std::string previous;
  while (true) {
    PrintF("> ");
    char* typed = nullptr;
    InputLineDefault(&typed, edit ? previous.c_str() : "");
    edit = false;
    // Copied: a command run from here may read another line into the buffer.
    const std::string text = typed ? typed : "";
    if (text.empty()) break;
    if (text == "!!") {
      if (!built) {
        PrintLine("No previous command defined");
        continue;
      }
    } else if (text == "t") {
      PrintLineF("Tag: %d", scriptEngine.pendingTag);
      continue;
    } else if (text == "e") {
      edit = true;
      continue;
    } else {
      previous = text.substr(0, kMaxConsoleText);
      built = BuildConsoleLine(&line, text.c_str()) != 0;
      if (!built) continue;
    }
    RunConsoleLine(&line);
  }
  return 1;
}

int CGame::PluginConsole() {
  if (!plugins) {
    PrintLine("ERROR (PluginConsole): Plugin manager not created");
    return 1;
  }
  PrintLine("*** Plugin Console ***");
  PrintLine("(<Return> to exit)");
  PrintLine("");
  while (true) {
    PrintF("> ");
    // Copied: a plugin may read a line into the same buffer.
    const std::string text = InputLine(512);
    if (text.empty()) break;
    if (const char* answer = plugins ? plugins->Command(text.c_str()) : nullptr)
      PrintLine(answer);
    else
      PrintLine("WARNING (PluginConsole): No plugin returned a value");
  }
  return 1;
}

}  // namespace orvel
