// The display dispatch: overlay tiles of map objects, removal and unhiding,
// tiles by display mode, the display mode itself and the image position.
#include <gtest/gtest.h>

#include <string>

#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/screen_image.h"
#include "graphics/tile.h"
#include "graphics/tile_set.h"
#include "shell/game_ui_control.h"
#include "tests/world/map_game_fixture.h"
#include "world/creature.h"
#include "world/def_records.h"
#include "world/keyword_tables.h"

namespace orvel {
namespace {

using test::MapGame;

// Tiles 7 (seen) and 8 (view class 3, not drawn).
struct TileGame : MapGame {
  CTileSet tiles;
  // Creatures point into this array instead of owning a definition. It is indexed by creature id,
  // so Add can take ids up to 3.
  CCreatureDef defs[4];
  TileGame() : MapGame(10, 10) {
    tiles.Init(8, 0, 0);
    auto* seen = new CTile;
    seen->terrainClass = kTerrainWater;
    seen->value = 12;
    seen->SetName("pool");
    tiles.Append(7, seen);
    auto* hidden = new CTile;
    hidden->viewClass = kViewClear;
    tiles.Append(8, hidden);
    game.ohTileSet = &tiles;
    game.creatures = std::make_unique<CVPList>();
    game.creatures->Init(4);
  }
  // The tile goes into the definition as well as onto the cell. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  CCreature* Add(int id, int x, int y, int tile, int vtile = 0) {
    defs[id].tile = static_cast<std::uint16_t>(tile);
    auto* c = new CCreature;
    c->listId = static_cast<std::uint16_t>(id);
    c->x = static_cast<std::int16_t>(x);
    c->y = static_cast<std::int16_t>(y);
    c->def = &defs[id];
    c->defId = 1;
    game.creatures->Set(id, c);
    EXPECT_TRUE(game.PlaceOnCell(x, y, tile, vtile, kObjCreature, id));
    return c;
  }
};

TEST(DisplayDispatch, TilesAreQueriedInTheActiveSet) {
  TileGame g;
  EXPECT_STREQ(g.game.GetTileName(7), "pool");
  EXPECT_EQ(g.game.GetTileTerrainClass(7), kTerrainWater);
  EXPECT_EQ(g.game.GetTileValue(7), 12);
  EXPECT_EQ(g.game.GetTileViewClass(9), 0);
  // Tile 7 comes back as itself, and tile 8, whose view class is the 3 asked about, as 0. Tile 99
  // is not in the set and passes through unchanged.
  EXPECT_EQ(g.game.GetDisplayTile(7, 3), 7);
  EXPECT_EQ(g.game.GetDisplayTile(8, 3), 0);
  EXPECT_EQ(g.game.GetDisplayTile(99, 3), 99);
  EXPECT_EQ(g.game.PickByDisplayMode(1, 2), 1);
}

TEST(DisplayDispatch, TopObjectDecidesTheCellOverlay) {
  TileGame g;
  g.Add(1, 2, 2, 7);
  EXPECT_EQ(g.Overlay(2, 2), 7);
  g.Add(2, 2, 2, 8);
  // Placing an object writes its tile number as it is; the view class is applied only when
  // UpdateCellOverlay works out the cell again.
  EXPECT_EQ(g.Overlay(2, 2), 8);
  EXPECT_EQ(g.game.UpdateCellOverlay(2, 2), 1);
  EXPECT_EQ(g.Overlay(2, 2), 0);  // view class 3 is not drawn
  // Creature 2 was on top, so taking it off brings back the tile of creature 1 beneath it.
  EXPECT_TRUE(g.game.RemoveTopCellObject(2, 2));
  EXPECT_EQ(g.Overlay(2, 2), 7);
  EXPECT_EQ(g.game.MoveOverlayTile(2, 2, 3, 3), 1);
  EXPECT_EQ(g.Overlay(2, 2), 0);
  EXPECT_EQ(g.Overlay(3, 3), 7);
}

TEST(DisplayDispatch, RemovedObjectIsHiddenOrDestroyed) {
  TileGame g;
  g.Add(1, 4, 4, 7);
  g.Add(2, 5, 5, 7);
  // A last argument of 0 only hides: the creature stays in the list with its flag set, but leaves
  // both the overlay and the cell.
  EXPECT_EQ(g.game.RemoveMapObject(kObjCreature, 1, 0), 1);
  EXPECT_NE(g.game.creatures->Get(1), nullptr);
  EXPECT_EQ(static_cast<CCreature*>(g.game.creatures->Get(1))->hidden, 1);
  EXPECT_EQ(g.Overlay(4, 4), 0);
  EXPECT_TRUE(g.game.qmap->IsCellEmpty(4, 4));

  // The script's creature is the one about to be destroyed, so the game has to clear this pointer
  // too or it would be left dangling.
  g.game.scriptCreature = static_cast<CCreature*>(g.game.creatures->Get(2));
  EXPECT_EQ(g.game.RemoveMapObject(kObjCreature, 2, 1), 1);
  EXPECT_EQ(g.game.creatures->Get(2), nullptr);
  EXPECT_EQ(g.game.scriptCreature, nullptr);
  EXPECT_EQ(g.Overlay(5, 5), 0);

  // Three ways to fail: slot 3 is empty, id 40 lies beyond the list of four, and 9 is not an
  // accepted kind.
  EXPECT_EQ(g.game.RemoveMapObject(kObjCreature, 3, 1), 0);
  EXPECT_EQ(g.game.RemoveMapObject(kObjCreature, 40, 1), 0);
  EXPECT_EQ(g.game.RemoveMapObject(9, 1, 1), 0);
  // Creature 2 was destroyed above, not hidden, so there is nothing to bring back.
  EXPECT_EQ(g.game.UnhideMapObject(kObjCreature, 2), 0);
  EXPECT_EQ(g.game.UnhideMapObject(7, 1), 1);
}

TEST(DisplayDispatch, DisplayModeFallsBackToOverheadAndSetsTheUIMode) {
  TileGame g;
  CGameUIControl control;
  g.game.uiControl = &control;
  // Starting from mode 2 makes the fallback visible: the unknown mode 7 has to change it to 1.
  g.game.displayMode = 2;
  EXPECT_EQ(g.game.SetDisplayMode(7), 1);
  EXPECT_EQ(g.game.displayMode, 1);
  EXPECT_EQ(control.uiMode, CGameUIControl::kModeOverhead);
  EXPECT_EQ(g.game.stepSound, 2);
  TakeCapturedLines();
  // No first-person display is attached, so mode 2 is refused with a message.
  EXPECT_EQ(g.game.SetDisplayMode(2), 0);
  EXPECT_EQ(TakeCapturedLines().back(), "ERROR: FP map display undefined");
  EXPECT_EQ(g.game.ResetMoveSound(), 2);
}

TEST(DisplayDispatch, DisplayOffDrawsNothing) {
  TileGame g;
  g.game.displayOn = 0;
  // The debug flag makes RedrawAll print its name, which proves the call was entered although
  // nothing is drawn.
  g.game.redrawDebug = 1;
  g.game.needRedraw = 1;
  TakeCapturedLines();
  EXPECT_EQ(g.game.RedrawAll(), 1);
  EXPECT_EQ(TakeCapturedLines().back(), "RedrawAll");
  // The request for a redraw stays pending while the display is off.
  EXPECT_EQ(g.game.needRedraw, 1);
  EXPECT_EQ(g.game.ClearDisplay(), 1);
}

TEST(DisplayDispatch, DarknessReachesTheDisplay) {
  TileGame g;
  EXPECT_TRUE(g.game.SetDisplayDark(1));
  EXPECT_EQ(g.display.GetDark(), 1);
  EXPECT_EQ(g.game.dark, 1);
  EXPECT_EQ(g.game.SetDisplayPos(3, 4), 1);
  int x = 0, y = 0;
  g.display.GetCenterPos(&x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // Column 30 is outside the 10 x 10 map, so the position is refused.
  EXPECT_EQ(g.game.SetDisplayPos(30, 4), 0);
}

TEST(DisplayDispatch, ViewMapGivesTheOverlayBackWhenItCannotDraw) {
  TileGame g;
  g.Add(1, 2, 2, 7);
  CGameUIControl control;
  g.game.uiControl = &control;
  // The view map gets no tile set or frames, so opening fails after the overlay was lent. The game
  // must then undo the loan, keep the overhead UI mode and ask for a redraw.
  CMDisplay viewMap;
  viewMap.Init(0, 0, 4, 4, 1);
  g.game.viewMapDisplay = &viewMap;
  CBArray* overlay = g.display.GetOverlayArray();
  TakeCapturedLines();
  EXPECT_EQ(g.game.OpenViewMap(), 0);  // no frames to draw with
  EXPECT_EQ(TakeCapturedLines().back(), "ERROR: Could not redraw");
  EXPECT_EQ(g.display.GetOverlayArray(), overlay);
  EXPECT_EQ(viewMap.GetOverlayArray(), nullptr);
  EXPECT_EQ(control.uiMode, CGameUIControl::kModeOverhead);
  EXPECT_EQ(g.game.needRedraw, 1);
  EXPECT_EQ(g.Overlay(2, 2), 7);
}

// The id the view map shows at a map cell, after a draw.
int ViewMapTile(const CMDisplay& viewMap, int x, int y) {
  int column = 0, row = 0;
  // -1 marks a map cell the view map does not show, which keeps it apart from tile id 0.
  if (!viewMap.MapToScreen(&column, &row, x, y)) return -1;
  std::uint16_t id = 0;
  viewMap.GetSTMap()->GetCell(&id, column, row);
  return id;
}

// The view map shows the objects of the active display, overhead or first
// person; that display keeps its overlay, so objects placed while the view
// map is open go on it and show at the next draw.
TEST(DisplayDispatch, ViewMapBorrowsTheActiveDisplaysOverlay) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode == 2 ? "first person" : "overhead");
    TileGame g;
    // This turns off drawing of the active display only; the view map is still filled, as the
    // tiles read back below show.
    g.game.displayOn = 0;
    CMVDisplay firstPerson;
    ASSERT_EQ(firstPerson.SetMap(g.game.tileMap.get()), 1);
    ASSERT_NE(firstPerson.CreateOverlayArray(), nullptr);
    g.game.fpDisplay = &firstPerson;
    g.game.displayMode = static_cast<std::uint8_t>(mode);
    // The mode has to be set before this call, because it decides which display's overlay receives
    // the tile.
    g.Add(1, 2, 2, 7, 7);  // on the active display's overlay
    CGameUIControl control;
    g.game.uiControl = &control;
    CBArraySet frames;
    frames.Init(2, 2, 4, 4, 0);
    CMDisplay viewMap;
    viewMap.SetTileSet(&g.tiles, &frames);
    viewMap.Init(0, 0, 10, 10, 1);
    g.game.viewMapDisplay = &viewMap;
    // Both pointers are taken before the view map opens, so the later checks compare against the
    // arrays as they were. The other display's overlay must stay untouched in either mode.
    CBArray* active = mode == 2 ? firstPerson.GetOverlayArray() : g.display.GetOverlayArray();
    CBArray* other = mode == 2 ? g.display.GetOverlayArray() : firstPerson.GetOverlayArray();

    ASSERT_EQ(g.game.OpenViewMap(), 1);
    EXPECT_EQ(control.uiMode, CGameUIControl::kModeViewMap);
    EXPECT_EQ(viewMap.GetOverlayArray(), active);
    EXPECT_EQ(g.display.GetOverlayArray(), mode == 2 ? other : active);
    EXPECT_EQ(firstPerson.GetOverlayArray(), mode == 2 ? active : other);
    EXPECT_EQ(ViewMapTile(viewMap, 2, 2), 7);
    // Placed while the view map is open, the creature lands on the shared overlay, and the next
    // DrawViewMap picks it up.
    g.Add(2, 4, 3, 7, 7);
    ASSERT_EQ(g.game.DrawViewMap(), 1);
    EXPECT_EQ(ViewMapTile(viewMap, 4, 3), 7);

    EXPECT_EQ(g.game.CloseViewMap(), 1);
    EXPECT_EQ(viewMap.GetOverlayArray(), nullptr);
    EXPECT_EQ(mode == 2 ? firstPerson.GetOverlayArray() : g.display.GetOverlayArray(), active);
    // Both displays are declared after g and so destroyed before it; the game lets go of them
    // while they still exist.
    g.game.viewMapDisplay = nullptr;
    g.game.fpDisplay = nullptr;
  }
}

TEST(DisplayDispatch, ImageIsCentredInTheOverheadArea) {
  TileGame g;
  CBArraySet frames;
  frames.Init(32, 32, 4, 4, 0);
  g.display.SetTileSet(&g.tiles, &frames);
  // Ten by eight cells of 32 pixels make an area of 320 x 256. The 200 x 150 picture is centred in
  // it at (320 - 200) / 2 = 60 and (256 - 150) / 2 = 53.
  g.display.Init(-1, -1, 10, 8, 1);
  CBArray picture;
  picture.Init(200, 150, 4);
  // Creates the DATA1 folder that the picture is saved into next.
  g.dir.Write("DATA1/.keep", "");
  ASSERT_EQ(picture.Save("DATA1\\pic.bin"), 1);
  CScreenImage screen;
  screen.SetPos(0, 0, 1);
  g.game.imageDisplay = &screen;
  CBArray image;
  g.game.ShowImageFile("pic.bin", &image);
  EXPECT_EQ(screen.X(), 60);
  EXPECT_EQ(screen.Y(), 53);
  EXPECT_EQ(image.Width(), 200);
  // Neither name leads to a picture: pic.bin was saved only inside DATA1, and missing.bin was
  // never written.
  EXPECT_EQ(g.game.ShowImageFile("../pic.bin", &image), 0);
  EXPECT_EQ(g.game.ShowImageFile("missing.bin", &image), 0);
}

}  // namespace
}  // namespace orvel
