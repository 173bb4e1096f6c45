// Talking and offering gold: the NPC's text, its gift once, what a gift or
// an offer gives, the refusals; the direction keys; steal and yell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/b_list.h"
#include "framework/text_facade.h"
#include "platform/platform.h"
#include "rules/direction_input.h"
#include "rules/g_effect.h"
#include "rules/store_entry.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"
#include "world/map_game_data.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"

namespace orvel {
namespace {

using test::KeyFixture;
using test::ThingsWorld;
using namespace test;
using Lines = std::vector<std::string>;

constexpr std::uint16_t kCounterTile = 3;

// The orc stands at (3, 1) with NPC definition 1 and the player at (2, 1);
// a second, silent orc stands at (3, 3), behind the counter at (2, 3) for a
// player at (1, 3).
const char* const kMap = "CLIST: 4\nC: 1 2 3 1 ; 5 1\nC: 2 2 3 3 ; 5 2\nEND\n";

// Input works by queueing: a test lines up its keys with Key, Type or Answer first, and the
// command under test then reads them in that order. Said collects what the command printed.
class People : public KeyFixture {
 protected:
  // The base SetUp goes first. A failed ASSERT here leaves SetUp at once and googletest then skips
  // the test body, though TearDown still runs.
  void SetUp() override {
    KeyFixture::SetUp();
    CGame& g = w.game;
    g.npcDefs = std::make_unique<CVPList>();
    g.npcDefs->Init(4);
    // The list holds a bare pointer, so the object must live until TearDown frees it. The fixture
    // keeps its own copy of the pointer so that a test can add a gift, an offer or a script number
    // before it talks.
    npc = new CNPCDef;
    npc->id = 1;
    npc->SetName("Mira");
    npc->conversation.reset(AllocString("Welcome, traveller."));
    g.npcDefs->Set(1, npc);
    // Without a conversation text this NPC adds nothing after the heading, which is what the
    // counter test expects.
    auto* quiet = new CNPCDef;
    quiet->id = 2;
    quiet->SetName("Bram");
    g.npcDefs->Set(2, quiet);
    w.dir.Write("DATA1/map1.dat", kMap);
    ASSERT_EQ(g.LoadMap(1), 1);
    g.pc->flags = std::make_unique<CBList>();
    // Ten flags cover the numbers the tests use: 5, 6, 7 and 9.
    g.pc->flags->Init(10);
    g.pcX = 2;
    g.pcY = 1;
    // While this is 0, commands return without doing anything, as StealAndYell and the Stats test
    // check.
    g.acceptCommands = 1;
    // The orcs have no behaviour of their own; their turns stay out of these tests.
    g.npcAIOn = 0;
    // GiveResultByType counts on these values: 10 plus a gift of 7 gives 17, which is above the
    // maximum.
    g.pc->creatureDef->maxHP = 10;
    g.PCCreature()->hp = 10;
    // A typed amount is multiplied by this, so an answer of 2 offers 20 gold. Zero switches offers
    // off.
    g.offerPercent = 10;
    // The pointer is kept because the offer test reads the remaining gold through it after each
    // command.
    gold = g.pc->inventory->GetOrCreateItem(kGold, kGold);
    gold->count = 100;
    // Drops whatever the setup printed, so the first Said of a test holds the lines of its own
    // command.
    TakeCapturedLines();
  }
  // FreeContents deletes the definitions, which the list does not do by itself. A gift or offer
  // moved into a definition goes with it.
  void TearDown() override {
    w.game.npcDefs->FreeContents<CNPCDef>();
    KeyFixture::TearDown();
  }
  // The lines a command printed, the prompt after it left out.
  Lines Said() {
    // Finished lines are taken first, then the unfinished one is read, and the clear comes last
    // because it would lose both. Unfinished text other than the prompt becomes the last entry.
    Lines lines = TakeCapturedLines();
    std::string rest = CapturedPartialLine();
    ClearCapturedText();
    if (!rest.empty() && rest != "CMD: ") lines.push_back(rest);
    return lines;
  }
  // Must be called before the command that asks. Empty text queues Return alone, which stands for
  // an empty answer.
  void Answer(const std::string& text) {
    if (!text.empty()) Type(text);
    Key(plat::kVkReturn);
  }
  // Both the lookup and the value must be nonzero, so a flag number outside the list reads as
  // false.
  bool Flag(int n) {
    std::uint8_t v = 0;
    return w.game.pc->flags->Get(n, &v) && v;
  }
  // Looks the creature up by its cell on each call, so it relies on the orc still standing at (3,
  // 1).
  CCreature* Mira() { return w.game.GetCreatureAt(3, 1, 0); }

  ThingsWorld w;
  CNPCDef* npc = nullptr;
  CItem* gold = nullptr;
};

// The first talk gives flag 5, marks the gift done in flag 6 and prints the message. The second
// finds flag 6 set and prints the refusal message instead, while the conversation text comes both
// times.
TEST_F(People, TalkShowsTheTextAndTheGiftOnce) {
  auto gift = std::make_unique<CNPCGive>();
  gift->giveType = kGiveFlag;
  gift->id = 5;
  gift->doneFlag = 6;
  gift->message.reset(AllocString("Here, wear my token."));
  gift->refusalMessage.reset(AllocString("I have nothing more for you."));
  // After the move the local pointer is null, so the gift can be reached through npc->gift alone.
  npc->gift = std::move(gift);
  Key(plat::kVkRight);
  EXPECT_EQ(w.game.Talk(), 1);
  EXPECT_EQ(Said(), (Lines{"TALK -- EAST -- Mira", "Welcome, traveller.", "Here, wear my token."}));
  EXPECT_TRUE(Flag(5));
  EXPECT_TRUE(Flag(6));
  EXPECT_TRUE(Mira()->stateFlags & CCreature::kStateMet);
  // Each Talk uses up one direction key, so the second call needs its own.
  Key(plat::kVkRight);
  EXPECT_EQ(w.game.Talk(), 1);
  EXPECT_EQ(Said(), (Lines{"TALK -- EAST -- Mira", "Welcome, traveller.", "I have nothing more for you."}));
}

TEST_F(People, TalkRefusalsAndTheCounter) {
  // Nobody there costs a turn; Space is refused.
  Key(plat::kVkLeft);
  // The result is 1 for a talk to an empty cell and for the refused key alike; the two differ in
  // the printed line.
  EXPECT_EQ(w.game.Talk(), 1);
  EXPECT_EQ(Said(), (Lines{"TALK -- WEST", "FUNNY, NO RESPONSE!"}));
  Key(plat::kVkSpace);
  EXPECT_EQ(w.game.Talk(), 1);
  EXPECT_EQ(Said(), (Lines{"TALK -- NOT HERE!"}));
  // A hostile NPC answers only with COMBATTALK; a bad reputation is ignored
  // only with NOCHECKREP.
  Mira()->aiMode = kAIHostile;
  Key(plat::kVkRight);
  w.game.Talk();
  EXPECT_EQ(Said(), (Lines{"TALK -- EAST -- Mira", "No response"}));
  // Value 2 gets past the hostile check, since the orc is still hostile but the reply is no longer
  // "No response". The reputation of -1 then stops the talk, so both checks have to pass.
  npc->npcFlags = 2;
  w.game.mapGameData->pcRep = -1;
  Key(plat::kVkRight);
  w.game.Talk();
  EXPECT_EQ(Said(), (Lines{"TALK -- EAST -- Mira", "You are ignored!"}));
  // Value 3 keeps the bit from before and adds bit 1, which lifts the reputation check as well, so
  // the text appears.
  npc->npcFlags = 3;
  Key(plat::kVkRight);
  w.game.Talk();
  EXPECT_EQ(Said(), (Lines{"TALK -- EAST -- Mira", "Welcome, traveller."}));

  // Across a counter tile the creature behind it answers.
  w.game.mapGameData->pcRep = 0;
  // The counter needs three matching pieces: cell (2, 3) holds tile 3, tile 3 has value 1, and
  // entry 1 of the effects has type 2.
  auto* counterTile = new CTile;
  counterTile->value = 1;
  w.tiles.Add(kCounterTile, counterTile);
  w.game.effects = std::make_unique<CVPList>();
  w.game.effects->Init(2);
  // This effect lives on the stack and the list stores its address, so the list has to be dropped
  // before the test returns.
  CGEffect counter;
  counter.type = 2;
  w.game.effects->Set(1, &counter);
  // Cells are stored row by row, so (x, y) is at x + y * mapWidth; here x is 2 and y is 3.
  w.game.mapTiles[2 + 3 * w.game.mapWidth] = kCounterTile;
  // From (1, 3) the Right key points at the counter in (2, 3), and the creature one cell further,
  // in (3, 3), is the one that answers.
  w.game.pcX = 1;
  w.game.pcY = 3;
  Key(plat::kVkRight);
  w.game.Talk();
  Lines said = Said();
  // Reset while the effect is still alive, after the talk that needed it.
  w.game.effects.reset();
  EXPECT_EQ(said, (Lines{"TALK -- EAST -- Bram"}));
}

// The test writes no script 7. The failure returns 0, does not fall back to the conversation text,
// and leaves no creature attached to the script state.
TEST_F(People, ConversationScriptFailsWithoutTheScript) {
  npc->cConv = 7;
  EXPECT_EQ(w.game.TalkToNPC(Mira()), 0);
  EXPECT_EQ(Said(), (Lines{"ERROR (RunScript): Could not load script 7"}));
  EXPECT_EQ(w.game.scriptCreature, nullptr);
}

// TalkToNPC is called directly, so no direction key is queued and no TALK heading is printed.
TEST_F(People, ConversationScriptRunsAsAConversation) {
  npc->cConv = 8;
  // Tag 10 jumps to tag 40 when the script runs as a conversation. If the type were not set, tag
  // 20 would print "not a talk" and the comparison would fail. -CREATURE becomes the NPC's name,
  // Mira.
  w.dir.Write("DATA1/script8.dat",
              "SCRIPT: 5\n10 CheckScriptType CONV 40\n20 M \"not a talk\"\n30 GOTO 0\n40 CM \"talking to \" -CREATURE -NL\n");
  EXPECT_EQ(w.game.TalkToNPC(Mira()), 1);
  EXPECT_EQ(Said(), (Lines{"talking to Mira"}));
  // The type and the creature are cleared after the run, so a later script does not start as a
  // conversation with Mira.
  EXPECT_EQ(w.game.scriptType, 0);
  EXPECT_EQ(w.game.scriptCreature, nullptr);
}

TEST_F(People, OfferGoldAcceptedRefusedAndOnce) {
  auto offer = std::make_unique<CNPCOffer>();
  offer->giveType = kGiveItem;
  offer->id = kKey;
  offer->amount = 1;
  // Compared with the gold, not with the typed number: 1 means 10 gold and falls short, 2 means 20
  // and just reaches it.
  offer->minimumGold = 20;
  // Without this flag the offer is refused, yet the gold is still taken: the second case goes from
  // 90 to 70.
  offer->requiredFlag = 5;
  // Set when the offer is accepted. After that the same 20 gold earns plain thanks and no second
  // key.
  offer->doneFlag = 7;
  offer->acceptMessage.reset(AllocString("Take this key."));
  offer->refuseMessage.reset(AllocString("Come back with my token."));
  npc->offer = std::move(offer);
  struct Case {
    const char* typed;
    bool token;
    Lines said;
    int goldLeft;
  };
  // The order matters, because gold and flag 7 carry over from case to case: 100, 90, 70, then 50
  // and 30. The huge amounts test the multiplication: 429496730 * 10 is 4294967300, which wraps to
  // 4 in 32 bits and would look affordable with 70 gold.
  const Case cases[] = {
      {"1", false, {"How much (*10)? 1", "Thank you very much!"}, 90},      // below the minimum
      {"2", false, {"How much (*10)? 2", "Come back with my token."}, 70},  // no token
      {"", true, {"How much (*10)? "}, 70},                                // nothing offered
      {"0", true, {"How much (*10)? 0"}, 70},
      {"-3", true, {"How much (*10)? -3"}, 70},
      {"9", true, {"How much (*10)? 9", "You don't have that much!"}, 70},
      {"2000000000", true, {"How much (*10)? 2000000000", "You don't have that much!"}, 70},
      {"429496730", true, {"How much (*10)? 429496730", "You don't have that much!"}, 70},
      {"2", true, {"How much (*10)? 2", "Take this key."}, 50},
      {"2", true, {"How much (*10)? 2", "Thank you very much!"}, 30},  // once only
  };
  for (const Case& c : cases) {
    // The token is set or cleared for each case, but flag 7 is left alone so that the last case
    // finds the offer already used.
    w.game.pc->flags->Set(5, c.token ? 1 : 0);
    // The direction is asked for before the amount, so its key has to be queued first.
    Key(plat::kVkRight);
    Answer(c.typed);
    EXPECT_EQ(w.game.OfferGold(), 1) << c.typed;
    // This heading shows the creature's own name, Orc, where Talk shows the NPC name, Mira.
    Lines want{"OFFER GOLD DIRECT-EAST -- Orc"};
    want.insert(want.end(), c.said.begin(), c.said.end());
    EXPECT_EQ(Said(), want) << c.typed;
    EXPECT_EQ(gold->count, c.goldLeft) << c.typed;
  }
  // Two offers reached the minimum with the token present, but just one key was handed over.
  EXPECT_EQ(w.game.pc->inventory->GetCount(kKey), 1);
  EXPECT_TRUE(Flag(7));
  // Nobody there, or no offers in this scenario.
  Key(plat::kVkLeft);
  w.game.OfferGold();
  EXPECT_EQ(Said(), (Lines{"OFFER GOLD DIRECT-WEST", "OFFER TO WHOM?"}));
  // No key is queued here: with offers off the command must return before it asks for a direction.
  w.game.offerPercent = 0;
  EXPECT_EQ(w.game.OfferGold(), 1);
  EXPECT_EQ(Said(), Lines{});
}

TEST_F(People, GiveResultByType) {
  CPC& pc = *w.game.pc;
  // Starts at 3 so that the gift of -5 would reach -2 and the lower limit of 1 has to act.
  pc.attributes[kSTR] = 3;
  struct Case {
    std::uint16_t type, id;
    int amount, result;
  };
  // The unknown type 9 comes last, so its error is the last captured line. It is also the one case
  // that returns 0.
  const Case cases[] = {{kGiveNone, 0, 0, 1}, {kGiveItem, kArrows, 4, 1}, {kGiveXHP, 0, 7, 1},
                        {kGiveFlag, 9, 1, 1}, {kGiveAttrib, kSTR, -5, 1}, {kGiveVehicle, kSkiff, 1, 1},
                        {9, 1, 1, 0}};
  for (const Case& c : cases) {
    CStoreEntry t;
    t.type = c.type;
    t.id = c.id;
    t.amount = c.amount;
    EXPECT_EQ(w.game.GiveResult(&t), c.result) << c.type;
  }
  EXPECT_EQ(pc.inventory->GetCount(kArrows), 4);
  EXPECT_EQ(w.game.PCCreature()->hp, 17);  // no cap at the maximum
  EXPECT_TRUE(Flag(9));
  EXPECT_EQ(pc.attributes[kSTR], 1);  // never below 1
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(pc.vehicle, nullptr);
  EXPECT_EQ(pc.vehicle->defId, kSkiff);
  EXPECT_EQ(w.game.needRedraw, 1);
  Lines said = Said();
  // Fatal as well, since back() on an empty vector is undefined.
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "ERROR: Item undefined");
}

// A negative amount of this type takes hit points: 20 - 60 leaves the player below zero. The death
// happens inside Talk, so its pause key must be queued beforehand, after the direction key.
TEST_F(People, AGiftThatTakesHitPointsKillsThePlayer) {
  auto gift = std::make_unique<CNPCGive>();
  gift->giveType = kGiveXHP;
  gift->amount = -60;
  npc->gift = std::move(gift);
  CCreature* me = w.game.PCCreature();
  me->hp = 20;
  Key(plat::kVkRight);
  Key(plat::kVkSpace);  // the death's key pause
  EXPECT_EQ(w.game.Talk(), 1);
  EXPECT_LE(me->hp, 0);
  EXPECT_EQ(w.game.acceptCommands, 0);
}

TEST_F(People, StealAndYell) {
  EXPECT_EQ(w.game.Steal(), 1);
  EXPECT_EQ(Said(), (Lines{"STEAL [NYI]"}));
  // Without a yell script one typed line is read and dropped.
  Answer("HELLO");
  EXPECT_EQ(w.game.Yell(), 1);
  EXPECT_EQ(Said(), (Lines{"YELL WHAT?", "HELLO"}));
  // Nothing is queued for these calls, so with commands off Yell must return before it reads a
  // line.
  w.game.acceptCommands = 0;
  EXPECT_EQ(w.game.Steal(), 1);
  EXPECT_EQ(w.game.Yell(), 1);
  EXPECT_EQ(Said(), Lines{});
}

// Once script-yell.dat exists, Yell runs it instead of reading a typed line, so no answer is
// queued. The script's failure becomes the result 0, and the reported line counts from 0, not by
// its tag.
TEST_F(People, AFailingYellScriptPrintsOnlyItsOwnLines) {
  w.dir.Write("DATA1/script-yell.dat", "SCRIPT: 1\n1 CMessage -SHM\n");
  EXPECT_EQ(w.game.Yell(), 0);
  EXPECT_EQ(Said(), (Lines{"YELL WHAT?", "SCRIPT ERROR (CMessage -SHM): Argument underrun", "SCRIPT ERROR: Line 0"}));
}

// Facing runs 0 north, 1 east, 2 south, 3 west, with y growing southwards. Turning right from west
// gives north, (0, -1), and so does stepping back while facing south.
TEST(DirectionKeys, RelativeToTheFacing) {
  struct Case {
    int key;
    unsigned char facing;
    int dx, dy, cancel;
    const char* word;
  };
  const Case cases[] = {
      {plat::kVkUp, 0, 0, -1, 0, "AHEAD"},   {plat::kVkUp, 1, 1, 0, 0, "AHEAD"},
      {plat::kVkLeft, 0, -1, 0, 0, "LEFT"},  {plat::kVkRight, 3, 0, -1, 0, "RIGHT"},
      {plat::kVkDown, 2, 0, -1, 0, "BEHIND"}, {plat::kVkSpace, 1, 0, 0, 0, "HERE"},
      {'X', 0, 0, 0, 1, ""},
  };
  for (const Case& c : cases) {
    ClearCapturedText();
    // No case expects 9, so an output the function failed to write would show up, even for the
    // cancel key, which must write zeros.
    int dx = 9, dy = 9, cancel = 9;
    EXPECT_EQ(KeyToRelDirection(&dx, &dy, &cancel, c.key, c.facing), 1);
    EXPECT_EQ(dx, c.dx) << c.word;
    EXPECT_EQ(dy, c.dy) << c.word;
    EXPECT_EQ(cancel, c.cancel) << c.word;
    // A cancel prints a finished line, while a direction word stays unfinished so that the command
    // can go on in the same line.
    if (c.cancel) EXPECT_EQ(TakeCapturedLines(), Lines{"NOTHING!"});
    else EXPECT_EQ(CapturedPartialLine(), c.word);
  }
  ClearCapturedText();
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

// Each value is chosen to be recognisable in its line, and the whole listing is compared at once,
// so a change in order, spacing or wording fails here.
TEST(StatsList, EveryLineOfTheListing) {
  ThingsWorld w;
  CGame& g = w.game;
  CPC& pc = *g.pc;
  CCreatureDef& d = *pc.creatureDef;
  d.SetName("Tester");
  d.maxHP = 12;
  d.ac = 4;
  d.ab = 2;
  d.dmgCount = 1;
  d.dmgSides = 6;
  d.dmgBonus = 1;
  d.range = 3;
  d.saveRef = 5;
  d.saveFort = 6;
  d.saveWill = 7;
  g.PCCreature()->hp = 9;
  g.PCCreature()->poison = 2;
  pc.level = 2;
  pc.xp = 150;
  const std::int16_t attributes[] = {10, 11, 12, 13, 14, 15};
  std::copy(std::begin(attributes), std::end(attributes), pc.attributes);
  pc.sp = 3;
  pc.maxSP = 8;
  g.encumbranceOn = 1;
  // Weights are held in thousandths of the printed unit: 2500 shows as 2.5 and 40000 as 40.
  pc.weight = 2500;
  pc.capacity = 40000;
  // This flag is what adds "(2H)" after the weapon's name.
  w.IDef(kArrows).itemFlags |= CItemDef::kFlagTwoHanded;
  pc.weapon = kArrows;  // any item shows as the weapon by its name
  pc.ammo = kBolts;
  pc.inventory->GetOrCreateItem(kBolts, kBolts)->count = 12;
  // Boarding must succeed because the next line uses pc.vehicle. Of the 30/40 in the listing, the
  // 30 is set below.
  ASSERT_EQ(g.BoardVehicle(g.CreateVehicle(kShip)), 1);
  pc.vehicle->hp = 30;
  pc.vehicleAC = -1;
  pc.pointMods = std::make_unique<CPointCounterModList>();
  CPointCounterMod* mod = pc.pointMods->AddAfter(nullptr);
  mod->type = 2;
  mod->points = 4;
  mod->useMax = 1;
  // A type without a name is still listed, as UNDEF with zeros.
  pc.pointMods->AddAfter(mod)->type = 99;
  pc.resistances = std::make_unique<CPCResList>();
  // The pool gets no line of its own. The entry that points to it prints its amount of 2 and then
  // the pool's 20; the entry without a pool prints 1 and then its own 5.
  CPCResEntry* pool = pc.resistances->AddHead();
  pool->kind = kPCResPPool;
  pool->amount = 20;
  CPCResEntry* pdef = pc.resistances->AddAfter(pool);
  pdef->kind = kPCResPDef;
  pdef->resId = 3;
  pdef->chance = 50;
  pdef->amount = 2;
  pdef->pool = pool;
  CPCResEntry* own = pc.resistances->AddAfter(pdef);
  own->kind = kPCResPDef;
  own->resId = 4;
  own->chance = 100;
  own->amount = 5;
  TakeCapturedLines();
  EXPECT_EQ(g.StatsList(), 1);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"Stats:",
                                        "",
                                        "Name: Tester",
                                        "Class: None",
                                        "Race: None",
                                        "Gender: None",
                                        "Condition: POISONED ",
                                        "HP: 9/12",
                                        "LVL and XP: 2 150",
                                        "Attributes: 10 11 12 13 14 15",
                                        "AC: 4  Attack: 2 (1d6+1)",
                                        "Range: 3  Delay: 0",
                                        "Saves: 5 6 7",
                                        "SP: 3/8",
                                        "Weight: 2.5/40",
                                        "Weapon: Arrows (2H)",
                                        "Ammo: Bolts (12)",
                                        "Armor: Skin",
                                        "Vehicle: Ship",
                                        "VHP: 30/40  ",
                                        "Point modifiers:",
                                        " Type: AC  Points: 4  Use Max: 1",
                                        " Type: UNDEF  Points: 0  Use Max: 0",
                                        "Charge-based resistances:",
                                        " Type: 3  Chance: 50  Points: 2 20 (pool)",
                                        " Type: 4  Chance: 100  Points: 1 5",
                                        ""}));
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

class ObjectState : public KeyFixture {};

TEST_F(ObjectState, ChoiceSetAndRepeat) {
  ThingsWorld w;
  CGame& g = w.game;
  g.displayOn = 0;
  struct Case {
    int mode, kind, key;
    Lines said;
    int kindAfter;
  };
  // The cases share one stored kind. Mode 0 shows it again, mode 2 sets it from the argument, and
  // mode 1 asks for a key. An unknown kind such as 9 becomes 2, NOT MET, while an unknown key
  // leaves the stored 5 in place.
  const Case cases[] = {
      {0, 0, 0, {"SHOW OBJECT STATE - NOT MET"}, 2},
      {2, 6, 0, {"SHOW OBJECT STATE - ALLIES"}, 6},
      {0, 0, 0, {"SHOW OBJECT STATE - ALLIES"}, 6},
      {2, 5, 0, {"SHOW OBJECT STATE - DELAYED"}, 5},
      {1, 0, 'X', {"SHOW OBJECT STATE", "M: Not met creatures", "A: Non-attacking creatures",
                   "H: HP of wounded creatures", "> NONE!"}, 5},  // the kind is kept
      {1, 0, 'H', {"SHOW OBJECT STATE", "M: Not met creatures", "A: Non-attacking creatures",
                   "H: HP of wounded creatures", "> HP"}, 4},
      {2, 9, 0, {"SHOW OBJECT STATE - NOT MET"}, 2},
  };
  for (const Case& c : cases) {
    // Only the menu cases read a key, and one left in the queue would be taken by a later case.
    if (c.key) Key(static_cast<std::uint32_t>(c.key));
    EXPECT_EQ(g.ShowObjectState(c.mode, c.kind), 1);
    EXPECT_EQ(TakeCapturedLines(), c.said) << c.mode << " " << c.kind;
    ClearCapturedText();
    EXPECT_EQ(g.objectStateKind, c.kindAfter);
  }
}

}  // namespace
}  // namespace orvel

namespace orvel {
namespace {

TEST(Stats, AnUnknownLayoutFailsAndNothingHappensWhileCommandsAreOff) {
  ThingsWorld w;
  w.game.stats = 2;
  w.game.acceptCommands = 1;
  EXPECT_EQ(w.game.Stats(), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (Stats): Invalid type 2"});
  // A dead player (or any time commands are off): no page, no line.
  w.game.acceptCommands = 0;
  // The layout is still the invalid 2, so a result of 1 without an error shows that acceptCommands
  // is checked before the layout.
  EXPECT_EQ(w.game.Stats(), 1);
  EXPECT_EQ(TakeCapturedLines(), Lines{});
  EXPECT_EQ(CapturedPartialLine(), "");
}

}  // namespace
}  // namespace orvel
