// Flow, template, menu and plugin commands: renumbering two creatures,
// running another script, running lines of the same script as subroutines,
// lines built from a template, the numbered inventory menu and passing a
// text to the plugins.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/shared_buffers.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "script/cmd_table.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "shell/plug_in_manager.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/item_ops.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// Lines run by RunCommands and RunTemplateCommands may run those commands
// again (a line that names itself); the bound keeps that off the stack's end.
constexpr int kMaxCommandNesting = 16;
// Shared by RunCommands and RunTemplateCommands, so a chain that alternates between the two counts
// against one bound.
int gCommandNesting = 0;

// Holds one level for as long as the command runs; the destructor gives it back on each return
// path, failures included. Copying is deleted because a copy would lower the count twice for one
// raise.
class CommandNesting {
 public:
  CommandNesting() { ++gCommandNesting; }
  ~CommandNesting() { --gCommandNesting; }
  CommandNesting(const CommandNesting&) = delete;
  CommandNesting& operator=(const CommandNesting&) = delete;
  // The constructor has already counted this level, so 16 nested commands run and the 17th is
  // refused.
  bool TooDeep() const { return gCommandNesting > kMaxCommandNesting; }
};

// Only the first character counts, so a negative number such as "-5" is an option too and ends a
// list of values.
bool IsOption(const char* arg) { return arg && arg[0] == '-'; }

// The arguments of a line copied, so that a line run meanwhile cannot take
// them away (a nested run may free the script that holds the line).
std::vector<std::string> CopyArgs(const CScriptLine& line) {
  std::vector<std::string> args;
  for (std::int16_t i = 0; i < line.GetArgCount(); ++i) {
    const char* arg = line.GetArg(i);
    args.emplace_back(arg ? arg : "");
  }
  return args;
}

bool IsOption(const std::string& arg) { return !arg.empty() && arg[0] == '-'; }

// --- SwapCreatureID ----------------------------------------------------------

// The creature's own cell entry takes its new id, wherever it lies in the
// stack (an item or an object may lie on top of it); never another's.
bool MoveCellEntry(CGame& game, const CCreature* creature, std::uint16_t oldId, std::uint16_t newId) {
  // The entry is found by the creature's cell, its kind and its old id, so the creature's x and y
  // must agree with the map. A missing map or entry gives false, and nothing is written.
  CQMapEntry* own = game.qmap ? game.qmap->FindEntry(creature->x, creature->y, kObjCreature, oldId) : nullptr;
  if (!own) return false;
  own->id = static_cast<std::int16_t>(newId);
  return true;
}

}  // namespace

int CmdSwapCreatureID(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 2) return ArgUnderrun(engine, "SwapCreatureID");
  const std::uint16_t id1 = ScriptWord(line.GetArg(0));
  const std::uint16_t id2 = ScriptWord(line.GetArg(1));
  CVPList* list = game.creatures.get();
  auto* c1 = list ? static_cast<CCreature*>(list->Get(id1)) : nullptr;
  auto* c2 = list ? static_cast<CCreature*>(list->Get(id2)) : nullptr;
  // Both slots are checked before either changes: a swap half done would
  // drop a creature from its list.
  const int count = list ? list->GetCount() : 0;
  bool failed = false;
  // Slots are numbered from 1. Without a list the count is 0, so both ids fail here and the null
  // list is not used below.
  if (id2 < 1 || id2 > count) {
    PrintLineF("SCRIPT ERROR (SwapCreatureID): Could not set creature 1 to %d", id2);
    failed = true;
  }
  if (id1 < 1 || id1 > count) {
    PrintLineF("SCRIPT ERROR (SwapCreatureID): Could not set creature 2 to %d", id1);
    failed = true;
  }
  if (failed) return engine.CommandFailed();
  // Either creature may be null: a swap with an empty slot moves the one creature and leaves its
  // old slot empty.
  list->Set(id2, c1);
  list->Set(id1, c2);
  // The id is held in three places, the list slot, listId and the map's cell entry, and the three
  // must agree after the swap.
  if (c1) c1->listId = id2;
  if (c2) c2->listId = id1;
  if (c1 && !MoveCellEntry(game, c1, id1, id2)) {
    PrintLine("SCRIPT ERROR (SwapCreatureID): Could not change position of creature 1");
    failed = true;
  }
  if (c2 && !MoveCellEntry(game, c2, id2, id1)) {
    PrintLine("SCRIPT ERROR (SwapCreatureID): Could not change position of creature 2");
    failed = true;
  }
  return failed ? engine.CommandFailed() : 1;
}

// --- Script ------------------------------------------------------------------

int CmdScript(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Script");
  // The called script gets a script flag of its own. After a run that succeeds, the caller's flag
  // and redraw setting come back, so what the called script did to either is not seen by the
  // caller.
  const std::uint8_t savedFlag = game.sFlag;
  const std::uint8_t savedRedraw = game.autoRedraw;
  std::uint8_t flag = 0;
  bool fileName = false;
  // The options are read to the end before the script flag is changed, so an argument error leaves
  // it as it was.
  ScriptOptions options(line, 1);
  while (options.Next()) {
    if (options.Is("-SFLAG")) {
      if (!options.Take(1)) return ArgUnderrun(engine, "Script", "-SFLAG");
      flag = ScriptByteWrapped(options.Value(0));
    } else if (options.Is("-FN")) {
      fileName = true;
    } else {
      return InvalidOption(engine, "Script", options.Word());
    }
  }
  // Copied: the run may free the script that holds this line.
  const std::string name = line.GetArg(0) ? line.GetArg(0) : "";
  game.sFlag = flag;
  const int ran = fileName ? game.RunDataScript(name.c_str(), game.scriptType, 0)
                           : game.RunNamedScript(name.c_str(), game.scriptType, 0);
  if (!ran) return ScriptFail(engine, "SCRIPT ERROR (Script): Failed to run script %s", name.c_str());
  game.sFlag = savedFlag;
  game.autoRedraw = savedRedraw;
  return 1;
}

// --- RunCommands -------------------------------------------------------------

int CmdRunCommands(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "Command");
  CommandNesting nesting;
  if (nesting.TooDeep())
    return ScriptFail(engine, "SCRIPT ERROR (Command): Commands nested too deeply (%d)", kMaxCommandNesting);
  // The arguments are run in order and the first failure ends the command; the lines before it
  // have already taken effect. The copy that CopyArgs returns lives until the loop ends.
  for (const std::string& arg : CopyArgs(line)) {
    if (IsOption(arg)) return ScriptFail(engine, "SCRIPT ERROR (Command): Invalid option: %s", arg.c_str());
    const std::uint16_t tag = ScriptWord(arg.c_str());
    // Looked up for each argument: a line run before may have changed the script.
    CScriptLine* target = engine.GetLine(tag);
    if (!target) return ScriptFail(engine, "SCRIPT ERROR (Command): Invalid tag %d", tag);
    if (!game.ExecScriptLine(&engine, target, 0))
      return ScriptFail(engine, "SCRIPT ERROR (Command): Called command failed");
  }
  return 1;
}

// --- RunTemplateCommands -----------------------------------------------------

namespace {

constexpr const char* kTemplate = "RunTemplateCommands";

// The working values of one RunTemplateCommands line.
class TemplateRun {
 public:
  TemplateRun(CGame& game, CScriptEngine& engine, const CScriptLine& line)
      : game_(game), engine_(engine), args_(CopyArgs(line)), source_(args_) {}

  int Execute();

 private:
  // 1 go on, 0 failed, 2 ended at once (NORM).
  enum : int { kFailed = 0, kGoOn = 1, kEnded = 2 };
  const char* Arg(int i) const { return i < Count() ? args_[static_cast<std::size_t>(i)].c_str() : nullptr; }
  int Count() const { return static_cast<int>(args_.size()); }
  int SetCommand(const char* option, int i);
  int Prompt(int i);
  int Run();
  int Fill(const CScriptLine& pattern);

  CGame& game_;
  CScriptEngine& engine_;
  // Must stay declared before source_: members are set up in the order of declaration, and source_
  // starts as a copy of this one.
  std::vector<std::string> args_;
  // The values $ARG reads: this line's, or the inventory selection's.
  std::vector<std::string> source_;
  CScriptLine built_;
  std::uint16_t templateTag_ = 0;  // 0: none yet
  int groupSize_ = 1;
  int firstValue_ = -1;  // not set
  // Index in source_ of the value that $ARG1 stands for: the group being run, the one picked by
  // -PROMPT, or the entry handed over by InventorySelect.
  int groupStart_ = 0;
  std::int16_t counter_ = 0;
  // The number text of $COUNT, kept while the built line runs.
  char countText_[8] = "";
};

int TemplateRun::SetCommand(const char* option, int i) {
  if (i + 1 >= Count()) return ArgUnderrun(engine_, kTemplate, option);
  const std::uint16_t tag = ScriptWord(Arg(i + 1));
  const CScriptLine* pattern = engine_.GetLine(tag);
  if (!pattern) return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands): Invalid tag %d", tag);
  // Only the code and the number of slots are taken from the template here; Run fills in the
  // values each time.
  built_.Clear();
  if (!built_.SetArgCount(pattern->GetArgCount()))
    return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands): Could not init command");
  built_.SetCode(pattern->GetCode());
  templateTag_ = tag;
  return 1;
}

int TemplateRun::Prompt(int i) {
  if (i + 1 >= Count()) return ArgUnderrun(engine_, kTemplate, "-PROMPT");
  PrintF("%s", Arg(i + 1));
  const std::int32_t c = ScriptNumber(InputLine(512));
  // An answer outside 1 to the count, 0 included, is a refusal: the command ends with success, and
  // the words after -PROMPT are not carried out.
  if (c < 1 || c > counter_) return kEnded;
  if (firstValue_ < 0)
    return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands -PROMPT): Preceding -ARGS command not set");
  // The answer picks a group, and this turns it into the place of the group's first value. With
  // groups of 2, answer 2 wants the third value; if the values begin at index 4, the group starts
  // at index 6. The product is taken in 64 bits because the group size comes from the script.
  const std::int64_t wanted = static_cast<std::int64_t>(c - 1) * groupSize_ + 1;
  std::int32_t counted = 0;
  for (int p = firstValue_; p < Count() && !IsOption(args_[static_cast<std::size_t>(p)]); ++p) {
    if (++counted == wanted) {
      groupStart_ = p;
      break;
    }
  }
  counter_ = static_cast<std::int16_t>(counted);
  return kGoOn;
}

// The template's arguments into the built line's slots: 1, or the failure.
int TemplateRun::Fill(const CScriptLine& pattern) {
  // The script may have changed since SetCommand, so the template looked up for this run can
  // differ in length from the built line; the shorter of the two bounds the loop.
  for (std::int16_t j = 0; j < pattern.GetArgCount() && j < built_.GetArgCount(); ++j) {
    const char* arg = pattern.GetArg(j);
    const char* value = arg;
    if (arg && std::strncmp(arg, "$ARG", 4) == 0) {
      // No number after it means the first value.
      const char* rest = arg + 4;
      const char* digits = rest + (*rest == '+' || *rest == '-');
      // "$ARG" followed by something other than a number reads as $ARG1, and "$ARG+2" as $ARG2.
      const std::int32_t k = *digits >= '0' && *digits <= '9' ? ScriptNumber(rest) : 1;
      // $ARG counts from 1 at the group's start: with groupStart_ 4, $ARG2 reads index 5. The
      // limit is the whole of source_, not the group, so with groups of 2 $ARG3 reads the first
      // value of the next group.
      const std::int64_t position = static_cast<std::int64_t>(groupStart_) + k - 1;
      if (k < 1 || position < 0 || position >= static_cast<std::int64_t>(source_.size()))
        return ScriptFail(engine_, "SCRIPT ERRR (RunTemplateCommands): Arg %d out of range", k);
      value = source_[static_cast<std::size_t>(position)].c_str();
    } else if (arg && std::strcmp(arg, "$COUNT") == 0) {
      std::snprintf(countText_, sizeof countText_, "%d", counter_);
      value = countText_;
    }
    built_.SetArgCopy(j, value);
  }
  return 1;
}

int TemplateRun::Run() {
  // Looked up again: a line run before may have changed the script.
  const CScriptLine* pattern = templateTag_ ? engine_.GetLine(templateTag_) : nullptr;
  if (!pattern) return ScriptFail(engine_, "SCRIPT ERRR (RunTemplateCommands): Command undefined");
  const int filled = Fill(*pattern);
  if (filled) {
    // Both are noted so that a jump or an end of the script made by the built line is noticed
    // after it has run. No more groups are run then, and the command reports success so that the
    // jump stands.
    const std::int32_t next = engine_.nextPos;
    const std::uint8_t done = engine_.done;
    const int ran = game_.ExecScriptLine(&engine_, &built_, 0);
    // The slots are emptied after the run, so that no value of this group is left in the built
    // line for the next.
    for (std::int16_t j = 0; j < built_.GetArgCount(); ++j) built_.SetArgCopy(j, nullptr);
    if (!ran) return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands): Called command failed");
    if (engine_.nextPos != next || engine_.done != done) return kEnded;
    return kGoOn;
  }
  for (std::int16_t j = 0; j < built_.GetArgCount(); ++j) built_.SetArgCopy(j, nullptr);
  return kFailed;
}

int TemplateRun::Execute() {
  if (Count() < 1) return ArgUnderrun(engine_, kTemplate);
  CommandNesting nesting;
  if (nesting.TooDeep())
    return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands): Commands nested too deeply (%d)",
                      kMaxCommandNesting);
  int i = 0;
  while (i < Count()) {
    const char* arg = Arg(i);
    int result = kGoOn;
    if (std::strcmp(arg, "-SETCOMMAND") == 0 || std::strcmp(arg, "-COMMAND") == 0) {
      result = SetCommand(arg, i);
      // Both options share the set-up, and the letter after the dash tells them apart: only
      // -COMMAND runs at once. It uses the group that is current, such as one picked by -PROMPT or
      // -GETARGCOMMAND.
      if (result && arg[1] == 'C') result = Run();
      i += 2;
    } else if (std::strcmp(arg, "-ARGS") == 0) {
      if (i + 2 >= Count()) return ArgUnderrun(engine_, kTemplate, "-ARGS");
      const std::int32_t n = ScriptNumber(Arg(i + 1));
      if (n < 1) return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands -ARGS): Invalid number of args %d", n);
      groupSize_ = n;
      firstValue_ = i + 2;
      // This moves to the first value, not past it, so the loop goes on to take the values as
      // groups.
      i += 2;
    } else if (std::strcmp(arg, "-PROMPT") == 0) {
      result = Prompt(i);
      i += 2;
    } else if (std::strcmp(arg, "-GETARGCOMMAND") == 0) {
      const CScriptLine* selection = game_.scriptObject.GetMenuLine();
      if (!selection)
        return ScriptFail(engine_, "SCRIPT ERROR (RunTemplateCommands -GETARGCOMMAND): Script target object not set");
      // From here $ARG reads the line that InventorySelect left with -SETARGCOMMAND, and
      // groupStart_ is the index of the chosen entry in it, so $ARG1 is that entry's first field.
      source_ = CopyArgs(*selection);
      groupStart_ = game_.scriptValueA;
      ++i;
    } else if (IsOption(arg)) {
      return InvalidOption(engine_, kTemplate, arg);
    } else {
      // A value starts a group of groupSize_ values.
      ++counter_;
      // The group must be complete before it is run: with groups of 2, a third value standing
      // alone is an argument underrun.
      for (int j = 1; j < groupSize_; ++j)
        if (i + j >= Count() || IsOption(args_[static_cast<std::size_t>(i + j)]))
          return ArgUnderrun(engine_, kTemplate);
      groupStart_ = i;
      result = Run();
      i += groupSize_;
    }
    if (result == kFailed) return 0;
    if (result == kEnded) return 1;
  }
  return 1;
}

}  // namespace

int CmdRunTemplateCommands(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  TemplateRun run(game, engine, line);
  return run.Execute();
}

// --- InventorySelect ---------------------------------------------------------

namespace {

constexpr const char* kSelect = "InventorySelect";

// Appends to a bounded text; what does not fit is cut.
class BoundedLine {
 public:
  BoundedLine(char* buffer, std::size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }
  // One place is held back for the end mark, so a buffer of 8 takes 7 characters. A null text adds
  // nothing.
  void Add(const char* text) {
    while (text && *text && used_ + 1 < size_) buffer_[used_++] = *text++;
    buffer_[used_] = '\0';
  }
  void AddNumber(long value) {
    char number[24];
    std::snprintf(number, sizeof number, "%ld", value);
    Add(number);
  }
  const char* Text() const { return buffer_; }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// The working values of one InventorySelect line.
class InventoryMenu {
 public:
  InventoryMenu(CGame& game, CScriptEngine& engine, const CScriptLine& line)
      : game_(game), engine_(engine), line_(line), count_(line.GetArgCount()) {}
  int Execute();

 private:
  enum : int { kFailed = 0, kGoOn = 1, kEnded = 2 };
  const char* Arg(int i) const { return line_.GetArg(static_cast<std::int16_t>(i)); }
  // The field at a position of the entry that starts at first; null when the
  // position is not set.
  const char* Field(int first, int position) const { return position < 0 ? nullptr : Arg(first + position); }
  std::int32_t Quantity(int first) const;
  // The end of a list of values: the next option word or the line's end.
  int ValuesEnd(int from) const;
  int Fields(int i, int* next);
  int Menu(int i, int* next);
  // The entries from first to end, numbered as they are shown; the entry
  // numbered wanted (0: none) is returned, -1 after a failure.
  int WalkEntries(int first, int end, bool print, int wanted, int* shown);
  void PrintEntry(int number, int first, std::int32_t quantity);
  int Sell();
  int End();

  CGame& game_;
  CScriptEngine& engine_;
  // Held by reference and not copied: -SETARGCOMMAND hands out its address, which has to remain
  // good after this object is gone.
  const CScriptLine& line_;
  int count_;
  int fieldsPerEntry_ = 1;
  int idPos_ = -1, pricePos_ = -1, quantityPos_ = -1, tagPos_ = -1;
  bool buyPrice_ = false;
  bool hasItag_ = false;
  std::uint16_t itag_ = 0;
  const char* title_ = "";
  // Stays -1 until a menu choice is made, and a refused amount in Sell sets it back. While it is
  // -1, End takes the -ITAG jump.
  int chosen_ = -1;  // the first field of the chosen entry
};

std::int32_t InventoryMenu::Quantity(int first) const {
  const char* field = Field(first, quantityPos_);
  const std::int32_t q = field ? ScriptNumber(field) : 1;
  // A quantity below 1 counts as 1, which also keeps Sell from dividing by 0.
  return q < 1 ? 1 : q;
}

int InventoryMenu::ValuesEnd(int from) const {
  while (from < count_ && !IsOption(Arg(from))) ++from;
  return from;
}

int InventoryMenu::Fields(int i, int* next) {
  const int end = ValuesEnd(i + 1);
  if (end == i + 1) return ArgUnderrun(engine_, kSelect, "-FIELDS");
  // Not narrowed: a count that wrapped to 0 would make entries of no fields.
  fieldsPerEntry_ = end - (i + 1);
  // "-FIELDS ID PRICE TAG" makes entries of three values, with ID at 0, PRICE at 1 and TAG at 2.
  // An unknown name still takes up a column, so each entry must have a value for it.
  for (int p = 0; p < fieldsPerEntry_; ++p) {
    const char* name = Arg(i + 1 + p);
    if (std::strcmp(name, "ID") == 0) idPos_ = p;
    else if (std::strcmp(name, "PRICE") == 0) pricePos_ = p;
    else if (std::strcmp(name, "QUANTITY") == 0) quantityPos_ = p;
    else if (std::strcmp(name, "TAG") == 0) tagPos_ = p;
  }
  *next = end;
  return kGoOn;
}

void InventoryMenu::PrintEntry(int number, int first, std::int32_t quantity) {
  // Composed within the shared line buffer and printed as plain text.
  BoundedLine text(gLineBuffer, sizeof gLineBuffer);
  text.AddNumber(number);
  text.Add(": ");
  // With the title "$ITEM, $PRICE each", the second entry may print as "2: Rope, 10 each". Only
  // the start of the word is compared, so "$ITEMS" gives the name followed by "S".
  for (const char* p = title_; *p;) {
    if (*p != '$') {
      const char one[2] = {*p++, '\0'};
      text.Add(one);
      continue;
    }
    ++p;
    if (std::strncmp(p, "ITEM", 4) == 0 && idPos_ >= 0) {
      text.Add(game_.GetItemDefName(ScriptWord(Field(first, idPos_))));
      p += 4;
    } else if (std::strncmp(p, "PRICE", 5) == 0 && pricePos_ >= 0) {
      const std::int32_t price = ScriptNumber(Field(first, pricePos_));
      // -BUYPRICE changes the price shown and nothing else; Sell pays by SellingPrice either way.
      std::int32_t shown = buyPrice_ ? BuyingPrice(game_, price, 0) : SellingPrice(game_, price, 0);
      text.AddNumber(shown < 1 ? 1 : shown);
      p += 5;
    } else if (std::strncmp(p, "QUANTITY", 8) == 0) {
      text.AddNumber(quantity);
      p += 8;
    }
    // Any other text after "$" stays, without the "$".
  }
  PrintLine(text.Text());
}

// Menu walks the entries twice, first to print them and then to find the number typed. An entry of
// which the player holds too few gets no number, so both walks must pass over the same entries for
// a number to keep its meaning.
int InventoryMenu::WalkEntries(int first, int end, bool print, int wanted, int* shown) {
  int number = 0;
  // 0 can stand for "not found", because the entries begin three words after -MENU and so never at
  // index 0.
  int found = 0;
  for (int p = first; p < end; p += fieldsPerEntry_) {
    for (int j = 1; j < fieldsPerEntry_; ++j)
      if (p + j >= count_ || IsOption(Arg(p + j))) {
        ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -MENU): Missing fields");
        return -1;
      }
    const std::int32_t q = Quantity(p);
    const CItem* item = nullptr;
    if (idPos_ >= 0) {
      const std::uint16_t id = ScriptWord(Field(p, idPos_));
      if (print) {
        item = game_.pc && game_.pc->inventory ? game_.pc->inventory->GetItem(id) : nullptr;
      } else {
        item = game_.GetInvItemObj(id);
      }
      if (!item || item->count < q) continue;
    }
    ++number;
    if (print) PrintEntry(number, p, q);
    if (number == wanted) found = p;
  }
  if (shown) *shown = number;
  return found;
}

int InventoryMenu::Menu(int i, int* next) {
  if (i + 3 >= count_) return ArgUnderrun(engine_, kSelect, "-MENU");
  title_ = Arg(i + 1);
  const char* prompt = Arg(i + 2);
  const int first = i + 3;
  const int end = ValuesEnd(first);
  int shown = 0;
  if (WalkEntries(first, end, true, 0, &shown) < 0) return kFailed;
  if (shown == 0) {
    PrintLine("(none)");
    // An empty menu ends the line as a refusal does, and End then sees to the -ITAG jump.
    return kEnded;
  }
  PrintF("%s", prompt);
  const std::int32_t c = ScriptNumber(InputLine(512));
  if (c < 1 || c > shown) return kEnded;
  const int chosen = WalkEntries(first, end, false, c, nullptr);
  if (chosen < 0) return kFailed;
  if (chosen > 0) chosen_ = chosen;
  *next = end;
  return kGoOn;
}

int InventoryMenu::Sell() {
  if (chosen_ < 0) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -SELL): Result arg not set");
  if (idPos_ < 0) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -SELL): ID field not set");
  if (pricePos_ < 0) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -SELL): Price field not set");
  const std::int32_t unit = Quantity(chosen_);
  const std::uint16_t id = ScriptWord(Field(chosen_, idPos_));
  CItem* item = game_.pc && game_.pc->inventory ? game_.pc->inventory->GetItem(id) : nullptr;
  if (!item)
    return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -SELL): Failed to get item object for ID %d", id);
  if (item->count < unit)
    return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -SELL): Low quantity (%d of %d) for item with ID %d",
                      item->count, unit, id);
  // Sales go by lots of the entry's quantity: with 25 held and a quantity of 10 there are 2 lots,
  // and 5 pieces are left out. A single lot is sold without a question.
  const std::int32_t have = item->count / unit;
  std::int32_t k = 1;
  if (have > 1) {
    PrintF("How many (you have %d)? ", have);
    short typed = 0;
    InputShort(&typed);
    if (typed > have || typed < 1) {
      // A refused amount drops the choice, so End acts as if nothing had been chosen and can jump
      // to the -ITAG tag.
      chosen_ = -1;
      return kEnded;
    }
    k = typed;
  }
  // For an item in use, only the sale of all full lots is refused; selling fewer leaves at least
  // one lot with the player.
  if (k == have && IsItemEquipped(item, game_.pc.get())) {
    // The one refusal that stops the script without the error state.
    PrintLine("In use!  You may not sell this item.");
    return kFailed;
  }
  game_.DecInvItem(item, k * unit);
  item = nullptr;
  std::int32_t price = SellingPrice(game_, ScriptNumber(Field(chosen_, pricePos_)), 0);
  if (price < 1) price = 1;
  // The price is for a lot, not for a piece: 2 lots of 10 at a price of 5 take 20 pieces and pay
  // 10. The 64 bits keep the product from overflowing before it is held at INT32_MAX.
  const std::int64_t total = static_cast<std::int64_t>(k) * price;
  if (!game_.GiveItemByGID(kItemCurrency, total > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(total))) {
    PrintLine("SCRIPT ERROR (SellSelectedCargo): Could not give payment");
    return kEnded;
  }
  return kGoOn;
}

int InventoryMenu::End() {
  if (hasItag_ && chosen_ < 0) {
    if (!engine_.GotoTag(itag_)) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect): Invalid tag %d", itag_);
  }
  return 1;
}

// The words are carried out in order, so -FIELDS, -ITAG and -BUYPRICE belong before -MENU: the
// menu uses the first and the last, and a refused menu ends the loop before a later -ITAG is read.
// -SELL, -SETARGCOMMAND and -GOTOTAG need the choice and so come after it.
int InventoryMenu::Execute() {
  if (count_ < 1) return ArgUnderrun(engine_, kSelect);
  int i = 0;
  while (i < count_) {
    const char* arg = Arg(i);
    int result = kGoOn;
    int next = i + 1;
    if (IsWord(arg, "-FIELDS")) {
      result = Fields(i, &next);
    } else if (IsWord(arg, "-ITAG")) {
      if (i + 1 >= count_) return ArgUnderrun(engine_, kSelect, "-ITAG");
      hasItag_ = true;
      itag_ = ScriptWord(Arg(i + 1));
      next = i + 2;
    } else if (IsWord(arg, "-BUYPRICE")) {
      buyPrice_ = true;
    } else if (IsWord(arg, "-MENU")) {
      result = Menu(i, &next);
    } else if (IsWord(arg, "-SELL")) {
      result = Sell();
    } else if (IsWord(arg, "-SETARGCOMMAND")) {
      if (chosen_ < 0) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -SETARGCOMMAND): Result arg not set");
      // The line stays the script's; the register lets go of it when it is freed.
      game_.scriptObject.SetMenuLine(const_cast<CScriptLine*>(&line_));
      // The index counts from the start of the line, which is how -GETARGCOMMAND of
      // RunTemplateCommands uses it.
      game_.scriptValueA = chosen_;
    } else if (IsWord(arg, "-GOTOTAG")) {
      if (chosen_ < 0) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -GOTOTAG): Result arg not set");
      if (tagPos_ < 0) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -GOTOTAG): Tag field not set");
      const std::uint16_t tag = ScriptWord(Field(chosen_, tagPos_));
      if (!engine_.GotoTag(tag)) return ScriptFail(engine_, "SCRIPT ERROR (InventorySelect -GOTOTAG): Invalid tag %d", tag);
    } else {
      return InvalidOption(engine_, kSelect, arg);
    }
    // A failure returns without End, so the -ITAG jump is not taken for it.
    if (result == kFailed) return 0;
    if (result == kEnded) break;
    i = next;
  }
  return End();
}

}  // namespace

int CmdInventorySelect(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  InventoryMenu menu(game, engine, line);
  return menu.Execute();
}

// --- PICMD -------------------------------------------------------------------

int CmdPICMD(CGame& game, CScriptEngine& engine, const CScriptLine& line) {
  if (line.GetArgCount() < 1) return ArgUnderrun(engine, "PICMD");
  if (!game.plugins) return ScriptFail(engine, "SCRIPT ERROR (PICMD): Plugin manager not created");
  const char* text = line.GetArg(0);
  // A null answer prints nothing, and the command succeeds either way.
  if (const char* answer = game.plugins->Command(text ? text : "")) PrintLine(answer);
  return 1;
}

}  // namespace orvel
