/*
 * Feeds short definition texts to the loaders and checks the fields, the return value and the
 * printed lines. For object definitions, Load writes the text to a temporary objdefs.dat, reads
 * one section, chosen by its letter, and leaves the outcome in a Loaded. At then fetches a
 * definition by id from that list. The list belongs to the Loaded, so definitions must not be used
 * after it is gone. The missing-file and terrain tests call their loaders directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sized_array.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "tests/support/temp_dir.h"
#include "world/def_records.h"
#include "world/objdefs_loader.h"

namespace orvel {
namespace {

using test::TempDir;

// Loads one section from a fixture objdefs.dat; the printed lines land in
// `lines`.
struct Loaded {
  int result = 0;
  CVPList* list = nullptr;
  std::vector<std::string> lines;
  // The section letter, which picks the matching free function below. Items have no case of their
  // own: 'I' takes the default branch.
  char kind = 0;
  // Frees the list by raw pointer, so a Loaded is handed around by reference or pointer. A copy
  // would free the same list a second time.
  ~Loaded() {
    switch (kind) {
      case 'C': FreeCreatureDefList(list); break;
      case 'N': FreeNPCDefList(list); break;
      case 'L': FreeLocationDefList(list); break;
      case 'V': FreeVehicleDefList(list); break;
      default: FreeItemDefList(list); break;
    }
  }
};

void Load(Loaded& out, const std::string& text, char kind) {
  // The folder lasts just for this call. The definitions have to stand on their own once the file
  // is gone.
  TempDir dir;
  dir.Write("DATA1/objdefs.dat", text);
  // Throws away earlier output, so out.lines holds what this load printed and nothing else.
  TakeCapturedLines();
  out.kind = kind;
  out.result = LoadCreateDefs(&out.list, kind, 1);
  out.lines = TakeCapturedLines();
}

template <typename T>
T* At(CVPList* list, int id) {
  // Ids start at 1 and slots at 0, so id 2 is in slot 1. The cast is not checked: T has to be the
  // type that belongs to the loaded section. An id the text did not define gives null.
  return static_cast<T*>(list->GetByIndex(id - 1));
}

TEST(ObjDefs, CreatureHeaderOverFourLinesReadsLikeOneLine) {
  Loaded one, four;
  // After the two words come hit points 12, armour class 5, attack bonus 3, damage 1, 6 and 2
  // (count, sides, bonus), experience 40 and treasure 3.
  Load(one, "CLIST: 3\nC: 2 \"Orc\" 7 1 LAND HOSTILE 12 5 3 1 6 2 40 3\nEND\n", 'C');
  // The same values broken after the kind, the armour class and the damage bonus, with a leading
  // space on one line. The header has to go on until it has all its values.
  Load(four, "CLIST: 3\nC: 2 \"Orc\" 7 1\n LAND HOSTILE 12 5\n3 1 6 2\n40 3\nEND\n", 'C');
  for (Loaded* l : {&one, &four}) {
    ASSERT_EQ(l->result, 1);
    auto* orc = At<CCreatureDef>(l->list, 2);
    ASSERT_NE(orc, nullptr);
    EXPECT_STREQ(orc->name.get(), "Orc");
    EXPECT_EQ(orc->tile, 7);
    EXPECT_EQ(orc->kind, 1);
    EXPECT_EQ(orc->moveClass, 5);  // LAND
    EXPECT_EQ(orc->aiMode, 3);
    EXPECT_EQ(orc->maxHP, 12);
    EXPECT_EQ(orc->ac, 5);
    EXPECT_EQ(orc->ab, 3);
    EXPECT_EQ(orc->dmgCount, 1);
    EXPECT_EQ(orc->dmgSides, 6);
    EXPECT_EQ(orc->dmgBonus, 2);
    EXPECT_EQ(orc->xp, 40);
    EXPECT_EQ(orc->treasure, 3);
  }
}

// Armour classes and attack bonuses are signed amounts: a weak creature's
// or a cursed item's below 0 is read as such, and a number past 32767 keeps
// its 16 bits.
TEST(ObjDefs, ArmourAndAttackBonusesAreSigned) {
  Loaded creatures, items;
  Load(creatures, "CLIST: 3\nC: 2 \"Imp\" 7 1 LAND HOSTILE 12 -5 -2 1 6 -1 40 3\nEND\n", 'C');
  ASSERT_EQ(creatures.result, 1);
  const auto* imp = At<CCreatureDef>(creatures.list, 2);
  ASSERT_NE(imp, nullptr);
  EXPECT_EQ(imp->ac, -5);
  EXPECT_EQ(imp->ab, -2);
  EXPECT_EQ(imp->dmgBonus, -1);
  Load(items,
       "ILIST: 3\nI: 1 \"Cursed blade\" 1 WEAPON 1\nWEAPON: -3 1 6 0 1 0\nI: 2 \"Rusty mail\" 1 ARMOR 1\nARMOR: -2\n"
       "I: 3 \"Odd shield\" 1 SHIELD 1\nSHIELD: 65535\nEND\n",
       'I');
  ASSERT_EQ(items.result, 1);
  EXPECT_EQ(At<CItemDef>(items.list, 1)->abBonus, -3);
  EXPECT_EQ(At<CItemDef>(items.list, 2)->acBonus, -2);
  // 65535 does not fit a signed 16-bit number. Its bits are kept, and 65535 - 65536 gives -1.
  EXPECT_EQ(At<CItemDef>(items.list, 3)->acBonus, -1);
}

// A creature's armour class, attack bonus and saves are compared signed: a
// number past 32767 is held there (a Ghost of AC 40000 is missed, not hit by
// every blow), one below -32768 at -32768, and "-2" stays -2; the other
// words of the header keep their 16 bits, the damage bonus read as signed.
TEST(ObjDefs, CreatureCombatValuesAreHeldAtTheirLimits) {
  // held is the number cut to -32768..32767, bonus its low 16 bits read as signed. So 40000 is
  // held at 32767 but becomes 40000 - 65536 = -25536 as a bonus, and -32769 wraps to 32767.
  // 4294967296 is 2 to the power 32: its low bits are 0, yet it must still be held at 32767, so it
  // may not be cut to 32 bits first.
  const struct {
    const char* number;
    int held, bonus;
  } cases[] = {{"-2", -2, -2},           {"32766", 32766, 32766},   {"32767", 32767, 32767},
               {"32768", 32767, -32768}, {"40000", 32767, -25536},  {"65535", 32767, -1},
               {"65536", 32767, 0},      {"-32767", -32767, -32767}, {"-32768", -32768, -32768},
               {"-32769", -32768, 32767}, {"4294967296", 32767, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string n = c.number;
    Loaded loaded;
    // The number goes into armour class, attack bonus, damage bonus and the three saves. Hit
    // points 3000 and experience 3 stay fixed, to show that the values around it are still read
    // from their own places.
    Load(loaded,
         "CLIST: 2\nC: 1 \"Ghost\" 4 0 LAND STATIC 3000 " + n + " " + n + " 0 0 " + n + " 3 0\nSAVES: " + n + " " +
             n + " " + n + "\nEND\n",
         'C');
    ASSERT_EQ(loaded.result, 1);
    const auto* ghost = At<CCreatureDef>(loaded.list, 1);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->ac, c.held);
    EXPECT_EQ(ghost->ab, c.held);
    EXPECT_EQ(ghost->dmgBonus, c.bonus);
    EXPECT_EQ(ghost->saveRef, c.held);
    EXPECT_EQ(ghost->saveFort, c.held);
    EXPECT_EQ(ghost->saveWill, c.held);
    EXPECT_EQ(ghost->maxHP, 3000);
    EXPECT_EQ(ghost->xp, 3);
  }
  // A missing save keeps the one before it; a word past 65535 keeps its
  // low 16 bits, as the file stores it.
  Loaded loaded;
  Load(loaded, "CLIST: 2\nC: 1 \"Ghost\" 4 0 LAND STATIC 65537 1 1 0 0 0 3 0\nSAVES: 4 5\nEND\n", 'C');
  ASSERT_EQ(loaded.result, 1);
  const auto* ghost = At<CCreatureDef>(loaded.list, 1);
  ASSERT_NE(ghost, nullptr);
  // 65537 - 65536 = 1: hit points wrap where armour class would be held.
  EXPECT_EQ(ghost->maxHP, 1);
  EXPECT_EQ(ghost->saveRef, 4);
  EXPECT_EQ(ghost->saveFort, 5);
  // The SAVES line gives two numbers, so the third save stays at the 0 it had before.
  EXPECT_EQ(ghost->saveWill, 0);
}

TEST(ObjDefs, ErrorLines) {
  struct Case {
    const char* name;
    char kind;
    const char* text;
    // 1 means the section was read, even if a faulty entry was reported on the way. 0 means the
    // section as a whole failed, and then the list must stay null.
    int result;
    // The complete output in order. An empty list therefore demands silence, also in the cases
    // that fail.
    std::vector<std::string> lines;
  } cases[] = {
      {"creature id past the capacity", 'C', "CLIST: 2\nC: 3 \"X\" 1 1 LAND HOSTILE 1 1 1 1 1 1 1 1\n", 1,
       {"ERROR (LoadCreateDefs): Could not load creature def 3"}},
      {"item id 0", 'I', "ILIST: 2\nI: 0 \"X\" 1 FOOD 1\n", 1, {"ERROR (LoadCreateDefs): Could not load item def 0"}},
      {"interactive container GET", 'I', "ILIST: 2\nI: 1 \"Chest\" 1 ICONTAINER 5\nGET: 1\n", 1,
       {"ERROR (LoadCreateDefs): GET must be 0 for an interactive container, resetting"}},
      {"portable after cargo", 'V', "VLIST: 2\nV: 1 \"Cart\" 1 1 LAND 1.0 0\nCARGOCAP: 5000\nITEMDEF: 4\n", 1,
       {"ERROR (LoadCreateDefs): A vehicle that holds cargo may not be portable"}},
      {"cargo after portable", 'V', "VLIST: 2\nV: 1 \"Boat\" 1 1 WATER 1.0 0\nITEMDEF: 4\nCARGOCAP: 5000\n", 1,
       {"ERROR (LoadCreateDefs): A portable vehicle may not hold cargo"}},
      {"missing section", 'N', "CLIST: 2\n", 0, {}},
      {"a list count past the 16-bit ids", 'C', "CLIST: 99999999999\n", 0, {}},
      {"a list count one past the ids", 'C', "CLIST: 65536\n", 0, {}},
      {"a negative list count", 'C', "CLIST: -1\n", 0, {}},
      {"power keyword without a power fails", 'C',
       "CLIST: 2\nC: 1 \"A\" 1 1 LAND HOSTILE 1 1 1 1 1 1 1 1\nPOWER-SAVE: 3\n", 0, {}},
      {"TYPE: without a value fails", 'C', "CLIST: 2\nC: 1 \"A\" 1 1 LAND HOSTILE 1 1 1 1 1 1 1 1\nTYPE:\n", 0, {}},
      {"id ranges without a power are passed over", 'C',
       "CLIST: 2\nC: 1 \"A\" 1 1 LAND HOSTILE 1 1 1 1 1 1 1 1\nPOWER-IDRANGE: 1 4\nPOWER-IDRANGES: 1; 2-3\n", 1, {}},
      {"id ranges without a creature are passed over", 'C', "CLIST: 2\nPOWER-IDRANGES: 1; 2-3\nEND\n", 1, {}},
  };
  for (const Case& c : cases) {
    Loaded l;
    Load(l, c.text, c.kind);
    EXPECT_EQ(l.result, c.result) << c.name;
    EXPECT_EQ(l.lines, c.lines) << c.name;
    if (!c.result) {
      EXPECT_EQ(l.list, nullptr) << c.name;
    }
  }
}

TEST(ObjDefs, MissingFileWarns) {
  TempDir dir;
  TakeCapturedLines();
  CVPList* list = nullptr;
  EXPECT_EQ(LoadCreateDefs(&list, 'L', 1), 0);
  EXPECT_EQ(list, nullptr);
  // The message shows the path with a backslash, although the fixtures write theirs with a forward
  // slash.
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{"WARNING (loading defs L): Could not open file: DATA1\\objdefs.dat"});
}

TEST(ObjDefs, ItemFieldsWeightsSpellsAndResistance) {
  Loaded l;
  // A plain weight counts in thousands and an m suffix in single units, so 3 becomes 3000 and 250m
  // becomes 250. The anvil's number is far too large for an int and is held at INT32_MAX. Lines
  // such as VEHICLE: and SPELL: belong to the item above them.
  Load(l,
       "# items\nILIST: 6\n/* a block\nI: 5 \"Hidden\" 1 FOOD 1\n*/\n"
       "I: 1 \"Feather\" 3 TOOL 250m\nI: 2 \"Rock\" 4 TOOL 3\nVEHICLE: 7\n"
       "I: 3 \"Wand\" 5 TOOL 1\nSPELL: DAMAGE 4 5 -2 6 7\nSPM: 1 2 8 -PURE\nSPPOWER: 9\n"
       "I: 4 \"Amulet\" 6 TOOL 1\nRES: G12 CHANCE 40 UCHARGES 2 REPITEM 3 BOGUS\nRES: 99\n"
       "I: 6 \"Anvil\" 7 TOOL 5555555555555555555\n",
       'I');
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(At<CItemDef>(l.list, 5), nullptr) << "inside a comment block";
  EXPECT_EQ(At<CItemDef>(l.list, 1)->weight, 250);
  auto* rock = At<CItemDef>(l.list, 2);
  EXPECT_EQ(rock->weight, 3000);
  EXPECT_EQ(At<CItemDef>(l.list, 6)->weight, INT32_MAX);  // kept in int
  EXPECT_EQ(rock->refId, 7);
  EXPECT_EQ(rock->max, 1);
  auto* wand = At<CItemDef>(l.list, 3);
  EXPECT_EQ(wand->kind, 10);
  ASSERT_NE(wand->use, nullptr);
  EXPECT_EQ(wand->use->spellType, 7);
  // The first two numbers after the spell's word go to value4 and value5, and the other three to
  // value1 to value3.
  EXPECT_EQ(wand->use->value4, 4);
  EXPECT_EQ(wand->use->value5, 5);
  EXPECT_EQ(wand->use->value1, -2);
  EXPECT_EQ(wand->use->value2, 6);
  EXPECT_EQ(wand->use->value3, 7);
  // SPM: gives the bonus before the dice, so 1 2 8 is two dice of 8 sides plus 1.
  EXPECT_EQ(wand->use->dmgBonus, 1);
  EXPECT_EQ(wand->use->dmgCount, 2);
  EXPECT_EQ(wand->use->dmgSides, 8);
  EXPECT_EQ(wand->use->pure, 1);
  EXPECT_EQ(wand->power, 9);
  auto* amulet = At<CItemDef>(l.list, 4);
  ASSERT_NE(amulet->Resistance(), nullptr);
  // G12 yields both the flag 1 and the id 12. The unknown word BOGUS at the end of the line does
  // not spoil the values read before it.
  EXPECT_EQ(amulet->Resistance()->flags, 1);
  EXPECT_EQ(amulet->Resistance()->resId, 12) << "the second RES: is ignored";
  EXPECT_EQ(amulet->Resistance()->chance, 40);
  EXPECT_EQ(amulet->Resistance()->charges, 2);
  EXPECT_EQ(amulet->Resistance()->repItem, 3);
}

TEST(ObjDefs, PowersBelongToTheirOwnCreature) {
  Loaded l;
  // The Rat has no power of its own. Its POWER-SAVE must not reach back to the Bat's power, so the
  // load fails.
  Load(l,
       "CLIST: 3\nC: 1 \"Bat\" 1 1 ALL HOSTILE 3 1 1 1 2 0 5 0\n"
       "POWER: \"bites\" SLEEP 30 2 4 8 6 5\nPOWER-IDRANGES: 2; 5-9 12\nPOWER-SAVE: 14\n"
       "C: 2 \"Rat\" 1 1 LAND HOSTILE 3 1 1 1 2 0 5 0\nPOWER-SAVE: 9\n",
       'C');
  EXPECT_EQ(l.result, 0) << "a POWER- keyword under a creature without a power ends the section";
  Loaded ok;
  Load(ok,
       "CLIST: 3\nC: 1 \"Bat\" 1 1 ALL HOSTILE 3 1 1 1 2 0 5 0\n"
       "POWER: \"bites\" SLEEP 30 2 4 8 6 5\nPOWER: \"stings\" POISON 30 2 4 8 6 5\n"
       "POWER-IDRANGES: 2; 5-9 12\nPOWER-IDRANGE: 9 4\n",
       'C');
  ASSERT_EQ(ok.result, 1);
  CPower* p = At<CCreatureDef>(ok.list, 1)->power.get();
  ASSERT_NE(p, nullptr);
  // A second POWER: line replaces the first, so the message is the later one.
  EXPECT_STREQ(p->message.get(), "stings");
  EXPECT_EQ(p->powerType, 6);
  EXPECT_EQ(p->chance, 30);
  EXPECT_EQ(p->range, 2);
  EXPECT_EQ(p->duration, 4);
  EXPECT_EQ(p->resItem, 8);
  // The last two numbers are read as fx2 and then fx1, the reverse of what the names suggest.
  EXPECT_EQ(p->fx2, 6);
  EXPECT_EQ(p->fx1, 5);
  EXPECT_EQ(p->ContentKind(), CPower::Content::kRanges);
  // The 2 before the semicolon is the number of ranges and not an id. A lone 12 becomes a range
  // that starts and ends at 12.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {{5, 9}, {12, 12}};
  EXPECT_EQ(p->Ranges(), expected);
  // The single range 9 4 runs backwards, and both ends are expected to be 4. The list of ranges
  // read before it stays as it was.
  EXPECT_EQ(p->param1, 4);
  EXPECT_EQ(p->param2, 4);
}

TEST(ObjDefs, NpcOfferAndGift) {
  Loaded l;
  Load(l,
       "NLIST: 2\nN: 1 \"Sage\" STATIC 3 \"<NULL>\"\nOFFER: ITEM 4 2 50 75 6 \"Thanks\" \"No\"\n"
       "OFFERONCE: 11\nGIVE: FLAG 7 1 12 13 \"Take it\" \"Later\"\nHIDENAME\n",
       'N');
  ASSERT_EQ(l.result, 1);
  auto* sage = At<CNPCDef>(l.list, 1);
  // The quoted text <NULL> stands for no conversation and gives a null pointer, not a string with
  // that text.
  EXPECT_EQ(sage->conversation, nullptr);
  EXPECT_EQ(sage->store, 3);
  ASSERT_NE(sage->offer, nullptr);
  EXPECT_EQ(sage->offer->giveType, 1);
  EXPECT_EQ(sage->offer->minimumGold, 50);
  EXPECT_EQ(sage->offer->chance, 75);
  EXPECT_EQ(sage->offer->requiredFlag, 6);
  // The offer gets its done flag from the OFFERONCE: line after it, while the gift has its own,
  // 12, inside the GIVE: line. The two must not be mixed up.
  EXPECT_EQ(sage->offer->doneFlag, 11);
  EXPECT_STREQ(sage->offer->refuseMessage.get(), "No");
  ASSERT_NE(sage->gift, nullptr);
  EXPECT_EQ(sage->gift->giveType, 4);
  EXPECT_EQ(sage->gift->doneFlag, 12);
  EXPECT_EQ(sage->gift->questFlag, 13);
  EXPECT_STREQ(sage->gift->message.get(), "Take it");
  EXPECT_EQ(sage->npcFlags, 8);
}

TEST(ObjDefs, CopiedCreatureHasNoPowerAndOwnTexts) {
  Loaded l;
  Load(l, "CLIST: 2\nC: 1 \"Bat\" 1 1 ALL HOSTILE 3 1 1 1 2 0 5 0\nLOOK: \"A bat\"\nPOWER: \"bites\" SLEEP 30 2 4 8 6 5\n", 'C');
  ASSERT_EQ(l.result, 1);
  auto* bat = At<CCreatureDef>(l.list, 1);
  // This copy is never put into the list, so the test has to delete it itself.
  auto* copy = new CCreatureDef;
  CopyCreatureDef(bat, copy);
  EXPECT_EQ(copy->power, nullptr);
  EXPECT_STREQ(copy->description.get(), "A bat");
  delete copy;
  // Read after the copy is gone: had the two shared their texts, the original's name would now be
  // freed memory.
  EXPECT_STREQ(bat->name.get(), "Bat");
  EXPECT_NE(bat->power, nullptr);
}

TEST(TerrainGroups, ReadsGroupsDropsZerosAndCutsAt256) {
  TempDir dir;
  std::string many = "TG: 1001";
  // Makes a group of 300 ids, none of them zero, so the count of 256 comes from the limit and not
  // from dropped zeros.
  for (int i = 1; i <= 300; ++i) many += " " + std::to_string(i);
  dir.Write("DATA1/Terrain.dat", "QUILLBARROW977\nLIST: 2\nTG: 1000 4 0 5\nXX: 9\n" + many + "\n");
  CVPIList* groups = LoadTerrainFile(1);
  ASSERT_NE(groups, nullptr);
  auto* g = static_cast<CSizedArray*>(groups->GetByID(1000));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetCount(), 2);
  // The zero between 4 and 5 is left out and the rest moves up, so 5 is at index 1. The unknown
  // XX: line after this group does not stop the reading.
  EXPECT_EQ(g->Data<std::uint16_t>()[1], 5);
  auto* big = static_cast<CSizedArray*>(groups->GetByID(1001));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetCount(), 256);
  // g and big point into this list, so it is freed after the last check on them.
  FreeTerrainGroups(groups);
  dir.Write("DATA1/Terrain.dat", "LIST: 2\nTG: 1000 0 0\n");
  // The one group here holds nothing but zeros, and the file lacks the first line of the one
  // above. The result is null and not an empty list, so there is nothing to free.
  EXPECT_EQ(LoadTerrainFile(1), nullptr);
}

}  // namespace
}  // namespace orvel
