// CGameUI: the application object behind the main window. It holds the
// display settings of "main.cfg", creates the text displays and the key
// input, owns the map displays, their sets and the game once one is set up,
// and routes every window message by UI mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/app_window.h"
#include "framework/key_input.h"
#include "framework/string_utils.h"
#include "framework/text_display.h"
#include "platform/platform.h"
#include "shell/game_ui_control.h"

namespace orvel {

class CGame;
class CMDisplay;
class CMVDisplay;
class CBArraySet;
class CTileSet;
class CScreenImage;
class CVFrameSet;
class CVTileSet;
class CVPList;

// How CGameUI frees what game set-up makes. Defined beside the code that
// makes these objects.
struct GameUIDeleter {
  void operator()(CGame* game) const;
  void operator()(CMDisplay* display) const;
  void operator()(CMVDisplay* display) const;
  void operator()(CBArraySet* frameSet) const;
  void operator()(CTileSet* tileSet) const;
  void operator()(CScreenImage* image) const;
  void operator()(CVFrameSet* set) const;
  void operator()(CVTileSet* set) const;
};
// The key-map lists own their entries.
struct KeyMapListDeleter {
  void operator()(CVPList* list) const;
};
template <class T>
using GameUIOwned = std::unique_ptr<T, GameUIDeleter>;

class CGameUI final : public CWindowApp {
 public:
  CGameUI();
  ~CGameUI() override;
  CGameUI(const CGameUI&) = delete;
  CGameUI& operator=(const CGameUI&) = delete;

  void SetConfigName(const char* name) { configName = name; }
  int Init();
  int HandleMessage(plat::Window window, std::uint32_t message, std::uint64_t wParam,
                    std::int64_t lParam, std::int64_t* result) override;

  // Settings.
  int ReadMainConfig(const char* path);
  void ResetConfig();
  int RelativeWindowSize();
  // The settings file Init reads: configName, else the data set's main.cfg.
  std::string ConfigPath() const;

  // Text displays.
  int CreateMainTextDisplay();
  int CreateFullText();
  int CreateSidebar();
  int CreateTextDisplay(CTextDisplay* display, int x, int y, int columns, int rows,
                        int bufferLines);
  void SetDisplayFont(CTextDisplay* display, int multiplier);

  // Layout, used by game set-up.
  int TextAutoPosition();
  int TDSBAutoPosition();
  int TileRationScale();
  int SetPosition();
  int GetDisplayPosition(int* x, int* y, int width, int height);

  // "game.dat" in the folder "save".
  int LoadGameState();
  int SaveGameState();

  // Game set-up and teardown (ui/game_setup*.cpp).
  int InitGame();
  void FreeGame();
  int StartGame();
  int QuitGame(int withoutSaving);
  int CreateFPEngine();
  void DestroyFPEngine();
  int CreateViewMap();
  void DestroyViewMap();
  int CreateImageDisplay();
  void DestroyImageDisplay();

  // The main menu, the UI-mode handlers and the in-game menus (ui/).
  int ReturnToMainMenu();
  void DisplayMainMenu();
  int MainMenuHandler(std::uint32_t message, std::uint64_t wParam);
  int CurrentSaveExists();
  int OHHandler(std::uint32_t message, std::uint64_t wParam);
  int FPHandler(std::uint32_t message, std::uint64_t wParam);
  // Runs the command a key-map list binds to the key in the view (2 overhead,
  // 3 first person): 1 when the list has the key (the command's result in
  // the output), else 0.
  int KeymapCommand(std::int16_t* result, CVPList* list, int key, int view);
  int VMHandler(std::uint32_t message, std::uint64_t wParam);
  int ImageHandler(std::uint32_t message, std::uint64_t wParam);
  void CheckEndMenu();
  void EndMenu();
  void OptionsMenu();
  void AdvancedOptionsMenu();
  void BugFixMenu();
  void DebugOptionsMenu();
  void BenchmarkMenu();
  void TestRoutine();
  int ToggleFullText();
  int QuickHelp();
  int Reprompt();
  void SaveNamed();

  // Fields, in their order.
  const char* configName = nullptr;  // borrowed
  unsigned char fullScreen = 0;
  std::int32_t windowWidth = 800, windowHeight = 650;
  float relWindowWidth = 0, relWindowHeight = 0;
  std::int32_t tdX = 0, tdY = 450;
  std::int16_t tdBufferLines = 100;
  std::int16_t tdColumns = 64, tdRows = 25;
  std::int16_t fontSize = 2;
  unsigned char tdAuto = 1;
  std::int16_t fsBufferLines = 50;
  std::int16_t fsColumns = 128, fsRows = 51;
  std::int16_t fsFontSize = 2;
  std::int32_t sbX = 0, sbY = 0;
  std::int16_t sbColumns = 10, sbRows = 4;
  std::int16_t sbFontSize = 2;
  unsigned char sbAuto = 1;
  std::int32_t screenX = 0, screenY = 0;
  float screenRelX = -1, screenRelY = -1;
  std::int32_t screenColumns = 5, screenRows = 5;
  std::int32_t scale = 1;
  float scaleRatioX = 0, scaleRatioY = 0;
  std::int32_t fpScale = 0;
  std::int32_t vmScale = 0;
  unsigned char fsDraw = 0;
  std::uint16_t dataSet = 1;
  OwnedText title;
  std::uint16_t ohAnimFreq = 1, fpAnimFreq = 1, vmAnimFreq = 1;
  std::int32_t sbAutoX = 0;
  std::int32_t tdMapY = 0;
  std::int32_t mapPixelWidth = 0, mapPixelHeight = 0;
  std::int32_t tdWidthCap = 0;
  std::unique_ptr<CGameUIControl> uiControl;
  std::unique_ptr<CKeyInput> keyInput;
  std::unique_ptr<CTextDisplay> textDisplay, fullText, sidebar;
  unsigned char fontNumber = 0;
  std::unique_ptr<FontSpec> fontSpec;
  GameUIOwned<CBArraySet> ohFrameSet;
  GameUIOwned<CTileSet> ohTileSet;
  GameUIOwned<CVFrameSet> fpFrameSet;
  GameUIOwned<CVTileSet> fpTileSet;
  GameUIOwned<CBArraySet> vmFrameSet;
  GameUIOwned<CTileSet> vmTileSet;
  GameUIOwned<CBArraySet> vmaFrameSet;
  GameUIOwned<CTileSet> vmaTileSet;
  GameUIOwned<CMDisplay> ohDisplay;
  GameUIOwned<CMVDisplay> fpDisplay;
  GameUIOwned<CMDisplay> vmDisplay;
  GameUIOwned<CScreenImage> imageDisplay;
  unsigned char displaysShown = 1;
  unsigned char fullTextMode = 0;
  std::int32_t fpRenderWidth = 0, fpRenderHeight = 0;
  std::uint16_t timerPeriod = 1000;
  std::int32_t animTick = 0;
  std::int32_t timerCountMax = 23;
  GameUIOwned<CGame> game;
  // The save folder's lock, held while a game exists (InitGame to FreeGame).
  plat::FileLock saveFolderLock;
  std::unique_ptr<CVPList, KeyMapListDeleter> unusedKeyList, overrideKeyList;
  OwnedText lastSaveName;

 private:
  // Reads one settings file; includeDepth 1 inside an included file.
  int ReadConfigFile(std::FILE* file, int includeDepth);
  void ApplyConfigLine(const char* key, const char* value);
  int RunModeHandler(std::uint32_t message, std::uint64_t wParam);
  // A key-down of the overhead or first-person view.
  int PlayViewKey(std::uint64_t wParam, int view);
  // Frame size of the overhead frame set; 0 when there is none.
  int OHFrameSize(int* width, int* height) const;
  // Where game set-up gives up: everything made so far is freed.
  int InitGameFailed();
  // The main menu's keys.
  void MenuNewGame(int createCharacter);
  void MenuLoadCurrentGame();
  void MenuLoadSavedGame();
  // Keys 3 and 4 after the save is chosen: set-up, version check, load and
  // start; a null folder is the current save.
  void MenuStartSavedGame(const char* folder);
  void MenuSetScenario();
  void MenuAdvancedOptions();
  void MenuSpecialOptions();
  // Refuses keys 1 to 4 while no scenario is set.
  int MenuHasScenario();
  // FreeGame, PressAnyKey and the main menu.
  void BackToMainMenu();
  // Leaves play for the main menu (End Menu M, Options M).
  void LeaveToMainMenu();
  // Heading and margin of the small centred menus of the main menu.
  void CentredMenuHeading(const char* heading, const char* firstEntry, int blockRows);

  unsigned char inModeHandler_ = 0;
};

}  // namespace orvel
