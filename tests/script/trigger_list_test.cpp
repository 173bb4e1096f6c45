// Trigger lists: the list file read into triggers, zones and cell triggers,
// with its error lines; the saved state written byte for byte and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "script/trigger.h"
#include "script/trigger_list.h"
#include "tests/support/temp_dir.h"
#include "world/q_map.h"

namespace orvel {
namespace {

// The first T: line gives id 1, script file 12 and the ONCE field; the "T: 0" after it takes the
// next automatic id, 2. The first END closes the inline script and the second ends the whole file,
// so the closing "T: 9" must never turn up as a trigger.
constexpr const char* kExample =
    "QUILLBARROW977\n"
    "LIST: 4\n"
    "T: 1 12 1\n"
    "P: 10 5\n"
    "T: 0\n"
    "SCRIPT: 3\n"
    "1 Message \"zone\"\n"
    "2 Message \"again\"\n"
    "END\n"
    "MOVEONLY\n"
    "ZLIST: 2\n"
    "ZONE: 0 0 4 4\n"
    "END\n"
    "T: 9\n";

// Loads one list text as list 3 of DATA1 and owns what comes back. The unique_ptr member rules out
// copies, so the two raw lists are freed once, in the destructor, while qmap is still alive. A
// refused list leaves both pointers null, so check triggers before using At or IdAt.
struct Loaded {
  std::unique_ptr<CQMap> qmap = std::make_unique<CQMap>();
  CVPIList* triggers = nullptr;
  CVPList* zones = nullptr;
  std::vector<std::string> lines;

  // The TempDir here lasts only as long as the constructor. A test that goes on to save needs its
  // own TempDir made before the Loaded, and the save then lands in that outer folder.
  Loaded(const std::string& text, int width = 30, int height = 20) {
    // With the default 30 x 20 the last cell is 29 19; the fault cases and the saved "POSITIONS:
    // 30 20" depend on that size.
    qmap->Init(width, height, 8);
    test::TempDir dir;
    dir.Write("DATA1/triglist3.dat", text);
    dir.Write("DATA1/script12.dat", "SCRIPT: 1\n1 Message \"twelve\"\nEND\n");
    dir.Write("DATA1/more.dat", "T: 0\nNODARK\nSFLAG: 300\nREDRAW: 0\nTCAP: WATER\nNPCTERRAIN: 7\n");
    dir.Write("DATA1/deeper.dat", "T: 40\n");
    // This file really exists one level above DATA1, so an INCLUDE that fails to reach it fails
    // because of its path and not because the file is absent.
    dir.Write("secret.dat", "T: 50\n");
    // Cleared just before the load and taken just after it, so lines holds the loader's own output
    // and later captures start empty.
    ClearCapturedText();
    triggers = LoadTriggerListNum(1, 3, qmap.get(), &zones);
    lines = TakeCapturedLines();
  }
  ~Loaded() {
    FreeTriggerList(triggers);
    FreeZoneList(zones);
  }
  // Indices count from 0 up to the LIST: size; a slot that no T: line filled gives null here and
  // id 0 from IdAt.
  CTrigger* At(int index) const { return static_cast<CTrigger*>(triggers->GetAt(index)); }
  std::uint16_t IdAt(int index) const { return triggers->GetIDAt(index); }
  // Zone positions count from 1, unlike trigger indices; an unfilled position gives null.
  const CZone* Zone(int position) const { return static_cast<const CZone*>(zones->Get(position)); }
};

TEST(TriggerList, TheExampleListGivesTwoTriggersACellAndAZone) {
  Loaded l(kExample);
  ASSERT_TRUE(l.triggers);
  // The streamed lines[0] is evaluated only when the check fails, and then the vector has an
  // element.
  EXPECT_TRUE(l.lines.empty()) << l.lines[0];
  // GetCount is the size from LIST:, not the number of triggers read: 4 here, with two slots
  // filled.
  EXPECT_EQ(l.triggers->GetCount(), 4);
  EXPECT_EQ(l.IdAt(0), 1);
  EXPECT_EQ(l.IdAt(1), 2);
  EXPECT_FALSE(l.At(2));  // "END" ended the file before "T: 9"
  EXPECT_EQ(l.At(0)->flags, CTrigger::kOnce);
  ASSERT_TRUE(l.At(0)->script);
  EXPECT_EQ(l.At(0)->script->GetCount(), 1);
  EXPECT_EQ(l.At(1)->flags, CTrigger::kMoveOnly);
  ASSERT_TRUE(l.At(1)->script);
  EXPECT_EQ(l.At(1)->script->GetIDAt(1), 2);
  EXPECT_EQ(l.qmap->GetTrigger(10, 5), 1);
  EXPECT_EQ(l.qmap->GetTrigger(11, 5), 0);
  ASSERT_TRUE(l.zones);
  EXPECT_EQ(l.zones->GetCount(), 2);
  ASSERT_TRUE(l.Zone(1));
  EXPECT_EQ(l.Zone(1)->triggerId, 2);
  // Both corners belong to the zone: 0 0 4 4 holds 4 4, while x = 5 is already outside.
  EXPECT_TRUE(l.Zone(1)->Holds(4, 4));
  EXPECT_FALSE(l.Zone(1)->Holds(5, 0));
  EXPECT_FALSE(l.Zone(2));
}

// The automatic id follows on from the last one: 1, 2, then 11 after the explicit 10, and 30 from
// AUTOID. The explicit 5 does not pull it back, so the T: 0 inside more.dat gets 31 and the one
// after the INCLUDE gets 32.
TEST(TriggerList, IdsFieldsAndIncludes) {
  Loaded l("LIST: 9\nT: 0\nT: 0\nT: 10\nT: 0\nAUTOID: 30\nT: 0\nT: 5 0 1\nDONE\nREMOVE\nNOINCAP\nIMMEDIATE\n"
           "INCLUDE: more.dat\nT: 0\n");
  ASSERT_TRUE(l.triggers);
  const std::uint16_t ids[] = {1, 2, 10, 11, 30, 5, 31, 32};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.IdAt(i), ids[i]) << i;
  // kOnce comes from the third number of "T: 5 0 1"; the other four bits come from the keywords
  // below it.
  EXPECT_EQ(l.At(5)->flags, CTrigger::kOnce | CTrigger::kDone | CTrigger::kRemove | CTrigger::kNoIncap |
                                CTrigger::kImmediate);
  const CTrigger& included = *l.At(6);
  EXPECT_EQ(included.moreFlags, CTrigger::kNoDark);
  // The script flag keeps only the low byte: 300 & 0xFF is 44.
  EXPECT_EQ(included.scriptFlag, 300 & 0xFF);
  EXPECT_EQ(included.redraw, 0);
  // A terrain may be given by name or by number: WATER reads as 6, and NPCTERRAIN takes its 7
  // directly.
  EXPECT_EQ(included.placeTerrain, 6);
  EXPECT_EQ(included.npcTerrain, 7);
  // The REDRAW: 0 of the included trigger stays with that trigger; the next one starts again from
  // the default 1.
  EXPECT_EQ(l.At(7)->redraw, 1);
}

// The automatic ids stop at the last 16-bit id: a later "T: 0" gets no id
// (its keywords are refused), never one from 0 up that a trigger holds.
TEST(TriggerList, AutomaticIdsStopAtTheLastId) {
  const struct {
    const char* name;
    const char* text;
    std::vector<std::uint16_t> ids;
    std::vector<std::string> lines;
  } cases[] = {
      {"up to the last", "LIST: 3\nT: 65533\nT: 0\nT: 0\n", {65533, 65534, 65535}, {}},
      {"after the last id",
       "LIST: 4\nT: 1\nT: 65535\nT: 0\nP: 1 1\nT: 0\n",
       {1, 65535, 0, 0},
       {"ERROR (Trigger loader): Trigger not created"}},
      {"after automatic ids to the last", "LIST: 2\nAUTOID: 65535\nT: 0\nT: 0\nONCE\n", {65535, 0},
       {"ERROR (Trigger loader): Trigger not created"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l(c.text);
    ASSERT_TRUE(l.triggers);
    std::vector<std::uint16_t> ids;
    // Walks every slot, so triggers that were refused an id show up as trailing zeros in the
    // expected ids.
    for (int i = 0; i < l.triggers->GetCount(); ++i) ids.push_back(l.IdAt(i));
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(l.lines, c.lines);
    // In the second case "P: 1 1" follows a refused "T: 0". It must not fall back to trigger
    // 65535, the last one that was created.
    EXPECT_EQ(l.qmap->GetTrigger(1, 1), 0);
  }
}

// ALL becomes 0 0 29 19 on the 30 x 20 map, and it counts even after a number, as in "3 ALL". Zone
// corners may lie off the map, so -2 -2 is kept as written, while P: refuses such cells.
TEST(TriggerList, ZonesOfTheWholeMapAndOfRectangles) {
  Loaded l("LIST: 2\nT: 1\nZLIST: 3\nZONE: ALL\nZONE: -2 -2 1 1\nZONE: 3 ALL\n");
  ASSERT_TRUE(l.zones);
  const CZone& all = *l.Zone(1);
  EXPECT_EQ(all.x1, 0);
  EXPECT_EQ(all.y1, 0);
  EXPECT_EQ(all.x2, 29);
  EXPECT_EQ(all.y2, 19);
  EXPECT_TRUE(l.Zone(2)->Holds(-2, 1));
  EXPECT_EQ(l.Zone(3)->x2, 29);
}

// Each faulty file, the lines it prints, and whether a list still comes back.
struct LoaderFault {
  const char* text;
  std::vector<std::string> lines;
  bool list;
};

TEST(TriggerList, LoaderFaultsPrintTheirLines) {
  // A fault within one line prints its message and reading goes on, so the list survives. A bad or
  // missing size, or one entry too many, gives up the whole list: LIST: 2 cannot take a third T:,
  // nor ZLIST: 1 a second ZONE. "P: 29 19 30 19" is refused because column 30 is past the last,
  // 29.
  const LoaderFault cases[] = {
      {"T: 1\nLIST: 2\n", {"ERROR (Trigger loader): List not created"}, true},
      {"LIST: 2\nONCE\nP: 1 1\nZONE: 1 1 2 2\nSCRIPT: 1\n", std::vector<std::string>(4, "ERROR (Trigger loader): Trigger not created"), true},
      {"LIST: 2\nT: 1\nP: 4\n", {"ERROR (Trigger loader): Must provide x,y pair (trigger 1)"}, true},
      {"LIST: 2\nT: 1\nP: 29 19 30 19\nP: 30 0\nP: -1 0\n",
       std::vector<std::string>(3, "ERROR (Trigger loader): Failed to set triggers into qmap (trigger 1)"), true},
      {"LIST: 2\nT: 1\nZONE: 1 1 2 2\n", {"ERROR (Trigger loader): Zone list not created"}, true},
      {"LIST: 2\nT: 1\nZLIST: 1\nZONE: 1 2\n", {"ERROR (Trigger loader): Missing params (trigger 1)"}, true},
      {"LIST: 2\nT: 1 77\n", {"ERROR (Trigger loader): Could not load external script 77 (trigger 1)"}, true},
      {"LIST: 2\nT: 1\nSCRIPT: 2\n1 Nonsense\n2 Message \"x\"\nEND\nT: 2\n",
       {"ERROR (SCRIPT LOADER): Invalid command \"Nonsense\"",
        "ERROR (Trigger loader): Could not load internal script (trigger 1)"},
       true},
      {"LIST: 2\nT: 1\nT: 2\nT: 3\n", {"ERROR (Trigger loader): Could not add trigger ID 3"}, false},
      {"LIST: -1\nT: 1\n", {"ERROR (Trigger loader): Invalid list size -1"}, false},
      {"LIST: 0\n", {"ERROR (Trigger loader): Invalid list size 0"}, false},
      {"LIST: 2\nZLIST: -3\n", {"ERROR (Trigger loader): Invalid zone list size -3"}, false},
      {"LIST: 2\nT: 1\nZLIST: 1\nZONE: 1 1 1 1\nZONE: 2 2 2 2\n",
       {"ERROR (Trigger loader): Zone list full (trigger 1)"}, false},
      {"LIST: x\n", {"ERROR (Trigger loader): Missing list size"}, false},
      {"LIST: 3\nINCLUDE: ../secret.dat\nINCLUDE: /secret.dat\nT: 0\n",
       {"ERROR (Include): Could not open file DATA1\\../secret.dat",
        "ERROR (Include): Could not open file DATA1\\/secret.dat"},
       true},
      {"LIST: 3\nINCLUDE: more.dat\n", {}, true},
  };
  for (const LoaderFault& c : cases) {
    Loaded l(c.text);
    EXPECT_EQ(l.lines, c.lines) << c.text;
    EXPECT_EQ(l.triggers != nullptr, c.list) << c.text;
    // Without a trigger list there must be no zone list either, even in the "Zone list full" case,
    // where ZLIST had already been accepted.
    if (!c.list) {
      EXPECT_FALSE(l.zones) << c.text;
    }
  }
}

// After the bad command the loader has to skip to the script's own END. Were that END left over,
// it would be read as the end of the file and "T: 2" would be lost.
TEST(TriggerList, ABrokenInlineScriptDoesNotEndTheList) {
  Loaded l("LIST: 2\nT: 1\nSCRIPT: 2\n1 Nonsense\nEND\nT: 2\n");
  ASSERT_TRUE(l.triggers);
  EXPECT_FALSE(l.At(0)->script);
  EXPECT_EQ(l.IdAt(1), 2);
}

TEST(TriggerList, ZonesAndCellsNeedTheirHolders) {
  test::TempDir dir;
  dir.Write("DATA1/triglist1.dat", "LIST: 1\nT: 1\nP: 1 1\nZLIST: 2\n");
  ClearCapturedText();
  // Called directly because Loaded always passes a map and a zone holder. Without them P: and
  // ZLIST: each print a line, yet the list is still returned and has to be freed by hand.
  CVPIList* list = LoadTriggerListNum(1, 1, nullptr, nullptr);
  EXPECT_EQ(TakeCapturedLines(),
            (std::vector<std::string>{"ERROR (Trigger loader): Invalid quality map preventing setting position",
                                      "ERROR (Trigger loader): Missing zone trigger param"}));
  EXPECT_TRUE(list);
  FreeTriggerList(list);
  EXPECT_FALSE(LoadTriggerListNum(1, 2, nullptr, nullptr));
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{"ERROR (Trigger loader): Could not open file \"DATA1\\triglist2.dat\""});
}

// --- The saved state ---------------------------------------------------------

constexpr const char* kSavedExample =
    "QUILLBARROW977 DATA V1\n"
    "\n"
    "TRIGGERS: 4\n"
    "T: 0 1 0\n"
    "T: 1 2 0\n"
    "\n"
    "POSITIONS: 30 20\n"
    "P: 10 5 1\n";

// A saved T: line holds slot, id and DONE, with REMOVE on a line of its own. ONCE and MOVEONLY are
// not written, so reading back needs the list file loaded first and the saved state laid over it.
TEST(TriggerSave, TheExampleIsWrittenByteForByteAndReadBack) {
  test::TempDir dir;
  dir.Write("save/Default1/.keep", "");
  {
    Loaded l(kExample);
    ASSERT_EQ(SaveTriggerList(1, 3, l.triggers, l.qmap.get()), 1);
    EXPECT_EQ(dir.Read("save/Default1/trigsave3.dat"), kSavedExample);
    // Spent, removed and moved: the state a game in progress saves.
    l.At(1)->flags |= CTrigger::kDone | CTrigger::kRemove;
    // Id 0 clears a cell, and -1 -1 as the second corner limits the change to 10 5. The next call
    // covers 3 7 to 4 7, which is saved as two P: lines.
    l.qmap->SetTrigger(0, 10, 5, -1, -1);
    l.qmap->SetTrigger(2, 3, 7, 4, 7);
    ASSERT_EQ(SaveTriggerList(1, 3, l.triggers, l.qmap.get()), 1);
  }
  const char* spent =
      "QUILLBARROW977 DATA V1\n\nTRIGGERS: 4\nT: 0 1 0\nT: 1 2 1\nREMOVE\n\nPOSITIONS: 30 20\n"
      "P: 3 7 2\nP: 4 7 2\n";
  EXPECT_EQ(dir.Read("save/Default1/trigsave3.dat"), spent);
  Loaded again(kExample);
  ASSERT_EQ(LoadSavedTriggerList(1, 3, again.triggers, again.qmap.get()), 1);
  // MOVEONLY comes from the list file, DONE and REMOVE from the save.
  EXPECT_EQ(again.At(1)->flags, CTrigger::kMoveOnly | CTrigger::kDone | CTrigger::kRemove);
  // The freshly loaded list had placed trigger 1 here, so the saved positions replace the file's
  // placement and do not add to it.
  EXPECT_EQ(again.qmap->GetTrigger(10, 5), 0);
  EXPECT_EQ(again.qmap->GetTrigger(4, 7), 2);
  ASSERT_EQ(SaveTriggerList(1, 3, again.triggers, again.qmap.get()), 1);
  EXPECT_EQ(dir.Read("save/Default1/trigsave3.dat"), spent);
}

// A saved file and what reading it over the example list prints.
struct SavedFault {
  const char* saved;
  std::vector<std::string> lines;
};

TEST(TriggerSave, FaultySavedStatesAreRefused) {
  const std::string failed = "ERROR (LoadSavedTriggerList): Trigger load of save file failed";
  // Slot and id must both match the loaded list: slot 0 holds id 1, so "T: 0 2 0" fails, and slot
  // 4 is past the last of four. The POSITIONS: line is required, but T: lines are not, as the last
  // case shows. Only the size mismatch prints a line of its own before the general one.
  const SavedFault cases[] = {
      {"TRIGGERS: 5\n", {"ERROR (LoadSavedTriggerList): Size 5 of saved list mismatch, 4 expected", failed}},
      {"TRIGGERS: 4\nT: 0 2 0\nPOSITIONS: 1 1\n", {failed}},
      {"TRIGGERS: 4\nT: 0 1\nPOSITIONS: 1 1\n", {failed}},
      {"TRIGGERS: 4\nT: 4 0 0\nPOSITIONS: 1 1\n", {failed}},
      {"TRIGGERS: 4\nT: -1 0 0\nPOSITIONS: 1 1\n", {failed}},
      {"TRIGGERS: 4\nREMOVE\nPOSITIONS: 1 1\n", {failed}},
      {"TRIGGERS: 4\nPOSITIONS: 1\n", {failed}},
      {"TRIGGERS: 4\nT: 0 1 1\n", {failed}},
      {"TRIGGERS: 4\nPOSITIONS: 30 20\nP: 30 0 1\n", {failed}},
      {"TRIGGERS: 4\nPOSITIONS: 30 20\nP: 0 -1 1\n", {failed}},
      {"TRIGGERS: 4\nPOSITIONS: 30 20\nP: 1 1\n", {failed}},
      {"POSITIONS: 30 20\n", {failed}},
      {"TRIGGERS: 4\nPOSITIONS: 30 20\n", {}},
  };
  for (const SavedFault& c : cases) {
    test::TempDir dir;
    dir.Write("save/Default1/trigsave3.dat", std::string("QUILLBARROW977 DATA V1\n\n") + c.saved);
    Loaded l(kExample);
    int result = LoadSavedTriggerList(1, 3, l.triggers, l.qmap.get());
    EXPECT_EQ(result, c.lines.empty() ? 1 : 0) << c.saved;
    // Loaded has already taken the lines of its own load, so these come from LoadSavedTriggerList
    // alone.
    EXPECT_EQ(TakeCapturedLines(), c.lines) << c.saved;
  }
}

TEST(TriggerSave, NoListOrNoFile) {
  test::TempDir dir;
  dir.Write("save/Default1/.keep", "");
  Loaded l(kExample);
  // No saved state: the list file's placement stays.
  EXPECT_EQ(LoadSavedTriggerList(1, 3, l.triggers, l.qmap.get()), 1);
  EXPECT_EQ(l.qmap->GetTrigger(10, 5), 1);
  // Saved without any cell: every cell trigger goes.
  dir.Write("save/Default1/trigsave3.dat", "TRIGGERS: 4\nPOSITIONS: 30 20\n");
  EXPECT_EQ(LoadSavedTriggerList(1, 3, l.triggers, l.qmap.get()), 1);
  EXPECT_EQ(l.qmap->GetTrigger(10, 5), 0);
  // List number 0 has no file; a map whose list failed to load saves none.
  EXPECT_EQ(SaveTriggerList(1, 0, l.triggers, l.qmap.get()), 1);
  EXPECT_FALSE(dir.Exists("save/Default1/trigsave0.dat"));
  EXPECT_EQ(SaveTriggerList(1, 4, nullptr, l.qmap.get()), 1);
  EXPECT_FALSE(dir.Exists("save/Default1/trigsave4.dat"));
  // Triggers without a map to read the cells from are a failure; list number 0 or a null list is
  // simply nothing to save and returns 1.
  EXPECT_EQ(SaveTriggerList(1, 4, l.triggers, nullptr), 0);
  EXPECT_EQ(LoadSavedTriggerList(1, 0, nullptr, nullptr), 1);
  char path[64];
  MakeTrigSavePath(path, sizeof path, 2, 7);
  EXPECT_STREQ(path, "save\\Default2\\trigsave7.dat");
}

}  // namespace
}  // namespace orvel
