// New games, saving, named saves, loading and restarting through the save
// slot, with the keys a player would type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/dir_ops.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/m_display.h"
#include "platform/platform.h"
#include "tests/framework/key_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/map_game_data.h"
#include "world/pc.h"
#include "world/q_map.h"
#include "world/save_paths.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const char* const kTemplate =
    "QUILLBARROW977 DATA V1\n\n!GENERAL\nBDEF: 7 5\nDEF: 7 5\nPOS: 1 2 3 1\n\n!CHARACTER\n"
    "NAME: Hero\nTYPE: 0 0 0\nLVLXP: 1 0\nATTRIB: 10 10 10 10 10 10\nBCSTATS: 1 0 1 4 0\n"
    "CSTATS: 1 0 1 4 0\nSAVES: 1 2 3\nHP: 10 10\n";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class GameSavesTest : public test::KeyFixture {
 protected:
  void SetUp() override {
    test::KeyFixture::SetUp();
    dir.Write("DATA1/pc.dat", kTemplate);
  }
  // A line typed and entered.
  void Answer(const std::string& text) {
    Key(plat::kVkEscape);
    if (!text.empty()) Type(text);
    Key(plat::kVkReturn);
  }
  // A new game on a map that allows saving. Its map is made here, so the
  // result of loading the map does not matter.
  void NewGame(CGame& game) {
    game.ccPoints = 14;
    game.NewGameDChar();
    ASSERT_TRUE(game.pc && game.pc->creature);
    game.mapGameData = std::make_unique<CMapGameData>();
    game.mapGameData->save = 1;
    // An empty 10 x 10 map, as a loaded map leaves it.
    game.qmap = std::make_unique<CQMap>();
    game.qmap->Init(10, 10, 16);
    for (auto* list : {&game.creatures, &game.vehicles, &game.locations, &game.items}) {
      *list = std::make_unique<CVPList>();
      (*list)->Init(4);
    }
    ClearCapturedText();
  }
  // A new game with the default character on a 4 x 4 map whose start is
  // 1 1 and on which the game may be saved, shown in mapDisplay.
  void NewGameOnMap(CGame& game) {
    std::string cells = "QUILLBARROW977 B1 V1\n4 4 2\n<Data>\n";
    for (int i = 0; i < 16; ++i) cells += std::string("\x01\x00", 2);
    dir.Write("DATA1/1.map", cells);
    dir.Write("DATA1/MAPSET.dat", "M: 1 1; 1 1 0\n");
    dir.Write("DATA1/map1.dat", "QUILLBARROW977 DATA V1\n\nSAVE: 1\n");
    mapDisplay.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &mapDisplay;
    game.ccPoints = 14;
    ASSERT_EQ(game.NewGameDChar(), 1);
  }
  CMDisplay mapDisplay;
  // A new game saved as "alpha" at column 5, then saved on in the slot at
  // column 8.
  void SaveAlphaThenMoveOn(CGame& game) {
    NewGame(game);
    game.pcX = 5;
    Answer("alpha");
    ASSERT_EQ(game.SaveNamedGame(), 1);
    game.pcX = 8;
    ASSERT_EQ(game.SaveGame(), 1);
  }
  test::TempDir dir;
};

TEST_F(GameSavesTest, ANewGameRecreatesTheSlotWithItsVersion) {
  dir.Write("save/Default1/map4.dat", "old");
  CGame game;
  game.saveVersion.reset(AllocString("3"));
  EXPECT_EQ(game.PrepNewGame(), 1);
  EXPECT_FALSE(dir.Exists("save/Default1/map4.dat"));
  EXPECT_EQ(dir.Read("save/Default1/version.dat"), "QUILLBARROW977 DATA V1\n\nMAIN: 3\n");

  CGame plain;
  EXPECT_EQ(plain.PrepNewGame(), 1);
  EXPECT_TRUE(plat::IsDirectory("save\\Default1"));
  EXPECT_FALSE(dir.Exists("save/Default1/version.dat"));
}

TEST_F(GameSavesTest, DefaultCharacterGetsThePointsSharedOut) {
  CGame game;
  game.ccPoints = 14;
  game.ccSaveMod = 1;
  game.ccABMult = 0.5f;
  game.ccDDBMult = 1.5f;
  game.NewGameDChar();
  const std::string pc = dir.Read("save/Default1/pc.dat");
  EXPECT_TRUE(Contains(pc, "\nATTRIB: 12 12 12 12 12 12\n")) << pc;
  // AC 1 + CON 12, AB 0 + 12 x 0.5, damage bonus 0 + 12 x 1.5.
  EXPECT_TRUE(Contains(pc, "\nBCSTATS: 13 6 1 4 18\n")) << pc;
  EXPECT_TRUE(Contains(pc, "\nCSTATS: 13 6 1 4 18\n")) << pc;
  EXPECT_TRUE(Contains(pc, "\nSAVES: 14 15 16\n")) << pc;
  ASSERT_TRUE(game.pc);
  EXPECT_EQ(game.pc->attributes[kSTR], 12);
  EXPECT_EQ(game.pc->creature->x, 2);
  EXPECT_EQ(game.pc->creature->y, 3);
  EXPECT_EQ(game.pcTile, 7);
}

// CCSAVEMOD is a signed amount: a hard scenario's -3 lowers the saves the
// template's are raised by, and one far below 0 takes them below 0.
TEST_F(GameSavesTest, AScenarioSaveModifierBelowZeroLowersTheSaves) {
  const struct {
    std::int16_t saveMod;
    const char* line;
  } cases[] = {{-3, "\nSAVES: 10 11 12\n"}, {-20, "\nSAVES: -7 -6 -5\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saveMod);
    CGame game;
    game.ccPoints = 14;
    game.ccSaveMod = c.saveMod;
    game.NewGameDChar();
    // The template's 1 2 3 + CCSAVEMOD + an attribute of 12 each.
    const std::string pc = dir.Read("save/Default1/pc.dat");
    EXPECT_TRUE(Contains(pc, c.line)) << pc;
  }
}

// Attributes are signed: a template's strength and dexterity below 0 lower
// the attack and damage bonuses, which the clamp then holds at 0 and at
// minus the dice count.
TEST_F(GameSavesTest, NegativeAttributesLowerTheBonuses) {
  std::string negative = kTemplate;
  negative.replace(negative.find("ATTRIB: 10 10"), 13, "ATTRIB: -4 -4");
  dir.Write("DATA1/pc.dat", negative);
  CGame game;
  game.ccABMult = 0.5f;
  game.ccDDBMult = 1.5f;
  game.NewGameDChar();
  const std::string pc = dir.Read("save/Default1/pc.dat");
  // AC 1 + CON 10; AB 0 - 2 held at 0; damage bonus 0 - 6 held at -1.
  EXPECT_TRUE(Contains(pc, "\nBCSTATS: 11 0 1 4 -1\n")) << pc;
  EXPECT_TRUE(Contains(pc, "\nCSTATS: 11 0 1 4 -1\n")) << pc;
}

TEST_F(GameSavesTest, AMissingTemplateStillMakesAGame) {
  dir.Write("DATA1/pc.dat", "");
  plat::RemoveFile("DATA1\\pc.dat");
  CGame game;
  game.NewGameDChar();
  Lines lines = TakeCapturedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults"),
            lines.end());
  EXPECT_TRUE(dir.Exists("save/Default1/pc.dat"));
}

TEST_F(GameSavesTest, SaveAndLoadKeepThePlayersCellAndState) {
  {
    CGame game;
    NewGame(game);
    game.pcX = 6;
    game.pcY = 4;
    game.facing = 2;
    game.lastStepDir = 3;
    game.returnPoints[0] = {2, 8, 9};
    ASSERT_EQ(game.SaveGame(), 1);
  }
  EXPECT_EQ(dir.Read("save/Default1/save.dat"),
            "QUILLBARROW977 DATA V1\n\nDATAID: 1\nEXITMAP: 2 8 9\nBORDERDIR: 3\n");
  EXPECT_TRUE(Contains(dir.Read("save/Default1/pc.dat"), "\nPOS: 0 6 4 2\n"));
  CGame loaded;
  loaded.LoadCurrentGame();
  ASSERT_TRUE(loaded.pc && loaded.pc->creature);
  EXPECT_EQ(loaded.pc->creature->x, 6);
  EXPECT_EQ(loaded.pc->creature->y, 4);
  EXPECT_EQ(loaded.pc->creature->facing, 2);
  EXPECT_EQ(loaded.lastStepDir, 3);
  EXPECT_EQ(loaded.returnPoints[0].y, 9);
}

TEST_F(GameSavesTest, ALoadedGameStandsWhereItWasSavedOnItsMap) {
  {
    CGame game;
    NewGameOnMap(game);
    EXPECT_EQ(game.mapLoadType, 2);
    EXPECT_EQ(game.pcX, 2);
    EXPECT_EQ(game.pcY, 3);
    EXPECT_EQ(game.facing, 1);
    game.pcX = 3;
    game.pcY = 0;
    game.facing = 2;
    ASSERT_EQ(game.SaveGame(), 1);
  }
  EXPECT_TRUE(Contains(dir.Read("save/Default1/pc.dat"), "\nPOS: 1 3 0 2\n"));
  EXPECT_TRUE(dir.Exists("save/Default1/map1.dat"));
  CGame loaded;
  loaded.ohDisplay = &mapDisplay;
  ASSERT_EQ(loaded.LoadCurrentGame(), 1);
  EXPECT_EQ(loaded.mapLoadType, 1);
  EXPECT_EQ(loaded.pcX, 3);
  EXPECT_EQ(loaded.pcY, 0);
  EXPECT_EQ(loaded.facing, 2);
  EXPECT_EQ(loaded.CurrentMapId(), 1);
  // The full-text mode: nothing is drawn, so no tile set is needed.
  loaded.displayOn = 0;
  loaded.lightPoints = 4;
  ClearCapturedText();
  ASSERT_EQ(loaded.RestartFromSave(nullptr), 1) << ::testing::PrintToString(TakeCapturedLines());
  EXPECT_EQ(loaded.acceptCommands, 1);
  EXPECT_EQ(loaded.showPCTile, 1);
  EXPECT_EQ(loaded.pcX, 3);
  EXPECT_EQ(loaded.lightPoints, 0);
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");

  // A direct jump loads the map afresh at its start; a map that is not
  // there leaves the game where it is.
  EXPECT_EQ(loaded.JumpToMap(1), 1);
  EXPECT_EQ(loaded.pcX, 1);
  EXPECT_EQ(loaded.pcY, 1);
  ClearCapturedText();
  EXPECT_EQ(loaded.JumpToMap(9), 0);
  EXPECT_EQ(loaded.CurrentMapId(), 1);
}

// A load starts the play state afresh: every field the restart resets is
// first set away from what the restart gives it, and each comes back. (The
// terrain timer is left out: the loaded map's set-up times it anew.)
TEST_F(GameSavesTest, ARestartResetsThePlayState) {
  CGame game;
  NewGameOnMap(game);
  game.food = 7;
  ASSERT_EQ(game.SaveGame(), 1);
  struct Field {
    const char* name;
    void (*seed)(CGame&);
    int (*read)(const CGame&);
    int after;
  } fields[] = {
      {"returnPoints", [](CGame& g) { g.returnPoints[2] = ReturnPoint{3, 4, 5}; },
       [](const CGame& g) { return g.returnPoints[2].map + g.returnPoints[2].x + g.returnPoints[2].y; }, 0},
      {"foodRate", [](CGame& g) { g.foodRate = 99; }, [](const CGame& g) { return int{g.foodRate}; }, 7},
      {"foodTimer", [](CGame& g) { g.foodTimer = 6; }, [](const CGame& g) { return int{g.foodTimer}; }, 0},
      {"lightPoints", [](CGame& g) { g.lightPoints = 40; }, [](const CGame& g) { return int{g.lightPoints}; }, 0},
      {"lightTimerState", [](CGame& g) { g.lightTimerState[0] = 3, g.lightTimerState[1] = 9, g.lightTimerState[2] = 4; },
       [](const CGame& g) { return g.lightTimerState[0] * 100 + g.lightTimerState[1] * 10 + g.lightTimerState[2]; }, 10},
      {"poisonTimerState",
       [](CGame& g) { g.poisonTimerState[0] = 2, g.poisonTimerState[1] = 8, g.poisonTimerState[2] = 5; },
       [](const CGame& g) { return g.poisonTimerState[0] * 100 + g.poisonTimerState[1] * 10 + g.poisonTimerState[2]; },
       10},
      {"terrainEffectState", [](CGame& g) { g.terrainEffectState = 2; },
       [](const CGame& g) { return int{g.terrainEffectState}; }, 0},
      {"terrainEffectPoints", [](CGame& g) { g.terrainEffectPoints = TerrainEffectPoints{9, 1, 2, 3}; },
       [](const CGame& g) {
         const TerrainEffectPoints& p = g.terrainEffectPoints;
         return p.effectId + p.bankedDelay + p.repeatPoints + p.terrainRate;
       },
       0},
      {"extraTurns", [](CGame& g) { g.extraTurns = 5; }, [](const CGame& g) { return int{g.extraTurns}; }, 0},
      {"won", [](CGame& g) { g.won = 1; }, [](const CGame& g) { return int{g.won}; }, 0},
      {"fixedView", [](CGame& g) { g.fixedView = 1; }, [](const CGame& g) { return int{g.fixedView}; }, 0},
      {"zoomEnemyCount", [](CGame& g) { g.zoomEnemyCount = 3; }, [](const CGame& g) { return int{g.zoomEnemyCount}; },
       0},
      {"cheatMode", [](CGame& g) { g.cheatMode = 1; }, [](const CGame& g) { return int{g.cheatMode}; }, 0},
      {"acceptCommands", [](CGame& g) { g.acceptCommands = 0; }, [](const CGame& g) { return int{g.acceptCommands}; },
       1},
      {"showPCTile", [](CGame& g) { g.showPCTile = 0; }, [](const CGame& g) { return int{g.showPCTile}; }, 1},
  };
  for (const Field& f : fields) {
    f.seed(game);
    ASSERT_NE(f.read(game), f.after) << f.name << " is not set away from what the restart gives";
  }
  game.displayOn = 0;  // nothing drawn, so no tile set is needed
  ClearCapturedText();
  ASSERT_EQ(game.RestartFromSave(nullptr), 1) << ::testing::PrintToString(TakeCapturedLines());
  for (const Field& f : fields) EXPECT_EQ(f.read(game), f.after) << f.name;
}

TEST_F(GameSavesTest, NamedSavesAskBeforeOverwriting) {
  CGame game;
  NewGame(game);
  Answer("alpha");
  EXPECT_EQ(game.SaveNamedGame(), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{"Please enter save name: alpha"});
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");
  EXPECT_STREQ(game.saveName.get(), "alpha");
  EXPECT_STREQ(game.loadName.get(), "alpha");
  const std::string first = dir.Read("save/alpha/pc.dat");
  EXPECT_EQ(first, dir.Read("save/Default1/pc.dat"));
  EXPECT_FALSE(dir.Exists("save/alpha.new.tmp"));
  EXPECT_FALSE(dir.Exists("save/alpha.old.tmp"));

  game.pcX = 9;
  game.pcY = 3;
  game.facing = 1;
  ClearCapturedText();
  Answer("alpha");
  Key('N');
  EXPECT_EQ(game.SaveNamedGame(), 2);
  EXPECT_EQ(dir.Read("save/alpha/pc.dat"), first);
  Lines lines = TakeCapturedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Save exists, overwrite? NO");

  Answer("alpha");
  Key('Y');
  EXPECT_EQ(game.SaveNamedGame(), 1);
  EXPECT_TRUE(Contains(dir.Read("save/alpha/pc.dat"), "\nPOS: 0 9 3 1\n"));
}

TEST_F(GameSavesTest, NamedSavesAreRefusedWhereTheyCannotGo) {
  CGame game;
  NewGame(game);
  // Also the characters Windows keeps out of a folder's name, so that a
  // save made here loads there too.
  for (const char* name : {"", "..", "Default1", "a/b", "a|b", "what?", "<x>", "say\"hi\"", "star*"}) {
    Answer(name);
    EXPECT_EQ(game.SaveNamedGame(), 2) << name;
    Lines lines = TakeCapturedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), *name ? "Invalid save, cancelled" : "Cancelled") << name;
  }
  EXPECT_TRUE(dir.Exists("save/Default1/pc.dat"));
  EXPECT_TRUE(dir.Exists("DATA1/pc.dat"));

  game.mapGameData->save = 0;
  ClearCapturedText();
  EXPECT_EQ(game.SaveNamedGame(), 2);
  EXPECT_EQ(TakeCapturedLines(), Lines{"NOT HERE!"});
}

TEST_F(GameSavesTest, AFailedCopyKeepsThePreviousNamedSave) {
  CGame game;
  NewGame(game);
  Answer("alpha");
  ASSERT_EQ(game.SaveNamedGame(), 1);
  const std::string first = dir.Read("save/alpha/pc.dat");
  // A link to nothing cannot be copied.
  ASSERT_EQ(symlink("nowhere", "save/Default1/broken"), 0);
  game.pcX = 9;
  Answer("alpha");
  Key('Y');
  ClearCapturedText();
  EXPECT_EQ(game.SaveNamedGame(), 0);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR (SaveNamedGame): Could not copy directory save\\Default1 to save\\alpha");
  EXPECT_EQ(dir.Read("save/alpha/pc.dat"), first);
  EXPECT_FALSE(dir.Exists("save/alpha.new.tmp"));
}

TEST_F(GameSavesTest, NamedLoadsReplaceTheSlotOrPutItBack) {
  CGame game;
  SaveAlphaThenMoveOn(game);

  CGame loaded;
  loaded.LoadNamedGame("save\\alpha");
  EXPECT_EQ(dir.Read("save/Default1/pc.dat"), dir.Read("save/alpha/pc.dat"));
  ASSERT_TRUE(loaded.pc && loaded.pc->creature);
  EXPECT_EQ(loaded.pc->creature->x, 5);
  EXPECT_FALSE(dir.Exists("save/Default1.old.tmp"));

  // A named save that cannot be copied leaves the slot as it was.
  ASSERT_EQ(MakeDir("save\\bad"), 1);
  ASSERT_EQ(symlink("nowhere", "save/bad/broken"), 0);
  const std::string slotPC = dir.Read("save/Default1/pc.dat");
  ClearCapturedText();
  EXPECT_EQ(loaded.LoadNamedGame("save\\bad"), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (LoadNamedGame): Could not copy directory save\\bad to save\\Default1"});
  EXPECT_EQ(dir.Read("save/Default1/pc.dat"), slotPC);
  EXPECT_FALSE(dir.Exists("save/Default1.new.tmp"));
  EXPECT_FALSE(dir.Exists("save/Default1/broken"));
}

using test::ReadTree;
using test::WriteTree;
using Tree = test::FileTree;

// Runs act once with a kill after no file change, then after one, two, ...
// until a run ends untouched, each from what reset leaves. After each run
// the next start's recovery runs and the folder must hold the before or
// the after tree whole, with nothing of the replacement left beside it.
// Returns how many killed runs ended with the after tree.
int KillAtEveryStep(const std::string& folder, const Tree& before, const std::function<void()>& reset,
                    const std::function<void()>& act) {
  std::vector<Tree> outcomes;
  Tree after;
  for (long kill = 0;; ++kill) {
    reset();
    plat::SetFileFault(kill, true);
    act();
    const bool killed = plat::SetFileFault(-1, false);
    EXPECT_EQ(RecoverSaveFolders(), 1);
    EXPECT_FALSE(fs::exists(folder + ".new.tmp")) << "kill after " << kill;
    EXPECT_FALSE(fs::exists(folder + ".old.tmp")) << "kill after " << kill;
    if (!killed) {
      after = ReadTree(folder);
      break;
    }
    outcomes.push_back(ReadTree(folder));
    if (kill > 1000) break;
  }
  EXPECT_NE(after, before);
  int newer = 0;
  for (std::size_t kill = 0; kill < outcomes.size(); ++kill) {
    EXPECT_TRUE(outcomes[kill] == before || outcomes[kill] == after) << "kill after " << kill << " changes";
    if (outcomes[kill] == after) ++newer;
  }
  return newer;
}

TEST_F(GameSavesTest, AKillAtAnyStepOfANamedSaveLeavesTheOldOrTheNewSave) {
  CGame game;
  NewGame(game);
  game.pcX = 5;
  Answer("alpha");
  ASSERT_EQ(game.SaveNamedGame(), 1);
  const Tree old = ReadTree("save/alpha");
  game.pcX = 9;
  const int newer = KillAtEveryStep(
      "save/alpha", old, [&] { WriteTree("save/alpha", old); },
      [&] {
        Answer("alpha");
        Key('Y');
        game.SaveNamedGame();
      });
  // Killed after the new save went in, the old one aside is cleared away.
  EXPECT_GE(newer, 1);
  EXPECT_TRUE(Contains(dir.Read("save/alpha/pc.dat"), "\nPOS: 0 9 "));
  ClearCapturedText();
}

TEST_F(GameSavesTest, AKillAtAnyStepOfANamedLoadLeavesTheSlotOrTheLoadedSave) {
  CGame game;
  SaveAlphaThenMoveOn(game);
  const Tree slot = ReadTree("save/Default1");
  ASSERT_NE(slot, ReadTree("save/alpha"));
  CGame loaded;
  KillAtEveryStep("save/Default1", slot, [&] { WriteTree("save/Default1", slot); },
                  [&] { loaded.LoadNamedGame("save\\alpha"); });
  EXPECT_EQ(ReadTree("save/Default1"), ReadTree("save/alpha"));
  ClearCapturedText();
}

TEST_F(GameSavesTest, AKillAtAnyStepOfANewGameLeavesTheOldSlotOrTheNewOne) {
  CGame game;
  NewGame(game);
  ASSERT_EQ(game.SaveGame(), 1);
  const Tree slot = ReadTree("save/Default1");
  game.saveVersion.reset(AllocString("3"));
  KillAtEveryStep("save/Default1", slot, [&] { WriteTree("save/Default1", slot); },
                  [&] { game.PrepNewGame(); });
  EXPECT_EQ(ReadTree("save/Default1"), (Tree{{"version.dat", "QUILLBARROW977 DATA V1\n\nMAIN: 3\n"}}));
  ClearCapturedText();
}

TEST_F(GameSavesTest, LoadingAChosenGameRestartsFromIt) {
  CGame game;
  NewGame(game);
  game.pcX = 5;
  Answer("alpha");
  ASSERT_EQ(game.SaveNamedGame(), 1);

  CGame other;
  other.lightPoints = 9;
  other.won = 1;
  other.groupBufferId = 3;
  Answer("alpha");
  other.LoadChosenGame();
  ASSERT_TRUE(other.pc && other.pc->creature);
  EXPECT_EQ(other.pc->creature->x, 5);
  EXPECT_STREQ(other.loadName.get(), "alpha");
  EXPECT_EQ(other.lightPoints, 0);
  EXPECT_EQ(other.won, 0);
  EXPECT_EQ(other.groupBufferId, 0);
  ClearCapturedText();

  Answer("missing");
  EXPECT_EQ(other.LoadChosenGame(), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Please enter save name: missing", "Invalid save, cancelled"}));
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");
}

// The save prompt and the load prompt keep a name each: a named save
// changes the load name only while there is none, a named load the save
// name likewise, and a cancelled prompt changes neither.
TEST_F(GameSavesTest, TheSavePromptAndTheLoadPromptKeepANameEach) {
  CGame game;
  game.displayOn = 0;  // nothing drawn, so no tile set is needed
  NewGameOnMap(game);
  const int alphaX = game.pcX;
  Answer("alpha");
  ASSERT_EQ(game.SaveNamedGame(), 1);
  EXPECT_STREQ(game.loadName.get(), "alpha");
  game.pcX = alphaX + 1;
  Answer("beta");
  ASSERT_EQ(game.SaveNamedGame(), 1);
  EXPECT_STREQ(game.saveName.get(), "beta");
  EXPECT_STREQ(game.loadName.get(), "alpha");
  ClearCapturedText();

  Key(plat::kVkReturn);  // offered alpha, the load name
  ASSERT_EQ(game.LoadChosenGame(), 1);
  Lines lines = TakeCapturedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Please enter save name: alpha");
  EXPECT_EQ(game.pcX, alphaX);
  EXPECT_STREQ(game.saveName.get(), "beta");

  struct {
    const char* name;
    std::function<int()> prompt;
    Lines lines;
  } cancelled[] = {
      {"save", [&] { return game.SaveNamedGame(); }, {"Please enter save name: ", "Cancelled"}},
      {"load", [&] { return game.LoadChosenGame(); }, {"Please enter save name: ", "Cancelled"}},
  };
  for (auto& c : cancelled) {
    ClearCapturedText();
    Answer("");
    c.prompt();
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.name;
    EXPECT_STREQ(game.saveName.get(), "beta") << c.name;
    EXPECT_STREQ(game.loadName.get(), "alpha") << c.name;
  }
  ClearCapturedText();
  Key(plat::kVkReturn);
  Key('N');
  EXPECT_EQ(game.SaveNamedGame(), 2);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Please enter save name: beta", "Save exists, overwrite? NO"}));

  // The prompt's name is the name typed even when nothing comes of it: an
  // overwrite answered N, a load of no save; the other name stays.
  Answer("alpha");
  Key('N');
  EXPECT_EQ(game.SaveNamedGame(), 2);
  EXPECT_STREQ(game.saveName.get(), "alpha");
  EXPECT_STREQ(game.loadName.get(), "alpha");
  Answer("missing");
  EXPECT_EQ(game.LoadChosenGame(), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"CMD: Please enter save name: alpha", "Save exists, overwrite? NO",
                                        "CMD: Please enter save name: missing", "Invalid save, cancelled"}));
  EXPECT_STREQ(game.loadName.get(), "missing");
  EXPECT_STREQ(game.saveName.get(), "alpha");

  // A game's first named load gives the save prompt its name.
  CGame other;
  other.displayOn = 0;
  other.ohDisplay = &mapDisplay;
  Answer("beta");
  ASSERT_EQ(other.LoadChosenGame(), 1);
  EXPECT_STREQ(other.saveName.get(), "beta");
  EXPECT_STREQ(other.loadName.get(), "beta");
  EXPECT_EQ(other.pcX, alphaX + 1);
  ClearCapturedText();
}

TEST_F(GameSavesTest, TheQuitQuestionFollowsTheMapAndTheVerbosity) {
  CGame game;
  NewGame(game);
  game.mapGameData->save = 0;
  struct {
    int verbosity;
    Lines lines;
    std::string partial;
  } cases[] = {{2, {"SAVE: NOT HERE!"}, ""}, {1, {}, "SAVE: ONLY OUTDOORS!"}, {0, {}, ""}};
  for (const auto& c : cases) {
    game.verbosity = static_cast<std::uint8_t>(c.verbosity);
    EXPECT_EQ(game.AskSaveOnQuit(), 1);
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.verbosity;
    EXPECT_EQ(CapturedPartialLine(), c.partial) << c.verbosity;
    ClearCapturedText();
  }
  game.mapGameData->save = 1;
  plat::RemoveFile("save\\Default1\\save.dat");
  Key('N');
  EXPECT_EQ(game.AskSaveOnQuit(), 1);
  EXPECT_FALSE(dir.Exists("save/Default1/save.dat"));
  Key('Y');
  EXPECT_EQ(game.AskSaveOnQuit(), 1);
  EXPECT_TRUE(dir.Exists("save/Default1/save.dat"));
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"Do you wish to save the game? NO", "Do you wish to save the game? YES"}));
}

TEST_F(GameSavesTest, IllegalCommandOnlyWhileCommandsAreTaken) {
  CGame game;
  game.IllegalCommand();
  EXPECT_TRUE(TakeCapturedLines().empty());
  game.acceptCommands = 1;
  game.IllegalCommand();
  EXPECT_EQ(TakeCapturedLines(), Lines{"-ILLEGAL COMMAND!"});
  EXPECT_EQ(CapturedPartialLine(), "CMD: ");
}

TEST_F(GameSavesTest, BeginPlayNeedsTheMapDisplay) {
  CGame game;
  EXPECT_EQ(game.BeginPlay(), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR: Map display undefined"});
}

}  // namespace
}  // namespace orvel
