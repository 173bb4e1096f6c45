/*
 * Checks that a player record survives its text file, mostly by loading a text, saving the record
 * and comparing the bytes. The texts are put together from fixed pieces in the writer's own
 * spelling, with the lines under test set between them. A record must be initialised before it is
 * loaded, and the captured text is emptied first so that the printed errors belong to that load.
 * Later tests cover bad lines, which are either skipped with a message or fail the load, and then
 * slot paths and saves that fail part way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/b_list.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/sized_array.h"
#include "platform/platform.h"
#include "rules/pc_morale.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/i_container.h"
#include "world/inventory.h"
#include "world/item.h"
#include "world/pc.h"
#include "world/pc_res_list.h"
#include "world/point_counter_mod_list.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using test::TempDir;

// Saved files are compared with these pieces byte for byte, so spacing, blank lines and key order
// have to match what the writer produces. The signed -1 and the 2 that end BCSTATS and CSTATS
// differ on purpose, to tell the two damage bonuses apart.
const char kHead[] =
    "QUILLBARROW977 DATA V1\n"
    "\n"
    "!GENERAL\n"
    "BDEF: 12 5\n"
    "DEF: 14 2\n"
    "POS: 3 10 11 2\n"
    "\n"
    "!CHARACTER\n"
    "NAME: Avel Brand\n"
    "TYPE: 2 1 1\n"
    "LVLXP: 3 4500\n"
    "ATTRIB: 14 12 13 10 9 8\n"
    "BCSTATS: 10 2 1 6 -1\n"
    "CSTATS: 12 3 1 8 2\n";
const char kMiddle[] =
    "SAVES: 3 4 5\n"
    "HP: 20 25\n"
    "CONDITION: 0 0 0 0\n"
    "EQUIPMENT: 4 0 0\n"
    "INVWEIGHT: 1500 50000\n";
const char kTail[] = "\n!INVENTORY\nINV: 4; 1 1 5\n";

// A whole file with the given lines after the stats, the lines after the
// INVWEIGHT line and the inventory section.
std::string PcFile(const std::string& stats, const std::string& lists, const std::string& inventory = kTail) {
  // Optional lines must be passed in the writer's order, or a correct load will still not save to
  // the same text.
  return std::string(kHead) + stats + kMiddle + lists + inventory;
}

// The same file with other values on the line of a key ("CSTATS:").
std::string WithLine(const std::string& key, const std::string& values) {
  std::string text = PcFile("", "");
  // The newline in front keeps "CSTATS:" from matching inside "BCSTATS:", and the + 1 steps over
  // it to the start of the key. The key has to be present: a failed find plus 1 is 0, which would
  // replace the first line of the file instead.
  const std::size_t at = text.find("\n" + key + " ") + 1;
  return text.replace(at, text.find('\n', at) - at, key + " " + values);
}

struct Loaded {
  CPC pc;
  int result = 0;
  std::vector<std::string> lines;
};

// The result goes through a parameter because ASSERT macros need a function that returns void. A
// failed ASSERT leaves just this function, with out.result still 0, so callers check the result
// themselves.
void Load(Loaded& out, const std::string& text) {
  TempDir dir;
  dir.Write("pc.dat", text);
  ASSERT_EQ(out.pc.Init(), 1);
  TakeCapturedLines();
  // The last argument is the least number of inventory slots; 0 leaves the file's own size.
  out.result = LoadPC(&out.pc, "pc.dat", 0);
  out.lines = TakeCapturedLines();
}

std::string Save(const CPC& pc) {
  TempDir dir;
  EXPECT_EQ(SavePC(&pc, "out.dat"), 1);
  return dir.Read("out.dat");
}

struct RoundTrip {
  const char* name;
  std::string text;
};

TEST(PcFile, TemplatesRoundTripByteForByte) {
  // An INV or INVEX line stops at an entry that has lines of its own, here 2, 4 and 6, and the
  // next INVEX goes on with the following number. The blank lines are part of the format and are
  // compared too.
  const std::string inventoryGroups =
      "\n!INVENTORY\n"
      "INV: 10; 1 1 5; 2 2 1\n"
      "CHARGES: 4\n"
      "\n"
      "SECCHECK\n"
      "INVEX: 3 3 2; 4 15 1\n"
      "V: 0 2 -1 -1 30\n"
      "VNAME: \"Skiff\"\n"
      "INVEX: 5 5 1; 6 6 2\n"
      "CHARGES: 2\n"
      "\n"
      "V: 7 3 4 4 12\n"
      "\n"
      "SECCHECK\n";
  // The case with spell points, poison, shield and ammo builds its text by hand, since those lines
  // fall between the lines of kMiddle, where PcFile has no place for them. The space that ends a
  // SPELLS line is written by the saver and must stay.
  const std::vector<RoundTrip> cases = {
      {"plain", PcFile("", "")},
      {"optional stats", PcFile("RANGE: 4\nATTACKDELAY: 2\nAREFFECT: 6\n", "")},
      {"flags", PcFile("", "FLAGS: 20; 3 1; 7 2\n")},
      {"morale", PcFile("", "MORALE: 12 3 4 5 3\n")},
      {"point modifiers", PcFile("", "POINTCM: MT AC GR 3 PTS -5 UM 2; MT REF GR 7 PTS 4 UM 3; GR 9 PTS 1\n")},
      {"resistances", PcFile("", "RESIST: PPOOL UC 2 TR 9 PT 10; PDEF RI 4 CH 50 TR 9 UPT 2 REF 1; "
                                 "PDEF RI 5 CH 60 UPT 1 REF 1; ITEM RI 2 CH 100 I 7 REP 8 CRG 1; PDEF RI 6 CH 30 PT 3\n")},
      {"a damage bonus below 0", WithLine("CSTATS:", "12 3 2 4 -2")},
      // The armour class and attack bonus are signed amounts in their 16 bits.
      {"a base armour class and attack bonus below 0", WithLine("BCSTATS:", "-3 -32768 1 6 -1")},
      {"an armour class and attack bonus below 0", WithLine("CSTATS:", "-4 -1 1 8 2")},
      {"vehicle ac and ammo classes", PcFile("", "VAC: 0\nAMMORQ: 2 0\n")},
      {"boarded vehicle", PcFile("", "V: 4 2 10 11 30\nINV: 700; 1 5 2; 2 6 1\nCHARGES: 3\nEND\n"
                                     "VAMMO: 9\nVNAME: \"Sea Wolf\"\n")},
      {"vehicle without cargo", PcFile("", "V: 4 2 10 11 30\n")},
      {"spells", PcFile("", "SPELLS: 3 4 9 12 \n")},
      {"spell points, poison, shield and ammo",
       std::string(kHead) + "SAVES: 3 4 5\nHP: 20 25\nSP: 3 9\nCONDITION: 1 2 3 4\nPOISON: 2\nEQUIPMENT: 4 5 6\n"
                            "SHIELD: 7\nAMMO: 8\nINVWEIGHT: 1500 50000\n" + kTail},
      {"inventory sub-line groups", PcFile("", "", inventoryGroups)},
      {"everything", PcFile("RANGE: 1\n", "MORALE: 2 1 2\nPOINTCM: MT ALL PTS 2\nFLAGS: 5; 5 255\nVAC: 4\n"
                                          "AMMORQ: 1 2\nRESIST: PPOOL PT 1; PDEF RI 1 UPT 1 REF 1\n"
                                          "V: 1 1 0 0 5\nVAMMO: 3\nSPELLS: 1 2 \n", inventoryGroups)},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded loaded;
    Load(loaded, c.text);
    EXPECT_EQ(loaded.result, 1);
    // The message is built just when the check fails, so front() is not reached with an empty
    // vector.
    EXPECT_TRUE(loaded.lines.empty()) << loaded.lines.front();
    EXPECT_EQ(Save(loaded.pc), c.text);
  }
}

// Morale, point-counter modifiers and resistances as the rules leave them
// (a shared pool, spent morale, a used-up modifier) are written, read back
// and written again to the same bytes.
TEST(PcFile, RuleStateRoundTripsByteForByte) {
  Loaded made;
  // The line of zeros gives the record its three morale categories, so the additions below have
  // somewhere to go.
  Load(made, PcFile("", "MORALE: 0 3 0 0 0\n"));
  ASSERT_EQ(made.result, 1);
  CPC& pc = made.pc;
  CPCMorale morale;
  ASSERT_EQ(morale.Add(&pc, 1, 12, 0), 1);
  ASSERT_EQ(morale.Add(&pc, 2, 8, 0), 1);
  EXPECT_EQ(morale.Use(&pc), 2);
  ASSERT_EQ(CheckCreatePointCMList(&pc.pointMods), 1);
  AddReplacePointCM(pc.pointMods.get(), kModRef, 7, -5, 2);
  AddReplacePointCM(pc.pointMods.get(), kModAll, 9, 3, 1);
  // One use for REF spends the ALL modifier as well: -5 moves by 2 to -3, and 3 moves by 1 to 2.
  UsePointCMs(pc.pointMods.get(), kModRef);
  ASSERT_EQ(CheckCreatePCResList(&pc.resistances), 1);
  // Entries are written with the latest first, so this pool, the first one added, ends up fourth.
  // That is why both PDEF entries say REF 4, and its UC 2 counts those two.
  CPCResEntry* pool = pc.resistances->AddPPool(10);
  pc.resistances->SetTRID(pool, 4);
  pc.resistances->AddPDef(3, 60, 2, 4, pool);
  pc.resistances->AddPDef(5, 100, 1, 4, pool);
  pc.resistances->AddItemEntry(8, 25, 6, 3, 2);
  const std::string first = Save(pc);
  EXPECT_NE(first.find("MORALE: 18 3 0 12 8\n"), std::string::npos) << first;
  EXPECT_NE(first.find("POINTCM: MT REF GR 7 PTS -3 UM 2; MT ALL GR 9 PTS 2 UM 1\n"), std::string::npos) << first;
  EXPECT_NE(first.find("RESIST: ITEM RI 8 CH 25 I 6 REP 2 CRG 3; PDEF RI 5 CH 100 TR 4 UPT 1 REF 4; "
                       "PDEF RI 3 CH 60 TR 4 UPT 2 REF 4; PPOOL UC 2 TR 4 PT 10\n"),
            std::string::npos)
      << first;
  Loaded again;
  Load(again, first);
  ASSERT_EQ(again.result, 1);
  EXPECT_EQ(Save(again.pc), first);
  // The pool is shared again after the load: spending it shows in both.
  CPCResEntry* loadedPool = again.pc.resistances->GetAt(4);
  EXPECT_EQ(again.pc.resistances->FindByResID(5)->pool, loadedPool);
  EXPECT_EQ(again.pc.resistances->FindByResID(3)->pool, loadedPool);
  // Update settles the two points spent before the save, bringing the categories down from 20 to
  // the total of 18.
  EXPECT_EQ(morale.Update(&again.pc), 1);
  EXPECT_EQ(again.pc.MoraleValues()[1] + again.pc.MoraleValues()[2], 18);
}

TEST(PcFile, CrLfLinesReadLikeLf) {
  std::string text = PcFile("RANGE: 4\n", "POINTCM: MT AC GR 3\nFLAGS: 20; 3 1; 7 2\nRESIST: PPOOL PT 2; PDEF RI 1 UPT 1 REF 1\n"
                                         "V: 4 2 10 11 30\nINV: 700; 1 5 2\nEND\nVNAME: \"Sea Wolf\"\n");
  std::string crlf;
  // Each line end becomes a carriage return and a newline, and other characters are copied as they
  // are.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Loaded loaded;
  Load(loaded, crlf);
  EXPECT_EQ(loaded.result, 1);
  EXPECT_TRUE(loaded.lines.empty());
  // A carriage return left on the line would show up at the end of the name.
  EXPECT_STREQ(loaded.pc.creatureDef->name.get(), "Avel Brand");
  // The expected text is the one with plain newlines: line ends are not kept as they were read.
  EXPECT_EQ(Save(loaded.pc), text);
}

TEST(PcFile, ValuesLandInTheirFields) {
  Loaded loaded;
  // In MORALE the first number is the total and the second the count of categories, so 4 5 3 are
  // the values and the 9 is one too many.
  Load(loaded, PcFile("", "FLAGS: 20; 3 1; 7 2\nMORALE: 12 3 4 5 3 9\n"
                          "RESIST: PPOOL UC 2 PT 10; PDEF RI 4 CH 50 UPT 2 REF 1; PDEF RI 5 CH 60 UPT 1 REF 1\n"
                          "V: 4 2 10 11 30\nINV: 700; 1 5 2\nEND\nVAMMO: 9\n"));
  ASSERT_EQ(loaded.result, 1);
  const CPC& pc = loaded.pc;
  EXPECT_EQ(pc.map, 3);
  EXPECT_EQ(pc.creature->x, 10);
  EXPECT_EQ(pc.creature->y, 11);
  EXPECT_EQ(pc.creature->facing, 2);
  EXPECT_STREQ(pc.creatureDef->name.get(), "Avel Brand");
  EXPECT_EQ(pc.creatureDef->aiMode, CPC::kPlayerBehaviour);
  // The base bonus ends the BCSTATS line and the current one ends CSTATS; mixing them up would
  // swap -1 and 2.
  EXPECT_EQ(pc.baseDmgBonus, -1);
  EXPECT_EQ(pc.creatureDef->dmgBonus, 2);
  EXPECT_EQ(pc.attributes[kCHA], 8);
  EXPECT_EQ(pc.weapon, 4);

  ASSERT_TRUE(pc.flags);
  EXPECT_EQ(pc.flags->GetCount(), 20);
  // Flags are numbered from 1, and those the line does not name read as 0.
  for (int flag = 1; flag <= 20; ++flag) {
    std::uint8_t value = 0;
    pc.flags->Get(flag, &value);
    EXPECT_EQ(value, flag == 3 ? 1 : flag == 7 ? 2 : 0) << flag;
  }

  // Extra morale numbers are dropped.
  EXPECT_EQ(pc.moraleTotal, 12);
  // The count is asserted first because the next line indexes the raw values.
  ASSERT_EQ(pc.MoraleCount(), 3);
  EXPECT_EQ(pc.MoraleValues()[2], 3);

  // Both PDEF entries share the first entry as their pool.
  ASSERT_TRUE(pc.resistances);
  CPCResEntry* pool = pc.resistances->GetAt(1);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->kind, kPCResPPool);
  EXPECT_EQ(pc.resistances->GetAt(2)->pool, pool);
  EXPECT_EQ(pc.resistances->GetAt(3)->pool, pool);

  ASSERT_TRUE(pc.vehicle);
  EXPECT_EQ(pc.vehicle->defId, 2);
  EXPECT_EQ(pc.vehicle->ammo, 9);
  ASSERT_TRUE(pc.vehicle->cargo);
  EXPECT_EQ(pc.vehicle->cargo->weight, 700);
  // The entry 1 5 2 gives definition 5 a count of 2.
  EXPECT_EQ(pc.vehicle->cargo->CountDef(5), 2);

  EXPECT_EQ(pc.inventory->GetCount(1), 5);
}

// Signed values (the damage bonus, the attributes, the saves): one an older
// build wrote unsigned (65534) still reads as the same 16 bits (-2) and is
// written back signed.
TEST(PcFile, SignedValuesReadSigned) {
  using Values = std::vector<int>;
  // Each case gives the same 16 bits in two spellings, such as -3 and 65533 = 65536 - 3. The
  // attributes stand in the line with STR first, INT fourth and CHA last.
  struct Case {
    const char* key;
    const char* written;
    const char* writtenUnsigned;
    std::function<Values(const CPC&)> read;
    Values expected;
  } const cases[] = {
      {"CSTATS:", "12 3 2 4 -2", "12 3 2 4 65534", [](const CPC& pc) { return Values{pc.creatureDef->dmgBonus}; },
       {-2}},
      {"ATTRIB:", "14 12 13 -3 9 -32768", "14 12 13 65533 9 32768",
       [](const CPC& pc) { return Values{pc.attributes[kSTR], pc.attributes[kINT], pc.attributes[kCHA]}; },
       {14, -3, -32768}},
      // A weak hero's saves.
      {"SAVES:", "-11 -32768 7", "65525 32768 7",
       [](const CPC& pc) {
         const CCreatureDef& d = *pc.creatureDef;
         return Values{d.saveRef, d.saveFort, d.saveWill};
       },
       {-11, -32768, 7}},
  };
  for (const Case& c : cases) {
    for (const char* values : {c.written, c.writtenUnsigned}) {
      SCOPED_TRACE(std::string(c.key) + " " + values);
      Loaded loaded;
      Load(loaded, WithLine(c.key, values));
      ASSERT_EQ(loaded.result, 1);
      EXPECT_EQ(c.read(loaded.pc), c.expected);
      // Whichever spelling was read, the signed one is written, so loading and saving a file
      // brings it to the current form.
      EXPECT_EQ(Save(loaded.pc), WithLine(c.key, c.written));
    }
  }
}

TEST(PcFile, MoraleDropsExtraNumbersWhenWritten) {
  Loaded loaded;
  Load(loaded, PcFile("", "MORALE: 12 3 4 5 3 9 9\n"));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_EQ(Save(loaded.pc), PcFile("", "MORALE: 12 3 4 5 3\n"));
}

TEST(PcFile, BadEntriesPrintTheirLineAndLaterKeysStillLoad) {
  Loaded loaded;
  // VAMMO and VNAME come with no V line before them, and flag 25 is past the 20 declared. Each
  // costs one message and nothing more: flag 7, after the bad entry on the same line, is still
  // set.
  Load(loaded, PcFile("", "VAMMO: 4\nVNAME: \"Ghost\"\nFLAGS: 20; 3 1; 25 1; 7 2\nVAC: 6\nSPELLS: 1 8 \n"));
  EXPECT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.lines, (std::vector<std::string>{
                              "ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring",
                              "ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring",
                              "ERROR (LoadCreateBListOpenFile): Could not load 25",
                          }));
  std::uint8_t value = 0;
  ASSERT_TRUE(loaded.pc.flags);
  EXPECT_TRUE(loaded.pc.flags->Get(7, &value));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(loaded.pc.vehicleAC, 6);
  EXPECT_EQ(loaded.pc.spells, std::vector<std::uint16_t>{8});
  EXPECT_EQ(loaded.pc.inventory->GetCount(1), 5);
  EXPECT_FALSE(loaded.pc.vehicle);
}

TEST(PcFile, FailingListReadersFailTheLoad) {
  struct Case {
    const char* lines;
    const char* error;
  };
  // In contrast to the test above, these lines make the whole load return 0. REF 3 fails because
  // the line has a single entry, so there is no third one to point to. The huge and negative
  // counts are refused with a message that names the number.
  const Case cases[] = {
      {"MORALE: 5 0\n", "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category"},
      {"MORALE: 5 2000000000 1\n", "ERROR (LoadPCMoraleOpenFile): Invalid category count 2000000000"},
      {"FLAGS: 2000000000; 1 1\n", "ERROR (LoadCreateBListOpenFile): Invalid count 2000000000"},
      {"FLAGS: -3\n", "ERROR (LoadCreateBListOpenFile): Invalid count -3"},
      {"POINTCM: MT AC XX 3\n", "ERROR (LoadPCMListOpenFile MT): Invalid token: XX"},
      {"POINTCM: MT AC GR\n", "ERROR (LoadPCMListOpenFile GR): Missing parameter"},
      {"RESIST: PDEF RI 4 CH\n", "ERROR (LoadPCResListOpenFile CH): Missing parameter"},
      {"RESIST: PDEF RI 4 REF 3\n", "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
      {"RESIST: PDEF RI 4 ZZ 3\n", "ERROR (LoadPCResListOpenFile): Invalid token: ZZ"},
      {"V: 4 0 1 1 1\n", "ERROR: Must define type ID"},
      {"SPELLS: 0\n", "ERROR (LoadPC SPELLS): Failed to read list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Loaded loaded;
    Load(loaded, PcFile("", c.lines));
    EXPECT_EQ(loaded.result, 0);
    // The message may stand anywhere in the output, since a failing load can print other lines as
    // well.
    EXPECT_NE(std::find(loaded.lines.begin(), loaded.lines.end(), c.error), loaded.lines.end());
  }
}

TEST(PcFile, MissingInventorySectionLeavesNoList) {
  Loaded loaded;
  std::string text = PcFile("", "");
  // The text is cut just before the section's blank line, so everything ahead of it is whole. The
  // load succeeds, and the inventory object is there without its item list.
  Load(loaded, text.substr(0, text.find("\n!INVENTORY")));
  EXPECT_EQ(loaded.result, 1);
  EXPECT_FALSE(loaded.pc.inventory->items);
}

TEST(PcFile, MinimumCapacityRaisesTheInventory) {
  TempDir dir;
  dir.Write("pc.dat", PcFile("", ""));
  CPC pc;
  ASSERT_EQ(pc.Init(), 1);
  // The file declares 4 slots and the caller asks for at least 12, so the list ends with 12.
  ASSERT_EQ(LoadPC(&pc, "pc.dat", 12), 1);
  EXPECT_EQ(pc.inventory->items->GetCount(), 12);
}

TEST(PcFile, SlotPathsAndMissingFile) {
  TempDir dir;
  // The slot's folder has to be there before the save. Slot 3 gets none, which makes the second
  // load fail.
  std::filesystem::create_directories("save/Default2");
  CPC pc;
  ASSERT_EQ(pc.Init(), 1);
  pc.creatureDef->SetName("Slot");
  ASSERT_EQ(SavePC(&pc, 2), 1);
  CPC back;
  ASSERT_EQ(back.Init(), 1);
  ASSERT_EQ(LoadPCBySlot(&back, 2, 0), 1);
  EXPECT_STREQ(back.creatureDef->name.get(), "Slot");
  TakeCapturedLines();
  EXPECT_EQ(LoadPCBySlot(&back, 3, 0), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (LoadPC): Could not open file: save\\Default3\\pc.dat"});
}

TEST(PcFile, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  std::filesystem::create_directories("slot");
  dir.Write("slot/pc.dat", "old contents\n");
  CPC pc;
  ASSERT_EQ(pc.Init(), 1);
  TakeCapturedLines();
  // The number is how many file operations still succeed before one fails: 0 stops the first, and
  // the 1 in the next test lets the temporary file through and stops the rename.
  plat::SetFileFault(0, false);  // the temporary file cannot be made
  EXPECT_EQ(SavePC(&pc, "slot\\pc.dat"), 0);
  // The fault outlasts the call, so it is switched off with -1 at once; otherwise it could reach
  // later file work.
  plat::SetFileFault(-1, false);
  // The message names the file the caller asked for, not the temporary one that failed.
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (SavePC): Could not open file: slot\\pc.dat"});
  EXPECT_EQ(dir.Read("slot/pc.dat"), "old contents\n");
}

TEST(PcFile, ASaveThatCannotBePutInPlaceFails) {
  TempDir dir;
  CPC pc;
  ASSERT_EQ(pc.Init(), 1);
  // The temporary file is made; renaming it into place fails.
  plat::SetFileFault(1, false);
  EXPECT_EQ(SavePC(&pc, "pc.dat"), 0);
  plat::SetFileFault(-1, false);
  EXPECT_FALSE(dir.Exists("pc.dat"));
  // After a failed rename the temporary file is removed too, so the failed save leaves nothing
  // behind.
  EXPECT_FALSE(dir.Exists("pc.dat.tmp"));
}

}  // namespace
}  // namespace orvel
