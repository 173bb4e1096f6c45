// The object-list sections of map files: reading every kind, auto ids,
// templates, the error paths, and byte-exact writing and round trips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "tests/support/temp_dir.h"
#include "world/creature.h"
#include "world/i_container.h"
#include "world/item.h"
#include "world/location.h"
#include "world/object_list_file.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using test::TempDir;

// A list read from DATA1/map1.dat, freed by its kind.
struct Loaded {
  explicit Loaded(char k) : kind(k) {}
  // This also runs after a failed load, when list is still null, so FreeObjectList is then called
  // with a null list.
  ~Loaded() { FreeObjectList(list, kind); }
  char kind;
  int result = 0;
  CVPList* list = nullptr;
  std::vector<std::string> lines;
  // Ids count from 1 and slots from 0, so id 5 is slot 4. The cast is unchecked: the caller must
  // name the type that goes with kind, CCreature for 'C', CVehicle for 'V', CItem for 'I' and
  // CLocation for 'L'.
  template <class T>
  T* At(int id) const {
    return list ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
  }
};

// Captured text is emptied just before the load, so out.lines holds what this one load printed.
// Give it a Loaded that has no list yet, because the destructor frees just the one pointer it ends
// up with.
void Load(TempDir& dir, Loaded& out, const std::string& text) {
  dir.Write("DATA1/map1.dat", text);
  TakeCapturedLines();
  out.result = LoadObjectListDataMap(&out.list, out.kind, 1, 1);
  out.lines = TakeCapturedLines();
}

// The section as the writer gives it.
std::string Saved(TempDir& dir, const CVPList* list, char kind) {
  // Emptying the file first makes sure the text read back comes from this save, even when one test
  // saves several lists in the same directory.
  dir.Write("out.dat", "");
  EXPECT_EQ(SaveObjectList("out.dat", list, kind), 1);
  return dir.Read("out.dat");
}

// All four lists sit in one file, so a load has to find its own section among the others. The text
// uses the loose forms the reader takes: comments, words for numbers, id 0 for an automatic id,
// and lines in another order than the writer's.
const char kMap[] =
    "QUILLBARROW977 DATA V1\n"
    "DARK: 1\n"
    "CLIST: 10\n"
    "# a comment line\n"
    "C: 0 2 3 4; 0 0 HOSTILE\n"
    "ANCHOR: 1 1\n"
    "AGRO: 3\n"
    "/* a block\n"
    "C: 9 9 9 9\n"
    "*/\n"
    "C: 5 2 5 5; 7 1 WANDER\n"
    "ATTACKSALL: 1\n"
    "DEFENDER\n"
    "MET\n"
    "C: 0 3 6 6; 0 0 0\n"
    "CONDITION: 1 2 3 4\n"
    "POISON: 2\n"
    "GROUPID: 4\n"
    "TARGETGROUP: 2\n"
    "CREDIT: 9\n"
    "TEMPREPDEF\n"
    "END\n"
    "LLIST: 4\n"
    "L: 1 1 2 2; \"Gate\" 3 4 5 1\n"
    "LTYPE: EXIT\n"
    "LMESSAGE: \"Welcome\"\n"
    "NEXT: 0\n"
    "L: 0 1 3 3; <NULL> 0 -1 -1 255\n"
    "OBJLINK: 7 2 3\n"
    "END\n"
    "VLIST: 3\n"
    "V: 1 1 7 7 20\n"
    "VDEFENDER: 2\n"
    "INV: 1500; 1 4 2\n"
    "CHARGES: 3\n"
    "INVEX: 2 5 1; 3 6 1\n"
    "SECCHECK\n"
    "END\n"
    "AMMO: 9\n"
    "NAME: \"Swift\"\n"
    "END\n"
    "ILIST: 5\n"
    "I: 1 4 1 1; 3 0\n"
    "IREFTYPE: KEY\n"
    "TRAP: 12\n"
    "I: 2 15 2 1\n"
    "V: 0 1 -1 -1 10\n"
    "VNAME: \"Boat\"\n"
    "I: 3 16 3 1; 1 0\n"
    "INV: 0; 1 4 2\n"
    "END\n"
    "LOOKSCRIPT\n"
    "END\n";

// The canonical form of the creatures above: HOSTILE becomes 3 and WANDER 5, AGRO becomes AIDIST,
// and ATTACKSALL: 1 becomes the second flag of ATTACKTARGET. The ids given as 0 come out as 1 and,
// after creature 5, as 6. The creature inside the block comment is gone.
const char kCreatureSection[] =
    "CLIST: 10\n"
    "C: 1 2 3 4; 0 0 3\n"
    "ANCHOR: 1 1\n"
    "AIDIST: 3\n"
    "C: 5 2 5 5; 7 1 5\n"
    "ANCHOR: -1 -1\n"
    "ATTACKTARGET: 0 1 0 0\n"
    "DEFENDER\n"
    "MET\n"
    "C: 6 3 6 6; 0 0 0\n"
    "CONDITION: 1 2 3 4\n"
    "POISON: 2\n"
    "GROUPID: 4\n"
    "TARGETGROUP: 2\n"
    "CREDIT: 9\n"
    "TEMPREPDEF\n"
    "END\n";

// These lines are the same as in kMap, which already has them in the writer's form. The first END
// closes the cargo and the second the list, so AMMO and NAME between them still belong to the
// vehicle.
const char kVehicleSection[] =
    "VLIST: 3\n"
    "V: 1 1 7 7 20\n"
    "VDEFENDER: 2\n"
    "INV: 1500; 1 4 2\n"
    "CHARGES: 3\n"
    "INVEX: 2 5 1; 3 6 1\n"
    "SECCHECK\n"
    "END\n"
    "AMMO: 9\n"
    "NAME: \"Swift\"\n"
    "END\n";

// Here the text differs from kMap: the refused TRAP is missing, item 2 gains the group 1 0 that
// its line left out, and LOOKSCRIPT comes before the INV block although it was read after it.
const char kItemSection[] =
    "ILIST: 5\n"
    "I: 1 4 1 1; 3 0\n"
    "IREFTYPE: KEY\n"
    "I: 2 15 2 1; 1 0\n"
    "V: 0 1 -1 -1 10\n"
    "VNAME: \"Boat\"\n"
    "I: 3 16 3 1; 1 0\n"
    "LOOKSCRIPT\n"
    "INV: 0; 1 4 2\n"
    "END\n"
    "END\n";

TEST(ObjectList, EveryKindWritesItsCanonicalSection) {
  TempDir dir;
  Loaded c('C'), v('V'), i('I');
  Load(dir, c, kMap);
  Load(dir, v, kMap);
  Load(dir, i, kMap);
  ASSERT_EQ(c.result, 1);
  ASSERT_EQ(v.result, 1);
  ASSERT_EQ(i.result, 1);
  EXPECT_EQ(Saved(dir, c.list, 'C'), kCreatureSection);
  EXPECT_EQ(Saved(dir, v.list, 'V'), kVehicleSection);
  EXPECT_EQ(Saved(dir, i.list, 'I'), kItemSection);
  // The trap after a key reference is refused and the key kept.
  EXPECT_EQ(i.lines, std::vector<std::string>{"ERROR (LoadObjectList/CONTRAP): Reference field in use (KEY)"});
  // IREFTYPE: KEY is held as 2, and the TRAP line that follows has not replaced it.
  EXPECT_EQ(i.At<CItem>(1)->refType, 2);
  EXPECT_EQ(i.At<CItem>(1)->refId2, 0);
  // Item 2's line stops after four numbers, so its count of 1 is a default and not a value from
  // the file.
  EXPECT_EQ(i.At<CItem>(2)->count, 1);
  ASSERT_NE(i.At<CItem>(3)->GetContainer(), nullptr);
  EXPECT_EQ(v.At<CVehicle>(1)->cargo->items->GetAt(1) != nullptr, true);
}

// A creature's radius and a keeper's credit are signed 16-bit amounts: one
// below 0 is written back as it was read, byte for byte. A radius past 32767
// keeps its 16 bits; a credit past it, which the engine wrote while credit
// was a count, is held at 32767 and compares so.
TEST(ObjectList, SignedCreatureAmountsRoundTrip) {
  const struct {
    const char* aiDist;
    const char* credit;
    // Credit is clamped where the radius wraps: 65535 is held as 32767, while keeping its low 16
    // bits would have made it -1. At the other end -32769 is held as -32768.
    int heldCredit;
    const char* savedCredit;
  } cases[] = {
      {"-2", "-1", -1, "-1"},           {"65534", "65535", 32767, "32767"}, {"-2", "40000", 32767, "32767"},
      {"-2", "32767", 32767, "32767"},  {"-2", "32768", 32767, "32767"},    {"-2", "32766", 32766, "32766"},
      {"-2", "-32768", -32768, "-32768"}, {"-2", "-32769", -32768, "-32768"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.credit);
    // The same head starts both the input and the expected output, so it has to stay in the
    // writer's own form.
    const std::string head = "CLIST: 2\nC: 1 2 3 4; 0 0 3\nANCHOR: 1 1\nAIDIST: ";
    TempDir dir;
    Loaded loaded('C');
    Load(dir, loaded, head + c.aiDist + "\nCREDIT: " + c.credit + "\nEND\n");
    ASSERT_EQ(loaded.result, 1);
    // Both spellings in the table must give this value, since 65534 - 65536 = -2.
    EXPECT_EQ(loaded.At<CCreature>(1)->aiDist, -2);
    EXPECT_EQ(loaded.At<CCreature>(1)->credit, c.heldCredit);
    EXPECT_EQ(Saved(dir, loaded.list, 'C'), head + "-2\nCREDIT: " + c.savedCredit + "\nEND\n");
  }
}

TEST(ObjectList, LocationsAreReadWithNamesLinksAndNext) {
  TempDir dir;
  Loaded l('L');
  Load(dir, l, kMap);
  ASSERT_EQ(l.result, 1);
  CLocation* gate = l.At<CLocation>(1);
  ASSERT_NE(gate, nullptr);
  EXPECT_STREQ(gate->name.get(), "Gate");
  EXPECT_EQ(gate->targetMap, 3);
  EXPECT_EQ(gate->targetX, 4);
  EXPECT_EQ(gate->targetY, 5);
  EXPECT_EQ(gate->targetFacing, 1);
  // LTYPE: EXIT is held as 3.
  EXPECT_EQ(gate->locType, 3);
  EXPECT_STREQ(gate->message.get(), "Welcome");
  // The file says NEXT: 0, which is resolved to the id after this location's own: 1 + 1 = 2.
  EXPECT_EQ(gate->next, 2);
  CLocation* next = l.At<CLocation>(2);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->hidden, 1);
  EXPECT_EQ(next->name, nullptr);
  // OBJLINK: 7 2 3 sets the type to 6 and replaces the map 0 and facing 255 of the L line with 7
  // and 3. The middle number is the link.
  EXPECT_EQ(next->locType, 6);
  EXPECT_EQ(next->targetMap, 7);
  EXPECT_EQ(next->objLink, 2);
  EXPECT_EQ(next->targetFacing, 3);
  // Locations are never written.
  dir.Write("out.dat", "");
  TakeCapturedLines();
  EXPECT_EQ(SaveObjectList("out.dat", l.list, 'L'), 0);
  EXPECT_EQ(dir.Read("out.dat"), "");
}

TEST(ObjectList, MapFileRoundTripsThroughTheSaveSlotAndABuffer) {
  TempDir dir;
  // The keep files are there to create the two slot folders before anything is saved into them.
  dir.Write("save/Default1/keep", "");
  dir.Write("save/Buffer2/keep", "");
  const char kinds[] = {'C', 'V', 'I'};
  // The entries are held by pointer because Loaded frees its list in its destructor and can still
  // be copied. A vector of plain Loaded values would copy them as it grows, and the same list
  // would be freed twice.
  std::vector<std::unique_ptr<Loaded>> first, again;
  for (char k : kinds) {
    first.push_back(std::make_unique<Loaded>(k));
    Load(dir, *first.back(), kMap);
    ASSERT_EQ(first.back()->result, 1);
  }
  // One pass writes the whole file: the tag line, then the three sections.
  ASSERT_EQ(SaveMapObjectFileSave(nullptr, first[0]->list, first[1]->list, first[2]->list, 1, 4), 1);
  const std::string saved = dir.Read("save/Default1/map4.dat");
  EXPECT_EQ(saved, std::string("QUILLBARROW977 DATA V1\n") + kCreatureSection + kVehicleSection + kItemSection);
  for (char k : kinds) {
    again.push_back(std::make_unique<Loaded>(k));
    again.back()->result = LoadObjectListSave(&again.back()->list, k, 1, 4);
    ASSERT_EQ(again.back()->result, 1) << k;
  }
  // These lists come from the saved file and not from kMap, so equal bytes show that reading the
  // writer's own output loses nothing.
  ASSERT_EQ(SaveMapObjectFileBuffer(again[0]->list, again[1]->list, again[2]->list, 2, 4), 1);
  EXPECT_EQ(dir.Read("save/Buffer2/map4.dat"), saved);
  EXPECT_FALSE(dir.Exists("save/Default1/map4.dat.tmp"));
}

// A list the file lacks is found absent once; a list hidden in a comment
// block does not count, and the file written anew is searched anew.
TEST(ObjectList, ListsAbsentFromAFileAreKnownUntilItChanges) {
  TempDir dir;
  const std::string noVehicles =
      "CLIST: 2\nC: 1 2 3 4\nEND\n/*\nVLIST: 2\n*/\nILIST: 2\nI: 1 5 1 1 ; 3 0\nEND\n";
  // The steps depend on their order: they share one file, and each may meet what an earlier search
  // found out about it. The absent 'V' comes before the rewrite that adds a VLIST, so a stale
  // answer would fail the fifth step.
  struct Step {
    std::string file;  // empty: the file stays as it is
    char kind;
    int result;
  } steps[] = {
      {noVehicles, 'L', 0},  // absent: the search reads the whole file
      {"", 'V', 0},          // known absent (only in a comment block)
      {"", 'I', 1},          // present lists still load
      {"", 'C', 1},
      {noVehicles + "VLIST: 3\nV: 1 1 7 7 20\nEND\n", 'V', 1},  // written anew
      {"", 'L', 0},
  };
  for (const Step& step : steps) {
    // An empty text must not be written, because writing would change the file and the step could
    // no longer test a repeated search.
    if (!step.file.empty()) dir.Write("DATA1/map1.dat", step.file);
    Loaded loaded(step.kind);
    TakeCapturedLines();
    loaded.result = LoadObjectListDataMap(&loaded.list, step.kind, 1, 1);
    EXPECT_EQ(loaded.result, step.result) << step.kind;
  }
}

TEST(ObjectList, AutoIdsAndTheDefaultCapacity) {
  TempDir dir;
  Loaded c('C');
  // A CLIST without a number gets 64 slots. The first 0 becomes id 1, the 0 after creature 5
  // becomes 6, and AUTOID: 20 makes the next 0 become 20.
  Load(dir, c, "CLIST:\nC: 0 1 1 1\nC: 5 1 1 1\nC: 0 1 1 1\nAUTOID: 20\nC: 0 1 1 1\nEND\n");
  ASSERT_EQ(c.result, 1);
  // GetCount gives the number of slots, not of creatures: four are stored here.
  EXPECT_EQ(c.list->GetCount(), 64);
  for (int id : {1, 5, 6, 20}) {
    ASSERT_NE(c.At<CCreature>(id), nullptr) << id;
    EXPECT_EQ(c.At<CCreature>(id)->listId, id);
  }
  EXPECT_EQ(Saved(dir, c.list, 'C').substr(0, 10), "CLIST: 64\n");
}

TEST(ObjectList, FailuresHandOutNothing) {
  struct Case {
    char kind;
    const char* text;
    std::vector<std::string> lines;
  };
  // Four ways to fail as a whole: a type id of 0, a keyword before the first object, a second
  // reference on an item that already holds a vehicle, and a list that is missing or has a
  // negative size. Cases with no lines leave the printed text unchecked.
  const Case cases[] = {
      {'C', "CLIST: 4\nC: 1 0 1 1\nEND\n", {"ERROR: Must define type ID"}},
      {'V', "VLIST: 4\nV: 1 0 1 1 5\nEND\n", {"ERROR: Must define type ID"}},
      {'I', "ILIST: 4\nI: 1 0 1 1\nEND\n", {"ERROR: Must define type ID"}},
      {'L', "LLIST: 4\nL: 1 0 1 1; <NULL> 0 0 0 0\nEND\n", {"ERROR: Must define type ID"}},
      {'C', "CLIST: 4\nAIDIST: 3\nEND\n", {}},
      {'V', "VLIST: 4\nAMMO: 3\nEND\n", {}},
      {'I', "ILIST: 4\nUSED\nEND\n", {}},
      {'I', "ILIST: 4\nI: 1 12 1 1\nV: 0 1 1 1 1\nTRTAB: 2\nEND\n", {"ERROR (LoadObjectList): Object reference already in use"}},
      {'C', "VLIST: 4\nEND\n", {}},
      {'C', "CLIST: -3\nEND\n", {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Loaded l(c.kind);
    Load(dir, l, c.text);
    EXPECT_EQ(l.result, 0) << c.text;
    // A list begun before the error must not reach the caller, who would otherwise hold a
    // half-read one.
    EXPECT_EQ(l.list, nullptr);
    if (!c.lines.empty()) {
      EXPECT_EQ(l.lines, c.lines) << c.text;
    }
  }
}

TEST(ObjectList, KeywordsWithoutAnObjectThatArePassedOver) {
  TempDir dir;
  Loaded i('I'), l('L');
  // Unlike AIDIST, AMMO or USED in the failing cases above, IREFID, TRAP and LTYPE may come before
  // the first object. They are dropped, not kept for the object that follows, so refId stays 0 and
  // locType does not become 3.
  Load(dir, i, "ILIST: 2\nIREFID: 4\nTRAP: 3\nI: 1 1 1 1\nEND\n");
  Load(dir, l, "LLIST: 2\nLTYPE: EXIT\nL: 1 1 1 1; <NULL> 0 0 0 0\nEND\n");
  EXPECT_EQ(i.result, 1);
  EXPECT_EQ(i.At<CItem>(1)->refId, 0);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.At<CLocation>(1)->locType, 0);
}

TEST(ObjectList, RepeatedAndUnstorableIdsFreeTheirObjects) {
  TempDir dir;
  Loaded c('C'), v('V'), i('I');
  // The second C: 2 replaces the first, and the AIDIST of 3 goes with it. Creature 3 does not fit
  // in two slots, and its AIDIST: 5 and DEFENDER must not fall on creature 2, the last one stored.
  Load(dir, c, "CLIST: 2\nC: 2 1 1 1\nAIDIST: 3\nC: 2 4 2 2\nC: 3 1 1 1\nAIDIST: 5\nDEFENDER\nEND\n");
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(c.lines, std::vector<std::string>{"ERROR (LoadObjectList): Could not load creature 3"});
  EXPECT_EQ(c.At<CCreature>(2)->defId, 4);
  EXPECT_EQ(c.At<CCreature>(2)->aiDist, 0);
  EXPECT_EQ(c.At<CCreature>(2)->guardFlags, 0);
  // The unstored vehicle still reads its whole cargo, so END closes the cargo only.
  Load(dir, v,
       "VLIST: 1\nV: 1 1 1 1 1\nINV: 0; 1 2 1\nEND\nV: 1 2 1 1 1\nINV: 0; 1 3 1\nEND\n"
       "V: 4 1 1 1 1\nINV: 0; 1 2 1\nINVEX: 2 2 1\nEND\nAMMO: 4\nEND\n");
  ASSERT_EQ(v.result, 1);
  EXPECT_EQ(v.lines, std::vector<std::string>{"ERROR (LoadObjectList): Could not load vehicle 4"});
  EXPECT_EQ(v.At<CVehicle>(1)->defId, 2);
  // AMMO: 4 follows the vehicle that could not be stored, so it must not land on vehicle 1.
  EXPECT_EQ(v.At<CVehicle>(1)->ammo, 0);
  // The repeated item replaces one that holds a container. Its second V line then replaces the
  // first vehicle, whereas a TRTAB after a V fails the load in the cases above.
  Load(dir, i, "ILIST: 1\nI: 1 1 1 1\nINV: 0; 1 2 1\nEND\nI: 1 2 1 1\nV: 0 1 1 1 1\nV: 0 2 1 1 1\nEND\n");
  ASSERT_EQ(i.result, 1);
  ASSERT_NE(i.At<CItem>(1)->GetVehicle(), nullptr);
  EXPECT_EQ(i.At<CItem>(1)->GetVehicle()->defId, 2);
}

TEST(ObjectList, TemplateCopiesAreTheirOwn) {
  TempDir dir;
  Loaded c('C');
  // The lines after DEFAULT: GUARD fill a template that later creatures start from. Creature 1
  // sets its own radius to 9 and creature 2 still gets 4, so the change did not reach the
  // template. After DEFAULT: DEL, creature 3 starts from zeros.
  Load(dir, c,
       "CLIST: 4\nDEFAULT: GUARD\nAIDIST: 4\nDEFENDER\nC: 1 1 1 1\nAIDIST: 9\nC: 2 1 2 2\n"
       "DEFAULT: DEL\nC: 3 1 3 3\nEND\n");
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(c.At<CCreature>(1)->aiDist, 9);
  EXPECT_EQ(c.At<CCreature>(2)->aiDist, 4);
  EXPECT_EQ(c.At<CCreature>(2)->guardFlags, 1);
  EXPECT_EQ(c.At<CCreature>(2)->x, 2);
  EXPECT_EQ(c.At<CCreature>(3)->aiDist, 0);
  EXPECT_EQ(c.At<CCreature>(3)->guardFlags, 0);
}

TEST(ObjectList, AttackKeywordsAreRewrittenAsOneLine) {
  struct Case {
    const char* keyword;
    const char* line;
  };
  // The four flags stand in the order PCS, ALL, PCENEMIES, DEFENDERS. A keyword with the value 0
  // still leaves a line of zeros, so setting nothing is not the same as having no attack line.
  const Case cases[] = {
      {"ATTACKSALL: 1", "ATTACKTARGET: 0 1 0 0\n"},
      {"ATTACKSPCS: 1", "ATTACKTARGET: 1 0 0 0\n"},
      {"ATTACKSPCENEMIES: 1", "ATTACKTARGET: 0 0 1 0\n"},
      {"ATTACKSDEFENDERS: 1", "ATTACKTARGET: 0 0 0 1\n"},
      {"ATTACKSPCS: 0", "ATTACKTARGET: 0 0 0 0\n"},
      {"ATTACKTARGET: 1 0 1 1", "ATTACKTARGET: 1 0 1 1\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Loaded l('C');
    Load(dir, l, std::string("CLIST: 1\nC: 1 1 1 1; 4 0 STATIC\n") + c.keyword + "\nEND\n");
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(Saved(dir, l.list, 'C'), std::string("CLIST: 1\nC: 1 1 1 1; 4 0 2\n") + c.line + "END\n") << c.keyword;
  }
}

TEST(ObjectList, MissingFilesAndNamesOutsideTheDataSet) {
  TempDir dir;
  CVPList* list = nullptr;
  EXPECT_EQ(LoadObjectListDataMap(&list, 'C', 1, 9), 0);
  dir.Write("secret.dat", "CLIST: 1\nEND\n");
  // The file does exist one folder up from DATA1, so the 0 comes from the name being refused and
  // not from a missing file.
  EXPECT_EQ(LoadObjectListDataNamed(&list, 'C', 1, "../secret"), 0);
  dir.Write("DATA1/town.dat", "CLIST: 1\nEND\n");
  EXPECT_EQ(LoadObjectListDataNamed(&list, 'C', 1, "town"), 1);
  // There is no Loaded here to free the list. The pointer is then cleared because the save below
  // needs a null one.
  FreeCreatureList(list);
  list = nullptr;
  // A file that cannot be written is left as it was.
  EXPECT_EQ(SaveObjectList("nofolder\\map1.dat", list, 'C'), 1);  // a null list writes nothing
  CVPList empty;
  // An empty list that exists still needs its file opened, so the missing folder now matters.
  empty.Init(2);
  TakeCapturedLines();
  EXPECT_EQ(SaveObjectList("nofolder\\map1.dat", &empty, 'C'), 0);
  EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{"ERROR (SaveObjectList): Could not open file: nofolder\\map1.dat"});
}

}  // namespace
}  // namespace orvel
