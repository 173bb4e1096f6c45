// Free operations of the key map, the first-person sets, the save names and
// the developer tools that game set-up and the menus call. Until their owners
// build them they live in ui/pending_ops.cpp, each doing the least its caller
// needs; an owner deletes its entries here when its own land.
#pragma once

#include <cstddef>

#include "framework/string_utils.h"

namespace orvel {

class CMVDisplay;
class CVPIList;
class CVPList;

// "VFSET.dat" and "VTSET.dat" of DATA<n>; 0 (and no sets) when either is
// missing, which leaves the first-person view out.
int LoadFPVectorSets(CVPIList** tileSet, CVPIList** frameSet, int dataSet);
// "VConfig.dat" of DATA<n> into the display.
int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet);
// "keymap.dat" of DATA<n>; a file that cannot be read gives 1 and no lists.
int LoadCreateKMLists(int dataSet, CVPList** unusedList, CVPList** overrideList);

// Asks for a save name, starting from the holder's text. 0 when cancelled or,
// with mustExist, when "save\<name>" is no folder; else the holder takes the
// name and path "save\<name>".
int AskSaveName(char* path, std::size_t pathSize, int mustExist, OwnedText& holder);

// The developer tools of the Special Options Menu.
int VectorFrameDisplay(int dataSet);
int SoundTest();
int BitmapConversion();
int ImageViewer();
int UIDataFileStripTool();

}  // namespace orvel
