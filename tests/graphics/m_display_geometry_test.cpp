// CMDisplay geometry: placing the display over a map, the screen tile map with
// FILL, WRAP and ECHO borders, the overlay array and the cell conversions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/m_display.h"
#include "graphics/tile_map.h"
#include "tests/graphics/map_fixture.h"

namespace orvel {
namespace {

using Grid = std::vector<std::vector<int>>;

Grid ScreenIds(const CMDisplay& display) {
  int columns = 0, rows = 0;
  display.GetScreenSize(&columns, &rows);
  Grid grid(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      std::uint16_t id = 0;
      display.GetSTMap()->GetCell(&id, c, r);
      grid[static_cast<std::size_t>(r)].push_back(id);
    }
  }
  return grid;
}

void SetAll(CTileMap& map, std::uint8_t kind, std::uint16_t fill) {
  CBorderLink* link = map.SetAllBorders(std::make_unique<CBorderLink>());
  link->displayKind = kind;
  link->fillTile = fill;
}

TEST(MDisplayGeometry, FillBordersAroundASmallMap) {
  auto map = test::MakeMap(3, 3, test::Numbered(3, 3, 1), 1, 1);
  SetAll(*map, kBorderShowFill, 50);
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 7, 5, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  EXPECT_EQ(ScreenIds(display), (Grid{{50, 50, 50, 50, 50, 50, 50},
                                      {50, 50, 1, 2, 3, 50, 50},
                                      {50, 50, 4, 5, 6, 50, 50},
                                      {50, 50, 7, 8, 9, 50, 50},
                                      {50, 50, 50, 50, 50, 50, 50}}));
}

TEST(MDisplayGeometry, WrapBordersRepeatAMapSmallerThanHalfTheDisplay) {
  // A 3 x 3 map centred at (0, 0) of a 9 x 9 view reaches 4 cells past each
  // edge: one addition of the size would still be outside the map.
  auto map = test::MakeMap(3, 3, test::Numbered(3, 3, 1), 0, 0);
  SetAll(*map, kBorderShowWrap, 0);
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 9, 9, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_EQ(display.SetOverlayTile(0, 0, 77), 0);  // no overlay array yet
  ASSERT_TRUE(display.CreateOverlayArray());
  ASSERT_EQ(display.SetOverlayTile(0, 0, 77), 1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  const std::vector<int> y2 = {9, 7, 8, 9, 7, 8, 9, 7, 8};
  const std::vector<int> y0 = {3, 77, 2, 3, 77, 2, 3, 77, 2};
  const std::vector<int> y1 = {6, 4, 5, 6, 4, 5, 6, 4, 5};
  EXPECT_EQ(ScreenIds(display), (Grid{y2, y0, y1, y2, y0, y1, y2, y0, y1}));
}

TEST(MDisplayGeometry, EchoBordersRepeatTheEdgeCellsButNotTheOverlay) {
  auto map = test::MakeMap(10, 10, test::Numbered(10, 10, 1), 0, 0);
  SetAll(*map, kBorderShowEcho, 0);
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 5, 3, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_TRUE(display.CreateOverlayArray());
  display.SetOverlayTile(0, 0, 77);
  ASSERT_EQ(display.CreateSTMap(), 1);
  EXPECT_EQ(ScreenIds(display), (Grid{{0, 0, 1, 2, 3}, {1, 1, 77, 2, 3}, {11, 11, 11, 12, 13}}));

  // The south-east corner and the south and east edges of a map smaller than the view.
  auto small = test::MakeMap(2, 2, {1, 2, 3, 4}, 1, 1);
  SetAll(*small, kBorderShowEcho, 0);
  ASSERT_EQ(display.SetMap(small.get()), 1);
  EXPECT_EQ(display.GetOverlayArray(), nullptr);
  ASSERT_EQ(display.CreateSTMap(), 1);
  EXPECT_EQ(ScreenIds(display), (Grid{{1, 1, 2, 2, 2}, {3, 3, 4, 4, 4}, {0, 3, 4, 0, 0}}));
}

TEST(MDisplayGeometry, EmptySlotsAndDarkShowNothing) {
  auto map = test::MakeMap(2, 1, {5, 6}, 0, 0);
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 3, 3, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  EXPECT_EQ(ScreenIds(display), (Grid{{0, 0, 0}, {0, 5, 6}, {0, 0, 0}}));
  display.SetDark(1);
  ASSERT_EQ(display.CreateSTMap(), 1);
  EXPECT_EQ(ScreenIds(display), (Grid{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
  // A new map clears the dark flag.
  ASSERT_EQ(display.SetMap(map.get()), 1);
  EXPECT_EQ(display.GetDark(), 0);
}

TEST(MDisplayGeometry, MapToScreenAndBackIncludingWrappedBorders) {
  auto map = test::MakeMap(10, 10, test::Numbered(10, 10, 1), 0, 0);
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 5, 5, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  // Without WRAP a map cell left of the centre's column on the far side is off the screen.
  int column = -1, row = -1;
  EXPECT_EQ(display.MapToScreen(&column, &row, 8, 0), 0);
  EXPECT_EQ(display.MapToScreen(&column, &row, 1, 2), 1);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 4);

  SetAll(*map, kBorderShowWrap, 0);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      int x = 0, y = 0;
      const bool inside = c >= 2 && r >= 2;
      EXPECT_EQ(display.ScreenToMap(&x, &y, c, r), inside ? 1 : 0);
      EXPECT_EQ(x, c - 2);
      EXPECT_EQ(y, r - 2);
      ASSERT_EQ(display.MapToScreen(&column, &row, (x + 10) % 10, (y + 10) % 10), 1);
      EXPECT_EQ(column, c);
      EXPECT_EQ(row, r);
    }
  }
}

TEST(MDisplayGeometry, CentringMovingAndScreenTiles) {
  auto map = test::MakeMap(10, 10, test::Numbered(10, 10, 1), -1, -1);
  CMDisplay display;
  ASSERT_EQ(display.Init(8, 16, 5, 5, 2), 1);
  EXPECT_EQ(display.SetMap(map.get()), 0);  // the start lies off the map
  EXPECT_EQ(display.GetMap(), map.get());
  EXPECT_EQ(display.SetCenterPos(1, 0), 1);
  EXPECT_EQ(display.SetCenterPos(10, 0), 0);
  display.MoveCenter(-3, 0);
  int x = 0, y = 0;
  display.GetCenterPos(&x, &y);
  EXPECT_EQ(x, 8);
  display.MoveCenter(3, 12);
  display.GetCenterPos(&x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  display.SetCenterFraction(0.55f, 0.99f);
  display.GetCenterPos(&x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 9);

  // Zero columns and rows only move the display.
  ASSERT_EQ(display.Init(4, -1, 0, 0, 0), 1);
  int sx = 0, sy = 0, columns = 0, rows = 0;
  display.GetScreenPos(&sx, &sy);
  display.GetScreenSize(&columns, &rows);
  EXPECT_EQ(sx, 4);
  EXPECT_EQ(sy, 16);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(display.GetScale(), 2);

  // A size whose cell arrays could not be held is refused and changes nothing.
  EXPECT_EQ(display.Init(-1, -1, 20000, 20000, 0), 0);
  display.GetScreenSize(&columns, &rows);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(rows, 5);

  display.SetCenterPos(5, 9);
  EXPECT_EQ(display.SetScreenTile(4, 8, 99), 1);  // column 1, row 1
  EXPECT_EQ(display.SetScreenTile(2, 9, 99), 0);
  EXPECT_EQ(display.SetScreenTileRel(2, 2, 98), 1);
  EXPECT_EQ(display.SetScreenTileRel(3, 0, 98), 0);
  std::uint16_t id = 0;
  display.GetSTMap()->GetCell(&id, 1, 1);
  EXPECT_EQ(id, 99);
  display.GetSTMap()->GetCell(&id, 4, 4);
  EXPECT_EQ(id, 98);
}

TEST(MDisplayGeometry, OverlayArrayMovesAndIsDetachedFromTheNextMap) {
  auto map = test::MakeMap(3, 3, test::Numbered(3, 3, 1), 1, 1);
  auto offStart = test::MakeMap(3, 3, test::Numbered(3, 3, 1), -1, -1);
  CMDisplay display;
  ASSERT_EQ(display.Init(0, 0, 3, 3, 1), 1);
  ASSERT_EQ(display.SetMap(map.get()), 1);
  CBArray* overlay = display.CreateOverlayArray();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(display.CreateOverlayArray(), overlay);
  EXPECT_EQ(display.SetOverlayTile(2, 2, 40), 1);
  EXPECT_EQ(display.SetOverlayTile(3, 0, 40), 0);
  EXPECT_EQ(display.MoveOverlayTile(2, 2, 0, 1), 1);
  EXPECT_EQ(display.MoveOverlayTile(0, 1, 0, 3), 0);
  std::uint16_t id = 1;
  overlay->GetCell(&id, 2, 2);
  EXPECT_EQ(id, 0);
  overlay->GetCell(&id, 0, 1);
  EXPECT_EQ(id, 40);

  // Taken away and given back, as a buffered map does.
  EXPECT_EQ(display.DetachOverlayArray(), overlay);
  EXPECT_EQ(display.GetOverlayArray(), nullptr);
  display.SetOverlayArray(overlay);
  EXPECT_EQ(display.GetOverlayArray(), overlay);

  // A map whose start is off the map fails, and the old overlay is not left on it.
  EXPECT_EQ(display.SetMap(offStart.get()), 0);
  EXPECT_EQ(display.GetOverlayArray(), nullptr);
}

// A borrowed overlay shows whatever array the lender holds now, stays with
// the lender when the borrower detaches or changes map, and the borrow ends
// safely when either side goes first.
TEST(MDisplayGeometry, ABorrowedOverlayStaysWithItsLender) {
  auto map = test::MakeMap(3, 3, test::Numbered(3, 3, 1), 1, 1);
  CMDisplay lender;
  ASSERT_EQ(lender.Init(0, 0, 3, 3, 1), 1);
  ASSERT_EQ(lender.SetMap(map.get()), 1);
  CBArray* overlay = lender.CreateOverlayArray();
  ASSERT_TRUE(overlay);
  {
    CMDisplay borrower;
    ASSERT_EQ(borrower.Init(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(borrower.SetMap(map.get()), 1);
    borrower.BorrowOverlayArray(lender.Overlay());
    EXPECT_EQ(borrower.GetOverlayArray(), overlay);
    EXPECT_EQ(lender.SetOverlayTile(1, 1, 40), 1);
    ASSERT_EQ(borrower.CreateSTMap(), 1);
    EXPECT_EQ(ScreenIds(borrower)[1][1], 40);
    // The lender's array taken away (a buffered map) and a new one made.
    std::unique_ptr<CBArray> taken(lender.DetachOverlayArray());
    EXPECT_EQ(borrower.GetOverlayArray(), nullptr);
    CBArray* fresh = lender.CreateOverlayArray();
    EXPECT_EQ(borrower.GetOverlayArray(), fresh);
    lender.SetOverlayArray(taken.release());
    EXPECT_EQ(borrower.GetOverlayArray(), overlay);
    // Detaching on the borrower hands nothing over and ends the borrow.
    EXPECT_EQ(borrower.DetachOverlayArray(), nullptr);
    EXPECT_EQ(borrower.GetOverlayArray(), nullptr);
    EXPECT_EQ(lender.GetOverlayArray(), overlay);
    borrower.BorrowOverlayArray(lender.Overlay());
    ASSERT_EQ(borrower.SetMap(map.get()), 1);
    EXPECT_EQ(borrower.GetOverlayArray(), nullptr);
    EXPECT_EQ(lender.GetOverlayArray(), overlay);
    borrower.BorrowOverlayArray(lender.Overlay());
  }  // the borrower goes first
  EXPECT_EQ(lender.GetOverlayArray(), overlay);
  CMDisplay borrower;
  {
    CMDisplay shortLived;
    ASSERT_EQ(shortLived.Init(0, 0, 3, 3, 1), 1);
    ASSERT_EQ(shortLived.SetMap(map.get()), 1);
    ASSERT_TRUE(shortLived.CreateOverlayArray());
    borrower.BorrowOverlayArray(shortLived.Overlay());
    EXPECT_NE(borrower.GetOverlayArray(), nullptr);
  }  // the lender goes first
  EXPECT_EQ(borrower.GetOverlayArray(), nullptr);
}

}  // namespace
}  // namespace orvel
