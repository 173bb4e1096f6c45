// Free operations of the first-person sets and the developer
// tools that game set-up and the menus call. Until their owners
// build them they live in ui/pending_ops.cpp, each doing the least its caller
// needs; an owner deletes its entries here when its own land.
#pragma once

namespace orvel {

class CMVDisplay;
// "VConfig.dat" of DATA<n> into the display.
int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet);

// The developer tools of the Special Options Menu.
int VectorFrameDisplay(int dataSet);
int SoundTest();
int BitmapConversion();
int ImageViewer();
int UIDataFileStripTool();

}  // namespace orvel
