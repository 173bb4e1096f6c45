// The display dispatch: every redraw, clear, position, darkness and overlay
// change goes through here to the overhead or the first-person display,
// chosen by displayMode.
#include <memory>

#include "framework/number_utils.h"
#include "framework/sound_set.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/b_array.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/map_set_loader.h"
#include "graphics/mv_display.h"
#include "graphics/screen_image.h"
#include "graphics/tile.h"
#include "graphics/tile_map.h"
#include "graphics/tile_set.h"
#include "graphics/v_tile.h"
#include "shell/game_ui_control.h"
#include "world/creature.h"
#include "world/game.h"
#include "world/item.h"
#include "world/keyword_tables.h"
#include "world/location.h"
#include "world/map_buffer.h"
#include "world/q_map.h"
#include "world/vehicle.h"

namespace orvel {
namespace {

// Routes drawing to one of two displays: displayMode 2 means first person, other values overhead.
// Objects on the map live in two places, the object map qmap and the overlay tiles of the display,
// and the cell methods here change both so that the overlay shows the top object. Tile lookups
// follow the same mode, so an id must belong to the tile set of the display shown. The view map
// and the full-window image take over the screen for a while; closing them restores the interface
// mode from displayMode.
constexpr std::size_t kImagePathSize = 512;

template <class T>
T* Slot(const std::unique_ptr<CVPList>& list, int id) {
  // Ids count from 1 and list positions from 0, so id 1 is position 0 and id 0 means no object.
  // The cast is unchecked: the caller must pair each list with its own type.
  return list && id > 0 ? static_cast<T*>(list->GetByIndex(id - 1)) : nullptr;
}

// A tile's or a vector tile's name and classes.
template <class Tile>
int FillTileInfo(const Tile& tile, TileInfo* out) {
  out->name = tile.GetName();
  out->viewClass = tile.viewClass;
  out->terrainClass = tile.terrainClass;
  out->value = tile.value;
  return 1;
}

}  // namespace

// --- Redraw and clear --------------------------------------------------------

int CGame::RedrawAll() {
  if (redrawDebug) PrintLine("RedrawAll");
  // A display that is off counts as success, and needRedraw keeps its value.
  if (!displayOn) return 1;
  bool ok = false;
  if (displayMode == 2) {
    ok = fpDisplay && fpDisplay->FullRedraw();
  } else if (ohDisplay) {
    // The overhead steps build on one another, so ok carries the first failure past the rest.
    ok = ohDisplay->CreateSTMap() != 0;
    // The player's tile goes in after the screen tile map is built and before the next stage reads
    // it; set earlier, it would be overwritten.
    if (ok && showPCTile) {
      // A fixed view need not have the player in the middle, so the map position is used;
      // otherwise offset 0, 0 is enough.
      if (fixedView == 1) {
        ohDisplay->SetScreenTile(pcX, pcY, pcTile);
      } else {
        ohDisplay->SetScreenTileRel(0, 0, pcTile);
      }
    }
    ok = ok && ohDisplay->CreateSFMap();
    if (ok && visibility && !cheatMode) {
      // With a locked screen the player stands at the lock cell and not at the centre, so sight is
      // worked out from there.
      ok = screenLock ? ohDisplay->ApplyLOSFrom(lockCol, lockRow) != 0 : ohDisplay->ApplyLOS() != 0;
    }
    ok = ok && ohDisplay->RenderFSBuffer() && ohDisplay->Display();
  }
  if (!ok) {
    PrintLine("ERROR: Could not redraw");
    return 0;
  }
  // Reached just after a full success, so a failed redraw does not cancel a pending request.
  needRedraw = 0;
  return 1;
}

int CGame::ClearDisplay() {
  if (!displayOn) return 1;
  if (displayMode == 2) return fpDisplay ? fpDisplay->ClearAndDisplay() : 0;
  return ohDisplay ? ohDisplay->Clear() : 0;
}

int CGame::SetDisplayOn(int on) {
  if (on && !displayOn) {
    // Set before the redraw, because RedrawAll does nothing while the display is off.
    displayOn = 1;
    return RedrawAll();
  }
  if (!on && displayOn) {
    // Clears while displayOn is still set, for ClearDisplay also returns early once it is off.
    ClearDisplay();
    displayOn = 0;
  }
  return 1;
}

int CGame::GetAnimate() const { return animate; }

int CGame::SetAnimate(int value) {
  animate = SaturateCast<std::uint8_t>(value);
  return 1;
}

// Starts or stops the animation without changing the animate setting, which can veto a start. The
// displays are all told, shown or not, and the view map also needs vmAnimate.
int CGame::AnimateDisplays(int on) {
  bool run = on && animate;
  if (ohDisplay) ohDisplay->SetAnimation(run);
  if (fpDisplay) fpDisplay->SetAnimation(run);
  if (viewMapDisplay) viewMapDisplay->SetAnimation(run && vmAnimate);
  return 1;
}

int CGame::RearmTextPause() {
  if (!textPause) return 0;
  // Cheat mode skips the arming, yet the result is still 1: it tells that the pause setting is on,
  // not that a pause was armed.
  if (!cheatMode && textDisplay) textDisplay->SetAutoPause(1);
  return 1;
}

int CGame::SetGameUIMode() {
  if (uiControl) {
    uiControl->uiMode = displayMode == 2 ? CGameUIControl::kModeFirstPerson : CGameUIControl::kModeOverhead;
  }
  return 1;
}

// --- Position, map and darkness ------------------------------------------------

int CGame::SetDisplayPos(int x, int y) {
  if (displayMode == 2) return fpDisplay ? fpDisplay->SetPosition(x, y, facing) : 0;
  return ohDisplay ? ohDisplay->SetCenterPos(x, y) : 0;
}

// With a locked screen the view stays still while the player walks across it, and lockCol and
// lockRow follow the player. RedrawAll takes its line of sight from that cell.
int CGame::MoveDisplayLocked(int x, int y) {
  if (!screenLock || displayMode == 2 || !ohDisplay) return SetDisplayPos(x, y);
  int col = 0, row = 0;
  if (ohDisplay->MapToScreen(&col, &row, x, y)) {
    lockCol = col;
    lockRow = row;
    return 1;
  }
  // The position has left the screen: centre the view on it and move the lock cell to the centre,
  // where the player now stands.
  if (!ohDisplay->SetCenterPos(x, y)) return 0;
  ohDisplay->GetCenterCell(&col, &row);
  lockCol = col;
  lockRow = row;
  return 1;
}

int CGame::SetDisplayMap(CTileMap* map) {
  // Darkness does not carry over to a new map; a dark one needs SetDisplayDark after this call.
  dark = 0;
  if (displayMode == 2) return fpDisplay ? fpDisplay->SetMap(map) : 0;
  return ohDisplay ? ohDisplay->SetMap(map) : 0;
}

int CGame::CreateOverlayMap() {
  if (displayMode == 2) return fpDisplay && fpDisplay->CreateOverlayArray() ? 1 : 0;
  return ohDisplay && ohDisplay->CreateOverlayArray() ? 1 : 0;
}

bool CGame::SetDisplayDark(int value) {
  // Kept in the game as well, so the value is held even when the display is missing.
  dark = SaturateCast<std::uint8_t>(value);
  if (displayMode == 2) {
    if (fpDisplay) fpDisplay->SetDark(value);
  } else if (ohDisplay) {
    ohDisplay->SetDark(value);
  }
  return true;
}

// --- Overlay tiles -----------------------------------------------------------------

int CGame::SetOverlayTile(int x, int y, int tile, int vectorTile) {
  // Takes both tiles of an object and uses the one that fits the mode. SetOverlayTileId is for an
  // id already chosen that way.
  if (displayMode == 2) return fpDisplay ? fpDisplay->SetOverlayTile(x, y, SaturateCast<std::uint16_t>(vectorTile)) : 0;
  return ohDisplay ? ohDisplay->SetOverlayTile(x, y, SaturateCast<std::uint16_t>(tile)) : 0;
}

int CGame::SetOverlayTileId(int x, int y, int id) {
  if (displayMode == 2) return fpDisplay ? fpDisplay->SetOverlayTile(x, y, SaturateCast<std::uint16_t>(id)) : 0;
  return ohDisplay ? ohDisplay->SetOverlayTile(x, y, SaturateCast<std::uint16_t>(id)) : 0;
}

int CGame::MoveOverlayTile(int x1, int y1, int x2, int y2) {
  if (displayMode == 2) return fpDisplay ? fpDisplay->MoveOverlayTile(x1, y1, x2, y2) : 0;
  return ohDisplay ? ohDisplay->MoveOverlayTile(x1, y1, x2, y2) : 0;
}

int CGame::UpdateCellOverlay(int x, int y) {
  CQMapEntry* top = qmap ? qmap->GetTop(x, y, 0) : nullptr;
  // With nothing left on the cell, tile 0 clears the overlay in either mode.
  if (!top) return SetOverlayTile(x, y, 0, 0);
  int tile = 0, vectorTile = 0;
  GetObjectTiles(&tile, &vectorTile, top->kind, top->id);
  return SetOverlayTileId(x, y, GetDisplayTile(tile, vectorTile));
}

bool CGame::PlaceOnCell(int x, int y, int tile, int vectorTile, int kind, int id) {
  // The overlay comes first, so a refused tile leaves qmap without the object.
  if (!SetOverlayTile(x, y, tile, vectorTile)) return false;
  return qmap && qmap->Add(x, y, kind, id) != nullptr;
}

bool CGame::RemoveTopCellObject(int x, int y) {
  if (!qmap || !qmap->RemoveTop(x, y)) return false;
  UpdateCellOverlay(x, y);
  return true;
}

int CGame::RemoveCellNode(int x, int y, const CQMapEntry* entry) {
  int depth = 0;
  if (!qmap || !qmap->UnlinkEntry(&depth, x, y, entry, true)) return 0;
  // Depth 0 means the entry was on top. One taken from further down was covered, and the tile
  // shown is still right.
  if (depth == 0) UpdateCellOverlay(x, y);
  return 1;
}

int CGame::RemoveCellObject(int x, int y, int kind, int id) {
  int depth = 0;
  if (!qmap || !qmap->RemoveObject(&depth, x, y, kind, id, true)) return 0;
  if (depth == 0) UpdateCellOverlay(x, y);
  return 1;
}

// Takes an object off the map, and either deletes it or keeps it hidden for UnhideMapObject.
// Returns 0 for an unknown kind or an empty slot.
int CGame::RemoveMapObject(int kind, int id, int destroy) {
  const std::unique_ptr<CVPList>* list = nullptr;
  switch (kind) {
    case kObjCreature: list = &creatures; break;
    case kObjVehicle: list = &vehicles; break;
    case kObjLocation: list = &locations; break;
    case kObjItem: list = &items; break;
    default: return 0;
  }
  auto* object = Slot<CMapObject>(*list, id);
  if (!object) return 0;
  // Read before the object can be destroyed.
  const int x = object->x, y = object->y;
  // Must be read before the flag is set below, or every object kept would look as if it had been
  // hidden already.
  const bool wasHidden = object->hidden != 0;
  if (destroy) {
    (*list)->Set(id, nullptr);
    // Scripts hold this pointer across calls, so it must not outlive the object.
    if (scriptCreature == object) scriptCreature = nullptr;
    // Each delete goes through the object's own class, matching the kind that chose the list.
    switch (kind) {
      case kObjCreature: delete static_cast<CCreature*>(object); break;
      case kObjVehicle: delete static_cast<CVehicle*>(object); break;
      case kObjLocation: delete static_cast<CLocation*>(object); break;
      default: delete static_cast<CItem*>(object); break;
    }
  } else {
    object->hidden = 1;
  }
  // A hidden object has no entry in qmap, so there is nothing to remove and that is no failure.
  if (wasHidden) return 1;
  // The entry is found by kind and id, not by pointer, so this works after the object is deleted.
  return RemoveCellObject(x, y, kind, id);
}

int CGame::UnhideMapObject(int kind, int id) {
  switch (kind) {
    case kObjCreature: {
      auto* c = Slot<CCreature>(creatures, id);
      if (!c) return 0;
      // The flag is cleared before the push, so the object is no longer marked hidden when it goes
      // back on the map. The other kinds follow the same order.
      c->hidden = 0;
      return PushCreatureToMap(c);
    }
    case kObjVehicle: {
      auto* v = Slot<CVehicle>(vehicles, id);
      if (!v) return 0;
      v->hidden = 0;
      return PushVehicleToMap(v);
    }
    case kObjLocation: {
      auto* l = Slot<CLocation>(locations, id);
      if (!l) return 0;
      l->hidden = 0;
      return PushLocationToMap(l);
    }
    case kObjItem: {
      auto* i = Slot<CItem>(items, id);
      if (!i) return 0;
      i->hidden = 0;
      return PushItemToMap(i);
    }
    default: return 1;
  }
}

// --- Tiles by display mode ---------------------------------------------------------

namespace {

// What read gives of the tile record of an id in the display shown (the
// vector tile in first person, else the overhead tile); 0 without one.
template <class Read>
int ReadTile(CGame& game, int id, Read read) {
  // The same id can name different tiles in the two sets, so the mode decides which set is
  // searched.
  if (game.displayMode == 2) {
    CVTile* vector = game.fpVTileSet ? game.fpVTileSet->Find(SaturateCast<std::uint16_t>(id)) : nullptr;
    return vector ? read(*vector) : 0;
  }
  CTile* tile = game.ohTileSet ? game.ohTileSet->GetByID(SaturateCast<std::uint16_t>(id)) : nullptr;
  return tile ? read(*tile) : 0;
}

}  // namespace

int CGame::GetTileInfo(int id, TileInfo* out) {
  *out = TileInfo{};
  // The record was reset above, so a miss returns 0 and leaves default values. The small getters
  // below rely on that and ignore the result.
  return ReadTile(*this, id, [out](const auto& tile) { return FillTileInfo(tile, out); });
}

// Leaves out untouched on a miss, so a caller can tell a missing tile from one whose terrain class
// is 0.
int CGame::FindTileTerrain(int id, int* out) {
  return ReadTile(*this, id, [out](const auto& tile) {
    *out = tile.terrainClass;
    return 1;
  });
}

const char* CGame::GetTileName(int id) {
  TileInfo info;
  GetTileInfo(id, &info);
  return info.name;
}

// Gives 0 both for a missing tile and for terrain class 0; use FindTileTerrain where the
// difference matters.
int CGame::GetTileTerrainClass(int id) {
  int terrain = 0;
  FindTileTerrain(id, &terrain);
  return terrain;
}

int CGame::GetTileValue(int id) {
  TileInfo info;
  GetTileInfo(id, &info);
  return info.value;
}

int CGame::GetTileViewClass(int id) {
  TileInfo info;
  GetTileInfo(id, &info);
  return info.viewClass;
}

int CGame::PickByDisplayMode(int a, int b) const { return displayMode == 2 ? b : a; }

int CGame::GetDisplayTile(int tile, int vectorTile) {
  int id = PickByDisplayMode(tile, vectorTile);
  TileInfo info;
  // Just a tile that is found and has the clear view class turns into 0. An id without a record
  // comes back unchanged.
  if (GetTileInfo(id, &info) && info.viewClass == kViewClear) return 0;
  return id;
}

// --- Display mode and view map -------------------------------------------------------

int CGame::SetDisplayMode(int mode) {
  // Anything but 1 and 2 falls back to overhead, so 0 or 7 gives mode 1.
  if (mode <= 0 || mode > 2) mode = 1;
  if (mode == displayMode) return 1;
  // Must run before displayMode changes, because it clears the display that the mode names. The
  // new one is not drawn here.
  ClearDisplay();
  displayMode = SaturateCast<std::uint8_t>(mode);
  SetGameUIMode();
  bool boarded = IsVehicleBoarded();
  if (mode == 2) {
    if (!fpDisplay) {
      PrintLine("ERROR: FP map display undefined");
      return 0;
    }
    diagonalNow = 0;
    // Aboard a vehicle the step sound stays as it is; on foot it goes to the value for the mode,
    // the same as in ResetMoveSound.
    if (!boarded) stepSound = 0;
  } else {
    if (!ohDisplay) {
      PrintLine("ERROR: OH map display undefined");
      return 0;
    }
    diagonalNow = aiDiagonal;
    if (!boarded) stepSound = 2;
  }
  // View map types 1 and 2 keep their tile set in both modes. The others swap sets with the mode,
  // and a failure there is reported without failing the switch.
  if (vmTileSet && vmaTileSet && vmType != 1 && vmType != 2 && viewMapDisplay) {
    if (vmaFrameSet) VMSetAltDisplay();
    bool set = mode == 2 ? viewMapDisplay->SetTileSet(vmaTileSet, vmaFrameSet)
                         : viewMapDisplay->SetTileSet(vmTileSet, vmFrameSet);
    if (!set) PrintLine("ERROR: Could not set view map tileset");
  }
  return 1;
}

// Swaps the view map's current geometry with the stored one. The stored mode tells which display
// mode that geometry is for, so a call in the other mode does nothing.
int CGame::VMSetAltDisplay() {
  if (!viewMapDisplay || vmAltGeometry.mode != displayMode) return 1;
  int x = 0, y = 0, columns = 0, rows = 0;
  // Read before Init replaces them. They are stored just after it succeeds, so a failure keeps the
  // alternate geometry.
  viewMapDisplay->GetScreenPos(&x, &y);
  viewMapDisplay->GetScreenSize(&columns, &rows);
  if (!viewMapDisplay->Init(vmAltGeometry.x, vmAltGeometry.y, vmAltGeometry.columns, vmAltGeometry.rows, 0)) {
    PrintLine("ERROR (VMSetAltDisplay): Reinit failed");
    return 0;
  }
  vmAltGeometry.x = x;
  vmAltGeometry.y = y;
  vmAltGeometry.columns = columns;
  vmAltGeometry.rows = rows;
  // What is stored now belongs to the mode just left. If it was for mode 2, it becomes 1, and the
  // next switch to overhead swaps back.
  vmAltGeometry.mode = vmAltGeometry.mode == 2 ? 1 : 2;
  return 1;
}

bool CGame::IsViewMapUsable() const {
  if (!viewMapDisplay) return false;
  // First person needs a type that works in that mode or an alternate tile set; overhead rules out
  // type 2 alone.
  if (displayMode == 2) return vmType == 1 || vmType == 2 || vmaTileSet;
  return vmType != 2;
}

int CGame::OpenViewMap() {
  if (!viewMapDisplay || !tileMap) return 0;
  bool ok = viewMapDisplay->SetMap(tileMap.get()) != 0;
  if (ok) {
    viewMapDisplay->SetCenterFraction(0.5f, 0.5f);
    // The view map shows the objects of the active display, which keeps its
    // overlay: scripts go on placing objects on it while the view map is
    // open. Closing gives the borrow back (ReturnViewMapOverlay).
    if (displayMode == 2) {
      if (fpDisplay) viewMapDisplay->BorrowOverlayArray(fpDisplay->Overlay());
    } else if (ohDisplay) {
      viewMapDisplay->BorrowOverlayArray(ohDisplay->Overlay());
    }
    ClearDisplay();
    ok = DrawViewMap() != 0;
  }
  if (ok) {
    if (uiControl) uiControl->uiMode = CGameUIControl::kModeViewMap;
    return 1;
  }
  // Undoes a partial opening. The overlay goes back to its owner, and since the game display may
  // already be cleared, a redraw is requested.
  ReturnViewMapOverlay();
  viewMapDisplay->Clear();
  SetGameUIMode();
  needRedraw = 1;
  return 0;
}

int CGame::ReturnViewMapOverlay() {
  if (!viewMapDisplay) return 0;
  viewMapDisplay->ReturnOverlayArray();
  return 1;
}

int CGame::DrawViewMap() {
  bool ok = viewMapDisplay && viewMapDisplay->CreateSTMap();
  // The player's marker goes in between the two map stages, as in RedrawAll; marker tile 0 means
  // none.
  if (ok && vmCharTile) viewMapDisplay->SetScreenTile(pcX, pcY, vmCharTile);
  ok = ok && viewMapDisplay->CreateSFMap();
  if (ok) {
    ok = viewMapDisplay->GetFSBMode() ? viewMapDisplay->RenderFSBuffer() && viewMapDisplay->DisplayFSBuffer()
                                      : viewMapDisplay->DisplayCells() != 0;
  }
  if (!ok) {
    PrintLine("ERROR: Could not redraw");
    return 0;
  }
  return 1;
}

// --- Full-window image ---------------------------------------------------------------

int CGame::ShowImageFile(const char* name, CBArray* image) {
  if (!imageDisplay || !image || !name || !IsFolderRelativeName(name)) return 0;
  char path[kImagePathSize];
  std::snprintf(path, sizeof path, "DATA%d\\%s", dataSet, name);
  // Loaded before the screen is cleared, so a missing file leaves the picture as it was.
  if (!image->Load(path)) return 0;
  int frameWidth = 0, frameHeight = 0, cellBytes = 0, columns = 0, rows = 0;
  if (ohDisplay) {
    if (CBArraySet* frames = ohDisplay->GetFrameSet()) frames->GetFrameSize(&frameWidth, &frameHeight, &cellBytes);
    ohDisplay->GetScreenSize(&columns, &rows);
  }
  // Worked out wide: frame and display sizes come from the data.
  const int x = SaturateCast<int>((std::int64_t{frameWidth} * columns - image->Width()) / 2);
  const int y = SaturateCast<int>((std::int64_t{frameHeight} * rows - image->Height()) / 2);
  ClearDisplay();
  imageDisplay->SetScaledPos(x < 0 ? 0 : x, y < 0 ? 0 : y);
  if (!imageDisplay->SetImage(image) || !imageDisplay->Display()) return 0;
  if (uiControl) uiControl->uiMode = CGameUIControl::kModeImage;
  return 1;
}

int CGame::CloseImage(CBArray* image) {
  if (image && imageDisplay) {
    // Drawing the image blanked wipes the area it covered before the redraw. Its pixels are lost,
    // so it must be loaded again to be shown again.
    image->Fill(0);
    imageDisplay->SetImage(image);
    imageDisplay->Display();
  }
  SetGameUIMode();
  return RedrawAll();
}

// --- Sound ------------------------------------------------------------------------------

int CGame::PlaySoundFX(int id, int mode) {
  // Sound switched off counts as success, so callers need not check the setting.
  if (!soundOn) return 1;
  return PlaySoundByID(soundSet.get(), SaturateCast<std::uint16_t>(id), mode);
}

int CGame::ResetMoveSound() {
  stepSound = displayMode == 2 ? 0 : 2;
  // The result is 2 in both modes; it does not tell which step sound was set.
  return 2;
}

}  // namespace orvel
