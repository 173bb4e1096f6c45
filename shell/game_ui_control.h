// CGameUIControl: the three bytes of UI state that the application object
// owns and lends to the game.
#pragma once

namespace orvel {

class CGameUIControl {
 public:
  enum : unsigned char {
    kModeNone = 0,
    kModeMainMenu = 1,
    kModeOverhead = 2,
    kModeFirstPerson = 3,
    kModeViewMap = 4,
    kModeImage = 5,
  };
  unsigned char uiMode = kModeNone;   // 0 only before the main menu is first shown
  unsigned char endMenuPending = 0;   // a win, death or quit asks for the End Menu
  unsigned char saveAllowed = 1;      // the End Menu offers "S: Save game"
  unsigned char mainMenuPending = 0;  // the game cannot go on: back to the main menu
};

}  // namespace orvel
