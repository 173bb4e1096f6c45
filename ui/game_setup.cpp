// CGameUI: building everything a game needs between the main menu and play,
// and tearing it down again.
#include <memory>
#include <new>

#include "framework/app_window.h"
#include "framework/text_display.h"
#include "framework/text_facade.h"
#include "framework/vp_list.h"
#include "graphics/b_array_set.h"
#include "graphics/m_display.h"
#include "graphics/mv_display.h"
#include "graphics/screen_image.h"
#include "graphics/tile_set.h"
#include "graphics/tile_set_loader.h"
#include "shell/game_ui.h"
#include "ui/key_map.h"
#include "world/game.h"
#include "world/save_paths.h"

namespace orvel {

void GameUIDeleter::operator()(CMDisplay* display) const { delete display; }
void GameUIDeleter::operator()(CMVDisplay* display) const { delete display; }
void GameUIDeleter::operator()(CScreenImage* image) const { delete image; }

int CGameUI::InitGame() {
  SwitchTextDisplay(textDisplay.get());
  if (textDisplay) textDisplay->Clear();
  if (game) return 1;
  // One engine plays in a save folder at a time, for as long as its game
  // lasts.
  saveFolderLock = HoldSaveFolder();
  if (!saveFolderLock) {
    PressAnyKey();
    SwitchTextDisplay(fullText.get());
    return 0;
  }
  PrintF("Initializing game ... ");

  if (!StartGameTimer(timerPeriod)) {
    PrintLine("ERROR: Failed to set game timer");
    return InitGameFailed();
  }

  {
    std::unique_ptr<CTileSet> tileSet;
    std::unique_ptr<CBArraySet> frameSet;
    if (!LoadCreateFSTSData(tileSet, frameSet, dataSet, "")) {
      PrintLine("ERROR: Failed to create frame set and/or tile set");
      return InitGameFailed();
    }
    ohTileSet.reset(tileSet.release());
    ohFrameSet.reset(frameSet.release());
  }

  TileRationScale();
  SetPosition();
  if (fpScale == 0) fpScale = scale;
  if (vmScale == 0) vmScale = scale;

  ohDisplay.reset(new (std::nothrow) CMDisplay());
  if (!ohDisplay || !ohDisplay->Init(screenX, screenY, screenColumns, screenRows, scale) ||
      !ohDisplay->SetTileSet(ohTileSet.get(), ohFrameSet.get()) ||
      (fsDraw && !ohDisplay->SetFSBMode(1)) || !ohDisplay->SetAnimDivisor(ohAnimFreq))
    return InitGameFailed();

  if (!CreateSidebar()) PrintLine("ERROR: Failed to create text sidebar");

  // The text display is about to move: its old place is cleared first.
  if (tdAuto && textDisplay) textDisplay->BlankRows();
  TextAutoPosition();
  TDSBAutoPosition();
  if (tdAuto && textDisplay) {
    // Play goes on without a sidebar, so there is no sidebar width to keep.
    tdWidthCap = sbAutoX - (sidebar ? sidebar->CharWidth() : 0);
    textDisplay->AutoTextSize(tdWidthCap, 0);
    textDisplay->SetPauseLinesFromRows();
    textDisplay->Redraw();
  }

  game.reset(new (std::nothrow) CGame());
  if (!game || !game->InitGame(uiControl.get(), ohDisplay.get(), dataSet)) return InitGameFailed();
  game->SetTextDisplays(textDisplay.get(), fullText.get(), sidebar.get());

  // A scenario without first-person, view-map or image data still plays.
  CreateFPEngine();
  CreateViewMap();
  CreateImageDisplay();

  CVPList* unused = nullptr;
  CVPList* override = nullptr;
  const int keyMapsLoaded = LoadCreateKMLists(dataSet, &unused, &override);
  unusedKeyList.reset(unused);
  overrideKeyList.reset(override);
  if (!keyMapsLoaded) return InitGameFailed();

  if (lastSaveName) {
    game->SetLoadName(lastSaveName.get());
    game->SetSaveName(lastSaveName.get());
  }
  PrintLine("Done");
  return 1;
}

int CGameUI::InitGameFailed() {
  PrintLine("ERROR: Failed to initialize game");
  FreeGame();
  PressAnyKey();
  SwitchTextDisplay(fullText.get());
  return 0;
}

void CGameUI::FreeGame() {
  StopGameTimer();
  game.reset();
  // The game's last writes are done: another engine may play here now.
  saveFolderLock.reset();
  sidebar.reset();
  ohDisplay.reset();
  ohTileSet.reset();
  ohFrameSet.reset();
  DestroyFPEngine();
  DestroyViewMap();
  unusedKeyList.reset();
  overrideKeyList.reset();
}

int CGameUI::StartGame() {
  if (!game || !game->BeginPlay()) {
    PrintLine("ERROR: Failed to start game");
    return 0;
  }
  // A game its first scripts ended goes straight to the End Menu.
  CheckEndMenu();
  return 1;
}

int CGameUI::QuitGame(int withoutSaving) {
  if (withoutSaving) {
    PrintLine("QUIT");
  } else {
    PrintLine("QUIT AND SAVE");
    if (game && !game->AskSaveOnQuit()) return 0;
  }
  if (ConfirmQuit())
    PostQuit();
  else
    Reprompt();
  return 1;
}

int CGameUI::CreateImageDisplay() {
  imageDisplay.reset();
  int x = screenX, y = screenY;
  GetDisplayPosition(&x, &y, 258 * scale, 128 * scale);
  imageDisplay.reset(new (std::nothrow) CScreenImage());
  if (!imageDisplay) return 0;
  imageDisplay->SetPos(x, y, scale);
  if (game) game->SetImageDisplay(imageDisplay.get());
  return 1;
}

void CGameUI::DestroyImageDisplay() {
  if (game) game->SetImageDisplay(nullptr);
  imageDisplay.reset();
}

}  // namespace orvel
