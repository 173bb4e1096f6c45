// The command executors of the game: every script line that is no core
// command comes here. Commands whose group is not built yet fail through the
// common protocol, so a script using one stops with a clear line.
#include <cstring>
#include <string>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "rules/complex_spell_list.h"
#include "rules/game_utilities.h"
#include "script/script_commands.h"
#include "script/script_protocol.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"

namespace orvel {
namespace {

constexpr std::uint16_t kCMessage = 23;
constexpr std::uint16_t kCurrencyType = 1;
// Core code of the lines that -DEF accepts as its target.
constexpr std::uint16_t kDefCode = 20;

// Together with the next test this splits the codes between the two executors. Code 98 and the
// core codes 1 to 22 are in neither set, so they end as invalid commands.
bool IsExecutorCode(std::uint16_t code) { return (code >= 23 && code <= 97) || code == 108 || code == 109; }
bool IsExecutorExCode(std::uint16_t code) { return (code >= 99 && code <= 107) || (code >= 110 && code <= 182); }

// Reports a code that lies in a valid range but has no function registered, by its command name,
// and fails the line through the engine.
int NotAvailable(CScriptEngine& engine, const CScriptLine& line) {
  PrintLineF("SCRIPT ERROR (%s): Command not available", GetScriptCommandName(line.GetCode()));
  return engine.CommandFailed();
}

// CMessage: texts and game values printed one after another, no line end
// unless asked for.
int CmdCMessage(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  const std::int16_t n = line.GetArgCount();
  if (n < 1) {
    PrintLine("SCRIPT ERROR (CMessage): Argument underrun");
    return engine.CommandFailed();
  }
  // Prints while it reads, so whatever stands before a failing argument is already on the screen.
  // Options with a value move i past it themselves.
  for (std::int16_t i = 0; i < n; ++i) {
    const char* arg = line.GetArg(i);
    if (!arg) continue;
    if (arg[0] != '-') {
      // The text is passed as data, not as the format, so a percent sign in a script is printed as
      // it stands.
      PrintF("%s", arg);
    } else if (std::strcmp(arg, "-NL") == 0) {
      PrintNewLine();
    } else if (std::strcmp(arg, "-PCNAME") == 0) {
      const CCreatureDef* def = game.pc ? game.pc->creatureDef.get() : nullptr;
      if (def && def->name) PrintF("%s", def->name.get());
    } else if (std::strcmp(arg, "-CURRENCY") == 0) {
      // Without a character, an inventory or a matching item the amount prints as 0, so the
      // sentence around it stays complete.
      const CItem* money = game.pc && game.pc->inventory ? game.pc->inventory->FindType(kCurrencyType) : nullptr;
      PrintF("%d", money ? static_cast<int>(money->count) : 0);
    } else if (std::strcmp(arg, "-CREDIT") == 0) {
      PrintF("%d", game.scriptCreature ? static_cast<int>(game.scriptCreature->credit) : 0);
    } else if (std::strcmp(arg, "-CREATURE") == 0) {
      const char* name = game.scriptCreature ? game.scriptCreature->GetName() : nullptr;
      if (name) PrintF("%s", name);
    } else if (std::strcmp(arg, "-DIR") == 0) {
      PrintF("%s", GetDirectionName(game.facing));
    } else if (std::strcmp(arg, "-TARGETX") == 0 || std::strcmp(arg, "-TARGETY") == 0) {
      // Index 7 is the last letter of both words, X or Y.
      PrintF("%d", arg[7] == 'X' ? game.scriptObjX : game.scriptObjY);
    } else if (std::strcmp(arg, "-DEF") == 0 || std::strcmp(arg, "-DEFARGS") == 0) {
      if (i + 1 >= n) {
        PrintLine("SCRIPT ERROR (CMessage -DEF): Argument underrun");
        return engine.CommandFailed();
      }
      // A script's word argument: its low word, as every word argument reads.
      const auto tag = WrapCast<std::uint16_t>(ScriptNumber(line.GetArg(++i)));
      // The character after "-DEF" is the terminator for the short word and 'A' for -DEFARGS. The
      // short form prints the first argument of a DEF line, the long form prints all arguments of
      // a line of whatever code.
      if (arg[4] == '\0') {
        const CScriptLine* def = engine.GetLine(tag);
        const char* value = engine.GetDefArg(tag, 0);
        // The value fetched above is not used until the line is known to exist and to be a DEF. A
        // valid DEF with no value prints nothing.
        if (!def || def->GetCode() != kDefCode) {
          PrintLineF("SCRIPT ERROR (CMessage -DEF): Invalid DEF tag %d", tag);
          return engine.CommandFailed();
        }
        if (value) PrintF("%s", value);
      } else {
        const CScriptLine* target = engine.GetLine(tag);
        if (!target) {
          PrintLineF("SCRIPT ERROR (CMessage -DEF): Invalid DEF tag %d", tag);
          return engine.CommandFailed();
        }
        // Arguments are joined by one blank each. An empty slot keeps its separator, so "a", null,
        // "b" comes out with two blanks in between.
        for (std::int16_t k = 0; k < target->GetArgCount(); ++k) {
          const char* value = target->GetArg(k);
          PrintF(k ? " %s" : "%s", value ? value : "");
        }
      }
    } else if (std::strcmp(arg, "-ICOUNT") == 0) {
      if (i + 1 >= n) {
        PrintLine("SCRIPT ERROR (CMessage -ICOUNT): Argument underrun");
        return engine.CommandFailed();
      }
      // The word TARGET counts the script's current object; other values are read as an item id in
      // the character's inventory. If no item is found, the count prints as 0.
      const char* which = line.GetArg(++i);
      const CItem* item = nullptr;
      if (which && std::strcmp(which, "TARGET") == 0) {
        item = game.scriptObject.GetItem();
      } else if (game.pc && game.pc->inventory) {
        // A script's word argument: its low word.
        item = game.pc->inventory->GetItem(WrapCast<std::uint16_t>(ScriptNumber(which)));
      }
      PrintF("%d", item ? static_cast<int>(item->count) : 0);
    } else if (std::strcmp(arg, "-SHM") == 0) {
      if (i + 1 >= n) {
        PrintLine("SCRIPT ERROR (CMessage -SHM): Argument underrun");
        return engine.CommandFailed();
      }
      const char* word = line.GetArg(++i);
      // Any word other than NEUSE ends the whole command here with success, so the arguments after
      // it are not printed.
      if (!word || std::strcmp(word, "NEUSE") != 0) return 1;
      PrintF("%s", GetSHMSGText(1));
    } else if (std::strcmp(arg, "-PRICE") == 0 || std::strcmp(arg, "-SELLPRICE") == 0) {
      if (i + 1 >= n) return ArgUnderrun(engine, "CMessage", arg);
      const std::int32_t cost = ScriptNumber(line.GetArg(++i));
      // A cost of 0 or less fails the line before a price is worked out.
      if (cost <= 0) return ScriptFail(engine, "SCRIPT ERROR (CMessage %s): Invalid cost %d", arg, cost);
      const float factor = game.GetPriceFactor(0);
      // The letter after the dash separates -PRICE from -SELLPRICE. The factor raises one as it
      // lowers the other: cost 10 at factor 1.25 gives 12.5 and 8, printed as 13 and 8 after the
      // half is added and the fraction dropped.
      const float price = arg[1] == 'P' ? static_cast<float>(cost) * factor : static_cast<float>(cost) / factor;
      // Held within an int: a factor near 0 (or 0) takes a price far past it.
      PrintF("%d", TruncateToInt(static_cast<double>(price) + 0.5));
    } else if (std::strcmp(arg, "-SPELLNAME") == 0 || std::strcmp(arg, "-SPCOST") == 0) {
      // The fourth character is 'E' in -SPELLNAME and 'C' in -SPCOST; the same test picks the
      // output below. The underrun message calls the first one -SPNAME.
      if (i + 1 >= n) return ArgUnderrun(engine, "CMessage", arg[3] == 'E' ? "-SPNAME" : "-SPCOST");
      const std::int32_t id = ScriptNumber(line.GetArg(++i));
      // An unknown id, or no spell list, prints 0 for the cost and nothing for the name.
      const CComplexSpell* spell = game.cspells ? game.cspells->GetSpell(id) : nullptr;
      if (arg[3] == 'C')
        PrintF("%d", spell ? spell->spCost : 0);
      else if (spell && spell->name)
        PrintF("%s", spell->name.get());
    } else {
      // A dash word that matches no option is plain text, so "-5" or a lone dash can be printed.
      PrintF("%s", arg);
    }
  }
  return 1;
}

}  // namespace

// Takes the lines the engine hands back. No line counts as success, since a step may yield none,
// while a missing engine returns 0. Codes outside the first set go on to ExecScriptCommandEx.
int CGame::ExecScriptCommand(CScriptEngine* engine, CScriptLine* line) {
  if (!line) return 1;
  if (!engine) return 0;
  const std::uint16_t code = line->GetCode();
  if (!IsExecutorCode(code)) return ExecScriptCommandEx(engine, line);
  switch (code) {
    case kCMessage:
      return CmdCMessage(*this, *engine, *line);
    default:
      // Commands other than CMessage are looked up by code; a null result means none is registered
      // and leads to NotAvailable.
      if (ScriptCommandFn fn = FindScriptCommand(code)) return fn(*this, *engine, *line);
      return NotAvailable(*engine, *line);
  }
}

// Second half of the dispatch, with the same null rules. It has the last word on a code: one
// outside its own set is reported by number, as it may have no name.
int CGame::ExecScriptCommandEx(CScriptEngine* engine, CScriptLine* line) {
  if (!line) return 1;
  if (!engine) return 0;
  const std::uint16_t code = line->GetCode();
  if (!IsExecutorExCode(code)) {
    PrintLineF("SCRIPT ERROR: Invalid command (%d)", code);
    return engine->CommandFailed();
  }
  if (ScriptCommandFn fn = FindScriptCommand(code)) return fn(*this, *engine, *line);
  return NotAvailable(*engine, *line);
}

}  // namespace orvel
