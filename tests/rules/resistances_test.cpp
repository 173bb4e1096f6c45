// The player's resistance list (item entries, charge-based entries and their
// pools), resistance.dat and the item resistances of held items.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "framework/random.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "rules/resistances.h"
#include "tests/support/temp_dir.h"
#include "world/def_records.h"
#include "world/item.h"
#include "world/pc_res_list.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// Kind, resource id and uses (pools) of every entry, in order, as words.
std::string Dump(const CPCResList& list) {
  std::string out;
  // Entries print from the head, and the list adds new ones there, so the newest comes first: a
  // pool made before its two users prints last, as in "def2@ def1@ pool6/2".
  for (const CPCResEntry* e = list.GetHead(); e; e = e->next) {
    if (!out.empty()) out += ' ';
    // For a pool, amount holds the points left to share and itemOrUses the number of entries
    // drawing on it: "pool6/2" is six points with two users. Other entries get "@" when they name
    // a pool.
    if (e->kind == kPCResPPool)
      out += "pool" + std::to_string(e->amount) + "/" + std::to_string(e->itemOrUses);
    else
      out += (e->kind == kPCResItem ? "item" : "def") + std::to_string(e->resId) + (e->pool ? "@" : "");
    // A pool named by an entry must be one of the list's own.
    if (e->pool) {
      // EXPECT, not ASSERT: a fatal check returns void and would not compile in a function that
      // returns a string.
      EXPECT_NE(list.GetPos(e->pool), 0) << out;
    }
  }
  return out;
}

TEST(PCResList, AddPDefReplacesByChance) {
  CPCResList list;
  // The arguments are resource id, chance, amount, tag and pool. Without a pool the amount is the
  // entry's own points; with one it is what a use costs the pool.
  list.AddPDef(4, 50, 3, 0, nullptr);
  // Chance alone decides: 40 is below the 50 held, so the entry is refused with null although it
  // brings 9 points against 3.
  EXPECT_EQ(list.AddPDef(4, 40, 9, 0, nullptr), nullptr);
  CPCResEntry* stronger = list.AddPDef(4, 60, 2, 0, nullptr);
  ASSERT_NE(stronger, nullptr);
  EXPECT_EQ(Dump(list), "def4");
  EXPECT_EQ(list.FindByResID(4), stronger);
  // The new entry brings its own 2 points; the 3 of the replaced one are not added.
  EXPECT_EQ(stronger->amount, 2);
}

TEST(PCResList, PoolsCountTheirUsers) {
  CPCResList list;
  CPCResEntry* pool = list.AddPPool(6);
  CPCResEntry* a = list.AddPDef(1, 100, 1, 0, pool);
  CPCResEntry* b = list.AddPDef(2, 100, 1, 0, pool);
  EXPECT_EQ(Dump(list), "def2@ def1@ pool6/2");
  // Taking out a user lowers the pool's count and leaves its 6 points as they are. When the last
  // user goes, the pool goes with it.
  EXPECT_EQ(RemoveDecRefUsage(&list, a), 1);
  EXPECT_EQ(Dump(list), "def2@ pool6/1");
  EXPECT_EQ(RemoveDecRefUsage(&list, b), 1);
  EXPECT_EQ(Dump(list), "");
  // Replacing a pooled entry of the same tag takes the whole set.
  CPCResEntry* set = list.AddPPool(4);
  list.SetTRID(set, 9);
  list.AddPDef(1, 50, 1, 9, set);
  list.AddPDef(2, 50, 1, 9, set);
  list.AddItemEntry(3, 100, 7, 0, 0);
  // Only id 1 is added again, yet def2 and the pool leave too because they share tag 9. The new
  // def1 has no pool, and the item entry is untouched.
  list.AddPDef(1, 50, 1, 9, nullptr);
  EXPECT_EQ(Dump(list), "def1 item3");
  CPCResEntry stranger;
  ClearCapturedText();
  EXPECT_EQ(RemovePPoolAndRefs(&list, &stranger), 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (RemovePPoolAndRefs): Remove failed"});
}

// Re-adding an entry to the pool it already draws on keeps the pool alive,
// whichever way the old entry goes.
TEST(PCResList, ReaddingToItsOwnPoolKeepsThePool) {
  for (std::uint16_t tag : {0, 9}) {
    CPCResList list;
    CPCResEntry* pool = list.AddPPool(6);
    list.SetTRID(pool, tag);
    list.AddPDef(1, 50, 2, tag, pool);
    // The old entry is the pool's only user. Were it simply released first, the count would reach
    // 0 and the pool would be gone before the new entry could point to it. The count must also end
    // at 1, not 2.
    CPCResEntry* again = list.AddPDef(1, 50, 3, tag, pool);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pool, pool);
    EXPECT_EQ(Dump(list), "def1@ pool6/1") << tag;
  }
}

TEST(PCResList, PointTotalsCapsTagsAndRemoval) {
  CPCResList list;
  CPCResEntry* pool = list.AddPPool(6);
  list.AddPDef(1, 100, 2, 0, nullptr);
  list.AddPDef(2, 100, 3, 0, pool);
  list.AddItemEntry(3, 100, 7, 5, 0);
  // Each point is worth 5: the unpooled entry gives 2 * 5 and the pool 6 * 5, together 40. The
  // pooled entry's 3 is a cost and the item's 7 an id, so neither counts.
  EXPECT_EQ(list.GetPointTotal(0), 40);
  list.SetTRID(pool, 4);
  list.SetTRID(list.FindByResID(3), 4);  // item entries carry no tag
  EXPECT_EQ(list.GetTRID(list.FindByResID(3)), 0);
  // The argument is a tag to leave out, not one to select: without the pool, now tagged 4, only 2
  // * 5 remains.
  EXPECT_EQ(list.GetPointTotal(4), 10);
  // The room is 50 - 40 = 10, which holds 2 points of 5 each, so the 3 asked for are cut to 2.
  EXPECT_EQ(CapPCResPoints(40, 3, 50), 2);
  EXPECT_EQ(CapPCResPoints(50, 3, 50), 0);
  EXPECT_EQ(CapPCResPoints(0, 3, 50), 3);
  // The result is a flag, not a count: two entries and a pool go here, and the answer is still 1.
  EXPECT_EQ(list.RemovePointEntries(), 1);
  EXPECT_EQ(Dump(list), "item3");
  EXPECT_EQ(list.RemovePointEntries(), 0);
}

// The points of many pools are summed wide: the total is held at the limits
// of its int, and the room under a cap is worked out wide from it.
TEST(PCResList, PointTotalsOfManyPoolsAreHeldAtTheLimits) {
  // 13107 * 32767 * 5 = 2147385345 still fits an int. One more pool adds 163835 and passes
  // INT_MAX; the same number of pools at -32768 falls below INT_MIN.
  const struct {
    int pools;
    std::int16_t points;
    int total;
  } cases[] = {{13107, 32767, 2147385345}, {13108, 32767, INT_MAX}, {13108, -32768, INT_MIN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pools);
    CPCResList list;
    for (int i = 0; i < c.pools; ++i) ASSERT_NE(list.AddPPool(c.points), nullptr);
    EXPECT_EQ(list.GetPointTotal(0), c.total);
  }
  EXPECT_EQ(CapPCResPoints(INT_MAX, 3, 50), 0);
  // 50 - INT_MIN does not fit an int; worked out narrow, the room could come out negative and
  // refuse points that fit.
  EXPECT_EQ(CapPCResPoints(INT_MIN, 3, 50), 3);
  EXPECT_EQ(CapPCResPoints(INT_MIN, 30000, 32767), 30000);
}

TEST(PCResList, Listings) {
  CPCResList list;
  CPCResEntry* pool = list.AddPPool(6);
  list.SetTRID(pool, 3);
  list.AddPDef(2, 40, 2, 0, pool);
  list.AddPDef(1, 100, 4, 5, nullptr);
  list.AddItemEntry(9, 100, 7, 2, 8);
  list.AddItemEntry(8, 30, 6, 0, 0);
  ClearCapturedText();
  PrintPCResList(&list);
  PrintChargeBasedPCRes(&list);
  // A tag, charge count or replacement item of 0 is left out of its line. A pooled entry shows its
  // own cost but the pool's points, here 2 and 6.
  EXPECT_EQ(TakeCapturedLines(),
            (Lines{"ITEM: ResID: 8  Chance: 30  ID: 6", "ITEM: ResID: 9  Chance: 100  ID: 7  Charges: 2  RepItem: 8",
                   "POINTDEF: ResID: 1  Chance: 100  UsePoints: 1  Points: 4  TRID: 5",
                   "POINTDEF: ResID: 2  Chance: 40  UsePoints: 2  Points: 6 (pool)", "POINTPOOL: Points: 6  TRID: 3",
                   "Charge-based resistances:", " Type: 1  Chance: 100  Points: 1 4",
                   " Type: 2  Chance: 40  Points: 2 6 (pool)"}));
}

// Writes the text where the loader for number 1 looks and clears the captured lines first, so a
// test sees only what its own load said. A list that is not null must be given back with
// FreeResistanceGroups.
struct GroupsFile {
  test::TempDir dir;
  CVPList* Load(const std::string& text) {
    dir.Write("DATA1/resistance.dat", text);
    ClearCapturedText();
    return LoadResistanceListDataFile(1);
  }
};

TEST(ResistanceGroups, LoadFindAndPrint) {
  GroupsFile f;
  // RG: gives a group's id and its size. Group 2 is filled exactly: one E: entry and three IMMUNE:
  // ids, which are stored with chance 100.
  CVPList* groups = f.Load("QUILLBARROW977\nLIST: 4\n# a comment\nRG: 2 4\nE: 5 40\nIMMUNE: 6 7 8\n"
                           "RG: 4 1\nE: 9 100\nOTHER: 1\n");
  ASSERT_NE(groups, nullptr);
  const CResistancePair* pair = FindGroupResistance(groups, 2, 7);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->chance, 100);
  EXPECT_EQ(FindGroupResistance(groups, 2, 5)->chance, 40);
  EXPECT_EQ(FindGroupResistance(groups, 2, 9), nullptr);
  EXPECT_EQ(FindGroupResistance(groups, 0, 5), nullptr);
  // Id 3 is within the list's size of 4, but no RG: line made that group.
  EXPECT_EQ(FindGroupResistance(groups, 3, 5), nullptr);
  // A chance of 100 succeeds on any roll, so no random seed is set.
  EXPECT_EQ(CheckResistChance(FindGroupResistance(groups, 4, 9)), 1);
  EXPECT_EQ(CheckResistChance(nullptr), 0);
  PrintResistanceGroup(groups, 2);
  PrintResistanceGroup(groups, 0);
  EXPECT_EQ(TakeCapturedLines(), Lines{"5: 40, 6: 100, 7: 100, 8: 100"});
  FreeResistanceGroups(groups);
}

TEST(ResistanceGroups, BrokenFilesGiveNone) {
  // Where a case has a specific message, the general "Failed" line follows it; only the text
  // without LIST: ends before that.
  struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"LIST: 2\nE: 5 40\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nIMMUNE: 5\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 1 1\nE: 5 40\nE: 6 40\n",
       {"ERROR (LoadResistanceList): Size 1 exceeded for group 1", "ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 1 2\nIMMUNE: 5 6 7\n",
       {"ERROR (LoadResistanceList): Size 2 exceeded for group 1", "ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 1 2\nE: 5 101\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 1 2\nE: 0 50\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 1\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 0 1\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 1 2000000000\n", {"ERROR (LoadResistanceList): Failed"}},
      {"LIST: 2\nRG: 3 1\n",
       {"ERROR (LoadResistanceList): Could not add group 3 to list", "ERROR (LoadResistanceList): Failed"}},
      {"RG: 1 1\n", {"ERROR (LoadResistanceList): Could not get list"}},
  };
  GroupsFile f;
  for (const auto& c : cases) {
    EXPECT_EQ(f.Load(c.text), nullptr) << c.text;
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.text;
  }
  // A second RG: line of an id replaces the first group.
  CVPList* groups = f.Load("LIST: 1\nRG: 1 1\nE: 5 40\nRG: 1 1\nE: 6 30\n");
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(FindGroupResistance(groups, 1, 5), nullptr);
  EXPECT_EQ(FindGroupResistance(groups, 1, 6)->chance, 30);
  FreeResistanceGroups(groups);
  ClearCapturedText();
  // A file that is absent gives null without a message, unlike one that is broken.
  EXPECT_EQ(LoadResistanceList("DATA1\\missing.dat"), nullptr);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST(ItemResistances, JoinAndLeaveWithTheItem) {
  GroupsFile f;
  CVPList* groups = f.Load("LIST: 3\nRG: 3 3\nE: 5 40\nE: 6 50\nIMMUNE: 7\n");
  ASSERT_NE(groups, nullptr);
  CItemDef amulet;
  amulet.id = 12;
  amulet.itemFlags = CItemDef::kFlagResistance;
  amulet.resistance = std::make_unique<CItemResistance>();
  // With this flag resId names a group, so the amulet brings one entry for each of group 3's
  // resistances. The ring leaves it unset, and its resId 8 is a single resistance with chance 100.
  amulet.resistance->flags = 1;
  amulet.resistance->resId = 3;
  amulet.resistance->charges = 2;
  amulet.resistance->repItem = 4;
  CItemDef ring;
  ring.id = 13;
  ring.itemFlags = CItemDef::kFlagResistance;
  ring.resistance = std::make_unique<CItemResistance>();
  ring.resistance->resId = 8;
  CItem a, r;
  a.def = &amulet;
  r.def = &ring;
  // Starts out null; the first item to join makes the list, which is why it is passed as the
  // unique_ptr itself.
  std::unique_ptr<CPCResList> list;
  ASSERT_EQ(CheckAddItemPCRes(list, &a, groups), 1);
  ASSERT_EQ(CheckAddItemPCRes(list, &r, groups), 1);
  EXPECT_EQ(Dump(*list), "item8 item7 item6 item5");
  EXPECT_EQ(list->FindByResID(7)->amount, 2);
  EXPECT_EQ(list->FindByResID(7)->repItemOrTRID, 4);
  EXPECT_EQ(list->FindByResID(8)->chance, 100);
  // The charges a use costs are a count: past the signed entry's range they
  // are held at its top, not turned into a cost below 0.
  ring.resistance->charges = 40000;
  // Leaving and joining again builds the entry from the changed charges.
  ASSERT_EQ(CheckRemoveItemPCRes(list.get(), &r), 1);
  ASSERT_EQ(CheckAddItemPCRes(list, &r, groups), 1);
  EXPECT_EQ(list->FindByResID(8)->amount, 32767);
  ASSERT_EQ(CheckRemoveItemPCRes(list.get(), &a), 1);
  EXPECT_EQ(Dump(*list), "item8");
  // Without the groups, or with a group id the file lacks.
  ClearCapturedText();
  EXPECT_EQ(CheckAddItemPCRes(list, &a, nullptr), 0);
  // Group 2 fits the list's size of 3 but was never defined, so the lookup fails and nothing
  // joins.
  amulet.resistance->resId = 2;
  EXPECT_EQ(CheckAddItemPCRes(list, &a, groups), 0);
  EXPECT_EQ(TakeCapturedLines(), (Lines{"ERROR (CheckAddItemPCRes): Missing PC resistance table for item 12",
                                        "ERROR (CheckAddItemPCRes): Missing resistance table entry 2 for item 12"}));
  FreeResistanceGroups(groups);
}

}  // namespace
}  // namespace orvel
