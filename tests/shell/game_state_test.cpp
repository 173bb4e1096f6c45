// "game.dat": written and read back, and what a bad one cannot do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "platform/platform.h"
#include "shell/game_ui.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

// Written even when there is no save name, so the file is then exactly these bytes.
constexpr const char* kHeader = "QUILLBARROW977 DATA V1\n\n";

TEST(GameState, RoundTripWritesTheExactBytes) {
  test::TempDir dir;
  // The save folder has to exist beforehand, because SaveGameState does not create it.
  dir.Write("save/.keep", "");
  CGameUI ui;
  EXPECT_EQ(ui.SaveGameState(), 1);
  EXPECT_EQ(dir.Read("save/game.dat"), kHeader);
  UpdateAllocString(ui.lastSaveName, "Castle run");
  EXPECT_EQ(ui.SaveGameState(), 1);
  EXPECT_EQ(dir.Read("save/game.dat"), std::string(kHeader) + "LOADNAME: Castle run\n");
  // No temporary file may be left beside game.dat after a successful save.
  EXPECT_FALSE(dir.Exists("save/game.dat.tmp"));

  CGameUI again;
  EXPECT_EQ(again.LoadGameState(), 1);
  ASSERT_NE(again.lastSaveName, nullptr);
  EXPECT_STREQ(again.lastSaveName.get(), "Castle run");
  // Written back, the bytes are the same.
  EXPECT_EQ(again.SaveGameState(), 1);
  EXPECT_EQ(dir.Read("save/game.dat"), std::string(kHeader) + "LOADNAME: Castle run\n");
}

TEST(GameState, WithoutASaveFolderSavingFailsWithItsLine) {
  test::TempDir dir;
  CGameUI ui;
  // Drops earlier output so that the comparison below sees only the line of the failed save.
  TakeCapturedLines();
  EXPECT_EQ(ui.SaveGameState(), 0);
  EXPECT_EQ(TakeCapturedLines(),
            std::vector<std::string>{"ERROR (SaveGameState): Could not open save\\game.dat"});
}

TEST(GameState, AFailedSaveKeepsTheOldFile) {
  test::TempDir dir;
  dir.Write("save/game.dat", std::string(kHeader) + "LOADNAME: old\n");
  CGameUI ui;
  UpdateAllocString(ui.lastSaveName, "new");
  TakeCapturedLines();
  plat::SetFileFault(0, false);  // the new file cannot be made
  EXPECT_EQ(ui.SaveGameState(), 0);
  // The fault is switched off before the old file is read back, and so that it does not reach
  // later tests.
  plat::SetFileFault(-1, false);
  TakeCapturedLines();
  EXPECT_EQ(dir.Read("save/game.dat"), std::string(kHeader) + "LOADNAME: old\n");
}

struct LoadCase {
  const char* text;
  const char* expected;  // null: no save name
};

// A refused name is skipped without failing the load: the result is 1 in every case, and the last
// acceptable name wins, so "good" survives a later "../bad". Dots alone, separators and drive
// prefixes are refused, and so are names inside comments.
TEST(GameState, LoadTakesOnlyAPlainFolderName) {
  const LoadCase cases[] = {
      {"QUILLBARROW977 DATA V1\n\nLOADNAME: first\n", "first"},
      {"LOADNAME: first\nLOADNAME: second\n", "second"},
      {"LOADNAME: a\r\n", "a"},
      {"LOADNAME:          b\n", "  b"},  // at most 8 blanks are skipped
      {"LOADNAME:\n", nullptr},
      {"LOADNAME: \n", nullptr},
      {"QUILLBARROW977 DATA V1\n\n", nullptr},
      {"# LOADNAME: x\n", nullptr},
      {"/*\nLOADNAME: x\n*/\n", nullptr},
      {"OTHER: 1\nLOADNAME: kept\n", "kept"},
      {"LOADNAME: ..\n", nullptr},
      {"LOADNAME: .\n", nullptr},
      {"LOADNAME: ..\\..\\etc\n", nullptr},
      {"LOADNAME: /tmp/x\n", nullptr},
      {"LOADNAME: sub\\dir\n", nullptr},
      {"LOADNAME: C:\\games\n", nullptr},
      {"LOADNAME: good\nLOADNAME: ../bad\n", "good"},
  };
  for (const LoadCase& c : cases) {
    test::TempDir dir;
    dir.Write("save/game.dat", c.text);
    CGameUI ui;
    EXPECT_EQ(ui.LoadGameState(), 1) << c.text;
    if (c.expected) {
      // ASSERT stops the test here, because the next line would otherwise read through a null
      // name.
      ASSERT_NE(ui.lastSaveName, nullptr) << c.text;
      EXPECT_STREQ(ui.lastSaveName.get(), c.expected) << c.text;
    } else {
      EXPECT_EQ(ui.lastSaveName, nullptr) << c.text;
    }
  }
}

// A first start has no game.dat, so loading must return 1, print nothing and leave the name null.
// A folder of that name exists but cannot be read as a file, and it gets the same quiet result.
TEST(GameState, AMissingOrUnreadableFileIsNoError) {
  test::TempDir dir;
  CGameUI ui;
  TakeCapturedLines();
  EXPECT_EQ(ui.LoadGameState(), 1);
  dir.Write("save/game.dat/inside", "");  // a folder where the file should be
  EXPECT_EQ(ui.LoadGameState(), 1);
  EXPECT_EQ(ui.lastSaveName, nullptr);
  EXPECT_TRUE(TakeCapturedLines().empty());
}

}  // namespace
}  // namespace orvel
