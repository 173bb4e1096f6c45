// Map visual effects of the game: hit flashes on a cell, on the whole
// overhead display or on the first-person view, a tile's frames played over
// a cell, and area effects around a centre. They draw over the displays,
// wait for a sound or a delay and let the normal redraw restore the picture.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/app_window.h"
#include "framework/number_utils.h"
#include "framework/pixel_utils.h"
#include "framework/sound_set.h"
#include "framework/text_facade.h"
#include "framework/wave_sound.h"
#include "graphics/animation_pause.h"
#include "graphics/b_array.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/pixel_ops.h"
#include "graphics/standard_fx.h"
#include "graphics/tile.h"
#include "graphics/tile_marker.h"
#include "graphics/tile_set.h"
#include "world/circle_iterator.h"
#include "world/game.h"

namespace orvel {
namespace {

constexpr int kPixelBytes = 4;
constexpr int kLookDisc = 1;
constexpr int kTileOLDefaultDelay = 100;
constexpr int kTileOLMaxPasses = 99;
constexpr int kCircleMaxCells = 255;
// Play modes of a wave sound: to its end, in the background and kept, and
// the check whether a kept play has ended.
constexpr int kPlayToEnd = 0;
constexpr int kPlayKept = 5;
constexpr int kPlayReleaseIfDone = 6;

// A frame-sized copy of the display's frame geometry, or false when the
// display has no 4-byte frames to draw.
bool MakeWork(CMDisplay& display, CBArray& work) {
  int width = 0, height = 0, bytes = 0;
  display.GetFrameSize(&width, &height, &bytes);
  if (bytes != kPixelBytes || width <= 0 || height <= 0) return false;
  return work.Init(width, height, bytes) != 0;
}

struct FXCell {
  int x, y;
};

// The sound to its end when there is one and sound is on, else the delay.
void FlashWait(CGame& game, int soundId) {
  if (soundId && game.soundOn) {
    game.PlaySoundFX(soundId, kPlayToEnd);
    return;
  }
  ASleep(static_cast<std::uint32_t>(game.fxDelay > 0 ? game.fxDelay : 0));
}

// The cells an area effect treats: up to 255 cells of the rings 1 to radius
// inside the map, those beyond ring 1 only in sight of the centre, then the
// centre when asked.
bool ChooseCircleCells(CGame& game, int x, int y, int radius, int withCenter, std::vector<FXCell>* cells) {
  CCircleIterator iterator;
  if (!iterator.Init(1, SaturateCast<std::int8_t>(radius))) {
    PrintLine("ERROR (FXCircleIterator): Could not init iterator");
    return false;
  }
  iterator.SetCenter(SaturateCast<std::int16_t>(x), SaturateCast<std::int16_t>(y));
  for (int n = 0; n < kCircleMaxCells; ++n) {
    std::int16_t cx = 0, cy = 0;
    const int r = iterator.Next(&cx, &cy);
    if (r == 3) break;
    if (r != 1) {
      PrintLine("ERROR (FXCircleIterator): Error in iterator");
      return false;
    }
    if (cx < 0 || cy < 0 || cx >= game.mapWidth || cy >= game.mapHeight) continue;
    int sight = 1;
    if (iterator.GetRadius() >= 2) game.CheckLineOfSight(&sight, x, y, cx, cy);
    if (sight != 2) cells->push_back({cx, cy});
  }
  if (withCenter) cells->push_back({x, y});
  return true;
}

// The sound, then the redraw that takes the effect away.
int FinishFXCircle(CGame& game, int soundId) {
  game.PlaySoundFX(soundId, kPlayToEnd);
  if (!game.RedrawAll()) {
    PrintLine("ERROR (FXCircleIterator): Could not redraw (restore without changes)");
    return 0;
  }
  return 1;
}

// Shows the changed screen tiles, then finishes.
int ShowFXCircle(CGame& game, int soundId) {
  if (!game.ohDisplay || !game.ohDisplay->Refresh()) {
    PrintLine("ERROR (FXCircleIterator): Could not redraw (apply temporary changes)");
    return 0;
  }
  return FinishFXCircle(game, soundId);
}

}  // namespace

// --- Hit flashes ---------------------------------------------------------------

int CGame::DoFX(int kind, int soundId, int x, int y) {
  if (kind == 0) return PlaySoundFX(soundId, kPlayToEnd);
  if (displayMode == 2) return FPFlashFX(soundId);
  switch (kind) {
    case 2: return TileFlashFX(kLookDisc, soundId, x, y, 3, 255, 255, 255);
    case 3: return TileFlashFX(3, soundId, x, y, 2, 255, 255, 255);
    case 4: return TileFlashFX(3, soundId, x, y, 2, 255, 0, 0);
    case 5: return TileFlashFX(3, soundId, x, y, 2, 0, 255, 0);
    case 6: return TileFlashFX(3, soundId, x, y, 2, 0, 0, 255);
    case 7: return TileFlashFX(3, soundId, x, y, 3, 255, 255, 255);
    default: return ScreenFlashFX(soundId);
  }
}

int CGame::DoPCFX(int kind, int soundId) { return DoFX(kind, soundId, pcX, pcY); }

int CGame::FPFlashFX(int soundId) {
  if (soundId == 0) return 1;
  if (!displayOn || !fpDisplay) return PlaySoundFX(soundId, kPlayToEnd);
  CBArray* buffer = fpDisplay->GetRenderBuffer();
  if (!buffer || buffer->CellBytes() != kPixelBytes) return PlaySoundFX(soundId, kPlayToEnd);
  ApplyCellMask(buffer->GetBuffer(), buffer->GetBuffer(), buffer->ByteSize() / kPixelBytes, CellMask::kSilhouette);
  AnimationPause<CMVDisplay> pause(fpDisplay);
  fpDisplay->Display();
  FlashWait(*this, soundId);
  return RedrawAll();
}

int CGame::TileFlashFX(int look, int soundId, int x, int y, int mask, int red, int green, int blue) {
  int column = 0, row = 0;
  if (!displayOn || !ohDisplay || !ohDisplay->MapToScreen(&column, &row, x, y))
    return PlaySoundFX(soundId, kPlayToEnd);
  const unsigned char* cell = ohDisplay->GetCellBitmap(column, row);
  CBArray work;
  if (!cell || !MakeWork(*ohDisplay, work)) return PlaySoundFX(soundId, kPlayToEnd);
  if (look == kLookDisc) {
    FillWhiteDisc(&work);
  } else {
    std::uint32_t colour = 0;
    PackRGB(&colour, SaturateCast<std::uint8_t>(red), SaturateCast<std::uint8_t>(green),
            SaturateCast<std::uint8_t>(blue));
    work.FillValue(&colour, kPixelBytes);
  }
  if (mask == 0) mask = look == kLookDisc ? 3 : 2;
  const CellMask cellMask = mask == 2 ? CellMask::kTileOver : mask == 3 ? CellMask::kShapeBlack : CellMask::kNone;
  ApplyCellMask(work.GetBuffer(), cell, work.ByteSize() / kPixelBytes, cellMask);
  AnimationPause<CMDisplay> pause(ohDisplay);
  ohDisplay->DrawCellBitmap(work.GetBuffer(), column, row);
  FlashWait(*this, soundId);
  // The wait dispatched messages: take the cell's bitmap again.
  if (const unsigned char* own = ohDisplay->GetCellBitmap(column, row)) ohDisplay->DrawCellBitmap(own, column, row);
  return 1;
}

int CGame::ScreenFlashFX(int soundId) {
  if (!displayOn || !ohDisplay) return PlaySoundFX(soundId, kPlayToEnd);
  AnimationPause<CMDisplay> pause(ohDisplay);
  CBArray work;
  if (MakeWork(*ohDisplay, work)) {
    int columns = 0, rows = 0;
    ohDisplay->GetScreenSize(&columns, &rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const unsigned char* cell = ohDisplay->GetCellBitmap(c, r);
        if (!cell) continue;
        ApplyCellMask(work.GetBuffer(), cell, work.ByteSize() / kPixelBytes, CellMask::kSilhouette);
        ohDisplay->DrawCellBitmap(work.GetBuffer(), c, r);
      }
    }
  }
  FlashWait(*this, soundId);
  return RedrawAll();
}

// --- Tile overlay animation ------------------------------------------------------

int CGame::TileOLFX(int x, int y, int tileId, int passes, int soundId, const CTileFXOptions* options) {
  int column = 0, row = 0;
  if (!ohDisplay || !ohDisplay->MapToScreen(&column, &row, x, y)) return 1;
  CTileMarker marker;
  CTile* tile = ohTileSet ? ohTileSet->GetByID(SaturateCast<std::uint16_t>(tileId)) : nullptr;
  if (!marker.Init(ohDisplay) || !tile) {
    PrintLine("ERROR (TileOLFX)");
    return 0;
  }
  CTileMarkerParams params;
  params.autoColor = tile->GetFrameCount() == 1;
  int delay = kTileOLDefaultDelay;
  if (options) {
    if (!(options->delay & 0x8000)) delay = options->delay;
    params.red = options->red;
    params.green = options->green;
    params.blue = options->blue;
  }
  // The sound plays in the background; the frames repeat until it ends.
  CWaveSound* sound = nullptr;
  if (soundId && soundOn) {
    sound = GetSoundByID(soundSet.get(), SaturateCast<std::uint16_t>(soundId));
    if (!sound || !PlaySoundObj(sound, kPlayKept)) {
      PrintLine("ERROR (TileOLFX)");
      return 0;
    }
  }
  for (int pass = 1; pass <= kTileOLMaxPasses; ++pass) {
    // The tile may go while the waits dispatch messages: look it up again.
    tile = ohTileSet->GetByID(SaturateCast<std::uint16_t>(tileId));
    const int frames = tile ? tile->GetFrameCount() : 0;
    for (int i = 0; i < frames; ++i) {
      std::uint16_t frameId = 0;
      tile->GetFrame(i, &frameId);
      params.overlayFrame = frameId;
      if (!marker.Show(column, row, kMarkOverlay, &params)) {
        PrintLine("ERROR (TileOLFX)");
        return 0;
      }
      if (delay) ASleep(static_cast<std::uint32_t>(delay));
    }
    if (pass >= passes && (!sound || PlaySoundObj(sound, kPlayReleaseIfDone))) break;
  }
  marker.Remove();
  return 1;
}

// --- Area effects ----------------------------------------------------------------

int CGame::FXCircleIterator(int x, int y, int radius, int withCenter, int tileId, int soundId) {
  std::vector<FXCell> cells;
  if (!ChooseCircleCells(*this, x, y, radius, withCenter, &cells)) return 0;
  if (ohDisplay) {
    for (const FXCell& cell : cells) ohDisplay->SetScreenTile(cell.x, cell.y, SaturateCast<std::uint16_t>(tileId));
  }
  return ShowFXCircle(*this, soundId);
}

int CGame::FXCircleIterator(int x, int y, int radius, int withCenter, const CFXDef* def) {
  if (!def) {
    PrintLine("ERROR (FXCircleIterator): FX definition param missing");
    return 0;
  }
  std::unique_ptr<CStandardFX> fx;
  if (def->type == kFXTypeStandard) {
    fx.reset(new (std::nothrow) CStandardFX);
    if (!fx) {
      PrintLine("ERROR (FXCircleIterator): Could not create standard FX object");
      return 0;
    }
    if (!fx->Init(ohDisplay)) {
      PrintLine("ERROR (FXCircleIterator): Could not init standard FX object");
      return 0;
    }
    fx->SetMode(def->mode);
    fx->SetColor(def->red, def->green, def->blue);
    fx->SetFrame(def->tile);
    fx->SetMaskMode(def->maskMode);
  }
  std::vector<FXCell> cells;
  if (!ChooseCircleCells(*this, x, y, radius, withCenter, &cells)) return 0;
  for (const FXCell& cell : cells) {
    if (!fx) {
      if (ohDisplay) ohDisplay->SetScreenTile(cell.x, cell.y, def->tile);
      continue;
    }
    int column = 0, row = 0;
    if (!ohDisplay->MapToScreen(&column, &row, cell.x, cell.y)) continue;
    if (!fx->Apply(column, row)) {
      PrintLineF("ERROR (FXCircleIterator): Error in draw function for pos %d %d", column, row);
      return 0;
    }
  }
  if (!fx) return ShowFXCircle(*this, def->sound);
  // The effect object gives the animation back when it goes.
  return FinishFXCircle(*this, def->sound);
}

}  // namespace orvel
