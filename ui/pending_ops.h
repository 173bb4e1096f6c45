// Free operations of the developer tools that game set-up and the menus call. Until their owners
// build them they live in ui/pending_ops.cpp, each doing the least its caller
// needs; an owner deletes its entries here when its own land.
#pragma once

namespace orvel {

// The developer tools of the Special Options Menu.
int VectorFrameDisplay(int dataSet);
int SoundTest();
int BitmapConversion();
int ImageViewer();
int UIDataFileStripTool();

}  // namespace orvel
