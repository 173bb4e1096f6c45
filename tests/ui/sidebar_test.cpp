// The sidebar block read back as a grid of characters and inverse cells,
// the field updates and the condition words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/game.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/pc.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Item definitions: 1 gold, 2 food, 3 torches.
class SidebarTest : public ::testing::Test {
 protected:
  // Ten columns fit the widest field, such as "GOLD=0100K", and the six rows are four fixed fields
  // and two optional ones. The attribute bytes are allocated separately, and Inverse depends on
  // them.
  void SetUp() override {
    sidebar.SetSize(10, 6);
    ASSERT_EQ(sidebar.InitBuffer(6), 1);
    ASSERT_EQ(sidebar.AllocAttributes(), 1);
    game.sidebar = &sidebar;
    game.pc = std::make_unique<CPC>();
    ASSERT_EQ(game.pc->Init(), 1);
    game.pc->creatureDef->maxHP = 20;
    game.PCCreature()->hp = 20;
    defs.Init(3);
    const std::uint8_t types[] = {kItemCurrency, kItemFood, kItemLight};
    for (int id = 1; id <= 3; ++id) {
      auto* def = new CItemDef;
      def->id = static_cast<std::uint16_t>(id);
      def->kind = types[id - 1];
      // The list keeps a bare pointer, and the inventory borrows the list itself, so the
      // definitions must outlive the items.
      defs.Set(id, def);
    }
    CGInventory& inventory = *game.pc->inventory;
    inventory.items = std::make_unique<CVPList>();
    inventory.items->Init(3);
    inventory.itemDefs = &defs;
    for (int id = 1; id <= 3; ++id) inventory.GetOrCreateItem(id, static_cast<std::uint16_t>(id));
  }
  // Items are freed first, while the definitions they were created from still exist.
  void TearDown() override {
    game.pc->inventory->FreeItems();
    defs.FreeContents<CItemDef>();
  }
  CItem* Item(int id) { return game.pc->inventory->GetItem(id); }
  // Trailing blanks are trimmed, so an empty row and a row of spaces both compare as "".
  std::string Row(int row) const {
    std::string s = sidebar.LineText(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // '#' for each cell drawn inverse: the attribute bytes toggle the colours.
  std::string Inverse(int row) const {
    // The toggle is applied before the cell is noted. Marks at columns 5 and 9 give ".....####.":
    // the four digits are inverse, and the cell at the second mark is normal again.
    std::string cells;
    bool on = false;
    for (int c = 0; c < sidebar.Columns(); ++c) {
      if (sidebar.AttributeAt(row, c) == 1) on = !on;
      cells += on ? '#' : '.';
    }
    return cells;
  }

  CTextDisplay sidebar;
  CGame game;
  CVPList defs;
};

TEST_F(SidebarTest, BlockShowsNumbersWithInverseBelowTheMaximum) {
  struct Case {
    int hp, food, xp, gold;
    Lines rows;
    std::string hpCells, foodCells;
  };
  // Hit points turn inverse below the maximum of 20, and food below 100, so 99 is inverse and 100
  // is not. Numbers are padded to four digits and may grow to five; from 100000 on they are shown
  // in thousands, cut and not rounded, so 123456 becomes 0123K.
  const Case cases[] = {
      {10, 100, 7, 100000, {"H.P.=0010", "FOOD=0100", "EXP.=0007", "GOLD=0100K"},
       ".....####.", ".........."},
      {20, 0, 123456, 99999, {"H.P.=0020", "FOOD=0000", "EXP.=0123K", "GOLD=99999"},
       "..........", ".....####."},
      {0, 99, 0, 0, {"H.P.=0000", "FOOD=0099", "EXP.=0000", "GOLD=0000"},
       ".....####.", ".....####."},
  };
  for (const Case& c : cases) {
    game.PCCreature()->hp = static_cast<std::int16_t>(c.hp);
    Item(2)->count = c.food;
    game.pc->xp = c.xp;
    Item(1)->count = c.gold;
    EXPECT_EQ(game.DisplaySBStatus(), 1);
    EXPECT_EQ((Lines{Row(0), Row(1), Row(2), Row(3)}), c.rows);
    EXPECT_EQ(Inverse(0), c.hpCells) << c.hp;
    EXPECT_EQ(Inverse(1), c.foodCells) << c.food;
    // Experience stays normal at every value tried here.
    EXPECT_EQ(Inverse(2), "..........");
  }
}

// sbField4 and sbField5 choose what rows 4 and 5 show. A chosen field can still stay empty: spell
// points need a maximum above zero and the wind must be enabled.
TEST_F(SidebarTest, OptionalRowsByTheirSettings) {
  game.sbField4 = kSBFieldSP;  // no spell points: row 4 stays empty
  game.sbField5 = kSBFieldWind;
  game.windNow = 5;
  game.DisplaySBStatus();
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "");  // the wind is not enabled
  game.windEnabled = 1;
  game.DisplaySBStatus();
  EXPECT_EQ(Row(5), "WIND=CALM");
  game.pc->maxSP = 12;
  game.pc->sp = 3;
  game.DisplaySBStatus();
  EXPECT_EQ(Row(4), "S.P.=0003");
  EXPECT_EQ(Inverse(4), ".....####.");
  // Updates reach the row that shows the kind; clearing blanks it.
  EXPECT_EQ(game.UpdateSBField(kSBFieldSP, 12), 1);
  EXPECT_EQ(Row(4), "S.P.=0012");
  EXPECT_EQ(Inverse(4), "..........");
  EXPECT_EQ(game.ClearSBField(kSBFieldSP), 1);
  EXPECT_EQ(Row(4), "");
  // No row shows torches at this point. The call still returns 1 and must leave the wind row
  // alone.
  EXPECT_EQ(game.ClearSBField(kSBFieldTorches), 1);
  EXPECT_EQ(Row(5), "WIND=CALM");
  // Gold has a fixed row and cannot be cleared, hence the 0.
  EXPECT_EQ(game.ClearSBField(kSBFieldGold), 0);
  game.sbField5 = kSBFieldTorches;
  Item(3)->count = 4;
  game.DisplaySBStatus();
  EXPECT_EQ(Row(5), "TRCH=0004");
}

TEST_F(SidebarTest, UpdatesChangeOnlyTheirNumber) {
  game.DisplaySBStatus();
  Item(1)->count = 250;
  // The row is found from the item itself: gold goes to row 3.
  EXPECT_EQ(game.UpdateSBItem(Item(1)), 1);
  EXPECT_EQ(Row(3), "GOLD=0250");
  EXPECT_EQ(game.UpdateSBField(kSBFieldXP, 42), 1);
  EXPECT_EQ(Row(2), "EXP.=0042");
  // Writes the number into the row directly. The label stays, and 5 against the maximum of 20
  // turns the digits inverse.
  game.SetSBRow(0, 5);
  EXPECT_EQ(Row(0), "H.P.=0005");
  EXPECT_EQ(Inverse(0), ".....####.");
  // A boarded vehicle with hit points owns row 0.
  CVehicleDef boatDef;
  // Serves as the maximum for row 0 while the player is aboard: 30 of 30 is normal, 12 of 30 is
  // inverse.
  boatDef.hp = 30;
  game.pc->vehicle = std::make_unique<CVehicle>();
  game.pc->vehicle->def = &boatDef;
  game.pc->vehicle->hp = 30;
  game.DisplaySBStatus();
  EXPECT_EQ(Row(0), "H.P.=0030");
  EXPECT_EQ(Inverse(0), "..........");
  // The player's own hit points are accepted but not shown, because row 0 belongs to the vehicle
  // until it is gone.
  EXPECT_EQ(game.UpdateSBField(kSBFieldHP, 1), 1);
  EXPECT_EQ(Row(0), "H.P.=0030");
  EXPECT_EQ(game.UpdateSBField(kSBFieldVHP, 12), 1);
  EXPECT_EQ(Row(0), "H.P.=0012");
  EXPECT_EQ(Inverse(0), ".....####.");
  // The vehicle points to the definition on this test's stack, so it is removed before that goes
  // out of scope.
  game.pc->vehicle.reset();
}

// The player and other creatures get different words for the same fields: paralysed arms read ARMS
// PARALYZED for the player but ATTACKS IMMOBILIZED for the wolf. GOOD appears when no condition is
// set.
TEST_F(SidebarTest, ConditionWordsAndFacingSteps) {
  CCreatureDef wolfDef;
  CCreature wolf;
  wolf.def = &wolfDef;
  CCreature* me = game.PCCreature();
  ClearCapturedText();
  game.PrintCreatureCondition(me);
  me->armsParalysis = me->legsParalysis = 1;
  game.PrintCreatureCondition(me);
  wolf.legsParalysis = wolf.armsParalysis = 1;
  wolf.sleep = wolf.poison = 2;
  game.PrintCreatureCondition(&wolf);
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{" GOOD", " ARMS PARALYZED  LEGS PARALYZED ",
                   " ATTACKS IMMOBILIZED  MOVEMENT IMMOBILIZED  SLEPT  POISONED "}));
  // One row for each facing from 0 to 3, already multiplied by the distance of 3, so facing 1
  // gives (3, 0).
  const int expected[4][2] = {{0, -3}, {3, 0}, {0, 3}, {-3, 0}};
  for (int f = 0; f < 4; ++f) {
    game.facing = static_cast<std::uint8_t>(f);
    int dx = 9, dy = 9;
    game.FacingToDelta(&dx, &dy, 3);
    EXPECT_EQ(dx, expected[f][0]);
    EXPECT_EQ(dy, expected[f][1]);
  }
}

// Darkness ends the command early with one line, and the result is still 1.
TEST_F(SidebarTest, ObjectStateOnADarkMapMarksNothing) {
  game.dark = 1;
  ClearCapturedText();
  EXPECT_EQ(game.ShowGObjectState(4), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"IT IS TOO DARK!"}));
}

}  // namespace
}  // namespace orvel
