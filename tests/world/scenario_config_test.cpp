// Scenario settings: every key into its field, the error lines, comments,
// quoting, limits and line ends.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/m_display.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"
#include "shell/plug_in_manager.h"
#include "world/scenario_line_reader.h"

namespace orvel {
namespace {

// Checks how ReadConfigFile turns scenario text into CGame fields and printed error lines, and how
// ScenarioLineReader splits a file into key and value. Test texts are written with plain \n;
// WithLineEnds swaps in the line end under test, ReadScenario puts the result into a temporary
// folder, reads it into the caller's game and hands back the captured lines. Two tables,
// ErrorCases and KeyCases, drive the broad checks, and the remaining tests cover quoting, length
// limits, data sets, plugins and the locale. The captured lines are shared between reads, so
// ReadScenario empties them before it reads.
std::string WithLineEnds(const std::string& text, const char* lineEnd) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += lineEnd;
    else out += c;
  }
  return out;
}

// Writes DATA1\scenario1.dat and reads it into the game; the printed lines.
std::vector<std::string> ReadScenario(CGame& game, const std::string& content, const char* lineEnd = "\n") {
  test::TempDir dir;
  dir.Write("DATA1/scenario1.dat", WithLineEnds(content, lineEnd));
  // The result is dropped on purpose: lines captured before this read would otherwise show up in
  // the returned list and break the exact comparisons.
  TakeCapturedLines();
  // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
  // in a function that returns one. After a failed read the captured lines are still returned.
  EXPECT_EQ(game.ReadConfigFile(), 1);
  return TakeCapturedLines();
}

// Keeps a text that was never set apart from one set to nothing: "STRREADY:" must give "", while a
// game whose file lacks the key must give "(none)". It also spares the string comparisons a null
// pointer.
const char* Text(const OwnedText& text) { return text ? text.get() : "(none)"; }

// --- Error lines, once with LF and once with CRLF ----------------------------

struct ErrorCase {
  const char* name;
  // Whole file content with \n line ends; the test converts them to the line end it runs with.
  const char* file;
  // The complete expected output in order, so one extra line fails the case too. An empty list
  // means that nothing may be printed.
  std::vector<std::string> lines;
  // Optional check of the game after the read; nullptr skips it. Mostly it holds the default
  // values, but several_in_order uses it to see that the good VERBOSITY line between bad ones
  // still took effect.
  std::function<bool(const CGame&)> unchanged;
};

const std::vector<ErrorCase>& ErrorCases() {
  static const std::vector<ErrorCase> cases = {
      {"sbfield_row", "SBFIELD: 3 HP\n", {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 3"},
       [](const CGame& g) { return g.sbField4 == 0 && g.sbField5 == 0; }},
      {"sbfield_no_row", "SBFIELD: HP\n", {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 0"},
       [](const CGame& g) { return g.sbField4 == 0 && g.sbField5 == 0; }},
      {"zoomenemies_empty", "ZOOMENEMIES:\n", {"ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params"},
       [](const CGame& g) { return g.zoomEnemies.base == 1 && g.zoomEnemies.count == 0; }},
      {"zoomenemies_text", "ZOOMENEMIES: many\n", {"ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params"},
       [](const CGame& g) { return g.zoomEnemies.base == 1 && g.zoomEnemies.sides == 0; }},
      {"lightrate_light", "LIGHTRATE: 0 5\n", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 0"},
       [](const CGame& g) { return g.lightRate[0] == 0 && g.lightRate[1] == 1; }},
      {"lightrate_point", "LIGHTRATE: 3 0\n", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0"},
       [](const CGame& g) { return g.lightRate[0] == 0 && g.lightRate[1] == 1; }},
      {"lightrate_one_number", "LIGHTRATE: 3\n", {"ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate 0"},
       [](const CGame& g) { return g.lightRate[0] == 0 && g.lightRate[1] == 1; }},
      {"poisonrate_duration", "POISONRATE: 0 2\n",
       {"ERROR (ReadConfigFile/POISONRATE): Invalid duration rate 0"},
       [](const CGame& g) { return g.poisonRate[0] == 0 && g.poisonRate[1] == 1; }},
      {"poisonrate_damage", "POISONRATE: 4 0\n", {"ERROR (ReadConfigFile/POISONRATE): Invalid damage rate 0"},
       [](const CGame& g) { return g.poisonRate[0] == 0 && g.poisonRate[1] == 1; }},
      // A rate that does not fit its byte would be stored as 0.
      {"lightrate_wraps_to_zero", "LIGHTRATE: 256 1\n",
       {"ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 256"},
       [](const CGame& g) { return g.lightRate[0] == 0 && g.lightRate[1] == 1; }},
      {"several_in_order", "LIGHTRATE: 0 1\nVERBOSITY: 3\nSBFIELD: 6 XP\nPOISONRATE: 1 0\n",
       {"ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate 0", "ERROR (ReadConfigFile/SBFIELD): Invalid pos 6",
        "ERROR (ReadConfigFile/POISONRATE): Invalid damage rate 0"},
       [](const CGame& g) { return g.verbosity == 3; }},
      {"comment_block_hides_errors", "/*\nSBFIELD: 3 HP\nLIGHTRATE: 0 0\n*/\nSBFIELD: 9 HP\n",
       {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 9"}, nullptr},
      {"opener_with_words_is_no_block", "/* note\nSBFIELD: 3 HP\n", {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 3"},
       nullptr},
      {"closer_with_words_keeps_block", "/*\n*/ end\nSBFIELD: 3 HP\n*/\nSBFIELD: 7 HP\n",
       {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 7"}, nullptr},
      {"comments_and_noise", "# SBFIELD: 3 HP\n#SBFIELD: 3 HP\n: SBFIELD\nSBFIELD 3 HP\nSBFIELD : 3 HP\n\n", {},
       nullptr},
      {"no_final_line_end", "SBFIELD: 3 HP", {"ERROR (ReadConfigFile/SBFIELD): Invalid pos 3"}, nullptr},
  };
  return cases;
}

// The parameter is the line end, so the whole table runs once for each value given to the suite
// below.
class ScenarioErrorLines : public ::testing::TestWithParam<const char*> {};

TEST_P(ScenarioErrorLines, EachFixturePrintsItsLinesAndChangesNothingElse) {
  for (const ErrorCase& c : ErrorCases()) {
    SCOPED_TRACE(c.name);
    // A new game for every case, so that the default values the checks compare with are not
    // disturbed by an earlier case.
    CGame game;
    EXPECT_EQ(ReadScenario(game, c.file, GetParam()), c.lines);
    // Calling an empty std::function throws, so cases without a check must be skipped here.
    if (c.unchanged) {
      EXPECT_TRUE(c.unchanged(game));
    }
  }
}

// The raw parameter holds control characters, which gtest does not accept in a test name, so the
// first character picks a readable suffix.
INSTANTIATE_TEST_SUITE_P(LineEnds, ScenarioErrorLines, ::testing::Values("\n", "\r\n"),
                         [](const auto& info) { return std::string(info.param[0] == '\r' ? "CRLF" : "LF"); });

// --- Every key into its field ---------------------------------------------

struct KeyCase {
  // One line without its line end; the test appends it.
  const char* line;
  // Reads the result back as a single number. Where a key fills several fields they are packed by
  // decimal place: "WIN: FLAG 12" gives mode 2 and target 12, so 2 * 1000 + 12 = 2012.
  std::function<long(const CGame&)> field;
  long expected;
  // What the same getter returns for a game that has read no file, packed in the same way as the
  // expected value.
  long defaultValue;
};

long Milli(float value) { return static_cast<long>(value * 1000.0f + 0.5f); }

// Several rows pin down how values are narrowed: 300 in VERBOSITY keeps its low byte, 300 - 256 =
// 44, and 65533 in CCSAVEMOD reads back as 65533 - 65536 = -3. ZOOMENEMIES packs count, sides and
// base, so "2 6 1" gives 20601, while a lone 4 sets just the base. CHEAT works by being present:
// even "CHEAT: 0" turns it on. A row whose expected value equals its default shows that the line
// is ignored or leaves the same value behind.
const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      {"CCPOINTS: 40", [](const CGame& g) { return g.ccPoints; }, 40, 0},
      {"CCMINATTRIB: 3", [](const CGame& g) { return g.ccMinAttrib; }, 3, 1},
      {"CCMAXATTRIB: 18", [](const CGame& g) { return g.ccMaxAttrib; }, 18, 0},
      {"CCABMULT: 1.5", [](const CGame& g) { return Milli(g.ccABMult); }, 1500, 1000},
      {"CCDDBMULT: 0.25", [](const CGame& g) { return Milli(g.ccDDBMult); }, 250, 1000},
      {"CCSAVEMOD: 2", [](const CGame& g) { return g.ccSaveMod; }, 2, 0},
      // Signed amounts: their 16 bits read back as signed.
      {"CCSAVEMOD: -3", [](const CGame& g) { return g.ccSaveMod; }, -3, 0},
      {"CCSAVEMOD: 65533", [](const CGame& g) { return g.ccSaveMod; }, -3, 0},
      {"CCWEIGHTMULT: 5", [](const CGame& g) { return g.ccWeightMult * 10 + g.encumbranceOn; }, 51, 0},
      {"CCWEIGHTMULT: 0", [](const CGame& g) { return g.ccWeightMult * 10 + g.encumbranceOn; }, 0, 0},
      {"PCATTRIBMOD: 7", [](const CGame& g) { return g.pcAttribMod; }, 7, 0},
      {"PCATTRIBMOD: -5", [](const CGame& g) { return g.pcAttribMod; }, -5, 0},
      {"STARTMAP: 12", [](const CGame& g) { return g.startMap; }, 12, 1},
      {"WIN: FLAG 12", [](const CGame& g) { return g.winMode * 1000 + g.winTarget; }, 2012, 0},
      {"WIN: KILL 30", [](const CGame& g) { return g.winMode * 1000 + g.winTarget; }, 1030, 0},
      {"WIN: KILL", [](const CGame& g) { return g.winMode * 1000 + g.winTarget; }, 1000, 0},
      {"WIN: GOLD 5", [](const CGame& g) { return g.winMode * 1000 + g.winTarget; }, 0, 0},
      {"FOOD: 300", [](const CGame& g) { return g.food; }, 300, 0},
      {"NOFOODDAMAGE: 2", [](const CGame& g) { return g.noFoodDamage; }, 2, 0},
      {"OFFER: 80", [](const CGame& g) { return g.offerPercent; }, 80, 100},
      {"FPTURNINGFREE: 1", [](const CGame& g) { return g.fpTurningFree; }, 1, 0},
      {"ITEMTERRAINCAP: 9", [](const CGame& g) { return g.itemTerrainCap; }, 9, 0},
      {"NOEVILXP: 1", [](const CGame& g) { return g.optionBits; }, kOptNoEvilXP, 0},
      {"VERBOSITY: 4", [](const CGame& g) { return g.verbosity; }, 4, 2},
      {"VERBOSITY: 300", [](const CGame& g) { return g.verbosity; }, 44, 2},
      {"TEXTPAUSE: 1", [](const CGame& g) { return g.textPause; }, 1, 0},
      {"STATS: 1", [](const CGame& g) { return g.stats; }, 1, 0},
      {"SBFIELD: 4 GOLD", [](const CGame& g) { return g.sbField4 * 10 + g.sbField5; }, 40, 0},
      {"SBFIELD: 5 SP", [](const CGame& g) { return g.sbField4 * 10 + g.sbField5; }, 8, 0},
      {"SBFIELD: 5 7", [](const CGame& g) { return g.sbField4 * 10 + g.sbField5; }, 7, 0},
      {"EQUIPTYPE: 1", [](const CGame& g) { return g.equipType; }, 1, 0},
      {"FXATTACK: 0", [](const CGame& g) { return g.fxAttack; }, 0, 2},
      {"FXDELAY: 250", [](const CGame& g) { return g.fxDelay; }, 250, 1000},
      {"AIDIAGONAL: 0", [](const CGame& g) { return g.aiDiagonal; }, 0, 1},
      {"AIMOVETYPE: 2", [](const CGame& g) { return g.aiMoveType; }, 2, 1},
      {"AIATTACKTYPE: CLOSEST", [](const CGame& g) { return g.aiAttackType; }, 2, 0},
      {"AIATTACKTYPE: ZOOM", [](const CGame& g) { return g.aiAttackType; }, 3, 0},
      {"AIATTACKTYPE: 1", [](const CGame& g) { return g.aiAttackType; }, 1, 0},
      {"AIRETREATTYPE: 1", [](const CGame& g) { return g.aiRetreatType; }, 1, 0},
      {"AINOWANDERFREQ: 9", [](const CGame& g) { return g.aiNoWanderFreq; }, 9, 4},
      {"AIDOGROUPRETREAT: 0", [](const CGame& g) { return g.aiBits; }, kAIDoGroupDisband, 3},
      {"AIDOGROUPDISBAND: 0", [](const CGame& g) { return g.aiBits; }, kAIDoGroupRetreat, 3},
      {"VISIBILITY: 1", [](const CGame& g) { return g.visibility; }, 1, 0},
      {"WIND: 1", [](const CGame& g) { return g.windEnabled; }, 1, 0},
      {"WINDCALM: 5", [](const CGame& g) { return g.windCalm; }, 5, 20},
      {"VMTYPE: 1", [](const CGame& g) { return g.vmType; }, 1, 0},
      {"VMCHARTILE: 77", [](const CGame& g) { return g.vmCharTile; }, 77, 0},
      {"TURNSCRIPTDELETE: 1", [](const CGame& g) { return g.optionBits; }, kOptTurnScriptDelete, 0},
      {"ANIMATE: 0", [](const CGame& g) { return g.animate; }, 0, 1},
      {"VMANIMATE: 0", [](const CGame& g) { return g.vmAnimate; }, 0, 1},
      {"FINDENEMYDIST: 6", [](const CGame& g) { return g.findEnemyDist; }, 6, 1},
      {"ATTACKERSDEFENDED: 1", [](const CGame& g) { return g.aiBits; }, 7, 3},
      {"GROUPRETREAT: 40", [](const CGame& g) { return g.groupRetreat; }, 40, 25},
      {"RETREATCHECKDELAY: 3", [](const CGame& g) { return g.retreatCheckDelay; }, 3, 255},
      {"RETREATCHECKXP: 500", [](const CGame& g) { return g.retreatCheckXP; }, 500, 0},
      {"RETREATCHECKBASEXP: 32767", [](const CGame& g) { return g.retreatCheckBaseXP; }, 32767, 0},
      {"RETREATCHECKBASEXP: 40000", [](const CGame& g) { return g.retreatCheckBaseXP; }, 0, 0},
      {"RETREATCHECKDISTINC: 2", [](const CGame& g) { return g.retreatCheckDistInc; }, 2, -1},
      {"ZOOMENEMIES: 4",
       [](const CGame& g) { return g.zoomEnemies.count * 10000 + g.zoomEnemies.sides * 100 + g.zoomEnemies.base; },
       4, 1},
      {"ZOOMENEMIES: 2 6 1",
       [](const CGame& g) { return g.zoomEnemies.count * 10000 + g.zoomEnemies.sides * 100 + g.zoomEnemies.base; },
       20601, 1},
      {"ZOOMENEMIES: 3 8",
       [](const CGame& g) { return g.zoomEnemies.count * 10000 + g.zoomEnemies.sides * 100 + g.zoomEnemies.base; },
       30800, 1},
      {"ZMSCREENLOCK: 1", [](const CGame& g) { return g.optionBits; }, kOptZMScreenLock, 0},
      {"LIGHTRATE: 2 5", [](const CGame& g) { return g.lightRate[0] * 100 + g.lightRate[1]; }, 205, 1},
      {"POISONRATE: 3 4", [](const CGame& g) { return g.poisonRate[0] * 100 + g.poisonRate[1]; }, 304, 1},
      {"TRAPUNSKILLED: 1", [](const CGame& g) { return g.trapUnskilled; }, 1, 0},
      {"PLUGINCMD: hello", [](const CGame& g) { return g.plugins ? 1 : 0; }, 0, 0},
      {"CHEAT: 0", [](const CGame& g) { return g.cheatAllowed; }, 1, 0},
      {"CHEAT:", [](const CGame& g) { return g.cheatAllowed; }, 1, 0},
      // Not recognised: blank before the colon, wrong case, no colon.
      {"VERBOSITY : 4", [](const CGame& g) { return g.verbosity; }, 2, 2},
      {"verbosity: 4", [](const CGame& g) { return g.verbosity; }, 2, 2},
      {"VERBOSITY 4", [](const CGame& g) { return g.verbosity; }, 2, 2},
      // Numbers are a decimal prefix.
      {"STARTMAP: 7x", [](const CGame& g) { return g.startMap; }, 7, 1},
      {"STARTMAP: x7", [](const CGame& g) { return g.startMap; }, 0, 1},
      {"STARTMAP:9", [](const CGame& g) { return g.startMap; }, 9, 1},
  };
  return cases;
}

TEST(ScenarioConfig, EveryKeyLandsInItsFieldAndTheDefaultStandsOtherwise) {
  CGame defaults;
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.line);
    // Checked on a game that never reads a file, so a changed default is reported as such and not
    // mistaken for a parsing error.
    EXPECT_EQ(c.field(defaults), c.defaultValue);
    CGame game;
    // Accepted and unrecognised lines alike must print nothing; messages belong to the error
    // table.
    EXPECT_TRUE(ReadScenario(game, std::string(c.line) + "\n").empty());
    EXPECT_EQ(c.field(game), c.expected);
  }
}

TEST(ScenarioConfig, TextValuesAndTheQuoteRule) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Quotes are stripped only when a blank or tab stands between the colon and the opening quote,
  // so STRREADY:"Take up" keeps them. Text after the closing quote is dropped, and a missing
  // closing quote costs only the opening one. Unquoted values keep their inner quotes, colons and
  // trailing blanks. The STRWEAR row expects "(none)" because it must not touch strReady.
  const Case cases[] = {
      {"STRREADY: Wield", "Wield"},
      {"STRREADY: \"Take up\"", "Take up"},
      {"STRREADY:   \"Take up\" and more", "Take up"},
      {"STRREADY:\t\"Tabbed\"", "Tabbed"},
      {"STRREADY:\"Take up\"", "\"Take up\""},
      {"STRREADY: \"Unclosed", "Unclosed"},
      {"STRREADY: a \"b\"", "a \"b\""},
      {"STRREADY: Two words  ", "Two words  "},
      {"STRREADY: a:b", "a:b"},
      {"STRREADY:", ""},
      {"STRWEAR: \"Put on\"", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // With CRLF the carriage return must not end up in the value, which would show most clearly in
    // the unquoted and empty rows.
    for (const char* lineEnd : {"\n", "\r\n"}) {
      CGame game;
      ReadScenario(game, std::string(c.line) + "\n", lineEnd);
      EXPECT_STREQ(Text(game.strReady), c.expected);
    }
  }
  // The counterpart of the last row: the text has to arrive in strWear, and strReady stays unset.
  CGame game;
  ReadScenario(game, "STRWEAR: \"Put on\"\n");
  EXPECT_STREQ(Text(game.strWear), "Put on");
  EXPECT_STREQ(Text(game.strReady), "(none)");
}

TEST(ScenarioConfig, KeysAndValuesAreCutAt511AndTheRestOfTheLineSkipped) {
  // One below the limit, exactly on it, one above, and far beyond it. The first two must come
  // through whole, and substr returns the full text for them.
  for (std::size_t length : {510u, 511u, 512u, 2000u}) {
    SCOPED_TRACE(length);
    CGame game;
    std::string text(length, 'v');
    // The VERBOSITY line behind the long value shows that the cut-off rest is thrown away and not
    // read as a line of its own.
    EXPECT_TRUE(ReadScenario(game, "STRREADY: " + text + "\nVERBOSITY: 4\n").empty());
    EXPECT_EQ(std::string(Text(game.strReady)), text.substr(0, 511));
    EXPECT_EQ(game.verbosity, 4);
  }
  // A key of 511 characters is cut; its overlong line never reaches the next.
  CGame game;
  // The cut key matches no known key, so the line is ignored without a message.
  EXPECT_TRUE(ReadScenario(game, std::string(600, 'K') + ": 1\nVERBOSITY: 3\n").empty());
  EXPECT_EQ(game.verbosity, 3);
  CGame quoted;
  ReadScenario(quoted, "STRREADY: \"" + std::string(700, 'q') + "\"\nSTATS: 1\n");
  // The opening quote does not count towards the limit: all 511 characters kept are from the text
  // itself.
  EXPECT_EQ(std::string(Text(quoted.strReady)), std::string(511, 'q'));
  EXPECT_EQ(quoted.stats, 1);
}

TEST(ScenarioConfig, MissingFileChangesNothing) {
  test::TempDir dir;
  CGame game;
  // Differs from the default of 2, so a read that reset the fields before failing to open the file
  // would be noticed.
  game.verbosity = 4;
  TakeCapturedLines();
  EXPECT_EQ(game.ReadConfigFile(), 0);
  EXPECT_TRUE(TakeCapturedLines().empty());
  EXPECT_EQ(game.verbosity, 4);
}

TEST(ScenarioConfig, ReadsTheFileOfItsDataSetOverTheCurrentValues) {
  test::TempDir dir;
  // A second file with another value, so that reading the wrong folder gives 1 instead of 3.
  dir.Write("DATA1/scenario1.dat", "VERBOSITY: 1\n");
  dir.Write("DATA3/scenario1.dat", "VERBOSITY: 3\n");
  CGame game;
  game.dataSet = 3;
  // Not the default, and the file does not mention it: the read must change only the keys it finds
  // and not start from fresh defaults.
  game.stats = 1;
  EXPECT_EQ(game.ReadConfigFile(), 1);
  EXPECT_EQ(game.verbosity, 3);
  EXPECT_EQ(game.stats, 1);
}

TEST(ScenarioConfig, AnimateSwitchesTheAttachedOverheadDisplay) {
  // Declared before the game, which keeps a plain pointer to it, so the display is destroyed after
  // the game.
  CMDisplay overhead;
  // Starts switched on, so the 0 read back can only come from the ANIMATE line.
  overhead.SetAnimation(1);
  CGame game;
  game.ohDisplay = &overhead;
  ReadScenario(game, "ANIMATE: 0\n");
  EXPECT_EQ(overhead.GetAnimation(), 0);
}

TEST(ScenarioConfig, PluginLinesCreateOneManagerAndCommandsNeedIt) {
  CGame game;
  // A command before any plugin line is ignored; the manager comes with the
  // first PLUGIN line and hands the game to the exports. Libraries are named
  // as written, from the working folder; a name leaving it is refused without
  // being looked for.
  EXPECT_EQ(ReadScenario(game, "PLUGINCMD: early\nPLUGIN: one.so\nPLUGIN: DATA1\\one.so\nPLUGIN: ../up.so\n"
                               "PLUGIN: /abs.so\nPLUGIN: DATA1\\..\\..\\up.so\nPLUGIN: \"two words.so\"\n"
                               "PLUGINCMD: hi\n"),
            (std::vector<std::string>{"Loading plugin one.so", "ERROR (PlugInLoad): Failed to load plugin one.so",
                                      "Loading plugin DATA1\\one.so",
                                      "ERROR (PlugInLoad): Failed to load plugin DATA1\\one.so",
                                      "ERROR (PlugInLoad): Failed to load plugin ../up.so",
                                      "ERROR (PlugInLoad): Failed to load plugin /abs.so",
                                      "ERROR (PlugInLoad): Failed to load plugin DATA1\\..\\..\\up.so",
                                      "Loading plugin two words.so",
                                      "ERROR (PlugInLoad): Failed to load plugin two words.so"}));
  // ASSERT, because the lines below go through the pointer.
  ASSERT_TRUE(game.plugins);
  EXPECT_EQ(game.plugins->GetSlotCount(), 256);
  // Failed loads leave the manager in place but take up no place in the loaded count.
  EXPECT_EQ(game.plugins->GetLoadedCount(), 0);
  EXPECT_EQ(GetAPIContext(), &game);
  // Kept only to compare addresses: a later read with another PLUGIN line has to reuse this
  // manager and not replace it.
  CPlugInManager* first = game.plugins.get();
  ReadScenario(game, "PLUGIN: three.so\n");
  EXPECT_EQ(game.plugins.get(), first);
}

TEST(ScenarioConfig, FractionsIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, since a later setlocale call may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  // A decimal-comma locale where one is installed; the C locale otherwise.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // A name that is not installed returns null and leaves the locale as it was, so the loop
    // simply tries the next one.
    if (std::setlocale(LC_NUMERIC, name)) break;
  }
  CGame game;
  // Under a decimal comma, locale-aware parsing would read 2.5 as 2 and 0,5 as 0.5; the values
  // expected below tell the two apart.
  ReadScenario(game, "CCABMULT: 2.5\nCCDDBMULT: 0,5\n");
  // The locale belongs to the whole process, so it is put back before the checks and before other
  // tests run.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_FLOAT_EQ(game.ccABMult, 2.5f);
  // The number ends at the comma, leaving 0. As the default is 1, this also shows that the value
  // was stored.
  EXPECT_FLOAT_EQ(game.ccDDBMult, 0.0f);
}

// The reader alone on a binary-mode file, where CRLF is not translated.
TEST(ScenarioLineReader, CarriageReturnsBelongToTheLineEnd) {
  test::TempDir dir;
  // Covers a bare comment opener, a quoted value with text after it, a carriage return inside a
  // value, and a last line that ends in a carriage return without a line feed.
  dir.Write("s.dat", "/*\r\nKEY: \"q\" rest\r\nA:b\rc\r\nLAST: v\r");
  // The bare name relies on the temporary folder being the working folder.
  std::FILE* file = std::fopen("s.dat", "rb");
  ASSERT_NE(file, nullptr);
  ScenarioLineReader reader(file);
  std::vector<std::string> pairs;
  while (reader.Next()) pairs.push_back(std::string(reader.Key()) + "|" + reader.Value());
  // The test opened the file and closes it itself, once the reader has no more lines to fetch.
  std::fclose(file);
  EXPECT_EQ(pairs, (std::vector<std::string>{"/*|", "KEY|q", "A|b\rc", "LAST|v"}));
}

}  // namespace
}  // namespace orvel
