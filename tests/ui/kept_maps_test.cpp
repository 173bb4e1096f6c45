// A map left through a buffering place is not saved when left; when its
// group is then left, or the memory ring pushes it out, its state is kept
// for the running game and reaches the slot only with the next save, beside
// the player's. Played on a tiny data set: the five coins of the hall (map
// 1) are taken, the hall is left through its cellar door (buffering) into
// the cellar (map 2, never saved), and the cellar is left for the field of
// another group (map 3) or, with a ring of one slot, for the tower of the
// same group (map 4), which pushes the hall out of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/vpi_list.h"
#include "platform/platform.h"
#include "tests/support/file_tree.h"
#include "tests/ui/game_coins.h"
#include "tests/ui/ui_fixture.h"
#include "world/game.h"
#include "world/pc.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::FileTree;
using test::PackCoins;
using test::ReadTree;

constexpr const char* kSlot = "save/Default1";
constexpr std::uint16_t kHall = 1;

void Press(CGameUI& ui, std::uint32_t key) { ui.OHHandler(plat::kMsgKeyDown, key); }

int HallCoins(const CGame& game) { return test::MapCoins(game, kHall); }

struct Way {
  const char* name;
  bool ringOfOne;                     // the memory ring holds one map
  std::vector<std::uint32_t> leave;   // from the cellar's start
  std::uint16_t away;                 // the map reached
};

const Way kWays[] = {
    {"GroupSwitch", false, {plat::kVkRight, 'E'}, 3},
    {"RingEviction", true, {plat::kVkDown, 'E'}, 4},
};

enum class End { kQuitUnsaved, kSaveAndLoad, kBackInTheHall };

struct Case {
  End end;
  const char* name;
  std::vector<std::string> answers;
  std::uint16_t map;     // where the player is afterwards
  int pack, hall;        // coins in the pack and on the hall
};

// The coins: 10 in the pack of a new game, 5 on the hall.
const Case kCases[] = {
    // The last save, whole: the new game's.
    {End::kQuitUnsaved, "QuitUnsaved", {"N", "Y"}, kHall, 10, 5},
    {End::kSaveAndLoad, "SaveAndLoad", {"Y", "Y"}, 0, 15, 0},
    // The same run reads the kept copy.
    {End::kBackInTheHall, "BackInTheHall", {}, kHall, 15, 0},
};

class KeptMapsTest : public test::UIFixture {
 protected:
  void SetUp() override {
    test::UIFixture::SetUp();
    fs::copy(std::string(ORVEL_TEST_DATA) + "/pending_maps/DATA1", "DATA1", fs::copy_options::recursive);
  }
};

TEST_F(KeptMapsTest, AMapLeftUnsavedReachesTheSlotOnlyWithTheNextSave) {
  for (const Way& way : kWays) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(way.name) + " " + c.name);
      fs::remove_all("save");
      CGameUI& ui = Start(c.answers);
      ui.MainMenuHandler(plat::kMsgKeyDown, '1');
      CGame* game = ui.game.get();
      ASSERT_TRUE(game && game->pc);
      const FileTree newGame = ReadTree(kSlot);
      ASSERT_TRUE(newGame.count("pc.dat"));
      if (way.ringOfOne) {
        game->mapBuffers = std::make_unique<CVPIList>();
        ASSERT_EQ(game->mapBuffers->Init(1, 0), 1);
      }
      // Take the coins and go down the cellar door, then away.
      for (std::uint32_t key : std::vector<std::uint32_t>{'G', plat::kVkRight, 'E'}) Press(ui, key);
      ASSERT_EQ(PackCoins(*game), 15);
      ASSERT_EQ(game->CurrentMapId(), 2);
      for (std::uint32_t key : way.leave) Press(ui, key);
      ASSERT_EQ(game->CurrentMapId(), way.away);
      EXPECT_EQ(game->mapBuffers->GetByID(kHall), nullptr);
      // Nothing of it is in the slot yet.
      EXPECT_EQ(ReadTree(kSlot), newGame);

      auto noErrors = [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
          EXPECT_TRUE(line.find("ERROR") == std::string::npos && line.find("WARNING") == std::string::npos) << line;
      };
      if (c.end == End::kBackInTheHall) {
        Press(ui, 'E');  // the trapdoor into the hall
      } else {
        Press(ui, 'Q');
        noErrors(Finish());
        if (c.end == End::kQuitUnsaved) {
          EXPECT_EQ(ReadTree(kSlot), newGame);
        }
        EXPECT_FALSE(fs::exists("save/Default1.journal.tmp"));
        // The next start loads the current game.
        Start();
        this->ui->MainMenuHandler(plat::kMsgKeyDown, '3');
        game = this->ui->game.get();
        ASSERT_TRUE(game && game->pc);
      }
      EXPECT_EQ(game->CurrentMapId(), c.map ? c.map : way.away);
      EXPECT_EQ(PackCoins(*game), c.pack);
      EXPECT_EQ(HallCoins(*game), c.hall);
      noErrors(Finish());
      // The trapdoor's map is kept by no store of its group: left by that
      // buffering place it is saved as a map that is not buffered, and the
      // save takes the hall held in memory along.
      if (c.end == End::kBackInTheHall) {
        const FileTree slot = ReadTree(kSlot);
        EXPECT_NE(slot, newGame);
        EXPECT_TRUE(slot.count("map1.dat"));
      }
      EXPECT_FALSE(fs::exists("save/Default1.journal.tmp"));
    }
  }
}

// The map reached runs a start script that saves on arrival, inside the map
// change that kept the hall: the save takes the kept hall in with the hero.
TEST_F(KeptMapsTest, AStartScriptThatSavesOnArrivalTakesTheKeptMapIn) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    fs::remove_all("save");
    const std::string head = "DATA1/map" + std::to_string(way.away) + ".dat";
    std::string text = dir.Read(head);
    dir.Write(head, text.insert(text.find("SAVE: 1"), "STARTSCRIPT: 9\n"));
    dir.Write("DATA1/script9.dat", "QUILLBARROW977 DATA V1\nSCRIPT: 1\n1 AutoSave\n");
    CGameUI& ui = Start({"N", "Y"});
    ui.MainMenuHandler(plat::kMsgKeyDown, '1');
    CGame* game = ui.game.get();
    ASSERT_TRUE(game && game->pc);
    if (way.ringOfOne) {
      game->mapBuffers = std::make_unique<CVPIList>();
      ASSERT_EQ(game->mapBuffers->Init(1, 0), 1);
    }
    for (std::uint32_t key : std::vector<std::uint32_t>{'G', plat::kVkRight, 'E'}) Press(ui, key);
    for (std::uint32_t key : way.leave) Press(ui, key);
    ASSERT_EQ(game->CurrentMapId(), way.away);
    EXPECT_FALSE(fs::exists("save/Default1.journal.tmp"));
    // Quit unsaved after the script's save, and load.
    Press(ui, 'Q');
    Finish();
    Start();
    this->ui->MainMenuHandler(plat::kMsgKeyDown, '3');
    game = this->ui->game.get();
    ASSERT_TRUE(game && game->pc);
    EXPECT_EQ(game->CurrentMapId(), way.away);
    EXPECT_EQ(PackCoins(*game), 15);
    EXPECT_EQ(HallCoins(*game), 0);
    EXPECT_EQ(ReadTree(kSlot).count("map1.dat"), 1u);
    Finish();
  }
}

}  // namespace
}  // namespace orvel
