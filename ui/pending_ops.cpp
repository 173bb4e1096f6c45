// Seams: operations of the cheat menu and the developer
// tools that game set-up and
// the menus call. Each does the least its caller needs until its owner
// builds it; the owner deletes the entry here (and its declaration in
// world/game.h or ui/pending_ops.h) when its own lands.
#include "ui/pending_ops.h"

#include "world/game.h"

namespace orvel {

// --- Cheat menu ----------------------------------------------------------------

int CGame::CheatMenu() { return 1; }

// --- Sets and tools ----------------------------------------------------------

int VectorFrameDisplay(int) { return 1; }
int SoundTest() { return 1; }
int BitmapConversion() { return 1; }
int ImageViewer() { return 1; }
int UIDataFileStripTool() { return 1; }

}  // namespace orvel
