/*
 * Loads the game's definitions from small files written into a temporary directory and checks what
 * CGame keeps of them. The directory and its files have to exist before LoadDefinitions, which
 * looks for them under DATA1. One test supplies no definition files and reads the warnings back
 * from the captured text; the other fills the sections, frees them and loads the same files again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "framework/text_output.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "tests/support/temp_dir.h"
#include "world/def_records.h"
#include "world/game.h"

namespace orvel {
namespace {

using test::TempDir;

TEST(LoadDefinitions, EmptyDataSetStillLoadsWithWarningsInOrder) {
  TempDir dir;
  // Creates the DATA1 folder while leaving it without any definition file.
  dir.Write("DATA1/placeholder", "");
  TakeCapturedLines();
  CGame game;
  EXPECT_EQ(game.LoadDefinitions(), 1);
  std::vector<std::string> warnings;
  for (const std::string& line : TakeCapturedLines())
    if (line.rfind("WARNING (loading defs", 0) == 0) warnings.push_back(line);
  std::vector<std::string> expected;
  // The same file is reported once for each letter, and comparing whole vectors fixes the order C,
  // N, L, V, I.
  for (char k : std::string("CNLVI"))
    expected.push_back(std::string("WARNING (loading defs ") + k + "): Could not open file: DATA1\\objdefs.dat");
  EXPECT_EQ(warnings, expected);
  EXPECT_EQ(game.saveVersion, nullptr);
  EXPECT_EQ(game.creatureDefs, nullptr);
}

TEST(LoadDefinitions, LoadsEverySectionAndTheSecondSaveVersion) {
  TempDir dir;
  // The later SAVE line wins, and only its first word is kept, giving "3".
  dir.Write("DATA1/version.dat", "QUILLBARROW977\nSAVE: 2\nSAVE: 3 extra\n");
  // The item section comes first here although its warning comes last above, so sections must be
  // found wherever they stand in the file.
  dir.Write("DATA1/objdefs.dat",
            "ILIST: 2\nI: 1 \"Torch\" 4 LIGHT 1\nEND\n"
            "CLIST: 2\nC: 1 \"Bat\" 1 1 ALL HOSTILE 3 1 1 1 2 0 5 0\nPOWER: \"bites\" SLEEP 30 2 4 8 6 5\nEND\n"
            "NLIST: 1\nN: 1 \"Sage\" STATIC 0 \"Hello\"\nEND\n"
            "LLIST: 1\nL: 1 \"Sign\" 3 SIGN NORMAL 0\nEND\n"
            "VLIST: 1\nV: 1 \"Raft\" 2 1 WATER 0.5 0\nEND\n");
  dir.Write("DATA1/Terrain.dat", "LIST: 1\nTG: 1000 1 2\n");
  CGame game;
  game.LoadDefinitions();
  ASSERT_NE(game.saveVersion, nullptr);
  EXPECT_STREQ(game.saveVersion.get(), "3");
  ASSERT_NE(game.creatureDefs, nullptr);
  ASSERT_NE(game.npcDefs, nullptr);
  ASSERT_NE(game.locationDefs, nullptr);
  ASSERT_NE(game.vehicleDefs, nullptr);
  ASSERT_NE(game.itemDefs, nullptr);
  ASSERT_NE(game.terrainGroups, nullptr);
  auto* raft = static_cast<CVehicleDef*>(game.vehicleDefs->Get(1));
  EXPECT_FLOAT_EQ(raft->timeFactor, 0.5f);
  // A copy made from a loaded definition is freed on its own.
  auto* copy = new CCreatureDef;
  CopyCreatureDef(static_cast<CCreatureDef*>(game.creatureDefs->Get(1)), copy);
  delete copy;
  game.FreeDefinitions();
  EXPECT_EQ(game.creatureDefs, nullptr);
  EXPECT_EQ(game.terrainGroups, nullptr);
  // Loading again after a free works the same.
  game.LoadDefinitions();
  EXPECT_NE(game.itemDefs, nullptr);
}

}  // namespace
}  // namespace orvel
