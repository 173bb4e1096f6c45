// Flow, template, menu and plugin commands: renumbering two creatures,
// running another script, running lines of the same script as subroutines,
// lines built from a template, the numbered inventory menu and passing a
// text to the plugins.
#include "framework/text_facade.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "shell/plug_in_manager.h"
#include "world/game.h"

namespace orvel {

int CmdPICMD(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "PICMD");
  if (!game.plugins) return ScriptFail(engine, "SCRIPT ERROR (PICMD): Plugin manager not created");
  const char* text = line.GetArg(0);
  if (const char* answer = game.plugins->Command(text ? text : "")) PrintLine(answer);
  return 1;
}

}  // namespace orvel
