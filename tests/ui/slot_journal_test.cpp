// The running game's slot when its journal cannot simply be finished or
// dropped: a save that a folder in the way keeps from going in whole, a
// damaged list of changes, a journal that another engine holds, and kept
// changes whose staging folder something took away. Played through the
// menus on slot_kill (50 coins on map 1, where the game starts) and
// pending_maps (a map left unsaved for another group keeps its state).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/game_ui_control.h"
#include "shell/save_folder_lock.h"
#include "tests/support/file_tree.h"
#include "tests/ui/game_coins.h"
#include "tests/ui/ui_fixture.h"
#include "world/game.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::FileTree;
using test::GameCoins;
using test::ReadTree;

constexpr const char* kSlot = "save/Default1";
constexpr const char* kStage = "save/Default1.journal.tmp";

void Press(CGameUI& ui, std::uint32_t key) { ui.OHHandler(plat::kMsgKeyDown, key); }

// Whether a display (the tag of its transcript lines, "T: " or "F: ")
// showed the line, which it may have wrapped at blanks.
bool Has(const Lines& lines, const std::string& line) {
  const std::string tag = line.substr(0, 3);
  std::string shown;
  for (const std::string& l : lines)
    if (l.compare(0, 3, tag) == 0) shown += l.substr(3) + " ";
  return shown.find(line.substr(3) + " ") != std::string::npos;
}

bool HasPart(const Lines& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class SlotJournalTest : public test::UIFixture {
 protected:
  void Copy(const char* data) {
    fs::copy(std::string(ORVEL_TEST_DATA) + "/" + data + "/DATA1", "DATA1", fs::copy_options::recursive);
  }
  // A new game of the data set, from the main menu.
  void NewGame() {
    Start();
    ui->MainMenuHandler(plat::kMsgKeyDown, '1');
    ASSERT_TRUE(ui->game && ui->game->pc);
    Finish();
  }
  // The next start, then one main-menu key: its lines, and the coins of the
  // game it left running (-1: none).
  Lines StartThenKey(std::uint32_t key, const std::vector<std::string>& answers, int* coins = nullptr) {
    Start(answers);
    ui->MainMenuHandler(plat::kMsgKeyDown, key);
    if (coins) *coins = GameCoins(ui->game.get());
    return Finish();
  }
};

// Key 3's refusal, with the recovery's reason first.
const Lines kBlockedLoad = {
    "ERROR (CFolderJournal): Could not rename save\\Default1.journal.tmp\\map1.dat to save\\Default1\\map1.dat",
    "ERROR: Failed to load current game"};

TEST_F(SlotJournalTest, ASaveThatCannotGoInWholeIsNeverLoadedAsAMix) {
  Copy("slot_kill");
  NewGame();
  // A folder where the save's map file must go, as a locked file would be.
  fs::create_directories("save/Default1/map1.dat/in the way");
  CGameUI& ui = Start({"text:1", "Enter", "S", "text:alpha", "Enter", "R"});
  ui.MainMenuHandler(plat::kMsgKeyDown, '3');
  Press(ui, 'G');
  ASSERT_EQ(GameCoins(ui.game.get()), 50);
  // The End Menu's save as "alpha": the slot's save is made, but cannot all
  // go in, and what the slot holds is no save to copy. Then restarting from
  // the current save, in the same run, reads it whole.
  ui.uiControl->saveAllowed = 1;
  ui.uiControl->endMenuPending = 1;
  ui.CheckEndMenu();
  EXPECT_EQ(GameCoins(ui.game.get()), 50);
  Lines lines = Finish();
  EXPECT_TRUE(Has(lines, "T: WARNING: Saved, but not yet all in place in save\\Default1 (Could not rename "
                         "save\\Default1.journal.tmp\\map1.dat to save\\Default1\\map1.dat); the rest goes in at a "
                         "later start or save"));
  EXPECT_TRUE(Has(lines, "T: ERROR (SaveNamedGame): Could not copy directory save\\Default1 to save\\alpha"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("ERROR") != std::string::npos; }),
            1);
  EXPECT_FALSE(fs::exists("save/alpha"));

  // The next start says so, and key 3 refuses the slot as long as the
  // folder stands in the way.
  int coins = 0;
  lines = StartThenKey('3', {"Enter"}, &coins);
  EXPECT_TRUE(Has(lines, "T: WARNING: The last save of save\\Default1 is not all in place (Could not rename "
                         "save\\Default1.journal.tmp\\map1.dat to save\\Default1\\map1.dat): clear the way and start "
                         "again, or load a saved game in its place"));
  for (const std::string& line : kBlockedLoad) EXPECT_TRUE(Has(lines, "T: " + line)) << line;
  EXPECT_EQ(coins, -1);
  EXPECT_TRUE(fs::exists(std::string(kStage) + "/%commit"));

  // Out of the way, the whole save goes in at the next start.
  fs::remove_all("save/Default1/map1.dat");
  lines = StartThenKey('3', {}, &coins);
  EXPECT_FALSE(HasPart(lines, "ERROR") || HasPart(lines, "WARNING"));
  EXPECT_EQ(coins, 50);
  EXPECT_FALSE(fs::exists(kStage));
  EXPECT_TRUE(fs::is_regular_file("save/Default1/map1.dat"));
}

TEST_F(SlotJournalTest, ADamagedListIsToldAtStartAndANewGameOrALoadReplacesIt) {
  Copy("slot_kill");
  NewGame();
  fs::copy(kSlot, "save/alpha", fs::copy_options::recursive);
  const FileTree newGame = ReadTree(kSlot);
  const std::string damaged = "T: WARNING: The list of changes of save\\Default1 is damaged (Broken list of changes "
                              "save\\Default1.journal.tmp\\%commit): its game cannot be loaded or saved; start a new "
                              "game or load a saved game in its place";
  struct Case {
    const char* name;
    std::uint32_t key;
    std::vector<std::string> answers;
    bool plays;  // a game runs afterwards
  } cases[] = {
      {"load current", '3', {"Enter"}, false},
      {"new game", '1', {}, true},
      {"load saved", '4', {"text:alpha", "Enter"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteTree(kStage, {{"pc.dat", "half"}, {"%commit", "ORVEL FOLDER JOURNAL V1\nW pc.dat\n"}});
    int coins = 0;
    const Lines lines = StartThenKey(c.key, c.answers, &coins);
    EXPECT_TRUE(Has(lines, damaged));
    EXPECT_EQ(coins, c.plays ? 50 : -1);
    EXPECT_EQ(fs::exists(kStage), !c.plays);
    EXPECT_EQ(ReadTree(kSlot), newGame);
    if (!c.plays) {
      EXPECT_TRUE(Has(lines, "T: ERROR (RecoverFolderJournal): Broken list of changes "
                             "save\\Default1.journal.tmp\\%commit"));
      EXPECT_TRUE(Has(lines, "T: ERROR: Failed to load current game"));
    } else {
      EXPECT_FALSE(HasPart(lines, "ERROR"));
    }
  }
}

// Another engine's hold is taken here with a lock of this process, which
// the engine's own recovery cannot tell from one of another process.
TEST_F(SlotJournalTest, ASlotThatAnotherEngineHoldsIsLeftAlone) {
  Copy("slot_kill");
  NewGame();
  fs::copy(kSlot, "save/alpha", fs::copy_options::recursive);
  const FileTree newGame = ReadTree(kSlot);
  const FileTree stage = {{"map1.dat", "kept map"}, {"%held", ""}};
  test::WriteTree(kStage, stage);
  plat::FileLock other = plat::LockFile("save\\Default1.journal.tmp\\%held");
  ASSERT_TRUE(other);
  const std::string held = "save\\Default1.journal.tmp is held by another running engine";
  struct Case {
    const char* name;
    std::uint32_t key;
    std::vector<std::string> answers;
    Lines refusal;
  } cases[] = {
      {"load current", '3', {"Enter"}, {"ERROR (RecoverFolderJournal): " + held, "ERROR: Failed to load current game"}},
      {"new game",
       '1',
       {"Enter"},
       {"ERROR (PrepNewGame): Could not begin the journal of save\\Default1: " + held,
        "ERROR (NewGameDChar): PrepNewGame failed", "ERROR: Failed to create new game"}},
      {"load saved",
       '4',
       {"text:alpha", "Enter", "Enter"},
       {"ERROR (RecoverFolderJournal): " + held,
        "ERROR (LoadNamedGame): Could not copy directory save\\alpha to save\\Default1",
        "ERROR: Failed to load saved game"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int coins = 0;
    const Lines lines = StartThenKey(c.key, c.answers, &coins);
    EXPECT_TRUE(Has(lines, "T: WARNING: save\\Default1 is in use by another running engine: its game is not loaded, "
                           "saved or started anew here until that engine ends"));
    for (const std::string& line : c.refusal) EXPECT_TRUE(Has(lines, "T: " + line)) << line;
    EXPECT_EQ(coins, -1);
    EXPECT_EQ(ReadTree(kSlot), newGame);
    EXPECT_EQ(ReadTree(kStage), stage);
  }
}

// Another engine playing in the save folder holds its lock (taken here by
// this process, which the engine cannot tell from another): the start says
// so and leaves the folder alone, a journal a kill cut short included, and
// every main-menu key that would start, load or convert a game is refused
// before anything is set up. Once that engine has gone, the next start
// recovers the folder, and a game holds the lock while it lasts.
TEST_F(SlotJournalTest, ASaveFolderAnotherEngineHoldsIsLeftAlone) {
  Copy("slot_kill");
  NewGame();
  fs::copy(kSlot, "save/alpha", fs::copy_options::recursive);
  const FileTree newGame = ReadTree(kSlot);
  const FileTree stage = {{"map1.dat", "cut short"}};
  test::WriteTree(kStage, stage);
  plat::FileLock other = plat::LockFile(kSaveFolderLockPath);
  ASSERT_TRUE(other);
  const std::string inUse =
      "save is in use by another running engine: no game is started, loaded or saved here until that engine's game "
      "ends";
  struct Case {
    const char* name;
    std::uint32_t key;
    std::vector<std::string> answers;
  } cases[] = {
      {"new game", '1', {"Enter"}},
      {"new game, character made", '2', {"Enter"}},
      {"load current", '3', {"Enter"}},
      {"load saved", '4', {"text:alpha", "Enter", "Enter"}},
      {"convert", 'A', {"1", "text:alpha", "Enter", "Enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int coins = 0;
    const Lines lines = StartThenKey(c.key, c.answers, &coins);
    EXPECT_TRUE(Has(lines, "T: WARNING: " + inUse));
    EXPECT_TRUE(Has(lines, "T: ERROR: " + inUse));
    EXPECT_FALSE(HasPart(lines, "Initializing game"));
    EXPECT_EQ(coins, -1);
    EXPECT_EQ(ReadTree(kSlot), newGame);
    EXPECT_EQ(ReadTree(kStage), stage);
  }
  other.reset();
  CGameUI& ui = Start();
  EXPECT_FALSE(fs::exists(kStage));
  ui.MainMenuHandler(plat::kMsgKeyDown, '3');
  EXPECT_EQ(GameCoins(ui.game.get()), 50);
  EXPECT_TRUE(plat::IsFileLocked(kSaveFolderLockPath));
  ui.FreeGame();
  EXPECT_FALSE(plat::IsFileLocked(kSaveFolderLockPath));
  const Lines lines = Finish();
  EXPECT_FALSE(HasPart(lines, "ERROR") || HasPart(lines, "WARNING"));
}

// Whatever stands in the save folder's lock file's place (from an archive,
// say) is a leftover, since no save was ever named so: a link goes as a
// link, a folder or a pipe goes, and the game plays and saves. A save
// "%held", which an older engine let the player make (and later ones kept
// their lock in), is a save like any other: it stays, and loads.
TEST_F(SlotJournalTest, WhatStandsInTheSaveFoldersLockFilesPlace) {
  Copy("slot_kill");
  NewGame();
  fs::copy(kSlot, "save/%held", fs::copy_options::recursive);
  const FileTree oldHeld = ReadTree("save/%held");
  dir.Write("elsewhere/held", "untouched");
  const std::string lock = "save/%held.tmp";
  for (const char* what : {"link", "folder", "pipe"}) {
    SCOPED_TRACE(what);
    fs::remove_all(lock);
    if (what[0] == 'l')
      fs::create_symlink(fs::absolute("elsewhere/held"), lock);
    else if (what[0] == 'f')
      test::WriteTree(lock, {{"pc.dat", "left"}});
    else
      ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0);
    int coins = 0;
    const Lines lines = StartThenKey('3', {}, &coins);
    EXPECT_FALSE(HasPart(lines, "ERROR") || HasPart(lines, "WARNING"));
    EXPECT_EQ(coins, 50);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    EXPECT_EQ(dir.Read("elsewhere/held"), "untouched");
    EXPECT_EQ(ReadTree("save/%held"), oldHeld);
  }
  int coins = 0;
  const Lines lines = StartThenKey('4', {"text:%held", "Enter"}, &coins);
  EXPECT_FALSE(HasPart(lines, "ERROR") || HasPart(lines, "WARNING") || HasPart(lines, "Invalid save"));
  EXPECT_EQ(coins, 50);
}

// Something (an engine that knew no lock, a player's hand) took away the
// staging folder that kept a map left unsaved: the next save says what was
// lost and goes on.
TEST_F(SlotJournalTest, AKeptJournalWhoseStagingFolderVanishedIsMadeAgain) {
  Copy("pending_maps");
  // A new game; the hall's coins are taken, the hall is left unsaved for
  // the cellar and the cellar for another group's field: the hall is kept.
  CGameUI& ui = Start({"Y", "Y"});
  ui.MainMenuHandler(plat::kMsgKeyDown, '1');
  for (std::uint32_t key : std::vector<std::uint32_t>{'G', plat::kVkRight, 'E', plat::kVkRight, 'E'}) Press(ui, key);
  ASSERT_EQ(ui.game->CurrentMapId(), 3);
  ASSERT_TRUE(fs::exists(kStage));
  fs::remove_all(kStage);
  Press(ui, 'Q');
  const Lines lines = Finish();
  EXPECT_TRUE(Has(lines, "T: WARNING: The staging folder save\\Default1.journal.tmp was gone, with the changes kept "
                         "since the last save; it is made again"));
  EXPECT_FALSE(HasPart(lines, "ERROR"));
  EXPECT_TRUE(Has(lines, "T: Are you sure you want to quit? YES"));
  const FileTree slot = ReadTree(kSlot);
  EXPECT_EQ(slot.count("save.dat"), 1u);
  EXPECT_FALSE(fs::exists(kStage));
}

}  // namespace
}  // namespace orvel
