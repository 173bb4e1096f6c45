// The command keys of the overhead and first-person views and the commands
// they reach, driven through CGameUI's handlers on a set-up game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/key_input.h"
#include "framework/number_utils.h"
#include "framework/text_display.h"
#include "framework/vp_list.h"
#include "platform/platform.h"
#include "tests/ui/ui_fixture.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"

namespace orvel {
namespace {

using test::UIFixture;
using Lines = std::vector<std::string>;

class CommandKeysTest : public UIFixture {
 protected:
  // A game that accepts commands, the player at (3, 4) facing north with 10
  // hit points on a 20 x 10 map.
  CGameUI& StartGame(const std::vector<std::string>& keys = {}) {
    WriteDataSet("");
    CGameUI& g = Start(keys);
    game = SetUpPlay();
    Mark();
    return g;
  }
  int OH(int key) { return ui->OHHandler(plat::kMsgKeyDown, static_cast<std::uint64_t>(key)); }
  int FP(int key) { return ui->FPHandler(plat::kMsgKeyDown, static_cast<std::uint64_t>(key)); }
  // The main display's lines since the last call (or the start), the
  // unfinished prompt line included.
  Lines NewLines() {
    Lines all = MainLines();
    // The line that was unfinished at the mark goes on with the next text.
    std::size_t from = partial_ && mark_ > 0 ? mark_ - 1 : mark_;
    Lines out(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    Mark();
    return out;
  }
  void Mark() {
    mark_ = MainLines().size();
    partial_ = ui->textDisplay->CursorColumn() > 0;
  }

  CGame* game = nullptr;

 private:
  std::size_t mark_ = 0;
  bool partial_ = false;
};

TEST_F(CommandKeysTest, BlockedStepIllegalKeysAndSilentKeys) {
  CGameUI& g = StartGame();
  g.game->CmdPrompt();
  Mark();
  EXPECT_EQ(OH(plat::kVkUp), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: NORTH--INVALID MOVE!", "CMD:"}));
  EXPECT_EQ(OH('H'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: -ILLEGAL COMMAND!", "CMD:"}));
  // Function keys that nothing takes are ignored without a word.
  EXPECT_EQ(OH(plat::kVkF5), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD:"}));
  // In the first-person view F is not built in and Enter is silent.
  EXPECT_EQ(FP('F'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: -ILLEGAL COMMAND!", "CMD:"}));
  EXPECT_EQ(FP(plat::kVkReturn), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD:"}));
  // The first-person view's blocked step says so in its own words.
  g.game->displayMode = 2;
  EXPECT_EQ(FP(plat::kVkUp), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: ADVANCE--BLOCKED!", "CMD:"}));
}

TEST_F(CommandKeysTest, NothingWhileCommandsAreNotAccepted) {
  CGameUI& g = StartGame();
  g.game->acceptCommands = 0;
  for (int key : {int('J'), int('H'), int('N'), int('E'), int('P'), int('A'), int(plat::kVkLeft)})
    EXPECT_EQ(OH(key), 1) << key;
  EXPECT_TRUE(NewLines().empty());
}

TEST_F(CommandKeysTest, ParalysedLegsRefuseTheStepByVerbosity) {
  CGameUI& g = StartGame();
  g.game->PCCreature()->legsParalysis = 3;
  EXPECT_EQ(OH(plat::kVkLeft), 1);
  EXPECT_EQ(NewLines(), (Lines{"WEST", "Can't move (legs paralyzed)", "CMD:"}));
  g.game->verbosity = 1;
  EXPECT_EQ(OH(plat::kVkRight), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: EAST", "CMD:"}));
  // Turning in the first-person view is refused the same way.
  g.game->verbosity = 2;
  EXPECT_EQ(FP(plat::kVkLeft), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: LEFT", "Can't move (legs paralyzed)", "CMD:"}));
  EXPECT_EQ(g.game->facing, 0);
  EXPECT_EQ(g.game->pcX, 3);
}

TEST_F(CommandKeysTest, PassingTimeAndPlaces) {
  CGameUI& g = StartGame();
  g.game->CmdPrompt();
  Mark();
  EXPECT_EQ(OH('J'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: JUMP...WHEE...", "CMD:"}));
  g.game->lastMoveAction = 7;
  EXPECT_EQ(OH(plat::kVkSpace), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: PASS", "CMD:"}));
  EXPECT_EQ(g.game->lastMoveAction, 0);
  EXPECT_EQ(OH('E'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: ENTER WHAT?", "CMD:"}));
  EXPECT_EQ(OH('N'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: NEGATE TIME", "NONE OWNED!", "CMD:"}));
  // Resting is only for a zoom-map battle; no script runs elsewhere.
  ui->keyInput->HandleMessage(plat::kMsgKeyDown, plat::kVkControl);
  EXPECT_EQ(OH('R'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: REST", "NOT HERE!", "CMD:"}));
  // Nothing may be dropped where no map is loaded.
  EXPECT_EQ(OH('D'), 1);
  ui->keyInput->HandleMessage(plat::kMsgKeyUp, plat::kVkControl);
  EXPECT_EQ(NewLines(), (Lines{"CMD: DROP", "Not here!", "CMD:"}));
}

// Item definitions 1 (a NEGATE item of 5 turns) and 2 (gold).
struct NegateDefs {
  CVPList items;
  NegateDefs() {
    items.Init(2);
    auto* hourglass = new CItemDef;
    hourglass->id = 1;
    hourglass->SetName("Hourglass");
    hourglass->kind = kItemNegate;
    hourglass->charges = 5;
    hourglass->message = MakeText("Time stands still.\nThe world waits.");
    items.Set(1, hourglass);
    auto* gold = new CItemDef;
    gold->id = 2;
    gold->kind = kItemCurrency;
    items.Set(2, gold);
  }
  ~NegateDefs() { items.FreeContents<CItemDef>(); }
};

TEST_F(CommandKeysTest, NegateTimeUsesOneUnitForItsTurns) {
  CGameUI& g = StartGame();
  NegateDefs defs;
  CGInventory& inventory = *g.game->pc->inventory;
  inventory.items = std::make_unique<CVPList>();
  inventory.items->Init(2);
  inventory.itemDefs = &defs.items;
  CItem* item = inventory.GetOrCreateItem(1, 1);
  ASSERT_NE(item, nullptr);
  g.game->CmdPrompt();
  Mark();
  // An item with no units left is none.
  EXPECT_EQ(OH('N'), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: NEGATE TIME", "NONE OWNED!", "CMD:"}));
  item->count = 2;
  EXPECT_EQ(OH('N'), 1);
  EXPECT_EQ(NewLines(),
            (Lines{"CMD: NEGATE TIME", "Time stands still.", "The world waits.", "CMD:"}));
  // Five turns from the item, one already counted down by the turn passed.
  EXPECT_EQ(g.game->negateTurns, 4);
  EXPECT_EQ(item->count, 1);
  // Turns past the byte are held at 255: 300 are never 44, nor 256 none.
  const struct {
    int charges, turnsLeft;
  } cases[] = {{254, 253}, {255, 254}, {256, 254}, {300, 254}, {65535, 254}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charges);
    static_cast<CItemDef*>(defs.items.GetByIndex(0))->charges = CheckedCast<std::uint16_t>(c.charges);
    g.game->negateTurns = 0;
    item->count = 2;
    EXPECT_EQ(OH('N'), 1);
    NewLines();
    EXPECT_EQ(g.game->negateTurns, c.turnsLeft);
  }
  inventory.FreeItems();
}

TEST_F(CommandKeysTest, CheatModeMovesFreelyWithWrapAndLock) {
  CGameUI& g = StartGame();
  // The locked screen keeps the display where it is.
  g.game->screenLock = 1;
  g.game->lockCol = 2;
  g.game->lockRow = 4;
  g.game->lastLockCol = 200;
  g.game->lastLockRow = 9;
  // Without CHEAT, Tab does nothing at all.
  EXPECT_EQ(OH(plat::kVkTab), 1);
  EXPECT_EQ(g.game->cheatMode, 0);
  EXPECT_TRUE(NewLines().empty());
  g.game->cheatAllowed = 1;
  EXPECT_EQ(OH(plat::kVkTab), 1);
  EXPECT_EQ(NewLines(), (Lines{"Cheat mode on", "DBG: Position: 3 4, Facing: NORTH"}));
  EXPECT_EQ(g.game->showPCTile, 0);
  // Off the east edge of a 20-column map lands in column 0.
  g.game->pcX = 19;
  EXPECT_EQ(OH(plat::kVkRight), 1);
  EXPECT_EQ(NewLines(), (Lines{"EAST", "DBG: Position: 0 4, Facing: NORTH"}));
  EXPECT_EQ(g.game->PCCreature()->x, 0);
  EXPECT_EQ(g.game->lockCol, 3);
  // The step stays inside the locked area; columns past 127 are ordinary
  // columns.
  g.game->lockCol = 200;
  EXPECT_EQ(OH(plat::kVkRight), 1);
  EXPECT_EQ(NewLines(), (Lines{"EAST", "Blocked", "DBG: Position: 0 4, Facing: NORTH"}));
  EXPECT_EQ(g.game->lockCol, 200);
  EXPECT_EQ(g.game->pcX, 0);
  EXPECT_EQ(OH(plat::kVkLeft), 1);
  EXPECT_EQ(g.game->lockCol, 199);
  EXPECT_EQ(g.game->pcX, 19);
  NewLines();
  // Passing a turn in cheat mode shows the position.
  EXPECT_EQ(OH('P'), 1);
  EXPECT_EQ(NewLines(), (Lines{"PASS", "DBG: Position: 19 4, Facing: NORTH", "CMD:"}));
  EXPECT_EQ(OH(plat::kVkTab), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: Cheat mode off", "CMD:"}));
  EXPECT_EQ(g.game->showPCTile, 1);
}

TEST_F(CommandKeysTest, FirstPersonTurnsWrapTheFacing) {
  CGameUI& g = StartGame();
  struct Case {
    int key;
    std::uint8_t from, to;
    const char* word;
  };
  const Case cases[] = {{plat::kVkLeft, 0, 3, "LEFT"},
                        {plat::kVkRight, 3, 0, "RIGHT"},
                        {plat::kVkRight, 1, 2, "RIGHT"}};
  for (const Case& c : cases) {
    g.game->facing = c.from;
    NewLines();
    EXPECT_EQ(FP(c.key), 1);
    EXPECT_EQ(g.game->facing, c.to) << c.word;
    const std::string first = NewLines().at(0);
    EXPECT_EQ(first.substr(first.size() - std::string(c.word).size()), c.word);
  }
  // Free turning needs no world turn; in cheat mode the position follows.
  g.game->fpTurningFree = 1;
  g.game->cheatAllowed = g.game->cheatMode = 1;
  g.game->facing = 0;
  NewLines();
  EXPECT_EQ(FP(plat::kVkRight), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: RIGHT", "DBG: Position: 3 4, Facing: EAST"}));
}

TEST_F(CommandKeysTest, ToggleKeysGiveOneWhateverTheyDid) {
  CGameUI& g = StartGame();
  // The animation keys do nothing outside cheat mode.
  EXPECT_EQ(OH(189), 1);
  EXPECT_EQ(OH(187), 1);
  EXPECT_TRUE(NewLines().empty());
  EXPECT_EQ(OH(plat::kVkF11), 1);
  EXPECT_EQ(NewLines(), (Lines{"F11: Test key", "CMD:"}));
  EXPECT_EQ(g.game->ToggleSound(), 1);
  EXPECT_EQ(g.game->soundOn, 0);
  EXPECT_EQ(g.game->ToggleRedrawDebug(), 1);
  EXPECT_EQ(g.game->ToggleTextPause(), 1);
  EXPECT_EQ(NewLines(), (Lines{"CMD: Sound off", "Redraw debug on", "Text pause on"}));
  EXPECT_EQ(g.game->textPause, 1);
}

}  // namespace
}  // namespace orvel
