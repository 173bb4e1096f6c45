#include "fuzz/scenario_gen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "fuzz/scenario_numbers.h"
#include "script/script_commands.h"

namespace orvel::scenario {

// splitmix64
std::uint64_t Rng::Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rng::Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }

namespace {

using usage::Element;
using usage::IsPlaceholder;
using usage::Sequence;

// --- the data set ------------------------------------------------------------
// What the generator knows of fuzz/scenario/DATA1: its maps, and the script
// slot that each file fills. Keep in step with the data files.

struct MapFacts {
  int id, width, height;
};
constexpr MapFacts kMaps[] = {{1, 8, 6}, {2, 6, 5}, {3, 6, 6}};

enum class SlotKind { kStart, kExit, kTurn, kZoomStart, kKill, kPower, kItem, kConv, kTrigger, kEncounter, kPlace, kSpell, kOther };

struct Slot {
  const char* file;
  int map;  // the map it mostly runs on: its cells are the edges
  SlotKind kind;
};

constexpr Slot kSlots[] = {
    {"script1.dat", 1, SlotKind::kStart},       {"script2.dat", 1, SlotKind::kExit},
    {"script3.dat", 1, SlotKind::kTurn},        {"script4.dat", 2, SlotKind::kStart},
    {"script5.dat", 2, SlotKind::kExit},        {"script6.dat", 2, SlotKind::kTurn},
    {"script7.dat", 3, SlotKind::kZoomStart},   {"script8.dat", 3, SlotKind::kExit},
    {"script9.dat", 3, SlotKind::kTurn},        {"script10.dat", 1, SlotKind::kKill},
    {"script11.dat", 1, SlotKind::kKill},       {"script12.dat", 1, SlotKind::kPower},
    {"script13.dat", 1, SlotKind::kPower},      {"script14.dat", 1, SlotKind::kPower},
    {"script15.dat", 1, SlotKind::kItem},       {"script16.dat", 1, SlotKind::kItem},
    {"script17.dat", 1, SlotKind::kItem},       {"script18.dat", 1, SlotKind::kConv},
    {"script19.dat", 1, SlotKind::kTrigger},    {"script20.dat", 1, SlotKind::kTrigger},
    {"script21.dat", 1, SlotKind::kTrigger},    {"script22.dat", 1, SlotKind::kEncounter},
    {"script23.dat", 1, SlotKind::kPlace},      {"script24.dat", 1, SlotKind::kItem},
    {"script25.dat", 1, SlotKind::kTrigger},    {"script26.dat", 2, SlotKind::kTrigger},
    {"script27.dat", 3, SlotKind::kZoomStart},  {"script28.dat", 3, SlotKind::kKill},
    {"script29.dat", 1, SlotKind::kPower},      {"script30.dat", 1, SlotKind::kOther},
    {"script31.dat", 2, SlotKind::kTrigger},
    {"script-yell.dat", 1, SlotKind::kOther},   {"script-spell-1.dat", 1, SlotKind::kSpell},
    {"script-rest.dat", 1, SlotKind::kOther},   {"script-win.dat", 1, SlotKind::kOther},
};
constexpr int kScriptNumbers = 31;
constexpr int kWitch = 4;  // the creature definition with a power

const MapFacts& MapOf(int id) {
  for (const MapFacts& m : kMaps)
    if (m.id == id) return m;
  return kMaps[0];
}

// Commands whose work removes, ends or moves what a rule may be holding:
// the family the fuzzer is after, drawn more often than the rest.
const std::vector<std::string> kStructural = {
    "RemoveMapObj", "PlaceMapObj", "MakeMapObj", "MoveMapObj", "Teleport", "ExitZM", "EnterZM", "InitZMEnemies",
    "CreateZMEnemies", "Util", "CreatureDamage", "Damage", "SetCreature", "SetMapCreatures", "DeleteCreatureDef",
    "CreateCreatureDef", "DeleteNPCDef", "SwapCreatureID", "Trigger", "CheckTriggers", "RemoveTrigger",
    "PlaceTriggers", "SetTrigger", "Pass", "Move", "Script", "Get", "Look", "Anger", "CreateAlly",
    "DamageSelectedTarget", "DoEffectSelectedTarget", "SetAttackTargetCreature", "Effect", "Trap", "TakeItem",
    "GiveItem", "SetItem", "PosItem", "Pos", "AutoSave", "TurnResults", "ApplyCreatureTempDefs",
    "StartCircleIterator", "SetTargetCircleIterator", "RunCommands", "UseContainer", "Heal", "Win"};

// What each slot's authors write most: drawn first for that slot.
const std::vector<std::string>& BiasOf(SlotKind kind) {
  static const std::vector<std::string> kKill = {"RemoveMapObj", "MakeMapObj", "PlaceMapObj", "CreatureDamage",
                                                 "SetCreature", "Teleport", "ExitZM", "DeleteCreatureDef",
                                                 "SwapCreatureID", "CreateCreatureDef"};
  static const std::vector<std::string> kPower = {"RemoveMapObj", "CreatureDamage", "Damage", "Teleport", "Pass",
                                                  "ScriptVal", "SetCreature", "Effect", "MoveMapObj"};
  static const std::vector<std::string> kTrigger = {"Util", "Teleport", "RemoveTrigger", "SetTrigger", "Trigger",
                                                    "CheckTriggers", "PlaceTriggers", "Pos", "Move", "BREAK"};
  static const std::vector<std::string> kStart = {"Teleport", "ExitZM", "EnterZM", "Util", "Set", "MakeMapObj",
                                                  "RemoveMapObj"};
  static const std::vector<std::string> kExit = {"Teleport", "RemoveMapObj", "Util", "MakeMapObj", "AutoSave"};
  static const std::vector<std::string> kTurn = {"WaitTurns", "Pass", "Teleport", "CreatureDamage", "Move",
                                                 "RemoveMapObj", "MakeMapObj"};
  static const std::vector<std::string> kZoom = {"ExitZM", "InitZMEnemies", "CreateZMEnemies", "SetZMRetreat",
                                                 "Teleport", "CheckZoom", "RemoveMapObj", "CheckZM"};
  static const std::vector<std::string> kConv = {"AddKeyWords", "DoConvInput", "Buy", "Pay", "RemoveMapObj",
                                                 "SetCreature", "Anger", "Teleport"};
  static const std::vector<std::string> kItem = {"RemoveMapObj", "SetItem", "TakeItem", "TakeItemEx", "PosItem",
                                                 "Teleport", "GiveItem"};
  static const std::vector<std::string> kSpell = {"SelectTarget", "DamageSelectedTarget", "DoEffectSelectedTarget",
                                                  "StartCircleIterator", "SetTargetCircleIterator", "Teleport"};
  static const std::vector<std::string> kEncounter = {"MakeMapObj", "CreateAlly", "Teleport", "VerifyRE",
                                                      "RemoveMapObj"};
  switch (kind) {
    case SlotKind::kKill:
      return kKill;
    case SlotKind::kPower:
      return kPower;
    case SlotKind::kTrigger:
    case SlotKind::kPlace:
      return kTrigger;
    case SlotKind::kStart:
      return kStart;
    case SlotKind::kExit:
      return kExit;
    case SlotKind::kTurn:
      return kTurn;
    case SlotKind::kZoomStart:
      return kZoom;
    case SlotKind::kConv:
      return kConv;
    case SlotKind::kItem:
      return kItem;
    case SlotKind::kSpell:
      return kSpell;
    case SlotKind::kEncounter:
      return kEncounter;
    case SlotKind::kOther:
      break;
  }
  return kStructural;
}

// Commands that run other scripts or world turns: a script holding one of
// them jumps only forward, so its runs cannot multiply without end (a loop
// of nested runs is the author's hang, not the engine's).
bool RunsMore(const std::string& name) {
  static const std::set<std::string> kRunners = {
      "Script", "Teleport", "Trigger", "CheckTriggers", "Pass", "Move", "EnterZM", "ExitZM", "RunCommands",
      "RunTemplateCommands", "Look", "Get", "UseContainer", "Buy", "Win", "Damage", "CreatureDamage", "Trap",
      "Effect", "DoEffectSelectedTarget", "DamageSelectedTarget", "Util", "View", "Pos", "PosItem", "AutoSave",
      "TurnResults", "CreateZMEnemies", "InitZMEnemies", "FXCircleIterator", "FXCircleIteratorEx", "SelectTarget",
      "SelectTargetEx", "CreateAlly", "SelectCreateAlly", "Image", "Cure", "Heal", "InventorySelect",
      // Not a runner, but it resets the step count that stops a script
      // looping back on itself: with a jump back it is the author's loop
      // that never ends.
      "SetSafety"};
  return kRunners.count(name) > 0;
}

// Commands that run world turns in the player's place.
bool PassesTurns(const std::string& name) {
  return name == "Pass" || name == "Move" || name == "Effect" || name == "DoEffectSelectedTarget";
}

// --- argument values ------------------------------------------------------------

struct Context {
  Rng& rng;
  const Options& options;
  const MapFacts& map;
  std::vector<int> ids;  // the script's line ids
  int lineIndex = 0;     // the line being written
  bool backward = false; // jumps may go back
  const Generator::Command* command = nullptr;
  SlotKind slot = SlotKind::kOther;
};

std::string Pick(Rng& rng, std::initializer_list<const char*> from) {
  const std::size_t n = from.size();
  return *(from.begin() + rng.Below(static_cast<std::uint32_t>(n)));
}

// Shapes authors write that end, move or remove what a rule holds, put
// whole into a slot's script now and then: a kill script that sends the
// hero to another map (off the saved field, off the cellar kept in memory
// when it buffers, off the arena) or saves the map where it stands; the
// cellar's ambush, a move-only trigger, starting a zoom-map battle; the
// stone's look script taking away the bow or the coins below it.
std::vector<std::string> ShapeOf(Rng& rng, const std::string& file) {
  if (file == "script10.dat" || file == "script11.dat" || file == "script28.dat") {
    if (rng.Chance(15)) return {"AutoSave"};
    // Cells of both maps the hero may be sent to (the cellar is 6 x 5).
    std::string line = "Teleport " + std::to_string(1 + rng.Below(2)) + " " + std::to_string(rng.Below(6)) + " " +
                       std::to_string(rng.Below(5));
    if (rng.Chance(40)) line += " -CBUFFERING";
    return {line};
  }
  if (file == "script31.dat") {
    switch (rng.Below(3)) {
      case 0: return {"EnterZM"};
      case 1: return {"EnterZM", "InitZMEnemies 1"};
      default: return {"EnterZM", "CreateZMEnemies -CTYPE 1 -DIRPOS N"};
    }
  }
  if (file == "script17.dat")
    return {Pick(rng, {"RemoveMapObj Item 6 -DELETE", "RemoveMapObj Item 6", "RemoveMapObj Item 5-6 -DELETE",
                       "RemoveMapObj Item 5 -DELETE", "MoveMapObj Item 6 3 2"})};
  return {};
}

// A number with the boundaries that narrowing and bounds checks meet.
std::string Number(Rng& rng) {
  const std::uint32_t r = rng.Below(100);
  if (r < 45) return std::to_string(rng.Below(11));
  if (r < 90)
    return Pick(rng, {"-1", "0", "1", "2", "100", "127", "128", "255", "256", "-128", "32767", "32768", "-32768",
                      "-32769", "65535", "65536", "2147483647", "-2147483648", "2147483648", "4294967295",
                      "4294967296", "99999999999999999999"});
  return Pick(rng, {"x", "3abc", "-", "+5", " 7", "0x10", "1e3", "--1", "-0"});
}

std::string Coordinate(Rng& rng, int size) {
  const std::uint32_t r = rng.Below(100);
  if (r < 55) return std::to_string(rng.Below(static_cast<std::uint32_t>(size)));
  if (r < 85) {
    const int edges[] = {-1, 0, size - 1, size};
    return std::to_string(edges[rng.Below(4)]);
  }
  return Number(rng);
}

std::string Id(Rng& rng) {
  const std::uint32_t r = rng.Below(100);
  if (r < 20) return "0";
  if (r < 70) return std::to_string(1 + rng.Below(6));
  if (r < 80) return std::to_string(7 + rng.Below(4));
  return Pick(rng, {"-1", "255", "256", "32767", "65535", "65536", "2147483647", "x"});
}

std::string Ids(Rng& rng) {
  if (rng.Chance(75)) return Id(rng);
  return Pick(rng, {"1-3", "2-2", "3-1", "0-65535", "1-", "-3", "1-2-3", "CPOS"});
}

std::string ScriptNumber(Rng& rng) {
  if (rng.Chance(85)) return std::to_string(1 + rng.Below(kScriptNumbers));
  return Pick(rng, {"0", "-yell", "-rest", "31", "65535", "-1", "../DATA1/script1", "/etc/passwd", "x"});
}

std::string Text(Rng& rng) {
  const std::uint32_t r = rng.Below(100);
  if (r < 40) return Pick(rng, {"Hi", "Done", "A", "ok", "N20", "PC", "TARGET", "-NL"});
  if (r < 60) return "\"" + Pick(rng, {"Hello there", "two words", " lead", "trail ", "a,b;c"}) + "\"";
  if (r < 75) return Pick(rng, {"%s%d%n", "%999999d", "%%", "\\n", "$10", "$20", "$", "$65535", "$x"});
  if (r < 85) return std::string(1 + rng.Below(600), 'A');
  if (r < 90) return "\"" + std::string(4000 + rng.Below(200), 'B') + "\"";
  return Pick(rng, {"\"\"", "\"", "\"unclosed", "-", "!", "*"});
}

std::string FileName(Rng& rng) {
  return Pick(rng, {"1.til", "field.map", "script1.dat", "script-yell.dat", "missing.dat", "1.wav",
                    "../DATA1/1.til", "/etc/passwd", "..", "save", "a/../1.til", "DATA1/1.til",
                    "VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONG"
                    "NAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME_VERYLONGNAME.dat"});
}

std::string Dice(Rng& rng) {
  return Pick(rng, {"1d4", "2d6+3", "1d1", "0d0+40000", "d", "1d0", "-1d-1", "100d100", "3", "1d4-10",
                    "65535d65535", "1d2147483647", "2147483647d2", "x"});
}

// A numeric tag: a line of this script ahead (or behind when loops are
// allowed), the end, or a line that is not there.
std::string Tag(Context& c, bool text) {
  const std::uint32_t r = c.rng.Below(100);
  std::string prefix;
  if (text && c.rng.Chance(30)) prefix = c.rng.Chance(50) ? "N" : "P";
  // A jump finds the first line of an id: an id ahead is one that no line
  // up to here carries.
  std::vector<int> ahead, behind;
  for (std::size_t i = 0; i < c.ids.size(); ++i) {
    if (static_cast<int>(i) <= c.lineIndex) {
      behind.push_back(c.ids[i]);
    } else if (c.ids[i] && std::find(behind.begin(), behind.end(), c.ids[i]) == behind.end()) {
      ahead.push_back(c.ids[i]);
    }
  }
  if (prefix == "P" && !c.backward) prefix = "N";
  if (r < 60 && !ahead.empty()) return prefix + std::to_string(c.rng.Pick(ahead));
  if (r < 68 && c.backward && !behind.empty()) return prefix + std::to_string(c.rng.Pick(behind));
  if (r < 85) return prefix + "0";
  return prefix + Pick(c.rng, {"7", "65535", "65536", "-1", "x"});
}

// The value of one placeholder, by its name in the usage.
std::string Placeholder(Context& c, const std::string& name) {
  Rng& rng = c.rng;
  const std::string& command = c.command->name;
  if (name == "x" || name == "x1" || name == "x2" || name == "xrange")
    return name == "xrange" && rng.Chance(40) ? Pick(rng, {"0-7", "3-3", "7-0", "-1-2"})
                                              : Coordinate(rng, c.map.width);
  if (name == "y" || name == "y1" || name == "y2" || name == "yrange")
    return name == "yrange" && rng.Chance(40) ? Pick(rng, {"0-5", "2-2", "5-0", "-1-2"})
                                              : Coordinate(rng, c.map.height);
  if (name == "dx" || name == "dy" || name == "dx2" || name == "dy2")
    return rng.Chance(80) ? std::to_string(static_cast<int>(rng.Below(5)) - 2) : Number(rng);
  if (name == "map") return rng.Chance(80) ? std::to_string(rng.Below(5)) : Number(rng);
  if (name == "tag" || name == "tag2") return Tag(c, false);
  if (name == "ttag") return Tag(c, true);
  if (name == "text" || name == "part" || name == "reply" || name == "prompt" || name == "title" ||
      name == "entry" || name == "message" || (name == "value" && command == "Def"))
    return Text(rng);
  if (name == "name") return command == "Script" ? ScriptNumber(rng) : Text(rng);
  if (name == "script") return ScriptNumber(rng);
  if (name == "file") return FileName(rng);
  if (name == "dice") return Dice(rng);
  if (name == "state")
    return Pick(rng, {"NORM", "ERROR", "ABORT", "INC", "TRM", "!NORM", "!INC", "3", "300", "norm"});
  if (name == "r" || name == "g" || name == "b")
    return rng.Chance(80) ? std::to_string(rng.Below(256)) : Pick(rng, {"-1", "256", "65535"});
  if (name == "dir") return Pick(rng, {"N", "E", "S", "W", "X", "n"});
  if (name == "terrain" || name == "word")
    return Pick(rng, {"LAND", "WATER", "ALL", "EMPTY", "BLOCKED", "UNBLOCKED", "NONE", "1000", "0", "99", "land"});
  if (name == "colour") return Pick(rng, {"WHITE", "RED", "GREEN", "BLUE", "GREY", "DGREY", "BLACK", "PINK", "7"});
  if (name == "ms") return rng.Chance(70) ? std::to_string(rng.Below(1500)) : Number(rng);
  if (name == "turns" && command == "Pass") {
    // Each turn may run scripts that pass turns again: more than one or two
    // multiplies a run by itself at every level of nesting.
    const std::uint32_t r = rng.Below(100);
    if (r < 60) return "1";
    if (r < 75) return "2";
    if (r < 97) return Pick(rng, {"0", "32", "-1", "x", "65537"});
    return "31";
  }
  if (name == "turns" || (name == "count" && command == "WaitTurns"))
    return rng.Chance(70) ? std::to_string(rng.Below(6)) : Number(rng);
  // The witch's power and hit scripts run for every witch: one that calls
  // up witches doubles them each turn (the scenario's runaway).
  if (name == "def" && c.slot == SlotKind::kPower &&
      (command == "CreateAlly" || command == "MakeMapObj" || command == "CreateZMEnemies" ||
       command == "InitZMEnemies")) {
    const std::string id = Id(rng);
    return id == std::to_string(kWitch) ? "1" : id;
  }
  if (name == "id" || name == "id1" || name == "id2" || name == "def" || name == "trigger" || name == "spell" ||
      name == "store" || name == "table" || name == "tile" || name == "frame" || name == "sound" ||
      name == "effect" || name == "item" || name == "creature" || name == "group" || name == "npc" ||
      name == "res" || name == "old" || name == "new" || name == "index" || name == "flag" || name == "bit" ||
      name == "position" || name == "power" || name == "sflag")
    return Id(rng);
  if (name == "ids") return Ids(rng);
  if (name == "kind" && command == "MakeMapObj") return Pick(rng, {"Creature", "Vehicle", "Location", "Item", "C", "I", "X"});
  // Words the description lists: the caller expands one of its keyword
  // phrases ("DEFID n", "GONE", "==").
  static const std::set<std::string> kKeywordNames = {"condition", "type", "option", "kind", "action", "test",
                                                      "class", "mode", "movement", "category", "ability"};
  if (kKeywordNames.count(name) && !c.command->vocabulary.keywords.empty() && rng.Chance(85)) return "";
  return Number(rng);
}

void AppendSequence(Context& c, const Sequence& seq, std::vector<std::string>& out, int depth);

void AppendKeyword(Context& c, std::vector<std::string>& out, int depth) {
  const usage::Vocabulary& v = c.command->vocabulary;
  if (v.keywords.empty() || depth > 3) {
    out.push_back(Number(c.rng));
    return;
  }
  AppendSequence(c, c.rng.Pick(v.keywords), out, depth + 1);
}

void AppendOptions(Context& c, std::vector<std::string>& out, int depth, std::uint32_t most) {
  const usage::Vocabulary& v = c.command->vocabulary;
  const std::uint32_t n = c.rng.Below(most + 1);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (v.options.empty() || depth > 3 || c.rng.Chance(5)) {
      out.push_back(Pick(c.rng, {"-BOGUS", "-", "-nl", "--"}));
      continue;
    }
    AppendSequence(c, c.rng.Pick(v.options), out, depth + 1);
  }
}

void AppendWord(Context& c, const Element& e, std::vector<std::string>& out, int depth, bool& skipPartner) {
  std::string word = c.rng.Pick(e.choices);
  skipPartner = false;
  std::string prefix;
  if (word.rfind("!?", 0) == 0) {
    word = word.substr(2);
    if (c.rng.Chance(50)) prefix = "!";
  }
  if (word.empty()) return;
  if (IsPlaceholder(word)) {
    if (word == "options" || word == "operations" || word == "more") {
      AppendOptions(c, out, depth, 3);
      return;
    }
    if (word == "and") return;
    if (word == "values") {
      for (std::uint32_t i = c.rng.Below(5); i > 0; --i) out.push_back(Number(c.rng));
      return;
    }
    std::string value = Placeholder(c, word);
    if (value.empty()) {
      AppendKeyword(c, out, depth);
      if (!prefix.empty() && !out.empty()) out.back() = prefix + out.back();
      return;
    }
    out.push_back(prefix + value);
    return;
  }
  // A literal among placeholders: "PC|TARGET|x y" takes no y after PC.
  for (const std::string& other : e.choices)
    if (other == "x" || other == "x1") skipPartner = true;
  // "+n", "-n", "MINn": a literal head and a number.
  if (word.size() > 1 && word.back() == 'n' && !std::islower(static_cast<unsigned char>(word[word.size() - 2]))) {
    out.push_back(prefix + word.substr(0, word.size() - 1) + Number(c.rng));
    return;
  }
  out.push_back(prefix + word);
}

void AppendSequence(Context& c, const Sequence& seq, std::vector<std::string>& out, int depth) {
  std::size_t groupStart = out.size();
  bool skipNext = false;
  for (std::size_t i = 0; i < seq.size(); ++i) {
    const Element& e = seq[i];
    if (skipNext) {
      skipNext = false;
      if (e.kind == Element::kWord && !e.choices.empty() && e.choices[0][0] == 'y') continue;
    }
    switch (e.kind) {
      case Element::kWord: {
        bool partner = false;
        AppendWord(c, e, out, depth, partner);
        skipNext = partner && c.rng.Chance(90);
        break;
      }
      case Element::kOptional:
        // Optional parts are mostly given: their arguments are where the
        // rules are.
        if (depth < 6 && (e.branches.size() > 1 || c.rng.Chance(60)))
          AppendSequence(c, c.rng.Pick(e.branches), out, depth + 1);
        break;
      case Element::kRepeat: {
        // Repeat what this sequence wrote so far, a time or two.
        const std::vector<std::string> group(out.begin() + static_cast<std::ptrdiff_t>(groupStart), out.end());
        for (std::uint32_t n = c.rng.Below(3); n > 0 && !group.empty(); --n) {
          Sequence again(seq.begin(), seq.begin() + static_cast<std::ptrdiff_t>(i));
          AppendSequence(c, again, out, depth + 1);
        }
        break;
      }
    }
  }
}

// One malformed change to a line's arguments.
void Malform(Rng& rng, std::vector<std::string>& args) {
  switch (rng.Below(5)) {
    case 0:
      if (!args.empty()) args.pop_back();
      break;
    case 1:
      args.push_back(Pick(rng, {"extra", "7", "-BOGUS", "\"x y\""}));
      break;
    case 2:
      if (!args.empty()) args[rng.Below(static_cast<std::uint32_t>(args.size()))] = Pick(rng, {"", "x", "-", "-1"});
      break;
    case 3:
      args.clear();
      break;
    default:
      if (!args.empty()) args.insert(args.begin(), args.back());
      break;
  }
}

std::string JoinLine(const std::string& name, const std::vector<std::string>& args) {
  std::string line = name;
  for (const std::string& a : args) {
    if (a.empty()) continue;
    line += ' ';
    line += a;
  }
  return line;
}

}  // namespace

Generator::Generator(const std::map<std::string, usage::Usage>& usages) {
  for (int code = 1; code <= kLastScriptCode; ++code) {
    const char* name = GetScriptCommandName(static_cast<std::uint16_t>(code));
    if (!name || !*name) continue;
    Command command;
    command.name = name;
    command.code = static_cast<std::uint16_t>(code);
    const auto found = usages.find(name);
    if (found != usages.end()) {
      command.synopsis = usage::ParseSynopsis(found->second.synopsis);
      command.vocabulary = usage::DescriptionVocabulary(found->second.text);
    }
    byName_[command.name] = commands_.size();
    commands_.push_back(std::move(command));
  }
}

namespace {

const Slot* SlotOf(const std::string& file) {
  for (const Slot& s : kSlots)
    if (file == s.file) return &s;
  return nullptr;
}

struct ScriptWriter {
  const Generator& gen;
  const std::map<std::string, std::size_t>& byName;

  const Generator::Command& Choose(Rng& rng, SlotKind kind) const {
    const std::vector<Generator::Command>& all = gen.Commands();
    const std::uint32_t r = rng.Below(100);
    const std::vector<std::string>* from = nullptr;
    if (r < 35)
      from = &BiasOf(kind);
    else if (r < 55)
      from = &kStructural;
    if (from) {
      const auto found = byName.find(rng.Pick(*from));
      if (found != byName.end()) return all[found->second];
    }
    return rng.Pick(all);
  }

  // The arguments of one line of a command.
  std::vector<std::string> Arguments(Context& c) const {
    std::vector<std::string> args;
    AppendSequence(c, c.command->synopsis, args, 0);
    // Options told only in the description come after the rest.
    if (!c.command->vocabulary.options.empty() && c.rng.Chance(25)) AppendOptions(c, args, 1, 2);
    if (c.rng.Chance(8)) Malform(c.rng, args);
    if (c.command->name == "TileFX") KeepTileEffectShort(args);
    return args;
  }

  // A TileFX waits its delay (100 ms unless given) after every frame of up
  // to 99 passes: long delays or many passes make an effect of the data's
  // own that lasts a minute or an hour at each run of the line, and a line
  // run every turn or battle adds them up (a long wait, not one that never
  // ends). Such a line keeps its passes and plays without a delay, or keeps
  // its delay for a single pass.
  static void KeepTileEffectShort(std::vector<std::string>& args) {
    if (args.size() < 2) return;
    const auto number = [](const std::string& text, long fallback) {
      char* end = nullptr;
      const long value = std::strtol(text.c_str(), &end, 10);
      return end != text.c_str() && *end == '\0' ? value : fallback;
    };
    const long passes = std::clamp(number(args[1], 1), 1L, 99L);
    std::size_t delayAt = 0;
    long delay = 100;
    for (std::size_t i = 2; i + 1 < args.size(); ++i) {
      if (args[i] != "-DELAY") continue;
      delayAt = i + 1;
      const long given = number(args[i + 1], -1);
      delay = given >= 0 && given < 32768 ? given : 100;
    }
    if (passes * delay <= 2000) return;
    if (delay >= 1000) {
      args[1] = "1";
    } else if (delayAt) {
      args[delayAt] = "0";
    } else {
      args.push_back("-DELAY");
      args.push_back("0");
    }
  }

  std::string Script(Rng& rng, const Slot& slot, const Options& options) const {
    int lines = static_cast<int>(rng.Chance(90) ? 1 + rng.Below(8) : 1 + rng.Below(24));
    // A shape, when the slot has one, takes its lines at a place among the
    // others (a null command: the shape's line), half the time first, where
    // no line before it can stop the script.
    std::vector<std::string> shape;
    if (rng.Chance(60)) shape = ShapeOf(rng, slot.file);
    int shapeAt = -1;
    if (!shape.empty())
      shapeAt = rng.Chance(50) ? 0 : static_cast<int>(rng.Below(static_cast<std::uint32_t>(lines + 1)));
    lines += static_cast<int>(shape.size());
    std::vector<const Generator::Command*> commands;
    bool runsMore = !shape.empty(), passesTurns = false;
    for (int i = 0; i < lines; ++i) {
      if (shapeAt >= 0 && i >= shapeAt && i < shapeAt + static_cast<int>(shape.size())) {
        commands.push_back(nullptr);
        continue;
      }
      const Generator::Command* command = &Choose(rng, slot.kind);
      // One command a script that runs world turns: most slots run inside a
      // world turn themselves, and two would double the turns at every
      // level of nesting (the author's runaway, not the engine's).
      while (PassesTurns(command->name) && passesTurns) command = &Choose(rng, slot.kind);
      passesTurns = passesTurns || PassesTurns(command->name);
      commands.push_back(command);
      if (RunsMore(command->name)) runsMore = true;
    }
    Context c{rng, options, MapOf(slot.map), {}, 0, !runsMore && rng.Chance(30), nullptr, slot.kind};
    for (int i = 0; i < lines; ++i) {
      int id = 10 * (i + 1);
      if (i > 0 && rng.Chance(5)) id = c.ids.back();  // ids may repeat
      if (rng.Chance(2)) id = 0;
      c.ids.push_back(id);
    }
    std::string out = "Generated for ";
    out += slot.file;
    out += "\n";
    int capacity = lines + static_cast<int>(rng.Below(3));
    if (rng.Chance(2)) capacity = lines - 1;  // too few lines: the whole load fails
    out += "SCRIPT: " + std::to_string(capacity + (options.mark ? 1 : 0)) + "\n";
    if (options.mark) out += std::string("1 Message \"") + kReachMark + slot.file + "\"\n";
    for (int i = 0; i < lines; ++i) {
      c.lineIndex = i;
      c.command = commands[static_cast<std::size_t>(i)];
      if (!c.command) {
        out += std::to_string(c.ids[static_cast<std::size_t>(i)]) + " " +
               shape[static_cast<std::size_t>(i - shapeAt)] + "\n";
        continue;
      }
      if (rng.Chance(3)) out += Pick(rng, {"# a comment\n", "\n", "/*\n10 PING\n*/\n", "TITLE words\n"});
      // Included lines are another slot's, whose jumps may go back: not in
      // a script that may jump only forward.
      if (rng.Chance(1) && !runsMore)
        out += "INCLUDE: " + Pick(rng, {"script30.dat", "missing.dat", "../DATA1/script1.dat", "script2.dat -SCRIPT"}) +
               "\n";
      const std::vector<std::string> args = Arguments(c);
      std::string name = c.command->name;
      if (rng.Chance(1)) name = Pick(rng, {"message", "Bogus", "M", "CM"});
      out += std::to_string(c.ids[static_cast<std::size_t>(i)]) + " " + JoinLine(name, args) + "\n";
    }
    if (rng.Chance(30)) out += "END\n";
    return out;
  }

  // A line as the script console takes it: no id.
  std::string ConsoleLine(Rng& rng, const Options& options) const {
    Context c{rng, options, kMaps[0], {10, 20}, 0, false, &Choose(rng, SlotKind::kOther), SlotKind::kOther};
    return JoinLine(c.command->name, Arguments(c));
  }
};

// --- display settings -----------------------------------------------------------
// Now and then the scenario's main.cfg places its displays at and past the
// window's edges (the data set's window is 1600 x 650) and at the ends of
// the int range, and sizes and scales them from nothing to past their
// limits. Drawn from a stream of their own, so a seed's scripts and keys
// stay what they are without them.

constexpr std::uint64_t kDisplayStream = 0xD15B1A7C0FFEE5EDull;
constexpr int kWindowWidth = 1600, kWindowHeight = 650;

// A position along a side of the window.
std::string DisplayPlace(Rng& rng, int side) {
  switch (rng.Below(4)) {
    case 0: {
      const int edges[] = {-1, 0, 1, side - 1, side, side + 1};
      return std::to_string(edges[rng.Below(6)]);
    }
    case 1:
      return Pick(rng, {"2147483647", "2147483600", "-2147483648", "-2147483600", "2147483648", "-2147483649",
                        "32767", "32768", "-32769", "65536"});
    case 2:
      return std::to_string(static_cast<int>(rng.Below(static_cast<std::uint32_t>(2 * side))) - side / 2);
    default:
      return Pick(rng, {"-100000", "100000", "-1000", "x", ""});
  }
}

// A size in cells or characters: the first of a pair may be large, the
// second then stays small (a display of a million cells would only make
// every redraw slow).
std::string DisplaySize(Rng& rng) {
  return Pick(rng, {"0 0", "1 1", "0 7", "7 0", "-1 5", "5 -1", "3 2", "40 30", "1024 1", "1025 2", "32767 1",
                    "2147483647 2", "-2147483648 -1", "90 1", "1 60", "x"});
}

std::string DisplaySetting(Rng& rng) {
  const auto place = [&rng] {
    const std::string x = DisplayPlace(rng, kWindowWidth);
    return x + " " + DisplayPlace(rng, kWindowHeight);
  };
  switch (rng.Below(9)) {
    case 0:
    case 1:
      return "SCREENPOS: " + place() + "\n";
    case 2:
      return (rng.Chance(50) ? "TDNOAUTO: 1\n" : "") + std::string("TDPOS: ") + place() + "\n";
    case 3:
      return (rng.Chance(50) ? "SBNOAUTO: 1\n" : "") + std::string("SBPOS: ") + place() + "\n";
    case 4:
      return "SCREENSIZE: " + DisplaySize(rng) + "\n";
    case 5:
      return "SCALE: " + Pick(rng, {"0", "-1", "1", "2", "3", "8", "64", "65", "2147483647"}) + "\n";
    case 6:
      return "FSDRAW: " + Pick(rng, {"0", "1", "255", "256", "-1"}) + "\n";
    case 7:
      return Pick(rng, {"TDSIZE: ", "SBSIZE: "}) + DisplaySize(rng) + "\n";
    default:
      return Pick(rng, {"FONTSIZE: ", "SBFONTSIZE: ", "FSFONTSIZE: "}) +
             Pick(rng, {"0", "1", "3", "-1", "-32768", "32767"}) + "\n";
  }
}

// --- the first-person view and the frames -----------------------------------------
// Now and then the field is seen in first person: VConfig.dat, a vector
// frame set whose elements (SCALE, OFFSET, PPATBOX, PIXELS, FRAME) take
// values at and past their limits, and vector tiles for the map's tile ids;
// and now and then the overhead frames are given extreme sizes (one pixel,
// or 32768 pixels wide or tall). From a stream of their own too.

constexpr std::uint64_t kFirstPersonStream = 0xF125B7E5C0DEF00Dull;

// The data set's MAPSET.dat with the field seen in first person (the "FP"
// line after its map line); the test of the generator holds it to the file.
constexpr const char* kFirstPersonMapSet = R"(QUILLBARROW977 DATA V1
# 1 The field, 8 x 6: its east edge leads into the cellar, its south edge
# wraps round to the north; the other edges stop the hero.
M: 1 field ; 1 1 1
FP
B: ALL ; FILL 2 ; NONE
BMESSAGE: "The hedge is too thick."
B: E ; FILL 1 ; LINK 2 0 2 255
BMESSAGE: "You slip into the cellar."
B: S ; WRAP ; WRAP
UDB: D
UDBMAP: 2
UDBSTART: 2 2
# 2 The cellar, 6 x 5, kept in memory when left: the west edge leads back
# to the field.
M: 2 cellar ; 1 2 1
B: ALL ; FILL 2 ; NONE
B: W ; FILL 1 ; LINK 1 7 2 255
# 3 The arena, 6 x 6: the zoom map of the cellar's fights.
M: 3 arena ; 2 5 0
)";

// Mostly a value from the first list; now and then one from the second,
// which may well fail the read or the drawing (and the game's start with it).
std::string Mostly(Rng& rng, std::initializer_list<const char*> common, std::initializer_list<const char*> rare) {
  return rng.Chance(85) ? Pick(rng, common) : Pick(rng, rare);
}

std::string VConfig(Rng& rng) {
  std::string out = "QUILLBARROW977 DATA V1\n";
  out += "SIZE: " + Mostly(rng, {"256 128", "64 32", "256 128", "1 1", "2048 1024", "4096 1", "1 4096"}, {"0 5", "-1 1", "x"}) +
         "\n";
  if (rng.Chance(50)) out += "ROFFSET: " + Pick(rng, {"0 0", "5 3", "100000 0", "0 -1", "2147483647 2147483647"}) + "\n";
  if (rng.Chance(50)) out += "SIDE: " + Pick(rng, {"64 32", "0 0", "1 1", "2147483647 1", "-5 2", "32768 32768"}) + "\n";
  if (rng.Chance(50)) out += "ROWS: " + Pick(rng, {"1", "3", "12", "40", "0", "-1", "2147483647"}) + "\n";
  out += "BORDER: " + Pick(rng, {"NONE", "FRAME 1", "FRAME 9", "TILE 1", "TILE 0", "2", "65535", "x"}) + "\n";
  return out;
}

// One element of a frame, its operands at and past their limits.
std::string VFElement(Rng& rng) {
  const auto scale = [&rng] {
    return Mostly(rng, {"1", "0", "-1", "-8", "0.5", "-0.5", "2.5", "64", "1000000", "-1000000", "1e-30"},
                  {"1e30", "-1e30", "nan", "inf"});
  };
  const auto coordinate = [&rng] {
    return Mostly(rng, {"0", "1", "-1", "2", "63", "64", "255", "256", "32767", "-32768"}, {"32768", "-32769", "x"});
  };
  const auto inside = [&rng] { return Mostly(rng, {"0", "1", "3", "7", "15"}, {"-1", "64", "255", "32767"}); };
  switch (rng.Below(8)) {
    case 0: return "SCALE " + scale() + " " + scale() + "\n";
    case 1: return "OFFSET " + coordinate() + " " + coordinate() + "\n";
    case 2: {
      std::string line = "PPATBOX " + Mostly(rng, {"1", "3", "64", "65535"}, {"0", "65536"}) + " " +
                         Mostly(rng, {"1", "3", "32", "65535"}, {"0"}) + " " + Pick(rng, {"0", "1", "7", "255", "65535"}) +
                         " " + Pick(rng, {"0", "2", "255"});
      if (rng.Chance(30)) line += " -FAST";
      if (rng.Chance(30)) line += " -OFFSET " + Mostly(rng, {"0", "1", "255"}, {"256", ""}) + " " + Pick(rng, {"0", "3"});
      return line + "\n";
    }
    case 3: {
      const std::uint32_t count = rng.Pick(std::vector<std::uint32_t>{0, 1, 3, 50, 2000});
      std::string line = "PIXELS " + std::to_string(count) + "\n";
      for (std::uint32_t i = 0; i < count; ++i) line += coordinate() + " " + coordinate() + "\n";
      return line;
    }
    case 4: return "FRAME " + Mostly(rng, {"1", "2", "3"}, {"9", "0", "65535"}) + "\n";
    case 5: return "COLOR " + Mostly(rng, {"255 255 0", "0 0 0"}, {"256 -1 0"}) + "\n";
    case 6: return "BOX " + inside() + " " + inside() + " " + inside() + " " + inside() + "\n";
    default: return Pick(rng, {"RA", "RA2"}) + " " + scale() + " " + scale() + "\n";
  }
}

std::string VFSet(Rng& rng) {
  // Frames 1 to 4 for the tiles' views, 9 for the background; each a few
  // elements, its element count now and then one short.
  std::string out = "QUILLBARROW977 DATA V1\nFS: 10\n";
  for (int id : {1, 2, 3, 4, 9}) {
    // A mark that never fails (a pixel is drawn where it lies), then the rest.
    std::vector<std::string> elements = {"COLOR 200 100 50\n", "PIXELS 1 0 0\n"};
    for (std::uint32_t n = rng.Below(5); n > 0; --n) elements.push_back(VFElement(rng));
    const std::size_t declared = elements.size() - (rng.Chance(3) ? 1 : 0);
    out += "F: " + std::to_string(id) + " " + std::to_string(declared) + "\n";
    for (const std::string& e : elements) out += e;
  }
  return out;
}

// Vector tiles for the map's tile ids: each seen ahead and from both sides.
std::string VTSet(Rng& rng) {
  std::string out = "QUILLBARROW977 DATA V1\nTS: 12\n";
  for (int id = 1; id <= 10; ++id) {
    const bool wall = id == 2 || id == 4;
    out += "T: " + std::to_string(id) + " 3 1 " + (wall ? "BLOCKED BLOCKED" : "UNBLOCKED LAND") + " 0 \"T" +
           std::to_string(id) + "\"\n";
    for (int row = 0; row < 3; ++row)
      out += "P: " + std::to_string(row) + " " + std::to_string(1 + rng.Below(4)) + "\n";
  }
  return out;
}

// The overhead frames at an extreme size: the data set's TILESET.dat with
// another frame size, and its four frame files of that size.
void ExtremeFrames(Rng& rng, std::vector<std::pair<std::string, std::string>>& files) {
  const std::pair<int, int> sizes[] = {{1, 1}, {32768, 1}, {1, 32768}, {3, 2}};
  const auto [width, height] = sizes[rng.Below(4)];
  files.emplace_back("TILESET.dat", "QUILLBARROW977 DATA V1\nFS: 0 " + std::to_string(width) + " " +
                                        std::to_string(height) + " 4 8\nF: 1 4\nEND\nTS: 0 10 1\n"
                                        "T: 1 1 ; UNBLOCKED LAND 0 \"Grass\"\nT: 2 2 ; BLOCKED BLOCKED 0 \"Wall\"\n"
                                        "T: 3 3 ; UNBLOCKED WATER 0 \"Water\"\nT: 4 3 ; BLOCKED BLOCKED 1 \"Spring\"\n"
                                        "T: 5 4 ; UNBLOCKED LAND 3 \"Thorns\"\nT: 6 4 ; UNBLOCKED LAND 2 \"Gravel\"\n"
                                        "T: 7 4 ; UNBLOCKED LAND 0 \"Thing\"\n");
  for (int frame = 1; frame <= 4; ++frame) {
    // The cell file's size line is rows, then columns.
    std::string cells = "QUILLBARROW977 B1 V1\n" + std::to_string(height) + " " + std::to_string(width) + " 4\n<Data>\n";
    cells.append(static_cast<std::size_t>(width) * height * 4, static_cast<char>(0x20 * frame));
    files.emplace_back(std::to_string(frame) + ".til", std::move(cells));
  }
}

// --- keys -----------------------------------------------------------------------

std::string Direction(Rng& rng) { return Pick(rng, {"Up", "Down", "Left", "Right"}); }

// A key-script "text:" line: printable characters only, no line end.
std::string TextKeys(const std::string& text) {
  std::string out = "text:";
  for (char ch : text) out += (ch >= 32 && ch <= 126) ? ch : ' ';
  return out;
}

void AddAction(Rng& rng, const ScriptWriter& writer, const Options& options, std::vector<std::string>& keys) {
  const std::uint32_t r = rng.Below(1000);
  auto add = [&keys](std::initializer_list<std::string> k) { keys.insert(keys.end(), k); };
  if (r < 280) {
    keys.push_back(Direction(rng));
  } else if (r < 400) {
    add({"A", Direction(rng)});
  } else if (r < 440) {
    add({"T", Direction(rng)});
  } else if (r < 475) {
    add({"Ctrl+U", Direction(rng)});
  } else if (r < 490) {
    // Use from the pack: the potion's script, or a vehicle's menu.
    add({"Ctrl+U", rng.Chance(80) ? "I" : "V", "text:" + std::to_string(rng.Below(3)), "Enter"});
  } else if (r < 530) {
    add({"Ctrl+L", Direction(rng)});
  } else if (r < 580) {
    keys.push_back("G");
  } else if (r < 660) {
    keys.push_back(rng.Chance(70) ? "Space" : "P");
  } else if (r < 700) {
    add({"C", "text:1", "Enter", Direction(rng)});
  } else if (r < 740) {
    add({"Y", TextKeys(Pick(rng, {"hello", "heal", "x", "", "!EXIT", "_skip", "help me"})), "Enter"});
  } else if (r < 780) {
    keys.push_back("E");
  } else if (r < 840) {
    keys.push_back(Pick(rng, {"K", "D", "X", "J", "B", "I", "Ctrl+I", "R", "W", "Z", "Ctrl+Z", "V", "M", "N", "O",
                              "S", "F", "L", "Ctrl+R", "Ctrl+R", "Ctrl+R", "Ctrl+D", "Enter", "H", "U"}));
    if (rng.Chance(50)) keys.push_back(Direction(rng));
  } else if (r < 920) {
    keys.push_back(Pick(rng, {"Y", "N", "Enter", "Esc", "1", "2", "3", "0", "Back", "Space", "text:1", "text:yes",
                              "text:!EXIT"}));
  } else if (r < 940) {
    keys.push_back("wait:" + std::to_string(100 + rng.Below(3000)));
  } else if (r < 950) {
    add({"F3", "text:s" + std::to_string(rng.Below(3)), "Enter", "Y"});
  } else if (r < 955) {
    add({"F4", "text:s" + std::to_string(rng.Below(3)), "Enter", "Y"});
  } else if (r < 985) {
    add({"Shift+F12", TextKeys(writer.ConsoleLine(rng, options)), "Enter", "Enter"});
  } else if (r < 995) {
    add({"F12", Pick(rng, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "K", "Esc"}), "Enter", "Esc"});
  } else {
    add({"Q", Pick(rng, {"Y", "N"}), Pick(rng, {"Y", "N"})});
  }
}

// Walks that reach a slot on purpose, from the start cell (1, 1) of the
// field: the rat's death east of it, the spring north of it, the door at
// (2, 0), the thorns at (3, 4) past trigger 1 at (2, 3), the hermit at
// (1, 3), the east edge into the cellar (through the zone trigger) and its
// trigger at (2, 3), the cellar's guard (a zoom-map battle), the trapdoor at
// (6, 5), the potion used from the pack and got from (1, 2), the stone's look
// script at (2, 2) (again after what it took away), turns passed and a
// yell; in the cellar, turns passed while its coward flees, and its ambush
// at (1, 1) sprung, fought and sprung again after a step off and on.
const std::vector<std::vector<std::string>>& Plans() {
  static const std::vector<std::vector<std::string>> kPlans = {
      {"A", "Right", "A", "Right", "A", "Right", "A", "Right", "A", "Right", "A", "Right"},
      {"Ctrl+U", "Up"},
      {"Down", "Right", "Right", "Up", "Up", "Left", "E"},
      {"Down", "Right", "Down", "Down", "Right", "Space", "Space"},
      {"Down", "T", "Down", "Enter", "Enter"},
      {"Down", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Y", "Right", "Right", "Down", "Space"},
      {"Down", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Y", "Right", "Right", "A", "Right", "A",
       "Right"},
      {"Down", "Right", "Right", "Down", "Down", "Right", "Down", "Right", "Right", "Space"},
      {"Ctrl+U", "I", "text:1", "Enter"},
      {"Down", "G"},
      {"Down", "Ctrl+L", "Right"},
      {"Down", "Ctrl+L", "Right", "Ctrl+L", "Right"},
      {"Space", "Space", "Space", "Space"},
      {"Y", "text:hello", "Enter"},
      {"Down", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Y", "Space", "Space", "Space"},
      {"Down", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Y", "Up", "Right", "A", "Up", "A", "Up",
       "A", "Left", "Space", "Left", "Right"},
  };
  return kPlans;
}

}  // namespace

std::string Generator::MakeScript(std::uint64_t seed, const std::string& file, const Options& options) const {
  const Slot* slot = SlotOf(file);
  Rng rng(seed);
  ScriptWriter writer{*this, byName_};
  return writer.Script(rng, slot ? *slot : kSlots[0], options);
}

std::string Generator::DisplaySettings(std::uint64_t seed) {
  Rng rng(seed ^ kDisplayStream);
  if (!rng.Chance(25)) return "";
  std::string out = "# The seed's display settings.\n";
  for (std::uint32_t n = 1 + rng.Below(4); n > 0; --n) out += DisplaySetting(rng);
  return out;
}

std::vector<std::pair<std::string, std::string>> Generator::ViewFiles(std::uint64_t seed) {
  Rng rng(seed ^ kFirstPersonStream);
  std::vector<std::pair<std::string, std::string>> files;
  if (rng.Chance(20)) {
    files.emplace_back("MAPSET.dat", kFirstPersonMapSet);
    files.emplace_back("VConfig.dat", VConfig(rng));
    files.emplace_back("VFSET.dat", VFSet(rng));
    files.emplace_back("VTSET.dat", VTSet(rng));
  }
  if (rng.Chance(10)) ExtremeFrames(rng, files);
  return files;
}

std::string Generator::FirstPersonMapSet() { return kFirstPersonMapSet; }

Scenario Generator::Make(std::uint64_t seed, const Options& options) const {
  Rng rng(seed);
  ScriptWriter writer{*this, byName_};
  Scenario out;
  out.engineSeed = static_cast<unsigned>(rng.Next() & 0x7fffffff);
  out.displaySettings = DisplaySettings(seed);
  for (const Slot& slot : kSlots) out.files.emplace_back(slot.file, writer.Script(rng, slot, options));
  AddNumberFiles(seed, out.files);
  for (auto& file : ViewFiles(seed)) out.files.push_back(std::move(file));

  std::vector<std::string> keys = {"# scenario seed " + std::to_string(seed), "1"};
  if (rng.Chance(60)) {
    const std::vector<std::string>& plan = rng.Pick(Plans());
    keys.insert(keys.end(), plan.begin(), plan.end());
  }
  const std::uint32_t actions = 10 + rng.Below(60);
  for (std::uint32_t i = 0; i < actions; ++i) {
    if (rng.Chance(4)) {
      const std::vector<std::string>& plan = rng.Pick(Plans());
      keys.insert(keys.end(), plan.begin(), plan.end());
    }
    AddAction(rng, writer, options, keys);
  }
  for (const std::string& k : keys) out.keys += k + "\n";
  return out;
}

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

bool WriteRunFolder(const Scenario& s, const std::filesystem::path& data, const std::filesystem::path& dir,
                    std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  fs::remove_all(dir, code);
  fs::create_directories(dir, code);
  if (!code) fs::copy(data, dir / "DATA1", fs::copy_options::recursive, code);
  if (code) {
    error = "cannot copy " + data.string() + " to " + (dir / "DATA1").string() + ": " + code.message();
    return false;
  }
  for (const auto& [name, content] : s.files) {
    if (!WriteText(dir / "DATA1" / name, content, std::ios::trunc)) {
      error = "cannot write " + (dir / "DATA1" / name).string();
      return false;
    }
  }
  if (!s.displaySettings.empty() && !WriteText(dir / "DATA1" / "main.cfg", s.displaySettings, std::ios::app)) {
    error = "cannot write " + (dir / "DATA1" / "main.cfg").string();
    return false;
  }
  if (!WriteText(dir / "keys.txt", s.keys, std::ios::trunc)) {
    error = "cannot write " + (dir / "keys.txt").string();
    return false;
  }
  return true;
}

bool ParseSeedRange(const std::string& text, std::uint64_t& first, std::uint64_t& last) {
  char* end = nullptr;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !digit(text[0])) return false;
  first = std::strtoull(text.c_str(), &end, 10);
  if (*end == '\0') {
    last = first;
    return true;
  }
  if (*end != '-') return false;
  const char* rest = end + 1;
  if (!digit(*rest)) return false;
  last = std::strtoull(rest, &end, 10);
  return *end == '\0' && last >= first;
}

}  // namespace orvel::scenario
