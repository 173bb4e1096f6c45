// Stores: the question filler, prices, stores.dat, buying with credit,
// selling and its refusals, repairs (partial, capped, filtered).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vpt_list.h"
#include "platform/platform.h"
#include "rules/store_text.h"
#include "rules/stores.h"
#include "tests/framework/key_fixture.h"
#include "tests/rules/things_world.h"

namespace orvel {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// A conversion is filled when its kind matches the next unused argument; otherwise it stays in the
// text and the argument waits. In "100%% %d %s" the name is next, so %d stays and %s still takes
// Rope. In "%s%d%d%d" the arguments run out, and the last %d is left as it stands.
TEST(StoreText, FillsOnlyTheGivenConversionsInOrder) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"%s costs %d (%d)", "Rope costs 94 (1)"},
      {"%n %s%s", "%n Rope%s"},
      {"100%% %d %s", "100% %d Rope"},  // a number cannot stand where the name comes first
      {"%5d %x %", "%5d %x %"},
      {"%s%d%d%d", "Rope941%d"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FillStoreText(c.text, {StoreTextArg::Text("Rope"), StoreTextArg::Number(94), StoreTextArg::Number(1)}),
              c.expected)
        << c.text;
  EXPECT_EQ(FillStoreText("Cost: %d, pay? ", {StoreTextArg::Number(-7)}), "Cost: -7, pay? ");
  EXPECT_EQ(FillStoreText(nullptr, {}), "");
}

// The factor is 1 - x * 0.005, with x the mean of CHA and INT plus pcAttribMod: (12 + 14) / 2 = 13
// gives 0.935, and a modifier of 2 makes x 15 and the factor 0.925. An argument of 50 halves the
// 13 to 6.5.
TEST(StorePrices, FactorAndFormulas) {
  ThingsWorld w;
  w.game.pc->attributes[kCHA] = 12;
  w.game.pc->attributes[kINT] = 14;
  EXPECT_FLOAT_EQ(w.game.GetPriceFactor(0), 0.935f);
  EXPECT_FLOAT_EQ(w.game.GetPriceFactor(50), 1.0f - 6.5f * 0.005f);
  w.game.pcAttribMod = 2;
  EXPECT_FLOAT_EQ(w.game.GetPriceFactor(0), 0.925f);

  constexpr int kBuy = CGStore::kModeBuy, kSell = CGStore::kModeSell;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t base;
    float priceMod;
    std::uint8_t usePriceMod, sellPercent;
    int mode;
    float factor;
    std::int32_t expected;
  } cases[] = {
      {100, 1.0f, 1, 0, kBuy, 0.935f, 94},     // 93.5 rounds up
      {100, 1.0f, 1, 50, kSell, 0.935f, 53},   // 100 / (2 x 0.935)
      {1, 1.0f, 1, 0, kBuy, 0.4f, 1},          // never below 1
      {1, 1.0f, 1, 50, kSell, 0.935f, 1},
      {0, 1.0f, 1, 0, kBuy, 0.4f, 0},
      {100, 2.0f, 0, 0, kBuy, 0.5f, 200},      // the player's factor unused
      {2000000000, 4.0f, 1, 0, kBuy, 1.0f, kMax},  // held in range
      {100, 1.0f, 1, 0, kSell, 0.935f, 1},     // a store that does not buy
  };
  // Buying multiplies by the factor and selling divides by it, so a factor below 1 helps the
  // player both ways. A base of 1 at 0.4 would round to 0 and is raised to 1, while a base of 0
  // stays free.
  for (const Case& c : cases) {
    CGStore s;
    s.priceMod = c.priceMod;
    s.usePriceMod = c.usePriceMod;
    s.sellPercent = c.sellPercent;
    EXPECT_EQ(s.GetPrice(c.base, c.factor, c.mode), c.expected) << c.base << " mode " << c.mode;
  }
  CRepairStore r;
  r.costPerPoint = 2;
  // 60 points at 2 each times 0.935 is 112.2, which rounds to 112. The floor of 1 holds here as
  // well, but zero points cost nothing.
  EXPECT_EQ(r.GetPrice(60, 0.935f), 112);
  EXPECT_EQ(r.GetPrice(0, 0.935f), 0);
  r.costPerPoint = 1;
  EXPECT_EQ(r.GetPrice(1, 0.4f), 1);
}

// Loading is all or nothing: one bad line gives 0 and leaves the caller's pointer null, even when
// a valid STORE: line came before it. An unknown keyword such as FOO: is passed over instead.
TEST(StoreDefs, LoadsOrRefuses) {
  TempDir dir;
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"STORE: 1 2\n", 0},                                    // before LIST:
      {"LIST: 2\nE: ITEM 1 5 1 \"Rope\"\n", 0},               // before any store
      {"LIST: 2\nSTORE: 3 1\n", 0},                           // id outside 1..n
      {"LIST: 2\nSTORE: 0 1\n", 0},
      {"LIST: 2\nSTORE: 1 1\nE: ITEM 1 5 1\nE: ITEM 2 5 1\n", 0},  // full
      {"LIST: 2\nREPSTORE: 1 2\nTYPES: 0\n", 0},
      {"LIST: 70000\n", 0},
      {"LIST: -1\n", 0},
      {"LIST: 2\nSTORE: 1 40000\n", 0},
      {"LIST: 2\nSTORE: 1\n", 0},
      {"LIST: 2\nSTORE: 1 1\nSTORE: 1 2\nE: ITEM 1 5 1\nE: ITEM 2 5 1\n", 1},  // the second replaces the first
      {"LIST: 1\nFOO: bar\nSTORE: 1 1\nPRICEMOD: 3\n", 1},
  };
  for (const Case& c : cases) {
    dir.Write("stores.dat", c.text);
    CVPTList* list = nullptr;
    EXPECT_EQ(LoadStoreDefs(&list, "stores.dat"), c.expected) << c.text;
    EXPECT_EQ(list != nullptr, c.expected == 1) << c.text;
    // A refused case passes null here, so FreeStoreList has to accept it. After a successful load
    // the list belongs to the caller, who must free it.
    FreeStoreList(list);
  }
  CVPTList* list = nullptr;
  EXPECT_EQ(LoadStoreDefs(&list, "missing.dat"), 0);
}

// DEF-USECREDIT comes before the stores and sets their default, which is why store 2 has credit
// without a USECREDIT line. Later keywords apply to the store opened last, so the PRICEMOD after
// REPSTORE gives store 3 its 0.5 and leaves store 2 at 1.5.
TEST(StoreDefs, ReadsEveryKeyword) {
  TempDir dir;
  dir.Write("stores.dat",
            "QUILLBARROW977 DATA V1\n# shops\nLIST: 3\nDEF-USECREDIT: 1\n"
            "STORE: 2 3 1.5\nUSEPRICEMOD: 0\nSELL: 40\nPROMPT: 0 1\nCLASS: 4 \"Guild only\" \"ignored\"\n"
            "RACE: 2 \"Elves only\"\nEMESSAGE: \"Bye\"\nYMESSAGE: \"Ta\"\nNMESSAGE: \"No?\"\nMPROMPT: \"Menu\"\n"
            "VPROMPT: \"%s for %d?\"\nLHEADER: \"Goods\"\nSELLHEADER: \"Buying\"\n"
            "E: FLAG 7 30 1 \"Oath\" \"Sworn.\"\nE: 1 3 12 5 \"Arrows\"\n"
            "REPSTORE: 3 4\nPRICEMOD: 0.5\nMAXP: 90\nMINP: 300\nTYPES: 2 1 5\nVERIFYM: \"Pay %d?\"\n");
  CVPTList* list = nullptr;
  ASSERT_EQ(LoadStoreDefs(&list, "stores.dat"), 1);
  // Goods and repair stores share one list, and the type tag tells them apart. It is asserted
  // before the cast because reading the wrong kind through the pointer would be undefined.
  ASSERT_EQ(list->GetType(2), kStoreGoods);
  const auto& s = *static_cast<CGStore*>(list->Get(2));
  EXPECT_EQ(s.Capacity(), 3);
  EXPECT_FLOAT_EQ(s.priceMod, 1.5f);
  EXPECT_EQ(s.useCredit, 1);
  EXPECT_EQ(s.usePriceMod, 0);
  EXPECT_EQ(s.sellPercent, 40);
  EXPECT_EQ(s.choose, 0);
  EXPECT_EQ(s.verify, 1);
  EXPECT_EQ(s.askAmount, 0);  // kept
  EXPECT_EQ(s.classReq, 4);
  EXPECT_STREQ(s.classText.get(), "Guild only");
  EXPECT_EQ(s.raceReq, 2);
  EXPECT_STREQ(s.sellHeader.get(), "Buying");
  EXPECT_STREQ(s.verifyFormat.get(), "%s for %d?");
  ASSERT_NE(s.Entry(2), nullptr);
  EXPECT_EQ(s.Entry(1)->type, kGiveFlag);
  EXPECT_STREQ(s.Entry(1)->message.get(), "Sworn.");
  // The type of an entry may be a number instead of a word: "E: 1" means the same as "E: ITEM".
  EXPECT_EQ(s.Entry(2)->type, kGiveItem);
  EXPECT_EQ(s.Entry(2)->price, 12);
  EXPECT_EQ(s.Entry(2)->message, nullptr);
  // The store has room for three entries and the file fills two; an unfilled slot reads as null.
  EXPECT_EQ(s.Entry(3), nullptr);
  ASSERT_EQ(list->GetType(3), kStoreRepair);
  const auto& r = *static_cast<CRepairStore*>(list->Get(3));
  EXPECT_EQ(r.costPerPoint, 4);
  EXPECT_FLOAT_EQ(r.priceMod, 0.5f);
  EXPECT_EQ(r.maxPercent, 90);
  // MINP: 300 is not refused but cut to eight bits: 300 - 256 = 44.
  EXPECT_EQ(r.minPercent, 44);  // low byte
  // The first value of TYPES is a count, so "2 1 5" holds the two types 1 and 5.
  ASSERT_NE(r.types, nullptr);
  EXPECT_TRUE(r.types->Contains(5));
  EXPECT_STREQ(r.verifyText.get(), "Pay %d?");
  FreeStoreList(list);
}

// A game with one store list from text; the player stands at (1, 1) with
// gold, CHA and INT 10 (factor 0.95).
class Stores : public KeyFixture {
 protected:
  void SetUp() override {
    KeyFixture::SetUp();
    w.dir.Write("DATA1/map1.dat", "");
    ASSERT_EQ(w.game.LoadMap(1), 1);
    w.game.pcX = 1;
    w.game.pcY = 1;
    w.game.pc->attributes[kCHA] = 10;
    w.game.pc->attributes[kINT] = 10;
    // The tests set and read the gold through this pointer, also after a purchase has spent it
    // down to 0, so the item must stay in the inventory at a count of 0.
    gold = w.game.pc->inventory->GetOrCreateItem(kGold, kGold);
    gold->count = 30;
    TakeCapturedLines();
  }
  // Replaces the game's stores with those in the text, whose ids may run from 1 to 3. A failed
  // ASSERT leaves only this helper, so the calling test would go on with the stores it had before.
  void UseStores(const std::string& text) {
    w.dir.Write("stores.dat", "LIST: 3\n" + text);
    CVPTList* list = nullptr;
    ASSERT_EQ(LoadStoreDefs(&list, "stores.dat"), 1);
    // release() empties the game's pointer before the old list is freed, so the reset below cannot
    // free it a second time.
    FreeStoreList(w.game.stores.release());
    w.game.stores.reset(list);
  }
  // Queues a typed answer and its Return. It must come before the DoStore call that reads it,
  // since DoStore asks and answers within one call. An empty text queues Return alone.
  void Answer(const std::string& text) {
    if (!text.empty()) Type(text);
    Key(plat::kVkReturn);
  }
  // Returns the finished lines plus a last one that was never ended, such as the "? " of a
  // question left unanswered. The clear afterwards keeps that remainder from running into the next
  // visit's first line.
  Lines Said() {
    Lines lines = TakeCapturedLines();
    std::string rest = CapturedPartialLine();
    ClearCapturedText();
    if (!rest.empty()) lines.push_back(rest);
    return lines;
  }
  std::int32_t Count(std::uint16_t id) { return w.game.pc->inventory->GetCount(id); }

  ThingsWorld w;
  CItem* gold = nullptr;
  // The creature whose credit a USECREDIT store reads and changes. Tests that need no credit pass
  // null to DoStore instead.
  CCreature keeper;
};

// Credit is used up before gold is touched: of the price of 45 the keeper already holds 20, so 25
// of the 30 gold go and 5 remain.
TEST_F(Stores, CreditPaysFirst) {
  UseStores("STORE: 1 1\nUSEPRICEMOD: 0\nUSECREDIT: 1\nE: ITEM 6 45 1 \"Key\"\n");
  keeper.credit = 20;
  Answer("1");
  EXPECT_EQ(w.game.DoStore(1, &keeper, 1), 1);
  EXPECT_EQ(Said(), (Lines{"1: 1 Key for 45", "Credit: 20", "? 1", "You have already paid 20 of 45"}));
  EXPECT_EQ(keeper.credit, 0);
  EXPECT_EQ(gold->count, 5);
  EXPECT_EQ(Count(kKey), 1);
}

// Agreeing to pay part hands over all 30 gold as credit but no goods. The second visit, left with
// an empty answer, shows that the credit outlasts the first.
TEST_F(Stores, PartPaymentBecomesCredit) {
  UseStores("STORE: 1 1\nUSEPRICEMOD: 0\nUSECREDIT: 1\nE: ITEM 6 60 1 \"Key\"\n");
  Answer("1");
  Key('Y');
  EXPECT_EQ(w.game.DoStore(1, &keeper, 1), 1);
  EXPECT_EQ(Said(), (Lines{"1: 1 Key for 60", "? 1", "You don't have that much! (costs 60, you have 30)",
                           "Would you like to pay for some of that now? YES"}));
  EXPECT_EQ(keeper.credit, 30);
  EXPECT_EQ(gold->count, 0);
  EXPECT_EQ(Count(kKey), 0);
  Answer("");
  EXPECT_EQ(w.game.DoStore(1, &keeper, 1), 1);
  EXPECT_EQ(Said(), (Lines{"1: 1 Key for 60", "Credit: 30", "? "}));
}

// The credit has one limit for every reader: a store takes no more into it
// than Pay and Check CREDIT read, so 40,000 gold paid in is neither lost to
// the keeper's scripts nor taken from the player beyond that limit.
TEST_F(Stores, PartPaymentStopsAtTheCreditsLimit) {
  UseStores("STORE: 1 1\nUSEPRICEMOD: 0\nUSECREDIT: 1\nE: ITEM 6 50000 1 \"Key\"\n");
  gold->count = 40000;
  Answer("1");
  Key('Y');
  EXPECT_EQ(w.game.DoStore(1, &keeper, 1), 1);
  EXPECT_EQ(keeper.credit, 32767);
  EXPECT_EQ(gold->count, 40000 - 32767);
  // Drops the store's own text, so that RunLines returns what the script prints and nothing else.
  Said();
  w.game.scriptCreature = &keeper;
  EXPECT_EQ(w.RunLines("10 Check CREDIT == 32767 30\n20 M lost\n30 M kept\n"), (Lines{"kept"}));
  // The fixture destroys keeper before w, so the game must not be left pointing at it.
  w.game.scriptCreature = nullptr;
  // The next visit counts all of it.
  Answer("");
  EXPECT_EQ(w.game.DoStore(1, &keeper, 1), 1);
  EXPECT_EQ(Said(), (Lines{"1: 1 Key for 50000", "Credit: 32767", "? "}));
  // A saved CREDIT: 65535 reads as -1, which Pay counts as none: so does the store.
  keeper.credit = static_cast<std::int16_t>(-1);
  Answer("");
  EXPECT_EQ(w.game.DoStore(1, &keeper, 1), 1);
  EXPECT_EQ(Said(), (Lines{"1: 1 Key for 50000", "? "}));
}

// EMESSAGE ends a visit where no valid entry or amount was given, NMESSAGE one where the player
// said no. An amount of 300,000,000 at 10 each is 3,000,000,000, above the 2,147,483,647 a price
// can hold, and ends like a bad amount.
TEST_F(Stores, BuyingRefusalsKeepTheGold) {
  UseStores("STORE: 1 2\nUSEPRICEMOD: 0\nPROMPT: 1 1 1\nVPROMPT: \"%s %d %d?\"\nEMESSAGE: \"Bye\"\n"
            "NMESSAGE: \"Pity\"\nE: ITEM 6 10 1 \"Key\"\n");
  struct Case {
    std::vector<std::string> typed;
    Lines tail;
  } cases[] = {
      {{""}, {"? ", "Bye"}},
      {{"2"}, {"? 2", "Bye"}},  // an empty slot
      {{"9"}, {"? 9", "Bye"}},
      {{"1", "0"}, {"How many? 0", "Bye"}},
      {{"1", "-3"}, {"How many? -3", "Bye"}},
      {{"1", "300000000"}, {"How many? 300000000", "Bye"}},  // 3e9 passes the 32-bit range
      {{"1", "4", "N"}, {"Key 40 1?NO", "Pity"}},
      {{"1", "4", "Y"}, {"Key 40 1?YES", "You don't have that much! (costs 40, you have 30)"}},
  };
  for (const Case& c : cases) {
    // A yes or no question takes a single key, so N and Y go without the Return that Answer adds.
    for (const std::string& t : c.typed) t == "N" || t == "Y" ? Key(t[0]) : Answer(t);
    EXPECT_EQ(w.game.DoStore(1, nullptr, 1), 1);
    Lines said = Said();
    // Guards the subtraction below: with fewer lines than the tail, said.end() - c.tail.size()
    // would point before the start.
    ASSERT_GE(said.size(), c.tail.size());
    EXPECT_EQ(Lines(said.end() - c.tail.size(), said.end()), c.tail) << c.typed.back();
    EXPECT_EQ(gold->count, 30);
    EXPECT_EQ(Count(kKey), 0);
  }
}

// Only a price above the gold is refused: the price equal to the gold buys
// and leaves none.
TEST_F(Stores, BuyingRefusesOnlyAPriceAboveTheGold) {
  struct Case {
    int price;
    std::int32_t goldAfter, keysGained;
  } cases[] = {{29, 1, 1}, {30, 0, 1}, {31, 30, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    UseStores("STORE: 1 1\nUSEPRICEMOD: 0\nPROMPT: 0 0 0\nE: ITEM 6 " + std::to_string(c.price) +
              " 1 \"Key\"\n");
    gold->count = 30;
    // The keys bought in earlier cases stay in the inventory, so the gain is measured from here
    // rather than from 0.
    const std::int32_t keys = Count(kKey);
    EXPECT_EQ(w.game.DoStore(1, nullptr, 1), 1);
    EXPECT_EQ(gold->count, c.goldAfter);
    EXPECT_EQ(Count(kKey) - keys, c.keysGained);
    Said();
  }
}

// Payment and goods share one count: 30 - 10 + 50 = 70. Writing back a balance worked out before
// delivery would leave 20 and lose the purse.
TEST_F(Stores, BuyingGoldTakesOnlyThePrice) {
  UseStores("STORE: 1 1\nUSEPRICEMOD: 0\nPROMPT: 0 0 0\nE: ITEM 1 10 50 \"Purse\"\n");
  EXPECT_EQ(w.game.DoStore(1, nullptr, 1), 1);
  EXPECT_EQ(gold->count, 70);
}

// A visitor who fails both tests hears the class message alone; the race is looked at once the
// class fits. Being turned away still returns 1, since the visit itself ran.
TEST_F(Stores, AdmissionByClassThenRace) {
  UseStores("STORE: 1 1\nCLASS: 3 \"Members only.\"\nRACE: 2 \"Dwarves only.\"\nE: ITEM 6 10 1 \"Key\"\n");
  EXPECT_EQ(w.game.DoStore(1, nullptr, 1), 1);
  EXPECT_EQ(Said(), (Lines{"Members only."}));
  w.game.pc->classId = 3;
  EXPECT_EQ(w.game.DoStore(1, nullptr, 1), 1);
  EXPECT_EQ(Said(), (Lines{"Dwarves only."}));
}

// Entries keep their numbers when one cannot be sold, so the listing starts at 2 after the FLAG
// entry. The amount is checked against the units held before the price: five keys would also pass
// 32 bits, yet the answer is "You don't have that many!".
TEST_F(Stores, SellingChecksTheUnitsAndTheListing) {
  UseStores("STORE: 1 4\nUSEPRICEMOD: 0\nSELL: 50\nEMESSAGE: \"Bye\"\nE: FLAG 3 10 1 \"Oath\"\n"
            "E: ITEM 3 10 1 \"Arrows\"\nE: ITEM 5 10 0 \"Bolts\"\nE: ITEM 6 2000000000 1 \"Key\"\n");
  CItem* arrows = w.game.pc->inventory->GetOrCreateItem(kArrows, kArrows);
  arrows->count = 1;
  w.game.pc->inventory->GetOrCreateItem(kBolts, kBolts)->count = 4;
  w.game.pc->inventory->GetOrCreateItem(kKey, kKey)->count = 3;
  w.game.pc->ammo = kArrows;
  struct Case {
    std::vector<std::string> typed;
    Lines tail;
  } cases[] = {
      {{"1"}, {"? 1", "Bye"}},  // not in the listing
      {{"2"}, {"? 2", "In use!  You may not sell this item."}},
      {{"3"}, {"? 3", "You don't have enough!"}},  // no units in an entry
      {{"4", "3"}, {"How many (you have 3)? 3", "Bye"}},  // the price passes 32 bits
      {{"4", "5"}, {"How many (you have 3)? 5", "You don't have that many!"}},
  };
  for (const Case& c : cases) {
    for (const std::string& t : c.typed) Answer(t);
    EXPECT_EQ(w.game.DoStore(1, nullptr, 2), 1);
    Lines said = Said();
    ASSERT_GE(said.size(), c.tail.size());
    EXPECT_EQ(Lines(said.end() - c.tail.size(), said.end()), c.tail) << c.typed[0];
    EXPECT_EQ(gold->count, 30);
  }
  // One of two readied units may go.
  arrows->count = 2;
  // Leaving one arrow readied is enough, so the sale goes through at 50 percent of 10, which is 5
  // gold.
  Answer("2");
  Answer("1");
  EXPECT_EQ(w.game.DoStore(1, nullptr, 2), 1);
  EXPECT_EQ(Said(), (Lines{"2: 1 Arrows for 5", "3: 0 Bolts for 5", "4: 1 Key for 1000000000", "? 2",
                           "How many (you have 2)? 1", "You sell 1 Arrows for 5"}));
  EXPECT_EQ(arrows->count, 1);
  EXPECT_EQ(gold->count, 35);
  // A price that fits but leaves more gold than its count holds is refused;
  // one that leaves exactly the most it holds is paid.
  struct Limit {
    std::int32_t gold;
    Lines tail;
    std::int32_t keysAfter, goldAfter;
  } limits[] = {
      {1147483648, {"How many (you have 3)? 1", "Bye"}, 3, 1147483648},
      {2000000000, {"How many (you have 3)? 1", "Bye"}, 3, 2000000000},
      {1147483647, {"How many (you have 3)? 1", "You sell 1 Iron key for 1000000000"}, 2, 2147483647},
      {1147483646, {"How many (you have 2)? 1", "You sell 1 Iron key for 1000000000"}, 1, 2147483646},
  };
  // The keys are not restored between rows, so the counts run 3, 3, 2, 1 and the order of the rows
  // matters. 1,147,483,648 + 1,000,000,000 is one above the largest 32-bit count, and one gold
  // less fits exactly.
  for (const Limit& c : limits) {
    SCOPED_TRACE(c.gold);
    gold->count = c.gold;
    Answer("4");
    Answer("1");
    EXPECT_EQ(w.game.DoStore(1, nullptr, 2), 1);
    Lines said = Said();
    ASSERT_GE(said.size(), c.tail.size());
    EXPECT_EQ(Lines(said.end() - c.tail.size(), said.end()), c.tail);
    EXPECT_EQ(Count(kKey), c.keysAfter);
    EXPECT_EQ(gold->count, c.goldAfter);
  }
}

// With every prompt off, DoStore needs no keys and trades one lot of entry 1. The sale names the
// item by its definition, "Iron key", not by the entry's text "Key".
TEST_F(Stores, WithoutChoiceTheFirstEntryServes) {
  UseStores("STORE: 1 2\nUSEPRICEMOD: 0\nSELL: 50\nPROMPT: 0 0 0\nE: ITEM 6 10 1 \"Key\"\nE: ITEM 3 1 1 \"Arrows\"\n");
  EXPECT_EQ(w.game.DoStore(1, nullptr, 1), 1);
  EXPECT_EQ(Count(kKey), 1);
  EXPECT_EQ(gold->count, 20);
  EXPECT_EQ(w.game.DoStore(1, nullptr, 2), 1);
  EXPECT_EQ(Said(), (Lines{"You sell 1 Iron key for 5"}));
  EXPECT_EQ(Count(kKey), 0);
  EXPECT_EQ(gold->count, 25);
}

// Each point costs 5. From 20 of 40 the full repair is 100; with 30 gold the partial offer buys 30
// / 5 = 6 points and ends at 26. The limits are percentages of the full 40: MAXP: 80 stops at 32,
// so 34 gets no more, and MINP: 50 turns away anything under 20, such as 10.
TEST_F(Stores, RepairsWholePartlyOrNot) {
  CVehicle* ship = w.game.CreateApplyVehicle(kShip, 0, 2);
  ASSERT_NE(ship, nullptr);
  struct Case {
    const char* store;
    std::uint16_t hp;
    std::vector<std::string> typed;
    Lines expected;
    std::uint16_t hpAfter;
    std::int32_t goldAfter;
  } cases[] = {
      {"USEPRICEMOD: 0\n", 35, {"Y"}, {"Vehicles:", "1: Ship 35/40 (1W 1S)", "Cost: 25, pay? YES", "Done"}, 40, 5},
      {"USEPRICEMOD: 0\nPARTIALM: \"Only %d %s?\"\n", 20, {"Y", "Y"},
       {"Vehicles:", "1: Ship 20/40 (1W 1S)", "Cost: 100, pay? YES",
        "You don't have that much! (costs 100, you have 30)", "Only 30 %s?YES", "Done"}, 26, 0},
      {"USEPRICEMOD: 0\n", 20, {"Y", "N"},
       {"Vehicles:", "1: Ship 20/40 (1W 1S)", "Cost: 100, pay? YES",
        "You don't have that much! (costs 100, you have 30)", "Partial work for 30? NO", "Cancelled"}, 20, 30},
      {"MAXP: 80\n", 34, {}, {"Vehicles:", "1: Ship 34/40 (1W 1S)", "No more can be done"}, 34, 30},
      {"MINP: 50\nNONEM: \"Too far gone\"\n", 10, {}, {"Vehicles:", "1: Ship 10/40 (1W 1S)", "Too far gone"}, 10, 30},
      {"TYPES: 1 5\n", 10, {}, {"Vehicles:", "None"}, 10, 30},
      {"", 40, {}, {"Vehicles:", "1: Ship 40/40 (1W 1S)", "Not damaged"}, 40, 30},
  };
  for (const Case& c : cases) {
    UseStores(std::string("REPSTORE: 1 5\n") + c.store);
    // The same ship and gold serve every case, so both are set again before each visit.
    ship->hp = c.hp;
    gold->count = 30;
    for (const std::string& t : c.typed) Key(t[0]);
    EXPECT_EQ(w.game.DoStore(1, nullptr, 0), 1);
    EXPECT_EQ(Said(), c.expected) << c.store;
    EXPECT_EQ(ship->hp, c.hpAfter) << c.store;
    EXPECT_EQ(gold->count, c.goldAfter) << c.store;
  }
  // Several vehicles are chosen by number.
  ASSERT_NE(w.game.CreateApplyVehicle(kShip, 3, 0), nullptr);
  // With a single vehicle no question was asked; a second one brings up "Which? ". The first ship
  // shows 40/40 because the last case above left it whole.
  UseStores("REPSTORE: 1 5\n");
  Answer("7");
  EXPECT_EQ(w.game.DoStore(1, nullptr, 0), 1);
  EXPECT_EQ(Said(), (Lines{"Vehicles:", "1: Ship 40/40 (1W 1S)", "2: Ship 40/40 (2E 1N)", "Which? 7",
                           "Invalid selection"}));
}

// A vehicle's side is E only when it lies east of the player and S only when
// south: one on the player's own column or row counts as W or N.
TEST_F(Stores, TheRepairListNamesEachVehiclesSideFromThePlayer) {
  for (auto [x, y] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{0, 0}})
    ASSERT_NE(w.game.CreateApplyVehicle(kShip, x, y), nullptr);
  UseStores("REPSTORE: 1 5\n");
  // A number outside the list ends the visit as soon as the list has been printed, with no repair
  // questions to answer.
  Answer("9");
  EXPECT_EQ(w.game.DoStore(1, nullptr, 0), 1);
  EXPECT_EQ(Said(), (Lines{"Vehicles:", "1: Ship 40/40 (0W 0N)", "2: Ship 40/40 (1E 1S)", "3: Ship 40/40 (1W 1N)",
                           "Which? 9", "Invalid selection"}));
}

// A return of 0 means no store could be opened, unlike a refusal inside one, which returns 1.
// Store 2 is an empty slot within LIST: 3 and store 9 lies beyond it; both are reported as
// undefined.
TEST_F(Stores, MissingStores) {
  EXPECT_EQ(w.game.DoStore(1, nullptr, 0), 0);
  UseStores("STORE: 1 1\n");
  EXPECT_EQ(w.game.DoStore(2, nullptr, 0), 0);
  EXPECT_EQ(w.game.DoStore(9, nullptr, 0), 0);
  EXPECT_EQ(Said(), (Lines{"ERROR (DoStore): Missing store definitions", "ERROR (DoStore): Store 2 undefined",
                           "ERROR (DoStore): Store 9 undefined"}));
}

}  // namespace
}  // namespace orvel
