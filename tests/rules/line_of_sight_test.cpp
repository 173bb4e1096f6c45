// Line of sight on the map: walls between the ends block it, the ends never
// do, and across borders that wrap the line goes the short way round.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "tests/rules/ai_world.h"

namespace orvel {
namespace {

using namespace test;

// 12 x 6: walls at the start and in the middle of row 1 and in the middle
// of rows 3 and 4.
const std::vector<std::string> kField = {
    "............",
    "#....#......",
    "............",
    ".....#......",
    ".....#......",
    "............"};

struct SightWorld : AIWorld {
  explicit SightWorld(bool wrap) : AIWorld(kField) {
    game.ohTileSet->GetByID(kWall)->viewClass = kViewBlocked;
    if (!wrap) return;
    auto link = std::make_unique<CBorderLink>();
    link->displayKind = kBorderShowWrap;
    link->linkKind = kBorderLinkWrap;
    CBorderLink* shared = game.tileMap->AdoptBorder(std::move(link));
    for (int slot = 0; slot < kBorderSlots; ++slot) game.tileMap->SetBorder(slot, shared);
  }
  int Sight(int x1, int y1, int x2, int y2) {
    int result = 0;
    EXPECT_EQ(game.CheckLineOfSight(&result, x1, y1, x2, y2), 1);
    return result;
  }
};

TEST(LineOfSight, WallsBetweenBlockAndWrappingBordersGoTheShortWay) {
  constexpr int kClear = 1, kBlocked = 2;
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int plain, wrapped;
  } cases[] = {
      {"the same cell", 5, 1, 5, 1, kClear, kClear},
      {"a wall at either end", 4, 1, 5, 1, kClear, kClear},
      {"from a wall", 5, 1, 8, 1, kClear, kClear},
      {"a wall between", 3, 1, 8, 1, kBlocked, kBlocked},
      {"along an open row", 1, 2, 10, 2, kClear, kClear},
      // 10 apart on a map 12 wide: 2 apart across the edge.
      {"across the east edge", 1, 3, 11, 3, kBlocked, kClear},
      {"across the west edge", 11, 4, 1, 4, kBlocked, kClear},
      {"across the south edge", 5, 0, 5, 5, kBlocked, kClear},
      // Wrapped, the line steps west to x -1/2, the wall at (0, 1), and not
      // to the cell one column past the end of row 1.
      {"half a cell past the west edge", 0, 0, 11, 2, kBlocked, kBlocked},
  };
  for (bool wrap : {false, true}) {
    SightWorld w(wrap);
    for (const Case& c : cases)
      EXPECT_EQ(w.Sight(c.x1, c.y1, c.x2, c.y2), wrap ? c.wrapped : c.plain) << c.what << (wrap ? ", wrapped" : "");
  }
  SightWorld w(false);
  EXPECT_EQ(w.game.CheckLineOfSight(nullptr, 3, 1, 8, 1), 1);
}

}  // namespace
}  // namespace orvel
