// The inventory entry text shared by pc.dat and the map files: entries,
// INVEX: lines and the sub-line groups, written byte for byte and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/data_file_reader.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "tests/support/temp_dir.h"
#include "world/def_records.h"
#include "world/inventory_text.h"
#include "world/item.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

using test::TempDir;

// Returns the exact bytes the save puts out, by way of an anonymous temporary file that fclose
// removes. The entry loaders print their errors rather than return them, so this helper checks
// only that all the bytes come back.
std::string Write(const CVPList* list) {
  std::FILE* f = std::tmpfile();
  SaveInventoryOpenFile(f, list);
  // The file position right after the save is the text's length, so it has to be taken before the
  // rewind.
  std::string text(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
  std::fclose(f);
  return text;
}

// What the player file's reader does with an "INV:" block.
CVPList* Read(const char* path, std::vector<std::string>* lines) {
  CDataFileReader reader;
  EXPECT_EQ(reader.Open(path), 1);
  CVPList* list = nullptr;
  CItem* last = nullptr;
  // Drops messages captured earlier, so that the lines handed back at the end come from this read
  // alone.
  TakeCapturedLines();
  EXPECT_STREQ(reader.NextKeyword(), "INV:");
  EXPECT_EQ(LoadInventoryOpenFile(reader.GetFile(), &list, &last, 4), 1);
  reader.SkipLine();
  while (const char* word = reader.NextKeyword()) {
    if (!*word) break;
    std::string keyword = word;
    // An INVEX: line may move last on to the entry it loads, so it gets the pointer's address. The
    // other keywords describe the entry loaded last and get the item itself, which ties each
    // sub-line to the entry above it.
    int ok = keyword == "INVEX:" ? LoadInventoryEntry(reader.GetFile(), list, &last)
                                 : LoadInventorySecEntries(keyword.c_str(), reader.GetFile(), last);
    EXPECT_EQ(ok, 1) << keyword;
    reader.SkipLine();
  }
  *lines = TakeCapturedLines();
  return list;
}

// Coins have no sub-lines, so they share the INV: line with the raft. The raft has some, which
// ends that line, and the wand after it needs an INVEX: line of its own. Each entry reads list ID,
// definition ID, count: the wand gives 4 4 2.
TEST(InventoryText, GroupsOfSubLinesAndTheirRoundTrip) {
  TempDir dir;
  CItemDef raftDef;
  raftDef.charges = 4;
  CVPList list;
  list.Init(6);
  auto* coins = new CItem;
  coins->listId = 1;
  coins->defId = 3;
  coins->count = 5;
  auto* raft = new CItem;
  raft->listId = 2;
  raft->defId = 15;
  raft->count = 1;
  raft->def = &raftDef;
  raft->charges = 4;  // as the definition's: no CHARGES line
  auto* boat = new CVehicle;
  boat->defId = 2;
  boat->hp = 10;
  boat->name.reset(AllocString("Raft"));
  raft->SetVehicle(boat);
  raft->itemFlags = CItem::kSecCheck;
  auto* wand = new CItem;
  wand->listId = 4;
  wand->defId = 4;
  wand->count = 2;
  // There is no definition to match here, so the charges get their own CHARGES: line.
  wand->charges = 3;
  list.Set(1, coins);
  list.Set(2, raft);
  list.Set(4, wand);
  const std::string expected =
      "INV: 6; 1 3 5; 2 15 1\n"
      "V: 0 2 -1 -1 10\n"
      "VNAME: \"Raft\"\n"
      "\n"
      "SECCHECK\n"
      "INVEX: 4 4 2\n"
      "CHARGES: 3\n";
  EXPECT_EQ(Write(&list), expected);
  // Entry 5 fits the list of six and loads. Entry 9 does not: it is reported, yet the line as a
  // whole still counts as read.
  dir.Write("inv.dat", expected + "INVEX: 5 7 1; 9 7 1\n");
  std::vector<std::string> lines;
  CVPList* again = Read("inv.dat", &lines);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"ERROR (LoadInventoryEntry): Could not load item 9"});
  EXPECT_EQ(again->GetCount(), 6);
  static_cast<CItem*>(again->GetByIndex(1))->def = &raftDef;
  // Index 4 and ID 5 are the same slot, as indexes start at 0 and IDs at 1. Taking the added entry
  // out lets the second write match the first.
  delete static_cast<CItem*>(again->GetByIndex(4));
  again->Set(5, nullptr);
  EXPECT_EQ(Write(again), expected);
  again->FreeContents<CItem>();
  delete again;
  list.FreeContents<CItem>();
}

// The first two texts fail while the INV: line is read: a type ID of 0, then one that is no
// number. The third loads its entry and fails on VNAME:, because that item has no vehicle to name.
TEST(InventoryText, BrokenEntries) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"INV: 2; 1 0 1\n", "ERROR: Must define type ID"},
      {"INV: 2; 1 x 1\n", "ERROR (LoadInventoryEntry): Invalid syntax:  1 x 1"},
      {"INV: 2; 1 4 1\nVNAME: \"No vehicle\"\n", "ERROR (LoadInventorySecEntries): Failed"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("inv.dat", c.text);
    CDataFileReader reader;
    ASSERT_EQ(reader.Open("inv.dat"), 1);
    reader.NextKeyword();
    CVPList* list = nullptr;
    CItem* last = nullptr;
    TakeCapturedLines();
    int ok = LoadInventoryOpenFile(reader.GetFile(), &list, &last, 0);
    if (ok) {
      reader.SkipLine();
      const char* word = reader.NextKeyword();
      ok = LoadInventorySecEntries(word, reader.GetFile(), last);
      list->FreeContents<CItem>();
      delete list;
    }
    EXPECT_EQ(ok, 0) << c.text;
    // Comparing the whole vector also rules out a second message for the same failure.
    EXPECT_EQ(TakeCapturedLines(), std::vector<std::string>{c.line}) << c.text;
  }
}

}  // namespace
}  // namespace orvel
