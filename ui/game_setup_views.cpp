// CGameUI: the first-person display and the view map with its alternate
// sets, made after the game object and freed with it.
#include <memory>
#include <new>

#include "framework/number_utils.h"
#include "framework/text_facade.h"
#include "framework/vpi_list.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "graphics/v_frame.h"
#include "graphics/v_tile.h"
#include "graphics/v_tile_loader.h"
#include "shell/game_ui.h"
#include "world/game.h"

namespace orvel {
namespace {

// The view map is always this many cells across and down.
constexpr int kViewMapCells = 64;

}  // namespace

void GameUIDeleter::operator()(CVFrameSet* set) const { FreeVFrameSet(set); }
void GameUIDeleter::operator()(CVTileSet* set) const { FreeVTileSet(set); }

int CGameUI::CreateFPEngine() {
  CVTileSet* tileSet = nullptr;
  CVFrameSet* frameSet = nullptr;
  const int loaded = LoadFPVectorSets(&tileSet, &frameSet, dataSet);
  fpTileSet.reset(tileSet);
  fpFrameSet.reset(frameSet);
  // Without the vector sets the scenario simply has no first-person view.
  if (!loaded) return 0;

  fpDisplay.reset(new (std::nothrow) CMVDisplay());
  if (fpDisplay) {
    // A missing or broken configuration keeps the display's defaults.
    LoadCVMDisplayConfig(fpDisplay.get(), dataSet);
    fpDisplay->GetRenderSize(&fpRenderWidth, &fpRenderHeight);
    int x = screenX, y = screenY;
    if (!GetDisplayPosition(&x, &y, fpScale * fpRenderWidth, fpScale * fpRenderHeight)) {
      x = screenX;
      y = screenY;
    }
    if (fpDisplay->Init(x, y, fpScale) && fpDisplay->SetVSets(fpTileSet.get(), fpFrameSet.get()) &&
        fpDisplay->SetAnimDivisor(fpAnimFreq) && (!game || game->SetFPDisplay(fpDisplay.get())))
      return 1;
  }
  PrintLine("ERROR: Could not create FP engine");
  return 0;
}

void CGameUI::DestroyFPEngine() {
  if (game) game->SetFPDisplay(nullptr);
  fpDisplay.reset();
  fpTileSet.reset();
  fpFrameSet.reset();
}

int CGameUI::CreateViewMap() {
  {
    std::unique_ptr<CTileSet> tileSet;
    std::unique_ptr<CBArraySet> frameSet;
    if (!LoadCreateFSTSData(tileSet, frameSet, dataSet, "VM")) return 0;
    vmTileSet.reset(tileSet.release());
    vmFrameSet.reset(frameSet.release());
  }
  int frameWidth = 0, frameHeight = 0, cellBytes = 0;
  vmFrameSet->GetFrameSize(&frameWidth, &frameHeight, &cellBytes);
  // Worked out wide: the frame size comes from the data.
  const std::int64_t pixelWidth = std::int64_t{frameWidth} * kViewMapCells;
  const std::int64_t pixelHeight = std::int64_t{frameHeight} * kViewMapCells;
  int x = screenX, y = screenY;
  if (!GetDisplayPosition(&x, &y, SaturateCast<int>(vmScale * pixelWidth), SaturateCast<int>(vmScale * pixelHeight))) {
    x = screenX;
    y = screenY;
  }

  vmDisplay.reset(new (std::nothrow) CMDisplay());
  // The view map always draws through its full-screen buffer.
  if (!vmDisplay || !vmDisplay->Init(x, y, kViewMapCells, kViewMapCells, vmScale) ||
      !vmDisplay->SetTileSet(vmTileSet.get(), vmFrameSet.get()) || !vmDisplay->SetFSBMode(1) ||
      !vmDisplay->SetAnimDivisor(vmAnimFreq))
    return 0;

  // The alternate sets are optional; the frames only count with their tiles.
  {
    std::unique_ptr<CTileSet> altTiles;
    if (LoadCreateTSData(altTiles, dataSet, "VMA")) {
      vmaTileSet.reset(altTiles.release());
      std::unique_ptr<CBArraySet> altFrames;
      if (LoadCreateFSData(altFrames, dataSet, "VMA")) vmaFrameSet.reset(altFrames.release());
    }
  }
  if (!game || !game->SetViewMapDisplay(vmDisplay.get(), vmaTileSet.get())) return 0;

  if (vmaFrameSet) {
    // The alternate view covers the view map's pixel area with its own frames.
    int altWidth = 0, altHeight = 0;
    vmaFrameSet->GetFrameSize(&altWidth, &altHeight, &cellBytes);
    if (altWidth > 0 && altHeight > 0) {
      const int columns = SaturateCast<int>(pixelWidth / altWidth);
      const int rows = SaturateCast<int>(pixelHeight / altHeight);
      int altX = screenX, altY = screenY;
      if (!GetDisplayPosition(&altX, &altY, SaturateCast<int>(std::int64_t{columns} * vmScale * altWidth),
                              SaturateCast<int>(std::int64_t{rows} * vmScale * altHeight))) {
        altX = screenX;
        altY = screenY;
      }
      game->SetViewMapAlt(vmaFrameSet.get(), altX, altY, columns, rows);
    }
  }
  return 1;
}

void CGameUI::DestroyViewMap() {
  if (game) game->SetViewMapDisplay(nullptr, nullptr);
  vmDisplay.reset();
  vmTileSet.reset();
  vmFrameSet.reset();
  vmaTileSet.reset();
  vmaFrameSet.reset();
}

}  // namespace orvel
