// The running games' folders in "save": "Default<n>", the slot of data set
// n. They are the only folders there that the engine keeps journals of, so
// the only ones whose journals a recovery finishes.
#pragma once

#include "framework/file_utils.h"

namespace orvel {

constexpr const char* kSlotFolderWord = "Default";

inline bool IsSlotFolderName(const char* name) { return IsNumberedFolderName(name, kSlotFolderWord); }

}  // namespace orvel
