// A game with an overhead display over a hand-made map, for the map code's
// tests: the map record installed, its quality map and overlay made.
#pragma once

#include <memory>

#include "graphics/m_display.h"
#include "graphics/tile_map.h"
#include "tests/graphics/map_fixture.h"
#include "tests/support/temp_dir.h"
#include "world/game.h"
#include "world/q_map.h"

namespace orvel::test {

struct MapGame {
  TempDir dir;
  CMDisplay display;
  CGame game;

  MapGame(int width, int height) {
    display.Init(0, 0, 5, 5, 1);
    game.ohDisplay = &display;
    game.InstallMapRecord(MakeMap(width, height, Numbered(width, height, 1), 0, 0));
    game.CreateQMap();
    game.CreateOverlayMap();
  }
  CTileMap& Map() { return *game.tileMap; }
  // One border record in every slot.
  void SetBorders(std::uint8_t linkKind, std::uint8_t displayKind = kBorderShowNone) {
    auto link = std::make_unique<CBorderLink>();
    link->linkKind = linkKind;
    link->displayKind = displayKind;
    Map().SetAllBorders(std::move(link));
  }
  int Overlay(int x, int y) const {
    std::uint16_t id = 0;
    display.GetOverlayArray()->GetCell(&id, x, y);
    return id;
  }
};

}  // namespace orvel::test
