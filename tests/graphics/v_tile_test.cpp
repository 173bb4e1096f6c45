// Vector tiles: the rules that choose a row, VTSET.dat with its error line,
// the copy, and both vector sets of a data set loaded together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/text_facade.h"
#include "graphics/v_tile.h"
#include "graphics/v_tile_loader.h"
#include "tests/support/temp_dir.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

struct VTileFileTest : testing::Test {
  test::TempDir dir;
  std::unique_ptr<CVTileSet> set;

  void SetUp() override { ClearCapturedText(); }
  CVTileSet* Load(const std::string& text) {
    dir.Write("DATA1/VTSET.dat", "QUILLBARROW977\n" + text);
    set.reset(LoadCreateVTileSet("DATA1", "VTSET.dat"));
    return set.get();
  }
  // The frame drawn for a view, or -1 on error.
  int FrameFor(int id, int step, int key, int distance, int facing) {
    std::uint16_t frame = 0;
    CVTile* tile = set->Find(static_cast<std::uint16_t>(id));
    if (!tile || !tile->GetFrameForView(&frame, step, key, distance, facing)) return -1;
    return frame;
  }
};

TEST_F(VTileFileTest, TileWithoutRulesShowsTheRowOfTheViewKey) {
  // The numbers after "T:" are id, rows and columns: tile 5 has 7 rows of 2. A "P:" line names its
  // row first and then the frames by column; rows 2, 4 and 5 get no line here.
  ASSERT_TRUE(Load("TS: 2\n"
                   "T: 5 7 2 BLOCKED LAND 9 \"Stone wall\"\n"
                   "P: 0 10 11\nP: 1 20\nP: 3 40 41\nP: 6 70 71\n"));
  CVTile* tile = set->Find(5);
  ASSERT_NE(tile, nullptr);
  EXPECT_STREQ(tile->GetName(), "Stone wall");
  EXPECT_EQ(tile->viewClass, kViewBlocked);
  EXPECT_EQ(tile->terrainClass, kTerrainLand);
  EXPECT_EQ(tile->value, 9);
  EXPECT_EQ(FrameFor(5, 0, 0, 3, 0), 10);
  EXPECT_EQ(FrameFor(5, 1, 0, 3, 0), 11);
  // With 2 columns, step 25 gives 25 % 2 = 1, and column 1 of row 3 holds 41.
  EXPECT_EQ(FrameFor(5, 25, 3, 0, 2), 41);  // step modulo the columns
  EXPECT_EQ(FrameFor(5, 1, 1, 0, 0), 0);    // an unset column
  EXPECT_EQ(FrameFor(5, 0, 6, 0, 0), 70);
  EXPECT_EQ(FrameFor(5, 0, 7, 0, 0), 0);    // a row outside the table
}

TEST_F(VTileFileTest, RulesChooseTheRowByKeyDistanceAndFacing) {
  // "CDEF:" gives the number of rules and what to do when none matches. A "C:" line names the row
  // to show, then its tests in free order; a test left out accepts everything, and a stray word
  // such as "ignored" is skipped.
  ASSERT_TRUE(Load("TS: 4\n"
                   "T: 1 5 1 UNBLOCKED EMPTY 0\n"
                   "P: 0 100\nP: 1 101\nP: 2 102\nP: 3 103\nP: 4 104\n"
                   "CDEF: 3 EMPTY\n"
                   "C: 3 POS 0 DIS 2-5 DIR N S\n"
                   "C: 4 DIR E POS 0 DIS 4\n"
                   "C: 2 POS 1 ignored DIS ALL\n"
                   "T: 2 5 1 UNBLOCKED EMPTY 0\n"
                   "P: 0 200\nP: 1 201\nP: 4 204\n"
                   "CDEF: 1 POS\n"
                   "C: 4 POS 0 DIS 4-4\n"));
  // Distances 2 and 5 are the two ends of the range 2-5, and both belong to it.
  EXPECT_EQ(FrameFor(1, 0, 0, 2, 0), 103);
  EXPECT_EQ(FrameFor(1, 0, 0, 5, 2), 103);
  EXPECT_EQ(FrameFor(1, 0, 0, 6, 0), 0);    // EMPTY: nothing drawn
  EXPECT_EQ(FrameFor(1, 0, 0, 4, 1), 104);  // facing east: the next rule
  // East is not in the first rule's directions and the second rule wants distance 4 exactly, so
  // the EMPTY default answers with 0.
  EXPECT_EQ(FrameFor(1, 0, 0, 3, 1), 0);
  // The third rule takes any distance and has no DIR, so distance 9 and facing 3 still match.
  EXPECT_EQ(FrameFor(1, 0, 1, 9, 3), 102);
  EXPECT_EQ(FrameFor(2, 0, 0, 4, 0), 204);  // 4-4 tests 4 exactly
  EXPECT_EQ(FrameFor(2, 0, 0, 3, 0), 200);  // POS: the view key is the row
  EXPECT_EQ(FrameFor(2, 0, 1, 3, 0), 201);
  CVTile* tile = set->Find(1);
  // A facing f is stored as bit 1 << f: north is 0 and south is 2, hence 1 | 4.
  EXPECT_EQ(tile->GetRule(0)->facingMask, 1 | 4);
  EXPECT_EQ(tile->GetRule(1)->distanceTest, kVTDistanceEqual);
  EXPECT_EQ(tile->GetName(), nullptr);
  int row = 0;
  // Mode 7 is neither EMPTY nor POS. Key 5 meets no rule, so with no usable default MatchRule
  // gives 0, which FrameFor turns into -1.
  tile->defaultMode = 7;
  EXPECT_EQ(tile->MatchRule(&row, 5, 0, 0), 0);
  EXPECT_EQ(FrameFor(1, 0, 5, 0, 0), -1);
  EXPECT_EQ(tile->MatchRule(&row, 0, 2, 9), 0);  // a facing above 3 never meets a mask
}

TEST_F(VTileFileTest, BrokenFilesFail) {
  // The class words A and B are accepted elsewhere, so they are not what breaks these files. "P: 0
  // 1 2 3" fails since it brings three ids for two columns, and "P: 2 1" because two rows are
  // numbered 0 and 1.
  const std::pair<const char*, const char*> cases[] = {
      {"tile before set", "T: 1 1 1 A B 0\n"},
      {"short tile", "TS: 1\nT: 1 1 1 A B\n"},
      {"no rows", "TS: 1\nT: 1 0 1 A B 0\n"},
      {"huge table", "TS: 1\nT: 1 100000 100000 A B 0\n"},
      {"P before T", "TS: 1\nP: 0 1\n"},
      {"CDEF before T", "TS: 1\nCDEF: 1\n"},
      {"C before T", "TS: 1\nC: 1 POS 0\n"},
      {"row outside", "TS: 1\nT: 1 2 1 A B 0\nP: 2 1\n"},
      {"too many ids", "TS: 1\nT: 1 2 2 A B 0\nP: 0 1 2 3\n"},
      {"bad mode", "TS: 1\nT: 1 2 1 A B 0\nCDEF: 1 MAYBE\n"},
      {"negative rule count", "TS: 1\nT: 1 2 1 A B 0\nCDEF: -1\n"},
      {"more rules than declared", "TS: 1\nT: 1 2 1 A B 0\nCDEF: 1\nC: 1 POS 0\nC: 1 POS 1\n"},
      {"POS without key", "TS: 1\nT: 1 2 1 A B 0\nCDEF: 1\nC: 1 POS\n"},
      {"DIS no number", "TS: 1\nT: 1 2 1 A B 0\nCDEF: 1\nC: 1 DIS far\n"},
      {"capacity 0", "TS: 0\n"},
  };
  for (const auto& c : cases) {
    ClearCapturedText();
    EXPECT_EQ(Load(c.second), nullptr) << c.first;
    // Unlike the frame loader, these cases print only the general line, whatever the cause.
    EXPECT_EQ(TakeCapturedLines(), Lines{"ERROR (LoadCreateVTileSet): Failed"}) << c.first;
  }
}

TEST_F(VTileFileTest, WrappingAddsAndRemovalFreeTheirTiles) {
  // Tile 3 wraps onto the slot of tile 1, then the second "TS:" drops that set, leaving only tile
  // 4.
  ASSERT_TRUE(Load("TS: 2\nT: 1 1 1 A B 0\nT: 2 1 1 A B 0\nT: 3 1 1 A B 0\nTS: 1\nT: 4 1 1 A B 0\n"));
  EXPECT_EQ(set->Find(1), nullptr);
  ASSERT_NE(set->Find(4), nullptr);
  EXPECT_EQ(RemoveVTile(set.get(), 4), 1);
  // The first call emptied the slot, so removing the same id again finds nothing.
  EXPECT_EQ(RemoveVTile(set.get(), 4), 0);
  EXPECT_EQ(RemoveVTile(nullptr, 4), 0);
}

TEST(VTileOps, CopyKeepsFramesRulesAndClasses) {
  CVTile source;
  ASSERT_TRUE(source.AllocFrameTable(2, 2));
  source.SetFrame(1, 1, 42);
  ASSERT_TRUE(source.AllocRules(3));
  source.GetRule(2)->row = 1;
  source.SetName("Door");
  source.viewClass = kViewBlocked;
  source.defaultMode = kVTModePos;
  CVTile copy;
  // The two sizes are minimums: rows grow from 2 to 3, while asking for 1 column keeps the 2 of
  // the source, so no frame is lost.
  ASSERT_TRUE(copy.CopyFrom(source, 3, 1));
  EXPECT_EQ(copy.Rows(), 3);
  EXPECT_EQ(copy.Columns(), 2);
  EXPECT_EQ(copy.GetFrame(1, 1), 42);
  EXPECT_EQ(copy.RuleCount(), 3);
  EXPECT_EQ(copy.GetRule(2)->row, 1);
  EXPECT_STREQ(copy.GetName(), "Door");
  EXPECT_EQ(copy.viewClass, kViewBlocked);
  EXPECT_EQ(copy.defaultMode, kVTModePos);
  std::uint8_t mask = 0;
  EXPECT_TRUE(ParseDirFlag("W", &mask));
  // Direction letters are matched by case. The refused "n" leaves the mask as it was, so only the
  // 8 of W remains.
  EXPECT_FALSE(ParseDirFlag("n", &mask));
  EXPECT_EQ(mask, 8);
}

TEST_F(VTileFileTest, BothSetsLoadTogetherOrNotAtAll) {
  dir.Write("DATA1/VFSET.dat", "FS: 1\nF: 1 1\nLINE 0 0 1 1\n");
  CVTileSet* tiles = nullptr;
  CVFrameSet* frames = nullptr;
  // The frame file is there but the tile file is not, so the result is 0 and frames stays null,
  // leaving the caller nothing to free.
  EXPECT_EQ(LoadFPVectorSets(&tiles, &frames, 1), 0);  // no VTSET.dat
  EXPECT_EQ(frames, nullptr);
  dir.Write("DATA1/VTSET.dat", "TS: 1\nT: 1 1 1 A B 0\n");
  ASSERT_EQ(LoadFPVectorSets(&tiles, &frames, 1), 1);
  // On success both sets belong to the caller. They are wrapped at once so that they are freed
  // however the test ends.
  std::unique_ptr<CVTileSet> ownTiles(tiles);
  std::unique_ptr<CVFrameSet> ownFrames(frames);
  EXPECT_NE(ownTiles->Find(1), nullptr);
  EXPECT_NE(ownFrames->Find(1), nullptr);
}

}  // namespace
}  // namespace orvel
