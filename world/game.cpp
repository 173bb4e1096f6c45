// CGame: construction, the attach operations and teardown.
#include "world/game.h"

#include <memory>

#include "framework/text_display.h"
#include "framework/vp_linked_list.h"
#include "framework/vp_list.h"
#include "framework/vpi_list.h"
#include "framework/vpt_list.h"
#include "graphics/b_array.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/tile_map.h"
#include "rules/complex_spell_list.h"
#include "rules/random_enc_table.h"
#include "rules/terrain_group_table.h"
#include "script/rev_record.h"
#include "script/trigger_list.h"
#include "shell/game_ui.h"
#include "rules/enemy_groups.h"
#include "world/map_buffer.h"
#include "world/map_game_data.h"
#include "world/map_object.h"
#include "world/pc.h"
#include "shell/plug_in_manager.h"
#include "world/q_map.h"
#include "world/save_paths.h"
#include "world/vehicle.h"

namespace orvel {

// Every default is given where the field is declared.
CGame::CGame() = default;

CGame::~CGame() {
  // What was kept for a save that never came is no part of the slot; a save
  // not all in place yet is left for the recovery.
  ReleaseSlotJournal(dataSet);
  pc.reset();
  {
    // The current map's layers go the way a buffered map's do.
    CMapBuffer current;
    SwapMapState(current);
  }
  mapCells = nullptr;
  mapTiles = nullptr;
  scriptImage.reset();
  turnScriptEngine.reset();
  if (mapBuffers) FreeMapBuffers(mapBuffers.get());
  mapBuffers.reset();
  zoomLeftVehicle.reset();
  FreeZMEncList(zmEncList.release());
  plugins.reset();
  // The exports must not reach a game that is gone.
  if (GetAPIContext() == this) SetAPIContext(nullptr);
  saveName.reset();
  loadName.reset();
  saveVersion.reset();
  // Restores the sets and definitions that outlive the game; whatever could
  // not be undone is freed all the same.
  if (!CGProcessTCRevList()) FreeTCRevList(tcRevList.release());
  tcRevList.reset();
  FreeDefinitions();
  scriptObject.Clear();
  // scriptEngine, declared first, is destroyed last.
}

int CGame::InitGame(CGameUIControl* control, CMDisplay* overhead, std::uint16_t dataSetNumber) {
  uiControl = control;
  ohDisplay = overhead;
  dataSet = dataSetNumber;
  ohTileSet = ohDisplay ? ohDisplay->GetTileSet() : nullptr;
  CreateMapBufferList();
  return LoadDefinitions();
}

bool CGame::CreateMapBufferList() {
  if (mapBuffers) return true;
  auto list = std::make_unique<CVPIList>();
  if (!list->Init(256, 0)) return false;
  mapBuffers = std::move(list);
  return true;
}

int CGame::SetTextDisplays(CTextDisplay* mainDisplay, CTextDisplay* fullDisplay, CTextDisplay* sidebarDisplay) {
  textDisplay = mainDisplay;
  fullText = fullDisplay;
  sidebar = sidebarDisplay;
  if (textDisplay) textDisplay->SetAutoPause(textPause != 0);
  return 1;
}

int CGame::SetFPDisplay(CMVDisplay* display) {
  fpDisplay = display;
  fpVTileSet = fpDisplay ? fpDisplay->GetVTileSet() : nullptr;
  return 1;
}

int CGame::SetViewMapDisplay(CMDisplay* display, CTileSet* altTileSet) {
  viewMapDisplay = display;
  vmTileSet = display ? display->GetTileSet() : nullptr;
  vmFrameSet = display ? display->GetFrameSet() : nullptr;
  vmaTileSet = altTileSet;
  if (display) display->SetAnimation(vmAnimate);
  return 1;
}

int CGame::SetViewMapAlt(CBArraySet* altFrameSet, int x, int y, int columns, int rows) {
  vmaFrameSet = altFrameSet;
  vmAltGeometry.columns = columns;
  vmAltGeometry.rows = rows;
  vmAltGeometry.x = x;
  vmAltGeometry.y = y;
  vmAltGeometry.mode = 2;
  return 1;
}

int CGame::SetImageDisplay(CScreenImage* display) {
  imageDisplay = display;
  return 1;
}

int CGame::RefreshGameScreen() {
  SetGameUIMode();
  RedrawAll();
  return DisplaySBStatus();
}

// CGameUI frees its game through this.
void GameUIDeleter::operator()(CGame* game) const { delete game; }

}  // namespace orvel
