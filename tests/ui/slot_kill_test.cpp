// The running game's slot under a kill: each way play writes the slot (a map
// change that saves, Q with saving, AutoSave, the End Menu's save, a new
// game, and a save after a group switch or the memory ring wrote a map left
// unsaved) is cut short after every changing file operation in turn (every
// folder made, file opened for writing, write, rename and removal). After
// the next start's recovery the slot must hold the old save or the new one,
// byte for byte, and each of those must load with the player's coins
// counted once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/vpi_list.h"
#include "platform/platform.h"
#include "shell/game_ui_control.h"
#include "tests/support/file_tree.h"
#include "tests/ui/game_coins.h"
#include "tests/ui/ui_fixture.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::ReadTree;
using test::WriteTree;

constexpr const char* kSlot = "save/Default1";
constexpr const char* kNamed = "save/alpha";

void Press(CGameUI& ui, std::uint32_t key) { ui.OHHandler(plat::kMsgKeyDown, key); }

void PressAll(CGameUI& ui, const std::vector<std::uint32_t>& keys) {
  for (std::uint32_t key : keys) Press(ui, key);
}

// The play before the action, from the slot of a new game of slot_kill: east
// onto the trigger that lays a floor tile, over the edge to map 2 and back
// (both changes save, and map 2 stays in memory), back to the start, where
// the coins are taken: the change that the action saves.
const std::vector<std::uint32_t> kPlay = {plat::kVkRight, plat::kVkRight, plat::kVkRight, plat::kVkLeft,
                                          plat::kVkLeft,  plat::kVkLeft,  'G'};
const std::vector<std::string> kPlayAnswers = {"Y", "Y", "text:1", "Enter"};

// In pending_maps the hall's coins are taken; the hall is then left unsaved
// through its cellar door into the cellar (map 2), which is left for
// another group's field (map 3) or, with a ring of one map, for the tower
// (map 4), pushing the hall out of memory.
const std::vector<std::uint32_t> kTakeHallCoins = {'G'};
const std::vector<std::uint32_t> kIntoCellar = {plat::kVkRight, 'E'};

struct Action {
  const char* name;
  std::vector<std::string> answers;  // what the action's questions are answered
  std::function<void(CGameUI&)> run;
  const char* data = "slot_kill";
  std::vector<std::uint32_t> play = kPlay;
  std::vector<std::string> playAnswers = kPlayAnswers;
  int coins = 50;  // in the pack and on map 1 together
};

void PrintTo(const Action& action, std::ostream* out) { *out << action.name; }

const Action kActions[] = {
    {"MapChange", {"Y"}, [](CGameUI& ui) {
       // Over map 1's east edge: leaving a map with SAVE: saves.
       for (int i = 0; i < 3; ++i) Press(ui, plat::kVkRight);
     }},
    {"QuitAndSave", {"Y", "N"}, [](CGameUI& ui) { Press(ui, 'Q'); }},
    // The yell script runs AutoSave.
    {"AutoSave", {}, [](CGameUI& ui) { Press(ui, 'Y'); }},
    {"EndMenuSave", {"S", "text:alpha", "Enter", "Q"}, [](CGameUI& ui) {
       ui.uiControl->saveAllowed = 1;
       ui.uiControl->endMenuPending = 1;
       ui.CheckEndMenu();
     }},
    // Back to the main menu through the End Menu, and key 1 there.
    {"NewGame", {"M"}, [](CGameUI& ui) {
       ui.uiControl->endMenuPending = 1;
       ui.CheckEndMenu();
       ui.MainMenuHandler(plat::kMsgKeyDown, '1');
     }},
    // The group switch keeps the hall for the save that follows.
    {"GroupSwitchThenSave", {"Y", "N"},
     [](CGameUI& ui) {
       PressAll(ui, kIntoCellar);
       PressAll(ui, {plat::kVkRight, 'E', 'Q'});
     },
     "pending_maps", kTakeHallCoins, {}, 15},
    // So does the ring of one map that the tower's arrival pushes it out of.
    {"RingEvictionThenSave", {"Y", "N"},
     [](CGameUI& ui) {
       ui.game->mapBuffers = std::make_unique<CVPIList>();
       ui.game->mapBuffers->Init(1, 0);
       PressAll(ui, kIntoCellar);
       PressAll(ui, {plat::kVkDown, 'E', 'Q'});
     },
     "pending_maps", kTakeHallCoins, {}, 15},
};

class SlotKillTest : public test::UIFixture, public ::testing::WithParamInterface<Action> {
 protected:
  struct Outcome {
    FileTree before, slot, named;
    bool killed = false;
  };

  void SetUp() override {
    test::UIFixture::SetUp();
    fs::copy(std::string(ORVEL_TEST_DATA) + "/" + GetParam().data + "/DATA1", "DATA1", fs::copy_options::recursive);
    // The slot of a new game.
    Start();
    ui->MainMenuHandler(plat::kMsgKeyDown, '1');
    Finish();
    newGame_ = ReadTree(kSlot);
    ASSERT_TRUE(newGame_.count("pc.dat"));
  }

  // Loads the new game, plays, then runs the action with a kill after
  // `kill` changing file operations (none when negative); then the next
  // start, whose recovery runs before anything reads the slot.
  Outcome Run(const Action& action, long kill) {
    fs::remove_all("save");
    WriteTree(kSlot, newGame_);
    std::vector<std::string> keys = action.playAnswers;
    keys.insert(keys.end(), action.answers.begin(), action.answers.end());
    Outcome out;
    CGameUI& g = Start(keys);
    g.MainMenuHandler(plat::kMsgKeyDown, '3');
    PressAll(g, action.play);
    out.before = ReadTree(kSlot);
    if (kill >= 0) plat::SetFileFault(kill, true);
    action.run(g);
    Finish();
    out.killed = plat::SetFileFault(-1, false);
    Start();
    Finish();
    out.slot = ReadTree(kSlot);
    out.named = ReadTree(kNamed);
    EXPECT_FALSE(fs::exists("save/Default1.journal.tmp"));
    EXPECT_FALSE(fs::exists("save/Default1.new.tmp") || fs::exists("save/Default1.old.tmp"));
    return out;
  }

  // Loads the slot the way the main menu's key 3 does: the coins of the
  // pack and of map 1 (current, or as the slot keeps it) together, -1 when
  // the game does not load cleanly.
  int LoadedCoins(const FileTree& slot) {
    fs::remove_all("save");
    WriteTree(kSlot, slot);
    Start();
    ui->MainMenuHandler(plat::kMsgKeyDown, '3');
    int coins = test::GameCoins(ui->game.get());
    for (const std::string& line : Finish())
      if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos) {
        ADD_FAILURE() << line;
        coins = -1;
      }
    return coins;
  }

  FileTree newGame_;
};

TEST_P(SlotKillTest, AKillAtAnyStepLeavesTheOldSaveOrTheNew) {
  const Action& action = GetParam();
  const Outcome whole = Run(action, -1);
  ASSERT_FALSE(whole.killed);
  const FileTree& before = whole.before;
  const FileTree& after = whole.slot;
  ASSERT_NE(before, after);
  int newer = 0;
  long kill = 0;
  for (;; ++kill) {
    const Outcome o = Run(action, kill);
    if (!o.killed) break;
    // The play before the action is the same every time.
    ASSERT_EQ(o.before, before) << "kill " << kill;
    EXPECT_TRUE(o.slot == before || o.slot == after) << "kill after " << kill << " changes";
    // A named save is whole when it is there, and only after the slot's save.
    EXPECT_TRUE(o.named.empty() || (o.named == whole.named && o.slot == after)) << "kill after " << kill;
    newer += o.slot == after;
    ASSERT_LT(kill, 400);
  }
  // Killed after the commit, the new save is finished by the recovery.
  EXPECT_GE(newer, 1);
  EXPECT_GT(kill, 5);
  // Each of the two loads, and the coins are nowhere twice.
  EXPECT_EQ(LoadedCoins(before), action.coins);
  EXPECT_EQ(LoadedCoins(after), action.coins);
}

INSTANTIATE_TEST_SUITE_P(Writes, SlotKillTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) { return info.param.name; });

}  // namespace
}  // namespace orvel
