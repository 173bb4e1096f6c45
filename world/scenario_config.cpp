// The scenario settings "DATA<n>\scenario1.dat": one key a line, each value
// written into its CGame field over the constructor's default.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/file_utils.h"
#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "world/game.h"
#include "world/keyword_tables.h"
#include "shell/plug_in_manager.h"
#include "world/scenario_line_reader.h"

namespace orvel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Stops at the terminator too, since that is no blank.
const char* SkipBlanks(const char* text) {
  while (IsBlank(*text)) ++text;
  return text;
}

// The decimal prefix of the text after its blanks; no digits give 0. The
// cursor, when given, moves past what was read.
long ReadNumber(const char* text, const char** rest = nullptr) {
  // strtol also takes a sign and holds an overflowing number at the limit of long. Without digits,
  // end goes back to text itself, before the blanks. "4 NAME" gives 4 with the cursor at " NAME".
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  if (rest) *rest = end;
  return number;
}

// Reads up to max whole numbers separated by blanks, stopping at the first
// text that is no number; the count read.
int ReadNumbers(const char* text, long* out, int max) {
  int count = 0;
  while (count < max) {
    const char* start = SkipBlanks(text);
    char* end = nullptr;
    long number = std::strtol(start, &end, 10);
    // strtol leaves end at start when it finds no number, so "3 x 5" gives a count of 1. Entries
    // past the count keep what the caller put there, so callers set them to zero first.
    if (end == start) break;
    out[count++] = number;
    text = end;
  }
  return count;
}

// A decimal fraction read the same whatever the process locale says.
float ReadFraction(const char* text) {
  text = SkipBlanks(text);
  // from_chars skips no blanks and accepts no plus sign, unlike strtol, so both are passed by
  // hand. Without this "+1.5" would give 0.
  if (*text == '+') ++text;
  float number = 0.0f;
  auto result = std::from_chars(text, text + std::strlen(text), number);
  // Text after the number is ignored: "1.5x" gives 1.5. Text with no number, or a number outside
  // float's range, gives 0, which then replaces the default.
  return result.ec == std::errc() ? number : 0.0f;
}

// Copies the first blank-delimited word of the text; the cursor moves past it.
const char* ReadWord(const char* text, char* word, std::size_t size) {
  text = SkipBlanks(text);
  std::size_t length = 0;
  while (*text && !IsBlank(*text)) {
    // The last place is kept for the terminator, so size must be at least 1. An overlong word is
    // cut, but text still moves to its end, so the caller does not go on reading in the middle of
    // a word.
    if (length + 1 < size) word[length++] = *text;
    ++text;
  }
  word[length] = '\0';
  return text;
}

// A setting's byte or word, as the scenario file stores it.
std::uint8_t Byte(long number) { return WrapCast<std::uint8_t>(number); }
std::uint16_t Word(long number) { return WrapCast<std::uint16_t>(number); }
// The same 16 bits, read as signed.
std::int16_t SignedWord(long number) { return WrapCast<std::int16_t>(Word(number)); }

// The two rates of LIGHTRATE and POISONRATE: both must be set, else the line
// changes nothing.
void ReadRatePair(const char* value, std::uint8_t* target, const char* firstError, const char* secondError) {
  // Zero stands for a number that is not there: "5" alone leaves the second rate 0 and ends in the
  // second error.
  long rates[2] = {0, 0};
  ReadNumbers(value, rates, 2);
  std::uint8_t first = Byte(rates[0]);
  std::uint8_t second = Byte(rates[1]);
  // The byte to be stored is tested, while the message shows the number as read. Both tests come
  // before the first write, so a refused line cannot leave one new rate beside an old one.
  if (first == 0) {
    PrintLineF(firstError, static_cast<int>(rates[0]));
    return;
  }
  if (second == 0) {
    PrintLineF(secondError, static_cast<int>(rates[1]));
    return;
  }
  target[0] = first;
  target[1] = second;
}

// A plugin library is named as written, relative to the working folder like
// every path of the game; a name that would leave that folder counts as one
// that cannot be loaded.
void LoadPlugInAsWritten(CGame& g, const char* name) {
  if (!IsFolderRelativeName(name)) {
    PrintLineF("ERROR (PlugInLoad): Failed to load plugin %s", name);
    return;
  }
  g.plugins->Load(name);
}

}  // namespace

// Applies the settings in file order: when a plain value comes twice the later line wins, and
// PLUGINCMD needs the manager that an earlier PLUGIN line makes. Only a file that cannot be opened
// gives 0; an unknown key or a refused value does not stop the reading.
int CGame::ReadConfigFile() {
  char path[64];
  std::snprintf(path, sizeof path, "DATA%d\\scenario1.dat", dataSet);
  std::FILE* file = FOpenChecked(path, "r");
  if (!file) return 0;
  ScenarioLineReader reader(file);
  bool inCommentBlock = false;
  while (reader.Next()) {
    const char* key = reader.Key();
    if (inCommentBlock) {
      if (std::strcmp(key, "*/") == 0) inCommentBlock = false;
      continue;
    }
    if (key[0] == '\0' || key[0] == '#') continue;
    if (std::strcmp(key, "/*") == 0) {
      inCommentBlock = true;
      continue;
    }
    // Both pointers lead into the reader's buffers, which the next Next() overwrites, so a setting
    // must not hold on to them.
    ApplyConfigSetting(key, reader.Value());
  }
  std::fclose(file);
  return 1;
}

// Looks the key up in a table of lambdas that capture nothing, so each fits a plain function
// pointer. The comparison is exact: case counts, and so does a blank before the colon, so "FOOD
// :5" finds nothing. A key not in the table is dropped without a message.
void CGame::ApplyConfigSetting(const char* key, const char* value) {
  using Apply = void (*)(CGame& game, const char* value);
  struct Setting {
    const char* key;
    Apply apply;
  };
  // In the order in which the keys are tested.
  static const Setting kSettings[] = {
      {"CCPOINTS", [](CGame& g, const char* v) { g.ccPoints = Word(ReadNumber(v)); }},
      {"CCMINATTRIB", [](CGame& g, const char* v) { g.ccMinAttrib = Word(ReadNumber(v)); }},
      {"CCMAXATTRIB", [](CGame& g, const char* v) { g.ccMaxAttrib = Word(ReadNumber(v)); }},
      {"CCABMULT", [](CGame& g, const char* v) { g.ccABMult = ReadFraction(v); }},
      {"CCDDBMULT", [](CGame& g, const char* v) { g.ccDDBMult = ReadFraction(v); }},
      {"CCSAVEMOD", [](CGame& g, const char* v) { g.ccSaveMod = SignedWord(ReadNumber(v)); }},
      {"CCWEIGHTMULT",
       [](CGame& g, const char* v) {
         g.ccWeightMult = Word(ReadNumber(v));
         g.encumbranceOn = g.ccWeightMult != 0;
       }},
      {"PCATTRIBMOD", [](CGame& g, const char* v) { g.pcAttribMod = SignedWord(ReadNumber(v)); }},
      {"STARTMAP", [](CGame& g, const char* v) { g.startMap = Word(ReadNumber(v)); }},
      {"WIN",
       [](CGame& g, const char* v) {
         char word[kScenarioFieldSize];
         const char* rest = ReadWord(v, word, sizeof word);
         std::uint8_t mode = 0;
         if (std::strcmp(word, "KILL") == 0) mode = 1;
         else if (std::strcmp(word, "FLAG") == 0) mode = 2;
         else return;
         g.winMode = mode;
         long target = 0;
         // "KILL 12" sets mode 1 and target 12. Without a number the mode changes alone and the
         // earlier target stays; any other first word has already returned and changes neither.
         if (ReadNumbers(rest, &target, 1) == 1) g.winTarget = Word(target);
       }},
      {"FOOD", [](CGame& g, const char* v) { g.food = Word(ReadNumber(v)); }},
      {"NOFOODDAMAGE", [](CGame& g, const char* v) { g.noFoodDamage = Byte(ReadNumber(v)); }},
      {"OFFER", [](CGame& g, const char* v) { g.offerPercent = Byte(ReadNumber(v)); }},
      {"FPTURNINGFREE", [](CGame& g, const char* v) { g.fpTurningFree = Byte(ReadNumber(v)); }},
      {"ITEMTERRAINCAP", [](CGame& g, const char* v) { g.itemTerrainCap = Word(ReadNumber(v)); }},
      {"NOEVILXP", [](CGame& g, const char* v) { SetFlagBits(&g.optionBits, kOptNoEvilXP, ReadNumber(v) != 0); }},
      {"VERBOSITY", [](CGame& g, const char* v) { g.verbosity = Byte(ReadNumber(v)); }},
      {"TEXTPAUSE", [](CGame& g, const char* v) { g.textPause = Byte(ReadNumber(v)); }},
      {"STATS", [](CGame& g, const char* v) { g.stats = Byte(ReadNumber(v)); }},
      {"SBFIELD",
       [](CGame& g, const char* v) {
         const char* rest = v;
         // The cursor moves past the row, so "4 NAME" gives row 4 and the word NAME. A value
         // without a leading number reads as row 0 and ends in the error.
         long row = ReadNumber(v, &rest);
         char word[kScenarioFieldSize];
         ReadWord(rest, word, sizeof word);
         if (row == 4) g.sbField4 = ParseSBField(word);
         else if (row == 5) g.sbField5 = ParseSBField(word);
         else PrintLineF("ERROR (ReadConfigFile/SBFIELD): Invalid pos %d", static_cast<int>(row));
       }},
      {"STRREADY", [](CGame& g, const char* v) { UpdateAllocString(g.strReady, v); }},
      {"STRWEAR", [](CGame& g, const char* v) { UpdateAllocString(g.strWear, v); }},
      {"EQUIPTYPE", [](CGame& g, const char* v) { g.equipType = Byte(ReadNumber(v)); }},
      {"FXATTACK", [](CGame& g, const char* v) { g.fxAttack = Word(ReadNumber(v)); }},
      {"FXDELAY", [](CGame& g, const char* v) { g.fxDelay = static_cast<std::int32_t>(ReadNumber(v)); }},
      {"AIDIAGONAL", [](CGame& g, const char* v) { g.aiDiagonal = Byte(ReadNumber(v)); }},
      {"AIMOVETYPE", [](CGame& g, const char* v) { g.aiMoveType = Byte(ReadNumber(v)); }},
      {"AIATTACKTYPE",
       [](CGame& g, const char* v) {
         char word[kScenarioFieldSize];
         ReadWord(v, word, sizeof word);
         g.aiAttackType = ParseAIAttackType(word);
       }},
      {"AIRETREATTYPE", [](CGame& g, const char* v) { g.aiRetreatType = Byte(ReadNumber(v)); }},
      {"AINOWANDERFREQ", [](CGame& g, const char* v) { g.aiNoWanderFreq = Byte(ReadNumber(v)); }},
      {"AIDOGROUPRETREAT",
       [](CGame& g, const char* v) { SetFlagBits(&g.aiBits, kAIDoGroupRetreat, ReadNumber(v) != 0); }},
      {"AIDOGROUPDISBAND",
       [](CGame& g, const char* v) { SetFlagBits(&g.aiBits, kAIDoGroupDisband, ReadNumber(v) != 0); }},
      {"VISIBILITY", [](CGame& g, const char* v) { g.visibility = Byte(ReadNumber(v)); }},
      {"WIND", [](CGame& g, const char* v) { g.windEnabled = Byte(ReadNumber(v)); }},
      {"WINDCALM", [](CGame& g, const char* v) { g.windCalm = Byte(ReadNumber(v)); }},
      {"VMTYPE", [](CGame& g, const char* v) { g.vmType = Byte(ReadNumber(v)); }},
      {"VMCHARTILE", [](CGame& g, const char* v) { g.vmCharTile = Word(ReadNumber(v)); }},
      {"TURNSCRIPTDELETE",
       [](CGame& g, const char* v) { SetFlagBits(&g.optionBits, kOptTurnScriptDelete, ReadNumber(v) != 0); }},
      {"ANIMATE",
       [](CGame& g, const char* v) {
         g.animate = Byte(ReadNumber(v));
         // Without a display only the field is set; one that already exists is told at once.
         if (g.ohDisplay) g.ohDisplay->SetAnimation(g.animate);
       }},
      {"VMANIMATE", [](CGame& g, const char* v) { g.vmAnimate = Byte(ReadNumber(v)); }},
      {"FINDENEMYDIST", [](CGame& g, const char* v) { g.findEnemyDist = Word(ReadNumber(v)); }},
      {"ATTACKERSDEFENDED",
       [](CGame& g, const char* v) { SetFlagBits(&g.aiBits, kAIAttackersDefended, ReadNumber(v) != 0); }},
      {"GROUPRETREAT", [](CGame& g, const char* v) { g.groupRetreat = Byte(ReadNumber(v)); }},
      {"RETREATCHECKDELAY", [](CGame& g, const char* v) { g.retreatCheckDelay = Byte(ReadNumber(v)); }},
      {"RETREATCHECKXP", [](CGame& g, const char* v) { g.retreatCheckXP = Word(ReadNumber(v)); }},
      {"RETREATCHECKBASEXP",
       [](CGame& g, const char* v) {
         const std::int16_t signedForm = SignedWord(ReadNumber(v));
         // A negative 16-bit form counts as 0, so "-5" gives 0, and so does "40000", which reads
         // as -25536. What is left lies in 0 to 32767 and fits the target type.
         g.retreatCheckBaseXP = signedForm < 0 ? 0 : CheckedCast<std::uint16_t>(signedForm);
       }},
      {"RETREATCHECKDISTINC",
       [](CGame& g, const char* v) { g.retreatCheckDistInc = SignedWord(ReadNumber(v)); }},
      {"ZOOMENEMIES",
       [](CGame& g, const char* v) {
         long numbers[3] = {0, 0, 0};
         // One number sets base alone. Three, as in "3 4 2", set count 3, sides 4 and base 2; with
         // two, the third entry is still 0 and becomes the base.
         int count = ReadNumbers(v, numbers, 3);
         if (count == 1) {
           g.zoomEnemies.base = Byte(numbers[0]);
         } else if (count == 2 || count == 3) {
           g.zoomEnemies.count = Byte(numbers[0]);
           g.zoomEnemies.sides = Byte(numbers[1]);
           g.zoomEnemies.base = Byte(numbers[2]);
         } else {
           PrintLine("ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params");
         }
       }},
      {"ZMSCREENLOCK",
       [](CGame& g, const char* v) { SetFlagBits(&g.optionBits, kOptZMScreenLock, ReadNumber(v) != 0); }},
      {"LIGHTRATE",
       [](CGame& g, const char* v) {
         ReadRatePair(v, g.lightRate, "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate %d",
                      "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate %d");
       }},
      {"POISONRATE",
       [](CGame& g, const char* v) {
         ReadRatePair(v, g.poisonRate, "ERROR (ReadConfigFile/POISONRATE): Invalid duration rate %d",
                      "ERROR (ReadConfigFile/POISONRATE): Invalid damage rate %d");
       }},
      {"TRAPUNSKILLED", [](CGame& g, const char* v) { g.trapUnskilled = Byte(ReadNumber(v)); }},
      {"PLUGIN",
       [](CGame& g, const char* v) {
         if (!g.plugins) {
           auto manager = std::make_unique<CPlugInManager>();
           // The manager goes into the game only after Init succeeds. On failure it is destroyed
           // here and plugins stays null, so the next PLUGIN line tries again.
           if (!manager->Init(256)) {
             PrintLine("ERROR (ReadConfigFile PLUGIN): Could not create plugin manager");
             return;
           }
           g.plugins = std::move(manager);
           // Set together with the new manager and before its first library loads, so the game is
           // already the API context while Load runs.
           SetAPIContext(&g);
         }
         LoadPlugInAsWritten(g, v);
       }},
      {"PLUGINCMD",
       [](CGame& g, const char* v) {
         // Without a manager nothing can take the command, so a PLUGINCMD line before the first
         // PLUGIN line is dropped silently.
         if (!g.plugins) return;
         if (const char* answer = g.plugins->Command(v)) PrintLine(answer);
       }},
      {"CHEAT", [](CGame& g, const char*) { g.cheatAllowed = 1; }},
  };
  // A key added or removed needs this count changed with it, or the build stops.
  static_assert(sizeof kSettings / sizeof kSettings[0] == 55);
  for (const Setting& setting : kSettings) {
    if (std::strcmp(key, setting.key) == 0) {
      setting.apply(*this, value);
      return;
    }
  }
}

}  // namespace orvel
