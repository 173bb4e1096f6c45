// The exports that plugins call back into the engine with. They reach the
// game only through its API accessors and print plugin texts as plain text.
#include "ui/plugin_api.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "framework/number_utils.h"
#include "framework/random.h"
#include "framework/shared_buffers.h"
#include "framework/text_facade.h"
#include "script/script_commands.h"
#include "script/script_line.h"
#include "shell/plug_in_manager.h"
#include "world/game.h"
#include "world/item.h"

namespace orvel {
namespace {

// The game the exports may work on: none outside a call into a plugin.
CGame* Context() { return InPlugInCall() ? GetAPIContext() : nullptr; }

// A number answer in the shared buffer.
const char* NumberAnswer(long value) {
  std::snprintf(gLineBuffer, sizeof gLineBuffer, "%ld", value);
  return gLineBuffer;
}

const char* Underrun() {
  PrintLine("ERROR (APICommand): Argument underrun");
  return nullptr;
}

const char* StateWord(int state) {
  switch (state) {
    case 0: return "NORM";
    case 1: return "ERROR";
    case 2: return "ABORT";
    case 3: return "ENC";
    default: return nullptr;
  }
}

}  // namespace
}  // namespace orvel

using namespace orvel;

extern "C" int APIAppTest(void) {
  if (!InPlugInCall()) return 0;
  return PrintLine("APIAppTest");
}

extern "C" int APIMessage(const char* text, char newline) {
  if (!InPlugInCall()) return 0;
  if (!text) text = "";
  return newline ? PrintLine(text) : PrintF("%s", text);
}

extern "C" const char* APICommand(const char* name, int argc, char** argv) {
  CGame* game = Context();
  if (!game || !name) return nullptr;
  if (argc < 0 || !argv) argc = 0;
  // A missing argument and a null one are the same to every command.
  auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : nullptr; };
  const auto is = [name](const char* word) { return std::strcmp(name, word) == 0; };
  if (is("Message")) {
    if (!arg(0)) return Underrun();
    PrintLine(arg(0));
    return nullptr;
  }
  if (is("Input")) return InputLine(512);
  if (is("InputKey")) return NumberAnswer(InputKey());
  if (is("RandomInt")) {
    if (!arg(0) || !arg(1)) return Underrun();
    return NumberAnswer(RandomInt(ScriptNumber(arg(0)), ScriptNumber(arg(1))));
  }
  if (is("GetScriptTag")) return NumberAnswer(game->GetScriptPendingTag());
  if (is("GetScriptState")) return StateWord(game->GetScriptResultState());
  if (is("GetWorkDir") || is("GetDataDir")) {
    std::snprintf(gLineBuffer, sizeof gLineBuffer, is("GetWorkDir") ? "save\\Default%d" : "DATA%d",
                  game->GetDataSetNum());
    return gLineBuffer;
  }
  if (is("GetFlag")) {
    if (!arg(0)) return Underrun();
    std::uint8_t value = 0;
    if (!game->GetPCFlag(ScriptNumber(arg(0)), &value)) return nullptr;
    return NumberAnswer(value);
  }
  if (is("GetDarkness")) return NumberAnswer(game->GetMapDarkness());
  if (is("GetItemCount")) {
    if (!arg(0)) return Underrun();
    // An item slot is a word argument: its low word, as a script's reads.
    const CItem* item = game->GetInvItemForAPI(WrapCast<std::uint16_t>(ScriptNumber(arg(0))));
    return item ? NumberAnswer(item->count) : nullptr;
  }
  PrintLineF("ERROR (APICommand): Invalid command (%s)", name);
  return nullptr;
}

extern "C" int APIScriptCommand(const char* name, int argc, char** argv) {
  CGame* game = Context();
  if (!game || argc < 0 || argc > INT16_MAX || (argc > 0 && !argv)) return 0;
  CScriptLine line;
  if (!line.SetArgCount(argc)) return 0;
  line.SetCode(GetScriptCommandCode(name ? name : ""));
  for (int i = 0; i < argc; ++i) line.SetArgCopy(i, argv[i]);
  const int ran = game->RunAPIScriptLine(&line);
  return ran ? 1 : 0;
}
