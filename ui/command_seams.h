// Free operations of later pieces that the command keys and commands call
// (the key map, the game utilities and the display animation). Until their
// owners build them each does the least its caller needs
// (ui/command_seams.cpp); an owner deletes its entry when its own lands.
#pragma once

#include <cstdint>

namespace orvel {

class CKeyInput;
class CMVDisplay;
class CVPList;

// One key-map entry: the key, its modifier bits (2 Shift, 4 Control) and the
// action code.
struct CKMEntry {
  std::uint8_t key = 0;
  std::uint8_t modifiers = 0;
  std::uint8_t command = 0;
};

// The first entry of the list for the key whose modifiers are held; null for
// none (and while no key map can be loaded, the lists are always empty).
CKMEntry* FindKMEntry(CVPList* list, int key, CKeyInput* keyInput);

// "NORTH", "EAST", "SOUTH", "WEST" for 0 to 3, "NONE" otherwise.
const char* GetDirectionName(unsigned facing);

// Advances the first-person display's animation step and shows the view
// again; the new step goes to the output. 0 when the display fails.
int StepFPAnimation(CMVDisplay* display, int step, int* newStep);

// Shows the first-person display's last rendered view.
int ShowFPDisplay(CMVDisplay* display);

}  // namespace orvel
