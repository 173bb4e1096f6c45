// The plugin manager over real libraries (the test plugin's variants), the
// exports they call back, and the game accessors behind them. This binary
// exports the engine's API functions, as liborvel.so does, so the plugins
// find them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/b_list.h"
#include "framework/text_facade.h"
#include "script/script_commands.h"
#include "script/script_engine.h"
#include "script/script_line.h"
#include "shell/plug_in_manager.h"
#include "ui/plugin_api.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

// The path starts at the build folder, so the tests do not depend on the working directory. A
// variant that was never built, such as "absent", gives a path that fails to load.
std::string Plugin(const char* variant) {
  return std::string(ORVEL_BINARY_DIR) + "/tests/plugin/testplugin_" + variant + ".so";
}

// The game is made the API context before any test loads a library, because a plugin's entry
// routine already calls back into the engine while it loads.
class PlugInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearCapturedText();
    SetAPIContext(&game);
    ASSERT_EQ(manager.Init(4), 1);
  }
  // The context is a plain pointer to the member game, so it is cleared before the fixture is
  // destroyed.
  void TearDown() override { SetAPIContext(nullptr); }

  CGame game;
  CPlugInManager manager;
};

TEST_F(PlugInTest, LoadReportsEachWayALibraryCanFail) {
  struct Case {
    const char* variant;
    int result;
    std::vector<std::string> lines;  // after the "Loading plugin" line
  };
  // The cases fail at different stages. "absent" never runs any code, "badmain" runs its entry
  // routine, which reports failure, and "nocommand" gets through that routine but lacks the
  // command export.
  const Case cases[] = {
      {"one", 1, {"APIAppTest", "plugin one ready in DATA1"}},
      {"badmain", 0, {"APIAppTest", "plugin badmain ready in DATA1", "ERROR (PlugInLoad): plugin main routine failed"}},
      {"nocommand", 0,
       {"APIAppTest", "plugin nocommand ready in DATA1", "ERROR (CPlugInManager/Load): APIPlugInCommand undefined"}},
      {"absent", 0, {"ERROR (PlugInLoad): Failed to load plugin " + Plugin("absent")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    EXPECT_EQ(manager.Load(Plugin(c.variant).c_str()), c.result);
    std::vector<std::string> want{"Loading plugin " + Plugin(c.variant)};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(TakeCapturedLines(), want);
  }
  // Three of the four loads failed, and none of them may leave an entry behind.
  EXPECT_EQ(manager.GetLoadedCount(), 1);
}

// Both plugins are asked in load order and the first answer ends the search: "one" answers "who",
// while "two-only" passes it by and reaches the second. A null result means that no plugin knew
// the text.
TEST_F(PlugInTest, CommandsGoToThePluginsInLoadOrderUntilOneAnswers) {
  ASSERT_EQ(manager.Load(Plugin("one").c_str()), 1);
  ASSERT_EQ(manager.Load(Plugin("two").c_str()), 1);
  // The same library named again (a game reset) is not loaded twice.
  EXPECT_EQ(manager.Load(Plugin("one").c_str()), 1);
  EXPECT_EQ(manager.GetLoadedCount(), 2);
  // Removes the loading lines, so the check at the end sees nothing but output from the commands.
  TakeCapturedLines();
  const struct {
    const char* text;
    const char* answer;
  } cases[] = {{"who", "one answers"}, {"two-only", "two took it"}, {"hello", "hello from one"}, {"nothing", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* answer = manager.Command(c.text);
    if (c.answer) {
      // Fatal, so that a missing answer is reported as such before the text is compared.
      ASSERT_NE(answer, nullptr);
      EXPECT_STREQ(answer, c.answer);
    } else {
      EXPECT_EQ(answer, nullptr);
    }
  }
  EXPECT_TRUE(TakeCapturedLines().empty());
}

// The list has room for one plugin. The second attempt prints the overrun error without a "Loading
// plugin" line, so the room is checked before the library is opened.
TEST_F(PlugInTest, ListFullPrintsOverrun) {
  CPlugInManager small;
  ASSERT_EQ(small.Init(1), 1);
  ASSERT_EQ(small.Load(Plugin("one").c_str()), 1);
  TakeCapturedLines();
  EXPECT_EQ(small.Load(Plugin("two").c_str()), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (CPlugInManager/Load): Command list overrun"});
}

// The test plugin hands the text after "script" to the engine and reports the result; "tag" and
// "state" read back what that line left behind. The game accessors must agree with what the plugin
// sees.
TEST_F(PlugInTest, ScriptLinesFromPluginsRunOnTheBuiltInEngine) {
  ASSERT_EQ(manager.Load(Plugin("one").c_str()), 1);
  TakeCapturedLines();
  // A jump with no script attached only stores the tag; the next line that
  // sets none clears it again.
  EXPECT_STREQ(manager.Command("script GOTO 40"), "script GOTO gave 1");
  EXPECT_STREQ(manager.Command("tag"), "40");
  EXPECT_EQ(game.GetScriptPendingTag(), 40);
  EXPECT_STREQ(manager.Command("script NOOP"), "script NOOP gave 1");
  EXPECT_STREQ(manager.Command("tag"), "0");
  // The state is the last line's, not a whole script's.
  EXPECT_STREQ(manager.Command("script BREAK INC"), "script BREAK gave 1");
  // The plugin sees this state as the text "ENC", while the game accessor gives kStateInc. After
  // BREAK TRM there is no text at all, which the plugin shows as "(null)".
  EXPECT_STREQ(manager.Command("state"), "ENC");
  EXPECT_EQ(game.GetScriptResultState(), kStateInc);
  EXPECT_STREQ(manager.Command("script BREAK TRM"), "script BREAK gave 1");
  EXPECT_STREQ(manager.Command("state"), "(null)");
  EXPECT_STREQ(manager.Command("script Message hi"), "script Message gave 1");
  EXPECT_STREQ(manager.Command("text"), "text printed");
  // The percent signs come through unchanged, so a plugin's text is printed as it is and not used
  // as a format.
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"hi", "100%d %s %n"}));
}

// The fixture has set a game, so the refusals come from the caller: no plugin call is in progress.
// Each export answers with its own kind of failure, 0 or a null pointer, and prints nothing.
TEST_F(PlugInTest, ExportsRefuseCallsFromOutsideAPluginCall) {
  char word[] = "hi";
  char* argv[] = {word};
  EXPECT_EQ(APIAppTest(), 0);
  EXPECT_EQ(APIMessage("hi", 1), 0);
  EXPECT_EQ(APICommand("GetDataDir", 0, nullptr), nullptr);
  EXPECT_EQ(APICommand("Message", 1, argv), nullptr);
  EXPECT_EQ(APIScriptCommand("Message", 1, argv), 0);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(PlugInTest, WithoutAGameTheEntryRoutineGetsNoAnswers) {
  // Cleared before the load, because the entry routine asks for the data folder during it. The
  // load still succeeds; later script lines give 0 and print nothing.
  SetAPIContext(nullptr);
  ASSERT_EQ(manager.Load(Plugin("one").c_str()), 1);
  EXPECT_EQ(TakeCapturedLines(), (std::vector<std::string>{"Loading plugin " + Plugin("one"), "APIAppTest",
                                                            "plugin one ready in (no data folder)"}));
  EXPECT_STREQ(manager.Command("script Message hi"), "script Message gave 0");
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST(PlugInAccessors, FlagsOutOfRangeAndNoMapData) {
  CGame game;
  EXPECT_EQ(game.GetDataSetNum(), 1);
  std::uint8_t value = 9;
  // The output is written even on failure: the 9 stored beforehand must become 0.
  EXPECT_EQ(game.GetPCFlag(1, &value), 0);  // no player yet
  EXPECT_EQ(value, 0);
  game.pc = std::make_unique<CPC>();
  game.pc->flags = std::make_unique<CBList>();
  ASSERT_EQ(game.pc->flags->Init(3), 1);
  game.pc->flags->Set(3, 200);
  const struct {
    int flag;
    int found;
    int value;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {3, 1, 200}, {4, 0, 0}, {-1, 0, 0}};
  // A list of three holds flags 1 to 3, so 0, 4 and -1 are not found. Flag 1 is found with value 0
  // although nobody set it, and flag 3 keeps its full byte value of 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    value = 9;
    EXPECT_EQ(game.GetPCFlag(c.flag, &value), c.found);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(game.GetMapDarkness(), 0);  // no map game data
}

// The same rule as for lines sent by plugins, tested on the game directly: GOTO stores the number
// from its text argument, and a following line that sets no tag leaves 0.
TEST(PlugInAccessors, RunAPIScriptLineClearsAnEarlierTag) {
  CGame game;
  CScriptLine jump;
  jump.SetArgCount(1);
  jump.SetArgCopy(0, "12");
  jump.SetCode(GetScriptCommandCode("GOTO"));
  EXPECT_EQ(game.RunAPIScriptLine(&jump), 1);
  EXPECT_EQ(game.GetScriptPendingTag(), 12);
  CScriptLine noop;
  noop.SetCode(GetScriptCommandCode("NOOP"));
  EXPECT_EQ(game.RunAPIScriptLine(&noop), 1);
  EXPECT_EQ(game.GetScriptPendingTag(), 0);
}

// Runs of spaces separate arguments, quotes keep a phrase together, and a closing quote ends an
// argument even without a space after it. An empty pair stays as two quote characters, and an
// unclosed quote is dropped. A leading space makes the command name empty, so the error names
// nothing.
TEST(Consoles, TypedLinesBecomeScriptLines) {
  CGame game;
  const struct {
    const char* text;
    int built;
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {"M \"two words\" x", 1, {"two words", "x"}, {}},
      {"M   a    b", 1, {"a", "b"}, {}},
      {"M \"\" b", 1, {"\"\"", "b"}, {}},
      {"M a \"never closed", 1, {"a"}, {}},
      {"M \"a\"\"b\"", 1, {"a", "b"}, {}},
      {"Bogus a", 0, {}, {"Invalid command Bogus"}},
      {" M a", 0, {}, {"Invalid command"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CScriptLine line;
    ClearCapturedText();
    EXPECT_EQ(game.BuildConsoleLine(&line, c.text), c.built);
    EXPECT_EQ(TakeCapturedLines(), c.lines);
    // A line that was not built has no code or arguments to compare.
    if (!c.built) continue;
    EXPECT_EQ(line.GetCode(), GetScriptCommandCode("M"));
    std::vector<std::string> args;
    for (std::int16_t i = 0; i < line.GetArgCount(); ++i) args.emplace_back(line.GetArg(i));
    EXPECT_EQ(args, c.args);
  }
}

TEST(Consoles, PluginConsoleNeedsAManager) {
  CGame game;
  ClearCapturedText();
  // The missing manager is reported by the printed line alone; the result is still 1.
  EXPECT_EQ(game.PluginConsole(), 1);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (PluginConsole): Plugin manager not created"});
}

}  // namespace
}  // namespace orvel
