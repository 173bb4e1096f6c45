// The item commands on a small map: the stack list of GET, a part left on
// the ground, the security band of DROP, IGNITE with one light, unreadying,
// using a script item from the inventory, and the tile spots that GET and
// USE answer when nothing lies on a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "platform/platform.h"
#include "rules/g_effect.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"

namespace orvel {
namespace {

using test::KeyFixture;
using test::ThingsWorld;
using namespace test;
using Lines = std::vector<std::string>;

class ItemCommands : public KeyFixture {
 protected:
  void SetUp() override {
    KeyFixture::SetUp();
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.pcX = 1;
    w.game.pcY = 1;
    w.game.acceptCommands = 1;
    w.game.npcAIOn = 0;
    w.game.displayOn = 0;
    ClearCapturedText();
  }
  // The lines a command printed, the unfinished last one included.
  Lines Said() {
    Lines lines = TakeCapturedLines();
    std::string rest = CapturedPartialLine();
    ClearCapturedText();
    if (!rest.empty()) lines.push_back(rest);
    return lines;
  }
  void Answer(const std::string& text) {
    if (!text.empty()) Type(text);
    Key(plat::kVkReturn);
  }
  CItem* Ground(std::uint16_t defId, int count) {
    CItem* item = w.game.CreateApplyItem(defId, 1, 1);
    item->count = count;
    return item;
  }
  // A command as the key handler runs it: the game accepts commands.
  int Command(int (CGame::*command)()) {
    w.game.acceptCommands = 1;
    return (w.game.*command)();
  }
  CItem* Held(std::uint16_t defId) { return w.game.GetInvItemObj(defId); }

  ThingsWorld w;
};

TEST_F(ItemCommands, GetListsTheStackByPositionAndTakesTheChosenEntry) {
  Ground(kGold, 5);
  Ground(kBolts, 1);
  CItem* empty = Ground(kArrows, 0);
  Answer("3");
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  Lines said = Said();
  ASSERT_GE(said.size(), 5u);
  EXPECT_EQ(Lines(said.begin(), said.begin() + 3), (Lines{"GET ", "2: Bolts", "3: 5 Gold"}));
  EXPECT_EQ(said[3], "Which? 3");
  EXPECT_EQ(said[4], "GET 5 Gold");
  EXPECT_EQ(Held(kGold)->count, 5);
  // The top entry, counted but not listed, may still be chosen.
  Answer("1");
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  said = Said();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(Lines(said.begin(), said.begin() + 2), (Lines{"GET ", "2: Bolts"}));
  EXPECT_EQ(w.game.GetItemAt(1, 1, 0), empty);
  // With the gold gone only the bolts are listed: no question is asked
  // and the top entry is taken.
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  said = Said();
  EXPECT_FALSE(Printed(said, "Which? "));
  EXPECT_EQ(w.game.GetItemAt(1, 1, 0), empty);
}

TEST_F(ItemCommands, GetLeavesWhatDoesNotFitWithTheDefinitionsCharges) {
  w.IDef(kArrows).max = 4;
  w.IDef(kArrows).charges = 7;
  CItem* arrows = Ground(kArrows, 10);
  arrows->charges = 2;
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  const Lines said = Said();
  EXPECT_TRUE(Printed(said, "GET 10 Arrows"));
  EXPECT_TRUE(Printed(said, "Could not get 6 Arrows (already have 0 of 4)"));
  EXPECT_EQ(Held(kArrows)->count, 4);
  EXPECT_EQ(Held(kArrows)->charges, 7);
  EXPECT_EQ(w.game.GetItemAt(1, 1, 0), arrows);
  EXPECT_EQ(arrows->count, 6);
  // Nothing fits now: the turn passes and the arrows stay.
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  EXPECT_EQ(arrows->count, 6);
  EXPECT_EQ(Held(kArrows)->count, 4);
}

// A light's charges are a word: a lantern of 39000 charges got beside a
// full one of 40000 leaves two lanterns sharing a unit of 39000, not two
// full ones (a thousand charges from nothing).
TEST_F(ItemCommands, GetAddsALightsChargesPastTheSignedRange) {
  CItemDef& lantern = w.IDef(kKey);
  lantern.kind = kItemLight;
  lantern.charges = 40000;
  Held(kKey)->count = 1;
  Held(kKey)->charges = 40000;
  Ground(kKey, 1)->charges = 39000;
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  EXPECT_EQ(Held(kKey)->count, 2);
  EXPECT_EQ(Held(kKey)->charges, 39000);
  // A full one more keeps the partly used unit.
  Ground(kKey, 1)->charges = 40000;
  EXPECT_EQ(Command(&CGame::GetItem), 1);
  EXPECT_EQ(Held(kKey)->count, 3);
  EXPECT_EQ(Held(kKey)->charges, 39000);
}

TEST_F(ItemCommands, DropShowsTheAreaSecurity) {
  struct Case {
    std::uint8_t save, security;
    const char* line;
  };
  const Case cases[] = {
      {1, 0, "Area security: Unsafe"},          {1, 10, "Area security: Extremely unsafe"},
      {1, 90, "Area security: Somewhat safe"},  {1, 101, "Area security: Completely safe"},
      {1, 102, "Area security: Completely unsafe"}, {1, 150, "Area security: WHICH? "},
      {0, 50, "Beware!  Anything dropped here will be lost if you leave!"},
  };
  Held(kGold)->count = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    w.game.mapGameData->save = c.save;
    w.game.mapGameData->security = c.security;
    Answer("");
    EXPECT_EQ(Command(&CGame::Drop), 1);
    const Lines said = Said();
    EXPECT_EQ(Lines(said.begin(), said.begin() + 3), (Lines{"DROP", "0: None", "1: Gold"}));
    ASSERT_GE(said.size(), 5u);
    EXPECT_EQ(said[3].substr(0, std::string(c.line).size()), c.line);
    EXPECT_TRUE(Printed(said, "None!"));
  }
  EXPECT_EQ(Held(kGold)->count, 3);
}

TEST_F(ItemCommands, DropTakesAtMostWhatIsHeldAndMarksItForTheSecurityCheck) {
  Held(kBolts)->count = 3;
  Answer("1");
  Answer("5");
  EXPECT_EQ(Command(&CGame::Drop), 1);
  EXPECT_EQ(Held(kBolts)->count, 0);
  CItem* dropped = w.game.GetItemAt(1, 1, 0);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->count, 3);
  EXPECT_TRUE(dropped->itemFlags & CItem::kSecCheck);
}

TEST_F(ItemCommands, IgniteWithOneLightAsksNothing) {
  CItemDef& torch = w.IDef(kKey);
  torch.kind = kItemLight;
  torch.power = 3;
  torch.charges = 50;
  Held(kKey)->count = 2;
  EXPECT_EQ(Command(&CGame::Ignite), 1);
  EXPECT_TRUE(Printed(Said(), "IGNITE A Iron key"));
  // The turn it took burns the first point.
  EXPECT_EQ(w.game.lightPoints, 49);
  EXPECT_EQ(w.game.lightPower, 3);
  EXPECT_EQ(Held(kKey)->count, 1);
  // Too weak for a map darker than its power.
  w.game.mapGameData->dark = 4;
  EXPECT_EQ(Command(&CGame::Ignite), 1);
  const Lines dark = Said();
  EXPECT_TRUE(Printed(dark, "NO EFFECT!"));
  EXPECT_EQ(Held(kKey)->count, 1);
}

// A light's CHARGES and POWER are counts: one above 32,767 is held at the
// top of the signed light points and power, never read as a light already
// out, so a dark map stays lit.
TEST_F(ItemCommands, IgniteHoldsAGreatLightAtTheTop) {
  const struct {
    int charges, power, pointsAfter, powerAfter;
  } cases[] = {{40000, 40000, 32766, 32767}, {65535, 2, 32766, 2}, {32767, 32767, 32766, 32767}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charges);
    CItemDef& torch = w.IDef(kKey);
    torch.kind = kItemLight;
    torch.power = static_cast<std::uint16_t>(c.power);
    torch.charges = static_cast<std::uint16_t>(c.charges);
    Held(kKey)->count = 1;
    w.game.mapGameData->dark = 2;
    w.game.lightPoints = 0;
    w.game.SetDisplayDark(1);
    ClearCapturedText();
    EXPECT_EQ(Command(&CGame::Ignite), 1);
    const Lines said = Said();
    EXPECT_TRUE(Printed(said, "IGNITE A Iron key"));
    EXPECT_FALSE(Printed(said, "IT'S DARK!"));
    EXPECT_EQ(w.game.lightPoints, c.pointsAfter);  // the turn burnt one
    EXPECT_EQ(w.game.lightPower, c.powerAfter);
    EXPECT_EQ(w.game.dark, 0);
  }
}

TEST_F(ItemCommands, UnreadyWithOnlyAShieldAsksNothing) {
  w.IDef(kBolts).kind = kItemShield;
  Held(kBolts)->count = 1;
  w.game.pc->shield = kBolts;
  Answer("0");
  EXPECT_EQ(Command(&CGame::Ready), 1);
  const Lines said = Said();
  EXPECT_TRUE(Printed(said, "No shield ready."));
  EXPECT_FALSE(Printed(said, "Unready:"));
  EXPECT_EQ(w.game.pc->shield, 0);
}

// Only 0 empties a slot: a negative number names no item, and with the
// scenario's own list texts it is refused like a number past the list, with
// the prompt and no turn.
TEST_F(ItemCommands, ANegativeNumberNamesNoItem) {
  w.IDef(kBolts).kind = kItemShield;
  Held(kBolts)->count = 1;
  w.game.pc->shield = kBolts;
  w.game.strReady.reset(AllocString("Which? "));
  w.game.strWear.reset(AllocString("Which? "));
  w.game.mapJustEntered = 1;  // a world turn would clear it
  Answer("-1");
  EXPECT_EQ(Command(&CGame::Ready), 1);
  EXPECT_EQ(Said(), (Lines{"READY WEAPON:", "Which? -1", "None!", "CMD: "}));
  EXPECT_EQ(w.game.pc->shield, kBolts);
  Answer("-2");
  EXPECT_EQ(Command(&CGame::WearArmor), 1);
  EXPECT_EQ(Said(), (Lines{"WEAR ARMOR:", "Which? -2", "None!", "CMD: "}));
  EXPECT_EQ(w.game.mapJustEntered, 1);
}

TEST_F(ItemCommands, UseFromTheInventoryNeedsAnInventoryScript) {
  CItemDef& charm = w.IDef(kKey);
  charm.kind = kItemScript;
  charm.gScript = 4;
  Held(kKey)->count = 1;
  Answer("1");
  w.game.acceptCommands = 1;
  EXPECT_EQ(w.game.Use(1), 1);
  const Lines said = Said();
  EXPECT_TRUE(Printed(said, "USE-INVENTORY:"));
  EXPECT_TRUE(Printed(said, "You must set this item down before it may be used"));
  EXPECT_EQ(Held(kKey)->count, 1);
}

// A cell with nothing on it answers GET and USE through its tile's effect:
// GET shows the text of a GET effect, USE the text of a USE effect and then
// runs its script on that cell; any other effect, or one with nothing to
// show or run, answers as an empty cell does.
TEST_F(ItemCommands, EmptyCellsAnswerGetAndUseThroughTheirTileEffect) {
  constexpr std::uint16_t kSpotTile = 50;
  auto* spot = new CTile;
  spot->value = 1;
  w.tiles.Add(kSpotTile, spot);
  w.dir.Write("DATA1/script9.dat", "SCRIPT: 2\n10 CM \"The well is dark.\" -NL\n20 GOTO 0\n");
  struct Case {
    const char* name;
    std::uint16_t type;
    const char* message;
    std::uint8_t hasScript;
    Lines get, use;
  };
  const Case cases[] = {
      {"get text", kEffectGet, "Only thorns.", 0, {"GET ", "Only thorns."}, {"USE-EAST-WHAT?"}},
      {"get without text", kEffectGet, nullptr, 0, {"GET WHAT?"}, {"USE-EAST-WHAT?"}},
      {"use text and script", kEffectUse, "An old well.", 1, {"GET WHAT?"},
       {"USE-EAST", "An old well.", "The well is dark."}},
      {"use script only", kEffectUse, nullptr, 1, {"GET WHAT?"}, {"USE-EAST", "The well is dark."}},
      {"use with nothing", kEffectUse, nullptr, 0, {"GET WHAT?"}, {"USE-EAST-WHAT?"}},
      {"another kind", kEffectBoard, "A pier.", 0, {"GET WHAT?"}, {"USE-EAST-WHAT?"}},
  };
  // A hero who lives through the turns that GET and USE spend.
  w.game.PCCreature()->hp = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGEffect effect;
    effect.type = c.type;
    if (c.message) effect.message = MakeText(c.message);
    effect.hasScript = c.hasScript;
    effect.refId = 9;
    w.game.effects = std::make_unique<CVPList>();
    w.game.effects->Init(2);
    w.game.effects->Set(1, &effect);
    // GET looks at the hero's own cell, USE east at the next one.
    w.game.mapTiles[1 + 1 * w.game.mapWidth] = kSpotTile;
    w.game.mapTiles[2 + 1 * w.game.mapWidth] = kSpotTile;
    EXPECT_EQ(Command(&CGame::GetItem), 1);
    Lines got = Said();
    Key(plat::kVkRight);
    w.game.scriptObjX = w.game.scriptObjY = -1;
    w.game.acceptCommands = 1;
    EXPECT_EQ(w.game.Use(0), 1);
    Lines used = Said();
    w.game.effects.reset();
    // The answer comes first; the turn it spends may print after it.
    auto answer = [](Lines lines, std::size_t n) {
      lines.resize(std::min(lines.size(), n));
      return lines;
    };
    EXPECT_EQ(answer(got, c.get.size()), c.get);
    EXPECT_EQ(answer(used, c.use.size()), c.use);
    if (c.hasScript && c.type == kEffectUse) {
      EXPECT_EQ(w.game.scriptObjX, 2);
      EXPECT_EQ(w.game.scriptObjY, 1);
    }
  }
}


// A ground item's own script may delete it or move the hero to another map;
// the command that ran the script then leaves the item alone (under the
// sanitizers a touch of the freed item fails the test).
TEST_F(ItemCommands, AnItemItsOwnScriptTakesAwayIsNotTouchedAfterwards) {
  struct Case {
    const char* name;
    std::uint16_t def, kind;
    bool use;  // USE on the hero's cell, else GET
    const char* script;
    std::uint16_t mapAfter;
  };
  const Case cases[] = {
      {"script item deleted", kKey, kItemScript, true, "RemoveMapObj Item 1 -DELETE", 1},
      {"script item, map left", kKey, kItemScript, true, "Teleport 2 2 2", 2},
      {"container deleted", kChest, kItemContainer, false, "RemoveMapObj Item 1 -DELETE", 1},
      {"container, map left", kChest, kItemContainer, false, "Teleport 2 2 2", 2},
      {"open container deleted", kChest, kItemIContainer, false, "RemoveMapObj Item 1 -DELETE", 1},
      {"open container, map left", kChest, kItemIContainer, false, "Teleport 2 2 2", 2},
  };
  w.game.PCCreature()->hp = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.pcX = 1;
    w.game.pcY = 1;
    w.dir.Write("DATA1/script9.dat", std::string("SCRIPT: 1\n10 ") + c.script + "\n");
    CItemDef& def = w.IDef(c.def);
    def.kind = c.kind;
    def.gScript = 9;
    CItem* item = Ground(c.def, 1);
    ASSERT_EQ(item->listId, 1);
    // Containers run their script before they open.
    item->refType = 3;
    item->refId2 = 9;
    ClearCapturedText();
    w.game.acceptCommands = 1;
    if (c.use) {
      Key(plat::kVkSpace);
      EXPECT_EQ(w.game.Use(0), 1);
    } else {
      EXPECT_EQ(w.game.GetItem(), 1);
    }
    Said();
    EXPECT_EQ(w.game.tileMap->mapId, c.mapAfter);
    if (c.mapAfter == 1) {
      EXPECT_EQ(w.game.items->Get(1), nullptr);
    }
  }
}

}  // namespace
}  // namespace orvel
