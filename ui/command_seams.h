// Free operations of later pieces that the command keys and commands call
// (the display animation). Until their
// owners build them each does the least its caller needs
// (ui/command_seams.cpp); an owner deletes its entry when its own lands.
#pragma once

namespace orvel {

class CMVDisplay;

// Advances the first-person display's animation step and shows the view
// again; the new step goes to the output. 0 when the display fails.
int StepFPAnimation(CMVDisplay* display, int step, int* newStep);

// Shows the first-person display's last rendered view.
int ShowFPDisplay(CMVDisplay* display);

}  // namespace orvel
